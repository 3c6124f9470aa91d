/*
 * Opens an SDL window with an OpenGL context and loads the GL functions, putting the first failure
 * into words for the caller. The order in open is fixed, since later steps rely on earlier ones:
 * hints, video subsystem, context attributes, window, context, functions, swap interval. What
 * those steps store in the Window is what its destructor releases. The size queries ask SDL afresh
 * on each call, so they follow a resize.
 */
#include "desktop/Window.hpp"

#include <SDL2/SDL.h>

#include "render/GlFunctions.hpp"

namespace desktop {

std::unique_ptr<Window> Window::open(const WindowSettings& settings, std::string& error) {
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Losing focus must not minimise a full-screen window: the game pauses instead.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // From here on the Window owns the started subsystem, so each early return below shuts it down
    // through the destructor. The failure above returns before a Window exists, which keeps init
    // and quit paired.
    std::unique_ptr<Window> w(new Window());
    w->dialect_ = settings.gles ? render::GlslDialect::Es300 : render::GlslDialect::Desktop330;
    // SDL applies these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        settings.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, settings.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("Railyard Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                  settings.height, flags);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string(settings.gles ? "no OpenGL ES 3.0" : "no OpenGL 3.3 core") + " context: " + SDL_GetError();
        return nullptr;
    }
    const char* missing = nullptr;
    if (!render::gl::load(SDL_GL_GetProcAddress, missing)) {
        error = std::string("the OpenGL driver lacks ") + missing;
        return nullptr;
    }
    // The swap interval belongs to the current context, which SDL_GL_CreateContext has just set;
    // vsync_ stays false when the driver refuses.
    w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

// The context goes before its window and the subsystem last; the null checks cover an open that
// stopped halfway.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::pointWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::pointHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::swap() const { SDL_GL_SwapWindow(window_); }

} // namespace desktop
