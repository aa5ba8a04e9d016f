#include "platform/render/surfaces.h"

#include <algorithm>

#include "platform/log.h"

namespace stallora::platform {

Canvas::Canvas(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) consoleLine(std::string("render: cannot make an offscreen renderer: ") + SDL_GetError());
}

Canvas::~Canvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

Window::Window(const std::string& title, int width, int height, bool fullscreen) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        consoleLine(std::string("render: no video: ") + SDL_GetError());
        return;
    }
    // Long input-method compositions arrive whole rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_Rect usable{0, 0, width, height};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        double fit = std::min({1.0, 0.9 * usable.w / width, 0.9 * usable.h / height});
        width = int(width * fit);
        height = int(height * fit);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect desktop{};
    if (fullscreen && SDL_GetDisplayBounds(0, &desktop) == 0) {
        // Full screen is the window manager's to grant: on an X server without one (a kiosk,
        // xvfb-run) the window would keep its first size while frames are drawn for the whole
        // screen. Made at the screen's size, it covers the screen either way; leaving full
        // screen brings back the size it would have had.
        sizeOutOfFullscreen_ = SDL_Point{width, height};
        x = desktop.x;
        y = desktop.y;
        width = desktop.w;
        height = desktop.h;
    }
    window_ = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window_) {
        consoleLine(std::string("render: cannot open a window: ") + SDL_GetError());
        return;
    }
    // Flags 0: the dummy video driver refuses an accelerated renderer.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) consoleLine(std::string("render: cannot make a renderer: ") + SDL_GetError());
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Window::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        consoleLine(std::string("render: cannot change to or from full screen: ") + SDL_GetError());
        return;
    }
    if (!on && sizeOutOfFullscreen_) {
        SDL_SetWindowSize(window_, sizeOutOfFullscreen_->x, sizeOutOfFullscreen_->y);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        sizeOutOfFullscreen_.reset();
    }
}

bool Window::fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Window::resize(int width, int height) {
    if (!window_) return false;
    // A window in full screen keeps the desktop's size whatever it is told.
    if (fullscreen()) setFullscreen(false);
    if (fullscreen()) return false;
    SDL_SetWindowSize(window_, width, height);
    return true;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void Window::setIcon(SDL_Surface* icon) {
    if (window_ && icon) SDL_SetWindowIcon(window_, icon);
}

double Window::pixelRatio() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return ww > 0 ? double(pixelWidth()) / ww : 1.0;
}

}  // namespace stallora::platform
