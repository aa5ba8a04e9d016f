// The scene "setup", the cloud backup account screen: how the progress is backed up, the
// e-mail and password fields with the save that registers or signs in and restores, and in the
// Zarvik edition the one-time bonus. Its rules are in account_checks.h and account_chains.h;
// this is the view that turns taps into them and shows what they decide.
#pragma once

#include <memory>
#include <string>

#include "cloud/profile_sync.h"
#include "platform/controls/button.h"
#include "platform/controls/text_field.h"
#include "platform/scene_manager.h"
#include "scenes/account/account_checks.h"
#include "scenes/account/account_services.h"

namespace stallora::account {

class SetupScene : public platform::Scene {
public:
    explicit SetupScene(AccountServices services = {}) : services_(std::move(services)) {}
    void setUp() override;
    void build(platform::Group& view) override;
    void clean() override;

    // The screen's copy of the records (the chains change and save it).
    const cloud::SyncRecords& records() const { return *records_; }

private:
    void buildHeader(platform::Group& view);
    void buildFields(platform::Group& view);
    void buildBonus(platform::Group& view);
    void pressSave();
    void pressBonus();
    void onSaveEnded(SaveEnd end);
    // The indicator turns while a chain runs, but the screen stays usable: the close button
    // leaves (the chain goes on without the screen), and Save and the bonus send nothing.
    void startChain();
    void onBonusEnded(BonusOutcome outcome);
    void showBonusAccepted();
    void alert(const AlertText& text);
    // A report for a chain: runs `f` only while this screen exists.
    template <typename Outcome>
    std::function<void(Outcome)> whileShown(void (SetupScene::*f)(Outcome));

    AccountServices services_;
    std::shared_ptr<cloud::SyncRecords> records_;
    std::string lang_;
    bool zarvik_ = false;
    bool busy_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    platform::Handle<platform::Group> view_;
    platform::Handle<platform::Image> background_;
    platform::Handle<platform::controls::TextField> email_, password_;
    platform::Handle<platform::controls::Button> save_, bonus_;
};

inline constexpr const char* kSetupScene = "setup";

}  // namespace stallora::account
