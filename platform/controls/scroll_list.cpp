/*
 * Scrolls a column of rows and keeps display objects only for those near the view. rows_ holds the
 * height and top of each row, and layout() compares these with offset_ to build or drop groups.
 * Drags and throws both go through scrollTo(), which clamps the offset before calling layout().
 * onTouch() measures the speed of the finger, and onFrame() carries the list on with it after
 * release until friction or an end stops it.
 */
#include "platform/controls/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/runtime.h"

namespace stallora::platform::controls {

namespace {
// Rows this far outside the view are kept (or built early) so a short scroll draws nothing new.
constexpr double kMargin = 40;
// Friction only multiplies the speed and would leave it tiny but not zero, so moving() would stay
// true for long; below this it is set to 0.
constexpr double kStopSpeed = 0.01;  // units per ms
}  // namespace

ScrollList::ScrollList(ScrollListOptions options) : options_(std::move(options)) {
    id = options_.id;
    width = options_.width;
    height = options_.height;
    anchorX = 0;
    anchorY = 0;
    back_ = &emplace<Rect>(options_.width, options_.height);
    back_->anchorX = 0;
    back_->anchorY = 0;
    back_->fillColor = options_.background;
    content_ = &emplace<Group>();
    touchListener = [this](const TouchEvent& e) { return onTouch(e); };
    if (Runtime* rt = Runtime::current()) {
        Handle<ScrollList> self(this);
        frameListener_ = rt->frames.add([self](const FrameEvent& f) {
            if (ScrollList* list = self.get()) list->onFrame(f.elapsed);
            return false;
        });
    }
}

ScrollList::~ScrollList() {
    if (Runtime* rt = Runtime::current()) rt->frames.remove(frameListener_);
}

double ScrollList::contentHeight() const { return rows_.empty() ? 0 : rows_.back().top + rows_.back().look.height; }

// Ten rows of 40 in a view of 250 give 150. Content shorter than the view gives 0, which also
// keeps the range given to clamp() valid.
double ScrollList::maxOffset() const { return std::max(0.0, contentHeight() - options_.height); }

void ScrollList::insertRow(RowOptions row) {
    // The new row starts where the last one ends, so tops stay in ascending order. A row that
    // lands near the view is rendered before insertRow() returns.
    rows_.push_back({row, contentHeight(), {}});
    layout();
}

void ScrollList::deleteAllRows() {
    // The groups are removed first, since clearing rows_ would drop only the handles and leave
    // them on screen.
    for (auto& r : rows_) remove(r.group);
    rows_.clear();
    offset_ = 0;
    velocity_ = 0;
    layout();
}

std::size_t ScrollList::renderedRows() const {
    return std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.group.valid(); });
}

// Null means either an index out of range or a row that is not built at present.
Group* ScrollList::rowGroup(std::size_t index) const { return index < rows_.size() ? rows_[index].group.get() : nullptr; }

void ScrollList::scrollTo(double offset) {
    offset_ = std::clamp(offset, 0.0, maxOffset());
    layout();
}

// Builds the rows that came near the view and drops those that went far from it.
void ScrollList::layout() {
    content_->y = -offset_;
    double viewTop = offset_ - kMargin, viewBottom = offset_ + options_.height + kMargin;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // With height 250 and offset 100 the kept span runs from 60 to 390. Of rows 40 high, index
        // 0 ends at 40 and is dropped, while indexes 1 to 9 are kept.
        bool near = row.top + row.look.height > viewTop && row.top < viewBottom;
        if (near && !row.group) {
            auto& g = content_->emplace<Group>();
            g.y = row.top;
            auto& fill = g.emplace<Rect>(options_.width, row.look.height);
            fill.anchorX = 0;
            fill.anchorY = 0;
            fill.fillColor = row.look.color;
            row.group = Handle<Group>(&g);
            // The handle is already stored, so rowGroup() finds the group from inside the
            // callback. The callback runs again whenever a dropped row comes back, so anything it
            // must remember has to live outside the group.
            if (options_.onRowRender) options_.onRowRender(RowView{g, i, options_.width, row.look.height});
        } else if (!near && row.group) {
            remove(row.group);
            row.group.reset();
        }
    }
}

bool ScrollList::onTouch(const TouchEvent& e) {
    Runtime* rt = Runtime::current();
    switch (e.phase) {
        case TouchPhase::Began:
            dragging_ = true;
            // Touching a moving list stops it.
            velocity_ = 0;
            dragStartY_ = lastY_ = e.y;
            dragStartOffset_ = offset_;
            lastTime_ = e.time;
            if (rt) rt->input.setFocus(Handle<Node>(this));
            return true;
        case TouchPhase::Moved: {
            if (!dragging_) return true;
            Millis dt = e.time - lastTime_;
            // 16 units in 16 ms make a speed of 1. Events with the same time keep the earlier
            // speed, which avoids a division by zero.
            if (dt > 0) velocity_ = (lastY_ - e.y) / static_cast<double>(dt);
            lastY_ = e.y;
            lastTime_ = e.time;
            // Worked out from the start of the drag, not added up. From offset 20 a pull down from
            // y 100 to 160 stops at 0, and the rows move again only once the finger is back above
            // 120.
            scrollTo(dragStartOffset_ + (dragStartY_ - e.y));
            return true;
        }
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!dragging_) return true;
            dragging_ = false;
            // A finger that rested before lifting throws nothing.
            if (e.time - lastTime_ > 100) velocity_ = 0;
            bool tapped = std::hypot(e.x - e.xStart, e.y - e.yStart) <= Input::kTapSlop;
            if (tapped) {
                velocity_ = 0;
                if (e.phase == TouchPhase::Ended && options_.onRowTap) {
                    // Adding the offset turns a place in the view into a place in the content: y
                    // 30 at offset 100 is 130, in the row from 120 to 160. A shared edge belongs
                    // to the lower row.
                    double y = stageToLocal({e.x, e.y}).y + offset_;
                    for (std::size_t i = 0; i < rows_.size(); ++i)
                        if (y >= rows_[i].top && y < rows_[i].top + rows_[i].look.height) {
                            options_.onRowTap(i);
                            // Leaves without reading rows_ again, so onRowTap may call
                            // deleteAllRows().
                            break;
                        }
                }
            }
            return true;
        }
    }
    return true;
}

void ScrollList::onFrame(Millis elapsed) {
    if (dragging_ || velocity_ == 0 || elapsed <= 0) return;
    // Moves before testing the ends, so a throw that starts at offset 0 has already left the top
    // and is not stopped there.
    scrollTo(offset_ + velocity_ * static_cast<double>(elapsed));
    // The power scales with the time passed: at 0.92, a 32 ms frame leaves 0.8464 of the speed,
    // the same as two of 16 ms.
    velocity_ *= std::pow(options_.friction, static_cast<double>(elapsed) / 16.0);
    if (std::abs(velocity_) < kStopSpeed || offset_ <= 0 || offset_ >= maxOffset()) velocity_ = 0;
}

Handle<ScrollList> newScrollList(Group& parent, ScrollListOptions options) {
    return &parent.emplace<ScrollList>(std::move(options));
}

}  // namespace stallora::platform::controls
