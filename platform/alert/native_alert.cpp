/*
 * Keeps the list of open alerts and takes each one from showing to closing. showAlert puts a view
 * in the alerts layer, hooks the back key and adds an entry; a button tap, the back key,
 * cancelAlert and answerAlert all end in close, which undoes those steps and then tells the
 * completion. Entries stand in order of showing, so the last one is the front-most dialog. The
 * list outlives a runtime, which is why it is pruned before use.
 */
#include "platform/alert/native_alert.h"

#include <algorithm>

#include "platform/alert/alert_view.h"
#include "platform/owner.h"
#include "platform/runtime.h"

namespace stallora::platform::alert {

namespace {
constexpr std::size_t kMaxButtons = 3;
constexpr const char* kLayerName = "alerts";

struct Entry {
    AlertId id;
    Handle<AlertView> view;
    AlertCompletion completion;
    OwnerId owner;
    Runtime* runtime;
    ListenerId backKey;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}
AlertId lastId = kNoAlert;

// Alerts of a runtime that has gone (a finished test) are forgotten.
void prune() {
    // An entry goes when its view handle is empty or it belongs to another runtime than the
    // current one; its completion is dropped without being called.
    std::erase_if(entries(), [](const Entry& e) { return !e.view || e.runtime != Runtime::current(); });
}

// The layer in front of everything on the stage, made on first use.
Group& alertLayer(Runtime& rt) {
    Group& stage = rt.stage();
    Group* layer = nullptr;
    for (const auto& child : stage.children())
        if (child->name == kLayerName) layer = dynamic_cast<Group*>(child.get());
    if (!layer) {
        layer = &stage.emplace<Group>();
        layer->name = kLayerName;
    }
    // Brought forward for each alert, as other nodes may have joined the stage since the layer was
    // made.
    layer->toFront();
    return *layer;
}

void close(AlertId id, const AlertEvent& event) {
    prune();
    auto it = std::find_if(entries().begin(), entries().end(), [id](const Entry& e) { return e.id == id; });
    // An id already closed or pruned finds nothing, so a completion hears at most one event.
    if (it == entries().end()) return;
    // The entry leaves the list before the completion runs, so the completion can show or cancel
    // alerts itself without upsetting this iterator.
    Entry entry = std::move(*it);
    entries().erase(it);
    entry.runtime->input.keyListeners.remove(entry.backKey);
    if (AlertView* view = entry.view.get()) {
        // Read before removeSelf, because the view is not to be asked for its parent afterwards.
        Group* layer = view->parent();
        view->removeSelf();
        // Without dialogs the layer goes too, so the screen is exactly as it was before.
        if (layer && layer->numChildren() == 0) layer->removeSelf();
    }
    // A scene that has been left hears nothing any more.
    if (entry.completion && ownerAlive(entry.owner)) {
        OwnerScope scope(entry.owner);
        entry.completion(event);
    }
}
}  // namespace

AlertId showAlert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                  AlertCompletion completion) {
    prune();
    Runtime& rt = runtime();
    if (buttons.size() > kMaxButtons) buttons.resize(kMaxButtons);
    if (buttons.empty()) buttons.push_back("OK");
    // Ids count up from 1 and are not reused, so an old id cannot close a newer alert.
    AlertId id = ++lastId;
    const ContentArea& screen = rt.content();
    auto& view = alertLayer(rt).emplace<AlertView>(title, message, std::move(buttons), screen.width, screen.height,
                                                   [id](int index) { close(id, {"clicked", index}); });
    view.name = "alert";
    // The back key closes the front-most dialog (newest listeners hear keys first).
    ListenerId backKey = rt.input.keyListeners.add(
        [id](const KeyEvent& e) {
            if (e.keyName != "back") return false;
            if (e.phase == "down") close(id, {"cancelled", 0});
            return true;
        },
        kNoOwner);
    // The owner is noted at showing time; close checks that one, whoever is current by then.
    entries().push_back({id, Handle<AlertView>(&view), std::move(completion), currentOwner(), &rt, backKey});
    return id;
}

void cancelAlert(AlertId id) { close(id, {"cancelled", 0}); }

std::string answerAlert(int index) {
    prune();
    if (entries().empty()) return "no alert is open";
    const Entry& front = entries().back();
    int count = int(front.view->buttons().size());
    if (index < 1 || index > count)
        return "the alert \"" + front.view->title() + "\" has buttons 1 to " + std::to_string(count);
    close(front.id, {"clicked", index});
    return "";
}

std::vector<OpenAlert> openAlerts() {
    prune();
    std::vector<OpenAlert> out;
    for (const auto& e : entries()) out.push_back({e.id, e.view->title(), e.view->message(), e.view->buttons()});
    return out;
}

}  // namespace stallora::platform::alert
