// The signing level's rules, run without a renderer: fans asking for a signed book or a photo,
// the book's road from the pile over the board and the plate to a table, the comb, the clock and
// the cockroach. The view turns touches into these calls and plays what the level reports.
#pragma once

#include <array>
#include <functional>

#include "platform/timers.h"
#include "scenes/level/level_round.h"
#include "scenes/signing/signing_events.h"
#include "scenes/signing/signing_rules.h"

namespace stallora::signing {

using SigningServices = level::LevelServices;

// The clock, the score, the cockroach, pause and clean-up are the round's (level_round.h); every
// call below does nothing unless touchable().
class SigningLevel final : public level::LevelRound<Event> {
public:
    explicit SigningLevel(SigningServices services);
    ~SigningLevel();

    // The pile book dropped, overlapping the signing board or not.
    DropResult dropPileBook(bool overBoard);
    // A tap on the book on the board: one stamp. False during the stamp's motion, once the book
    // is ready, or with no book there.
    bool tapBoardBook();
    // The ready book dragged from the board, dropped over the plate's drop zone or not.
    DropResult dropBoardBook(bool overPlate);
    // The signed book dragged from the plate, dropped over these tables' delivery zones.
    DropResult dropSignedBook(const TableSet& overTables);

    // The comb: taken in the hand (armed), moved over the hair spot or off it, let go.
    bool takeComb();
    void moveComb(bool overHairSpot);
    void dropComb();

    // --- State, by the game's names ---
    int tableOrder(int table) const { return tables_[at(table)].order; }
    bool photoRequested() const;
    bool boardBusy() const { return boardBusy_; }
    bool plateBusy() const { return plateBusy_; }
    int stampCount() const { return stampCount_; }
    bool stamping() const { return stamping_; }
    // The book on the board can be dragged once it is ready and the stamp has left it.
    bool boardBookDraggable() const { return boardBusy_ && stampCount_ == kReadyFrame && !stamping_; }
    int strokesLeft() const { return strokesLeft_; }
    bool combArmed() const { return combArmed_; }

    // A table's waiting timer (kNoTimer when none), for tests.
    platform::TimerId waitingTimer(int table) const { return tables_[at(table)].waiting; }

private:
    struct Table {
        int order = kFree;
        platform::TimerId waiting = platform::kNoTimer;
    };

    static std::size_t at(int table) { return table >= 0 && table < kTables ? static_cast<std::size_t>(table) : 0; }

    // signing_level.cpp: what the signing level adds to the round's start, second and end.
    void resetRound() override;
    void everySecond() override;
    long long closeRound() override;
    void forEachWaitTimer(const std::function<void(platform::TimerId&)>& each) override;
    void forgetMotion() override { stamping_ = false; }

    // signing_requests.cpp: the request step, placing, expiring and meeting requests.
    void requestStep();
    int drawKind();
    void getRequest(int table, int kind);
    void expire(int table);
    void cancelWaiting(int table);
    void meet(int table, int score, std::string_view fansSequence, std::string timerName, bool rilvaToo);

    // signing_book.cpp: the stamp's motion.
    void stampLanded();
    void stampUp();

    std::array<Table, kTables> tables_{};

    bool boardBusy_ = false;
    bool plateBusy_ = false;
    int stampCount_ = kUnstampedFrame;
    bool stamping_ = false;
    int strokesLeft_ = kCombStrokes;
    bool combArmed_ = false;
};

}  // namespace stallora::signing
