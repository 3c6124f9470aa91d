#pragma once
// The OpenGL types, constants and entry-point types the renderers use: OpenGL 3.3 core's on the
// desktop, OpenGL ES 3.0's in the browser (WebGL 2 is ES 3.0), whose names they share.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif
