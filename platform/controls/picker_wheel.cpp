/*
 * Shows a column of labels that turns past a fixed band, with its position kept as a fraction of
 * rows. offset_ is what layout() draws and target_ is where the wheel should rest. Touches move
 * offset_ directly during a drag and set target_ on release, the up and down keys move target_,
 * and onFrame() then eases offset_ towards it. Both values are kept between 0 and the last row's
 * index by clampOffset(), while callers count rows from 1.
 */
#include "platform/controls/picker_wheel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/display/shapes.h"
#include "platform/input/input.h"
#include "platform/runtime.h"

namespace stallora::platform::controls {

namespace {
constexpr double kSettleMs = 60;        // the wheel closes most of the gap to its row in this time
// Closing a share of the gap on each frame might never end exactly on the row; below this distance
// onFrame() sets it outright.
constexpr double kSettled = 0.002;      // rows
constexpr double kRimWidth = 3;
constexpr double kFarAlpha = 0.35;      // the rows at the edge of the view fade to this
}  // namespace

// The options are moved into the member, so the body must read options_ and not the emptied
// parameter.
PickerWheel::PickerWheel(PickerWheelOptions options) : options_(std::move(options)) {
    id = options_.id;
    // At least one row keeps `half` in layout() from becoming zero through this count, since it is
    // a divisor there.
    options_.visibleRows = std::max(1, options_.visibleRows);
    width = options_.width;
    // The rim is added above and below the rows: 26 * 5 + 2 * 3 gives 136 by default.
    height = options_.rowHeight * options_.visibleRows + 2 * kRimWidth;
    auto& rim = emplace<Rect>(width, height);
    rim.fillColor = options_.face;
    rim.strokeColor = options_.frame;
    rim.strokeWidth = kRimWidth;
    auto& band = emplace<Rect>(width - 2 * kRimWidth, options_.rowHeight);
    band.name = "band";
    band.fillColor = options_.band;
    column_ = &emplace<Group>();
    for (const auto& label : options_.rows) {
        auto& t = column_->emplace<Text>(label, options_.style);
        // The anchor goes to the side the text lines up on. With width 280 and padding 14, left
        // text starts at x -126 and right text ends at x 126.
        switch (options_.style.align) {
            case TextAlign::Left:
                t.anchorX = 0;
                t.x = -width / 2 + options_.padding;
                break;
            case TextAlign::Center: break;
            case TextAlign::Right:
                t.anchorX = 1;
                t.x = width / 2 - options_.padding;
                break;
        }
        texts_.push_back(&t);
    }
    turnTo(options_.startRow);
    touchListener = [this](const TouchEvent& e) { return onTouch(e); };
    tapListener = [](const TapEvent&) { return true; };
    // Without a runtime no listeners are added, and the wheel then neither settles by itself nor
    // hears keys. The lambdas hold a handle instead of `this`, so a call after the wheel is gone
    // finds null.
    if (Runtime* rt = Runtime::current()) {
        Handle<PickerWheel> self(this);
        frameListener_ = rt->frames.add([self](const FrameEvent& f) {
            if (PickerWheel* wheel = self.get()) wheel->onFrame(f.elapsed);
            return false;
        });
        keyListener_ = rt->input.keyListeners.add([self](const KeyEvent& k) {
            PickerWheel* wheel = self.get();
            if (!wheel || !wheel->isVisible || (k.phase != "down" && k.phase != "repeat")) return false;
            if (k.keyName != "up" && k.keyName != "down") return false;
            double step = k.keyName == "up" ? -1 : 1;
            // Steps from target_, not offset_, so quick presses add up while the wheel still
            // turns: from target 2, three downs give 5 if there are that many rows.
            wheel->target_ = wheel->clampOffset(std::round(wheel->target_) + step);
            return true;
        });
    }
}

PickerWheel::~PickerWheel() {
    if (Runtime* rt = Runtime::current()) {
        rt->frames.remove(frameListener_);
        rt->input.keyListeners.remove(keyListener_);
    }
}

void PickerWheel::describe(nlohmann::json& out) const {
    out["rows"] = options_.rows;
    out["text"] = text();
}

std::size_t PickerWheel::row() const {
    if (options_.rows.empty()) return 0;
    // Once the finger is up the target counts, so row() names the new row before the wheel has
    // reached it. During a drag an offset of 1.6 rounds to 2, which is row 3.
    double settling = dragging_ ? offset_ : target_;
    return static_cast<std::size_t>(clampOffset(std::round(settling))) + 1;
}

std::string PickerWheel::text() const {
    std::size_t r = row();
    return r == 0 ? "" : options_.rows[r - 1];
}

double PickerWheel::clampOffset(double offset) const {
    // The empty case is apart because size() - 1 would wrap round to a huge number.
    double last = options_.rows.empty() ? 0 : double(options_.rows.size() - 1);
    return std::clamp(offset, 0.0, last);
}

void PickerWheel::turnTo(std::size_t row) {
    // Converted to double before subtracting, so row 0 becomes -1 and is clamped to the first row.
    // Setting both values leaves nothing to settle.
    offset_ = target_ = clampOffset(double(row) - 1);
    dragging_ = false;
    layout();
}

// Each row sits at its distance from the band; rows beyond the view are hidden, those near its
// edge fade, as on a drum seen from the front.
void PickerWheel::layout() {
    double half = options_.rowHeight * options_.visibleRows / 2;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        Text& t = *texts_[i];
        // With offset 0, row height 26 and five rows in view, `half` is 65. Index 2 lies at y 52
        // and reaches 65, so it shows, with alpha 1 - 0.65 * 0.64 = 0.584; index 3 reaches 91 and
        // is hidden. The extra 0.5 tolerates a row just over the edge.
        double y = (double(i) - offset_) * options_.rowHeight;
        t.y = y;
        bool inView = std::abs(y) + options_.rowHeight / 2 <= half + 0.5;
        t.isVisible = inView;
        double nearness = std::abs(y) / half;
        t.alpha = 1 - (1 - kFarAlpha) * nearness * nearness;
    }
}

bool PickerWheel::onTouch(const TouchEvent& e) {
    Runtime* rt = Runtime::current();
    switch (e.phase) {
        case TouchPhase::Began:
            dragging_ = true;
            dragStartY_ = e.y;
            // Taken from offset_, so a wheel caught while settling is held where it stands;
            // onFrame() does nothing during a drag.
            dragStartOffset_ = offset_;
            if (rt) rt->input.setFocus(Handle<Node>(this));
            return true;
        case TouchPhase::Moved:
            if (!dragging_) return true;
            // Measured from the start of the drag: a finger 26 units higher turns the wheel one
            // row on. target_ follows, so turning() is false meanwhile.
            offset_ = clampOffset(dragStartOffset_ + (dragStartY_ - e.y) / options_.rowHeight);
            target_ = offset_;
            layout();
            return true;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!dragging_) return true;
            dragging_ = false;
            bool tapped = std::hypot(e.x - e.xStart, e.y - e.yStart) <= Input::kTapSlop;
            if (tapped && e.phase == TouchPhase::Ended) {
                // A tap turns the tapped row into the band.
                double local = stageToLocal({e.x, e.y}).y;
                // Local y is measured from the band. At offset 1 a tap at y 50 gives 1 + 50 / 26 =
                // 2.92, rounded to index 3.
                target_ = clampOffset(std::round(offset_ + local / options_.rowHeight));
            } else {
                target_ = clampOffset(std::round(offset_));
            }
            return true;
        }
    }
    return true;
}

void PickerWheel::onFrame(Millis elapsed) {
    if (dragging_ || offset_ == target_ || elapsed <= 0) return;
    double gap = target_ - offset_;
    // A 15 ms frame closes a quarter of the gap, so from 2 to 3 the wheel goes to 2.25 and then
    // 2.4375. The min() keeps a frame over 60 ms from overshooting.
    double step = gap * std::min(1.0, double(elapsed) / kSettleMs);
    offset_ = std::abs(gap - step) < kSettled ? target_ : offset_ + step;
    layout();
}

Handle<PickerWheel> newPickerWheel(Group& parent, PickerWheelOptions options) {
    return &parent.emplace<PickerWheel>(std::move(options));
}

}  // namespace stallora::platform::controls
