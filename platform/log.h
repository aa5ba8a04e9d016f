// Console lines: the diagnostic lines the game and the platform print, one per call, to standard
// output. Tests may catch them with a sink.
#pragma once

#include <functional>
#include <string>

namespace stallora::platform {

void consoleLine(const std::string& line);
// Prints the line only the first time this key is seen in the run ("missing picture" and such).
void consoleLineOnce(const std::string& key, const std::string& line);
// Replaces standard output as the target of console lines (nullptr restores it). Also forgets
// which keys were already printed.
void setConsoleSink(std::function<void(const std::string&)> sink);

}  // namespace stallora::platform
