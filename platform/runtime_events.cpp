// The desktop window's events, fed to input: the mouse is one finger, keys (with their repeats
// while held), typed text and the input method's composition, and the input method's window kept
// at the field being typed into.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "platform/guarded.h"
#include "platform/render/surfaces.h"
#include "platform/runtime.h"

namespace stallora::platform {

namespace {

std::string keyName(SDL_Keycode key) {
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return "back";
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The arrow keys tilt the phone on the desktop (they still reach the key listeners too).
std::optional<ArrowKey> arrowKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return ArrowKey::Left;
        case SDLK_RIGHT: return ArrowKey::Right;
        case SDLK_UP: return ArrowKey::Up;
        case SDLK_DOWN: return ArrowKey::Down;
        default: return std::nullopt;
    }
}

double stickValue(Sint16 raw) { return raw / 32767.0; }

}  // namespace

void Runtime::syncTextInput(const Window& window) {
    bool wanted = input.textInputWanted();
    if (Node* target = input.textInputTarget().get(); wanted && target) {
        // Stage bounds to drawable pixels to window coordinates.
        Bounds b = target->contentBounds();
        double ratio = window.pixelRatio();
        auto px = [&](double x) { return int(std::lround(viewport_.toPixelX(x) / ratio)); };
        auto py = [&](double y) { return int(std::lround(viewport_.toPixelY(y) / ratio)); };
        WindowRect r{px(b.xMin), py(b.yMin), px(b.xMax) - px(b.xMin), py(b.yMax) - py(b.yMin)};
        if (r != textInputRect_) {
            SDL_Rect rect{r.x, r.y, r.w, r.h};
            SDL_SetTextInputRect(&rect);
            textInputRect_ = r;
        }
    }
    if (wanted != bool(SDL_IsTextInputActive())) {
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
            textInputRect_.reset();
        }
    }
}

void Runtime::windowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (touchingWithMouse_) {
                touchingWithMouse_ = false;
                input.cancelTouch();
            }
            input.focusChanged(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: input.focusChanged(true); break;
        // What the window showed may be gone: the next frame is drawn whatever it shows.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: redrawWanted_ = true; break;
        default: break;
    }
}

bool Runtime::windowKey(Window& window, const SDL_KeyboardEvent& e) {
    // The window's own keys, which the game never hears: F11 full screen, F3 the developer's overlay.
    if (e.keysym.sym != SDLK_F11 && e.keysym.sym != SDLK_F3) return false;
    if (e.type == SDL_KEYDOWN && !e.repeat) {
        if (e.keysym.sym == SDLK_F11) window.setFullscreen(!window.fullscreen());
        else toggleDeveloperOverlay();
        redrawWanted_ = true;
    }
    return true;
}

bool Runtime::pumpEvents() {
    afterFirstFrame();
    auto* window = dynamic_cast<Window*>(output_.get());
    if (!window) return !quit_;
    syncTextInput(*window);
    double ratio = window->pixelRatio();
    auto stageX = [&](int x) { return viewport_.toStageX(x * ratio); };
    auto stageY = [&](int y) { return viewport_.toStageY(y * ratio); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        guarded("input", [&] {
            switch (e.type) {
                case SDL_QUIT: quit(0); break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        touchingWithMouse_ = true;
                        input.touch(TouchPhase::Began, stageX(e.button.x), stageY(e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (touchingWithMouse_) input.touch(TouchPhase::Moved, stageX(e.motion.x), stageY(e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && touchingWithMouse_) {
                        touchingWithMouse_ = false;
                        input.touch(TouchPhase::Ended, stageX(e.button.x), stageY(e.button.y));
                    }
                    break;
                case SDL_WINDOWEVENT: windowEvent(e.window); break;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (windowKey(*window, e.key)) break;
                    if (auto arrow = arrowKey(e.key.keysym.sym)) tilt.setArrow(*arrow, e.type == SDL_KEYDOWN);
                    // A held key repeats as "repeat", so that nothing taking "down" fires twice.
                    if (e.key.repeat && e.type != SDL_KEYDOWN) break;
                    const char* phase = e.key.repeat ? "repeat" : e.type == SDL_KEYDOWN ? "down" : "up";
                    Uint16 mod = e.key.keysym.mod;
                    input.key(KeyEvent{keyName(e.key.keysym.sym), phase, (mod & KMOD_SHIFT) != 0,
                                       (mod & (KMOD_CTRL | KMOD_GUI)) != 0});
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                        SDL_GameControllerClose(pad);
                        tilt.setStick(0, 0);
                    }
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which)) {
                        tilt.setStick(stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                      stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
                    }
                    break;
                case SDL_TEXTINPUT: input.text(e.text.text); break;
                case SDL_TEXTEDITING: input.compose(e.edit.text, e.edit.start); break;
                case SDL_TEXTEDITING_EXT:
                    // Long compositions come whole in a copy that is ours to free.
                    if (e.editExt.text) {
                        std::string text = e.editExt.text;
                        SDL_free(e.editExt.text);
                        input.compose(text, e.editExt.start);
                    }
                    break;
                default: break;
            }
        });
    }
    // A click may just have focused a field: its typing starts now, not a frame later.
    syncTextInput(*window);
    return !quit_;
}

}  // namespace stallora::platform
