/*
 * Plays a test store whose purchases wait in pending_ and are answered one at a time, front first.
 * The dialog or a script answer reaches answerPurchase, which takes the front product, has report
 * build a transaction and opens the dialog for the next one if the form is Desktop. Script answers
 * that come too early wait in waitingAnswers_ for the next purchase. Transactions stay in
 * unfinished_ until finishTransaction removes them, and reach the listener through the runtime's
 * timers. init has to come first, since purchase does nothing while the store is inactive.
 */
#include "platform/services/store.h"

#include <algorithm>

#include "platform/display/handle.h"
#include "platform/runtime.h"
#include "platform/services/service_forms.h"
#include "platform/services/store_dialog.h"

namespace stallora::platform::services {

namespace {
Handle<Group>& dialog() {
    static Handle<Group> open;
    return open;
}

const char* stateOf(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Purchased: return "purchased";
        case PurchaseOutcome::Restored: return "restored";
        case PurchaseOutcome::Cancelled: return "cancelled";
        case PurchaseOutcome::Failed: return "failed";
    }
    // Reached only by a value outside the enumerators; it counts as a failure.
    return "failed";
}

// The stand-in's dates read as virtual time, so a scripted run reports the same every time.
std::string dateAt(Millis time) { return "virtual+" + std::to_string(time) + "ms"; }
}  // namespace

std::string platformStoreFor(const DeviceProfile& device) {
    if (device.platformName == "iPhone OS") return "apple";
    if (device.platformName == "Android") return "google";
    return "";
}

// The listener is written into the existing slot, so events already on their way reach the new
// one. An unavailable kind leaves the store inactive but still installs the listener.
void Store::init(const std::string& kind, TransactionListener listener) {
    calls_.push_back("init " + kind);
    active_ = available(kind);
    *listener_ = std::move(listener);
}

// Returns a copy of the first exact match, or nothing for an unknown identifier.
std::optional<StoreProduct> Store::product(const std::string& identifier) const {
    auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                           [&](const StoreProduct& p) { return p.productIdentifier == identifier; });
    if (it == catalogue_.end()) return std::nullopt;
    return *it;
}

void Store::loadProducts(const std::vector<std::string>& identifiers, ProductListener listener) {
    // When loading is not possible the call leaves no trace: nothing is recorded and the listener
    // is not called.
    if (!canLoadProducts()) return;
    calls_.push_back("load " + std::to_string(identifiers.size()));
    ProductsEvent event;
    // Each identifier lands in one of the two lists in the order asked, and one given twice is
    // reported twice.
    for (const auto& id : identifiers) {
        if (auto p = product(id)) event.products.push_back(*p);
        else event.invalidProducts.push_back(id);
    }
    runtime().timers.start(0, [listener = std::move(listener), event](const TimerEvent&) {
        if (listener) listener(event);
    }, 1, kNoOwner);
}

StoreForm Store::form() const {
    if (formSet_) return form_;
    Runtime* rt = Runtime::current();
    return rt && rt->hasWindow() ? StoreForm::Desktop : StoreForm::Scripted;
}

void Store::purchase(const std::vector<std::string>& productIdentifiers) {
    if (!isActive()) return;
    for (const auto& id : productIdentifiers) {
        calls_.push_back("purchase " + id);
        pending_.push_back(id);
    }
    // A script may have answered before the purchase was asked for.
    while (!pending_.empty() && !waitingAnswers_.empty()) {
        // Copied out before the erase destroys it. With two products asked for and one answer
        // waiting, the first is reported here and the second stays pending for the code below.
        PurchaseAnswer answer = waitingAnswers_.front();
        waitingAnswers_.erase(waitingAnswers_.begin());
        answerPurchase(answer);
    }
    if (pending_.empty()) return;
    // In the desktop form a dialog may already be open, from an earlier purchase or from
    // answerPurchase in the loop above. It is left alone, and the new products wait their turn
    // behind it.
    if (form() == StoreForm::Scripted)
        sayWaitingForScript("store", "the purchase of " + pending_.front(), "purchased", "restored, cancelled, failed",
                            "the test store's dialog");
    else if (!dialog()) openDialog();
}

void Store::answerPurchase(PurchaseAnswer answer) {
    if (pending_.empty()) {
        waitingAnswers_.push_back(std::move(answer));
        return;
    }
    // Closed before the queue moves on, so the dialog cannot answer for the product that comes
    // next.
    closeDialog();
    std::string asked = pending_.front();
    pending_.erase(pending_.begin());
    report(asked, answer);
    if (!pending_.empty() && form() == StoreForm::Desktop) openDialog();
}

void Store::report(const std::string& asked, const PurchaseAnswer& answer) {
    Millis now = Runtime::current() ? Runtime::current()->clock.now() : 0;
    StoreTransaction t;
    t.state = stateOf(answer.outcome);
    // An answer may name a product other than the one asked for; an empty name means the one asked
    // for.
    t.productIdentifier = answer.product.empty() ? asked : answer.product;
    // One number ties the texts together: the first transaction is TEST-1 with test-receipt-1, and
    // if restored its original is TEST-ORIGINAL-1, dated virtual+0ms.
    std::string number = std::to_string(++lastTransaction_);
    t.identifier = "TEST-" + number;
    t.receipt = "test-receipt-" + number;
    t.date = dateAt(now);
    if (answer.outcome == PurchaseOutcome::Restored) {
        t.originalIdentifier = "TEST-ORIGINAL-" + number;
        t.originalReceipt = "test-receipt-original-" + number;
        t.originalDate = dateAt(0);
    }
    if (answer.outcome == PurchaseOutcome::Failed) {
        t.errorType = "unknown";
        t.errorString = answer.errorText;
    }
    // Kept for every outcome, cancelled and failed ones included, and stored before delivery so
    // that the listener can finish it.
    unfinished_.push_back(t);
    deliver(t);
}

void Store::deliver(const StoreTransaction& transaction) {
    Runtime* rt = Runtime::current();
    if (!rt) return;
    // Store events come from the loop, between other events, to the listener installed last
    // (whichever that is when the event arrives).
    rt->timers.start(0, [slot = listener_, transaction](const TimerEvent&) {
        if (!*slot) return;
        TransactionListener listener = *slot;  // the listener may init the store again
        listener(transaction);
    }, 1, kNoOwner);
}

void Store::finishTransaction(const StoreTransaction& transaction) {
    calls_.push_back("finish " + transaction.identifier);
    std::erase_if(unfinished_, [&](const StoreTransaction& t) { return t.identifier == transaction.identifier; });
}

void Store::openDialog() {
    // Counting starts by adding one, so a dialog's number is not 0, the value closeDialog uses for
    // no dialog.
    std::uint64_t purchase = ++purchases_;
    dialogFor_ = purchase;
    std::string asked = pending_.front();
    dialog() = openStoreDialog(asked, product(asked), [this, purchase](PurchaseAnswer answer) {
        // The handle is dropped first, so answerPurchase finds no dialog to close and can open the
        // next. The number check then discards an answer from a dialog that was closed or
        // replaced.
        dialog().reset();
        if (purchase != dialogFor_ || pending_.empty()) return;
        answerPurchase(std::move(answer));
    });
}

void Store::closeDialog() {
    // Cleared before the removal, so an answer set off by the removal itself would already be out
    // of date.
    dialogFor_ = 0;
    remove(Handle<Node>(dialog()));
    dialog().reset();
}

Store& store() {
    static Store instance;
    return instance;
}

}  // namespace stallora::platform::services
