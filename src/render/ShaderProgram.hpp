#pragma once
// A linked vertex + fragment program. The sources are written once in the common ground of GLSL
// 3.30 and GLSL ES 3.00; the version line (and the precision ES wants) is put in front here. A
// program kept by the context's cache is loaded linked instead of compiled.

#include <string>
#include <string_view>

#include "render/Gl.hpp"

namespace render {

class ProgramCache;

// The shading language a context compiles: GLSL 3.30 (OpenGL 3.3 core) or GLSL ES 3.00 (OpenGL ES
// 3.0 on phones, WebGL 2 in the browser).
enum class GlslDialect { Desktop330, Es300 };

// How this context builds its programs: the dialect their sources are put in, and the cache that
// keeps them between starts (none: every start compiles them).
struct ProgramSetup {
    GlslDialect dialect = GlslDialect::Desktop330;
    ProgramCache* cache = nullptr;
};

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Loads the kept program, or compiles and links (and keeps) it; false with the driver's
    // message (naming `name`) in `error`.
    bool build(std::string_view name, std::string_view vertex, std::string_view fragment, const ProgramSetup& setup,
               std::string& error);
    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;
    void use() const;

    // The lines that precede every source in this dialect.
    static std::string header(GlslDialect dialect);

private:
    GLuint program_ = 0;
};

} // namespace render
