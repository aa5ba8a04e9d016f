// The signing table as data: the fans and their sequences, Rilva, every object of the table top,
// the delivery zones and bubbles, in stage units from the stage centre (x right, y down).
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "scenes/level/collision.h"
#include "scenes/level/placement.h"
#include "scenes/level/sprites.h"
#include "scenes/signing/signing_rules.h"

namespace stallora::signing {

using level::FrameSequence;
using level::Placement;
using level::Point;
using level::Rect;

// One fan: an animated strip with named sequences. The first fan of each table is its orderer,
// which alone shows the request and its expiry.
struct Fan {
    std::string_view id;
    int table;
    bool orderer;
    Placement place;  // strip by frame size, scaled
    int frames;
    std::vector<FrameSequence> sequences;
};
// Back to front, as they are drawn.
extern const std::array<Fan, 7> kFans;

struct TableSpot {
    Rect delivery;  // invisible; the signed book dropped over it reaches the table
    Point bubble;   // the request bubble's centre
};
extern const std::array<TableSpot, kTables> kTableSpots;

struct Strip {
    Placement place;
    int frames;
    std::vector<FrameSequence> sequences;
};

struct TableTop {
    Placement background;
    Strip rilva;
    Rect pileArea;             // almost transparent, so that it still takes touches
    double pileAreaOpacity;
    Strip book;                // the pile book's strip and rest; the board book uses it too
    Rect board;                // the signing board, invisible
    Placement stamp;           // at rest
    Point stampOverBoard;
    Placement plate;
    Rect plateZone;            // invisible
    Placement signedBook;
    Strip comb;                // frame 1 at rest, 2 in the hand
    Rect hairSpot;             // invisible, on Rilva's head
    Placement bookBubble;
    Placement cameraBubble;
};
extern const TableTop kTableTop;

// Every sound the level loads, and releases when it is cleaned.
extern const std::array<std::string_view, 5> kLevelSounds;

}  // namespace stallora::signing
