// Scenes by name. A change names the next scene only; it happens at the loop's next safe point:
// the old scene's clean runs, everything it owned is cancelled and its view removed, then the new
// scene is set up and built. Each scene runs under an owner id of its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/picture_need.h"
#include "platform/owner.h"

namespace stallora::platform {

class Scene {
public:
    virtual ~Scene() = default;
    // Runs on every entry, before build: load the saved records, pick the texts.
    virtual void setUp() {}
    // The scene's "new": builds its display objects into `view`, its own group.
    virtual void build(Group& view) = 0;
    // Runs when the scene is left, before the next one is shown. The manager then cancels what
    // the scene still owns and removes its view, so a scene without a clean is left cleanly too.
    virtual void clean() {}
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;
// The pictures a scene will show, asked before it is entered (from the records and globals as
// they are then), so that they can be made while the scene before it still shows.
using ScenePictures = std::function<std::vector<PictureNeed>()>;

class SceneManager {
public:
    // `layer` receives the scenes' views; `cancelOwned` stops everything of an owner.
    SceneManager(Group& layer, std::function<void(OwnerId)> cancelOwned)
        : layer_(layer), cancelOwned_(std::move(cancelOwned)) {}

    // Registers a scene; each entry makes a fresh object. A scene class with a static
    // `pictures()` names what it will show with it.
    void add(const std::string& name, SceneFactory factory, ScenePictures pictures = {});
    template <typename T>
    void add(const std::string& name) {
        ScenePictures pictures;
        if constexpr (requires { T::pictures(); }) pictures = [] { return T::pictures(); };
        add(name, [] { return std::make_unique<T>(); }, std::move(pictures));
    }
    // What the scene named will show, as far as it says (nothing for unknown names).
    std::vector<PictureNeed> picturesOf(const std::string& name) const;
    bool has(const std::string& name) const { return factories_.count(name) != 0; }

    // Asks for a change; the latest request before the safe point wins. Unknown names are
    // refused with a console line.
    void gotoScene(const std::string& name);
    bool changePending() const { return !pending_.empty(); }
    // Whether a scene's files are in: a requested change waits at the safe point until the gate
    // lets the scene in (the browser fetches its packs after the first screen); none by default.
    void setEntryGate(std::function<bool(const std::string&)> ready) { gate_ = std::move(ready); }
    bool ready(const std::string& name) const { return !gate_ || gate_(name); }
    // The loop's safe point: performs a requested change (and any that the new scene's set-up
    // asks for at once).
    void applyPending();
    // Leaves the current scene without entering another (end of a run).
    void leave();

    const std::string& currentName() const { return currentName_; }
    // How many scenes have been entered: it changes with every entry.
    long long entries() const { return entries_; }
    Scene* current() const { return current_.get(); }
    OwnerId currentScope() const { return scope_; }
    Group* view() const { return view_.get(); }

private:
    Group& layer_;
    std::function<void(OwnerId)> cancelOwned_;
    std::function<bool(const std::string&)> gate_;
    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, ScenePictures> pictures_;
    long long entries_ = 0;
    std::string pending_;
    std::string currentName_;
    std::unique_ptr<Scene> current_;
    OwnerId scope_ = kNoOwner;
    Handle<Group> view_;
};

}  // namespace stallora::platform
