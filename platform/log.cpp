/*
 * Sends each diagnostic line to the installed sink or, without one, to standard output, and
 * remembers the keys already printed until a sink is set or removed.
 */
#include "platform/log.h"

#include <cstdio>
#include <set>

namespace stallora::platform {

namespace {
// Built on first use, so a line printed during another file's static initialisation finds it
// ready.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
std::set<std::string>& printedKeys() {
    static std::set<std::string> keys;
    return keys;
}
}  // namespace

void consoleLine(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void consoleLineOnce(const std::string& key, const std::string& line) {
    if (printedKeys().insert(key).second) consoleLine(line);
}

void setConsoleSink(std::function<void(const std::string&)> s) {
    sink() = std::move(s);
    printedKeys().clear();
}

}  // namespace stallora::platform
