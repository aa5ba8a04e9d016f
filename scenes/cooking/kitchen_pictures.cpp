/*
 * Builds the list of pictures and display sizes for a level by walking the same layout tables that
 * place things on the stage. Small helpers turn a placement or a sprite into a need;
 * kitchenPictures adds scenery, customers and tools, then has addFood add what comes and goes, and
 * ends with the shared level pictures. The scale counts as much as the file, so a strip shown at
 * two sizes is listed twice.
 */
#include "scenes/cooking/kitchen_pictures.h"

#include <string>

#include "platform/display/display.h"
#include "scenes/cooking/food_art.h"
#include "scenes/cooking/kitchen_layout.h"
#include "scenes/cooking/kitchen_sequences.h"
#include "scenes/cooking/tools.h"
#include "scenes/level/level_pictures.h"

namespace stallora::cooking {

namespace {

using platform::PictureNeed;

PictureNeed strip(const Placement& p, int frames, const std::vector<FrameSequence>& sequences = {}) {
    return level::placedStrip(p, frames, sequences);
}

// For food art, which comes without a stage position: the sheet is made here and the sequences
// stay empty.
PictureNeed strip(const Sprite& art, int frames, double xScale, double yScale) {
    auto sheet = platform::newImageSheet(art.picture, art.frameWidth, art.frameHeight, frames);
    return platform::spriteNeed(sheet, {}, xScale, yScale);
}

PictureNeed image(std::string_view picture, double width, double height, double xScale = 1, double yScale = 1) {
    return platform::imageNeed(std::string(picture), width, height, xScale, yScale);
}

PictureNeed image(const Placement& p) { return level::placedImage(p); }

// The pictures of a round in play: food in the woks and on the board, burnt marks, orders and
// dishes.
void addFood(std::vector<PictureNeed>& out) {
    constexpr int kStripFrames = 4, kDoneFrames = 12;
    for (FoodKind kind = 0; kind < kFoodKindCount; ++kind) {
        Sprite wok = wokStrip(kind);
        // A kind with no wok strip gives an empty picture name and is skipped; the burnt mark
        // below is treated alike.
        if (!wok.picture.empty()) out.push_back(strip(wok, kStripFrames, wok.scaleX, wok.scaleY));
        Sprite mark = burntMark(kind);
        if (!mark.picture.empty()) out.push_back(image(mark.picture, mark.frameWidth, mark.frameHeight, mark.scaleX, mark.scaleY));
        Sprite bubble = orderBubble(kind);
        out.push_back(image(bubble.picture, bubble.frameWidth, bubble.frameHeight, bubble.scaleX, bubble.scaleY));
    }
    Sprite done{std::string(kDoneStrip), kDoneFrameWidth, kDoneFrameHeight};
    out.push_back(strip(done, kDoneFrames, kLayout.platedDishScale, kLayout.platedDishScale));
    // The finished-dish strip is listed twice, at 1.4 for the plate and here at its own size.
    out.push_back(strip(done, kDoneFrames, 1, 1));
    // A raw crab or lobster laid on the board: the counter's strip, smaller.
    for (FoodKind kind : {kLobster, kCrab}) {
        // Not null here, since kLobster and kCrab both have an entry in kCounterFoods.
        const CounterFood* food = counterFood(kind);
        Sprite art{std::string(food->place.picture), int(food->place.width), int(food->place.height)};
        double scale = kind == kLobster ? kLayout.rawLobsterOnBoardScale : kLayout.rawCrabOnBoardScale;
        out.push_back(strip(art, food->frames, scale, scale));
    }
}

}  // namespace

std::vector<PictureNeed> kitchenPictures(int level, const Owned& owned, const platform::ContentArea& screen) {
    std::vector<PictureNeed> out;
    out.push_back(image(backgroundPicture(level), 480, 320));
    for (const Customer& c : kCustomers) out.push_back(strip(c.place, c.frames, customerSequences(c)));
    // The layout is const and leaves this picture name empty, so a copy takes the name that fits
    // the tools owned. The spatula and the knife are handled the same way.
    Placement board = kLayout.board;
    board.picture = cuttingBoardPicture(owned);
    out.push_back(strip(board, 2));
    std::string wok(wokPicture(owned));
    // The size comes from the wok picture chosen; the layout supplies just the scale.
    PictureSize wokSize = wokPictureSize(wok);
    // Both woks are listed whatever is owned, so the second one's pictures are included before it
    // is bought.
    for (int w = 0; w < kWoks; ++w) {
        auto i = static_cast<std::size_t>(w);
        const Placement& at = kLayout.wokPictures[i];
        out.push_back(image(wok, wokSize.width, wokSize.height, at.scaleX, at.scaleY));
        out.push_back(strip(kLayout.flames[i], kFlameFrames, {{"burn", {1, 2}, kFlameLoopMs, true}}));
        const Placement& off = kLayout.fireOffButtons[i];
        out.push_back(image(off.picture, off.width, off.height));
        out.push_back(image("images/button_off-over.png", off.width, off.height));
        Placement spatula = kLayout.spatulas[i];
        spatula.picture = getSpatula(owned);
        out.push_back(image(spatula));
        out.push_back(strip(kLayout.sparkles[i], kSparkleFrames, {{"sparkle", {1, 2}, kSparkleLoopMs, true}}));
    }
    for (const CounterFood& food : kCounterFoods) out.push_back(strip(food.place, food.frames, {counterSequence(food)}));
    out.push_back(strip(kCockroach.picture, 2));
    out.push_back(strip(kLayout.beer, kBeerFrames, {{"closed", {1}, 0, false}, beerOpening()}));
    out.push_back(image(kLayout.opener));
    Placement knife = kLayout.knife;
    knife.picture = knifePicture(owned);
    out.push_back(image(knife));
    addFood(out);
    for (auto& need : level::levelPictures(screen)) out.push_back(std::move(need));
    return out;
}

}  // namespace stallora::cooking
