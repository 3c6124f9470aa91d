/*
 * Turns a vertex and a fragment source into one linked program, asking the context's cache first
 * and compiling only when that yields nothing. The dialect's header goes in front of both sources,
 * and these full texts are what the cache is asked with and given to keep. A failed step leaves no
 * program behind and reports the driver's log.
 */
#include "render/ShaderProgram.hpp"

#include "render/GlFunctions.hpp"
#include "render/ProgramCache.hpp"

namespace render {
namespace {

// Returns 0 on failure, with the driver's log in `log`; otherwise the caller must delete the
// shader.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
    const GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = GL_FALSE;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char buffer[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log = buffer;
    gl::DeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) gl::DeleteProgram(program_);
}

// GLSL wants the version line first, so the sources must not carry their own.
std::string ShaderProgram::header(GlslDialect dialect) {
    return dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

bool ShaderProgram::build(std::string_view name, std::string_view vertex, std::string_view fragment,
                          const ProgramSetup& setup, std::string& error) {
    const std::string head = header(setup.dialect);
    const std::string vertexSource = head + std::string(vertex), fragmentSource = head + std::string(fragment);
    // A load that gives 0 is a miss: program_ stays 0 and the build goes on.
    if (setup.cache && (program_ = setup.cache->load(vertexSource, fragmentSource)) != 0) return true;
    std::string log;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, log);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, log);
    if (!fs) {
        gl::DeleteShader(vs);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = gl::CreateProgram();
    gl::AttachShader(program_, vs);
    gl::AttachShader(program_, fs);
    if (setup.cache) setup.cache->beforeLink(program_);
    gl::LinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = GL_FALSE;
    gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) {
        if (setup.cache) setup.cache->keep(vertexSource, fragmentSource, program_);
        return true;
    }
    char buffer[2048] = {};
    gl::GetProgramInfoLog(program_, sizeof buffer, nullptr, buffer);
    error = std::string(name) + " program: " + buffer;
    gl::DeleteProgram(program_);
    // Zeroed so that the destructor doesn't delete the same name again.
    program_ = 0;
    return false;
}

GLint ShaderProgram::uniform(const char* name) const { return gl::GetUniformLocation(program_, name); }

void ShaderProgram::use() const { gl::UseProgram(program_); }

} // namespace render
