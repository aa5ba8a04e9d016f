// The two places frames are drawn to: a desktop window, and an offscreen surface drawn by SDL's
// software renderer (headless runs, tests and benchmarks).
#pragma once

#include <optional>
#include <string>

#include <SDL.h>

namespace stallora::platform {

class Output {
public:
    virtual ~Output() = default;
    virtual SDL_Renderer* renderer() const = 0;
    // The drawable size in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual void present() {}
    virtual bool ok() const { return renderer() != nullptr; }
};

class Canvas : public Output {
public:
    Canvas(int width, int height);
    ~Canvas() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    int pixelWidth() const override { return surface_ ? surface_->w : 0; }
    int pixelHeight() const override { return surface_ ? surface_->h : 0; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

class Window : public Output {
public:
    // A resizable window of about this size, made smaller to fit the desktop; or the whole
    // desktop, when `fullscreen`. Drawn in the screen's own pixels (high-DPI), with vsync.
    Window(const std::string& title, int width, int height, bool fullscreen = false);
    ~Window() override;
    SDL_Renderer* renderer() const override { return renderer_; }
    int pixelWidth() const override;
    int pixelHeight() const override;
    void present() override { SDL_RenderPresent(renderer_); }
    SDL_Window* window() const { return window_; }
    // Window coordinates (mouse events) to drawable pixels.
    double pixelRatio() const;
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Makes the window `width` × `height` window units, out of full screen first; false (with
    // SDL's reason on the console) when it cannot.
    bool resize(int width, int height);
    // Frames a second the display shows (60 when it does not say).
    int refreshRate() const;
    // The picture the desktop shows for the window (the caller keeps the surface).
    void setIcon(SDL_Surface* icon);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // Made in full screen: the size to take when leaving it for the first time.
    std::optional<SDL_Point> sizeOutOfFullscreen_;
};

}  // namespace stallora::platform
