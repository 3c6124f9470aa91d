/*
 * Stores linked GL programs as files in a CacheFolder and turns them back into programs. The
 * constructor decides once whether the cache is on; when it is off, load gives 0 and the other
 * calls do nothing. A caller tries load first, and on 0 builds the program itself, calling
 * beforeLink ahead of the link and keep after it.
 */
#include "render/ProgramCache.hpp"

#include <cstdint>
#include <cstring>

#include "render/CacheFolder.hpp"
#include "render/GlFunctions.hpp"

namespace render {
namespace {

std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(gl::GetString(name));
    return text ? text : "";
}

} // namespace

ProgramCache::ProgramCache(CacheFolder& folder) : folder_(folder) {
    GLint formats = 0;
    // The entry points are tested as pointers, since a driver may lack them.
    if (folder_.on() && gl::GetProgramBinary && gl::ProgramBinary && gl::ProgramParameteri)
        gl::GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    on_ = formats > 0;
    if (on_) driver_ = glString(GL_VENDOR) + "\n" + glString(GL_RENDERER) + "\n" + glString(GL_VERSION);
}

std::string ProgramCache::nameFor(std::string_view vertex, std::string_view fragment) const {
    std::string key = driver_;
    // The zero bytes mark where each part ends, so sources "ab" and "c" do not share a key with
    // "a" and "bc".
    key += '\0';
    key += vertex;
    key += '\0';
    key += fragment;
    return CacheFolder::nameFor(key, ".program");
}

// The kept form: the driver's name for its format, then the form itself.
GLuint ProgramCache::load(std::string_view vertex, std::string_view fragment) {
    if (!on_) return 0;
    const std::optional<std::string> kept = folder_.read(nameFor(vertex, fragment));
    GLenum format = 0;
    if (!kept || kept->size() <= sizeof format) return 0;
    std::memcpy(&format, kept->data(), sizeof format);
    const GLuint program = gl::CreateProgram();
    gl::ProgramBinary(program, format, kept->data() + sizeof format,
                      static_cast<GLsizei>(kept->size() - sizeof format));
    GLint linked = GL_FALSE;
    gl::GetProgramiv(program, GL_LINK_STATUS, &linked);
    // a format the driver does not know (another driver's) leaves an error behind
    for (int i = 0; i < 8 && gl::GetError() != GL_NO_ERROR; ++i) {
    }
    if (linked != GL_TRUE) {
        gl::DeleteProgram(program);
        return 0;
    }
    ++loaded_;
    return program;
}

void ProgramCache::beforeLink(GLuint program) const {
    if (on_) gl::ProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::keep(std::string_view vertex, std::string_view fragment, GLuint program) {
    if (!on_) return;
    GLint size = 0;
    gl::GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0) return;
    GLenum format = 0;
    // With a size of 1000 and a four-byte format this is 1004 bytes; if the driver writes only
    // 900, the resize below cuts it to 904.
    std::string kept(sizeof format + static_cast<std::size_t>(size), '\0');
    GLsizei written = 0;
    gl::GetProgramBinary(program, size, &written, &format, kept.data() + sizeof format);
    if (written <= 0) return;
    std::memcpy(kept.data(), &format, sizeof format);
    kept.resize(sizeof format + static_cast<std::size_t>(written));
    folder_.write(nameFor(vertex, fragment), kept);
}

} // namespace render
