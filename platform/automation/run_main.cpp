#include "platform/automation/run_main.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/render/fonts.h"
#include "platform/storage/install_paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace stallora::platform::automation {

namespace {
void complain(const std::string& message) { std::fprintf(stderr, "stallora: %s\n", message.c_str()); }

// Headless: time runs flat out, in frame steps that land exactly on script lines and the end.
// While network requests are in flight the clock follows real time instead, as it would on a
// phone: otherwise a level could end before a loopback answer has had a chance to arrive.
int runHeadless(Runtime& rt, Driver& driver, const LaunchOptions& options) {
    Millis frame = std::max<Millis>(1, rt.options().frameMs);
    std::optional<Millis> end = options.runMs;
    for (;;) {
        std::string error;
        if (!driver.runDue(error)) {
            complain(error);
            return 2;
        }
        if (rt.quitRequested()) break;
        if (end && rt.clock.now() >= *end) break;
        // Without --run-ms the run ends once the script has run out.
        if (!end && driver.finished()) {
            rt.step(0);  // let the last line's effects reach the safe point
            break;
        }
        Millis target = rt.clock.now() + frame;
        if (auto next = driver.nextTime()) target = std::min(target, std::max(*next, rt.clock.now()));
        if (end) target = std::min(target, *end);
        if (net::sharedHttpClient().pending() > 0)
            net::sharedHttpClient().waitForActivity(int(target - rt.clock.now()));
        rt.step(target - rt.clock.now());
    }
    return rt.exitCode();
}

// Desktop: the clock follows real time, one turn of the loop per refresh of the display; a
// frame is drawn only when it would show something new.
int runWindow(Runtime& rt, Driver& driver, const LaunchOptions& options) {
    Uint64 last = SDL_GetTicks64();
    while (rt.pumpEvents()) {
        Uint64 now = SDL_GetTicks64();
        // A long stall (a dragged window, a debugger) must not fast-forward the game.
        Millis elapsed = std::min<Millis>(Millis(now - last), 100);
        last = now;
        std::string error;
        if (!driver.runDue(error)) {
            complain(error);
            return 2;
        }
        rt.step(elapsed);
        if (rt.quitRequested() || (options.runMs && rt.clock.now() >= *options.runMs)) break;
        bool drawn = rt.renderIfChanged();
        Uint64 spent = SDL_GetTicks64() - now;
        rt.noteFrame(double(spent), drawn);
        // Sleep out the rest of the refresh (vsync may have waited already); input that comes
        // meanwhile waits for the next turn.
        Uint64 frame = Uint64(rt.displayFrameMs());
        if (spent < frame) SDL_Delay(Uint32(frame - spent));
    }
    return rt.exitCode();
}
}  // namespace

int runLaunch(const LaunchOptions& options, const SetupFunction& setup) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: the game runs from its frame callback.
    if (!options.headless) return web::runBrowser(options, setup);
#endif
    if (options.headless) {
        // No window and no sound device, whatever the machine has.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (options.headless && !options.runMs && options.script.empty()) {
        complain("--headless needs --run-ms N or --script FILE to know when to stop");
        return 2;
    }
    // The first console line: which build a log or a bug report came from.
    consoleLine(std::string("Stallora ") + STALLORA_VERSION);
    if (auto data = storage::installedDataFolder()) consoleLine("Installed files: " + data->string());
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    // A desktop run without a display says how to run instead of failing later. With no display
    // SDL falls back to its offscreen driver, a window nobody sees, unless that was asked for.
    if (!options.headless) {
        bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        std::string driver = opened ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        bool chosen = asked && *asked;
        if (!opened || (!chosen && (driver == "offscreen" || driver == "dummy"))) {
            complain("no display: run with --headless or under xvfb-run");
            SDL_Quit();
            return 1;
        }
    }
    int status = 0;
    {
        Runtime rt({.headless = options.headless,
                    .device = options.device,
                    .assets = options.assets,
                    .pictureWorkers = options.pictureThreads,
                    .fullscreen = options.fullscreen});
        // Headless runs hold the pictures a device would, so the dump's texture memory is real.
        if (options.headless) rt.renderer();
        Driver driver(rt);
        Launch launch{rt, options, driver};
        if (!setup(launch)) {
            status = 1;
        } else {
            std::string error;
            if (!options.script.empty() && !driver.load(options.script, error)) {
                complain(error);
                status = 2;
            } else {
                rt.step(0);  // enter the first scene
                status = options.headless ? runHeadless(rt, driver, options) : runWindow(rt, driver, options);
            }
        }
        rt.scenes.leave();
    }
    closeFonts();
    SDL_Quit();
    return status;
}

int runMain(int argc, char** argv, const SetupFunction& setup) {
    std::vector<std::string> args(argv + 1, argv + argc);
    LaunchOptions options;
    std::string error;
    std::string program = argc > 0 ? argv[0] : "stallora";
    if (!parseOptions(args, options, error)) {
        complain(error);
        std::fputs(usage(program).c_str(), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(usage(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("stallora %s\n", STALLORA_VERSION);
        return 0;
    }
    return runLaunch(options, setup);
}

}  // namespace stallora::platform::automation
