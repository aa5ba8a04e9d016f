// Removal of display objects that tolerates absent ones, per-frame listeners tied to an object,
// and `cleanGroups`, which empties and removes a whole tree (a scene's root group).
#pragma once

#include <functional>

#include "platform/display/node.h"
#include "platform/listeners.h"
#include "platform/runtime.h"

namespace stallora::game {

// A per-frame listener that belongs to a display object: it stops when the object is removed
// through removeObject, and also on its own once the object is gone any other way.
platform::ListenerId addObjectFrameListener(platform::Handle<platform::Node> object,
                                            std::function<void(const platform::FrameEvent&)> listener);

// Removing an absent object does nothing; a present one first loses its per-frame listeners and
// is then removed from the display.
void removeObject(platform::Handle<platform::Node> object);

// While the object has children, cleans its last child (recursively); then removes the object
// itself through removeObject.
void cleanGroups(platform::Handle<platform::Node> object);

}  // namespace stallora::game
