// The tutorial pages: what a level asks of the player, with drawings of the real objects,
// arrows and few words, in each of the game's three languages. Every page keeps two places free
// of words: the top-left corner where a 320 × 50 banner can lie on any device (a string of bulbs
// only; the title stands to its right), and the bottom-right corner where the Next and OK
// buttons stand.
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "draw.h"
#include "rilva.h"
#include "street.h"

namespace stallora::artbake {

namespace {

// ---- Words -------------------------------------------------------------------------------

struct Words {
  // UTF-8 literals in the order English, Traditional Chinese, Simplified Chinese. The struct just
  // points at them and owns nothing.
  const char* en;
  const char* zhtw;
  const char* zhcn;
};

// Any language code other than the two Chinese ones gets English.
const char* say(const Words& w, std::string_view lang) { return lang == "zhtw" ? w.zhtw : lang == "zhcn" ? w.zhcn : w.en; }

// A caption is one to three lines.
struct Caption {
  // Each line carries all three languages, so a caption has the same number of lines in each of
  // them, and a translation must be broken at the same places.
  std::vector<Words> lines;
};

namespace words {
const Words howToPlay{"How to play", "遊戲玩法", "游戏玩法"};
const Words cooking{"Cooking", "烹調", "烹调"};
const Words serving{"Serving", "上菜", "上菜"};
const Words signingDay{"Signing day", "簽名會", "签名会"};

// The captions quote numbers that the pages also draw as separate text, such as "30 s" and "x3".
// Change both together.
const Caption orders{{{"Customers order", "客人用泡泡", "客人用泡泡"}, {"by a bubble", "點菜", "点菜"}}};
const Caption patience{{{"Each waits about 30 s:", "每位客人約等 30 秒，", "每位客人约等 30 秒，"},
                        {"crossed arms, hurry!", "雙手交叉就要快！", "双手交叉就要快！"}}};
const Caption money{{{"Dishes earn money,", "上菜賺錢，", "上菜赚钱，"}, {"ingredients cost it", "食材要花錢", "食材要花钱"}}};
const Words scoreWord{"Score", "得分", "得分"};
const Words creditsWord{"Credits", "金幣", "金币"};
const Words shopWord{"Shop", "商店", "商店"};
// pageGoal draws this rule as a score of 1000 turning into +100 credits.
const Caption credits{{{"A tenth of your score becomes credits:", "得分的十分之一變成金幣，", "得分的十分之一变成金币，"},
                       {"buy tools and new dishes in the shop", "在商店買工具和新菜式", "在商店买工具和新菜式"}}};

const Caption cut{{{"Crab or lobster: onto the board,", "蟹或龍蝦：拖到砧板，", "蟹或龙虾：拖到砧板，"},
                   {"tap 3 times (gold knife: 2)", "點 3 下切開（金刀 2 下）", "点 3 下切开（金刀 2 下）"}}};
const Caption wok{{{"Food in a wok lights the fire.", "食物放進鑊，火自己會著；", "食物放进锅，火自己会着；"},
                   {"Tap to stir, or it burns", "點一下翻炒，不然會燒焦", "点一下翻炒，不然会烧焦"}}};
const Caption off{{{"When it sparkles, press OFF,", "閃閃發光時按 OFF，", "闪闪发光时按 OFF，"},
                   {"then drag it to the plate", "再拖到碟子上", "再拖到盘子上"}}};
const Caption mix{{{"Rice or noodles + seafood", "飯或麵＋海鮮", "饭或面＋海鲜"},
                   {"in one wok (bought dishes)", "同一個鑊炒（已買的菜式）", "同一个锅炒（已买的菜式）"}}};
const Caption bin{{{"OFF before the sparkle, or burnt:", "未發光就按 OFF 或燒焦了：", "未发光就按 OFF 或烧焦了："},
                   {"only the bin takes it", "只能丟進垃圾桶", "只能丢进垃圾桶"}}};

const Caption serve{{{"Drag the dish to the table", "把菜拖到桌上，", "把菜拖到桌上，"},
                     {"whose bubble asks for it", "泡泡裡要的那一桌", "泡泡里要的那一桌"}}};
// The one caption with three lines. pageServing starts it higher than its neighbour so that the
// last line stays clear of the box in row two.
const Caption beer{{{"Drag the opener onto the cap:", "把開瓶器拖到瓶蓋上：", "把开瓶器拖到瓶盖上："},
                    {"each opening costs 20.", "每開一瓶 −20，", "每开一瓶 −20，"},
                    {"Then the beer to the table", "再把啤酒拖到桌上", "再把啤酒拖到桌上"}}};
const Caption cockroach{{{"Squash the cockroach for five more seconds", "拍死蟑螂，多 5 秒", "拍死蟑螂，多 5 秒"}}};

const Caption books{{{"Stamp a book four times,", "在書上蓋章四次，", "在书上盖章四次，"},
                     {"give it to the fan asking", "交給想要的粉絲", "交给想要的粉丝"}}};
const Caption photos{{{"Comb Rilva's hair five times", "替 Rilva 梳頭五次，", "替 Rilva 梳头五次，"},
                      {"for a photo with a fan", "就可以和粉絲拍照", "就可以和粉丝拍照"}}};
}  // namespace words

// ---- Places ------------------------------------------------------------------------------

constexpr double kTitleLeft = 328, kTitleRight = 466;  // right of where a banner can lie
// The lower row is a box 112 units high, on a page of 480 × 320.
constexpr double kRowTwoTop = 190, kRowTwoBottom = 302;
constexpr double kRowTwoRight = 362;                    // left of the Next and OK buttons
// The largest size a caption takes; long lines make it smaller.
constexpr double kCaptionSize = 11.5;

// Draws with `paint` at (x, y), scaled.
void place(cairo_t* cr, double x, double y, double scale, const std::function<void(cairo_t*)>& paint) {
  // Moving before scaling keeps x and y in page units while the drawing uses its own: at (26, 66)
  // with scale 0.5, its point (40, 20) lands on (46, 76). The save and restore keep this from
  // reaching the next drawing.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, scale, scale);
  paint(cr);
  cairo_restore(cr);
}

// Lines centred on x from the first baseline down, one size for all, shrunk to fit the width.
void caption(cairo_t* cr, const Caption& c, std::string_view lang, double x, double baseline, double width,
             Rgb ink = palette::night) {
  double size = kCaptionSize;
  // The line that needs the smallest size decides for them all, so that a caption never mixes
  // sizes.
  for (const Words& line : c.lines) size = std::min(size, fitTextSize(cr, say(line, lang), kCaptionSize, width));
  // Baselines are the size plus 3.5 apart, 15 units at full size. Three lines from 150 thus sit at
  // 150, 165 and 180, above the lower row at 190.
  for (std::size_t i = 0; i < c.lines.size(); ++i)
    text(cr, say(c.lines[i], lang), x, baseline + double(i) * (size + 3.5), size, ink, Align::Centre, true, false);
}

void badge(cairo_t* cr, int n, double x, double y) {
  blob(cr, x, y, 10, 10, palette::red);
  // The baseline lies below the centre so that the digit looks centred in the disc.
  text(cr, std::to_string(n), x, y + 4.5, 13, palette::white);
}

// The ground of each page. It paints over the whole canvas, so a page has to call it before
// drawing anything else.
void page(cairo_t* cr, const Words& title, std::string_view lang) {
  {
    // The block ends this object's life before the panel is drawn, so it spans the street alone.
    Scenery behindThePanel;
    // At 0.8 the street has its night sky with stars, and its first five signs are lit.
    drawStreet(cr, 480, 320, 0.8, 5, 4);
  }
  panel(cr, 8, 8, 468, 308);
  // Under a banner nothing is lost: only the stall's lights hang there.
  bulbString(cr, 22, 18, 316, 20, 9, 1);
  // The title box is 138 wide; the text may use 122 of it, which leaves 8 on each side.
  box(cr, kTitleLeft, 2, kTitleRight - kTitleLeft, 32, 12, palette::red);
  const char* t = say(title, lang);
  text(cr, t, (kTitleLeft + kTitleRight) / 2, 25, fitTextSize(cr, t, 17, kTitleRight - kTitleLeft - 16), palette::cream);
}

// Filled white, so it must come before the contents of the lower row.
void rowTwoBox(cairo_t* cr) { box(cr, 24, kRowTwoTop, kRowTwoRight - 24, kRowTwoBottom - kRowTwoTop, 8, palette::white); }

// Rings where a finger taps.
void tapMark(cairo_t* cr, double x, double y) {
  // The inner ring is 4 × 3 at an alpha of 0.7, the outer one twice as large and half as strong.
  for (int r = 1; r <= 2; ++r) {
    ellipsePath(cr, x, y, 4.0 * r, 3.0 * r);
    setColour(cr, palette::red.withAlpha(0.7 / r));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
}

// (x, y) is the point being tapped. The hand starts just below it and hides part of the rings, so
// call this after drawing the thing that is tapped.
void finger(cairo_t* cr, double x, double y) {
  // A pointing hand on a tap mark.
  tapMark(cr, x, y);
  box(cr, x - 3, y + 2, 7, 16, 3.5, hex(0xF4CFAE));
  box(cr, x - 5, y + 12, 14, 14, 5, hex(0xF4CFAE));
}

void cross(cairo_t* cr, double x, double y, double r) {
  line(cr, x - r, y - r, x + r, y + r, 3, palette::redDark);
  line(cr, x + r, y - r, x - r, y + r, 3, palette::redDark);
}

void smallClock(cairo_t* cr, double x, double y, double r) {
  blob(cr, x, y, r, r, palette::white);
  line(cr, x, y, x, y - r * 0.7, 2, palette::night);
  line(cr, x, y, x + r * 0.5, y + r * 0.2, 2, palette::night);
  blob(cr, x, y, 2, 2, palette::red);
}

void coins(cairo_t* cr, double x, double y) {
  // The stack grows upwards by 5 a coin, bottom one first, so each covers part of the one below.
  // The top coin's centre is at y - 10, and the sign's baseline is set to suit it.
  for (int i = 0; i < 3; ++i) {
    ellipsePath(cr, x, y - i * 5, 14, 6);
    fillOutlined(cr, palette::gold);
  }
  text(cr, "$", x, y - 7.5, 9, palette::goldDark, Align::Centre, true, false);
}

void wasteBin(cairo_t* cr, double x, double y) {
  // The body narrows from 32 at the top to 24 at the bottom. The lid is drawn over its rim, and
  // the ribs lean inwards to follow the sides.
  polygonPath(cr, {x - 16, y - 18, x + 16, y - 18, x + 12, y + 20, x - 12, y + 20});
  fillOutlined(cr, palette::steel);
  box(cr, x - 19, y - 24, 38, 7, 3, palette::steelDark);
  for (int i = -1; i <= 1; ++i) line(cr, x + i * 7, y - 12, x + i * 6, y + 15, 1.5, palette::steelDark);
}

// ---- Pages -------------------------------------------------------------------------------

void pageGoal(cairo_t* cr, std::string_view lang) {
  // Three steps side by side, with badges at x = 30, 182 and 336 and captions centred at 92, 240
  // and 390, then one wide box below. pageCooking uses the same columns.
  page(cr, words::howToPlay, lang);
  // 1: an order by a bubble.
  place(cr, 26, 66, 0.5, [](cairo_t* c) { paintCustomer(c, "guestH", 3); });
  place(cr, 106, 54, 0.55, [](cairo_t* c) { paintOrder(c, "crab", 79, 68); });
  badge(cr, 1, 30, 60);
  caption(cr, words::orders, lang, 92, 158, 138);
  // 2: about half a minute, then the crossed arms warn.
  smallClock(cr, 196, 84, 15);
  text(cr, "30 s", 196, 116, 12, palette::night, Align::Centre, true, false);
  arrow(cr, 214, 90, 230, 90, palette::red);
  // The same guest as in step 1, in another state, so the arrow reads as time passing for one
  // customer.
  place(cr, 226, 66, 0.5, [](cairo_t* c) { paintCustomer(c, "guestH", 4); });
  badge(cr, 2, 182, 60);
  caption(cr, words::patience, lang, 240, 158, 140);
  // 3: money in and out.
  text(cr, "+130", 390, 88, 22, palette::onion.darker(0.7), Align::Centre, true, false);
  // Sample amounts for the page, written as plain text; they are not read from the game's prices.
  text(cr, "-50", 390, 120, 22, palette::redDark, Align::Centre, true, false);
  badge(cr, 3, 336, 60);
  caption(cr, words::money, lang, 390, 158, 132);
  // Score becomes credits, credits buy tools and dishes.
  rowTwoBox(cr);
  // Read from left to right: score, arrow, credits, arrow, shop. The three words share the
  // baseline at 250, above the caption.
  box(cr, 40, 204, 76, 30, 8, palette::red);
  text(cr, "1000", 78, 225, 16, palette::cream);
  text(cr, say(words::scoreWord, lang), 78, 250, 11, palette::night, Align::Centre, true, false);
  arrow(cr, 122, 219, 146, 219, palette::red);
  coins(cr, 168, 226);
  text(cr, "+100", 168, 206, 12, palette::goldDark, Align::Centre, true, false);
  text(cr, say(words::creditsWord, lang), 168, 250, 11, palette::night, Align::Centre, true, false);
  arrow(cr, 190, 219, 214, 219, palette::red);
  // The wok, knife and dish stand for what the shop sells and overlap a little, later ones on top.
  place(cr, 220, 204, 0.55, [](cairo_t* c) { paintWok(c, 3, 123, 61); });
  place(cr, 292, 206, 0.6, [](cairo_t* c) { paintKnife(c, true); });
  place(cr, 300, 222, 0.7, [](cairo_t* c) { drawDish(c, "rice_clam", 60, 30, 1); });
  text(cr, say(words::shopWord, lang), 284, 250, 11, palette::night, Align::Centre, true, false);
  // 193 is the middle of the box, which runs from 24 to 362. The width of 320 leaves 9 on each
  // side, and a second line at about 287 still ends above the bottom at 302.
  caption(cr, words::credits, lang, 193, 272, 320);
}

void pageCooking(cairo_t* cr, std::string_view lang) {
  page(cr, words::cooking, lang);
  // 1: crab or lobster onto the board, three taps (two with the gold knife), then it is chopped.
  place(cr, 24, 92, 0.9, [](cairo_t* c) { paintCuttingBoard(c, 2, false); });
  // Board, crab, knife and finger are painted from back to front, so their order matters.
  place(cr, 40, 86, 0.45, [](cairo_t* c) { paintRawCrab(c, 0); });
  place(cr, 44, 62, 0.75, [](cairo_t* c) { paintKnife(c, false); });
  finger(cr, 64, 108);
  text(cr, "x3", 118, 84, 18, palette::red, Align::Centre);
  arrow(cr, 104, 104, 124, 104, palette::red);
  place(cr, 118, 92, 0.45, [](cairo_t* c) { paintWokFood(c, "crab", 113, 70, 0); });
  badge(cr, 1, 30, 60);
  caption(cr, words::cut, lang, 92, 158, 140);
  // 2: food in the wok lights the fire; a tap stirs.
  place(cr, 190, 82, 0.8, [](cairo_t* c) { paintWok(c, 1, 123, 61); });
  // The food follows the wok so that it lies in it, and the finger comes last, over both.
  place(cr, 202, 72, 0.55, [](cairo_t* c) { paintWokFood(c, "shrimp", 124, 66, 1); });
  place(cr, 214, 126, 1.0, [](cairo_t* c) { paintFire(c, 0); });
  finger(cr, 240, 88);
  badge(cr, 2, 182, 60);
  caption(cr, words::wok, lang, 240, 158, 140);
  // 3: done when it sparkles: OFF, then to the plate.
  place(cr, 326, 62, 0.5, [](cairo_t* c) { paintWokFood(c, "shrimp", 124, 66, 3); });
  place(cr, 330, 52, 0.6, [](cairo_t* c) { paintStars(c, 0); });
  place(cr, 334, 100, 0.75, [](cairo_t* c) { paintFireOffButton(c, false); });
  // Rings without a hand, which would cover the button.
  tapMark(cr, 354, 109);
  arrow(cr, 392, 86, 412, 86, palette::red);
  place(cr, 410, 76, 0.8, [](cairo_t* c) { paintPlatedDish(c, 3); });
  badge(cr, 3, 336, 60);
  caption(cr, words::off, lang, 390, 158, 132);
  // Dishes of two, and what only the bin takes.
  rowTwoBox(cr);
  // Set out as a sum: rice + clam = rice with clam, with the result drawn larger.
  place(cr, 32, 208, 0.9, [](cairo_t* c) { drawDish(c, "rice", 48, 36, 0.3); });
  text(cr, "+", 84, 234, 20, palette::red, Align::Centre);
  place(cr, 90, 208, 0.9, [](cairo_t* c) { drawDish(c, "clam", 48, 36, 0.3); });
  text(cr, "=", 140, 234, 20, palette::red, Align::Centre);
  place(cr, 146, 204, 0.8, [](cairo_t* c) { drawDish(c, "rice_clam", 60, 48, 1); });
  // The box holds two captions of 158 each: this one spans 29 to 187 and the one for the bin 199
  // to 357. Widening either makes them meet.
  caption(cr, words::mix, lang, 108, 276, 158);
  // The two ways to spoil food, side by side: shrimp whose fire was turned off too early, with the
  // button below it, and burnt clams with dirt drawn over them.
  place(cr, 200, 206, 0.5, [](cairo_t* c) { paintWokFood(c, "shrimp", 124, 66, 0); });
  place(cr, 214, 240, 0.5, [](cairo_t* c) { paintFireOffButton(c, true); });
  place(cr, 252, 208, 0.45, [](cairo_t* c) { paintWokFood(c, "clam", 126, 56, 2); });
  place(cr, 255, 210, 0.4, [](cairo_t* c) { paintDirt(c, 116, 53, 1); });
  place(cr, 262, 238, 0.6, [](cairo_t* c) { paintPlatedDish(c, 0); });
  // Crosses out the plate just drawn: spoiled food can't go there, and the arrow leads to the bin
  // instead.
  cross(cr, 281, 248, 7);
  arrow(cr, 306, 226, 322, 226, palette::red);
  wasteBin(cr, 340, 230);
  caption(cr, words::bin, lang, 278, 276, 158, palette::redDark);
}

void pageServing(cairo_t* cr, std::string_view lang) {
  // Two steps instead of three, so the columns are wider: captions of 200 centred at 128 and 356
  // span 28 to 228 and 256 to 456.
  page(cr, words::serving, lang);
  // 1: the plate to the table that asks for it.
  place(cr, 30, 78, 1.2, [](cairo_t* c) { paintPlatedDish(c, 2); });
  arrow(cr, 112, 96, 140, 96, palette::red);
  // The guest is drawn before the table, so that the table top lies in front. The second step
  // keeps the same order.
  place(cr, 146, 50, 0.36, [](cairo_t* c) { paintCustomer(c, "guestD", 3); });
  place(cr, 194, 50, 0.5, [](cairo_t* c) { paintOrder(c, "crab", 79, 68); });
  drawTable(cr, 184, 116, 90);
  badge(cr, 1, 30, 60);
  caption(cr, words::serve, lang, 128, 160, 200);
  // 2: the opener onto the cap (20 each), then the beer to the table.
  place(cr, 266, 78, 0.9, [](cairo_t* c) { paintOpener(c); });
  arrow(cr, 292, 78, 310, 60, palette::red);
  place(cr, 304, 44, 0.9, [](cairo_t* c) { paintBeer(c, 5); });
  text(cr, "-20", 282, 124, 16, palette::redDark, Align::Centre, true, false);
  arrow(cr, 340, 96, 362, 104, palette::red);
  place(cr, 372, 58, 0.28, [](cairo_t* c) { paintCustomer(c, "guestC", 3); });
  place(cr, 422, 48, 0.35, [](cairo_t* c) { paintOrder(c, "beer", 31, 78); });
  drawTable(cr, 402, 116, 70);
  badge(cr, 2, 262, 60);
  // Starts at 150 rather than 160 to make room for its third line.
  caption(cr, words::beer, lang, 356, 150, 200);
  // The cockroach: five more seconds.
  rowTwoBox(cr);
  // Before and after: the cockroach in its first state under the finger, then in its second one
  // beyond the arrow.
  place(cr, 56, 208, 1.4, [](cairo_t* c) { paintCockroach(c, 0); });
  finger(cr, 78, 228);
  arrow(cr, 112, 226, 144, 226, palette::red);
  place(cr, 152, 208, 1.4, [](cairo_t* c) { paintCockroach(c, 1); });
  text(cr, "+5 s", 260, 236, 24, palette::onion.darker(0.7), Align::Centre, true, false);
  // A single line, so its baseline is lower than those of the two-line captions in this box.
  caption(cr, words::cockroach, lang, 193, 284, 320);
}

void pageSign(cairo_t* cr, std::string_view lang) {
  // One long chain of steps fills the top row here, so there is a single caption across it, up to
  // 300 wide.
  page(cr, words::signingDay, lang);
  // Books: stamp four times, then deliver.
  place(cr, 30, 64, 0.6, [](cairo_t* c) { paintBook(c, 0); });
  arrow(cr, 100, 89, 125, 89, palette::red);
  // The stamp is drawn first and the book it marks afterwards, a little lower, so the book covers
  // whatever part of the stamp reaches into it.
  place(cr, 130, 49, 1.0, [](cairo_t* c) { paintStamp(c); });
  finger(cr, 160, 99);
  text(cr, "x4", 190, 84, 20, palette::red, Align::Centre);
  // The same book as at the left, now drawn with 4 instead of 0, matching the "x4" beside it and
  // the four stamps in the caption.
  place(cr, 130, 94, 0.5, [](cairo_t* c) { paintBook(c, 4); });
  arrow(cr, 200, 114, 225, 114, palette::red);
  place(cr, 228, 94, 0.7, [](cairo_t* c) { paintDoneBook(c); });
  arrow(cr, 290, 114, 320, 114, palette::red);
  place(cr, 320, 44, 0.55, [](cairo_t* c) { paintFan(c, "guestE", 5); });
  place(cr, 385, 49, 0.8, [](cairo_t* c) { paintBookBubble(c); });
  badge(cr, 1, 30, 60);
  caption(cr, words::books, lang, 240, 164, 300);
  // Photos: comb Rilva's hair five times.
  rowTwoBox(cr);
  // Two poses that differ in hair and smile; fields not set here keep the defaults of RilvaPose.
  // The "x5" between them matches the caption's five strokes of the comb.
  RilvaPose messy;
  messy.hairMess = 1;
  messy.smile = 0.2;
  drawRilva(cr, 70, 194, 60, messy);
  // The comb comes after Rilva so that it lies over her hair.
  place(cr, 104, 212, 0.45, [](cairo_t* c) { paintComb(c, 1); });
  text(cr, "x5", 168, 236, 18, palette::red, Align::Centre);
  arrow(cr, 184, 230, 208, 230, palette::red);
  RilvaPose neat;
  neat.smile = 1;
  drawRilva(cr, 246, 194, 60, neat);
  place(cr, 280, 200, 0.7, [](cairo_t* c) { paintCameraBubble(c); });
  badge(cr, 2, 36, 202);
  caption(cr, words::photos, lang, 193, 276, 320);
}

}  // namespace

// Picks the page by number: 1 cooking, 2 serving, 3 the goal. Any other number, 0 included, draws
// the signing day, so a new page needs a case of its own.
void paintTutorial(cairo_t* cr, int which, std::string_view lang) {
  switch (which) {
    case 1: pageCooking(cr, lang); break;
    case 2: pageServing(cr, lang); break;
    case 3: pageGoal(cr, lang); break;
    default: pageSign(cr, lang); break;
  }
}

}  // namespace stallora::artbake
