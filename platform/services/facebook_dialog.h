// The desktop sign-in dialog of the Facebook stand-in: a name and a user name, then Log In or
// Cancel. It lies in front of the whole stage and takes every touch while it is open.
#pragma once

#include <functional>
#include <optional>

#include "platform/display/node.h"
#include "platform/services/facebook.h"

namespace stallora::platform::services {

// Opens the dialog, prefilled with `last`; `done` hears the user, or nothing for Cancel.
Handle<Group> openFacebookDialog(const FacebookUser& last, const std::vector<std::string>& permissions,
                                 std::function<void(std::optional<FacebookUser>)> done);

}  // namespace stallora::platform::services
