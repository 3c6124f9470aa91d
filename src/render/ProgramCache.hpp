#pragma once
// Linked programs kept between starts. The first program a start compiles costs the driver the
// set-up of its whole compiler (5 ms of the software renderer's, an eighth of the way to the first
// frame); a program loaded in its linked form needs none of it. Each program is kept under a hash
// of the driver's name and version and of the program's sources, so a new driver or a changed
// shader finds nothing, and the program is built afresh and kept; a form the driver refuses is
// built afresh and kept again (the software renderer refuses a form made by a process allowed
// other processors, as when a start runs pinned to a few cores after one that was not).

#include <string>
#include <string_view>

#include "render/Gl.hpp"

namespace render {

class CacheFolder;

class ProgramCache {
public:
    // Keeps nothing and finds nothing when the folder keeps nothing or the driver cannot hand
    // out the linked form of its programs. Needs the context current.
    explicit ProgramCache(CacheFolder& folder);
    bool on() const { return on_; }

    // A program linked from the kept form of these sources, or 0 when there is none to use.
    GLuint load(std::string_view vertex, std::string_view fragment);
    // Before `program` is linked: asks the driver to keep its linked form at hand.
    void beforeLink(GLuint program) const;
    // Keeps the linked form of `program`, built from these sources.
    void keep(std::string_view vertex, std::string_view fragment, GLuint program);
    // Programs this cache has given so far.
    int loaded() const { return loaded_; }

private:
    std::string nameFor(std::string_view vertex, std::string_view fragment) const;

    CacheFolder& folder_;
    bool on_ = false;
    std::string driver_; // the renderer's maker, name and version
    int loaded_ = 0;
};

} // namespace render
