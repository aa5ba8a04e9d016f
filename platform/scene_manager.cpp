#include "platform/scene_manager.h"

#include "platform/log.h"

namespace stallora::platform {

void SceneManager::add(const std::string& name, SceneFactory factory, ScenePictures pictures) {
    factories_[name] = std::move(factory);
    if (pictures) pictures_[name] = std::move(pictures);
    else pictures_.erase(name);
}

std::vector<PictureNeed> SceneManager::picturesOf(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? std::vector<PictureNeed>{} : it->second();
}

void SceneManager::gotoScene(const std::string& name) {
    if (!has(name)) {
        consoleLine("scene: no scene named \"" + name + "\"");
        return;
    }
    pending_ = name;
}

void SceneManager::leave() {
    if (!current_) return;
    {
        OwnerScope scope(scope_);
        current_->clean();
    }
    cancelOwned_(scope_);
    retireOwner(scope_);
    remove(view_);
    current_.reset();
    currentName_.clear();
    scope_ = kNoOwner;
    setCurrentOwner(kNoOwner);
}

void SceneManager::applyPending() {
    // A scene that asks for another while it is set up or built is replaced at once; the bound
    // stops a pair of scenes that keep sending each other away.
    for (int round = 0; round < 16 && !pending_.empty(); ++round) {
        if (!ready(pending_)) return;  // the scene before it stays until its files are in
        std::string next = std::move(pending_);
        pending_.clear();
        leave();
        current_ = factories_.at(next)();
        currentName_ = next;
        scope_ = newOwner();
        setCurrentOwner(scope_);
        auto& view = layer_.emplace<Group>();
        view.name = next;
        view_ = Handle<Group>(&view);
        ++entries_;
        current_->setUp();
        current_->build(view);
    }
}

}  // namespace stallora::platform
