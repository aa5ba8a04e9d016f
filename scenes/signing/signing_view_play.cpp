// Showing what the signing level reports: each event becomes a change of pictures, a motion or a
// sound.
#include "platform/runtime.h"
#include "scenes/level/sprites.h"
#include "scenes/signing/signing_view.h"

namespace stallora::signing {

// The meaning of value depends on the event type: 1 is the whole table's fans for Fans and visible
// for SignedBook, while BoardBook carries a frame and Bubble a request kind. The owner scope puts
// tweens and pictures made here under the view's owner, even when a timer caused the event.
void SigningView::play(const Event& e) {
    platform::OwnerScope scope(owner_);
    auto& rt = platform::runtime();
    switch (e.type) {
        case EventType::Sound: rt.audio().play(std::string(e.name)); break;
        case EventType::ScoreChanged:
            scoreLine_.showScore(e.value);
            break;
        case EventType::TimeChanged:
            scoreLine_.showTime(e.value);
            break;
        case EventType::Fans: showFans(e.table, e.value == 1, e.name); break;
        case EventType::Bubble: showBubble(e.table, e.value); break;
        case EventType::Rilva: showRilva(e); break;
        case EventType::Stamp: moveStamp(static_cast<StampMove>(e.value), e.duration); break;
        case EventType::BoardBook: showBoardBook(e.value); break;
        case EventType::SignedBook: showSignedBook(e.value == 1); break;
        case EventType::Cockroach: cock_.show(static_cast<CockroachPhase>(e.value), e.duration); break;
        case EventType::LevelEnded: break;  // the scene runs the end steps
    }
}

void SigningView::showFans(int table, bool everyone, std::string_view sequence) {
    level::playAtTable(kFans, fans_, table, everyone, sequence);
}

void SigningView::showBubble(int table, int request) {
    auto& bubble = bubbleImages_[static_cast<std::size_t>(table)];
    // The old bubble goes first, so a table never shows two. kFree is -1 and stops at the next
    // line with the bubble gone; 0 goes on to draw the book, 1 the camera.
    platform::remove(bubble);
    if (request < 0 || !bubbles_) return;
    const Placement& art = request == kPhotoRequest ? kTableTop.cameraBubble : kTableTop.bookBubble;
    bubble = platform::newImage(*bubbles_, std::string(art.picture), art.width, art.height);
    level::place(*bubble, art);
    bubble->name = "table" + std::to_string(table);
    const Point& at = kTableSpots[static_cast<std::size_t>(table)].bubble;
    bubble->x = at.x;
    bubble->y = at.y;
}

void SigningView::showRilva(const Event& e) {
    if (!rilva_) return;
    // A positive value wins over the name, so an event meant to start a sequence must carry 0 or
    // less.
    if (e.value > 0) {
        // One stroke more: the hair sequence's frame at that place, held still.
        rilva_->setSequence(std::string(sequence::kHair));
        rilva_->setFrame(e.value);
        return;
    }
    rilva_->setSequence(std::string(e.name));
    rilva_->play();
}

void SigningView::moveStamp(StampMove move, platform::Millis duration) {
    if (!stamp_) return;
    auto& rt = platform::runtime();
    // A motion still running is stopped first, or two tweens would pull at the same stamp.
    rt.tweens.cancel(stampTween_);
    stampTween_ = platform::kNoTween;
    const Point over = kTableTop.stampOverBoard;
    platform::TweenParams p;
    p.time = duration;
    switch (move) {
        // Set at once without a tween, so the next stroke starts from the exact spot over the
        // board.
        case StampMove::OverBoard:
            stamp_->x = over.x;
            stamp_->y = over.y;
            stamp_->toFront();
            return;
        case StampMove::Down:
            stamp_->toFront();
            p.easing = platform::easing::inExpo;
            // Only y is tweened, to 20 past the height over the board; x has to be right already,
            // which OverBoard sees to.
            p.y = over.y + kStampDrop;
            break;
        case StampMove::Up:
            // The stamp landed when the down-stroke's time was up, whatever frame the tween reached.
            stamp_->y = over.y + kStampDrop;
            p.easing = platform::easing::outExpo;
            p.y = over.y;
            break;
        case StampMove::Home:
            p.easing = platform::easing::inExpo;
            p.x = kTableTop.stamp.at.x;
            p.y = kTableTop.stamp.at.y;
            break;
    }
    stampTween_ = rt.tweens.to(stamp_, p, owner_);
}

void SigningView::showBoardBook(int frame) {
    if (!boardBook_) return;
    if (frame == 0) {
        // Off the board: hidden, back on it, unstamped.
        if (boardDrag_) boardDrag_->jumpTo(kTableTop.board.x, kTableTop.board.y);
        boardBook_->isVisible = false;
        boardBook_->setFrame(kUnstampedFrame);
        return;
    }
    // The book is raised only when it goes from hidden to visible, and the stamp after it so that
    // it stays on top. Later frames, 2 to 5, change just the picture.
    if (!boardBook_->isVisible) {
        boardBook_->isVisible = true;
        boardBook_->toFront();
        if (stamp_) stamp_->toFront();
    }
    boardBook_->setFrame(frame);
}

void SigningView::showSignedBook(bool shown) {
    if (!signedBook_) return;
    if (!shown) {
        // Sent back to its place on the plate before it is hidden, so the next signed book appears
        // there and not where the last one was dropped.
        if (signedDrag_) signedDrag_->jumpTo(kTableTop.signedBook.at.x, kTableTop.signedBook.at.y);
        signedBook_->isVisible = false;
        return;
    }
    signedBook_->isVisible = true;
    // The order matters here as well: book first, then stamp, or the book would cover the stamp.
    signedBook_->toFront();
    if (stamp_) stamp_->toFront();
}

}  // namespace stallora::signing
