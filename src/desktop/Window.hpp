#pragma once
// The game's window and its OpenGL context: portrait and resizable, high-DPI aware (sizes below are
// drawable pixels), vsync on where the driver allows it. With `offscreen` SDL's offscreen video
// driver renders without a display (screenshots, render tests, benchmarks).

#include <memory>
#include <string>

#include "render/ShaderProgram.hpp"

struct SDL_Window;

namespace desktop {

struct WindowSettings {
    int width = 540; // window points
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context (what phones run) instead of OpenGL 3.3 core.
    bool gles = false;
};

class Window {
public:
    // Opens the window and its context; on failure nothing and `error` in words.
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return window_; }
    render::GlslDialect dialect() const { return dialect_; }
    // Drawable pixels, which exceed the window's points on a high-DPI screen.
    int drawableWidth() const;
    int drawableHeight() const;
    // Window points, the unit of mouse events.
    int pointWidth() const;
    int pointHeight() const;
    bool vsync() const { return vsync_; }
    void swap() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    render::GlslDialect dialect_ = render::GlslDialect::Desktop330;
    bool vsync_ = false;
};

} // namespace desktop
