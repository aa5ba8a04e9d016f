// A picker wheel of one column: the rows turn past a band in the middle, and the row in the band
// is the one chosen. A drag turns it (it settles on the nearest row when let go), a tap on a row
// above or below turns it there, and the up and down keys turn it by one row. It dumps as kind
// "picker" with its rows as `rows` and the row it is turned to as `text`.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/text.h"
#include "platform/listeners.h"

namespace stallora::platform::controls {

struct PickerWheelOptions {
    std::string id;
    std::vector<std::string> rows;
    std::size_t startRow = 1;  // from 1; the wheel is turned to it at first
    // Font, size, colour and the column's alignment (left, centre or right).
    TextStyle style{.font = kSystemFontBold, .size = 14, .color = {30, 42, 68, 255}, .align = TextAlign::Right};
    double width = 280;
    double rowHeight = 26;
    int visibleRows = 5;                   // rows in view, the chosen one in the middle
    double padding = 14;                   // between the column's text and the wheel's edge
    Color frame{216, 67, 46, 255};         // the wheel's rim
    Color face{255, 244, 214, 255};        // behind the rows
    Color band{255, 211, 107, 255};        // behind the chosen row
};

class PickerWheel : public Group {
public:
    explicit PickerWheel(PickerWheelOptions options);
    ~PickerWheel() override;
    const char* kind() const override { return "picker"; }
    bool hasContent() const override { return true; }
    void describe(nlohmann::json& out) const override;

    const std::vector<std::string>& rows() const { return options_.rows; }
    // The row it is turned to, from 1 (0 when it has no rows), and that row's text.
    std::size_t row() const;
    std::string text() const;
    // Turns it to a row (from 1; out of range is clamped) at once.
    void turnTo(std::size_t row);
    // Whether it is still settling after a drag or a tap.
    bool turning() const { return offset_ != target_; }

private:
    bool onTouch(const TouchEvent& event);
    void onFrame(Millis elapsed);
    void layout();
    double clampOffset(double offset) const;

    PickerWheelOptions options_;
    Group* column_;
    std::vector<Text*> texts_;
    double offset_ = 0;  // in rows: 0 puts the first row in the band
    double target_ = 0;  // where it settles
    bool dragging_ = false;
    double dragStartY_ = 0, dragStartOffset_ = 0;
    ListenerId frameListener_ = kNoListener;
    ListenerId keyListener_ = kNoListener;
};

// Adds a picker wheel to `parent` at (0, 0) and returns its handle.
Handle<PickerWheel> newPickerWheel(Group& parent, PickerWheelOptions options);

}  // namespace stallora::platform::controls
