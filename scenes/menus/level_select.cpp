/*
 * Runs the paged level selection. setUp loads the records, the language and the saved page; build
 * draws the frame and three slots, and fillPage puts the page's levels into them. A touch on a
 * slot's button or picture goes to touchLevel, which refreshes the records, asks LevelUnlocks what
 * the touch means, and then plays, opens the picker or saves the purchase. The unlock rules and
 * the seller hold the same records object, so both work on one balance. setUp has to come before
 * build, which dereferences the texts and the unlocks.
 */
#include "scenes/menus/level_select.h"

#include "game/ad_banner.h"
#include "game/backdrop.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/runtime.h"
#include "scenes/menus/level_select_frame.h"
#include "scenes/menus/menu_sounds.h"
#include "scenes/shop/spending.h"

namespace stallora::menus {

namespace {
using namespace platform;
namespace L = level_layout;

constexpr const char* kSlotNames[kSlotsPerPage] = {"slotLeft", "slotCentre", "slotRight"};
}  // namespace

void LevelSelect::setUp() {
    records_ = cloud::loadSyncRecords();
    lang_ = game::loadedLanguage();
    game::useFontsFor(lang_);
    texts_ = &levelSelectTexts(lang_);
    page_ = pages_.validPage(game::recordInt(game::loadLevelPage(), "currentPage"));
    unlocks_ = std::make_unique<LevelUnlocks>(records_);
}

void LevelSelect::build(Group& view) {
    view_ = Handle<Group>(&view);
    game::fillBackdrop(view);
    newImage(view, "images/bg_sub.png", 480, 320)->name = "background";

    creditsLine_ = drawLevelSelectFrame(view, *texts_, *unlocks_, {L::kTitleY, L::kLinesY}).creditsLine;

    if (game::globals().store_open) {
        // The seller is handed the credits line, so it can only be made after the frame has drawn
        // it.
        seller_ = std::make_shared<shop::StoreSeller>(
            shop::SellingScreen{records_, lang_, texts_->creditsWord, creditsLine_, {}});
        seller_->setUpStore();
    }

    for (std::size_t i = 0; i < kSlotsPerPage; ++i) {
        controls::ButtonOptions slot{.defaultFile = kLongButton,
                                     .overFile = kLongButtonPressed,
                                     .width = L::kSlotWidth,
                                     .height = L::kSlotHeight,
                                     .label = texts_->play,
                                     .labelStyle = levelSelectStyle(L::kSlotLabelSize)};
        // The closure keeps the slot's index and not a level, so one button serves each page;
        // touchLevel looks the level up from page_ at the moment of the touch.
        slot.onRelease = [this, i](controls::Button&) { touchLevel(i); };
        slots_[i] = controls::newButton(view, slot);
        slots_[i]->name = kSlotNames[i];
        slots_[i]->x = L::kSlotX[i];
        slots_[i]->y = L::kSlotY;
        TextStyle info = levelSelectStyle(L::kInfoSize);
        info.align = TextAlign::Center;
        info.wrapWidth = L::kInfoWidth;
        infos_[i] = newText(view, "", info);
        infos_[i]->name = "info";
        infos_[i]->x = L::kSlotX[i];
        infos_[i]->y = L::kInfoY;
    }
    fillPage();

    controls::ButtonOptions next{.id = "nextPage",
                                 .defaultFile = "images/button.png",
                                 .overFile = "images/button-over.png",
                                 .width = L::kNextWidth,
                                 .height = L::kNextHeight,
                                 .label = texts_->nextPage,
                                 .labelStyle = levelSelectStyle(L::kNextLabelSize)};
    next.onRelease = [this](controls::Button&) { nextPage(); };
    auto nextButton = controls::newButton(view, next);
    nextButton->x = L::kNextX;
    nextButton->y = L::kNextY;

    if (game::globals().have_ads) game::showAd("banner");
}

void LevelSelect::fillPage() {
    Group& view = *view_;
    // Pictures are made anew for each page, while the slot buttons and info texts are kept and
    // only rewritten. Without this the old page's pictures would stay under the new ones.
    for (auto& picture : pictures_) remove(Handle<Node>(picture));
    auto levels = pages_.onPage(page_);
    for (std::size_t i = 0; i < kSlotsPerPage; ++i) {
        // Twelve levels fill four pages of three, so no slot is hidden now. A thirteenth level
        // would make a fifth page with one used slot and two hidden ones.
        bool used = i < levels.size();
        slots_[i]->isVisible = used;
        infos_[i]->isVisible = used;
        if (!used) continue;
        const LevelEntry& entry = levels[i];
        slots_[i]->id = "level" + std::to_string(entry.level);
        infos_[i]->setText(infoLine(*texts_, entry));
        controls::ButtonOptions picture{.id = "picture" + std::to_string(entry.level),
                                        .defaultFile = levelPicture(entry.level),
                                        .overFile = levelPicture(entry.level),
                                        .width = L::kPictureWidth,
                                        .height = L::kPictureHeight};
        picture.onRelease = [this, i](controls::Button&) { touchLevel(i); };
        pictures_[i] = controls::newButton(view, picture);
        pictures_[i]->name = "picture";
        pictures_[i]->x = L::kSlotX[i];
        pictures_[i]->y = L::kPictureY;
        slots_[i]->setLabel(labelText(*texts_, unlocks_->labelOf(entry), entry));
    }
}

void LevelSelect::nextPage() {
    game::playTap();
    page_ = pages_.nextPage(page_);
    // The page is written at each turn, not on leaving, so the record already holds it however the
    // scene ends.
    game::Record record = game::newLevelPageRecord();
    record["currentPage"] = page_;
    game::saveTable(record, game::kLevelPageFile);
    fillPage();
}

void LevelSelect::touchLevel(std::size_t slot) {
    game::playTap();
    auto levels = pages_.onPage(page_);
    // onPage can return fewer levels than there are slots; this keeps the index inside the span.
    if (slot >= levels.size()) return;
    const LevelEntry& entry = levels[slot];
    // Refreshed before the rules are asked, because touch reads the credits and store keys
    // straight from these records.
    shop::refreshRecords(*records_);
    switch (unlocks_->touch(entry)) {
        case LevelTouch::Play:
            game::globals().level = entry.level;
            runtime().scenes.gotoScene("tutorial");
            break;
        case LevelTouch::NotYet: break;
        case LevelTouch::ShortOfCredits:
            // The seller is made in build only if the store was open then, so the flag alone does
            // not prove that there is one.
            if (game::globals().store_open && seller_) seller_->openPicker(*view_);
            break;
        case LevelTouch::Unlocked:
            // touch has already taken the price and set the key in memory. The records are saved
            // before the sync, and the credits line is rewritten from the reduced balance.
            slots_[slot]->setLabel(texts_->play);
            shop::saveSpending(*records_);
            if (creditsLine_) creditsLine_->setText(shop::creditsLineText(texts_->creditsWord, unlocks_->credits()));
            shop::syncAfterSpending(records_);
            break;
    }
}

void LevelSelect::clean() { game::cleanGroups(Handle<Node>(view_)); }

}  // namespace stallora::menus
