/*
 * Supplies the signing level's constant tables: fans, table zones, table-top objects and sounds.
 * Rows are aggregates filled by position, so the field order in the header decides what each
 * number means. Fans and delivery spots are tied together by table numbers 0 to 2. kFans and
 * kTableTop build their vectors at program start, so no other file's static initialiser may rely
 * on them.
 */
#include "scenes/signing/signing_layout.h"

namespace stallora::signing {

namespace {

// Fans are drawn at 0.55 of their frames, stretched 1.13 across; guestF is a little shorter.
constexpr double kFanScaleX = 0.6215;
constexpr double kFanScaleY = 0.58;
constexpr double kGuestFScaleY = 0.55;

Placement fan(std::string_view id, std::string_view sheet, Point at, double width, double height,
              double scaleY = kFanScaleY) {
    return {id, sheet, at, width, height, kFanScaleX, scaleY};
}

// Both ends are included: run(8, 13) gives the six frames 8 to 13, and a first above last gives
// none.
std::vector<int> run(int first, int last) {
    std::vector<int> frames;
    for (int f = first; f <= last; ++f) frames.push_back(f);
    return frames;
}

constexpr bool kLoop = true;
constexpr bool kOnce = false;

}  // namespace

// The flag marks the orderer, not the place in the list: guestH for table 0, guestD for table 1
// and guestC for table 2, each after its companions. Only these three have "order" and "wrong"
// sequences. A repeated frame holds the picture longer, as frame 3 does in guestB's "normal".
const std::array<Fan, 7> kFans{{
    {"guestG", 2, false, fan("guestG", "images/sign/guestG.png", {203, -82}, 257, 125), 19,
     {{"normal", run(1, 7), 1200, kLoop}, {"book", run(8, 13), 1200, kLoop}, {"photo", run(14, 19), 2000, kOnce}}},
    {"guestB", 1, false, fan("guestB", "images/sign/guestB.png", {-23, -41}, 152, 143), 12,
     {{"normal", {1, 1, 2, 3, 3, 3, 3}, 1200, kLoop},
      {"book", {4, 5, 6, 7, 4, 5, 6, 7}, 1200, kLoop},
      {"photo", {8, 9, 10, 11, 10, 11, 12}, 2000, kLoop}}},
    {"guestC", 2, true, fan("guestC", "images/sign/guestC.png", {108, -79}, 187, 172), 17,
     {{"normal", {1, 2}, 900, kLoop},
      {"book", run(9, 13), 1200, kLoop},
      {"photo", {14, 15, 15, 15, 16, 17}, 2000, kOnce},
      {"order", {3}, 800, kOnce},
      {"wrong", {5, 6, 7, 8}, 800, kLoop}}},
    {"guestE", 0, false, fan("guestE", "images/sign/guestE.png", {-200, -73}, 123, 154), 11,
     {{"normal", {1, 2, 3, 4, 4}, 1200, kLoop},
      {"book", {5, 6, 7, 8, 5, 6, 7, 8}, 1200, kLoop},
      {"photo", {9, 10, 10, 10, 10, 11}, 2000, kOnce}}},
    {"guestF", 0, false, fan("guestF", "images/sign/guestF.png", {-79, -69}, 117, 156, kGuestFScaleY), 24,
     {{"normal", run(1, 6), 1200, kLoop}, {"book", run(11, 15), 1200, kLoop},
      {"photo", {7, 8, 9, 8, 9, 10}, 2000, kOnce}}},
    {"guestH", 0, true, fan("guestH", "images/sign/guestH.png", {-167, -92}, 188, 139), 14,
     {{"normal", {1, 1, 2, 3, 1, 3}, 1200, kLoop},
      {"book", {9, 10, 9, 10, 9, 10}, 1200, kLoop},
      {"photo", {11, 12, 13, 14, 12, 13, 14}, 2000, kOnce},
      {"order", {4}, 800, kOnce},
      {"wrong", {6, 7, 6, 7, 6, 7, 6}, 800, kLoop}}},
    {"guestD", 1, true, fan("guestD", "images/sign/guestD.png", {23, -55}, 202, 190), 17,
     {{"normal", run(1, 4), 1200, kLoop},
      {"book", run(7, 10), 1200, kLoop},
      {"photo", {11, 12, 13, 14, 14, 14, 15}, 2000, kOnce},
      {"order", {5}, 800, kOnce},
      {"wrong", {16, 17}, 800, kLoop}}},
}};

// The index is the table number. A book can overlap two zones; SigningLevel::dropSignedBook then
// tries the lower number first.
const std::array<TableSpot, kTables> kTableSpots{{
    {{-135, -51, 150, 29}, {-196, -111}},
    {{10, -2, 150, 29}, {-9, -89}},
    {{162, -53, 150, 29}, {137, -108}},
}};

// Over the board the stamp stands at y 52 and strikes 20 down, to 72. Rilva's "hair" needs its
// four frames, because comb strokes show them singly. Both bubbles have {0, 0} here, since their
// centres come from kTableSpots.
const TableTop kTableTop{
    {"background", "images/bg_sign.png", {0, 0}, 480, 320},
    {{"rilva", "images/sign/rilva.png", {-119, 100}, 197, 261, 0.5, 0.5},
     8,
     {{"normal", {5, 6}, 3000, kLoop}, {"smile", {5, 6, 7, 8}, 300, kOnce}, {"hair", {4, 3, 2, 1}, 800, kOnce}}},
    {170, 90, 120, 80},
    0.01,
    {{"pileBook", "images/sign/book_sprite.png", {178, 103}, 112, 87, 0.5, 0.5},
     5,
     {{"book_sprite", run(1, 5), 1000, kOnce}}},
    {39, 90, 73, 10},
    {"stamp", "images/sign/stamp.png", {-30, 97}, 34, 45},
    {39, 52},
    {"plate", "images/sign/newPlate.png", {38, 44}, 80, 38},
    {38, 39, 66, 18},
    {"doneBook", "images/sign/doneBook.png", {38, 40}, 80, 44},
    {{"comb", "images/sign/comb.png", {-195, 112}, 100, 81, 0.5, 0.5}, 2, {}},
    {-90, 55, 5, 5},
    {"bubble", "images/sign/order_book.png", {0, 0}, 54, 41, 0.7, 0.7},
    {"bubble", "images/sign/order_camera.png", {0, 0}, 46, 38, 0.7, 0.7},
};

// The size is also fixed in the header: a longer list fails to compile, a shorter one leaves empty
// names at the end.
const std::array<std::string_view, 5> kLevelSounds{
    level::kBackgroundLoop, level::kTapSound, sound::kChop, sound::kDeadCock, sound::kWrong,
};

}  // namespace stallora::signing
