// What a recording of a session (--record) may carry of the saved records it starts from: the
// files as they are, but never the account password that a settings file may still hold (a file
// from before the credential store, or one the store refused).
#pragma once

#include <optional>
#include <string>

namespace stallora::game {

// The bytes of a file of the documents folder as a recording may carry them: the settings file
// with its password emptied, written as the game writes it; nothing for a settings file that
// does not read as records (it might hold a password anywhere), and none of a damaged file kept
// aside ("gameSettings.json.damaged"). Other files go as they are.
std::optional<std::string> recordableDocument(const std::string& fileName, const std::string& bytes);

}  // namespace stallora::game
