// The main menu's texts in the three languages.
#pragma once

#include <string>

namespace stallora::menus {

struct MenuTexts {
    const char* ok;
    const char* play;
    const char* shop;
    const char* leaderboard;
    const char* totalScore;
    const char* credits;
};

// By language code; English for any other value.
const MenuTexts& menuTexts(const std::string& lang);

// The one-time notice about the special edition; it names the credits in its own language.
std::string noticeText(const std::string& lang);

// The Zarvik edition's label, spelt as the edition has always shown it.
inline constexpr const char* kSpecialEditionLabel = "Speical Edition";

}  // namespace stallora::menus
