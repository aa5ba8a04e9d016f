/*
 * Draws one page of level buttons from the kZarvikLevels table and keeps their text and enabled
 * state in step with the unlock rules. setUp loads the records and makes the LevelUnlocks over
 * them; it must run before build, which dereferences `texts_` and `unlocks_`. A release comes back
 * through touchLevel with the button's index. The unlock object decides what the touch means, and
 * the scene then opens the level, does nothing more, or redraws and saves after a purchase.
 */
#include "scenes/menus/zarvik_level_select.h"

#include "game/backdrop.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/runtime.h"
#include "scenes/menus/level_select_frame.h"
#include "scenes/shop/spending.h"
#include "scenes/shop/store_seller.h"

namespace stallora::menus {

namespace {
using namespace platform;
namespace Z = zarvik_layout;
}  // namespace

// Only "zhcn" has a picture of its own; "zhtw" and "en" share the other.
std::string zarvikLevelsPicture(const std::string& lang) {
    return lang == "zhcn" ? "images/zkbg_level_zhcn.png" : "images/zkbg_level.png";
}

void ZarvikLevelSelect::setUp() {
    records_ = cloud::loadSyncRecords();
    lang_ = game::loadedLanguage();
    game::useFontsFor(lang_);
    texts_ = &levelSelectTexts(lang_);
    unlocks_ = std::make_unique<LevelUnlocks>(records_);
}

void ZarvikLevelSelect::build(Group& view) {
    view_ = Handle<Group>(&view);
    game::fillBackdrop(view);
    newImage(view, zarvikLevelsPicture(lang_), 480, 320)->name = "background";
    LevelSelectFrame frame = drawLevelSelectFrame(view, *texts_, *unlocks_, {Z::kTitleY, Z::kLinesY});
    creditsLine_ = frame.creditsLine;

    for (std::size_t i = 0; i < kZarvikLevels.size(); ++i) {
        const ZarvikLevel& level = kZarvikLevels[i];
        controls::ButtonOptions options{
            .id = "level" + std::to_string(level.entry.level),
            .defaultFile = level.longButton ? "images/button_long.png" : "images/button.png",
            .overFile = level.longButton ? "images/button-over_long.png" : "images/button-over.png",
            .width = level.longButton ? Z::kLongWidth : Z::kShortWidth,
            .height = level.longButton ? Z::kLongHeight : Z::kShortHeight,
            .label = texts_->play,
            .labelStyle = levelSelectStyle(Z::kLabelSize)};
        // The index is captured by value, as `i` is gone by the time of a release; it picks the
        // same place in kZarvikLevels and `buttons_`.
        options.onRelease = [this, i](controls::Button&) { touchLevel(i); };
        buttons_[i] = controls::newButton(view, options);
        buttons_[i]->x = level.x;
        buttons_[i]->y = level.y;
        // Has to follow the assignment to `buttons_[i]`, through which it writes; it replaces the
        // plain play label given in the options.
        relabel(i);
    }
}

// Asks the unlock rules afresh each time, so one call after a change brings both the text and the
// enabled state up to date.
void ZarvikLevelSelect::relabel(std::size_t index) {
    const LevelEntry& entry = kZarvikLevels[index].entry;
    LevelLabel label = unlocks_->labelOf(entry);
    buttons_[index]->setLabel(labelText(*texts_, label, entry));
    // Level 2 does not even take a touch before its score.
    buttons_[index]->setEnabled(label != LevelLabel::ScoreLock);
}

void ZarvikLevelSelect::touchLevel(std::size_t index) {
    game::playTap();
    const ZarvikLevel& level = kZarvikLevels[index];
    // Called once per release, because the call can itself make the purchase: Unlocked reports one
    // just made.
    switch (unlocks_->touch(level.entry)) {
        case LevelTouch::Play:
            // Set before the scene change: levels 1, 2 and 3 all lead to "tutorial", so the
            // scene's name alone does not tell which was chosen.
            game::globals().level = level.entry.level;
            runtime().scenes.gotoScene(level.scene);
            break;
        case LevelTouch::NotYet:
        case LevelTouch::ShortOfCredits: break;  // the store is closed in this edition
        case LevelTouch::Unlocked:
            // A purchase does not open the level; the button gets its new label, and playing takes
            // another touch.
            relabel(index);
            shop::saveSpending(*records_);
            if (creditsLine_) creditsLine_->setText(shop::creditsLineText(texts_->creditsWord, unlocks_->credits()));
            shop::syncAfterSpending(records_, cloud::SyncVariant::ZarvikLevelSelect);
            break;
    }
}

void ZarvikLevelSelect::clean() { game::cleanGroups(Handle<Node>(view_)); }

}  // namespace stallora::menus
