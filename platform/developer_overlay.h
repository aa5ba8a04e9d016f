// The developer's overlay (F3 in a window, off by default): frames a second, the time a turn of
// the loop takes, texture memory and the scene, in the bottom left corner over everything. It is
// no part of the stage: it takes no touch and shows in no dump.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/device.h"
#include "platform/display/shapes.h"
#include "platform/display/text.h"

namespace stallora::platform {

class DeveloperOverlay {
public:
    DeveloperOverlay();
    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }

    // One turn of the loop at `nowMs` of real time: how long it took, whether it drew a frame.
    void noteFrame(std::uint64_t nowMs, double turnMs, bool drawn);
    // The figures as the text shows them (refreshed twice a second) at the corner of `screen`.
    void update(std::size_t textureMemory, const std::string& scene, const ContentArea& screen);
    // "60 fps, 12 drawn, 0.8 ms, 33.4 MB, playlevel"
    const std::string& line() const { return line_; }
    const Group& root() const { return *root_; }

private:
    bool shown_ = false;
    std::unique_ptr<Group> root_;
    Rect* panel_;
    Text* text_;
    std::string line_;
    // The last whole second's counts, and the one being counted.
    std::uint64_t secondStart_ = 0;
    int turns_ = 0, drawn_ = 0, turnsPerSecond_ = 0, drawnPerSecond_ = 0;
    double turnMs_ = 0, meanTurnMs_ = 0;
};

}  // namespace stallora::platform
