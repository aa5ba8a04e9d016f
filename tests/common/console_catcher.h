// Collects the console lines printed while it lives.
#pragma once

#include <string>

#include "platform/log.h"

namespace stallora::testing {

class ConsoleCatcher {
public:
    ConsoleCatcher() {
        platform::setConsoleSink([this](const std::string& line) { text_ += line + "\n"; });
    }
    // Sets the sink to null rather than putting back an earlier one, so nested catchers don't
    // resume.
    ~ConsoleCatcher() { platform::setConsoleSink(nullptr); }
    // The sink captures this object's address, and a copy's destructor would unset it while the
    // original still collects.
    ConsoleCatcher(const ConsoleCatcher&) = delete;
    ConsoleCatcher& operator=(const ConsoleCatcher&) = delete;

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace stallora::testing
