// The table of every asset the game names. Sizes and frame grids are the game's; what a picture
// looks like is the painter's.
#include "manifest.h"

#include <nlohmann/json.hpp>

#include "art.h"
#include "sounds.h"

namespace stallora::artbake {

// Builds one table that describes each picture, sound and data file by path, size, description and
// the function that makes it, and answers questions about it. Small helpers fill in an Asset for
// each kind, and one long builder calls them in the order the table keeps. The table is made on
// the first call to manifest() and shared from then on, so lookups and the JSON export see the
// same entries. Painters are stored as closures and run long after the builder has returned, so
// they hold copies of what they need. Grid sizes are computed on demand from frame size, frame
// count and an optional fixed sheet size.
int Asset::columns() const {
  // Returns before frameWidth is used as a divisor, so only real sheets need a frame width above
  // zero.
  if (frames <= 1) return 1;
  // A given sheet width decides the columns and the remainder stays blank: Rilva's 1024 / 197
  // gives 5 columns with 39 units over. The max keeps one column even if a frame is wider than the
  // sheet.
  if (sheetWidth > 0) return std::max(1, sheetWidth / frameWidth);
  // Without a given sheet size, rows of at most 1024 units.
  return std::max(1, std::min(frames, 1024 / frameWidth));
}
// Rounds up so that a part-filled last row counts. guestB's 35 kitchen frames, 152 wide, go 6 to a
// row, and (35 + 5) / 6 gives 6 rows.
int Asset::rows() const { return (frames + columns() - 1) / columns(); }
// A given size wins over the computed grid, and width and height are decided separately. Without
// one the sheet fits its grid exactly: guestB's 6 columns of 152 make 912.
int Asset::width() const { return sheetWidth > 0 ? sheetWidth : columns() * frameWidth; }
int Asset::height() const { return sheetHeight > 0 ? sheetHeight : rows() * frameHeight; }

namespace {

using Paint1 = std::function<void(cairo_t*)>;

// For pictures with a single frame. The frame count and sheet size keep the defaults of Asset.
Asset pic(std::string path, int w, int h, std::string shows, Paint1 paint) {
  Asset a;
  a.path = std::move(path);
  a.frameWidth = w;
  a.frameHeight = h;
  a.shows = std::move(shows);
  // Wraps the painter to fit the two-argument form that sheets use, dropping the frame number, so
  // a caller can treat pictures and sheets alike.
  a.paint = [paint = std::move(paint)](cairo_t* cr, int) { paint(cr); };
  return a;
}

// The sheet size defaults to 0 by 0, which makes Asset lay out the grid itself. The painter gets a
// 0-based frame, while the numbers in `sequences` start at 1.
Asset sheet(std::string path, int fw, int fh, int frames, std::string shows, Painter paint,
            std::vector<Sequence> sequences = {}, int sheetW = 0, int sheetH = 0) {
  Asset a;
  a.path = std::move(path);
  a.frameWidth = fw;
  a.frameHeight = fh;
  a.frames = frames;
  a.sheetWidth = sheetW;
  a.sheetHeight = sheetH;
  a.shows = std::move(shows);
  a.paint = std::move(paint);
  a.sequences = std::move(sequences);
  return a;
}

// Sets no size or painter; the kind tells readers of the table to use `synth` instead.
Asset sound(std::string path, std::string shows, Synth synth) {
  Asset a;
  a.path = std::move(path);
  a.kind = AssetKind::Sound;
  a.shows = std::move(shows);
  a.synth = std::move(synth);
  return a;
}

// A normal and a pressed picture of one button.
void buttonPair(std::vector<Asset>& out, const std::string& normal, const std::string& pressed, int w,
                int h, const std::string& shows, std::function<void(cairo_t*, bool)> paint) {
  // Each closure keeps its own copy of `paint`, because the parameter is gone by the time the
  // picture is drawn. Both pictures share one size, so the button doesn't jump when pressed.
  out.push_back(pic(normal, w, h, shows, [paint](cairo_t* cr) { paint(cr, false); }));
  out.push_back(pic(pressed, w, h, shows + ", pressed", [paint](cairo_t* cr) { paint(cr, true); }));
}

// The size is that of one frame; each strip has four, side by side. At 126 wide, clam makes a
// strip 504 by 56.
struct FoodStrip {
  const char* dish;
  int w, h;
};
constexpr FoodStrip kWokFood[] = {
    {"clam", 126, 56}, {"lobster", 101, 50}, {"crab", 113, 70}, {"shrimp", 124, 66},
    {"rice", 113, 47}, {"noodle", 103, 51}, {"rice_clam", 103, 51}, {"rice_shrimp", 103, 51},
    {"noodle_clam", 103, 51}, {"noodle_shrimp", 103, 51}, {"rice_lobster", 104, 53},
    {"noodle_lobster", 104, 53}};

struct Mark {
  const char* food;
  int w, h;
};
// The order counts here: buildManifest() numbers the marks from 1 as it walks this list, and that
// number is the seed for paintDirt(). Add new marks at the end to leave the seeds of the others
// alone.
constexpr Mark kBurntMarks[] = {{"clam", 116, 53}, {"lobster", 93, 40}, {"crab", 113, 58},
                                {"shrimp", 113, 56}, {"rice", 57, 24}, {"noodle", 57, 24}};

struct OrderPicture {
  const char* dish;
  int w, h;
};
// Clam has no entry, since the raw clam picture also serves as its order.
constexpr OrderPicture kOrders[] = {
    {"lobster", 77, 61}, {"crab", 79, 68}, {"shrimp", 56, 43}, {"beer", 31, 78},
    {"rice", 80, 32}, {"noodle", 80, 32}, {"rice_clam", 80, 38}, {"rice_shrimp", 80, 38},
    {"rice_lobster", 80, 38}, {"noodle_clam", 80, 38}, {"noodle_shrimp", 80, 38},
    {"noodle_lobster", 80, 38}};

// The woks' picture sizes: the three cast-iron casseroles are wider.
constexpr int kWokWidth[] = {123, 123, 123, 140, 140, 140, 123, 123, 123};
// Indexed by tier - 1, like the widths and names beside it, so the three lists must stay equally
// long. The 140 by 60 entries are tiers 4 to 6, the same ones paintWok() draws as casseroles.
constexpr int kWokHeight[] = {61, 61, 61, 60, 60, 60, 61, 61, 61};
// These only feed the description of each wok; the drawing gets the tier number.
constexpr const char* kWokNames[] = {"plain iron wok", "nonstick wok", "gold wok",
                                     "orange cast-iron casserole", "lime cast-iron casserole",
                                     "berry cast-iron casserole", "copper wok", "blue titanium wok",
                                     "jade dragon wok"};

constexpr int kCookingLevels = 13;  // bg1 to bg13; level 6 plays elsewhere but keeps a street

// Runs once, from manifest(). Entries stay in the order they are added here, which is also their
// order in the JSON and in the --list output.
std::vector<Asset> buildManifest() {
  std::vector<Asset> m;
  auto add = [&](Asset a) { m.push_back(std::move(a)); };

  // Screens and backgrounds.
  for (int level = 1; level <= kCookingLevels; ++level) {
    // `level` is captured by value, as are the loop variables below: the closure runs after the
    // loop has ended, when a reference would dangle.
    add(pic("images/bg" + std::to_string(level) + ".png", 480, 320,
            "the stall's street for level " + std::to_string(level) + ", later and busier each level",
            [level](cairo_t* cr) { paintLevelBackground(cr, level); }));
  }
  add(pic("images/bg_sign.png", 480, 320, "the signing table in the street", paintSignBackground));
  add(pic("images/bg_sub.png", 480, 320, "quiet stall backdrop behind menus and lists", paintSubBackground));
  add(pic("images/background.png", 480, 320, "main menu: the street at dusk", paintMenuBackground));
  add(pic("images/zkbg_level.png", 480, 320, "special edition level choice, traditional Chinese and English",
          [](cairo_t* cr) { paintZarvikLevels(cr, false); }));
  add(pic("images/zkbg_level_zhcn.png", 480, 320, "special edition level choice, simplified Chinese",
          [](cairo_t* cr) { paintZarvikLevels(cr, true); }));
  for (int level = 1; level <= kCookingLevels; ++level) {
    if (level == 6) continue;  // the signing level has no picture on the level pages
    add(pic("images/level/btn" + std::to_string(level) + ".png", 110, 70,
            "level " + std::to_string(level) + " picture button",
            [level](cairo_t* cr) { paintLevelButton(cr, level, 110, 70); }));
  }
  add(pic("images/loadingbg.png", 480, 320, "loading screen, English", [](cairo_t* cr) { paintLoading(cr, "en"); }));
  add(pic("images/loading_zhtw.png", 480, 320, "loading screen, traditional Chinese",
          [](cairo_t* cr) { paintLoading(cr, "zhtw"); }));
  add(pic("images/loading_zhcn.png", 480, 320, "loading screen, simplified Chinese",
          [](cairo_t* cr) { paintLoading(cr, "zhcn"); }));
  // The pictures with words, in every language: the plain name is the English one, the game
  // draws "images/<lang>/NAME" in its place for the two Chinese codes.
  auto inEveryLanguage = [&](const std::string& name, const std::string& shows,
                             std::function<void(cairo_t*, std::string_view)> paint) {
    // One call adds a picture for each language, all 480 by 320, with the language's name added to
    // the description.
    for (const PictureLanguage& l : kPictureLanguages) {
      // A language with an empty folder gets the plain path, so "tutorial3.png" becomes
      // "images/tutorial3.png"; the others get "images/<folder>/tutorial3.png".
      std::string path = l.folder.empty() ? "images/" + name : "images/" + std::string(l.folder) + "/" + name;
      // Both captures are needed: `paint` is a parameter of this lambda and `l` a loop variable,
      // and neither lives until the picture is drawn.
      add(pic(path, 480, 320, shows + " (" + std::string(l.name) + ")",
              [paint, code = l.code](cairo_t* cr) { paint(cr, code); }));
    }
  };
  inEveryLanguage("tutorial3.png", "tutorial: orders, patience, money, credits for the shop",
                  [](cairo_t* cr, std::string_view lang) { paintTutorial(cr, 3, lang); });
  inEveryLanguage("tutorial1.png", "tutorial: cutting, frying by itself, stirring, fire off, plating, the bin",
                  [](cairo_t* cr, std::string_view lang) { paintTutorial(cr, 1, lang); });
  inEveryLanguage("tutorial2.png", "tutorial: serving dishes, opening and serving beer, the cockroach",
                  [](cairo_t* cr, std::string_view lang) { paintTutorial(cr, 2, lang); });
  // Number 0 selects the signing tutorial; 1 to 3 are the kitchen pages and match their file
  // names.
  inEveryLanguage("tutorial_sign.png", "tutorial: stamping books and combing Rilva's hair",
                  [](cairo_t* cr, std::string_view lang) { paintTutorial(cr, 0, lang); });
  add(pic("images/pause_bg.png", 404, 205, "pause panel", paintPausePanel));
  inEveryLanguage("gameover.png", "game-over picture behind the results",
                  [](cairo_t* cr, std::string_view lang) { paintGameOver(cr, 480, 320, lang); });
  add(pic("images/rilva_score.png", 125, 150, "Rilva with a score board",
          [](cairo_t* cr) { paintRilvaBadge(cr, 125, 150, false); }));
  add(pic("images/rilva_good.png", 78, 103, "Rilva giving a thumbs up",
          [](cairo_t* cr) { paintRilvaBadge(cr, 78, 103, true); }));
  add(pic("images/generic_mask.png", 400, 400, "clipping mask: white is shown", [](cairo_t* cr) { paintMask(cr, 400, 400); }));
  add(pic("images/test_banner.png", 480, 41, "test build banner", [](cairo_t* cr) { paintTestBanner(cr, 480, 41); }));
  add(pic("images/logo.png", 93, 22, "the stall's logo", [](cairo_t* cr) { paintGameLogo(cr, 93, 22); }));
  add(pic("images/icon.png", 64, 64, "the window's icon", [](cairo_t* cr) { paintAppIcon(cr, 64, 64); }));
  add(pic("images/kestrane.png", 90, 30, "developer's logo link", [](cairo_t* cr) { paintDeveloperLogo(cr, 90, 30, false); }));
  add(pic("images/kestrane_logo.png", 480, 320, "developer's splash logo",
          [](cairo_t* cr) { paintDeveloperLogo(cr, 480, 320, true); }));
  add(pic("images/orlenby_s_logo.png", 90, 30, "partner's logo link", [](cairo_t* cr) { paintPartnerLogo(cr, 90, 30, false); }));
  add(pic("images/orlenby_logo.png", 480, 320, "partner's splash logo",
          [](cairo_t* cr) { paintPartnerLogo(cr, 480, 320, true); }));
  add(pic("images/btn_select.png", 20, 20, "wall tile stretched into the menu's walls",
          [](cairo_t* cr) { paintWall(cr, 20, 20); }));

  // Buttons.
  buttonPair(m, "images/button.png", "images/button-over.png", 80, 30, "short button",
             [](cairo_t* cr, bool p) { paintPlainButton(cr, 80, 30, p); });
  buttonPair(m, "images/button_long.png", "images/button-over_long.png", 180, 35, "long button",
             [](cairo_t* cr, bool p) { paintPlainButton(cr, 180, 35, p); });
  // Painters that already take a context and a pressed flag go in directly; those that also need a
  // size or an icon name are wrapped in a lambda.
  buttonPair(m, "images/closebtn.png", "images/closebtn-over.png", 44, 44, "close button", paintCloseButton);
  buttonPair(m, "images/big_exit_n.png", "images/big_exit_s.png", 120, 120, "pause screen exit button", paintBigExit);
  buttonPair(m, "images/button_pause_n.png", "images/button_pause_s.png", 23, 23, "pause button", paintPauseButton);
  buttonPair(m, "images/button_off.png", "images/button_off-over.png", 53, 39, "fire-off button", paintFireOffButton);
  buttonPair(m, "images/small_lang_n.png", "images/small_lang_s.png", 33, 33, "language button",
             [](cairo_t* cr, bool p) { paintSmallIcon(cr, "lang", p); });
  buttonPair(m, "images/small_setup_n.png", "images/small_setup_s.png", 33, 33, "account set-up button",
             [](cairo_t* cr, bool p) { paintSmallIcon(cr, "setup", p); });
  // The frame order is a contract with the painter: 0 and 1 are sound on, 2 and 3 sound off, and
  // the odd one of each pair is pressed.
  add(sheet("images/big_sound.png", 120, 120, 4, "pause screen sound toggle: on, on pressed, off, off pressed",
            paintBigSound));
  add(sheet("images/small_sound.png", 33, 33, 4, "menu sound toggle: on, on pressed, off, off pressed",
            paintSmallSound));

  // The kitchen.
  for (int tier = 1; tier <= 9; ++tier) {
    // The first wok's file has no number, so tier 1 is "wok.png" and tier 2 "wok_2.png". Spatulas
    // are numbered from 1.
    std::string path = tier == 1 ? "images/wok.png" : "images/wok_" + std::to_string(tier) + ".png";
    add(pic(path, kWokWidth[tier - 1], kWokHeight[tier - 1], kWokNames[tier - 1],
            [tier](cairo_t* cr) { paintWok(cr, tier, kWokWidth[tier - 1], kWokHeight[tier - 1]); }));
  }
  // The limit matches the ten blade and ten handle colours that paintSpatula() indexes by tier -
  // 1. Add a colour to both lists before raising it.
  for (int tier = 1; tier <= 10; ++tier) {
    add(pic("images/spatula_" + std::to_string(tier) + ".png", 55, 65, "spatula, grade " + std::to_string(tier),
            [tier](cairo_t* cr) { paintSpatula(cr, tier); }));
  }
  add(pic("images/knife.png", 50, 31, "cleaver", [](cairo_t* cr) { paintKnife(cr, false); }));
  add(pic("images/knife_2.png", 50, 31, "gold cleaver", [](cairo_t* cr) { paintKnife(cr, true); }));
  // Both boards share one painter and differ only in the gold flag. Neither has a sequence, as the
  // two frames are states and not an animation.
  add(sheet("images/cuttingboard.png", 79, 41, 2, "cutting board: free, busy",
            [](cairo_t* cr, int f) { paintCuttingBoard(cr, f, false); }));
  add(sheet("images/cuttingboard_knife2.png", 79, 41, 2, "cutting board with the gold knife's rack: free, busy",
            [](cairo_t* cr, int f) { paintCuttingBoard(cr, f, true); }));
  // Sequence frames 1 and 2 reach paintFire() as 0 and 1, which swaps the tall and short flames.
  add(sheet("images/fire.png", 58, 16, 2, "gas flame under a wok", paintFire, {{"fire", {1, 2}, 200, true}}));
  add(sheet("images/stars.png", 63, 48, 2, "sparkle: the food is ready", paintStars, {{"stars", {1, 2}, 400, true}}));
  // Frame 1 is the capped bottle, 2 to 6 show the cap flying off and the foam rising. Repeating 6
  // holds the last picture for the final four of the nine steps.
  add(sheet("images/beer.png", 33, 83, 6, "beer bottle: closed, then the cap comes off and it foams", paintBeer,
            {{"open", {1, 2, 3, 4, 5, 6, 6, 6, 6}, 800, false}}));
  add(pic("images/bottle_opener.png", 33, 29, "bottle opener", paintOpener));
  add(sheet("images/cock.png", 30, 20, 2, "cockroach: running, squashed", paintCockroach));

  // Food.
  for (const FoodStrip& f : kWokFood) {
    std::string dish = f.dish;
    // The name is copied into a string and the sizes into `f`, so the painter draws at exactly the
    // frame size the table announces.
    add(sheet("images/food/" + dish + "_sprite.png", f.w, f.h, 4, dish + " in the wok, raw to done",
              [dish, f](cairo_t* cr, int frame) { paintWokFood(cr, dish, f.w, f.h, frame); }));
  }
  // Gives each burnt mark its own fixed number, clam 1 up to noodle 6, so a mark gets the same
  // seed in every run.
  int seed = 1;
  for (const Mark& mk : kBurntMarks) {
    std::string food = mk.food;
    add(pic("images/food/" + food + "_dirt.png", mk.w, mk.h, "burnt mark over " + food,
            [mk, s = seed++](cairo_t* cr) { paintDirt(cr, mk.w, mk.h, s); }));
  }
  // Here a frame number picks a dish, not a moment in time, so there is no sequence to play.
  add(sheet("images/food/done_sprite.png", 63, 31, 12, "plated dishes, one a frame", paintPlatedDish));
  // Repeating the last frame number makes the animal rest in that pose before the loop starts
  // again; the crab and shrimp below do the same.
  add(sheet("images/food/raw_lobster.png", 78, 62, 3, "raw lobster waving", paintRawLobster,
            {{"raw", {1, 2, 3, 3}, 1000, true}}));
  add(sheet("images/food/raw_crab.png", 83, 79, 2, "raw crab waving its claws", paintRawCrab,
            {{"raw", {1, 2, 2}, 1000, true}}));
  add(sheet("images/food/raw_shrimp.png", 95, 66, 2, "raw shrimp wriggling", paintRawShrimp,
            {{"raw", {1, 2, 2}, 1000, true}}));
  add(pic("images/food/raw_clam.png", 70, 45, "raw clams (also the clam order)", [](cairo_t* cr) { paintRawClam(cr, 70, 45); }));
  add(pic("images/food/raw_rice.png", 32, 28, "a bowl of raw rice", [](cairo_t* cr) { paintRawRice(cr, 32, 28); }));
  add(pic("images/food/raw_noodle.png", 32, 28, "a nest of raw noodles", [](cairo_t* cr) { paintRawNoodle(cr, 32, 28); }));
  for (const OrderPicture& o : kOrders) {
    std::string dish = o.dish;
    add(pic("images/food/order_" + dish + ".png", o.w, o.h, "order: " + dish,
            [dish, o](cairo_t* cr) { paintOrder(cr, dish, o.w, o.h); }));
  }
  add(pic("images/food/crab.png", 60, 44, "a cooked crab falling in the main menu",
          [](cairo_t* cr) { paintMenuFood(cr, "crab", 60, 44); }));
  add(pic("images/food/shrimp.png", 50, 50, "a cooked shrimp falling in the main menu",
          [](cairo_t* cr) { paintMenuFood(cr, "shrimp", 50, 50); }));
  add(pic("images/food/clam.png", 40, 40, "a clam falling in the main menu",
          [](cairo_t* cr) { paintMenuFood(cr, "clam", 40, 40); }));

  // People.
  for (std::string_view g : kGuests) {
    std::string guest(g);
    // The first call also builds the cached layouts of all guests, kitchen and fan. A name in
    // kGuests that the guest table lacks throws here and stops the whole manifest.
    GuestSheet c = customerSheet(guest);
    add(sheet("images/people/" + guest + ".png", c.frameWidth, c.frameHeight, c.frames,
              guest + " at a table: idle, ordering, angry, complaining, eating each food, drinking",
              [guest](cairo_t* cr, int f) { paintCustomer(cr, guest, f); }, c.sequences, c.sheetWidth,
              c.sheetHeight));
    // The fan sheet has its own frame size, count and sequences. guestG, for one, is 185 by 124 in
    // the kitchen and 257 by 125 here.
    GuestSheet s = fanSheet(guest);
    add(sheet("images/sign/" + guest + ".png", s.frameWidth, s.frameHeight, s.frames,
              guest + " as a fan: idle, asking, happy with a signed book, posing for a photo",
              [guest](cairo_t* cr, int f) { paintFan(cr, guest, f); }, s.sequences, s.sheetWidth, s.sheetHeight));
  }
  // "hair" plays frames 4 down to 1, while "normal" and "smile" stay within 5 to 8. The fixed 1024
  // by 1024 sheet puts five frames in the first row and three in the second.
  add(sheet("images/sign/rilva.png", 197, 261, 8, "Rilva at the signing table: messy hair combed neat, then smiling",
            paintSignRilva,
            {{"normal", {5, 6}, 3000, true}, {"smile", {5, 6, 7, 8}, 300, false}, {"hair", {4, 3, 2, 1}, 800, false}},
            1024, 1024));
  // A width of 256 holds two frames of 112, so the five books take three rows, 261 units of the
  // 512 high.
  add(sheet("images/sign/book_sprite.png", 112, 87, 5, "Rilva's book: unstamped, then one to four stamps", paintBook,
            {{"book_sprite", {1, 2, 3, 4, 5}, 1000, false}}, 256, 512));
  add(pic("images/sign/stamp.png", 34, 45, "signature stamp", paintStamp));
  add(pic("images/sign/newPlate.png", 80, 38, "plate for the signed book", paintSignPlate));
  add(pic("images/sign/doneBook.png", 80, 44, "signed book", paintDoneBook));
  // The empty sequence list is there only to reach the sheet size. A width of 100 allows one
  // column, so the two frames are stacked: 2 x 81 = 162.
  add(sheet("images/sign/comb.png", 100, 81, 2, "comb: at rest, in the hand", paintComb, {}, 100, 162));
  add(pic("images/sign/order_book.png", 54, 41, "request: a signed book", paintBookBubble));
  add(pic("images/sign/order_camera.png", 46, 38, "request: a photo", paintCameraBubble));

  // Names and sizes come from the skeleton's own part list, so a part added there gets its picture
  // without a change here.
  for (const RilvaPart& part : rilvaParts()) {
    std::string name = part.name;
    add(pic("images/rilva/" + name + ".png", part.width, part.height, "Rilva's " + name + " (dance skeleton part)",
            [name](cairo_t* cr) { paintRilvaPart(cr, name); }));
  }
  // Filled in by hand because it is the table's one data file and none of the helpers sets that
  // kind.
  Asset skeleton;
  skeleton.path = "images/rilva/skeleton.json";
  skeleton.kind = AssetKind::Data;
  skeleton.shows = "Rilva's skeleton and its \"dance\" animation";
  skeleton.data = rilvaSkeletonJson;
  add(std::move(skeleton));

  // Sounds.
  add(sound("sound/tapsound.mp3", "button tap", tapSound));
  add(sound("sound/chop.mp3", "knife chop, also the stamp", chopSound));
  add(sound("sound/frying_food.mp3", "food hits the hot wok", fryingFoodSound));
  add(sound("sound/fry2.mp3", "a stir", stirSound));
  add(sound("sound/turnoff_fire.mp3", "the flame turned off", fireOffSound));
  add(sound("sound/bottleopen.mp3", "beer opened", bottleOpenSound));
  add(sound("sound/eating.mp3", "customers eating", eatingSound));
  add(sound("sound/toast.mp3", "glasses toast", toastSound));
  add(sound("sound/wrong.mp3", "wrong buzz", wrongSound));
  add(sound("sound/deadcock.mp3", "squashed cockroach", cockroachSound));
  add(sound("sound/street_rest.mp3", "street ambience with a light tune, seamless loop", streetLoop));
  return m;
}

}  // namespace

// The local static is built on the first call, and C++ makes other threads wait until it is ready.
// If building throws, the next call tries again.
const std::vector<Asset>& manifest() {
  static const std::vector<Asset> table = buildManifest();
  return table;
}

const Asset* findAsset(const std::string& path) {
  for (const Asset& a : manifest()) {
    if (a.path == path) return &a;
  }
  return nullptr;
}

std::string scaledPath(const std::string& path, int scale) {
  if (scale == 1) return path;
  auto dot = path.rfind('.');
  return path.substr(0, dot) + "@" + std::to_string(scale) + "x" + path.substr(dot);
}

// Sorts the table into three lists by kind. The ordered JSON type keeps keys as inserted, so the
// same table gives the same text each time.
std::string manifestJson() {
  nlohmann::ordered_json images = nlohmann::ordered_json::array(), sounds = nlohmann::ordered_json::array(),
                         data = nlohmann::ordered_json::array();
  for (const Asset& a : manifest()) {
    nlohmann::ordered_json j;
    j["path"] = a.path;
    j["shows"] = a.shows;
    if (a.kind == AssetKind::Picture) {
      // Sizes are for the whole sheet at scale 1; a reader multiplies them by the scale of the
      // file it loads.
      j["width"] = a.width();
      j["height"] = a.height();
      j["scales"] = {1, 2, 4};
      if (a.isSheet()) {
        j["frameWidth"] = a.frameWidth;
        j["frameHeight"] = a.frameHeight;
        j["frames"] = a.frames;
        // Written out so that a reader needn't repeat the column rule. Counting from 1, frame n
        // sits in column (n - 1) % columns and row (n - 1) / columns.
        j["columns"] = a.columns();
        nlohmann::ordered_json seqs = nlohmann::ordered_json::object();
        // Keyed by name, so two sequences of one sheet can't share a name: the later would replace
        // the earlier.
        for (const Sequence& s : a.sequences) {
          seqs[s.name] = {{"frames", s.frames}, {"durationMs", s.durationMs}, {"loop", s.loop}};
        }
        // Sheets whose frames are plain states, such as the cutting board, get no "sequences" key
        // at all, so a reader must allow for its absence.
        if (!a.sequences.empty()) j["sequences"] = seqs;
      }
      images.push_back(j);
    } else {
      (a.kind == AssetKind::Sound ? sounds : data).push_back(j);
    }
  }
  nlohmann::ordered_json root;
  root["note"] = "Sheets: frames run left to right, then top to bottom, `columns` to a row; "
                 "\"@2x\" and \"@4x\" files are drawn at two and four times the size.";
  root["images"] = images;
  root["sounds"] = sounds;
  root["data"] = data;
  // Indents by one space and ends the text with a newline.
  return root.dump(1) + "\n";
}

}  // namespace stallora::artbake
