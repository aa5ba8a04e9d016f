// The loop never lets an exception of game code escape: it is reported and the run goes on.
#pragma once

#include <exception>
#include <string>

#include "platform/log.h"

namespace stallora::platform {

template <typename F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        consoleLine(std::string("error in ") + what + ": " + e.what());
    } catch (...) {
        consoleLine(std::string("error in ") + what);
    }
}

}  // namespace stallora::platform
