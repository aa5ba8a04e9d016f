/*
 * Records each address asked for, checks that it has a scheme, and then either passes it to SDL
 * or, in the recorded form, stops there and reports success.
 */
#include "platform/services/web_pages.h"

#include <SDL.h>

#include <cctype>

#include "platform/log.h"
#include "platform/runtime.h"

namespace stallora::platform::services {

// Something must follow the colon, so "http:" alone is refused. The casts to unsigned char matter
// because the character tests are undefined for negative values.
bool hasUrlScheme(const std::string& url) {
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i + 1 < url.size();
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

WebPagesForm WebPages::form() const {
    if (formSet_) return form_;
    Runtime* rt = Runtime::current();
    return rt && rt->hasWindow() ? WebPagesForm::Desktop : WebPagesForm::Recorded;
}

bool WebPages::open(const std::string& url) {
    // Recorded before the check, so that refused addresses appear in opened() too.
    opened_.push_back(url);
    if (!hasUrlScheme(url)) {
        consoleLine("web page: refused an address without a scheme");
        return false;
    }
    if (form() == WebPagesForm::Recorded) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        consoleLine(std::string("web page: cannot open it: ") + SDL_GetError());
        return false;
    }
    return true;
}

WebPages& webPages() {
    static WebPages pages;
    return pages;
}

}  // namespace stallora::platform::services
