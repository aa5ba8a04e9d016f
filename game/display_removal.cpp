#include "game/display_removal.h"

#include <map>
#include <memory>
#include <vector>

namespace stallora::game {

using platform::Handle;
using platform::ListenerId;
using platform::Node;

namespace {
struct ObjectListener {
    Handle<Node> object;
    ListenerId id;
};
// Keyed by listener id; a dead object's entries are dropped as they are met.
std::map<ListenerId, ObjectListener>& objectListeners() {
    static std::map<ListenerId, ObjectListener> table;
    return table;
}
}  // namespace

ListenerId addObjectFrameListener(Handle<Node> object, std::function<void(const platform::FrameEvent&)> listener) {
    auto& rt = platform::runtime();
    // Entries of objects removed some other way (or of cleaned scenes) go now.
    std::erase_if(objectListeners(), [](const auto& item) { return !item.second.object; });
    auto shared = std::make_shared<ListenerId>(platform::kNoListener);
    ListenerId id = rt.frames.add([object, listener = std::move(listener), shared](const platform::FrameEvent& e) {
        if (!object) {
            platform::runtime().frames.remove(*shared);
            objectListeners().erase(*shared);
            return false;
        }
        listener(e);
        return false;
    });
    *shared = id;
    objectListeners()[id] = {object, id};
    return id;
}

void removeObject(Handle<Node> object) {
    Node* node = object.get();
    if (!node) return;
    if (auto* rt = platform::Runtime::current()) {
        std::vector<ListenerId> doomed;
        for (auto& [id, entry] : objectListeners())
            if (entry.object.get() == node) doomed.push_back(id);
        for (ListenerId id : doomed) {
            rt->frames.remove(id);
            objectListeners().erase(id);
        }
    }
    node->removeSelf();
}

void cleanGroups(Handle<Node> object) {
    Node* node = object.get();
    if (!node) return;
    if (auto* group = dynamic_cast<platform::Group*>(node)) {
        while (group->numChildren() > 0) {
            std::size_t before = group->numChildren();
            cleanGroups(Handle<Node>(&group->child(before - 1)));
            // removeSelf detaches at once; guard against a child that refuses to go.
            if (group->numChildren() >= before) break;
        }
    }
    removeObject(object);
}

}  // namespace stallora::game
