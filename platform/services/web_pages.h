// Opening a web page (or a store page) outside the game, as a phone hands a link to its browser.
// Desktop form (a run with a window): the system's browser, through SDL_OpenURL, which starts
// "xdg-open" with the address as one argument (no shell). Recorded form (tests, headless runs):
// nothing opens; the address is only kept. Both forms keep every address asked for.
#pragma once

#include <string>
#include <vector>

namespace stallora::platform::services {

enum class WebPagesForm { Desktop, Recorded };

class WebPages {
public:
    // Opens the page; false when the address is refused (it must begin with a scheme such as
    // "http:", so it can never read as an option of the opener) or the system cannot open it.
    bool open(const std::string& url);

    // Every address asked for, refused ones included, in order.
    const std::vector<std::string>& opened() const { return opened_; }

    // Desktop by default when the run has a window, recorded otherwise.
    void setForm(WebPagesForm form) {
        form_ = form;
        formSet_ = true;
    }
    WebPagesForm form() const;

    // Back to a fresh service (a test's start).
    void reset() { *this = WebPages(); }

private:
    std::vector<std::string> opened_;
    WebPagesForm form_ = WebPagesForm::Recorded;
    bool formSet_ = false;
};

// "scheme:" as addresses begin: a letter, then letters, digits, "+", "-" or ".", then ":".
bool hasUrlScheme(const std::string& url);

// The web pages service of the run.
WebPages& webPages();

}  // namespace stallora::platform::services
