// The render benchmark's floor: the least a program does to show frames at the game's size on the
// game's driver. A window of 1080 x 1920 through SDL's offscreen driver with the context the game
// asks for (OpenGL 3.3 core, double-buffered, a 24-bit depth buffer, no vsync), cleared and
// swapped; nothing of the game is linked, its window code included, only SDL (which loads the
// OpenGL driver itself). Each frame ends with glFinish, as the game's frames do in the benchmark,
// so a frame's time is the driver's work and not only its queueing.
//
//   render_floor [FRAMES]   prints one JSON line: {"renderer": the driver's name, "startup_ms":
//                           the launch (LaunchClock.hpp) to the first frame shown, "frame_ms":
//                           [each frame's milliseconds]}

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LaunchClock.hpp"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDefaultFrames = 600; // ten seconds at 60 frames a second

using ClearColorFunction = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFunction = void(APIENTRY*)(GLbitfield);
using FinishFunction = void(APIENTRY*)();
using GetStringFunction = const GLubyte*(APIENTRY*)(GLenum);

int fail(const char* what) {
    std::fprintf(stderr, "render_floor: %s: %s\n", what, SDL_GetError());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
    if (frames < 1) {
        std::fprintf(stderr, "usage: render_floor [FRAMES]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!window) return fail("cannot open the window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail("no OpenGL 3.3 core context");
    SDL_GL_SetSwapInterval(0);
    const auto clearColor = reinterpret_cast<ClearColorFunction>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<ClearFunction>(SDL_GL_GetProcAddress("glClear"));
    const auto finish = reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"));
    const auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    if (!clearColor || !clear || !finish || !getString) return fail("the OpenGL driver lacks glClear");

    double startup = 0.0;
    std::vector<double> frameMs;
    frameMs.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const std::int64_t begun = bench::monotonicNanoseconds();
        clearColor(0.2f, 0.3f, 0.4f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        finish();
        if (i == 0) startup = bench::millisecondsSinceLaunch();
        frameMs.push_back(static_cast<double>(bench::monotonicNanoseconds() - begun) / 1e6);
    }
    // the driver's own name, for the benchmark to say what it measured on (no quote or backslash in it)
    std::string renderer = reinterpret_cast<const char*>(getString(GL_RENDERER));
    std::erase_if(renderer, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < ' '; });
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();

    std::string line =
        "{\"renderer\":\"" + renderer + "\",\"startup_ms\":" + std::to_string(startup) + ",\"frame_ms\":[";
    for (std::size_t i = 0; i < frameMs.size(); ++i) {
        if (i > 0) line += ',';
        line += std::to_string(frameMs[i]);
    }
    std::printf("%s]}\n", line.c_str());
    return 0;
}
