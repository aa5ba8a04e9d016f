// Typing on a phone in the browser: a phone's keyboard opens only for a real input element, so
// while a text field has the keyboard focus the page shows one of its own over the field (the
// right kind for an e-mail address or a password, for the phone's keys and password managers),
// and what the player types, composes, pastes or deletes there is mirrored into the game's field.
// Return reaches the field as the return key; leaving the input element dismisses the keyboard.
#pragma once

namespace stallora::platform {
class Runtime;
}

namespace stallora::platform::web {

// Shows, moves or hides the page's input element after the game's turn: over the field that has
// the keyboard focus, with its text when the game changed it; hidden when no field has it.
void syncPageKeyboard(Runtime& rt);

}  // namespace stallora::platform::web
