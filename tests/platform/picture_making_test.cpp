// Making pictures away from the game thread: scaling, trimming, packing, and the worker pool.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/render/picture_workers.h"
#include "platform/render/prepared_picture.h"

namespace stallora::platform {
namespace {

namespace fs = std::filesystem;

// Packs alpha into the top byte, then red, green and blue, the layout alphaOf and redOf take
// apart. Nothing is masked, so each part must lie in 0 to 255 or it spills into its neighbour:
// argb(255, 40, 7, 9) is 0xff280709.
constexpr std::uint32_t argb(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}
int alphaOf(std::uint32_t p) { return int(p >> 24); }
int redOf(std::uint32_t p) { return int((p >> 16) & 0xff); }

// A colour of 0 gives a fully transparent picture, since alpha is the top byte.
Pixels filled(int w, int h, std::uint32_t colour) {
    Pixels p(w, h);
    std::fill(p.argb.begin(), p.argb.end(), colour);
    return p;
}

TEST(PictureScaling, SameSizeIsAnExactCopyOfThePart) {
    Pixels p(3, 2);
    for (int i = 0; i < 6; ++i) p.argb[std::size_t(i)] = argb(255, i * 40, 7, 9);
    // The part starts at column 1, so a copy that ignored the offset would show. Red is 40 times
    // the row-major index, so the four pixels expected are indexes 1, 2, 4 and 5, with reds 40,
    // 80, 160 and 200.
    Pixels part = scaledPart(p, {1, 0, 2, 2}, 2, 2);
    EXPECT_EQ(part.argb, (std::vector<std::uint32_t>{p.at(1, 0), p.at(2, 0), p.at(1, 1), p.at(2, 1)}));
}

TEST(PictureScaling, ShrinkingAveragesAndTransparencyNeverDarkensAnEdge) {
    // Red and fully transparent black in a checkerboard: half as large is red at half opacity,
    // not a dark red.
    Pixels p(2, 2);
    p.argb = {argb(255, 255, 0, 0), argb(0, 0, 0, 0), argb(0, 0, 0, 0), argb(255, 255, 0, 0)};
    // Alpha is the plain mean, (255 + 0 + 0 + 255) / 4 = 127.5, hence the tolerance of 1. Colour
    // has to be weighted by alpha: the transparent pixels add no weight and red stays 255, where a
    // plain mean would give about 127.
    Pixels half = scaledPart(p, {0, 0, 2, 2}, 1, 1);
    EXPECT_NEAR(alphaOf(half.at(0, 0)), 128, 1);
    EXPECT_EQ(redOf(half.at(0, 0)), 255);
    // A third of the size of a 3-wide gradient is its mean.
    Pixels row(3, 1);
    row.argb = {argb(255, 0, 0, 0), argb(255, 90, 0, 0), argb(255, 180, 0, 0)};
    EXPECT_EQ(redOf(scaledPart(row, {0, 0, 3, 1}, 1, 1).at(0, 0)), 90);
    // Shrinking 4 to 3 weighs each source pixel by how much of it a new pixel covers.
    Pixels four(4, 1);
    four.argb = {argb(255, 0, 0, 0), argb(255, 0, 0, 0), argb(255, 240, 0, 0), argb(255, 240, 0, 0)};
    // Each new pixel covers 4/3 source pixels. The middle one spans 1.33 to 2.67, two thirds of a
    // 0 and two thirds of a 240, so it is 120; the outer two touch pixels of one value only.
    Pixels three = scaledPart(four, {0, 0, 4, 1}, 3, 1);
    EXPECT_EQ(redOf(three.at(0, 0)), 0);
    EXPECT_EQ(redOf(three.at(1, 0)), 120);
    EXPECT_EQ(redOf(three.at(2, 0)), 240);
}

TEST(PictureScaling, EnlargingInterpolatesBetweenNeighbours) {
    Pixels row(2, 1);
    row.argb = {argb(255, 0, 0, 0), argb(255, 200, 0, 0)};
    // New pixel centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. Held to the range 0
    // to 1 and multiplied by 200, they give 0, 50, 150 and 200.
    Pixels wide = scaledPart(row, {0, 0, 2, 1}, 4, 1);
    EXPECT_EQ(redOf(wide.at(0, 0)), 0);   // the edges keep their pixel
    EXPECT_EQ(redOf(wide.at(1, 0)), 50);
    EXPECT_EQ(redOf(wide.at(2, 0)), 150);
    EXPECT_EQ(redOf(wide.at(3, 0)), 200);
}

TEST(PictureTrimming, TheVisibleBoxHoldsEveryPixelThatShows) {
    Pixels p = filled(6, 5, 0);
    EXPECT_TRUE(visibleBox(p).empty());
    p.at(2, 1) = argb(1, 0, 0, 0);  // faint still shows
    p.at(4, 3) = argb(255, 1, 1, 1);
    // A box is x, y, width, height: columns 2 to 4 and rows 1 to 3, both ends included, make it 3
    // by 3. Most of its pixels are still transparent, so it is not opaque as a whole.
    EXPECT_EQ(visibleBox(p), (PixelBox{2, 1, 3, 3}));
    EXPECT_FALSE(opaqueIn(p, visibleBox(p)));
    EXPECT_TRUE(opaqueIn(p, {4, 3, 1, 1}));
}

TEST(PicturePacking, BoxesNeverOverlapAndPagesKeepTheirLimit) {
    std::vector<PixelBox> sizes;
    // The remainder is taken before the sum, so widths run from 10 to 59 and heights from 5 to 44.
    // Each box therefore fits a page of 128 by itself.
    for (int i = 0; i < 40; ++i) sizes.push_back({0, 0, 10 + i * 7 % 50, 5 + i * 13 % 40});
    std::vector<PixelBox> pages;
    std::vector<FrameSlot> placed = packBoxes(sizes, 128, pages);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_GT(pages.size(), 1u);  // they do not fit one page of 128 × 128
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PixelBox& a = placed[i].atlas;
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        const PixelBox& page = pages[std::size_t(placed[i].page)];
        EXPECT_LE(a.x + a.w, page.w);
        EXPECT_LE(a.y + a.h, page.h);
        EXPECT_LE(page.w, 128);
        EXPECT_LE(page.h, 128);
        // Compares each pair once. Boxes on different pages are apart by definition, and on one
        // page edges may touch, because x + w is the first column after the box.
        for (std::size_t j = 0; j < i; ++j) {
            const PixelBox& b = placed[j].atlas;
            bool apart = placed[i].page != placed[j].page || a.x + a.w <= b.x || b.x + b.w <= a.x ||
                         a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

// A four-frame sheet of 10 × 10 frames: 1 a small red square, 2 and 4 the same blue square,
// 3 empty. Written to a temporary file.
struct SheetFile {
    // The name varies with the process id only, so two of these must not be alive at once in one
    // process: they would share the file, and the first destroyed would remove it.
    fs::path path = fs::temp_directory_path() / ("stallora-sheet-" + std::to_string(::getpid()) + ".png");
    SheetFile() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0);
        // Frames start at x = 0, 10, 20 and 30, so both blue squares sit at (2, 1) within their
        // frames, which makes frames 2 and 4 identical.
        SDL_Rect red{2, 3, 4, 4}, blue1{12, 1, 6, 8}, blue2{32, 1, 6, 8};
        SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &blue1, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        SDL_FillRect(s, &blue2, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        IMG_SavePNG(s, path.string().c_str());
        SDL_FreeSurface(s);
    }
    ~SheetFile() { fs::remove(path); }
    // The pixels are read from `path`; `file` is just the asset name. Frames count from 1, and
    // `framePixels` is the side of each finished frame, so 10 keeps the sheet's own size and 5
    // halves it.
    PictureRequest request(std::vector<int> frames, int framePixels) const {
        PictureRequest r;
        r.file = "images/sheet.png";
        r.grid = {10, 10, 4, 4};
        r.frames = std::move(frames);
        r.frameWidth = r.frameHeight = framePixels;
        r.path = path.string();
        return r;
    }
};

TEST(PreparedPicture, FramesAreCutToWhatShowsAndSameFramesAreKeptOnce) {
    SheetFile sheet;
    PreparedPicture made = preparePicture(sheet.request({1, 2, 3, 4}, 10));
    ASSERT_TRUE(made.error.empty()) << made.error;
    // Slots are looked up by frame number, not by position, so they run from 1 to 4 here. The
    // empty frame has a slot too, with an empty box.
    ASSERT_EQ(made.slots.size(), 4u);
    EXPECT_EQ(made.slots[1].box, (PixelBox{2, 3, 4, 4}));
    EXPECT_EQ(made.slots[2].box, (PixelBox{2, 1, 6, 8}));
    EXPECT_TRUE(made.slots[3].box.empty());
    EXPECT_EQ(made.slots[4].atlas, made.slots[2].atlas);  // one copy for both
    // Opacity is judged inside the trimmed box, so the red frame counts as opaque although most of
    // the uncut frame is transparent.
    EXPECT_TRUE(made.slots[1].opaque);
    ASSERT_EQ(made.pages.size(), 1u);
    // Two small boxes and a pixel between them, against 400 pixels for the sheet as it was.
    EXPECT_LE(made.pages[0].width * made.pages[0].height, 6 * 8 + 5 * 8);
    const FrameSlot& red = made.slots[1];
    EXPECT_EQ(redOf(made.pages[0].at(red.atlas.x, red.atlas.y)), 255);
}

TEST(PreparedPicture, OnlyTheFramesAskedForAreMadeAtTheSizeAskedFor) {
    SheetFile sheet;
    PreparedPicture made = preparePicture(sheet.request({2}, 5));
    ASSERT_EQ(made.slots.size(), 1u);
    // Halved, columns 2 to 8 become 1 to 4 and rows 1 to 9 become 0.5 to 4.5. The half-covered
    // rows still show, so the box widens to rows 0 to 5.
    EXPECT_EQ(made.slots[2].box, (PixelBox{1, 0, 3, 5}));  // the 6 × 8 square at half size, edges soft
    PictureRequest missing = sheet.request({1}, 10);
    missing.path = "/nonexistent/sheet.png";
    EXPECT_FALSE(preparePicture(missing).error.empty());
}

TEST(PictureWorkers, AnyNumberOfThreadsMakesTheSamePictures) {
    SheetFile sheet;
    std::vector<PictureRequest> requests;
    // The sheet's own size, smaller ones and larger ones, so that copying, shrinking and enlarging
    // all run on the workers.
    for (int size : {10, 7, 5, 13, 20, 3})
        requests.push_back(sheet.request({1, 2, 3, 4}, size));
    auto makeAll = [&](int threads) {
        PictureWorkers workers(threads);
        std::vector<PictureWorkers::JobId> ids;
        for (const auto& r : requests) ids.push_back(workers.submit(r));
        std::vector<std::vector<std::uint32_t>> pages;
        // Taking in the order of submission makes the result independent of which thread finishes
        // first, so the page lists can be compared directly.
        for (auto id : ids)
            for (const auto& page : workers.take(id).pages) pages.push_back(page.argb);
        return pages;
    };
    auto one = makeAll(1);
    EXPECT_EQ(makeAll(4), one);
    EXPECT_EQ(one.size(), requests.size());
}

TEST(PictureWorkers, ACancelledJobIsNeverHandedOver) {
    SheetFile sheet;
    PictureWorkers workers(1);
    std::vector<PictureWorkers::JobId> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(workers.submit(sheet.request({1, 2, 3, 4}, 10 + i)));
    // By now a job may be waiting, in progress or done, depending on timing. In each case take
    // must return a picture without pages, and nothing may stay pending.
    for (auto id : ids) workers.cancel(id);
    for (auto id : ids) EXPECT_TRUE(workers.take(id).pages.empty());
    EXPECT_EQ(workers.pending(), 0u);
}

}  // namespace
}  // namespace stallora::platform
