// The native alert: a modal dialog with a title, a message and one to three buttons, drawn by the
// platform above everything else. Its completion hears which button closed it. On the desktop
// the buttons are clicked; a script answers with "alert N"; the back key cancels the front-most.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stallora::platform::alert {

// "clicked" with the button's index from 1, or "cancelled" with index 0 (back key, cancelAlert).
struct AlertEvent {
    std::string action;
    int index = 0;
};
using AlertCompletion = std::function<void(const AlertEvent&)>;
using AlertId = std::uint64_t;
inline constexpr AlertId kNoAlert = 0;

// Shows an alert in front of every other alert. Button labels beyond the third are dropped and
// an empty list gets one "OK" button. The completion belongs to the current owner (the scene):
// once that scene has been left the dialog still closes, but the completion no longer runs.
AlertId showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                  AlertCompletion completion = {});

// Closes an open alert as cancelled; an absent or closed one is ignored.
void cancelAlert(AlertId id);

// Presses button `index` (from 1) of the front-most open alert. Empty when done, else what is
// wrong (no alert open, no such button).
std::string answerAlert(int index);

// Open alerts, back-most first.
struct OpenAlert {
    AlertId id;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};
std::vector<OpenAlert> openAlerts();

}  // namespace stallora::platform::alert
