// The scene "signlevel": one round at Rilva's book signing, with its pause screen, and at its end
// the results step laid over it.
#pragma once

#include <string>
#include <vector>

#include "scenes/level/level_scene.h"
#include "scenes/signing/signing_level.h"
#include "scenes/signing/signing_view.h"

namespace stallora::signing {

inline constexpr const char* kSignLevelScene = "signlevel";
// The signing level is level 6, whatever the global held before.
inline constexpr int kSigningLevelNumber = 6;
// Its exits lead to the one level selection that offers it.
inline constexpr const char* kSigningLevelSelection = "levelselect";

class SignLevel : public level::LevelScene<SigningLevel, SigningView> {
public:
    SignLevel();
    void setUp() override;
    void build(platform::Group& view) override;
    // Every picture the level may show.
    static std::vector<platform::PictureNeed> pictures();

    // For tests and the driver: the running level and its view.
    SigningLevel* signing() const { return model_.get(); }
    SigningView* signingView() const { return view_.get(); }

    std::string levelSelection() const override { return kSigningLevelSelection; }
};

}  // namespace stallora::signing
