// The in-app purchase store's stand-in: which store the phone offers, setting it up for a store
// kind with a transaction listener, loading products, purchasing and finishing transactions.
// The desktop form answers a purchase through a dialog marked as a test store, where the person
// chooses the outcome; in tests and headless runs the script answers ("store purchased|restored
// [PRODUCT]", "store cancelled", "store failed [TEXT]"). Products come from a catalogue stocked by
// the game; ids missing from it come back as invalid, as a real store reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device.h"

namespace stallora::platform::services {

struct StoreProduct {
    std::string title;
    std::string description;
    std::string localizedPrice;
    std::string productIdentifier;
};

struct ProductsEvent {
    std::vector<StoreProduct> products;         // the valid ones, in the order asked
    std::vector<std::string> invalidProducts;   // identifiers the store does not know
};
using ProductListener = std::function<void(const ProductsEvent&)>;

// One transaction as the store reports it.
struct StoreTransaction {
    std::string state;  // "purchased", "restored", "cancelled" or "failed"
    std::string productIdentifier;
    std::string receipt;
    std::string identifier;
    std::string date;
    std::string errorType;    // failed only
    std::string errorString;  // failed only; may be empty
    // restored only: the earlier purchase that it restores
    std::string originalReceipt;
    std::string originalIdentifier;
    std::string originalDate;
};
using TransactionListener = std::function<void(const StoreTransaction&)>;

// How a pending purchase is answered (the dialog's buttons, the script's words).
enum class PurchaseOutcome { Purchased, Restored, Cancelled, Failed };
struct PurchaseAnswer {
    PurchaseOutcome outcome = PurchaseOutcome::Purchased;
    std::string product;    // purchased, restored: the product reported; empty: the one asked for
    std::string errorText;  // failed: the store's error text (may be empty)
};

enum class StoreForm { Desktop, Scripted };

// "apple" for an iPhone OS device, "google" for Android, "" when the phone offers no store.
std::string platformStoreFor(const DeviceProfile& device);

class Store {
public:
    // The store the phone offers ("apple", "google" or "").
    void setPlatformStore(std::string name) { platformStore_ = std::move(name); }
    const std::string& platformStore() const { return platformStore_; }
    bool available(const std::string& kind) const { return !kind.empty() && kind == platformStore_; }

    // Sets the store up for a kind with the one transaction listener (replacing any earlier
    // one); it is active only when that kind is the phone's own store. The listener outlives the
    // screen that installed it on purpose: a purchase that completes later still reaches it.
    void init(const std::string& kind, TransactionListener listener = {});
    bool isActive() const { return active_; }
    bool canLoadProducts() const { return active_; }
    // Whether this phone lets its user buy (parental controls can forbid it).
    bool canMakePurchases() const { return active_ && purchasesAllowed_; }
    void setPurchasesAllowed(bool allowed) { purchasesAllowed_ = allowed; }

    // What the stand-in sells (the real store's catalogue lives with the store's owner).
    void stock(std::vector<StoreProduct> catalogue) { catalogue_ = std::move(catalogue); }
    std::optional<StoreProduct> product(const std::string& identifier) const;

    // Answers on the next frame from the loop; does nothing while the store cannot load products.
    void loadProducts(const std::vector<std::string>& identifiers, ProductListener listener);

    // Asks to buy each product in turn; each waits for its answer (the dialog or the script).
    // Does nothing while the store is not active.
    void purchase(const std::vector<std::string>& productIdentifiers);
    // Answers the front-most pending purchase; with none pending the answer waits for the next.
    void answerPurchase(PurchaseAnswer answer);
    bool purchasePending() const { return !pending_.empty(); }
    // The product of the front-most pending purchase ("" when none).
    std::string pendingProduct() const { return pending_.empty() ? "" : pending_.front(); }

    // Tells the store that the transaction has been dealt with.
    void finishTransaction(const StoreTransaction& transaction);
    // Transactions reported and not finished yet.
    const std::vector<StoreTransaction>& unfinished() const { return unfinished_; }

    // Desktop by default when the run has a window, scripted otherwise.
    void setForm(StoreForm form) { form_ = form; formSet_ = true; }
    StoreForm form() const;

    // What was asked of it, one line each ("init apple", "load 8", "purchase ID", "finish ID"),
    // for tests and the console.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    void openDialog();
    void closeDialog();
    void report(const std::string& asked, const PurchaseAnswer& answer);
    void deliver(const StoreTransaction& transaction);

    std::string platformStore_;
    bool active_ = false;
    bool purchasesAllowed_ = true;
    bool formSet_ = false;
    StoreForm form_ = StoreForm::Scripted;
    std::vector<StoreProduct> catalogue_;
    // Shared with the events on their way, which read the listener when they arrive.
    std::shared_ptr<TransactionListener> listener_ = std::make_shared<TransactionListener>();
    std::vector<std::string> pending_;
    std::vector<PurchaseAnswer> waitingAnswers_;
    std::vector<StoreTransaction> unfinished_;
    std::vector<std::string> calls_;
    std::uint64_t lastTransaction_ = 0;
    std::uint64_t dialogFor_ = 0;  // which purchase the open dialog answers (a late answer is ignored)
    std::uint64_t purchases_ = 0;
};

// The store of the run.
Store& store();

}  // namespace stallora::platform::services
