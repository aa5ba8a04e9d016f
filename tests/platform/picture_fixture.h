// Pictures for render tests: a temporary asset folder of flat-coloured pictures, and reading
// back the colours a frame drew at stage positions.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "platform/display/geometry.h"
#include "platform/render/renderer.h"
#include "platform/runtime.h"

namespace stallora::platform {

namespace fs = std::filesystem;

// A temporary asset folder with pictures of one flat colour each.
struct AssetFolder {
    fs::path dir = fs::temp_directory_path() / ("stallora-assets-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    AssetFolder() { fs::create_directories(dir / "images"); }
    ~AssetFolder() { fs::remove_all(dir); }
    // A w × h picture of colour `c`, with a transparent margin of `margin` pixels inside its edges.
    void picture(const std::string& name, int w, int h, Color c, int margin = 0) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0);
        SDL_Rect inside{margin, margin, w - 2 * margin, h - 2 * margin};
        SDL_FillRect(s, &inside, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        ASSERT_EQ(IMG_SavePNG(s, (dir / name).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
};

inline Color pixelAt(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Color c;
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

struct Sample {
    const char* what;
    double x, y;  // stage units
    Color expected;
};

inline void expectPixels(Runtime& rt, std::initializer_list<Sample> samples) {
    ASSERT_TRUE(rt.render());
    SDL_Surface* s = rt.renderer().readPixels();
    ASSERT_NE(s, nullptr);
    const Viewport& v = rt.viewport();
    for (const auto& p : samples) {
        Color c = pixelAt(s, int(v.toPixelX(p.x)), int(v.toPixelY(p.y)));
        // Renderers blend with small rounding differences.
        EXPECT_NEAR(c.r, p.expected.r, 3) << p.what;
        EXPECT_NEAR(c.g, p.expected.g, 3) << p.what;
        EXPECT_NEAR(c.b, p.expected.b, 3) << p.what;
    }
    SDL_FreeSurface(s);
}

}  // namespace stallora::platform
