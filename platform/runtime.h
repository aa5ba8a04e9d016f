// The platform of one run, in one object: clock, timers, tweens, sprite animation, per-frame
// listeners, the stage, scenes, input, audio, the device and the screen. Game code reaches it
// through runtime(); each test makes its own (offscreen, recording audio, a chosen device).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/clock.h"
#include "platform/developer_overlay.h"
#include "platform/device.h"
#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/display/sprite.h"
#include "platform/input/input.h"
#include "platform/input/tilt.h"
#include "platform/listeners.h"
#include "platform/scene_manager.h"
#include "platform/timers.h"
#include "platform/tweens.h"

struct SDL_WindowEvent;
struct SDL_KeyboardEvent;

namespace stallora::platform {

class RecordingAudio;
class SdlAudio;
class Renderer;
class Output;
class Window;

struct RuntimeOptions {
    bool headless = true;          // offscreen frames, recording audio, no window
    std::string device = "iphone"; // a device profile name (unknown names fall back to iphone)
    std::string assets;            // an override folder searched before the build's assets
    Millis frameMs = 16;           // the frame step of advance() and headless runs
    std::string title = "Stallora";
    int pictureWorkers = 0;        // threads that make pictures; 0: a few, by the machine's cores
    bool fullscreen = false;       // a window over the whole desktop (F11 toggles it)
    std::string icon = "images/icon.png";  // the window's icon, a picture of the assets
};

// A rectangle in window coordinates (the units of mouse events).
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

struct FrameEvent {
    Millis time;     // the clock after this frame's step
    Millis elapsed;  // since the previous frame
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime, or nullptr.
    static Runtime* current();
    const RuntimeOptions& options() const { return options_; }

private:
    RuntimeOptions options_;  // first: the members below are made from it

public:
    Clock clock;
    TimerService timers{clock};
    TweenService tweens{clock};
    SpriteAnimator sprites{clock};
    ListenerList<FrameEvent> frames;

private:
    std::unique_ptr<Group> stage_;  // before the members that point into it
    Group* sceneLayer_;

public:
    SceneManager scenes;
    Input input;
    // Gravity readings: arrow keys or a controller's stick with a window, the script's "tilt"
    // otherwise.
    Tilt tilt{clock};

    // The root of the display tree; the stage centre is (0, 0).
    Group& stage() { return *stage_; }
    // The group that holds the current scene's view (the back-most layer of the stage).
    Group& sceneLayer() { return *sceneLayer_; }

    Audio& audio() { return *audio_; }
    // The recorder when audio is recorded (headless, tests), else nullptr.
    RecordingAudio* recordedAudio() const { return recorder_; }

    const DeviceProfile& device() const { return device_; }
    const ContentArea& content() const { return content_; }
    const Viewport& viewport() const { return viewport_; }
    Color background{0, 0, 0, 255};

    // One frame: timers up to the new time, tweens, sprites, per-frame listeners, then the safe
    // point (scene changes, destruction of removed objects).
    void step(Millis elapsed);
    // Moves time on by `ms` in frame-sized steps (at least one step, even for 0).
    void advance(Millis ms);
    // Steps frames until `done` holds or `limit` ms have passed; true when it held.
    bool advanceUntil(const std::function<bool()>& done, Millis limit);

    // Touches at stage positions, as a finger would make them (tests, scripts).
    void touchBegin(double x, double y) { input.touch(TouchPhase::Began, x, y); }
    void touchMove(double x, double y) { input.touch(TouchPhase::Moved, x, y); }
    void touchEnd(double x, double y) { input.touch(TouchPhase::Ended, x, y); }
    void tap(double x, double y) { input.tap(x, y); }
    // A finger drag: begins at the first point, moves there in `steps` moves, ends at the second.
    void drag(double fromX, double fromY, double toX, double toY, int steps = 4);

    // Stops every timer, tween and listener of an owner.
    void cancelOwned(OwnerId owner);

    // Drawing happens only when asked for: each frame on the desktop, on demand headless.
    Renderer& renderer();
    bool render();                                 // draws a frame now (and shows it in a window)
    // Draws and shows a frame unless it would show what the window shows already (a still
    // screen costs no drawing); true when it drew.
    bool renderIfChanged();
    // The window loop's turns: how long one took (ms) and whether it drew, for the developer's
    // overlay; and the frame time of the display's refresh (the frame step without a window).
    void noteFrame(double turnMs, bool drawn);
    int displayFrameMs() const;
    // The developer's overlay (F3 in a window): frames a second, frame time, texture memory, scene.
    void toggleDeveloperOverlay() { overlay_.toggle(); }
    const DeveloperOverlay& developerOverlay() const { return overlay_; }
    // A font file was replaced (the browser's whole Chinese font arrived): every text on the stage
    // is measured and drawn again with it.
    void fontsChanged();
    // Draws a frame and writes it as PNG; false (with why, when asked) when it cannot be written.
    bool screenshot(const std::string& pngPath, std::string* why = nullptr);
    // Draws the screen as it is and shows it as a picture in `parent`, covering the screen.
    Handle<Image> captureScreen(Group& parent);
    std::size_t textureMemory() const;  // bytes of pictures and drawn texts
    // Starts making the pictures the scene named will show (it says so with a static pictures()),
    // so that entering it does not wait for them. Loading scenes call it for the scene they lead to.
    void preparePicturesOf(const std::string& scene);

    // The desktop window: feeds its events to input (and, once it has shown a frame, sets its
    // icon and starts looking for the sound device); false once the window is closed.
    bool hasWindow() const;
    // Makes the desktop window `width` × `height` window units (out of full screen); the content
    // stays letterboxed in it. False without a window, or when the desktop refuses.
    bool resizeWindow(int width, int height);
    bool pumpEvents();
    // Where the input method's window was last told to appear: the bounds of the object being
    // typed into, while text input is on.
    std::optional<WindowRect> textInputRect() const { return textInputRect_; }

    void quit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

private:
    void openOutput();
    void syncTextInput(const Window& window);
    // After a scene change: the renderer gets the pictures of the scene now shown.
    void enterScenePictures();
    bool show(bool onlyIfChanged);
    // A window's frames fit its size of now (letterboxed).
    void fitToWindow();
    void setWindowIcon(Window& window);
    // Once the window shows its first frame: its icon, and the sound device looked for.
    void afterFirstFrame();
    void windowEvent(const SDL_WindowEvent& e);
    bool windowKey(Window& window, const SDL_KeyboardEvent& e);  // true: the window's own key

    DeviceProfile device_;
    ContentArea content_;
    Viewport viewport_;
    std::unique_ptr<Audio> audio_;
    RecordingAudio* recorder_ = nullptr;
    SdlAudio* sdlAudio_ = nullptr;  // opened once the window's first frame shows
    bool framesShown_ = false;
    bool iconSet_ = false;
    std::uint64_t shownPrint_ = 0;  // the fingerprint of the frame the window shows
    bool redrawWanted_ = false;     // the window was uncovered or resized: draw again anyway
    DeveloperOverlay overlay_;
    long long scenesEntered_ = 0;
    std::unique_ptr<Output> output_;
    std::unique_ptr<Renderer> renderer_;
    bool quit_ = false;
    int exitCode_ = 0;
    bool touchingWithMouse_ = false;
    std::optional<WindowRect> textInputRect_;
};

// The live runtime (there must be one).
Runtime& runtime();

}  // namespace stallora::platform
