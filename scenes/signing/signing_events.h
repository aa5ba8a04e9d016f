// What the signing level reports to its view (changes to show, sounds to play) and how it
// judged each drop. The view animates; the model has already decided.
#pragma once

#include <array>
#include <string_view>

#include "platform/clock.h"
#include "scenes/level/cockroach.h"
#include "scenes/signing/signing_rules.h"

namespace stallora::signing {

enum class EventType {
    Sound,         // name: the "sound/..." file to play
    ScoreChanged,  // value: levelScore
    TimeChanged,   // value: timeLeft
    Fans,          // table; value: 1 every fan of the table, 0 the orderer only; name: the sequence
    Bubble,        // table; value: kBookRequest or kPhotoRequest, or kFree when the bubble goes
    Rilva,         // name: the sequence to play; or, with value 1 to 4, that frame of "hair", still
    Stamp,         // value: StampMove; duration
    BoardBook,     // value: the frame the book on the board shows, 0 when it is hidden
    SignedBook,    // value: 1 shown on the plate, 0 hidden and back on the plate
    Cockroach,     // value: CockroachPhase; duration: of the leg or of the fade
    LevelEnded,    // value: the final score (the global `score`); the results step follows
};

enum class StampMove {
    OverBoard = 0,  // a book was laid on the board: the stamp stands over it
    Down = 1,       // strikes 20 down (in-expo)
    Up = 2,         // back up 20 (out-expo)
    Home = 3,       // the book is ready: back to its rest (in-expo)
};

using level::CockroachPhase;

struct Event {
    EventType type;
    int table = -1;
    int value = 0;
    std::string_view name{};
    platform::Millis duration = 0;
};

enum class Outcome {
    Ignored,     // paused, ended, or the object cannot be moved now: nothing changed
    GlidesBack,  // refused: it glides back to where it came from
    OnBoard,     // the pile book was laid on the board (the pile book hides and goes home)
    OnPlate,     // the stamped book is the signed book on the plate now
    Delivered,   // the signed book went to `table`
};

struct DropResult {
    Outcome outcome = Outcome::Ignored;
    int table = -1;
};

// The delivery zones a dropped book overlaps, by table.
using TableSet = std::array<bool, kTables>;

}  // namespace stallora::signing
