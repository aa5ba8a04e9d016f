#include "platform/runtime.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/audio/recording_audio.h"
#include "platform/audio/sdl_audio.h"
#include "platform/display/text.h"
#include "platform/guarded.h"
#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/render/fonts.h"
#include "platform/render/png_file.h"
#include "platform/render/renderer.h"
#include "platform/render/surfaces.h"

namespace stallora::platform {

namespace {
// The innermost runtime. It is not on the stack below, which holds only those waiting behind it.
Runtime* live = nullptr;
// Runtimes may nest (a test inside a test fixture's): the inner one hands back to the outer.
std::vector<Runtime*>& outerRuntimes() {
    static std::vector<Runtime*> stack;
    return stack;
}

DeviceProfile chooseDevice(const std::string& name) {
    if (auto p = findDeviceProfile(name)) return *p;
    consoleLine("device: no profile named \"" + name + "\", using iphone (profiles: " + deviceProfileNames() + ")");
    // The fallback name has to stay among the profiles, as its result is dereferenced here.
    return *findDeviceProfile("iphone");
}
}  // namespace

Runtime* Runtime::current() { return live; }

// For code that cannot go on without a runtime; current() gives nullptr instead.
Runtime& runtime() {
    if (!live) {
        std::fputs("stallora: the platform runtime is used before it exists\n", stderr);
        std::abort();
    }
    return *live;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      stage_(std::make_unique<Group>()),
      sceneLayer_(&stage_->emplace<Group>()),
      scenes(*sceneLayer_, [this](OwnerId owner) { cancelOwned(owner); }),
      input(*stage_, clock),
      device_(chooseDevice(options_.device)),
      content_(contentAreaFor(device_.model, device_.pixelWidth, device_.pixelHeight)),
      // Landscape: the device's long side is the screen's width.
      viewport_(Viewport::fit(content_, device_.pixelHeight, device_.pixelWidth)) {
    // The runtime live until now waits on the stack, and the destructor takes it back from there.
    if (live) outerRuntimes().push_back(live);
    live = this;
    setCurrentOwner(kNoOwner);
    stage_->name = "stage";
    sceneLayer_->name = "scenes";
    SpriteAnimator::setCurrent(&sprites);
    // Set before openOutput, which looks up the window's icon among the assets.
    setAssetFolders(defaultAssetFolders(options_.assets));
    if (options_.headless) {
        auto recorder = std::make_unique<RecordingAudio>(clock);
        // audio_ owns the object; recorder_ and sdlAudio_ only point to it as its concrete type,
        // and just one of them is set.
        recorder_ = recorder.get();
        audio_ = std::move(recorder);
    } else {
        auto audio = std::make_unique<SdlAudio>();
        sdlAudio_ = audio.get();
        audio_ = std::move(audio);
        openOutput();
    }
}

Runtime::~Runtime() {
    // The scene is left while timers, tweens and input still exist, since leaving cancels what its
    // owner registered with them.
    scenes.leave();
    stage_->removeChildren();
    collectRemoved();
    // The renderer draws with the SDL renderer that output_ owns, so it has to go first.
    renderer_.reset();
    output_.reset();
    audio_.reset();
    setCurrentOwner(kNoOwner);
    // Runtimes may be destroyed out of order: an outer one that goes first is taken off the stack,
    // so the inner one cannot hand back to it later.
    std::erase(outerRuntimes(), this);
    if (live == this) {
        live = nullptr;
        if (!outerRuntimes().empty()) {
            live = outerRuntimes().back();
            outerRuntimes().pop_back();
        }
    }
    // The current animator and the asset folders are shared by all runtimes, so the outer one's
    // are put back.
    SpriteAnimator::setCurrent(live ? &live->sprites : nullptr);
    if (live) setAssetFolders(defaultAssetFolders(live->options().assets));
}

// Called by the scenes with the owner whose callbacks must end. A new kind of listener has to be
// added here, or its callbacks outlive their scene.
void Runtime::cancelOwned(OwnerId owner) {
    timers.cancelOwned(owner);
    tweens.cancelOwned(owner);
    frames.cancelOwned(owner);
    input.keyListeners.cancelOwned(owner);
    input.textListeners.cancelOwned(owner);
    input.compositionListeners.cancelOwned(owner);
    input.stageTouchListeners.cancelOwned(owner);
    input.focusListeners.cancelOwned(owner);
    tilt.listeners.cancelOwned(owner);
}

void Runtime::step(Millis elapsed) {
    // What the scene entered last holds but did not show at once is taken over now.
    // What the threads finished for the scene to come becomes textures a little at a time.
    if (renderer_) guarded("the pictures of a scene", [&] {
        renderer_->textures().takeLater();
        renderer_->textures().installFinished();
    });
    Millis target = clock.now() + std::max<Millis>(0, elapsed);
    guarded("a timer", [&] { timers.advanceTo(target); });
    guarded("a tween", [&] { tweens.update(); });
    guarded("a sprite", [&] { sprites.update(); });
    guarded("a tilt listener", [&] { tilt.update(); });
    guarded("a frame listener", [&] { frames.dispatch(FrameEvent{clock.now(), elapsed}); });
    guarded("a scene change", [&] { scenes.applyPending(); });
    if (scenes.entries() != scenesEntered_) {
        scenesEntered_ = scenes.entries();
        guarded("the pictures of a scene", [&] { enterScenePictures(); });
    }
    collectRemoved();
}

void Runtime::enterScenePictures() {
    if (!renderer_) return;  // nothing is drawn yet: pictures are made when first drawn
    const std::string& name = scenes.currentName();
    renderer_->enterScene(name, *stage_, scenes.picturesOf(name));
}

void Runtime::preparePicturesOf(const std::string& scene) {
    // Pictures whose files are not in yet are made at the scene's entry instead.
    if (renderer_ && scenes.ready(scene)) renderer_->preparePictures(scenes.picturesOf(scene), scene);
}

void Runtime::advance(Millis ms) {
    Millis target = clock.now() + std::max<Millis>(0, ms);
    Millis frame = std::max<Millis>(1, options_.frameMs);
    // Runs at least one step, even for 0 ms. With 16 ms frames, advance(40) makes steps of 16, 16
    // and 8.
    do {
        step(std::min(frame, target - clock.now()));
    } while (clock.now() < target && !quit_);
}

bool Runtime::advanceUntil(const std::function<bool()>& done, Millis limit) {
    Millis end = clock.now() + std::max<Millis>(0, limit);
    Millis frame = std::max<Millis>(1, options_.frameMs);
    // Asked before the first step, so a condition already met costs no time, and again after the
    // last one, so meeting it exactly at the limit still counts.
    while (!done()) {
        if (clock.now() >= end || quit_) return false;
        step(std::min(frame, end - clock.now()));
    }
    return true;
}

void Runtime::drag(double fromX, double fromY, double toX, double toY, int steps) {
    touchBegin(fromX, fromY);
    steps = std::max(1, steps);
    // Starts at 1 because touchBegin has covered the starting point: from 0 to 100 in 4 steps the
    // moves are at 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        touchMove(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    touchEnd(toX, toY);
}

void Runtime::openOutput() {
    if (output_) return;
    if (options_.headless) {
        output_ = std::make_unique<Canvas>(viewport_.pixelWidth, viewport_.pixelHeight);
    } else {
        auto window = std::make_unique<Window>(options_.title, viewport_.pixelWidth, viewport_.pixelHeight,
                                               options_.fullscreen);
        if (!window->ok()) {
            consoleLine("render: drawing offscreen instead");
            output_ = std::make_unique<Canvas>(viewport_.pixelWidth, viewport_.pixelHeight);
        } else {
            output_ = std::move(window);
            // A person at a window tilts with the arrow keys or a game controller's stick.
            if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
            tilt.setForm(TiltForm::Desktop);
        }
    }
    viewport_ = Viewport::fit(content_, output_->pixelWidth(), output_->pixelHeight());
    renderer_ = std::make_unique<Renderer>(output_->renderer(), viewport_, options_.pictureWorkers);
    if (scenes.current()) enterScenePictures();
}

Renderer& Runtime::renderer() {
    openOutput();
    return *renderer_;
}

bool Runtime::render() { return show(false); }

bool Runtime::renderIfChanged() { return show(true); }

void Runtime::fitToWindow() {
    if (!hasWindow()) return;
    Viewport fitted = Viewport::fit(content_, output_->pixelWidth(), output_->pixelHeight());
    // A resize that only changes the margins leaves the scale alone, and the pictures still fit.
    bool rescaled = fitted.scale != viewport_.scale;
    viewport_ = fitted;
    renderer_->setViewport(viewport_);
    // A new size of window: the pictures are made again at their new size, once.
    if (rescaled) guarded("the pictures of a scene", [&] { enterScenePictures(); });
}

bool Runtime::show(bool onlyIfChanged) {
    Renderer& r = renderer();
    if (!output_->ok()) return false;
    fitToWindow();
    const Group* overlay = nullptr;
    if (overlay_.shown()) {
        // Updated before the fingerprint is taken, so a change in the overlay counts as a change
        // of the frame.
        overlay_.update(textureMemory(), scenes.currentName(), content_);
        overlay = &overlay_.root();
    }
    // Taken for forced draws as well, so the next renderIfChanged compares with the frame really
    // shown.
    std::uint64_t print = r.fingerprint(*stage_, background, overlay);
    if (onlyIfChanged && framesShown_ && print == shownPrint_ && !redrawWanted_) return false;
    r.drawFrame(*stage_, background, overlay);
    output_->present();
    shownPrint_ = print;
    redrawWanted_ = false;
    framesShown_ = true;
    return true;
}

void Runtime::noteFrame(double turnMs, bool drawn) { overlay_.noteFrame(SDL_GetTicks64(), turnMs, drawn); }

int Runtime::displayFrameMs() const {
    auto* window = dynamic_cast<Window*>(output_.get());
    // Whole milliseconds, rounded down: 60 Hz gives 16, 144 Hz gives 6. At least 1, even above
    // 1000 Hz.
    return window ? std::max(1, 1000 / window->refreshRate()) : int(options_.frameMs);
}

bool Runtime::screenshot(const std::string& path, std::string* why) {
    Renderer& r = renderer();
    std::string problem = "no renderer";
    if (output_->ok()) {
        fitToWindow();  // the window may have been resized since its last frame
        // Drawn without the overlay and not presented, so shownPrint_ stays that of the frame on
        // show.
        r.drawFrame(*stage_, background);
        SDL_Surface* pixels = r.readPixels();
        // An empty string from writePngFile means success; anything else is the reason reported
        // below.
        problem = pixels ? writePngFile(pixels, path) : std::string("the frame could not be read");
        if (pixels) SDL_FreeSurface(pixels);
    }
    if (problem.empty()) return true;
    consoleLine("screenshot: cannot write " + path + " (" + problem + ")");
    if (why) *why = problem;
    return false;
}

Handle<Image> Runtime::captureScreen(Group& parent) {
    Renderer& r = renderer();
    if (!output_->ok()) return {};
    fitToWindow();
    r.drawFrame(*stage_, background);
    SDL_Surface* pixels = r.readPixels();
    if (!pixels) return {};
    // A screen has no transparency (blending leaves a few pixels a step short of opaque): the
    // picture hides what it is laid over, so what changes there is not drawn.
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(pixels->pixels) + y * pixels->pitch);
        for (int x = 0; x < pixels->w; ++x) row[x] |= 0xff000000u;
    }
    const Viewport& v = r.viewport();
    int w = pixels->w, h = pixels->h;
    // One capture is kept at a time: a new one replaces the picture of the last.
    static const std::string kKey = "capture:screen";
    if (!r.textures().adopt(kKey, pixels, v.scale)) return {};
    auto& image = parent.emplace<Image>(kKey, w / v.scale, h / v.scale);
    Point centre = parent.stageToLocal({v.toStageX(w / 2.0), v.toStageY(h / 2.0)});
    image.x = centre.x;
    image.y = centre.y;
    return Handle<Image>(&image);
}

std::size_t Runtime::textureMemory() const { return renderer_ ? renderer_->textureMemory() : 0; }

void Runtime::setWindowIcon(Window& window) {
    if (options_.icon.empty()) return;
    auto file = findPicture(options_.icon, 4);  // the largest: the desktop scales it down
    SDL_Surface* icon = file ? IMG_Load(file->path.c_str()) : nullptr;
    if (!icon) {
        consoleLineOnce("icon:" + options_.icon, "render: no window icon " + options_.icon);
        return;
    }
    window.setIcon(icon);
    SDL_FreeSurface(icon);
}

void Runtime::afterFirstFrame() {
    if (!framesShown_) return;
    // The icon is the desktop's, read from the largest file: not worth holding the first frame for.
    if (auto* window = dynamic_cast<Window*>(output_.get()); window && !iconSet_) {
        iconSet_ = true;
        setWindowIcon(*window);
    }
    // The sound device is looked for only once the window shows its first frame, and off the
    // loop's thread; a later turn takes it over.
    if (!sdlAudio_ || sdlAudio_->opened()) return;
    sdlAudio_->open();
    sdlAudio_->poll();
}

namespace {
void measureTextsAgain(Node& node) {
    if (auto* text = dynamic_cast<Text*>(&node)) text->setStyle(text->style());
    if (auto* group = dynamic_cast<Group*>(&node))
        for (const auto& child : group->children()) measureTextsAgain(*child);
}
}  // namespace

void Runtime::fontsChanged() {
    closeFonts();
    if (renderer_) renderer_->dropTextTextures();
    measureTextsAgain(*stage_);
    redrawWanted_ = true;
}

bool Runtime::hasWindow() const { return dynamic_cast<Window*>(output_.get()) != nullptr; }

bool Runtime::resizeWindow(int width, int height) {
    auto* window = dynamic_cast<Window*>(output_.get());
    if (!window || !window->resize(width, height)) return false;
    // The next renderIfChanged has to draw even if the fingerprint comes out the same.
    redrawWanted_ = true;
    return true;
}

void Runtime::quit(int code) {
    // Only a flag: the step under way runs to its end, and advance and advanceUntil stop after it.
    quit_ = true;
    exitCode_ = code;
}

}  // namespace stallora::platform
