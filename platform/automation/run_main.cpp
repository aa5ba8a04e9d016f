#include "platform/automation/run_main.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/automation/recorder.h"
#include "platform/automation/start_documents.h"
#include "platform/device.h"

#include "platform/log.h"
#include "platform/net/http_client.h"
#include "platform/render/fonts.h"
#include "platform/storage/documents.h"
#include "platform/storage/file_io.h"
#include "platform/storage/install_paths.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace stallora::platform::automation {

namespace {
void complain(const std::string& message) { std::fprintf(stderr, "stallora: %s\n", message.c_str()); }

// The script's lines due now, then the tilt reading they (or the turn's input) left; false, said
// on the console, when a line fails.
bool runDueInput(Driver& driver, Recorder* recorder) {
    std::string error;
    if (!driver.runDue(error)) {
        complain(error);
        return false;
    }
    if (recorder) recorder->watchTilt();
    return true;
}

// Headless: time runs flat out, in frame steps that land exactly on script lines and the end.
// While network requests are in flight the clock follows real time instead, as it would on a
// phone: otherwise a level could end before a loopback answer has had a chance to arrive.
int runHeadless(Runtime& rt, Driver& driver, const LaunchOptions& options, Recorder* recorder) {
    Millis frame = std::max<Millis>(1, rt.options().frameMs);
    std::optional<Millis> end = options.runMs;
    bool endedByTime = false;
    for (;;) {
        if (!runDueInput(driver, recorder)) return 2;
        if (rt.quitRequested()) break;
        if (end && rt.clock.now() >= *end) {
            endedByTime = true;
            break;
        }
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
    if (recorder) recorder->finish(endedByTime);
    return rt.exitCode();
}

bool startRecording(Recorder& recorder, Runtime& rt, Driver& driver, const LaunchOptions& options,
                    std::string& error) {
    RecordingStart start{.program = options.program,
                         .seed = *options.seed,
                         .device = rt.device().name,
                         .documents = documentLines(storage::documentsFolder(), driver.recordingDocument)};
    for (const auto& first : driver.recordingPreamble)
        if (std::string line = first(); !line.empty()) start.preamble.push_back(line);
    if (!recorder.open(options.record, start, error)) return false;
    consoleLine("record: the session goes to " + options.record);
    return true;
}

// With STALLORA_FRAME_LOG set (bench/first_frame.sh), the first turns of the window's loop say
// on standard output when the first frame was shown (the steady clock's nanoseconds, which the
// launching benchmark compares with the moment it started the program) and how long each took.
class FrameLog {
public:
    static constexpr int kTurns = 10;
    FrameLog() : on_(SDL_getenv("STALLORA_FRAME_LOG") != nullptr) {}
    void turn(Uint64 startTicks, bool drawn) {
        if (!on_ || turns_ >= kTurns) return;
        double ms = double(SDL_GetPerformanceCounter() - startTicks) * 1000.0 / double(SDL_GetPerformanceFrequency());
        if (drawn && !shown_) {
            shown_ = true;
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("frame-log first-shown %lld\n", static_cast<long long>(ns.count()));
        }
        if (!shown_) return;
        std::printf("frame-log turn %d %.3f\n", ++turns_, ms);
        if (turns_ == kTurns) std::fflush(stdout);
    }

private:
    bool on_;
    bool shown_ = false;
    int turns_ = 0;
};

// Desktop: the clock follows real time in whole frame steps, as a headless run's does, so that a
// recording plays again frame for frame; one turn of the loop per refresh of the display, and a
// frame is drawn only when it would show something new.
int runWindow(Runtime& rt, Driver& driver, const LaunchOptions& options, Recorder* recorder) {
    const Millis frame = std::max<Millis>(1, rt.options().frameMs);
    Uint64 last = SDL_GetTicks64();
    Millis owed = 0;
    bool endedByItself = false;  // the window closed, or --run-ms ran out
    FrameLog log;
    for (bool running = true; running;) {
        Uint64 turnStart = SDL_GetPerformanceCounter();
        if (!rt.pumpEvents()) {
            endedByItself = true;
            break;
        }
        Uint64 now = SDL_GetTicks64();
        // A long stall (a dragged window, a debugger) must not fast-forward the game.
        owed += std::min<Millis>(Millis(now - last), 100);
        last = now;
        for (;;) {
            if (!runDueInput(driver, recorder)) return 2;
            if (rt.quitRequested()) {
                running = false;
                break;
            }
            if (owed < frame) break;
            rt.step(frame);
            owed -= frame;
            if (options.runMs && rt.clock.now() >= *options.runMs) {
                endedByItself = true;
                running = false;
                break;
            }
        }
        if (!running) break;
        bool drawn = rt.renderIfChanged();
        Uint64 spent = SDL_GetTicks64() - now;
        rt.noteFrame(double(spent), drawn);
        log.turn(turnStart, drawn);
        // Sleep out the rest of the refresh (vsync may have waited already); input that comes
        // meanwhile waits for the next turn.
        Uint64 refresh = Uint64(rt.displayFrameMs());
        if (spent < refresh) SDL_Delay(Uint32(refresh - spent));
    }
    if (recorder) recorder->finish(endedByItself);
    return rt.exitCode();
}

// The documents a recording started from have somewhere to go: the folder the replay names,
// never the player's own one unasked. False with why when none is named.
bool documentsHaveAFolder(const LaunchOptions& given, const std::vector<StartDocument>& documents,
                          std::string& error) {
    if (documents.empty() || !given.documents.empty()) return true;
    error = given.script + ": it carries the documents folder its session started with; name a folder for "
                           "them with --documents DIR";
    return false;
}

// Writes the documents into that folder, once the whole script has been read and found good: a
// replay that cannot run changes nothing.
bool writeScriptDocuments(const LaunchOptions& given, const std::vector<StartDocument>& documents,
                          std::string& error) {
    if (documents.empty()) return true;
    storage::setDocumentsFolder(given.documents);
    if (!storage::makeFolders(storage::documentsFolder())) {
        error = given.documents + ": cannot make the documents folder";
        return false;
    }
    if (!writeStartDocuments(documents, storage::documentsFolder(), error)) return false;
    consoleLine("script: the documents the session started with are written to " + storage::documentsFolder().string() +
                " (" + std::to_string(documents.size()) + (documents.size() == 1 ? " file)" : " files)"));
    return true;
}

// The script's text, read once for its start lines and for the driver. Only a regular file within
// the limit is read (a pipe or a device is never waited on, nor read without end); else nothing,
// with why.
std::optional<std::string> readScript(const std::string& path, std::string& error) {
    storage::FileRead read = storage::readFile(path, kMaxScriptBytes);
    switch (read.status) {
        case storage::ReadStatus::Read: return std::move(read.content);
        case storage::ReadStatus::Missing: error = path + ": no such script"; break;
        case storage::ReadStatus::Unreadable:
            error = path + ": cannot read the script (" + storage::describeError(read.error) + ")";
            break;
        case storage::ReadStatus::Folder: error = path + ": a folder, not a script"; break;
        case storage::ReadStatus::NotRegular:
            error = path + ": not a regular file (a pipe or a device is no script)";
            break;
        case storage::ReadStatus::TooLarge:
            error = path + ": larger than a script may be (" + std::to_string(kMaxScriptBytes) + " bytes)";
            break;
    }
    return std::nullopt;
}

// The seed, device and documents a script asks for, where the command line does not say
// otherwise; and a seed for every run, so that a recording can name it. False with why when the
// script's documents have nowhere to go.
bool resolveStart(const LaunchOptions& given, const std::optional<std::string>& script, LaunchOptions& run,
                  std::vector<StartDocument>& documents, std::string& error) {
    run = given;
    if (script) {
        StartLines start = startLinesOf(*script);
        if (start.seed && !run.seed) run.seed = start.seed;
        else if (start.seed && *start.seed != *run.seed)
            consoleLine("script: it asks for seed " + std::to_string(*start.seed) + "; --seed " +
                        std::to_string(*run.seed) + " is used");
        if (start.device && !given.deviceGiven && findDeviceProfile(*start.device)) run.device = *start.device;
        else if (start.device && *start.device != run.device)
            consoleLine("script: it asks for device " + *start.device + "; " + run.device + " is used");
        if (!documentsHaveAFolder(given, start.documents, error)) return false;
        documents = std::move(start.documents);
    }
    if (!run.seed) run.seed = (std::uint64_t(std::random_device{}()) << 32) ^ std::random_device{}();
    return true;
}
}  // namespace

int runLaunch(const LaunchOptions& given, const SetupFunction& setup) {
    std::optional<std::string> script;
    LaunchOptions options;
    std::vector<StartDocument> documents;
    if (std::string error; !given.script.empty() && !(script = readScript(given.script, error))) {
        complain(error);
        return 2;
    }
    if (std::string error; !resolveStart(given, script, options, documents, error)) {
        complain(error);
        return 2;
    }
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
            Recorder recorder(rt);
            if (script && !driver.loadText(*script, options.script, error)) {
                complain(error);
                status = 2;
            } else if (!writeScriptDocuments(options, documents, error)) {
                complain(error);
                status = 2;
            } else if (!options.record.empty() && !startRecording(recorder, rt, driver, options, error)) {
                complain(error);
                status = 2;
            } else {
                Recorder* listening = recorder.recording() ? &recorder : nullptr;
                driver.setRecorder(listening);
                rt.step(0);  // enter the first scene
                status = options.headless ? runHeadless(rt, driver, options, listening)
                                          : runWindow(rt, driver, options, listening);
                driver.setRecorder(nullptr);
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
    options.program = std::filesystem::path(program).filename().string();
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
