// The seven customers and fans: their looks, the poses of every frame and the sequences that
// play them.
#include <map>
#include <stdexcept>
#include <string>

#include "art.h"
#include "people.h"

namespace stallora::artbake {

namespace {

// Works out which pose each numbered frame of a guest shows and which frames each named sequence
// plays, once for the kitchen and once for the signing table. The guest table gives looks, sizes
// and frame counts; the two layout builders append blocks of poses, and the order of those appends
// is what fixes the frame numbers. All layouts are built together on first use and afterwards only
// read through one cache. The sheet functions hand out sizes and sequences, and the paint
// functions look up a single pose and draw it. Sequences count frames from 1, painting counts from
// 0.
struct GuestInfo {
  std::string_view name;
  Look look;
  // True adds the order, angry and wrong frames and their sequences to the kitchen sheet. guestH's
  // fixed layout has them anyway and never reads this flag.
  bool orderer;
  // For every guest but guestH, drinking takes whatever `frames` leaves after the other blocks, so
  // changing it changes only that action. For guestH it has to match the fixed total of 46.
  int frameWidth, frameHeight, frames;          // in the kitchen
  // fanFrames has to match the sum of the guest's blocks in fanLayout(), for example 3 + 4 + 5 =
  // 12 for guestB; with a larger count the last frames would have no pose and at() would throw.
  // The sheet must hold the whole grid: 1024 / 187 gives guestC 5 columns, so 17 frames take 4
  // rows, 688 units high.
  int fanWidth, fanHeight, fanFrames, fanSheetW, fanSheetH;  // at the signing table
  // Used for the kitchen's "normal" sequence only; the fan sequences carry their own times.
  int normalMs;
};

// Each guest is a different person: age, hair and clothes.
const GuestInfo kGuestInfo[] = {
    {"guestB", {hex(0xF6D2B8), hex(0x2B1E1A), hex(0xF28DB2), palette::white, Hair::Long}, false, 152, 143, 35, 152, 143, 12, 1024, 512, 1200},
    {"guestC", {hex(0xE9C29E), hex(0xC9CED6), hex(0x4E9A5B), palette::cream, Hair::Grey, true}, true, 187, 172, 39, 187, 172, 17, 1024, 1024, 900},
    {"guestD", {hex(0xD9A27A), hex(0x3A2A20), hex(0x3F6FB5), palette::white, Hair::Short, false, true, 1.25}, true, 202, 190, 49, 202, 190, 17, 1024, 1024, 1200},
    {"guestE", {hex(0xF8D9C0), hex(0x5A3522), hex(0xF5C842), palette::red, Hair::Pigtails, false, false, 0.85}, false, 123, 154, 24, 123, 154, 11, 512, 512, 1200},
    {"guestF", {hex(0xC98E64), hex(0x1E1A18), hex(0xF08A3C), hex(0x2D3A5E), Hair::Cap}, false, 117, 156, 24, 117, 156, 24, 512, 1024, 1200},
    {"guestG", {hex(0xF3CDB0), hex(0x6B3B2A), hex(0x8D5BC4), palette::cream, Hair::Bob, true}, false, 185, 124, 46, 257, 125, 19, 1024, 1024, 1200},
    {"guestH", {hex(0xEDC09A), hex(0x1E1A18), hex(0xD8432E), palette::white, Hair::Spiky}, true, 188, 139, 46, 188, 139, 14, 1024, 512, 1200},
};

// Throws on an unknown name, so the callers below fail here before they reach the layout cache.
const GuestInfo& info(std::string_view guest) {
  for (const GuestInfo& g : kGuestInfo) {
    if (g.name == guest) return g;
  }
  throw std::runtime_error("unknown guest " + std::string(guest));
}

struct Layout {
  std::vector<Pose> poses;
  std::vector<Sequence> sequences;
};

// Adds `count` frames of one action and returns the 1-based number of the first.
int addBlock(Layout& l, Action action, int count, const std::string& food = "") {
  // Poses are stored from index 0, so the next frame's number is the current size plus one.
  int first = int(l.poses.size()) + 1;
  for (int i = 0; i < count; ++i) {
    Pose p;
    p.action = action;
    // Takes the middle of each of `count` equal slices, so the phase never reaches 0 or 1: three
    // frames get 1/6, 1/2 and 5/6.
    p.phase = count == 1 ? 0.5 : (i + 0.5) / count;
    // Idle frames cycle through three variants, so a block of four gets 0, 1, 2, 0.
    p.variant = action == Action::Idle ? i % 3 : 0;
    p.step = i;
    p.steps = count;
    p.food = food;
    l.poses.push_back(p);
  }
  return first;
}

std::vector<int> range(int first, int count) {
  std::vector<int> r;
  for (int i = 0; i < count; ++i) r.push_back(first + i);
  return r;
}

// The order decides where each food's three frames fall on the sheet, and the strings double as
// sequence names.
const char* kFoods[] = {"clam", "crab", "lobster", "shrimp", "rice", "noodle"};

Layout customerLayout(const GuestInfo& g) {
  Layout l;
  // This branch writes some frame numbers as plain literals, such as 4 for "order", so adding,
  // removing or resizing a block here shifts everything after it and breaks them.
  if (g.name == "guestH") {
    // guestH's frame numbers are the ones the kitchen was first built around.
    int idle = addBlock(l, Action::Idle, 3);
    addBlock(l, Action::Order, 1);
    addBlock(l, Action::Angry, 1);
    addBlock(l, Action::Wrong, 3);  // 6, 7 and a spare 8
    // All seven start as clam; the loop below turns the odd offsets into lobster, so 10, 12 and 14
    // show lobster and 9, 11, 13 and 15 stay clam.
    int seafood = addBlock(l, Action::Eat, 7, "clam");  // 9 to 15, shared by lobster and clam
    int crab = addBlock(l, Action::Eat, 3, "crab");
    int shrimp = addBlock(l, Action::Eat, 3, "shrimp");
    // No sequence plays these, but they hold their numbers so that drinking starts at 26.
    addBlock(l, Action::Idle, 4);  // 22 to 25, spares
    int drink = addBlock(l, Action::Drink, 15);
    int noodle = addBlock(l, Action::Eat, 3, "noodle");
    int rice = addBlock(l, Action::Eat, 3, "rice");
    // The lobster frames show lobster meat: frames 9 to 15 draw both, so paint them as lobster.
    for (int i = 0; i < 7; ++i) l.poses[std::size_t(seafood - 1 + i)].food = i % 2 ? "lobster" : "clam";
    // Builds 20 steps from 15 frames: 26 twice, 27 to 36, 36 again, 37 to 39, then 40 four times
    // to hold the last pose.
    std::vector<int> drinkFrames = {drink, drink};
    for (int i = 1; i <= 10; ++i) drinkFrames.push_back(drink + i);
    drinkFrames.insert(drinkFrames.end(), {drink + 10, drink + 11, drink + 12, drink + 13, drink + 14, drink + 14, drink + 14, drink + 14});
    l.sequences = {{"normal", {idle, idle, idle + 1, idle + 2, idle, idle + 2}, g.normalMs, true},
                   {"order", {4}, 800, false},
                   {"angry", {5}, 100, false},
                   {"wrong", {6, 7, 6, 7, 6, 7, 6}, 800, true},
                   {"lobster", range(seafood, 7), 1200, true},
                   {"clam", range(seafood, 7), 1200, true},
                   {"crab", range(crab, 3), 1200, true},
                   {"shrimp", range(shrimp, 3), 1200, true},
                   {"drink", drinkFrames, 4000, false},
                   {"noodle", range(noodle, 3), 1200, true},
                   {"rice", range(rice, 3), 1200, true}};
    return l;
  }
  int idle = addBlock(l, Action::Idle, 3);
  l.sequences.push_back({"normal", {idle, idle, idle + 1, idle + 2, idle, idle + 2}, g.normalMs, true});
  if (g.orderer) {
    int order = addBlock(l, Action::Order, 1);
    int angry = addBlock(l, Action::Angry, 1);
    int wrong = addBlock(l, Action::Wrong, 2);
    l.sequences.push_back({"order", {order}, 800, false});
    l.sequences.push_back({"angry", {angry}, 100, false});
    l.sequences.push_back({"wrong", {wrong, wrong + 1, wrong, wrong + 1, wrong, wrong + 1, wrong}, 800, true});
  }
  for (const char* food : kFoods) {
    int first = addBlock(l, Action::Eat, 3, food);
    l.sequences.push_back({food, range(first, 3), 1200, true});
  }
  // The drink block must come last, because it fills the sheet up to `frames`. guestE has 3 idle
  // and 6 x 3 eating frames, so 24 - 21 leaves 3; guestD, who also orders, has 25 used and gets
  // 24.
  int drinkCount = g.frames - int(l.poses.size());
  int drink = addBlock(l, Action::Drink, drinkCount);
  l.sequences.push_back({"drink", range(drink, drinkCount), 4000, false});
  return l;
}

Layout fanLayout(const GuestInfo& g) {
  // The fans' frame numbers and sequences are fixed by the signing level.
  struct Block {
    Action action;
    int count;
  };
  static const std::map<std::string_view, std::vector<Block>> blocks = {
      {"guestB", {{Action::Idle, 3}, {Action::Book, 4}, {Action::Photo, 5}}},
      {"guestC", {{Action::Idle, 2}, {Action::Order, 2}, {Action::Wrong, 4}, {Action::Book, 5}, {Action::Photo, 4}}},
      {"guestD", {{Action::Idle, 4}, {Action::Order, 2}, {Action::Book, 4}, {Action::Photo, 5}, {Action::Wrong, 2}}},
      {"guestE", {{Action::Idle, 4}, {Action::Book, 4}, {Action::Photo, 3}}},
      {"guestF", {{Action::Idle, 6}, {Action::Photo, 4}, {Action::Book, 5}, {Action::Idle, 9}}},
      {"guestG", {{Action::Idle, 7}, {Action::Book, 6}, {Action::Photo, 6}}},
      {"guestH", {{Action::Idle, 3}, {Action::Order, 2}, {Action::Wrong, 3}, {Action::Book, 2}, {Action::Photo, 4}}},
  };
  // These numbers follow from the block order above: guestC's books start at 9 because 2 idle, 2
  // order and 4 wrong frames come before. Change both tables together. Frames may stay unplayed,
  // as guestF's 16 to 24 do.
  static const std::map<std::string_view, std::vector<Sequence>> sequences = {
      {"guestB", {{"normal", {1, 1, 2, 3, 3, 3, 3}, 1200, true}, {"book", {4, 5, 6, 7, 4, 5, 6, 7}, 1200, true},
                  {"photo", {8, 9, 10, 11, 10, 11, 12}, 2000, true}}},
      {"guestC", {{"normal", {1, 2}, 900, true}, {"book", {9, 10, 11, 12, 13}, 1200, true},
                  {"photo", {14, 15, 15, 15, 16, 17}, 2000, false}, {"order", {3}, 800, false},
                  {"wrong", {5, 6, 7, 8}, 800, true}}},
      {"guestD", {{"normal", {1, 2, 3, 4}, 1200, true}, {"book", {7, 8, 9, 10}, 1200, true},
                  {"photo", {11, 12, 13, 14, 14, 14, 15}, 2000, false}, {"order", {5}, 800, false},
                  {"wrong", {16, 17}, 800, true}}},
      {"guestE", {{"normal", {1, 2, 3, 4, 4}, 1200, true}, {"book", {5, 6, 7, 8, 5, 6, 7, 8}, 1200, true},
                  {"photo", {9, 10, 10, 10, 10, 11}, 2000, false}}},
      {"guestF", {{"normal", {1, 2, 3, 4, 5, 6}, 1200, true}, {"book", {11, 12, 13, 14, 15}, 1200, true},
                  {"photo", {7, 8, 9, 8, 9, 10}, 2000, false}}},
      {"guestG", {{"normal", {1, 2, 3, 4, 5, 6, 7}, 1200, true}, {"book", {8, 9, 10, 11, 12, 13}, 1200, true},
                  {"photo", {14, 15, 16, 17, 18, 19}, 2000, false}}},
      {"guestH", {{"normal", {1, 1, 2, 3, 1, 3}, 1200, true}, {"book", {9, 10, 9, 10, 9, 10}, 1200, true},
                  {"photo", {11, 12, 13, 14, 12, 13, 14}, 2000, false}, {"order", {4}, 800, false},
                  {"wrong", {6, 7, 6, 7, 6, 7, 6}, 800, true}}},
  };
  Layout l;
  // A guest missing from either table makes at() throw, so a new guest needs an entry in both.
  for (const Block& b : blocks.at(g.name)) addBlock(l, b.action, b.count);
  for (Pose& p : l.poses) p.fan = true;
  l.sequences = sequences.at(g.name);
  return l;
}

const Layout& cachedLayout(std::string_view guest, bool fan) {
  // Built once before the workers start (the manifest asks for every sheet first).
  static const std::map<std::string, Layout> layouts = [] {
    std::map<std::string, Layout> m;
    for (const GuestInfo& g : kGuestInfo) {
      m[std::string(g.name)] = customerLayout(g);
      m["fan:" + std::string(g.name)] = fanLayout(g);
    }
    return m;
  }();
  // The "fan:" prefix keeps a guest's two layouts apart in one map. The map never changes once
  // built, so the returned reference stays valid.
  return layouts.at((fan ? "fan:" : "") + std::string(guest));
}

}  // namespace

GuestSheet customerSheet(std::string_view guest) {
  const GuestInfo& g = info(guest);
  // The zero sheet size leaves the grid to Asset, which works it out from the frame size and
  // count.
  return {g.frameWidth, g.frameHeight, g.frames, 0, 0, cachedLayout(guest, false).sequences};
}

GuestSheet fanSheet(std::string_view guest) {
  const GuestInfo& g = info(guest);
  return {g.fanWidth, g.fanHeight, g.fanFrames, g.fanSheetW, g.fanSheetH, cachedLayout(guest, true).sequences};
}

void paintCustomer(cairo_t* cr, std::string_view guest, int frame) {
  const GuestInfo& g = info(guest);
  // `frame` is a 0-based index, so frame 0 paints what the sequences call 1; at() throws when it
  // is out of range.
  drawPerson(cr, g.look, cachedLayout(guest, false).poses.at(std::size_t(frame)), g.frameWidth, g.frameHeight);
}

void paintFan(cairo_t* cr, std::string_view guest, int frame) {
  const GuestInfo& g = info(guest);
  drawPerson(cr, g.look, cachedLayout(guest, true).poses.at(std::size_t(frame)), g.fanWidth, g.fanHeight);
}

}  // namespace stallora::artbake
