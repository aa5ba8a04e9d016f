// The results overlay over an ended level: shade, game-over panel, score line, ten best, the
// submission form or the star, and the share, restart and exit buttons. It is a group of the
// level's view; its controllers hold only handles to it, so nothing runs on once it is removed.
#pragma once

#include <memory>
#include <string>

#include "cloud/profile_sync.h"
#include "platform/controls/button.h"
#include "platform/controls/scroll_list.h"
#include "platform/controls/text_field.h"
#include "platform/display/display.h"
#include "platform/timers.h"
#include "scenes/level/results_rules.h"
#include "scenes/level/results_texts.h"
#include "scenes/level/scoreboard.h"

namespace stallora::level {

class ResultsOverlay : public platform::Group {
public:
    ResultsOverlay(ScoreboardContext context, std::shared_ptr<cloud::SyncRecords> records, ResultsOutcome outcome,
                   std::string lang);

    // Builds every element; must run once the overlay is in the view.
    void build();
    // A banner lies over the screen there: the columns it would cover move down below it.
    void keepClearOf(const platform::Bounds& banner);

    FormState formState() const { return state_; }
    bool flagRaised() const { return outcome_.flag; }

private:
    void buildScoreLines();
    void buildTenBest();
    void buildForm();
    void buildStar(const char* file, double width, double height, double y);
    void buildButtons();
    // The long buttons (submit, share) and the short ones (restart, exit) differ only in pictures and size.
    platform::Handle<platform::controls::Button> button(const char* id, const std::string& label, bool isLong,
                                                        double x, double y);
    platform::TextStyle textStyle(double size) const;
    void showLater(platform::Node& node, platform::Millis delay);

    void pressSubmit();
    void setFormState(FormState state);
    void onSubmissionEnd(bool submitted);
    void watchLogin(bool waiting);
    void pressShare();
    void pressRestart();
    void pressExit();
    // What Restart and Exit share: the background's tap back, the tap sound, the banner
    // hidden, the overlay removed.
    void leave();
    void dismissKeyboard();
    cloud::CloudClient& client() const;

    ScoreboardContext context_;
    std::shared_ptr<cloud::SyncRecords> records_;
    ResultsOutcome outcome_;
    std::string lang_;
    const ResultsTexts& texts_;
    FormState state_ = FormState::Editing;
    platform::Handle<platform::Group> controls_;  // everything shown 201 ms after the start
    platform::Handle<platform::Group> left_;      // the score line and the ten best
    platform::Handle<platform::Group> right_;     // the form or the star, and the buttons
    platform::Handle<platform::Node> background_;
    std::function<bool(const platform::TapEvent&)> backgroundTap_;  // the background's own, put back on leaving
    platform::Handle<platform::Text> entryLabel_;
    platform::Handle<platform::Rect> entryLabelPlate_;
    platform::Handle<platform::controls::TextField> entry_;
    platform::Handle<platform::controls::Button> submit_;
    platform::Handle<platform::controls::Button> share_;
    platform::Handle<platform::controls::Button> restart_;
    platform::Handle<platform::controls::Button> exit_;
    platform::TimerId loginTimer_ = platform::kNoTimer;
};

}  // namespace stallora::level
