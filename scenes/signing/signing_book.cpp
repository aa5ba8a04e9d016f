// The book's road (pile, board, four stamps, plate, a table) and the comb on Rilva's hair.
#include "scenes/signing/signing_level.h"

namespace stallora::signing {

DropResult SigningLevel::dropPileBook(bool overBoard) {
    if (!touchable()) return {};
    if (!overBoard || boardBusy_) return {Outcome::GlidesBack};
    boardBusy_ = true;
    stampCount_ = kUnstampedFrame;
    emit({.type = EventType::BoardBook, .value = stampCount_});
    emit({.type = EventType::Stamp, .value = static_cast<int>(StampMove::OverBoard)});
    return {Outcome::OnBoard};
}

bool SigningLevel::tapBoardBook() {
    if (!touchable() || !boardBusy_ || stamping_ || stampCount_ >= kReadyFrame) return false;
    ++stampCount_;
    // Further taps wait until this stamp's motion has ended.
    stamping_ = true;
    emit({.type = EventType::Stamp, .value = static_cast<int>(StampMove::Down), .duration = kStampStrokeMs});
    timers_.after(kStampStrokeMs, [this] { stampLanded(); });
    return true;
}

void SigningLevel::stampLanded() {
    sound(sound::kChop);
    emit({.type = EventType::BoardBook, .value = stampCount_});
    emit({.type = EventType::Stamp, .value = static_cast<int>(StampMove::Up), .duration = kStampStrokeMs});
    timers_.after(kStampStrokeMs, [this] { stampUp(); });
}

void SigningLevel::stampUp() {
    stamping_ = false;
    // The last stamp: the stamp goes home and the book can be dragged.
    if (stampCount_ == kReadyFrame)
        emit({.type = EventType::Stamp, .value = static_cast<int>(StampMove::Home), .duration = kStampStrokeMs});
}

DropResult SigningLevel::dropBoardBook(bool overPlate) {
    if (!touchable() || !boardBookDraggable()) return {};
    if (!overPlate || plateBusy_) return {Outcome::GlidesBack};
    emit({.type = EventType::BoardBook, .value = 0});
    stampCount_ = kUnstampedFrame;
    boardBusy_ = false;
    plateBusy_ = true;
    emit({.type = EventType::SignedBook, .value = 1});
    return {Outcome::OnPlate};
}

DropResult SigningLevel::dropSignedBook(const TableSet& overTables) {
    if (!touchable() || !plateBusy_) return {};
    for (int t = 0; t < kTables; ++t) {
        if (!overTables[at(t)] || tables_[at(t)].order != kBookRequest) continue;
        plateBusy_ = false;
        meet(t, kBookScore, sequence::kBook, bookTimerName(t), false);
        emit({.type = EventType::SignedBook, .value = 0});
        return {Outcome::Delivered, t};
    }
    return {Outcome::GlidesBack};
}

bool SigningLevel::takeComb() {
    if (!touchable()) return false;
    combArmed_ = true;
    return true;
}

void SigningLevel::moveComb(bool overHairSpot) {
    // Strokes count only while a photo is asked for.
    if (!touchable() || !photoRequested()) return;
    if (!overHairSpot) {
        combArmed_ = true;  // leaving the hair spot readies the next stroke
        return;
    }
    if (!combArmed_) return;  // still on the spot: the same stroke
    combArmed_ = false;
    --strokesLeft_;
    if (strokesLeft_ > 0) {
        // The hair animation played backwards, one frame a stroke.
        emit({.type = EventType::Rilva, .value = strokesLeft_});
        return;
    }
    emit({.type = EventType::Rilva, .name = sequence::kSmile});
    strokesLeft_ = kCombStrokes;
    for (int t = 0; t < kTables; ++t) {
        if (tables_[at(t)].order != kPhotoRequest) continue;
        meet(t, kPhotoScore, sequence::kPhoto, photoTimerName(t), true);
        return;
    }
}

void SigningLevel::dropComb() { combArmed_ = false; }

}  // namespace stallora::signing
