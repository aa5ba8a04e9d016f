/*
 * Runs the shop screen: setUp() loads the records, language, texts and rules that build() draws
 * from, so it must come first. The scene, its ShopRules and the StoreSeller share one SyncRecords
 * and so see the same credits and ownership. A touched row is judged by the rules, and the answer
 * leads to an alert, the pack picker, a confirmation or nothing. A confirmed purchase changes and
 * saves the records, updates the credits line, starts the sync and rebuilds the list. Discounts
 * arrive later through a cloud listener and rebuild the list too; clean() cuts that listener off.
 */
#include "scenes/shop/shop_scene.h"

#include "cloud/cloud_client.h"
#include "game/ad_banner.h"
#include "game/close_button.h"
#include "game/display_removal.h"
#include "game/edition.h"
#include "game/globals.h"
#include "game/mask.h"
#include "game/network_probe.h"
#include "game/records.h"
#include "platform/alert/native_alert.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/menus/menu_sounds.h"
#include "scenes/shop/spending.h"

namespace stallora::shop {

namespace {
using namespace platform;
namespace L = shop_layout;
using menus::kLongButton;
using menus::kLongButtonPressed;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kGrey{150, 150, 150, 255};
constexpr Color kSaleColor{255, 211, 107, 255};
constexpr Color kPlate{30, 42, 68, 200};
constexpr Color kRule{255, 244, 214, 60};

using game::playTap;

TextStyle rowStyle(double size, Color color, TextAlign align = TextAlign::Left) {
    return {.font = kSystemFontBold, .size = size, .color = color, .align = align};
}

Handle<Text> rowText(Group& row, const std::string& text, const char* name, double x, double y, TextStyle style) {
    // The anchor follows the alignment: right-aligned text ends at x, and text of any other
    // alignment starts there.
    double anchor = style.align == TextAlign::Right ? 1 : 0;
    auto t = newText(row, text, std::move(style));
    t->name = name;
    t->anchorX = anchor;
    t->x = x;
    t->y = y;
    return t;
}
}  // namespace

void ShopScene::setUp() {
    records_ = cloud::loadSyncRecords();
    lang_ = game::loadedLanguage();
    game::useFontsFor(lang_);
    // Keeps a pointer, not a copy, so the texts shopTexts() refers to must outlive the scene.
    texts_ = &shopTexts(lang_);
    rules_ = std::make_unique<ShopRules>(records_);
}

TextStyle ShopScene::style(double size) const {
    return {.font = game::globals().textFontName, .size = size, .color = kWhite, .embossed = true};
}

void ShopScene::build(Group& view) {
    view_ = Handle<Group>(&view);
    // Kept because discount answers and purchase clicks arrive after build() has returned; the
    // rebuild timers they start are put under this owner through OwnerScope.
    owner_ = currentOwner();
    // The scene holds the one lasting strong reference; the cloud listener has a weak one, so
    // resetting this in clean() makes late events find nothing.
    alive_ = std::make_shared<ShopScene*>(this);
    newImage(view, "images/bg_sub.png", 480, 320)->name = "background";
    auto title = newText(view, texts_->title, style(L::kTitleSize));
    title->name = "title";
    title->x = L::kTitleX;
    title->y = L::kTitleY;
    // Made before the button that is placed beside it, and before the seller, which is handed
    // both.
    creditsLine_ =
        newCreditsLine(view, texts_->creditsWord, rules_->credits(), style(L::kCreditsSize), L::kCreditsX, L::kCreditsY);

    if (game::globals().store_open) {
        controls::ButtonOptions more{.id = "buyCredits",
                                     .defaultFile = kLongButton,
                                     .overFile = kLongButtonPressed,
                                     .width = L::kBuyCreditsWidth,
                                     .height = L::kBuyCreditsHeight,
                                     .label = texts_->buyCredits,
                                     .labelStyle = style(L::kBuyCreditsSize)};
        more.onRelease = [this](controls::Button&) {
            playTap();
            // The button is made before the seller, so the handler tests for one instead of
            // assuming it.
            if (seller_) seller_->openPicker(*view_);
        };
        buyCredits_ = controls::newButton(view, more);
        placeBesideCreditsLine(*creditsLine_, *buyCredits_);
        seller_ = std::make_shared<StoreSeller>(SellingScreen{records_, lang_, texts_->creditsWord, creditsLine_,
                                                              Handle<Node>(buyCredits_)});
        seller_->setUpStore();
    }

    // A dark plate under the list, so its white lines read over the street.
    auto plate = newRect(view, L::kListWidth, L::kListHeight, kPlate);
    plate->name = "plate";
    plate->anchorX = plate->anchorY = 0;
    plate->x = L::kListLeft;
    plate->y = L::kListTop;
    buildList();

    game::newCloseButton(view, {.x = L::kCloseX, .y = L::kCloseY, .size = L::kCloseSize},
                         [] { runtime().scenes.gotoScene("mainmenu"); });

    // Without a fetch the rules have no discount list, and the rows keep their list prices.
    if (!game::zarvik()) fetchDiscounts();
    if (game::globals().have_ads) game::showAd("banner");
}

void ShopScene::buildList() {
    if (!view_) return;
    // A purchase and a discount answer within the same half second start two timers; removing the
    // list already standing lets the second rebuild replace the first instead of lying on top of
    // it.
    remove(Handle<Node>(list_));
    list_ = controls::newScrollList(*view_, {.id = "goods",
                                             .width = L::kListWidth,
                                             .height = L::kListHeight,
                                             .onRowRender = [this](const controls::RowView& r) { renderRow(r); },
                                             .onRowTap = [this](std::size_t row) { touchRow(row); }});
    list_->x = L::kListLeft;
    list_->y = L::kListTop;
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) list_->insertRow({.height = L::kRowHeight});
    game::applyMask({.object = Handle<Node>(list_)});
}

// The list goes at once and comes back, scrolled to the top, half a second later.
void ShopScene::rebuildListLater() {
    // Rows take their price and buy mark from the rules as they are rendered, so a change in sales
    // or ownership needs new rows.
    remove(Handle<Node>(list_));
    list_.reset();
    OwnerScope scope(owner_);
    runtime().timers.start(L::kRebuildMs, [this](const TimerEvent&) { buildList(); });
}

void ShopScene::renderRow(const controls::RowView& r) {
    const CatalogueRow& good = kCatalogue[r.index];
    Group& row = r.group;
    row.name = std::string("row_") + good.id;

    // The sale, when the discounts of this visit have one for the good, sets the row's price.
    std::optional<Sale> sale = rules_->sale(r.index, lang_);

    PictureSize size = pictureSize(good);
    Node* picture = nullptr;
    if (*good.image) {
        picture = newImage(row, pictureFile(good), size.width, size.height).get();
    } else {
        auto sheet = newImageSheet(kDishSheet, kDishFrameWidth, kDishFrameHeight, kDishFrames);
        picture = newSprite(row, sheet, {{"dish", {}, good.frame, 1, 0, 1}}).get();
    }
    picture->name = "picture";
    picture->xScale = picture->yScale = good.scale;
    picture->x = L::kPictureX;
    picture->y = r.height / 2 + good.offset * r.height;

    auto rule = newRect(row, r.width - 20, 1, kRule);
    rule->y = r.height - 1;
    rule->x = r.width / 2;
    rowText(row, nameIn(good, lang_), "name", L::kTextX, L::kNameY, rowStyle(L::kTextSize, kWhite));
    rowText(row, descIn(good, lang_), "desc", L::kTextX, L::kDescY, rowStyle(L::kTextSize, kWhite));
    auto list = rowText(row, std::to_string(good.oprice) + "cr", "price", L::kTextX, L::kPriceY,
                        rowStyle(L::kTextSize, sale ? kGrey : kWhite));
    if (sale) {
        // The list price starts at its x, so x plus its width plus a gap of 6 is where the sale
        // can begin; a longer price pushes the sale to the right.
        rowText(row, creditsText(sale->price) + "cr " + sale->text + " " + sale->endDate, "sale",
                list->x + list->width + 6, L::kPriceY, rowStyle(L::kTextSize, kSaleColor));
    }
    if (!rules_->owned(r.index))
        rowText(row, texts_->buy, "buy", L::kBuyMarkRight, r.height / 2, rowStyle(L::kBuyMarkSize, kSaleColor, TextAlign::Right));
}

void ShopScene::touchRow(std::size_t row) {
    refreshRecords(*records_);
    RowTouch touch = rules_->touch(row);
    switch (touch) {
        case RowTouch::NoodleFirst:
        case RowTouch::RiceFirst:
        case RowTouch::PreviousWokFirst:
        case RowTouch::PreviousSpatulaFirst:
            alert::showAlert(texts_->buy, refusalText(touch, row, *texts_, lang_), {texts_->ok});
            return;
        case RowTouch::Owned: return;
        case RowTouch::ShortOfCredits:
            playTap();
            // With the store closed no seller was made, and the touch ends with the tap sound.
            if (game::globals().store_open && seller_) seller_->openPicker(*view_);
            return;
        case RowTouch::Confirm: break;
    }
    alert::showAlert(texts_->buy, confirmationText(*texts_, rules_->price(row)), {texts_->ok, texts_->cancel},
                     [this, row](const alert::AlertEvent& e) {
                         // Only a click with index 1 goes on to the purchase; any other event from
                         // the alert leaves the records as they are.
                         if (e.action == "clicked" && e.index == 1) purchase(row);
                     });
}

void ShopScene::purchase(std::size_t row) {
    // The touch may have been judged before a sale, a pack or a late answer changed things.
    refreshRecords(*records_);
    // buy() takes the credits without asking, so this second check keeps a good that became owned
    // in the meantime from being paid for twice.
    if (rules_->touch(row) != RowTouch::Confirm) return;
    rules_->buy(row);
    saveSpending(*records_);
    rewriteCreditsLine();
    syncAfterSpending(records_);
    rebuildListLater();
}

void ShopScene::rewriteCreditsLine() {
    if (!creditsLine_) return;
    creditsLine_->setText(creditsLineText(texts_->creditsWord, rules_->credits()));
    // New text can change the line's width, so the button has to be placed again.
    if (buyCredits_) placeBesideCreditsLine(*creditsLine_, *buyCredits_);
}

void ShopScene::fetchDiscounts() {
    cloud::CloudClient& client = cloud::cloud();
    // The client may answer after clean(); the weak token is tested before the raw scene pointer
    // inside it is followed.
    std::weak_ptr<ShopScene*> weak = alive_;
    cloud::CloudListener listener = [weak](const cloud::CloudEvent& e) {
        if (auto alive = weak.lock()) (*alive)->onDiscountEvent(e);
    };
    client.debugEnabled = false;
    // The client and its discount part get the same listener, which is why onDiscountEvent sorts
    // events by type. Both are in place before the request goes out, so an early answer is still
    // heard.
    client.init(game::globals().NIMBRA_Access_Key, game::globals().NIMBRA_Secret_Key, listener);
    client.discount.setListener(listener);
    if (game::testNetworkConnection()) client.discount.getDiscount();
}

void ShopScene::onDiscountEvent(const cloud::CloudEvent& event) {
    if (event.type == "loggedIn") {
        consoleLine(std::string("User is logged in: ") + (cloud::cloud().loggedIn() ? "true" : "false"));
        return;
    }
    if (event.type != "getAll") return;
    std::optional<DiscountList> list = decodeDiscounts(event.response);
    // Set before the rebuild, so that the new rows see the sales. An answer that cannot be decoded
    // counts as an empty list and replaces any earlier one.
    rules_->setDiscounts(list.value_or(DiscountList{}));
    consoleLine("discountListener: " + event.type);
    if (!list || list->empty()) return;
    OwnerScope scope(owner_);
    SaleAlert a = saleAlert(list->size(), lang_);
    alert::showAlert(a.title, a.text, {texts_->ok});
    rebuildListLater();
}

void ShopScene::clean() {
    // Comes before the view is cleaned, so that from here on a late discount answer cannot raise
    // an alert or start a rebuild.
    alive_.reset();
    game::cleanGroups(Handle<Node>(view_));
}

}  // namespace stallora::shop
