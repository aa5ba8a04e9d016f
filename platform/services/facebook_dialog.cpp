/*
 * Builds the sign-in dialog and turns what is typed into a FacebookUser. The fields and buttons
 * lead into two shared closures: logIn checks the name and fills in the user, and close removes
 * the dialog and then calls done. The closures hold handles to the nodes and test them first, so a
 * press or key that arrives after the dialog has gone does nothing. A dialog removed from outside
 * never calls done.
 */
#include "platform/services/facebook_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/button.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/service_dialog.h"

namespace stallora::platform::services {

namespace {
constexpr const char* kLayerName = "facebook";
constexpr Color kBlue{59, 89, 152, 255};
constexpr Color kInk = kDialogInk;
constexpr double kPanelWidth = 280, kPanelHeight = 200;

// "Kim Lee" → "kim.lee": what a user name looks like when the person gives none.
std::string userNameFrom(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        // Runs of spaces give one dot and other ASCII marks are dropped, so "Kim  Lee!" also
        // becomes "kim.lee". Bytes from 0x80 up are kept as they are, so UTF-8 letters stay whole.
        // A name of marks alone gives an empty result.
        if (std::isalnum(c)) out += char(std::tolower(c));
        else if (c == ' ' && !out.empty() && out.back() != '.') out += '.';
        else if (c >= 0x80) out += char(c);
    }
    while (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

// The id depends on the user name alone, so signing in again under the same name gives the same
// player. The multiplication wraps around, which is well defined for unsigned numbers.
std::string idFrom(const std::string& username) {
    // A stable 15-digit id per user name, like Facebook's numeric ids.
    unsigned long long h = 1469598103934665603ULL;
    for (unsigned char c : username) h = (h ^ c) * 1099511628211ULL;
    std::string digits = std::to_string(h % 100000000000ULL);
    // The remainder has at most 11 digits, so the subtraction cannot go below zero. A remainder of
    // 42 is padded with nine zeros to 11 digits, and with the prefix makes 15.
    return "1000" + std::string(11 - digits.size(), '0') + digits;
}

}  // namespace

Handle<Group> openFacebookDialog(const FacebookUser& last, const std::vector<std::string>& permissions,
                                 std::function<void(std::optional<FacebookUser>)> done) {
    Runtime& rt = runtime();
    // The dialog is the platform's, not the screen's: its fields keep working if the screen
    // underneath changes (their listeners go with the fields).
    OwnerScope platformOwned(kNoOwner);
    auto dialog = newServiceDialog(rt, {kLayerName, "facebookDialog", kPanelWidth, kPanelHeight, kBlue, "facebook"});
    // The wording depends only on whether the list is empty; which permissions are in it is not
    // looked at.
    std::string asked = permissions.empty() ? "your public profile" : "your profile and to post for you";
    auto note = newText(*dialog, "Stallora asks for " + asked, dialogTextStyle(11, kInk, TextAlign::Center));
    note->y = -60;

    auto field = [&](const char* label, const std::string& text, double y, const char* fieldId,
                     controls::FieldKind kind) {
        auto l = newText(*dialog, label, dialogTextStyle(12, kInk));
        l->anchorX = 0;
        // Measured from the panel's centre: -280 / 2 + 16 = -124, 16 units inside the left border.
        l->x = -kPanelWidth / 2 + 16;
        l->y = y;
        auto f = controls::newTextField(*dialog, {.id = fieldId, .width = 160, .height = 26, .text = text,
                                                  .style = dialogTextStyle(14, kInk), .kind = kind});
        f->x = 45;
        f->y = y;
        return f;
    };
    auto name = field("Name", last.name, -28, "facebookName", controls::FieldKind::Name);
    auto user = field("User name", last.username, 8, "facebookUsername", controls::FieldKind::Username);
    controls::setKeyboardFocus(name.get());

    // The closures are copied into several handlers; the shared pointer lets them all use one
    // done.
    auto finish = std::make_shared<std::function<void(std::optional<FacebookUser>)>>(std::move(done));
    Handle<Group> self = dialog;
    auto close = [self, finish](std::optional<FacebookUser> result) {
        // The handle is empty once the dialog has been removed, so done runs at most once, even if
        // both buttons are pressed.
        if (!self) return;
        // Focus is taken away while the fields still exist, and the dialog is gone before done
        // runs, so done may open another one.
        controls::setKeyboardFocus(nullptr);
        remove(Handle<Node>(self));
        if (*finish) (*finish)(std::move(result));
    };
    auto logIn = [name, user, close]() {
        if (!name || !user) return;
        std::string n = name->text();
        // The dialog stays open and the cursor goes back to the missing name.
        if (n.empty()) {
            controls::setKeyboardFocus(name.get());
            return;  // a name is needed
        }
        FacebookUser u;
        u.name = n;
        u.username = user->text().empty() ? userNameFrom(n) : user->text();
        // Taken from the final user name, so typing "kim.lee" and leaving it blank for "Kim Lee"
        // give the same id.
        u.id = idFrom(u.username);
        close(u);
    };
    name->setOnEvent([user](const controls::FieldEvent& e) {
        if (e.phase == controls::FieldPhase::Submitted && user) controls::setKeyboardFocus(user.get());
    });
    user->setOnEvent([logIn](const controls::FieldEvent& e) {
        if (e.phase == controls::FieldPhase::Submitted) logIn();
    });
    // Both buttons are made from this one object; only the id, label and handler change in
    // between.
    controls::ButtonOptions button{.width = 110, .height = 30, .labelStyle = dialogTextStyle(14, {255, 255, 255, 255})};
    button.defaultFile = "images/button.png";
    button.overFile = "images/button-over.png";
    button.id = "facebookCancel";
    button.label = "Cancel";
    button.onRelease = [close](controls::Button&) { close(std::nullopt); };
    auto cancel = controls::newButton(*dialog, button);
    // The centres are 124 apart and each button is 110 wide, which leaves a gap of 14.
    cancel->x = -62;
    cancel->y = 60;
    button.id = "facebookLogIn";
    button.label = "Log In";
    button.onRelease = [logIn](controls::Button&) { logIn(); };
    auto ok = controls::newButton(*dialog, button);
    ok->x = 62;
    ok->y = 60;
    return dialog;
}

}  // namespace stallora::platform::services
