// The desktop dialog of the store stand-in: it names the product asked for, says plainly that
// this is a test store where no money changes hands, and lets the person choose how the
// purchase ends (bought, restored, cancelled, or failed with an error text that may be left
// empty). It lies in front of the whole stage and takes every touch while it is open.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/display/node.h"
#include "platform/services/store.h"

namespace stallora::platform::services {

inline constexpr const char* kStoreDialogTitle = "TEST STORE";
inline constexpr const char* kStoreDialogFailureText = "Payment declined by the test store";

// Opens the dialog for `asked` (its catalogue entry when the store stocks it); `done` hears the
// person's choice.
Handle<Group> openStoreDialog(const std::string& asked, const std::optional<StoreProduct>& product,
                              std::function<void(PurchaseAnswer)> done);

}  // namespace stallora::platform::services
