/*
 * Builds the signing table on screen from the layout table and takes it down again. drawUI creates
 * the layers from bottom to top, so a bubble lies over a book in the hand, and fills the desk last
 * because attaching its drags needs the layer above it. The handles stored here are what the play
 * and touch methods change later, so drawUI has to run before those have anything to show.
 */
#include "scenes/signing/signing_view.h"

#include "game/backdrop.h"
#include "platform/runtime.h"

namespace stallora::signing {

// The owner is read once, here. drawUI and the touch callbacks reopen it with an OwnerScope, so
// what they create belongs to the view whoever is calling.
SigningView::SigningView(platform::Group& view, SigningLevel& level, level::LevelViewSetup setup)
    : view_(view), model_(level), setup_(std::move(setup)), owner_(platform::currentOwner()) {}

SigningView::~SigningView() = default;

platform::Handle<platform::Sprite> SigningView::newStrip(platform::Group& parent, const Strip& strip) {
    std::vector<platform::SpriteSequence> sequences;
    for (const auto& s : strip.sequences) sequences.push_back(level::toSprite(s));
    return level::newStrip(parent, strip.place, strip.frames, std::move(sequences));
}

platform::Handle<platform::Rect> SigningView::newZone(platform::Group& parent, const char* name, const Rect& r,
                                                      double opacity) {
    auto zone = level::newDropZone(parent, name, r);
    // Almost transparent rather than hidden, so that it still takes touches (the pile area).
    if (opacity > 0) {
        zone->alpha = opacity;
        zone->isVisible = true;
    }
    return zone;
}

void SigningView::drawUI() {
    platform::OwnerScope scope(owner_);
    platform::runtime().background = game::kBackdropColor;
    table_ = level::newLayer(view_, "signing");
    drawTable();
    scoreLine_ = level::drawScoreLine(view_, setup_, kBusinessTime);
    desk_ = level::newLayer(view_, "desk");
    // Made before anything is draggable: every drag lifts its object into it.
    dragLayer_ = level::newLayer(view_, "dragging");
    bubbles_ = level::newLayer(view_, "bubbles");
    drawDesk();
}

// Removing a layer takes its pictures along. The drags are released too, since they were made for
// the old sprites; drawDesk makes new ones on a rebuild.
void SigningView::removeUI() {
    platform::remove(table_);
    platform::remove(scoreLine_.group);
    platform::remove(desk_);
    platform::remove(dragLayer_);
    platform::remove(bubbles_);
    pileDrag_.reset();
    boardDrag_.reset();
    signedDrag_.reset();
    combDrag_.reset();
}

void SigningView::drawTable() {
    game::fillBackdrop(*table_);
    const TableTop& top = kTableTop;
    background_ = platform::newImage(*table_, std::string(top.background.picture), top.background.width,
                                     top.background.height);
    background_->name = std::string(top.background.name);
    for (std::size_t i = 0; i < kFans.size(); ++i) {
        const Fan& f = kFans[i];
        auto fan = newStrip(*table_, {f.place, f.frames, f.sequences});
        fan->id = std::string(f.id);
        fan->setSequence(std::string(sequence::kNormal));
        fan->play();
        // The index must match kFans, because showFans hands both arrays to playAtTable.
        fans_[i] = fan;
    }
    rilva_ = newStrip(*table_, top.rilva);
    rilva_->setSequence(std::string(sequence::kNormal));
    rilva_->play();
    pileArea_ = newZone(*table_, "pileArea", top.pileArea, top.pileAreaOpacity);
    // The names run from zone_table0 to zone_table2. Drops are tested against the rectangles in
    // the layout table, not these nodes, so moving a node alone leaves the delivery area where it
    // was.
    for (int t = 0; t < kTables; ++t) {
        std::string name = "zone_table" + std::to_string(t);
        newZone(*table_, name.c_str(), kTableSpots[static_cast<std::size_t>(t)].delivery);
    }
}

void SigningView::drawDesk() {
    const TableTop& top = kTableTop;
    platform::Group& desk = *desk_;
    newZone(desk, "zone_board", top.board);
    auto plate = platform::newImage(desk, std::string(top.plate.picture), top.plate.width, top.plate.height);
    level::place(*plate, top.plate);
    newZone(desk, "zone_plate", top.plateZone);
    cock_.draw(desk, owner_, [this] {
        platform::OwnerScope scope(owner_);
        return model_.hitCockroach();
    });
    comb_ = newStrip(desk, top.comb);
    comb_->setFrame(1);
    attachComb();
    pileBook_ = newStrip(desk, top.book);
    // Stays hidden until a touch on the pile area puts it under the finger.
    pileBook_->isVisible = false;
    attachPile();
    // The board book lies on the board, hidden until a book is laid there.
    boardBook_ = newStrip(desk, top.book);
    boardBook_->name = "boardBook";
    boardBook_->x = top.board.x;
    boardBook_->y = top.board.y;
    boardBook_->isVisible = false;
    attachBoardBook();
    signedBook_ = platform::newImage(desk, std::string(top.signedBook.picture), top.signedBook.width,
                                     top.signedBook.height);
    level::place(*signedBook_, top.signedBook);
    signedBook_->isVisible = false;
    attachSignedBook();
    // Created after the books, so it starts out above them.
    stamp_ = platform::newImage(desk, std::string(top.stamp.picture), top.stamp.width, top.stamp.height);
    level::place(*stamp_, top.stamp);
    newZone(desk, "hairSpot", top.hairSpot);
}

// Takes away just the two upper layers; the table, score line and desk stay until removeUI.
void SigningView::cleanUp() {
    scoreLine_.showScore(0);
    platform::remove(dragLayer_);
    platform::remove(bubbles_);
}

}  // namespace stallora::signing
