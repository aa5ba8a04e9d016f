// The language choice: "startlanguage" on the first start (then the login) and "language" from
// the main menu (then back through "loadmainmenu"). Three buttons; the first release saves a
// language record holding only the chosen `lang` and leaves. There is no way back without a choice.
#pragma once

#include <string>

#include "platform/display/node.h"
#include "platform/scene_manager.h"

namespace stallora::menus {

struct LanguageButton {
    const char* id;
    const char* label;
    const char* code;
    bool chinese;  // its label needs the font with Chinese glyphs
};

// Top to bottom.
inline constexpr LanguageButton kLanguageButtons[] = {
    {"zhtwButton", "繁體中文", "zhtw", true},
    {"zhcnButton", "简体中文", "zhcn", true},
    {"englishButton", "ENGLISH", "en", false},
};

struct LanguageLayout {
    static constexpr double kButtonWidth = 300, kButtonHeight = 55;
    static constexpr double kButtonStep = 70;  // centre to centre; the middle one at the centre
    static constexpr double kLabelSize = 24;
};

class LanguageChoice : public platform::Scene {
public:
    // `next`: the scene a choice leads to.
    explicit LanguageChoice(std::string next) : next_(std::move(next)) {}
    void build(platform::Group& view) override;
    // Prints "Destory" and removes the scene's group.
    void clean() override;

private:
    void choose(const LanguageButton& button);

    std::string next_;
    bool chosen_ = false;
    platform::Handle<platform::Group> view_;
};

// The two scenes: "startlanguage" leads to "login", "language" to "loadmainmenu".
platform::SceneFactory languageChoiceScene(const char* next);

}  // namespace stallora::menus
