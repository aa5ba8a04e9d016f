/*
 * Repairs the language code in place, turns a tilt reading into a gravity vector and decides on
 * the notice, from the arguments alone.
 */
#include "scenes/menus/menu_rules.h"

#include <string>

namespace stallora::menus {

bool fixLanguageRecord(game::Record& language) {
    // A record that is no object becomes an empty one, so it takes the missing `lang` path and
    // ends as "zhtw", not "en".
    if (!language.is_object()) language = game::Record::object();
    auto it = language.find("lang");
    if (it == language.end() || it->is_null()) {
        language["lang"] = "zhtw";
        return true;
    }
    if (it->is_string()) {
        const std::string& code = it->get_ref<const std::string&>();
        if (code == "zhtw" || code == "zhcn" || code == "en") return false;
    }
    language["lang"] = "en";
    return true;
}

// A reading of (-1, 0.5) gives (-4.9, 1).
platform::Point tiltGravity(double xGravity, double yGravity) { return {-kEarthGravity * yGravity, -1 * xGravity}; }

bool showsNotice(bool isAndroid, bool zarvik, bool alreadyShown) { return isAndroid && !zarvik && !alreadyShown; }

}  // namespace stallora::menus
