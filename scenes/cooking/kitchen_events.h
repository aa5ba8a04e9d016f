// What the kitchen reports to its view: the changes to show and the sounds to play, and the
// judgement of each drop. The view animates; the model has already decided.
#pragma once

#include <string_view>

#include "platform/clock.h"
#include "scenes/cooking/food_kinds.h"
#include "scenes/level/cockroach.h"

namespace stallora::cooking {

enum class EventType {
    Sound,            // name: the "sound/..." file to play
    ScoreChanged,     // value: levelScore
    TimeChanged,      // value: timeLeft
    BoardChanged,     // value: BoardState; kind: the crab or lobster on it (frame 2 and the knife
                      // show while the board is busy: Raw or Cut)
    KnifeStroke,      // value: 1 down (ease-in), 0 up (ease-out); duration
    WokFood,          // wok; kind (kNoFood: removed); value: frame 1 to 4. New food, a combined
                      // dish, a frame change or the food leaving the wok
    WokBurnt,         // wok: lay the burnt mark on its food
    Stir,             // wok: turn the food (and its mark) by 180 degrees, swing the spatula
    Flame,            // wok; value: 1 shown, 0 hidden
    Spatula,          // wok; value: 1 shown (in front), 0 hidden
    Sparkle,          // wok; value: 1 shown (in front), 0 hidden
    Plate,            // kind: the plated dish, kNoFood when the plate is emptied
    Bubble,           // table; kind: the order, kNoFood when the bubble goes
    Customers,        // table; value: 1 every customer of the table, 0 the orderer only;
                      // name: the sequence to play
    ServedDish,       // table; kind: the dish shown on the table, kNoFood when it goes
    Beer,             // value: 1 play the opening sequence (now draggable), 0 closed at its place
    Cockroach,        // value: CockroachPhase; duration: of the leg (Run, Reappear) or the fade
    LevelEnded,       // value: the final score (the global `score`); the results step follows
};

enum class BoardState { Free = 0, Raw = 1, Cut = 2, CutLifted = 3 };

using level::CockroachPhase;

struct Event {
    EventType type;
    int wok = -1;
    int table = -1;
    FoodKind kind = kNoFood;
    int value = 0;
    std::string_view name{};
    platform::Millis duration = 0;
};

// Where a refused object goes back to, gliding over 500 ms with an exponential ease-out.
enum class Place { None, Counter, Board, Wok0, Wok1, Plate, Beer, Opener };

enum class Outcome {
    Ignored,      // paused, ended, or the object cannot be dragged now: nothing changed
    GlidesBack,   // refused: see `glideTo`
    OnBoard,      // a crab or lobster now lies on the board; the counter item jumps back
    IntoWok,      // the food went into a free wok
    Combined,     // the food went into a wok and made a combined dish
    Binned,       // thrown away
    Plated,       // the wok's food is now the plated dish
    Served,       // a correct serve
    ServedWrong,  // the table did not order this; the dish or beer is lost
    Opened,       // the beer is open; the opener jumps back
};

struct DropResult {
    Outcome outcome = Outcome::Ignored;
    Place glideTo = Place::None;
    int wok = -1;
    int table = -1;
    int cost = 0;  // taken from levelScore by this drop
};

}  // namespace stallora::cooking
