#include "platform/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/device.h"
#include "platform/display/dump.h"
#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/web/packs.h"
#include "platform/web/whole_font.h"
#include "platform/web/page_keyboard.h"

// Writes the persistent folder back; one write at a time, and one more after it when asked
// again meanwhile.
EM_JS(void, stalloraFlushStorage, (), {
    var s = Module.stalloraSync || (Module.stalloraSync = {busy: false, again: false});
    function write() {
        s.busy = true;
        FS.syncfs(false, function(err) {
            if (err) console.warn("stallora: saving to the browser's storage failed: " + err);
            s.busy = false;
            if (s.again) { s.again = false; write(); }
        });
    }
    if (s.busy) s.again = true; else write();
});

namespace stallora::platform::web {

namespace {

// The run of the page: made once, never destroyed (the tab's end ends it).
struct BrowserRun {
    automation::LaunchOptions options;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<automation::Driver> driver;
    double lastMs = 0;
    std::string lastDump;
    std::string lastStats;
    std::vector<double> frameMs;  // the time each frame took the game (step and drawing), for the benchmark
    std::size_t framesDrawn = 0;  // of those, the frames that drew (a still screen draws none)
    bool firstFrameShown = false;
    bool driverAllowed = false;  // the page was opened with ?driver=1 (the tests' way in)
};
BrowserRun* theRun = nullptr;

void frame(void*) {
    BrowserRun& run = *theRun;
    double now = emscripten_get_now();
    // A hidden tab gets no frames; coming back must not fast-forward the game.
    Millis elapsed = std::min<Millis>(Millis(std::lround(now - run.lastMs)), 100);
    run.lastMs = now;
    if (!run.runtime->pumpEvents()) {
        // The game ended itself (the EXIT alert's "Yes"): the page leaves once the saved records
        // are written back.
        emscripten_cancel_main_loop();
        EM_ASM({
            function leaveWhenWritten() {
                if (Module.stalloraSync && (Module.stalloraSync.busy || Module.stalloraSync.again))
                    setTimeout(leaveWhenWritten, 50);
                else
                    Stallora.leave();
            }
            leaveWhenWritten();
        });
        return;
    }
    std::string error;
    if (!run.driver->runDue(error)) consoleLine("script: " + error);
    run.runtime->step(elapsed);
    // A still screen is not drawn again: the canvas keeps showing the last frame.
    bool drawn = run.runtime->renderIfChanged();
    syncPageKeyboard(*run.runtime);
    double spent = emscripten_get_now() - now;
    run.runtime->noteFrame(spent, drawn);
    run.frameMs.push_back(spent);
    if (drawn) ++run.framesDrawn;
    if (run.frameMs.size() > 4000) run.frameMs.erase(run.frameMs.begin(), run.frameMs.begin() + 2000);
    if (!run.firstFrameShown && drawn) {
        run.firstFrameShown = true;
        EM_ASM({ Module.stalloraFirstFrameAt = performance.now(); });
        fetchPacks();  // the rest of the game's files, now that the first screen shows
    }
}

bool isAndroidBrowser() {
    return EM_ASM_INT({ return /Android/i.test(navigator.userAgent) ? 1 : 0; }) != 0;
}
}  // namespace

std::string browserDeviceProfile() {
    double width = EM_ASM_DOUBLE({ return window.innerWidth; });
    double height = EM_ASM_DOUBLE({ return window.innerHeight; });
    double aspect = std::max(width, height) / std::max(1.0, std::min(width, height));
    bool android = isAndroidBrowser();
    std::string best = android ? "android-16x9" : "iphone";
    double bestGap = 1e9;
    for (const auto& profile : deviceProfiles()) {
        if (profile.simulator || (profile.platformName == "Android") != android) continue;
        double ratio = double(profile.pixelHeight) / profile.pixelWidth;
        double gap = std::abs(ratio - aspect);
        if (gap < bestGap - 1e-9) {
            bestGap = gap;
            best = profile.name;
        }
    }
    return best;
}

int runBrowser(const automation::LaunchOptions& parsed, const automation::SetupFunction& setup) {
    theRun = new BrowserRun;
    BrowserRun& run = *theRun;
    run.options = parsed;
    // Script actions can jump to any scene or set any flag: only a page opened for a test takes them.
    run.driverAllowed = EM_ASM_INT({ return Module.stalloraDriver === true ? 1 : 0; }) != 0;
    // The page may name a profile (?device=NAME); else the viewport chooses.
    std::string wanted(std::size_t(EM_ASM_INT({ return lengthBytesUTF8(Module.stalloraDevice || ""); })), '\0');
    EM_ASM({ stringToUTF8(Module.stalloraDevice || "", $0, $1); }, wanted.data(), int(wanted.size()) + 1);
    run.options.device = findDeviceProfile(wanted) ? wanted : browserDeviceProfile();
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    run.runtime = std::make_unique<Runtime>(
        RuntimeOptions{.headless = false, .device = run.options.device, .assets = run.options.assets});
    run.driver = std::make_unique<automation::Driver>(*run.runtime);
    fetchWholeFontWhenNeeded(*run.runtime);
    gateScenesOnPacks(*run.runtime);
    automation::Launch launch{*run.runtime, run.options, *run.driver};
    if (!setup(launch)) return 1;
    run.runtime->step(0);  // enter the first scene
    EM_ASM({ Stallora.fit(); });  // the canvas laid out, and the touch areas sized, for this runtime
    run.lastMs = emscripten_get_now();
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
    return 0;
}

void flushPersistentStorage() { stalloraFlushStorage(); }

void rememberLanguage(const std::string& code) {
    EM_ASM({ try { localStorage.setItem('stallora.lang', UTF8ToString($0)); } catch (e) {} }, code.c_str());
}

}  // namespace stallora::platform::web

// What the page's script may ask of the game (tests read the state through it).
extern "C" {

// The phone's motion sensor: gravity in g along the device's own (portrait) axes. The first
// reading takes over from the arrow keys; each holds until the next, as a script's would.
EMSCRIPTEN_KEEPALIVE void stallora_tilt(double xGravity, double yGravity) {
    using namespace stallora::platform;
    if (!web::theRun || !web::theRun->runtime) return;
    Tilt& tilt = web::theRun->runtime->tilt;
    tilt.setForm(TiltForm::Scripted);
    tilt.setScriptedReading(xGravity, yGravity);
}

// Script lines for the driver, as a script file holds them (times on the game's clock); they
// replace any earlier ones. Empty when taken, else what is wrong. Refused unless the page was
// opened with ?driver=1.
EMSCRIPTEN_KEEPALIVE const char* stallora_script(const char* text) {
    using namespace stallora::platform;
    static std::string error;
    error.clear();
    if (!web::theRun || !web::theRun->driver) return "not running";
    if (!web::theRun->driverAllowed) return "script actions are taken only by a page opened with ?driver=1";
    web::theRun->driver->loadText(text, "page", error);
    return error.c_str();
}

// The page was hidden (another tab, the phone's home screen) or shown again: for the game that is
// the window's focus, so a level in play pauses as on the desktop. (The page stops the sound.)
EMSCRIPTEN_KEEPALIVE void stallora_visible(int visible) {
    using namespace stallora::platform;
    if (web::theRun && web::theRun->runtime) web::theRun->runtime->input.focusChanged(visible != 0);
}

// The canvas's size on the page in CSS pixels (it changes with the window): every touchable
// object's touch area is at least a finger's 44 CSS pixels, whatever size it is drawn at.
EMSCRIPTEN_KEEPALIVE void stallora_touch_size(double cssWidth, double cssHeight) {
    using namespace stallora::platform;
    if (!web::theRun || !web::theRun->runtime || cssWidth <= 0 || cssHeight <= 0) return;
    Runtime& rt = *web::theRun->runtime;
    double cssPerUnit = std::min(cssWidth / rt.content().width, cssHeight / rt.content().height);
    constexpr double kFingerCss = 44;
    rt.input.setMinimumTouchSize(kFingerCss / cssPerUnit);
}

// The browser's back (gesture, button, Android's key) as the game's back key. A level in play
// pauses first, as when the page is left for a moment.
EMSCRIPTEN_KEEPALIVE void stallora_back() {
    using namespace stallora::platform;
    if (!web::theRun || !web::theRun->runtime) return;
    Input& input = web::theRun->runtime->input;
    input.focusChanged(false);
    input.focusChanged(true);
    input.key(KeyEvent{"back", "down"});
    input.key(KeyEvent{"back", "up"});
}

// The frames' times since the last call, in ms: {"frames", "drawn", "mean", "p50", "p95"}.
EMSCRIPTEN_KEEPALIVE const char* stallora_frame_stats() {
    using namespace stallora::platform;
    if (!web::theRun) return "{}";
    std::vector<double> times = std::move(web::theRun->frameMs);
    web::theRun->frameMs.clear();
    nlohmann::json out = {{"frames", times.size()}, {"drawn", web::theRun->framesDrawn}};
    web::theRun->framesDrawn = 0;
    if (!times.empty()) {
        double sum = 0;
        for (double t : times) sum += t;
        std::sort(times.begin(), times.end());
        out["mean"] = sum / double(times.size());
        out["p50"] = times[times.size() / 2];
        out["p95"] = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    }
    web::theRun->lastStats = out.dump();
    return web::theRun->lastStats.c_str();
}

// The display tree as the headless driver's dump writes it; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* stallora_dump() {
    using namespace stallora::platform;
    if (!web::theRun || !web::theRun->runtime) return "{}";
    Runtime& rt = *web::theRun->runtime;
    auto dump = dumpStage(rt.scenes.currentName(), rt.clock.now(), rt.textureMemory(), rt.stage());
    if (auto reading = rt.tilt.reading())
        dump["tilt"] = dumpTilt(reading->xGravity, reading->yGravity, reading->zGravity);
    // Where the stage lies on the canvas, so that a page's test can touch what the dump shows.
    dump["content"] = {{"width", rt.content().width}, {"height", rt.content().height}};
    web::theRun->lastDump = dump.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return web::theRun->lastDump.c_str();
}

}
