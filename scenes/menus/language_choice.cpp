#include "scenes/menus/language_choice.h"

#include "game/backdrop.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/records.h"
#include "platform/controls/button.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/menus/menu_sounds.h"

namespace stallora::menus {

namespace {
using namespace platform;
using L = LanguageLayout;
}  // namespace

void LanguageChoice::build(Group& view) {
    view_ = &view;
    // The tap sound is loaded when first played; the backdrop fills the whole screen.
    game::fillBackdrop(view);
    double y = -L::kButtonStep;
    for (const LanguageButton& choice : kLanguageButtons) {
        controls::ButtonOptions options{
            .id = choice.id,
            .defaultFile = kLongButton,
            .overFile = kLongButtonPressed,
            .width = L::kButtonWidth,
            .height = L::kButtonHeight,
            .label = choice.label,
            // A Latin text font has no Chinese glyphs: those labels take the system font.
            .labelStyle = {.font = choice.chinese ? std::string(kSystemFont) : game::globals().textFontName,
                           .size = L::kLabelSize,
                           .color = {255, 255, 255, 255}},
            .onRelease = [this, &choice](controls::Button&) { choose(choice); },
        };
        auto button = controls::newButton(view, options);
        button->y = y;
        y += L::kButtonStep;
    }
}

void LanguageChoice::choose(const LanguageButton& button) {
    if (chosen_) return;  // the first release leaves; another in the same frame changes nothing
    chosen_ = true;
    runtime().audio().play(kTapSound);
    // A new record, holding only the choice; a failed save is not reported, the game goes on.
    game::saveTable(game::Record{{"lang", button.code}}, game::kLanguageFile);
    consoleLine(std::string("language languageSettings.lang ") + button.code);
    runtime().scenes.gotoScene(next_);
}

void LanguageChoice::clean() {
    consoleLine("Destory");
    game::cleanGroups(Handle<Node>(view_));
}

SceneFactory languageChoiceScene(const char* next) {
    return [next] { return std::make_unique<LanguageChoice>(next); };
}

}  // namespace stallora::menus
