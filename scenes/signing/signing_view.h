// The signing table on screen: builds every picture and zone from the layout table, turns touches
// into calls on the signing level and plays what it reports.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/owner.h"
#include "scenes/level/cockroach_view.h"
#include "scenes/level/drag.h"
#include "scenes/level/score_line.h"
#include "scenes/signing/signing_layout.h"
#include "scenes/signing/signing_level.h"

namespace stallora::signing {

class SigningView {
public:
    SigningView(platform::Group& view, SigningLevel& level, level::LevelViewSetup setup);
    ~SigningView();
    SigningView(const SigningView&) = delete;
    SigningView& operator=(const SigningView&) = delete;

    // Builds the table (`drawUI`): "signing" (background, fans, Rilva, pile area, delivery zones),
    // the score line, "desk" (board, plate, cockroach, comb, books, stamp, hair spot), the drag
    // layer and, above it all, the request bubbles.
    void drawUI();
    // Removes all of it, for a rebuild.
    void removeUI();
    // Shows one change the level reported.
    void play(const Event& event);
    // The end of the level: the comb and the pile book let go of their touches (one in the hand
    // jumps home), and so does the pile area.
    void detachDragHandlers();
    // Leaving through the pause screen: the cockroach stops where it is.
    void stopCockroach() { cock_.stop(); }
    // The clean-up shows "0" before the objects go.
    void cleanUp();

    platform::Node* background() const { return background_.get(); }

private:
    // signing_view.cpp: building.
    void drawTable();
    void drawDesk();
    platform::Handle<platform::Sprite> newStrip(platform::Group& parent, const Strip& strip);
    platform::Handle<platform::Rect> newZone(platform::Group& parent, const char* name, const Rect& rect,
                                             double opacity = 0);

    // signing_view_play.cpp: showing the level's reports.
    void showFans(int table, bool everyone, std::string_view sequence);
    void showBubble(int table, int request);
    void showRilva(const Event& e);
    void moveStamp(StampMove move, platform::Millis duration);
    void showBoardBook(int frame);
    void showSignedBook(bool shown);

    // signing_view_touch.cpp: what touches do.
    std::shared_ptr<level::Drag> draggable(platform::Handle<platform::Node> node, level::DragHooks hooks);
    void attachPile();
    void attachBoardBook();
    void attachSignedBook();
    void attachComb();

    platform::Group& view_;
    SigningLevel& model_;
    level::LevelViewSetup setup_;
    platform::OwnerId owner_;

    platform::Handle<platform::Group> table_;
    platform::Handle<platform::Group> desk_;
    platform::Handle<platform::Group> dragLayer_;  // the object in the hand, over everything
    platform::Handle<platform::Group> bubbles_;
    platform::Handle<platform::Image> background_;
    std::array<platform::Handle<platform::Sprite>, 7> fans_;
    platform::Handle<platform::Sprite> rilva_;
    platform::Handle<platform::Rect> pileArea_;
    platform::Handle<platform::Sprite> pileBook_;
    std::shared_ptr<level::Drag> pileDrag_;
    platform::Handle<platform::Sprite> boardBook_;
    std::shared_ptr<level::Drag> boardDrag_;
    platform::Handle<platform::Image> stamp_;
    platform::TweenId stampTween_ = platform::kNoTween;
    platform::Handle<platform::Image> signedBook_;
    std::shared_ptr<level::Drag> signedDrag_;
    platform::Handle<platform::Sprite> comb_;
    std::shared_ptr<level::Drag> combDrag_;
    std::array<platform::Handle<platform::Image>, kTables> bubbleImages_;
    level::CockroachView cock_;
    level::ScoreLine scoreLine_;
};

}  // namespace stallora::signing
