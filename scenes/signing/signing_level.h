// The signing level's rules, run without a renderer: fans asking for a signed book or a photo,
// the book's road from the pile over the board and the plate to a table, the comb, the clock and
// the cockroach. The view turns touches into these calls and plays what the level reports.
#pragma once

#include <array>
#include <functional>

#include "game/timer_stash.h"
#include "platform/owner.h"
#include "platform/random.h"
#include "platform/timers.h"
#include "scenes/level/cockroach.h"
#include "scenes/level/level_timers.h"
#include "scenes/signing/signing_events.h"
#include "scenes/signing/signing_rules.h"

namespace stallora::signing {

struct SigningServices {
    platform::TimerService& timers;
    platform::Random& random;
    game::TimerStash& stash;  // the run's `timerStash` in the game
};

class SigningLevel {
public:
    using Listener = std::function<void(const Event&)>;

    explicit SigningLevel(SigningServices services);
    ~SigningLevel();
    SigningLevel(const SigningLevel&) = delete;
    SigningLevel& operator=(const SigningLevel&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // The level start and the first tick: on entry, and again for a restart from the results.
    void begin();
    // Cancels every timer of the level and of the registry; nothing of the level fires after it.
    void clean();

    // Whether touches count now: not while the pause screen is up, nor once the level has ended.
    // Every call below does nothing then.
    bool touchable() const { return !paused_ && !ended_; }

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

    // A touch on the running cockroach.
    bool hitCockroach();

    // The pause screen's pause and its close button; false when nothing changed.
    bool pause();
    bool resume();

    // --- State, by the game's names ---
    int timeLeft() const { return timeLeft_; }
    long long levelScore() const { return levelScore_; }
    bool paused() const { return paused_; }
    bool ended() const { return ended_; }
    // The final score handed to the results (the global `score`): `levelScore`, unchanged.
    long long finalScore() const { return finalScore_; }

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

    int cockCountdown() const { return cock_.countdown(); }
    bool cockRunning() const { return cock_.running(); }
    bool cockHit() const { return cock_.hit(); }

    // The pending tick and a table's waiting timer (kNoTimer when none), for tests.
    platform::TimerId tickTimer() const { return tickTimer_; }
    platform::TimerId waitingTimer(int table) const { return tables_[at(table)].waiting; }

private:
    struct Table {
        int order = kFree;
        platform::TimerId waiting = platform::kNoTimer;
    };

    static std::size_t at(int table) { return table >= 0 && table < kTables ? static_cast<std::size_t>(table) : 0; }

    // signing_level.cpp: start, clock, end.
    void levelStart();
    void startTick();
    void tick();
    void endLevel();
    void emit(Event event) const;
    void sound(std::string_view name) const;
    void addScore(int amount);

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

    level::LevelTimers timers_;
    platform::Random& random_;
    Listener listener_;

    int timeLeft_ = 0;
    long long levelScore_ = 0;
    long long finalScore_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    platform::TimerId tickTimer_ = platform::kNoTimer;
    std::array<Table, kTables> tables_{};

    bool boardBusy_ = false;
    bool plateBusy_ = false;
    int stampCount_ = kUnstampedFrame;
    bool stamping_ = false;
    int strokesLeft_ = kCombStrokes;
    bool combArmed_ = false;

    level::Cockroach cock_;
};

}  // namespace stallora::signing
