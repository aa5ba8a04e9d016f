// What the signing level adds to the round: its tables, board, plate and comb set up afresh, the
// request step each second, the waits ended at the end.
#include "scenes/signing/signing_level.h"

namespace stallora::signing {

SigningLevel::SigningLevel(SigningServices services) : LevelRound(services, kBusinessTime) {}

SigningLevel::~SigningLevel() = default;

void SigningLevel::resetRound() {
    for (int t = 0; t < kTables; ++t) {
        tables_[at(t)] = Table{};
        emit({.type = EventType::Bubble, .table = t, .value = kFree});
        emit({.type = EventType::Fans, .table = t, .value = 0, .name = sequence::kNormal});
    }
    boardBusy_ = false;
    plateBusy_ = false;
    stampCount_ = kUnstampedFrame;
    stamping_ = false;
    emit({.type = EventType::BoardBook, .value = 0});
    emit({.type = EventType::SignedBook, .value = 0});
    strokesLeft_ = kCombStrokes;
    combArmed_ = false;
}

void SigningLevel::everySecond() {
    showTime();
    requestStep();
}

long long SigningLevel::closeRound() {
    for (int t = 0; t < kTables; ++t) cancelWaiting(t);
    // The signing level hands its score over as it stands: no factor.
    return levelScore();
}

void SigningLevel::forEachWaitTimer(const std::function<void(platform::TimerId&)>& each) {
    for (Table& table : tables_) each(table.waiting);
}

}  // namespace stallora::signing
