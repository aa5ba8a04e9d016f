// An ordered list of callbacks that belong to owners, such as the per-frame listeners or the key
// listeners. Safe against callbacks that add or remove listeners while the list is dispatching.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/owner.h"

namespace stallora::platform {

using ListenerId = std::uint64_t;
inline constexpr ListenerId kNoListener = 0;

template <typename Event>
class ListenerList {
public:
    // Returns true when the event is handled (only `dispatchUntilHandled` looks at it).
    using Callback = std::function<bool(const Event&)>;

    ListenerId add(Callback callback, OwnerId owner = kCurrentOwner) {
        ListenerId id = ++lastId_;
        entries_.push_back({id, owner == kCurrentOwner ? currentOwner() : owner, std::move(callback)});
        return id;
    }
    // Listeners that never handle the event (per-frame listeners, mostly) may return nothing.
    template <typename F>
        requires std::is_void_v<std::invoke_result_t<F&, const Event&>>
    ListenerId add(F listener, OwnerId owner = kCurrentOwner) {
        return add(Callback([l = std::move(listener)](const Event& e) mutable {
                       l(e);
                       return false;
                   }),
                   owner);
    }
    // Removing an absent listener does nothing.
    void remove(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
        compact();
    }
    void cancelOwned(OwnerId owner) {
        for (auto& e : entries_)
            if (e.owner == owner) e.removed = true;
        compact();
    }
    void clear() {
        for (auto& e : entries_) e.removed = true;
        compact();
    }
    bool contains(ListenerId id) const {
        return std::any_of(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.id == id && !e.removed; });
    }
    std::size_t size() const {
        return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.removed; });
    }

    // Every listener in the order added. Listeners added during the dispatch wait for the next one.
    void dispatch(const Event& event) { run(event, false, false); }
    // Newest first, stopping at the first that reports the event handled. True when one did.
    bool dispatchUntilHandled(const Event& event) { return run(event, true, true); }

private:
    struct Entry {
        ListenerId id;
        OwnerId owner;
        Callback callback;
        bool removed = false;
    };

    bool run(const Event& event, bool newestFirst, bool stopWhenHandled) {
        std::vector<ListenerId> ids;
        for (const auto& e : entries_)
            if (!e.removed) ids.push_back(e.id);
        if (newestFirst) std::reverse(ids.begin(), ids.end());
        ++depth_;
        bool handled = false;
        for (ListenerId id : ids) {
            Entry* entry = find(id);
            if (!entry || entry->removed || !ownerAlive(entry->owner)) continue;
            Callback callback = entry->callback;  // the callback may remove itself
            OwnerScope scope(entry->owner);
            if (callback(event) && stopWhenHandled) {
                handled = true;
                break;
            }
        }
        --depth_;
        compact();
        return handled;
    }
    Entry* find(ListenerId id) {
        for (auto& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    }
    // Removed entries stay in place while a dispatch walks the list.
    void compact() {
        if (depth_ > 0) return;
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                       entries_.end());
    }

    std::vector<Entry> entries_;
    ListenerId lastId_ = kNoListener;
    int depth_ = 0;
};

}  // namespace stallora::platform
