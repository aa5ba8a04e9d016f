/*
 * Lays out the account screen and turns its two buttons into background chains. setUp loads the
 * records and the language that build reads, and the look of the fields and buttons follows from
 * those records. A press on Save or on the bonus passes a check first, and only an accepted one
 * starts a chain. The chain works on the same shared records object and reports its end once
 * through a wrapper that drops the report after clean. Between start and report, busy_ keeps the
 * two buttons from starting a second chain.
 */
#include "scenes/account/setup_scene.h"

#include "game/ad_banner.h"
#include "game/display_removal.h"
#include "game/edition.h"
#include "game/globals.h"
#include "platform/alert/native_alert.h"
#include "platform/controls/busy_indicator.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/account/account_chains.h"
#include "scenes/account/account_frame.h"
#include "scenes/account/account_layout.h"

namespace stallora::account {

namespace {
namespace L = layout;
using namespace platform;

void dismissKeyboard() { controls::setKeyboardFocus(nullptr); }

// Fields and buttons are taller on Android; the rows below the e-mail field follow its height.
double rowHeight() { return game::globals().isAndroid ? L::kFieldHeightAndroid : L::kFieldHeight; }
// The password field, the Save button and the description are placed from this one value, so a
// taller Android field pushes all three down by the same amount.
double passwordRowY() { return L::kEmailRowY + rowHeight() + L::kRowGap; }
}  // namespace

void SetupScene::setUp() {
    // The chains receive this same pointer, so what they change is already in records_ when their
    // end handlers run.
    records_ = cloud::loadSyncRecords();
    lang_ = game::loadedLanguage();
    // Needed before build, where the Save and bonus labels take textFontName from the globals.
    game::useFontsFor(lang_);
    zarvik_ = game::zarvik();
}

void SetupScene::build(Group& view) {
    view_ = Handle<Group>(&view);
    background_ = addSubBackground(view);
    background_->tapListener = [](const TapEvent&) {
        dismissKeyboard();
        return true;
    };
    // The header, the two rows and the description move down together, just below the banner
    // the main menu leaves showing; the Zarvik bonus in the lower middle keeps its place.
    auto column = newGroup(view);
    column->name = "column";
    buildHeader(*column);
    buildFields(*column);
    // Measured only once the header and fields are in, since the drop depends on the bounds of the
    // filled column. A child added to the column after this line would not be counted.
    column->y = game::dropBelowBanner(column->contentBounds(), game::shownBanner(), L::kBelowBannerGap);
    if (zarvik_) buildBonus(view);
    addCloseButton(view, [] { runtime().scenes.gotoScene("loadmainmenu"); });
}

void SetupScene::buildHeader(Group& view) {
    const SetupTexts& texts = setupTexts(lang_);
    // The login state is worked out once: a save does not change what the header says.
    auto title = addLabel(view, texts.title + " ", kSystemFontBold, L::kTitleFontSize, L::kLeftEdge, L::kTitleY);
    title->name = "title";
    // The state text begins where the title ends, so the title must exist first, and its trailing
    // space widens the gap in every language.
    auto state = addLabel(view, " - " + texts.loginMethod + ": " + loginStateText(loginState(records_->settings), texts),
                          kSystemFontBold, L::kLabelFontSize, title->x + title->width, L::kTitleY);
    state->name = "loginState";
    addLabel(view, texts.email + ":", kSystemFontBold, L::kLabelFontSize, L::kLeftEdge, L::kEmailRowY)->name = "emailLabel";
    addLabel(view, texts.password + ":", kSystemFontBold, L::kLabelFontSize, L::kLeftEdge, passwordRowY())->name =
        "passwordLabel";
    addLabel(view, texts.description + " ", kSystemFontBold, L::kLabelFontSize, L::kLeftEdge,
             passwordRowY() + L::kDescriptionBelowPassword)
        ->name = "description";
}

void SetupScene::buildFields(Group& view) {
    const SetupTexts& texts = setupTexts(lang_);
    const FieldsLook look = fieldsLook(records_->settings, texts);
    const bool android = game::globals().isAndroid;
    const double height = rowHeight();

    auto fields = newGroup(view);
    fields->name = "fields";
    // The two fields stay hidden until the delay has passed, while Save sits in the outer group
    // and does not wait. The timer can outlast the screen, so it tests its handle before showing
    // anything.
    fields->isVisible = false;
    runtime().timers.start(L::kFieldsDelayMs, [fields](const TimerEvent&) {
        if (fields) fields->isVisible = true;
    });
    controls::TextFieldOptions field{
        .width = L::kFieldWidth,
        .height = height,
        .style = {.font = kSystemFontBold, .size = android ? L::kFieldFontSizeAndroid : L::kFieldFontSize, .color = L::kFieldInk},
        .onEvent = [](const controls::FieldEvent& e) {
            // Submitting only closes the keyboard; sending still takes a press on Save.
            if (e.phase == controls::FieldPhase::Submitted) dismissKeyboard();
        }};
    field.id = "email";
    field.kind = controls::FieldKind::Email;
    field.text = look.email;
    field.editable = look.emailEditable;
    email_ = controls::newTextField(*fields, field);
    email_->x = L::kFieldX;
    email_->y = L::kEmailRowY;
    // The same options object now describes the password field. Whatever is not overwritten here,
    // such as size, style and the event handler, carries over from the e-mail field.
    field.id = "password";
    field.kind = controls::FieldKind::Text;
    field.text = look.password;
    field.isSecure = look.passwordMasked;
    field.editable = look.passwordEditable;
    password_ = controls::newTextField(*fields, field);
    password_->x = L::kFieldX;
    password_->y = passwordRowY();

    save_ = controls::newButton(view, {.id = "save",
                                       .defaultFile = "images/button.png",
                                       .overFile = "images/button-over.png",
                                       .width = L::kSaveWidth,
                                       .height = height,
                                       .label = texts.save,
                                       .labelStyle = {.font = game::globals().textFontName, .size = L::kSaveFontSize,
                                                      .color = L::kWhite},
                                       .onRelease = [this](controls::Button&) { pressSave(); }});
    save_->x = L::kSaveX;
    save_->y = passwordRowY();
    save_->isVisible = look.saveShown;
}

void SetupScene::buildBonus(Group& view) {
    const SetupTexts& texts = setupTexts(lang_);
    auto title = newText(view, texts.bonusTitle, {.font = kSystemFontBold, .size = L::kBonusFontSize, .color = L::kWhite,
                                                  .align = TextAlign::Center});
    title->name = "bonusTitle";
    title->y = L::kBonusTitleY;
    // The flag picks only the label. A button that already reads as accepted still answers taps,
    // and pressBonus decides what they lead to.
    const bool taken = game::recordBool(records_->settings, "bonus_10000");
    bonus_ = controls::newButton(view, {.id = "bonus",
                                        .defaultFile = "images/button_long.png",
                                        .overFile = "images/button-over_long.png",
                                        .width = L::kBonusButtonWidth,
                                        .height = rowHeight(),
                                        .label = taken ? texts.accepted : texts.accept,
                                        .labelStyle = {.font = game::globals().textFontName, .size = L::kBonusFontSize,
                                                       .color = L::kWhite},
                                        .onRelease = [this](controls::Button&) { pressBonus(); }});
    bonus_->y = L::kBonusButtonY;
}

void SetupScene::alert(const AlertText& text) { alert::showAlert(text.title, text.message, {setupTexts(lang_).ok}); }

// The report holds a weak reference to alive_ and tests it before touching `this`, which may be
// gone by then. The reference expires when clean resets alive_ or when the scene itself is
// destroyed.
template <typename Outcome>
std::function<void(Outcome)> SetupScene::whileShown(void (SetupScene::*f)(Outcome)) {
    return [this, f, alive = std::weak_ptr<int>(alive_)](Outcome outcome) {
        if (alive.lock()) (this->*f)(outcome);
    };
}

void SetupScene::pressSave() {
    playTap();
    dismissKeyboard();
    // A second chain would take the running one's answers (the latest listener hears them).
    if (busy_) return;
    const std::string email = email_ ? email_->text() : "";
    const std::string password = password_ ? password_->text() : "";
    // Checked before busy_ is set, so a refusal leaves the screen ready for a corrected entry and
    // another press.
    SaveRefusal refusal = checkSave(services_.reachable(), email, password);
    if (refusal != SaveRefusal::None) {
        alert(refusalAlert(refusal, setupTexts(lang_)));
        return;
    }
    // Marked busy before the chain starts: if the chain ended within start(), its handler would
    // clear busy_ first, and setting it afterwards would block both buttons for the rest of the
    // visit.
    startChain();
    auto chain = std::make_shared<SaveChain>(services_.cloud(), records_, whileShown(&SetupScene::onSaveEnded));
    chain->start(email, password);
}

void SetupScene::startChain() {
    busy_ = true;
    controls::showBusyIndicator(controls::BusyTouches::PassThrough);
}

void SetupScene::onSaveEnded(SaveEnd end) {
    busy_ = false;
    controls::hideBusyIndicator();
    const SaveOutcome o = end.outcome;
    // These three outcomes leave nothing more to save, so the button goes; after any other outcome
    // it stays for another try.
    if (o == SaveOutcome::Restored || o == SaveOutcome::AccountCreated || o == SaveOutcome::AccountCreatedBackupLater) {
        if (save_) save_->isVisible = false;
        // The bonus flag is read again because the chain may have changed the records since the
        // button was labelled.
        if (zarvik_ && game::recordBool(records_->settings, "bonus_10000")) showBonusAccepted();
    }
    if (auto text = outcomeAlert(end, setupTexts(lang_))) alert(*text);
}

void SetupScene::pressBonus() {
    playTap();
    if (busy_) return;  // as for Save
    BonusRefusal refusal = checkBonus(services_.reachable(), records_->settings);
    // Not an exclusive branch: a bonus found already taken corrects the label here and then still
    // shows its alert below.
    if (refusal == BonusRefusal::AlreadyTaken) showBonusAccepted();
    if (refusal != BonusRefusal::None) {
        alert(refusalAlert(refusal, setupTexts(lang_)));
        return;
    }
    startChain();
    auto chain = std::make_shared<BonusChain>(services_.cloud(), records_, whileShown(&SetupScene::onBonusEnded));
    chain->start();
}

void SetupScene::onBonusEnded(BonusOutcome outcome) {
    busy_ = false;
    controls::hideBusyIndicator();
    // AlreadyTaken can also come from the chain after the local check has passed, and it changes
    // the label just as a grant does. Other outcomes keep the old label, so the player can press
    // again.
    if (outcome == BonusOutcome::Granted || outcome == BonusOutcome::AlreadyTaken) showBonusAccepted();
    if (auto text = outcomeAlert(outcome, setupTexts(lang_))) alert(*text);
}

// Does nothing where no bonus button was built, and may run repeatedly, as it just sets the same
// label.
void SetupScene::showBonusAccepted() {
    if (bonus_) bonus_->setLabel(setupTexts(lang_).accepted);
}

void SetupScene::clean() {
    consoleLine("Destory");
    // Dropped first, so that a chain still running can no longer reach this screen. Its end
    // handler will then not hide the indicator, which is why the next lines do so here.
    alive_.reset();
    if (busy_) controls::hideBusyIndicator();
    busy_ = false;
    dismissKeyboard();
    if (background_) background_->tapListener = nullptr;
    game::cleanGroups(Handle<Node>(view_));
}

}  // namespace stallora::account
