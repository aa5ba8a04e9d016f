// What every cloud call hands to its family's listener.
#pragma once

#include <functional>
#include <string>

namespace stallora::cloud {

struct CloudEvent {
    std::string name;      // the family: "authentication", "leaderboards", "discount", ...
    std::string type;      // the operation: "loggedIn", "getUserProfile", "getAll", ...
    std::string error;     // set when the call failed; empty on success
    std::string response;  // the body when the request completed; empty on failure
};

// A listener outlives the screen that registered it (the next init or setListener replaces
// it, nothing else): it must capture only what it owns (its copy of the records, shared
// pointers) and weak handles to the view, never a raw pointer into the scene.
using CloudListener = std::function<void(const CloudEvent&)>;

}  // namespace stallora::cloud
