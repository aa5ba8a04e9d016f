// The tutorial pages before a level: "tutorial" (three pages for every cooking level, with next
// and OK) and "tutorial_sign" (one page for the signing level, OK only).
#pragma once

#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/display/display.h"
#include "platform/scene_manager.h"

namespace stallora::signing {

enum class TutorialKind { Cooking, Signing };

struct TutorialTexts {
    std::string ok;
    std::string next;
};
// By language code; every code but "zhtw" and "zhcn" reads English.
const TutorialTexts& tutorialTexts(const std::string& lang);

class TutorialScene : public platform::Scene {
public:
    explicit TutorialScene(TutorialKind kind) : kind_(kind) {}
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    // The page showing, from 1.
    int page() const { return page_; }

private:
    void showPage(int page);
    void pressNext();
    void pressOk();
    const char* loadingScene() const;  // the loading scene OK leads to

    TutorialKind kind_;
    TutorialTexts texts_;
    int page_ = 1;
    std::vector<platform::Handle<platform::Image>> pages_;
    platform::Handle<platform::Group> view_;
};

inline constexpr const char* kTutorialScene = "tutorial";
inline constexpr const char* kTutorialSignScene = "tutorial_sign";

// The scene list's factories.
platform::SceneFactory tutorialScene(TutorialKind kind);

}  // namespace stallora::signing
