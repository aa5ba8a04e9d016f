/*
 * Builds the test store's dialog from top to bottom: the warning and product lines, a field for
 * the error text, then a row of four buttons driven by one table. Each button leads to the same
 * choose closure, which turns its outcome into a PurchaseAnswer, takes the dialog down and calls
 * done. The returned handle lets the caller reach the open dialog.
 */
#include "platform/services/store_dialog.h"

#include <memory>

#include "platform/controls/button.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/runtime.h"
#include "platform/services/service_dialog.h"

namespace stallora::platform::services {

namespace {
constexpr const char* kLayerName = "store";
constexpr Color kBar{52, 120, 90, 255};
constexpr Color kWarning{178, 52, 36, 255};
constexpr Color kInk = kDialogInk;
constexpr Color kWhite = kDialogWhite;
constexpr double kPanelWidth = 300, kPanelHeight = 230;
constexpr double kButtonWidth = 64, kButtonHeight = 28, kButtonGap = 6;

// One button: its node id, its label and the outcome it reports. The order in kChoices is the
// order on screen, from left to right.
struct Choice {
    const char* id;
    const char* label;
    PurchaseOutcome outcome;
};
constexpr Choice kChoices[] = {
    {"storeBuy", "Buy", PurchaseOutcome::Purchased},
    {"storeRestore", "Restore", PurchaseOutcome::Restored},
    {"storeCancel", "Cancel", PurchaseOutcome::Cancelled},
    {"storeFail", "Fail", PurchaseOutcome::Failed},
};
}  // namespace

Handle<Group> openStoreDialog(const std::string& asked, const std::optional<StoreProduct>& product,
                              std::function<void(PurchaseAnswer)> done) {
    Runtime& rt = runtime();
    // The dialog is the platform's: it stays when the screen below changes.
    OwnerScope platformOwned(kNoOwner);
    auto dialog = newServiceDialog(rt, {kLayerName, "storeDialog", kPanelWidth, kPanelHeight, kBar, kStoreDialogTitle});

    double y = -70;
    // Each call places a text at y and moves y down by the text size plus 6, so the three lines
    // sit at -70, -53 and -33.
    auto line = [&](const std::string& text, double size, Color color) {
        auto t = newText(*dialog, text, dialogTextStyle(size, color, TextAlign::Center));
        t->y = y;
        y += size + 6;
        return t;
    };
    line("Test store: no money is charged", 11, kWarning)->name = "storeDialogNote";
    if (product) {
        line(product->title + " - " + product->localizedPrice, 14, kInk)->name = "storeDialogProduct";
    } else {
        line("Unknown product", 14, kWarning)->name = "storeDialogProduct";
    }
    line(asked, 10, kInk)->name = "storeDialogIdentifier";

    auto errorLabel = newText(*dialog, "Error text if it fails", dialogTextStyle(11, kInk));
    errorLabel->anchorX = 0;
    errorLabel->x = -kPanelWidth / 2 + 14;
    errorLabel->y = 12;
    auto error = controls::newTextField(*dialog, {.id = "storeErrorText", .width = kPanelWidth - 28, .height = 24,
                                                  .text = kStoreDialogFailureText,
                                                  .style = dialogTextStyle(12, kInk)});
    error->y = 36;

    // Shared because every button holds its own copy of choose, and all the copies must reach the
    // one callback.
    auto finish = std::make_shared<std::function<void(PurchaseAnswer)>>(std::move(done));
    Handle<Group> self = dialog;
    // The order matters. The error text is read while its field still exists, focus is released
    // before the field goes, and done runs last, when the dialog is already removed. The check on
    // self stops a choice that arrives after the dialog has gone.
    auto choose = [self, error, finish](PurchaseOutcome outcome) {
        if (!self) return;
        PurchaseAnswer answer{.outcome = outcome};
        if (outcome == PurchaseOutcome::Failed && error) answer.errorText = error->text();
        controls::setKeyboardFocus(nullptr);
        remove(Handle<Node>(self));
        if (*finish) (*finish)(std::move(answer));
    };
    controls::ButtonOptions button{.width = kButtonWidth, .height = kButtonHeight,
                                   .labelStyle = dialogTextStyle(13, kWhite)};
    button.defaultFile = "images/button.png";
    button.overFile = "images/button-over.png";
    // Centre of the first button in a row centred on the dialog: the row is 4 * 64 + 3 * 6 = 274
    // wide, so left is -137 + 32 = -105, and the others follow at -35, 35 and 105. A fifth choice
    // needs the 4 and the 3 changed.
    double left = -(4 * kButtonWidth + 3 * kButtonGap) / 2 + kButtonWidth / 2;
    for (std::size_t i = 0; i < std::size(kChoices); ++i) {
        button.id = kChoices[i].id;
        button.label = kChoices[i].label;
        button.onRelease = [choose, outcome = kChoices[i].outcome](controls::Button&) { choose(outcome); };
        auto b = controls::newButton(*dialog, button);
        b->x = left + double(i) * (kButtonWidth + kButtonGap);
        b->y = kPanelHeight / 2 - 28;
    }
    return dialog;
}

}  // namespace stallora::platform::services
