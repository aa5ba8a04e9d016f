/*
 * Runs the main menu from the reading of the saved records to the change of scene. setUp loads the
 * totals, language and notice record into members, which build then turns into pictures, buttons
 * and panels. One physics world is shared by the falling food, the logos and the walls, and tilt
 * readings steer its gravity. The buttons that change scene all go through leave, which quiets the
 * moving parts before it asks for the next scene; clean then frees what is left, the music
 * included.
 */
#include "scenes/menus/main_menu.h"

#include "game/ad_banner.h"
#include "game/config.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/scene_flow.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/web_pages.h"
#include "scenes/menus/main_menu_layout.h"
#include "scenes/menus/menu_rules.h"
#include "scenes/menus/menu_sounds.h"
#include "scenes/menus/sound_button.h"
#include "scenes/menus/totals_panels.h"

namespace stallora::menus {

namespace {
using namespace platform;
using L = MainMenuLayout;

constexpr Color kWhite{255, 255, 255, 255};

// One row for a small picture button: its two pictures, its height on the stage and the scene it
// leads to.
struct SmallButton {
    const char* id;
    const char* normal;
    const char* pressed;
    double y;
    const char* scene;
};
constexpr SmallButton kLanguageButton{"language", "images/small_lang_n.png", "images/small_lang_s.png", L::kLanguageY,
                                      "language"};
constexpr SmallButton kSetupButton{"setup", "images/small_setup_n.png", "images/small_setup_s.png", L::kSetupY, "setup"};
}  // namespace

// English texts stand in until setUp knows the saved language, so texts_ is never without values.
MainMenu::MainMenu() : texts_(menuTexts("en")), world_({.scale = L::kUnitsPerMetre}) {}

void MainMenu::setUp() {
    Runtime& rt = runtime();
    // 1. The records; the language record is mended so every later screen finds a known code.
    game::Record settings = game::loadSettings();
    totalScore_ = game::recordInt(settings, "totalScore");
    credits_ = game::recordInt(settings, "point");
    game::Record language = game::loadLanguage();
    // Saved only when the mending changed something: an empty record gains "zhtw", an unknown code
    // such as "fr" becomes "en", and "zhcn" is left alone with no write.
    if (fixLanguageRecord(language)) game::saveTable(language, game::kLanguageFile);
    lang_ = game::recordText(language, "lang");
    game::useFontsFor(lang_);
    texts_ = menuTexts(lang_);
    // A notice record that is missing or is not an object is replaced by a new one and saved at
    // once, so showNoticeOnce has a record it can read and mark.
    if (auto saved = game::loadTable(game::kAlertFile); saved && saved->is_object()) {
        notice_ = *saved;
    } else {
        notice_ = game::newAlertRecord();
        game::saveTable(notice_, game::kAlertFile);
    }
    // 2. The world, and tilt readings a hundred times a second.
    world_.setGravity(0, kEarthGravity);
    // Gravity points straight down at 9.8 until the first tilt reading replaces it.
    world_.start();
    rt.tilt.setRate(L::kTiltRate);
    // 3. Rilva's skeleton and her dance.
    dance_.load(L::kSkeletonScale);
    // 4. The banner.
    if (game::globals().have_ads) game::showAd("banner");
}

void MainMenu::build(Group& view) {
    Runtime& rt = runtime();
    view_ = &view;
    newImage(view, kMenuBackground, 480, 320)->name = "background";
    dance_.build(view, L::kSkeletonX, L::kSkeletonY);
    dance_.start();
    food_.build(view);
    if (game::globals().zarvik) {
        auto label = newText(view, kSpecialEditionLabel,
                             {.font = game::globals().textFontName, .size = L::kEditionSize, .color = kWhite,
                              .align = TextAlign::Center, .embossed = true});
        label->id = "specialEdition";
        label->x = L::kEditionX;
        label->y = L::kEditionY;
    }
    buildButtons(view);
    buildLogos(view);
    buildWalls(view);
    // The drops start after the logos and walls have joined the world, so the bodies they can land
    // on are already there.
    food_.start();
    // The listener holds this menu by pointer, so it must be removed before the menu goes; leave
    // and clean both do so.
    tiltListener_ = rt.tilt.listeners.add([this](const TiltEvent& reading) {
        Point g = tiltGravity(reading.xGravity, reading.yGravity);
        world_.setGravity(g.x, g.y);
    });
    buildTotals(view);
    showNoticeOnce();
    musicTimer_ = rt.timers.start(L::kMusicDelayMs, [this](const TimerEvent&) {
        // Forgotten as soon as it fires, so clean has no finished timer to cancel.
        musicTimer_ = kNoTimer;
        runtime().audio().playStream(kMenuMusic, {.channel = L::kMusicChannel, .loops = -1});
    });
}

// Places the three long buttons, the two small ones and the sound button. Of these, only play asks
// leave to empty the display first.
void MainMenu::buildButtons(Group& view) {
    const game::Globals& g = game::globals();
    struct LongButton {
        const char* id;
        const char* label;
        double y;
        std::string scene;
        bool clearDisplay;
    };
    // The play button's scene is settled here, when the menu is built. Each handler takes its own
    // copy of the scene name, because this table ends with the function.
    const LongButton longButtons[] = {
        {"play", texts_.play, L::kPlayY, game::levelSelectScene(), true},
        {"shop", texts_.shop, L::kShopY, "new_shop", false},
        {"leaderboard", texts_.leaderboard, L::kLeaderboardY, "leaderboard", false},
    };
    for (const LongButton& b : longButtons) {
        auto button = controls::newButton(
            view, {.id = b.id,
                   .defaultFile = kLongButton,
                   .overFile = kLongButtonPressed,
                   .width = L::kLongButtonWidth,
                   .height = L::kLongButtonHeight,
                   .label = b.label,
                   .labelStyle = {.font = g.textFontName, .size = L::kLongLabelSize, .color = kWhite, .embossed = true},
                   .onRelease = [this, scene = b.scene, clear = b.clearDisplay](controls::Button&) {
                       leave(scene, clear);
                   }});
        button->x = L::kLongButtonX;
        button->y = b.y;
    }
    for (const SmallButton* b : {&kLanguageButton, &kSetupButton}) {
        auto button = controls::newButton(view, {.id = b->id,
                                                 .defaultFile = b->normal,
                                                 .overFile = b->pressed,
                                                 .width = L::kSmallButtonSize,
                                                 .height = L::kSmallButtonSize,
                                                 .onRelease = [this, scene = std::string(b->scene)](controls::Button&) {
                                                     leave(scene, false);
                                                 }});
        button->x = L::kSmallButtonX;
        button->y = b->y;
    }
    // The sound button sits between the other two, at -45 between -85 and -5. It handles its own
    // touches and never calls leave.
    auto sound = newSoundButton(view, L::kSmallButtonSize);
    sound->x = L::kSmallButtonX;
    sound->y = L::kSoundY;
}

void MainMenu::buildLogos(Group& view) {
    const game::Config& c = game::config();
    struct Logo {
        const char* id;
        const char* picture;
        double y;
        std::string url;
    };
    // On Android the developer's logo opens the developer's page in the market.
    const Logo logos[] = {
        {"developerLogo", kDeveloperLink, L::kDeveloperLogoY,
         game::globals().isAndroid ? c.linkDeveloperMarket : c.linkDeveloper},
        {"partnerLogo", kPartnerLink, L::kPartnerLogoY, c.linkPartner},
    };
    for (const Logo& l : logos) {
        auto logo = newImage(view, l.picture, L::kLogoWidth, L::kLogoHeight);
        logo->id = l.id;
        logo->x = L::kLogoX;
        logo->y = l.y;
        logo->tapListener = [this, url = l.url](const TapEvent&) {
            openLink(url);
            return true;
        };
        // A static body holds the logo still while falling food can strike it and come to rest on
        // it.
        world_.addBody(logo, {.type = physics::BodyType::Static, .friction = L::kLogoFriction});
    }
}

// Rings the screen with static walls just out of sight. On a 480 by 320 screen the floor's centre
// is at y 175, so its top is 10 units below the edge; the ceiling is at -275, leaving room above
// the screen for food. The side walls stand at x 255 and -255 and are 960 high, so they reach past
// the ceiling.
void MainMenu::buildWalls(Group& view) {
    const ContentArea& screen = runtime().content();
    double w = screen.width, h = screen.height, t = L::kWallThickness;
    struct Wall {
        const char* name;
        double width, height, x, y;
    };
    const Wall walls[] = {
        {"floor", w, t, 0, h / 2 + L::kFloorBelow},
        {"ceiling", w, t, 0, -h / 2 - L::kCeilingAbove},
        {"rightWall", t, h * L::kSideScreens, w / 2 + L::kSideBeyond, 0},
        {"leftWall", t, h * L::kSideScreens, -w / 2 - L::kSideBeyond, 0},
    };
    for (const Wall& wall : walls) {
        auto picture = newImage(view, kWallPicture, wall.width, wall.height);
        picture->name = wall.name;
        picture->x = wall.x;
        picture->y = wall.y;
        world_.addBody(picture, {.type = physics::BodyType::Static, .friction = L::kWallFriction});
    }
}

// Shows the totals as setUp read them; nothing here refreshes them while the menu is open.
void MainMenu::buildTotals(Group& view) {
    buildTotalsPanels(view, {{"totalScore", texts_.totalScore, totalScore_, L::kTotalScoreY},
                             {"credits", texts_.credits, credits_, L::kCreditsY}});
}

void MainMenu::showNoticeOnce() {
    const game::Globals& g = game::globals();
    if (!showsNotice(g.isAndroid, g.zarvik, game::recordBool(notice_, "isDialogShow"))) return;
    // Saved before it shows: leaving at once must not bring it back on the next visit.
    notice_["isDialogShow"] = true;
    game::saveTable(notice_, game::kAlertFile);
    alert::showAlert("", noticeText(lang_), {texts_.ok});
}

// Opening a page does not go through leave, so the menu stays built and its food, dance and music
// are not stopped here.
void MainMenu::openLink(const std::string& url) {
    runtime().audio().play(kTapSound);
    services::webPages().open(url);
}

void MainMenu::leave(const std::string& scene, bool clearDisplay) {
    // Only the first call counts: leaving_ is never set back, so a second tap before the scene
    // changes cannot ask for another scene or stop things twice.
    if (leaving_) return;
    leaving_ = true;
    Runtime& rt = runtime();
    rt.audio().play(kTapSound);
    // The drops stop before the food is removed, so no new piece can appear after the clearing.
    // The music is left playing until clean.
    food_.stop();
    food_.removeAll();
    dance_.stop();
    rt.tilt.listeners.remove(tiltListener_);
    tiltListener_ = kNoListener;
    if (clearDisplay && view_) view_->removeChildren();
    rt.scenes.gotoScene(scene);
}

// Repeats the stops made in leave, so a scene change that did not come through there is covered
// too. After leave, tiltListener_ is already kNoListener.
void MainMenu::clean() {
    Runtime& rt = runtime();
    food_.stop();
    dance_.stop();
    world_.stop();
    rt.tilt.listeners.remove(tiltListener_);
    rt.timers.cancel(musicTimer_);  // a start still pending (left within the first second)
    musicTimer_ = kNoTimer;
    game::cleanGroups(Handle<Node>(view_));
    world_.removeAllBodies();
    // The channel is stopped before the stream is released, so the music is not freed while it is
    // still playing.
    rt.audio().stop(L::kMusicChannel);
    rt.audio().release(kMenuMusic);
}

}  // namespace stallora::menus
