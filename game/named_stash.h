// A registry of running timers or tweens by name, so that what a level starts can be stopped in
// one call. Registering again under a name replaces the entry; the replaced one keeps running,
// unregistered.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace stallora::game {

// `Service` is the platform's timer or tween service, `Id` its handle type, `kNone` the empty id.
template <typename Service, typename Id, Id kNone>
class NamedStash {
public:
    void add(std::string_view name, Service& service, Id id) {
        auto it = entries_.find(name);
        if (it == entries_.end()) entries_.emplace(std::string(name), Entry{&service, id});
        else it->second = Entry{&service, id};
    }
    // The entry registered under the name, or kNone.
    Id find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? kNone : it->second.id;
    }
    std::size_t size() const { return entries_.size(); }

    // Cancels every registered entry (absent or finished ones are ignored by the service) and
    // empties the registry.
    void cancelAll() {
        // Move out first: a cancelled owner may register again while we walk the list.
        auto doomed = std::move(entries_);
        entries_.clear();
        for (auto& [name, entry] : doomed) entry.service->cancel(entry.id);
    }

    // Forgets every entry without touching it (a fresh start, when the services may be gone).
    void clear() { entries_.clear(); }

protected:
    struct Entry {
        Service* service;
        Id id;
    };
    template <typename F>
    void forEach(F&& f) {
        for (auto& [name, entry] : entries_) f(*entry.service, entry.id);
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace stallora::game
