#include "scenes/account/leaderboard_scene.h"

#include <algorithm>

#include "game/ad_banner.h"
#include "game/display_removal.h"
#include "game/globals.h"
#include "game/mask.h"
#include "game/records.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "scenes/account/account_frame.h"
#include "scenes/account/account_layout.h"
#include "scenes/account/account_texts.h"
#include "scenes/account/leaderboard_rows.h"

namespace stallora::account {

namespace L = layout;
using namespace platform;

// The rows of one visit: filled once, from the first list that arrives. The listener that fills
// them outlives the screen, so it holds the list only through a handle.
struct BoardRows {
    Handle<controls::ScrollList> handle;
    std::vector<std::string> lines;
    bool filled = false;

    void fill(const std::string& response) {
        // A second answer would append its rows below the first, and a late one may find the list
        // gone.
        if (filled || !handle) return;
        filled = true;
        // The lines come before the rows, because drawing a row looks its text up by index.
        lines = leaderboardLines(response);
        for (std::size_t i = 0; i < lines.size(); ++i) handle->insertRow({.height = L::kRowHeight});
    }
};

void LeaderboardScene::setUp() {
    highScore_ = game::recordInt(game::loadSettings(), "highScore");
    lang_ = game::loadedLanguage();
    game::useFontsFor(lang_);
    // showAd is called only when the game has ads; its result decides where buildHeading puts the
    // heading.
    banner_ = game::globals().have_ads && game::showAd("banner");
}

void LeaderboardScene::build(Group& view) {
    view_ = Handle<Group>(&view);
    addSubBackground(view);
    const double headingBottom = buildHeading(view);

    // The list keeps its own place unless the heading, moved below the banner, reaches it: then it
    // starts just below the heading, as tall as the stage still allows.
    double listTop = L::kListCentreBelow - L::kListHeight / 2;
    double listHeight = L::kListHeight;
    if (banner_ && headingBottom + L::kListBelowHeading > listTop) {
        listTop = headingBottom + L::kListBelowHeading;
        listHeight = std::min(L::kListHeight, L::kStageHeight / 2 - listTop);
    }
    rows_ = std::make_shared<BoardRows>();
    auto rows = rows_;
    rows->handle = controls::newScrollList(
        view, {.id = "board",
               .width = L::kListWidth,
               .height = listHeight,
               .onRowRender = [weak = std::weak_ptr<BoardRows>(rows)](const controls::RowView& row) {
                   auto board = weak.lock();
                   if (!board || row.index >= board->lines.size()) return;
                   auto text = newText(row.group, board->lines[row.index],
                                       {.font = kSystemFontBold, .size = L::kRowFontSize, .color = L::kWhite});
                   text->name = "row";
                   text->anchorX = 0;
                   text->x = L::kRowTextInset;
                   text->y = row.height / 2;
               }});
    rows->handle->x = -L::kListWidth / 2;
    rows->handle->y = listTop;
    game::applyMask({.object = Handle<Node>(rows->handle)});

    addCloseButton(view, [] { runtime().scenes.gotoScene("mainmenu"); });

    // One listener for the account and the leaderboard events; only the leaderboard list counts.
    cloud::CloudListener listener = [rows](const cloud::CloudEvent& e) {
        if (e.name == "leaderboards" && e.type == "getAll") rows->fill(e.response);
    };
    cloud::CloudClient& client = services_.cloud();
    // Nothing of the account is written to the console here either.
    initQuietly(client, listener);

    client.leaderboards.setListener(listener);
    if (services_.reachable()) client.leaderboards.getAll();
}

double LeaderboardScene::buildHeading(Group& view) {
    const LeaderboardTexts& texts = leaderboardTexts(lang_);
    auto title = addLabel(view, texts.title, game::globals().textFontName, L::kBoardTitleFontSize, L::kLeftEdge,
                          L::kBoardTitleY);
    title->name = "title";
    auto score = addLabel(view, ownHighScoreLine(texts.ownHighScore, highScore_), game::globals().numberFontName,
                          L::kHighScoreFontSize, L::kLeftEdge, L::kHighScoreY);
    score->name = "highScore";
    if (auto banner = game::shownBanner(); banner_ && banner) {
        title->y = banner->yMax + L::kBelowBannerGap + title->height / 2;
        score->x = title->x + title->width + L::kHeadingGap;
        score->y = title->y;
    }
    return std::max(title->contentBounds().yMax, score->contentBounds().yMax);
}

void LeaderboardScene::clean() {
    consoleLine("Destory");
    game::cleanGroups(Handle<Node>(view_));
    // Gives up only the scene's share; a listener still registered keeps its own, so a late answer
    // reaches a live object.
    rows_.reset();
}

}  // namespace stallora::account
