/*
 * Covers the ended level with its results: a shade, a panel, a left column with score and best
 * scores, and a right column with either a star or a name form, plus the buttons. `build` makes
 * the nodes once and hands the right column to the form or the star by `outcome_.flag`. A
 * submission then drives the form through `FormState`, and `setFormState` brings labels and
 * buttons in line with it. Callbacks that can run later hold a handle to the overlay and do
 * nothing once it is gone. Restart and exit both go through `leave`, which undoes what was changed
 * outside the overlay and then removes it.
 */
#include "scenes/level/results_overlay.h"

#include "game/ad_banner.h"
#include "game/config.h"
#include "game/edition.h"
#include "game/game_random.h"
#include "game/globals.h"
#include "game/mask.h"
#include "platform/alert/native_alert.h"
#include "platform/net/http_client.h"
#include "platform/runtime.h"
#include "scenes/level/results_layout.h"
#include "scenes/level/share.h"
#include "scenes/level/sounds.h"
#include "scenes/level/submission.h"

namespace stallora::level {

namespace {
using namespace platform;
namespace L = layout;

// Fixed font for the score rows and the typed name; the other texts take the run's font from the
// globals.
constexpr const char* kBoldSystemFont = "Helvetica-Bold";
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kFieldInk{30, 42, 68, 255};

// Anchored at its top-left corner, so a caller that thinks in centres must subtract half the size
// first.
Handle<Rect> plate(Group& parent, double left, double top, double width, double height) {
    auto r = newRect(parent, width, height, L::kPlateColor);
    r->anchorX = 0;
    r->anchorY = 0;
    r->x = left;
    r->y = top;
    return r;
}
}  // namespace

// `texts_` reads the member `lang_`, since the parameter has been moved from by then; members are
// initialised in declaration order, so `lang_` has to stay declared before `texts_`.
ResultsOverlay::ResultsOverlay(ScoreboardContext context, std::shared_ptr<cloud::SyncRecords> records,
                               ResultsOutcome outcome, std::string lang)
    : context_(std::move(context)),
      records_(std::move(records)),
      outcome_(std::move(outcome)),
      lang_(std::move(lang)),
      texts_(resultsTexts(lang_)) {
    name = "scoreboard";
}

TextStyle ResultsOverlay::textStyle(double size) const {
    return {.font = game::globals().textFontName, .size = size, .color = kWhite};
}

// Hides the node at once and shows it when the timer fires. The timer holds a handle instead of
// the reference, because the overlay can be removed during the delay.
void ResultsOverlay::showLater(Node& node, Millis delay) {
    node.isVisible = false;
    runtime().timers.start(delay, [target = Handle<Node>(&node)](const TimerEvent&) {
        if (target) target->isVisible = true;
    });
}

void ResultsOverlay::build() {
    Runtime& rt = runtime();
    const ContentArea& screen = rt.content();

    // The shade takes every touch, so nothing of the frozen level below can be moved; a tap on
    // it dismisses the keyboard, like a tap on the level's background.
    auto shade = newRect(*this, screen.width, screen.height, {0, 0, 0, 255});
    shade->name = "shade";
    shade->alpha = 0;
    shade->touchListener = [](const TouchEvent&) { return true; };
    shade->tapListener = [](const TapEvent&) {
        controls::setKeyboardFocus(nullptr);
        return true;
    };
    // The shade is full after 100 ms, the panel appears at 200 ms and the controls at 201 ms, so
    // the controls never show without the panel behind them.
    rt.tweens.to(shade, {.time = L::kShadeFadeMs, .alpha = L::kShadeAlpha});

    auto panel = newImage(*this, "images/gameover.png", L::kStageWidth, screen.height);
    panel->name = "gameover";
    showLater(*panel, L::kPanelDelayMs);

    controls_ = newGroup(*this);
    controls_->name = "results";
    // Hiding the group covers both columns, so whatever is built into them below needs no delay of
    // its own.
    showLater(*controls_, L::kControlsDelayMs);
    left_ = newGroup(*controls_);
    left_->name = "leftColumn";
    right_ = newGroup(*controls_);
    right_->name = "rightColumn";
    plate(*left_, L::kPlateLeft, L::kPlateTop, L::kPlateWidth, L::kPlateHeight)->name = "plate";

    buildScoreLines();
    buildTenBest();
    // The form has to be built before the buttons: `buildButtons` connects `submit_` only if it
    // already exists.
    if (outcome_.flag) buildForm();
    else buildStar("images/rilva_score.png", 125, 150, L::kStarY);
    buildButtons();
}

void ResultsOverlay::buildScoreLines() {
    Group& g = *left_;
    // The score is shown plain here, minus sign and all.
    auto score = newText(g, texts_.scoreLabel + ": $" + std::to_string(context_.score), textStyle(L::kScoreFontSize));
    score->name = "scoreLine";
    score->anchorX = 0;
    score->x = L::kLeftEdge;
    score->y = L::kScoreLineY;
    auto credits = newText(g, texts_.creditsLabel + ": +" + std::to_string(outcome_.credits),
                           textStyle(L::kScoreFontSize));
    credits->name = "creditsLine";
    credits->anchorX = 0;
    credits->x = score->x + score->width + L::kCreditsGap;
    credits->y = L::kScoreLineY;
}

void ResultsOverlay::buildTenBest() {
    Group& g = *left_;
    // The row callback keeps its own copy, so it depends neither on this local nor on the overlay.
    Scores best = outcome_.best;
    auto list = controls::newScrollList(
        g, {.id = "scores",
            .width = L::kListWidth,
            .height = L::kListHeight,
            .onRowRender = [best](const controls::RowView& row) {
                // `row.index` counts from 0 and the shown rank from 1, so the first entry is "1.
                // $...".
                auto t = newText(row.group, std::to_string(row.index + 1) + ". $" + std::to_string(best[row.index]),
                                 {.font = kBoldSystemFont, .size = L::kRowFontSize, .color = kWhite});
                t->anchorX = 0;
                t->x = L::kRowTextInset;
                t->y = row.height / 2;
            }});
    list->x = L::kListLeft;
    list->y = L::kListTop;
    // One row per score keeps `best[row.index]` in range. Ten rows of 18 take 180 of the list's
    // height of 250.
    for (std::size_t i = 0; i < best.size(); ++i) list->insertRow({.height = L::kRowHeight});
    game::applyMask({.object = Handle<Node>(list)});
}

void ResultsOverlay::buildStar(const char* file, double width, double height, double y) {
    Group& g = *right_;
    auto star = newImage(g, file, width, height);
    star->name = "star";
    star->x = L::kRightX;
    star->y = y;
}

void ResultsOverlay::buildForm() {
    Group& g = *right_;
    bool android = game::globals().isAndroid;
    // Turns the label's centre into the plate's corner: left is 120 - 190 / 2 = 25 and top is -104
    // - 22 / 2 = -115.
    entryLabelPlate_ = plate(g, L::kRightX - L::kLabelPlateWidth / 2, L::kEntryLabelY - L::kLabelPlateHeight / 2,
                             L::kLabelPlateWidth, L::kLabelPlateHeight);
    entryLabel_ = newText(g, texts_.entryLabel, textStyle(L::kEntryLabelFontSize));
    entryLabel_->name = "entryLabel";
    entryLabel_->x = L::kRightX;
    entryLabel_->y = L::kEntryLabelY;

    // The field starts with the stored user name, or with a generated one when that is empty.
    std::string name = game::recordText(records_->settings, "username");
    if (name.empty())
        name = defaultDisplayName([](std::int64_t lo, std::int64_t hi) {
            // The random source works in `int`, so the bounds asked for must fit in one.
            return std::int64_t(game::gameRandom().uniform(int(lo), int(hi)));
        });
    entry_ = controls::newTextField(
        g, {.id = "displayName",
            .width = L::kEntryWidth,
            .height = android ? L::kEntryHeightAndroid : L::kEntryHeight,
            .text = name,
            .style = {.font = kBoldSystemFont, .size = android ? L::kEntryFontSizeAndroid : L::kEntryFontSize,
                      .color = kFieldInk},
            .kind = controls::FieldKind::Name,
            .onEvent = [](const controls::FieldEvent& e) {
                // Submitting from the keyboard only closes it; the name is sent by the submit
                // button alone.
                if (e.phase == controls::FieldPhase::Submitted) controls::setKeyboardFocus(nullptr);
            }});
    entry_->x = L::kRightX;
    entry_->y = L::kEntryY;
    submit_ = button("submit", texts_.submit, true, L::kRightX, L::kSubmitY);

    // While the form is shown a tap on the level's background dismisses the keyboard.
    if (Node* bg = context_.background.get()) {
        background_ = context_.background;
        // The level's own listener is replaced, not chained, and kept here for `leave` to put
        // back. The replacement stays until then, even after the form has given way to the star.
        backgroundTap_ = bg->tapListener;
        bg->tapListener = [](const TapEvent&) {
            controls::setKeyboardFocus(nullptr);
            return true;
        };
    }
}

Handle<controls::Button> ResultsOverlay::button(const char* id, const std::string& label, bool isLong, double x,
                                                double y) {
    auto b = controls::newButton(*right_, {.id = id,
                                              .defaultFile = isLong ? "images/button_long.png" : "images/button.png",
                                              .overFile = isLong ? "images/button-over_long.png" : "images/button-over.png",
                                              .width = isLong ? L::kLongButtonWidth : L::kButtonWidth,
                                              .height = isLong ? L::kLongButtonHeight : L::kButtonHeight,
                                              .label = label,
                                              .labelStyle = textStyle(L::kButtonFontSize)});
    b->x = x;
    b->y = y;
    return b;
}

void ResultsOverlay::buildButtons() {
    Handle<ResultsOverlay> self(this);
    share_ = button("fbBtn", texts_.share, true, L::kRightX, L::kShareY);
    restart_ = button("restart", texts_.restart, false, L::kRestartX, L::kButtonRowY);
    exit_ = button("exit", texts_.exit, false, L::kExitX, L::kButtonRowY);
    // Wraps a member function as a release listener. The handle is looked up at each press, and
    // nothing touches the overlay after the call, since restart and exit remove it from inside
    // their handler.
    auto on = [self](void (ResultsOverlay::*press)()) {
        return [self, press](controls::Button&) {
            if (ResultsOverlay* o = self.get()) (o->*press)();
        };
    };
    share_->setOnRelease(on(&ResultsOverlay::pressShare));
    restart_->setOnRelease(on(&ResultsOverlay::pressRestart));
    exit_->setOnRelease(on(&ResultsOverlay::pressExit));
    if (submit_) submit_->setOnRelease(on(&ResultsOverlay::pressSubmit));
}

void ResultsOverlay::keepClearOf(const Bounds& banner) {
    // A column the banner would cover moves down just below it; the other keeps its place.
    for (Group* column : {left_.get(), right_.get()}) {
        if (!column) continue;
        // Back to the undisplaced position before measuring; otherwise a second call would measure
        // the column where the first one had moved it.
        column->y = 0;
        column->y = game::dropBelowBanner(column->contentBounds(), banner, L::kBelowBannerGap);
    }
}

// A client supplied with the context wins over the shared one; `watchLogin` tests the same field
// to choose its time limit.
cloud::CloudClient& ResultsOverlay::client() const {
    return context_.cloudClient ? *context_.cloudClient : cloud::cloud();
}

void ResultsOverlay::dismissKeyboard() { controls::setKeyboardFocus(nullptr); }

// The handles are tested because the form may never have been built, or may have been removed
// after a successful submission.
void ResultsOverlay::setFormState(FormState state) {
    state_ = state;
    FormLook look = formLook(state, texts_.submit, texts_.submitBusy, texts_.retry);
    if (submit_) {
        submit_->setLabel(look.submitLabel);
        submit_->setEnabled(look.submitEnabled);
    }
    if (restart_) restart_->setEnabled(look.othersEnabled);
    if (exit_) exit_->setEnabled(look.othersEnabled);
}

// Checks the name and, if it is accepted, starts a submission. Presses while one is waiting or
// after one has succeeded are ignored; after a refused name or a failure the button can be pressed
// again.
void ResultsOverlay::pressSubmit() {
    if (!submit_ || !entry_ || state_ == FormState::Waiting || state_ == FormState::Submitted) return;
    runtime().audio().play(kTapSound);
    dismissKeyboard();
    // Passed through within this call: the check answers at once, and the state is Rejected or
    // Waiting before the function returns.
    setFormState(FormState::Checking);
    std::string name = entry_->text();
    NameCheck check = checkDisplayName(name);
    if (entryLabel_) entryLabel_->setText(entryLabelAfter(check, texts_.entryLabel));
    if (check != NameCheck::Accepted) {
        setFormState(FormState::Rejected);
        return;
    }
    // Set before `start`, because `onSubmissionEnd` acts on a failure only in this state and would
    // drop one reported during the start.
    setFormState(FormState::Waiting);
    Handle<ResultsOverlay> self(this);
    Handle<controls::TextField> entry = entry_;
    auto submission = std::make_shared<Submission>(
        client(), records_,
        SubmissionSetup{game::globals().NIMBRA_Access_Key, game::globals().NIMBRA_Secret_Key, game::config().leaderboardId,
                        context_.kind == LevelKind::Cooking},
        [entry]() -> std::optional<std::string> {
            if (entry) return entry->text();
            return std::nullopt;
        },
        [self](bool submitted) {
            if (ResultsOverlay* o = self.get()) o->onSubmissionEnd(submitted);
        });
    submission->setLoginWatch([self](bool waiting) {
        if (ResultsOverlay* o = self.get()) o->watchLogin(waiting);
    });
    submission->start(name);
}

// Arms the login limit when `waiting` is true and only disarms it when false. The previous timer
// is cancelled first, so at most one is running.
void ResultsOverlay::watchLogin(bool waiting) {
    Runtime& rt = runtime();
    rt.timers.cancel(loginTimer_);
    loginTimer_ = kNoTimer;
    if (!waiting) return;
    // The game's requests go through the shared client, which bounds each of them.
    Millis limit = L::kDefaultHttpTimeoutMs;
    if (!context_.cloudClient)
        if (auto bound = net::sharedHttpClient().totalTimeoutMs()) limit = *bound;
    Handle<ResultsOverlay> self(this);
    // With the default limit this is 30,000 + 1,000 = 31,000 ms; a shared client bounded at 10,000
    // ms gives 11,000. Running out counts as a failed submission.
    loginTimer_ = rt.timers.start(limit + L::kLoginGraceMs, [self](const TimerEvent&) {
        if (ResultsOverlay* o = self.get()) o->onSubmissionEnd(false);
    });
}

// A success is taken in any state but Submitted, so one that arrives after the login limit has run
// out still replaces the form. Once submitted, further reports are ignored, which keeps the star
// from being built twice.
void ResultsOverlay::onSubmissionEnd(bool submitted) {
    if (state_ == FormState::Submitted) return;
    if (!submitted) {
        // A late failure of an earlier press does not undo what the player is doing now.
        if (state_ == FormState::Waiting) setFormState(FormState::Failed);
        return;
    }
    // Comes before the removals, so that restart and exit also get the look of the final state.
    setFormState(FormState::Submitted);
    remove(Handle<Node>(submit_));
    remove(Handle<Node>(entryLabel_));
    remove(Handle<Node>(entryLabelPlate_));
    remove(Handle<Node>(entry_));
    buildStar("images/rilva_good.png", 78, 103, L::kGoodStarY);
}

void ResultsOverlay::pressShare() {
    runtime().audio().play(kTapSound);
    Handle<ResultsOverlay> self(this);
    const game::Config& c = game::config();
    // The alert callback captures nothing of the overlay, and `stillShown` lets the sharing code
    // ask whether the overlay still exists.
    shareScore({.appId = game::zarvik() ? c.facebookZarvikAppId : c.facebookAppId,
                .story = feedStory(lang_, context_.score, c.linkGameWebHost),
                .stillShown = [self] { return self.valid(); },
                .shared = [] { alert::showAlert(kShareAlertTitle, kShareAlertText, {kShareAlertButton}); }});
}

// The common way out. `removeSelf` comes last, and callers must copy what they need from the
// members beforehand.
void ResultsOverlay::leave() {
    if (Node* bg = background_.get()) bg->tapListener = backgroundTap_;
    background_.reset();
    runtime().audio().play(kTapSound);
    if (game::globals().have_ads) game::hideAd();
    dismissKeyboard();
    removeSelf();
}

void ResultsOverlay::pressRestart() {
    auto restart = context_.restart;  // the overlay is gone once it has left
    leave();
    // Runs after the overlay is down and the background has its own listener back, since the
    // level's restart removes its view's UI and draws it again. Without a callback the overlay
    // just closes.
    if (restart) restart();
}

void ResultsOverlay::pressExit() {
    // Copied for the same reason as the restart callback: `context_` goes with the overlay.
    std::string scene = context_.exitScene;
    leave();
    runtime().scenes.gotoScene(scene);
}

}  // namespace stallora::level
