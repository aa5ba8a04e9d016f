/*
 * Puts a yes/no question between the back key and the end of the app. installBackKeyHandler() adds
 * onKeyEvent to the runtime's key listeners, and answersBackKey() tells start-up whether to do so.
 */
#include "app/back_key.h"

#include "platform/alert/native_alert.h"
#include "platform/runtime.h"

namespace stallora::app {

namespace {
// The same texts in every language.
constexpr const char* kTitle = "EXIT";
constexpr const char* kMessage = "Are You Sure?";
constexpr const char* kYes = "Yes";
constexpr const char* kNo = "No";
}  // namespace

bool onKeyEvent(const platform::KeyEvent& event) {
    if (event.keyName != "back" || event.phase != "down") return false;
    platform::alert::showAlert(kTitle, kMessage, {kYes, kNo}, [](const platform::alert::AlertEvent& answer) {
        // Button indexes count from 1 in the order passed to showAlert, so 1 is kYes; any other
        // answer does nothing.
        if (answer.action == "clicked" && answer.index == 1) platform::runtime().quit(0);
    });
    return true;
}

void installBackKeyHandler() {
    platform::runtime().input.keyListeners.add(onKeyEvent, platform::kNoOwner);
}

bool answersBackKey(const platform::Runtime& rt, bool isAndroid) {
#ifdef __EMSCRIPTEN__
    (void)rt;
    return isAndroid;
#else
    return isAndroid || rt.hasWindow();
#endif
}

}  // namespace stallora::app
