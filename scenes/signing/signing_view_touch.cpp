// What the signing table's touches do: every drag ends in one call on the signing level, whose
// answer says whether the object glides back, goes home at once or is gone.
#include "platform/runtime.h"
#include "scenes/signing/signing_view.h"

namespace stallora::signing {

namespace {

bool over(const platform::Node& node, const Rect& zone) { return level::hasCollided(level::screenRect(node), zone); }

// A refused drop glides home (as does one the level ignored, so nothing is left stranded where the
// finger let go).
bool refused(const DropResult& r) { return r.outcome == Outcome::GlidesBack || r.outcome == Outcome::Ignored; }

}  // namespace

std::shared_ptr<level::Drag> SigningView::draggable(platform::Handle<platform::Node> node, level::DragHooks hooks) {
    return level::makeDraggable(std::move(node), std::move(hooks), dragLayer_);
}

void SigningView::attachPile() {
    const Point rest = kTableTop.book.place.at;
    pileDrag_ = draggable(pileBook_, {
        .canStart = [this] { return model_.touchable(); },
        .began = {},
        .moved = {},
        .dropped =
            [this, rest](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                std::shared_ptr<level::Drag> drag = pileDrag_;
                DropResult r = model_.dropPileBook(over(n, kTableTop.board));
                if (!drag) return;
                if (refused(r)) {
                    drag->glideTo(rest.x, rest.y);  // and it stays there, visible
                } else {
                    drag->jumpTo(rest.x, rest.y);
                    n.isVisible = false;
                }
            },
    });
    // A touch on the pile shows the hidden pile book under the finger, and the same touch drags it.
    pileArea_->touchListener = [this](const platform::TouchEvent& e) {
        platform::Sprite* book = pileBook_.get();
        if (e.phase != platform::TouchPhase::Began || !book || !book->touchListener || !model_.touchable())
            return false;
        if (book->parent()) {
            platform::Point at = book->parent()->stageToLocal({e.x, e.y});
            book->x = at.x;
            book->y = at.y;
        }
        book->isVisible = true;
        auto handOver = book->touchListener;  // the drag may move the book, not replace its listener
        return handOver(e);
    };
}

void SigningView::attachBoardBook() {
    boardBook_->tapListener = [this](const platform::TapEvent&) {
        platform::OwnerScope scope(owner_);
        return model_.tapBoardBook();
    };
    boardDrag_ = draggable(boardBook_, {
        .canStart = [this] { return model_.touchable() && model_.boardBookDraggable(); },
        .began = {},
        .moved = {},
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                std::shared_ptr<level::Drag> drag = boardDrag_;
                DropResult r = model_.dropBoardBook(over(n, kTableTop.plateZone));
                if (drag && refused(r)) drag->glideTo(kTableTop.board.x, kTableTop.board.y);
            },
    });
}

void SigningView::attachSignedBook() {
    signedDrag_ = draggable(signedBook_, {
        .canStart = [this] { return model_.touchable(); },
        .began = {},
        .moved = {},
        .dropped =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                std::shared_ptr<level::Drag> drag = signedDrag_;
                TableSet tables{};
                for (int t = 0; t < kTables; ++t)
                    tables[static_cast<std::size_t>(t)] = over(n, kTableSpots[static_cast<std::size_t>(t)].delivery);
                DropResult r = model_.dropSignedBook(tables);
                const Point home = kTableTop.signedBook.at;
                if (drag && refused(r)) drag->glideTo(home.x, home.y);
            },
    });
}

void SigningView::attachComb() {
    const Point rest = kTableTop.comb.place.at;
    combDrag_ = draggable(comb_, {
        .canStart = [this] { return model_.touchable(); },
        .began =
            [this](platform::Node&) {
                platform::OwnerScope scope(owner_);
                model_.takeComb();
                if (comb_) comb_->setFrame(2);
            },
        .moved =
            [this](platform::Node& n) {
                platform::OwnerScope scope(owner_);
                model_.moveComb(over(n, kTableTop.hairSpot));
            },
        .dropped =
            [this, rest](platform::Node&) {
                platform::OwnerScope scope(owner_);
                model_.dropComb();
                if (comb_) comb_->setFrame(1);
                if (combDrag_) combDrag_->glideTo(rest.x, rest.y);
            },
    });
}

void SigningView::detachDragHandlers() {
    // Whatever is in the hand goes home first, so nothing stays lifted over the table.
    const Point combRest = kTableTop.comb.place.at;
    if (combDrag_) combDrag_->letGo(combRest.x, combRest.y);
    if (comb_) {
        comb_->setFrame(1);
        comb_->touchListener = nullptr;
    }
    const Point pileRest = kTableTop.book.place.at;
    if (pileDrag_) pileDrag_->letGo(pileRest.x, pileRest.y);
    if (pileBook_) pileBook_->touchListener = nullptr;
    if (pileArea_) pileArea_->touchListener = nullptr;
}

}  // namespace stallora::signing
