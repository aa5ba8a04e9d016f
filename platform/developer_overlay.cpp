/*
 * Counts loop turns and drawn frames over spans of at least 500 ms and shows the rates as a line
 * of text on a dark panel. noteFrame() gathers the counts; update() shows the figures of the last
 * finished span, which are 0 until the first one ends.
 */
#include "platform/developer_overlay.h"

#include <cstdio>

namespace stallora::platform {

namespace {
constexpr double kTextSize = 9;   // stage units
constexpr double kInset = 3;
constexpr std::uint64_t kRefreshMs = 500;
}  // namespace

DeveloperOverlay::DeveloperOverlay() : root_(std::make_unique<Group>()) {
    root_->name = "developerOverlay";
    panel_ = &root_->emplace<Rect>(1, 1);
    panel_->fillColor = {0, 0, 0, 160};
    panel_->setReferencePoint(ReferencePoint::BottomLeft);
    text_ = &root_->emplace<Text>("", TextStyle{.font = "Helvetica", .size = kTextSize});
    text_->setReferencePoint(ReferencePoint::BottomLeft);
}

void DeveloperOverlay::noteFrame(std::uint64_t nowMs, double turnMs, bool drawn) {
    if (secondStart_ == 0) secondStart_ = nowMs;
    ++turns_;
    drawn_ += drawn;
    turnMs_ += turnMs;
    if (nowMs - secondStart_ >= kRefreshMs) {
        double seconds = double(nowMs - secondStart_) / 1000;
        // Adding 0.5 rounds to the nearest whole number, as int() cuts: 30 turns in 500 ms give
        // 60.
        turnsPerSecond_ = int(turns_ / seconds + 0.5);
        drawnPerSecond_ = int(drawn_ / seconds + 0.5);
        meanTurnMs_ = turnMs_ / turns_;
        secondStart_ = nowMs;
        turns_ = drawn_ = 0;
        turnMs_ = 0;
    }
}

void DeveloperOverlay::update(std::size_t textureMemory, const std::string& scene, const ContentArea& screen) {
    char figures[96];
    std::snprintf(figures, sizeof figures, "%d fps, %d drawn, %.1f ms, %.1f MB, ", turnsPerSecond_, drawnPerSecond_,
                  meanTurnMs_, double(textureMemory) / 1e6);
    std::string line = figures + scene;
    // The text is set anew only when the line differs from the one shown.
    if (line != line_) {
        line_ = line;
        text_->setText(line_);
    }
    // Stage positions count from the centre with y growing downwards, so a screen 320 high has its
    // bottom at 160.
    double left = -screen.width / 2 + kInset, bottom = screen.height / 2 - kInset;
    text_->x = left + kInset;
    text_->y = bottom - kInset / 2;
    panel_->width = text_->width + 2 * kInset;
    panel_->height = text_->height + kInset;
    panel_->x = left;
    panel_->y = bottom;
}

}  // namespace stallora::platform
