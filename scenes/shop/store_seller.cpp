/*
 * Sells credit packs through the platform store and adds the bought credits to the screen's
 * records. A choice in the picker leads to checkStoreIsAvailable, which only starts the purchase;
 * the outcome arrives later in transactionCallback, which setUpStore has to register first. The
 * store's listener and the thank-you timer keep the seller alive, while the picker holds it
 * weakly. The records are shared with the screen, so a late purchase can still be credited when
 * the credits line no longer exists.
 */
#include "scenes/shop/store_seller.h"

#include "game/globals.h"
#include "game/records.h"
#include "game/store_products.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/busy_indicator.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/shop/credit_pack_picker.h"
#include "scenes/shop/spending.h"

namespace stallora::shop {

namespace {
using namespace platform;
using platform::services::StoreTransaction;

constexpr double kBesideGap = 8;

// Apple's store where the phone has it, Google's in every other case.
std::string storeKind() { return services::store().platformStore() == "apple" ? "apple" : "google"; }
}  // namespace

std::string creditsLineText(const std::string& creditsWord, long long credits) {
    return creditsWord + ": " + std::to_string(credits);
}

Handle<Text> newCreditsLine(Group& view, const std::string& creditsWord, long long credits, TextStyle style, double x,
                            double y) {
    auto line = newText(view, creditsLineText(creditsWord, credits), std::move(style));
    line->name = "creditsLine";
    line->anchorX = 0;
    line->x = x;
    line->y = y;
    return line;
}

void placeBesideCreditsLine(const Text& line, Node& node) {
    Bounds b = line.contentBounds();
    // The line's bounds are in stage coordinates, but x and y belong to the node's parent; a node
    // without a parent takes them unchanged.
    Point right = node.parent() ? node.parent()->stageToLocal({b.xMax, b.centre().y}) : Point{b.xMax, b.centre().y};
    // The gap is measured to the node's left edge, so anchorX shifts the result: with the line
    // ending at 0, a node 150 wide with anchorX 0.5 lands at 0 + 8 + 75 = 83.
    node.x = right.x + kBesideGap + node.width * node.anchorX;
    node.y = right.y;
}

// texts_ reads screen_.lang after the move, which works because screen_ is declared, and so
// initialised, first.
StoreSeller::StoreSeller(SellingScreen screen) : screen_(std::move(screen)), texts_(storeTexts(screen_.lang)) {}

// Needs a seller already held by a shared_ptr, since shared_from_this throws otherwise; it cannot
// be called from the constructor.
void StoreSeller::setUpStore() {
    auto& store = services::store();
    // The listener outlives the screen on purpose: a purchase that completes after the screen
    // has gone still credits its records.
    store.init(storeKind(), [self = shared_from_this()](const StoreTransaction& t) { self->transactionCallback(t); });
    consoleLine("store " + store.platformStore());
    runtime().timers.start(kSetupStoreDelayMs, [](const TimerEvent&) { game::setupStore(); });
}

void StoreSeller::openPicker(Group& parent) {
    std::weak_ptr<StoreSeller> weak = shared_from_this();
    openCreditPackPicker(parent, screen_.lang, [weak](const std::string& label) {
        auto self = weak.lock();
        if (!self) return;
        auto product = productForLabel(self->screen_.lang, label);
        if (!product) return;  // the cancel row
        // Stays up until transactionCallback runs, or until checkStoreIsAvailable finds that the
        // store cannot sell.
        controls::showBusyIndicator();
        self->checkStoreIsAvailable(*product);
    });
}

void StoreSeller::checkStoreIsAvailable(const std::string& productIdentifier) {
    auto& store = services::store();
    if (!store.isActive() || !store.canMakePurchases()) {
        controls::hideBusyIndicator();
        alert::showAlert(texts_.unavailable, "", {texts_.ok});
        return;
    }
    std::string product = game::globals().debug_store ? std::string(game::kTestProduct) : productIdentifier;
    store.purchase({product});
}

void StoreSeller::rewriteCreditsLine() {
    Text* line = screen_.creditsLine.get();
    if (!line) return;
    line->setText(creditsLineText(screen_.creditsWord, game::recordInt(screen_.records->settings, "point")));
    // A new number can change the line's width, so its neighbour is placed again.
    if (Node* beside = screen_.besideCreditsLine.get()) placeBesideCreditsLine(*line, *beside);
}

void StoreSeller::transactionCallback(const StoreTransaction& t) {
    controls::hideBusyIndicator();
    // The timer has no owning screen and its callback holds the seller, so the thanks can appear
    // after the screen has changed.
    auto later = [self = shared_from_this()] {
        runtime().timers.start(kThanksDelayMs, [self](const TimerEvent&) { self->onPurchase(); }, 1, kNoOwner);
    };
    if (t.state == "purchased") {
        if (auto credits = packCredits(t.productIdentifier)) {
            // The screen may have been left long ago: the credits go onto the records as they are now.
            refreshRecords(*screen_.records);
            game::Record& settings = screen_.records->settings;
            // The refresh has to come before this sum, or it could overwrite it: 3000 saved
            // credits and a pack of 500 give 3500.
            settings["point"] = game::recordInt(settings, "point") + *credits;
            saveSettings(*screen_.records);
        }
        rewriteCreditsLine();
        later();
    } else if (t.state == "restored") {
        later();
        consoleLine("Transaction restored (from previous session)");
        consoleLine("productIdentifier " + t.productIdentifier);
        consoleLine("receipt " + t.receipt);
        consoleLine("transactionIdentifier " + t.identifier);
        consoleLine("date " + t.date);
        consoleLine("originalReceipt " + t.originalReceipt);
        consoleLine("originalTransactionIdentifier " + t.originalIdentifier);
        consoleLine("originalDate " + t.originalDate);
    } else if (t.state == "cancelled") {
        consoleLine("User cancelled transaction");
    } else if (t.state == "failed") {
        consoleLine("Transaction failed, type: " + t.errorType);
        consoleLine("Transaction failed, error: " + t.errorString);
        if (!t.errorString.empty()) alert::showAlert(texts_.failedTitle, texts_.failedText + t.errorString, {texts_.ok});
    } else {
        consoleLine("unknown event");
    }
    // Every branch ends here, after any credits are saved; finishing earlier could close a
    // purchase whose credits were not stored yet.
    services::store().finishTransaction(t);
}

void StoreSeller::onPurchase() { alert::showAlert(texts_.thanksTitle, texts_.thanksText, {texts_.ok}); }

}  // namespace stallora::shop
