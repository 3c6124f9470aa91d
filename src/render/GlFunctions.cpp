/*
 * Gives every entry point in the header's two lists its storage, null at first, and fills it
 * through the front end's lookup, the required list before the optional one.
 */
#include "render/GlFunctions.hpp"

namespace render::gl {

#define RAILYARD_GL_DEFINE(type, name) type name = nullptr;
RAILYARD_GL_FUNCTIONS(RAILYARD_GL_DEFINE)
RAILYARD_GL_OPTIONAL_FUNCTIONS(RAILYARD_GL_DEFINE)
#undef RAILYARD_GL_DEFINE

bool load(LookUp lookUp, const char*& missing) {
// The return is part of each expansion, so the first miss ends load() with the later pointers
// unset; `missing` then points at a string literal, and on success it is not written.
#define RAILYARD_GL_LOAD(type, name)                                                                                   \
    name = reinterpret_cast<type>(lookUp("gl" #name));                                                                 \
    if (!name) {                                                                                                       \
        missing = "gl" #name;                                                                                          \
        return false;                                                                                                  \
    }
    RAILYARD_GL_FUNCTIONS(RAILYARD_GL_LOAD)
#undef RAILYARD_GL_LOAD
#define RAILYARD_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(lookUp("gl" #name));
    RAILYARD_GL_OPTIONAL_FUNCTIONS(RAILYARD_GL_LOAD_OPTIONAL)
#undef RAILYARD_GL_LOAD_OPTIONAL
    return true;
}

} // namespace render::gl
