// The floor a game's first frame is measured against: a bare SDL program that opens a window of
// the game's size, a renderer as the game asks for it and the game's two fonts, and shows one
// frame; then ten more turns, one a refresh. It speaks bench_exec_first_frame's lines.
// Usage: bench_bare_first_frame FONT_FOLDER
#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string fonts = argc > 1 ? argv[1] : ".";
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) return 1;
    TTF_Font* joti = TTF_OpenFont((fonts + "/JotiOne-Regular.ttf").c_str(), 24);
    TTF_Font* marker = TTF_OpenFont((fonts + "/PermanentMarker.ttf").c_str(), 24);
    for (int turn = 0; turn <= 10; ++turn) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(renderer, 149, 185, 51, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        double ms = double(SDL_GetPerformanceCounter() - start) * 1000.0 / double(SDL_GetPerformanceFrequency());
        if (turn == 0) {
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("frame-log first-shown %lld\n", static_cast<long long>(ns.count()));
        }
        std::printf("frame-log turn %d %.3f\n", turn + 1, ms);
        std::fflush(stdout);
        SDL_Delay(16);
    }
    if (joti) TTF_CloseFont(joti);
    if (marker) TTF_CloseFont(marker);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
