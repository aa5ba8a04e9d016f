// A vertically scrolling list of rows. Rows are drawn on demand: only those in or near the view
// exist as display objects, built by the render callback as they scroll in. It scrolls with a
// drag and keeps moving after release, slowing down. Its reference point is its top-left corner;
// clipping is the screen's affair (a mask over width × height).
#pragma once

#include <functional>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/shapes.h"
#include "platform/listeners.h"

namespace stallora::platform::controls {

class ScrollList;

struct RowOptions {
    double height = 40;
    Color color{255, 255, 255, 0};  // transparent by default
};

// What a render callback gets: the row's own group (origin at its top-left corner), its index
// from 0 and its size.
struct RowView {
    Group& group;
    std::size_t index;
    double width, height;
};

struct ScrollListOptions {
    std::string id;
    double width = 200, height = 250;
    std::function<void(const RowView&)> onRowRender;
    std::function<void(std::size_t index)> onRowTap;
    Color background{255, 255, 255, 0};
    double friction = 0.92;  // speed kept per 16 ms after release
};

class ScrollList : public Group {
public:
    explicit ScrollList(ScrollListOptions options);
    ~ScrollList() override;
    const char* kind() const override { return "list"; }
    bool hasContent() const override { return true; }

    void insertRow(RowOptions row = {});
    void deleteAllRows();
    std::size_t numRows() const { return rows_.size(); }
    // Rows that exist as display objects right now.
    std::size_t renderedRows() const;
    Group* rowGroup(std::size_t index) const;

    // How far the rows are scrolled up (0 at the top).
    double scrollOffset() const { return offset_; }
    void scrollTo(double offset);
    double maxOffset() const;
    bool moving() const { return velocity_ != 0; }
    double contentHeight() const;

private:
    bool onTouch(const TouchEvent& event);
    void onFrame(Millis elapsed);
    void layout();

    struct Row {
        RowOptions look;
        double top = 0;
        Handle<Group> group;
    };
    ScrollListOptions options_;
    Rect* back_;
    Group* content_;
    std::vector<Row> rows_;
    double offset_ = 0;
    double velocity_ = 0;  // units per ms, positive scrolls further down the list
    bool dragging_ = false;
    double dragStartY_ = 0, dragStartOffset_ = 0;
    double lastY_ = 0;
    Millis lastTime_ = 0;
    ListenerId frameListener_ = kNoListener;
};

Handle<ScrollList> newScrollList(Group& parent, ScrollListOptions options);

}  // namespace stallora::platform::controls
