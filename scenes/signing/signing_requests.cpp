// The fans' requests: the request step of each tick, a request placed and waiting, expiring, or
// met by a signed book or a photo.
#include "scenes/signing/signing_level.h"

namespace stallora::signing {

bool SigningLevel::photoRequested() const {
    for (const Table& table : tables_)
        if (table.order == kPhotoRequest) return true;
    return false;
}

int SigningLevel::drawKind() { return random_.uniform(kBookRequest, kPhotoRequest); }

void SigningLevel::requestStep() {
    bool allFree = true;
    for (const Table& table : tables_) allFree = allFree && table.order == kFree;
    if (allFree) {
        int table = random_.uniform(0, kTables - 1);
        getRequest(table, drawKind());
        return;
    }
    if (random_.uniform(1, kRequestChanceDraw) <= kRequestChanceAbove) return;
    int table = random_.uniform(0, kTables - 1);
    if (tables_[at(table)].order != kFree) return;
    // At most one photo at a time: while one is asked for, every new request is a book.
    getRequest(table, photoRequested() ? kBookRequest : drawKind());
}

void SigningLevel::getRequest(int table, int kind) {
    Table& t = tables_[at(table)];
    emit({.type = EventType::Fans, .table = table, .value = 0, .name = sequence::kOrder});
    t.order = kind;
    emit({.type = EventType::Bubble, .table = table, .value = kind});
    if (kind == kPhotoRequest) {
        emit({.type = EventType::Rilva, .name = sequence::kHair});
        strokesLeft_ = kCombStrokes;
    }
    cancelWaiting(table);
    t.waiting = timers_.after(kRequestWaitMs, [this, table] { expire(table); });
}

void SigningLevel::expire(int table) {
    Table& t = tables_[at(table)];
    t.waiting = platform::kNoTimer;
    sound(sound::kWrong);
    // No angry stage: the orderer goes from asking straight to the head shake.
    emit({.type = EventType::Fans, .table = table, .value = 0, .name = sequence::kWrong});
    emit({.type = EventType::Bubble, .table = table, .value = kFree});
    t.order = kBusy;
    timers_.registered(expiredTimerName(table), kExpiredBusyMs, [this, table] {
        emit({.type = EventType::Fans, .table = table, .value = 0, .name = sequence::kNormal});
        tables_[at(table)].order = kFree;
    });
}

void SigningLevel::cancelWaiting(int table) {
    Table& t = tables_[at(table)];
    timers_.cancel(t.waiting);
    t.waiting = platform::kNoTimer;
}

void SigningLevel::meet(int table, int score, std::string_view fansSequence, std::string timerName, bool rilvaToo) {
    cancelWaiting(table);
    addScore(score);
    emit({.type = EventType::Fans, .table = table, .value = 1, .name = fansSequence});
    tables_[at(table)].order = kBusy;
    emit({.type = EventType::Bubble, .table = table, .value = kFree});
    timers_.registered(timerName, kServedBusyMs, [this, table, rilvaToo] {
        emit({.type = EventType::Fans, .table = table, .value = 1, .name = sequence::kNormal});
        if (rilvaToo) emit({.type = EventType::Rilva, .name = sequence::kNormal});
        tables_[at(table)].order = kFree;
    });
}

}  // namespace stallora::signing
