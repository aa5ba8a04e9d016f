// Making pictures away from the game thread: scaling, trimming, packing, and the worker pool.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/render/picture_rows.h"
#include "platform/render/picture_workers.h"
#include "platform/render/prepared_picture.h"

namespace stallora::platform {
namespace {

namespace fs = std::filesystem;

// Checks the code that turns picture files into scaled, trimmed and packed pixels by comparing it
// with independent answers: values worked out by hand, a plain scaler in doubles, and the image
// library's reading of the same files. Pixels are packed as alpha, red, green and blue from the
// top byte down, and the small helpers build them and take them apart. The scaling, trimming and
// packing tests work in memory. The later ones write a PNG to the temporary folder, read it by
// rows, as one prepared picture or through the workers, and remove it afterwards.
constexpr std::uint32_t argb(int a, int r, int g, int b) {
    return (std::uint32_t(a) << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b);
}
int alphaOf(std::uint32_t p) { return int(p >> 24); }
int redOf(std::uint32_t p) { return int((p >> 16) & 0xff); }

Pixels filled(int w, int h, std::uint32_t colour) {
    Pixels p(w, h);
    std::fill(p.argb.begin(), p.argb.end(), colour);
    return p;
}

// The red values 0, 40, ... 200 identify each source pixel. The part starts at column 1, so it
// must hold reds 40, 80, 160 and 200, with no filtering.
TEST(PictureScaling, SameSizeIsAnExactCopyOfThePart) {
    Pixels p(3, 2);
    for (int i = 0; i < 6; ++i) p.argb[std::size_t(i)] = argb(255, i * 40, 7, 9);
    Pixels part = scaledPart(p, {1, 0, 2, 2}, 2, 2);
    EXPECT_EQ(part.argb, (std::vector<std::uint32_t>{p.at(1, 0), p.at(2, 0), p.at(1, 1), p.at(2, 1)}));
}

TEST(PictureScaling, ShrinkingAveragesAndTransparencyNeverDarkensAnEdge) {
    // Red and fully transparent black in a checkerboard: half as large is red at half opacity,
    // not a dark red.
    Pixels p(2, 2);
    p.argb = {argb(255, 255, 0, 0), argb(0, 0, 0, 0), argb(0, 0, 0, 0), argb(255, 255, 0, 0)};
    Pixels half = scaledPart(p, {0, 0, 2, 2}, 1, 1);
    // The mean alpha is (255 + 0 + 0 + 255) / 4 = 127.5, so the tolerance of 1 accepts rounding
    // either way.
    EXPECT_NEAR(alphaOf(half.at(0, 0)), 128, 1);
    // Colour is weighted by alpha, so the transparent pixels add nothing to it. A plain mean of
    // the reds would give about 128.
    EXPECT_EQ(redOf(half.at(0, 0)), 255);
    // A third of the size of a 3-wide gradient is its mean.
    Pixels row(3, 1);
    row.argb = {argb(255, 0, 0, 0), argb(255, 90, 0, 0), argb(255, 180, 0, 0)};
    EXPECT_EQ(redOf(scaledPart(row, {0, 0, 3, 1}, 1, 1).at(0, 0)), 90);
    // Shrinking 4 to 3 weighs each source pixel by how much of it a new pixel covers.
    Pixels four(4, 1);
    four.argb = {argb(255, 0, 0, 0), argb(255, 0, 0, 0), argb(255, 240, 0, 0), argb(255, 240, 0, 0)};
    // Each new pixel spans 4/3 source pixels. The middle one covers 1.33 to 2.67, which is 2/3 of
    // source pixel 1 and 2/3 of pixel 2, so its red is (0 + 240) / 2 = 120. The outer two touch
    // only one colour.
    Pixels three = scaledPart(four, {0, 0, 4, 1}, 3, 1);
    EXPECT_EQ(redOf(three.at(0, 0)), 0);
    EXPECT_EQ(redOf(three.at(1, 0)), 120);
    EXPECT_EQ(redOf(three.at(2, 0)), 240);
}

TEST(PictureScaling, EnlargingInterpolatesBetweenNeighbours) {
    Pixels row(2, 1);
    row.argb = {argb(255, 0, 0, 0), argb(255, 200, 0, 0)};
    // Pixel centres are lined up: new pixel x looks at source position (x + 0.5) / 2 - 0.5, which
    // gives -0.25, 0.25, 0.75 and 1.25. The inner two mix to 50 and 150, and the outer two fall
    // beyond the last centres and are held at the edge.
    Pixels wide = scaledPart(row, {0, 0, 2, 1}, 4, 1);
    EXPECT_EQ(redOf(wide.at(0, 0)), 0);   // the edges keep their pixel
    EXPECT_EQ(redOf(wide.at(1, 0)), 50);
    EXPECT_EQ(redOf(wide.at(2, 0)), 150);
    EXPECT_EQ(redOf(wide.at(3, 0)), 200);
}

// The area filter and the interpolation written plainly, in doubles, over the whole part at once:
// what the scaler fed by rows (a few rows kept in a ring) must come to, within a rounding.
std::vector<std::pair<int, double>> plainTaps(int from, int to, int i) {
    std::vector<std::pair<int, double>> taps;
    // Source pixels per new pixel along this axis. Equal sizes give 1 and take the area branch,
    // where each new pixel has a single tap of weight 1.
    double r = double(from) / to;
    if (r >= 1) {
        // New pixel i covers the span from i * r to (i + 1) * r, and each source pixel weighs its
        // overlap with that span divided by r, so the weights sum to 1. The test against `from`
        // keeps a span end that rounds slightly past the last pixel from reading outside the
        // picture.
        for (int s = int(std::floor(i * r)); s < from && s < (i + 1) * r; ++s)
            taps.emplace_back(s, (std::min((i + 1) * r, s + 1.0) - std::max(i * r, double(s))) / r);
    } else {
        double u = (i + 0.5) * r - 0.5;
        // Floor, not truncation, because u can be negative at the left edge. For 2 to 4 and i = 0,
        // u is -0.25, so s0 is -1 and f is 0.75; a plain cast would give s0 = 0 and a negative
        // weight.
        int s0 = int(std::floor(u));
        double f = u - s0;
        // Beyond an edge both taps land on the same pixel. The list then names it twice, with
        // weights that still sum to 1, which is fine because the caller only adds them up.
        taps.emplace_back(std::clamp(s0, 0, from - 1), 1 - f);
        taps.emplace_back(std::clamp(s0 + 1, 0, from - 1), f);
    }
    return taps;
}

// The weight of a source pixel is the product of its row and column weights. Each axis picks its
// own filter, so one picture can be shrunk across and enlarged down.
Pixels plainlyScaled(const Pixels& src, int w, int h) {
    Pixels out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = 0, c[3] = {0, 0, 0};
            for (auto [sy, wy] : plainTaps(src.height, h, y))
                for (auto [sx, wx] : plainTaps(src.width, w, x)) {
                    std::uint32_t p = src.at(sx, sy);
                    double pa = double(p >> 24), weight = wx * wy;
                    a += pa * weight;
                    // Colour is summed already multiplied by its alpha, so hidden colour under
                    // transparent pixels has no weight. The shifts 16, 8 and 0 pick red, green and
                    // blue.
                    for (int k = 0; k < 3; ++k) c[k] += double((p >> (16 - 8 * k)) & 0xff) * pa / 255 * weight;
                }
            int alpha = int(std::lround(std::clamp(a, 0.0, 255.0)));
            // Leaving here also keeps the division by alpha below away from zero.
            if (alpha == 0) continue;
            std::uint32_t v = std::uint32_t(alpha) << 24;
            // Divides the alpha back out of the colour. For the red checkerboard above, a and c[0]
            // are both 127.5, which gives 127.5 * 255 / 127.5 = 255. The clamp catches sums that
            // rounding pushes out of a byte.
            for (int k = 0; k < 3; ++k)
                v |= std::uint32_t(std::clamp(std::lround(c[k] * 255 / std::clamp(a, 0.0, 255.0)), 0L, 255L)) << (16 - 8 * k);
            out.at(x, y) = v;
        }
    return out;
}

TEST(PictureScaling, RowByRowMakesWhatTheWholePartMakes) {
    // Noise with transparent holes and fully transparent rows and columns, so the rows the scaler
    // skips and the ring it keeps are both exercised.
    std::mt19937 random(29);
    // Both sides are prime, so every target size below except the picture's own and 1 x 1 gives
    // fractional ratios on both axes.
    Pixels src(37, 41);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            std::uint32_t v = random();
            // Clears whole rows such as 4 and 13, whole columns such as 7 and 18, the first three
            // columns and the last four rows, plus about one pixel in eight at random.
            bool hole = y % 9 == 4 || x % 11 == 7 || x < 3 || y > 36 || (v & 7) == 0;
            // Setting the lowest alpha bit keeps a pixel that is not a hole from being transparent
            // by chance.
            src.at(x, y) = hole ? 0 : v | 0x01000000u;
        }
    // Covers the same size, shrinking both ways, a single pixel, enlarging both ways, and the two
    // mixed cases: 50 x 20 is wider but lower, 9 x 100 narrower but taller.
    struct Case {
        int w, h;
    } cases[] = {{37, 41}, {12, 13}, {5, 40}, {36, 7}, {1, 1}, {80, 90}, {50, 20}, {9, 100}};
    for (const Case& c : cases) {
        Pixels made = scaledPart(src, {0, 0, src.width, src.height}, c.w, c.h);
        Pixels plain = plainlyScaled(src, c.w, c.h);
        ASSERT_EQ(made.width, c.w);
        ASSERT_EQ(made.height, c.h);
        int worst = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                std::uint32_t m = made.at(x, y), p = plain.at(x, y);
                // Where both results are fully transparent their colour bits show nothing and may
                // differ. If only one is transparent, the pixel is still compared.
                if ((m >> 24) == 0 && (p >> 24) == 0) continue;
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, std::abs(int((m >> shift) & 0xff) - int((p >> shift) & 0xff)));
            }
        // The colour of a pixel a few units opaque is known only to a few levels.
        EXPECT_LE(worst, 3) << c.w << " x " << c.h;
    }
}

TEST(PictureScaling, TheScalerTakesTheRowsOfAPartOfALargerPicture) {
    std::mt19937 random(7);
    Pixels src(30, 20);
    for (auto& v : src.argb) v = random() | 0xff000000u;
    PixelBox part{4, 5, 17, 11};
    PartScaler scaler(part.w, part.h, 6, 4);
    for (int y = 0; y < part.h; ++y) {
        // Checked before every row, the last included: the scaler may not report itself finished
        // until it has had all 11 rows of the part.
        EXPECT_FALSE(scaler.done());
        // Points at the part's first pixel inside the wider source row, so the scaler has to stop
        // after the 17 pixels it was told of.
        scaler.feed(src.row(part.y + y) + part.x);
    }
    EXPECT_TRUE(scaler.done());
    // The expected picture is made from a cropped copy that has no surrounding pixels, so any
    // neighbour leaking in from the larger picture would show as a difference.
    EXPECT_EQ(scaler.take().argb, scaledPart(cropped(src, part), {0, 0, part.w, part.h}, 6, 4).argb);
}

TEST(PictureTrimming, TheVisibleBoxHoldsEveryPixelThatShows) {
    Pixels p = filled(6, 5, 0);
    EXPECT_TRUE(visibleBox(p).empty());
    p.at(2, 1) = argb(1, 0, 0, 0);  // faint still shows
    p.at(4, 3) = argb(255, 1, 1, 1);
    // The two marked pixels span columns 2 to 4 and rows 1 to 3, both ends included, hence 3 x 3.
    EXPECT_EQ(visibleBox(p), (PixelBox{2, 1, 3, 3}));
    EXPECT_FALSE(opaqueIn(p, visibleBox(p)));
    EXPECT_TRUE(opaqueIn(p, {4, 3, 1, 1}));
}

TEST(PicturePacking, BoxesNeverOverlapAndPagesKeepTheirLimit) {
    std::vector<PixelBox> sizes;
    // Widths run from 10 to 59 and heights from 5 to 44, so each box fits a page of 128 by itself.
    for (int i = 0; i < 40; ++i) sizes.push_back({0, 0, 10 + i * 7 % 50, 5 + i * 13 % 40});
    std::vector<PixelBox> pages;
    std::vector<FrameSlot> placed = packBoxes(sizes, 128, pages);
    ASSERT_EQ(placed.size(), sizes.size());
    EXPECT_GT(pages.size(), 1u);  // they do not fit one page of 128 × 128
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PixelBox& a = placed[i].atlas;
        // A box keeps its width and height: packing may move it but not turn or resize it.
        EXPECT_EQ(a.w, sizes[i].w);
        EXPECT_EQ(a.h, sizes[i].h);
        const PixelBox& page = pages[std::size_t(placed[i].page)];
        EXPECT_LE(a.x + a.w, page.w);
        EXPECT_LE(a.y + a.h, page.h);
        EXPECT_LE(page.w, 128);
        EXPECT_LE(page.h, 128);
        for (std::size_t j = 0; j < i; ++j) {
            const PixelBox& b = placed[j].atlas;
            // Boxes on different pages cannot collide. On one page they must be separated along at
            // least one axis, and touching edges count as apart.
            bool apart = placed[i].page != placed[j].page || a.x + a.w <= b.x || b.x + b.w <= a.x ||
                         a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

// A four-frame sheet of 10 × 10 frames: 1 a small red square, 2 and 4 the same blue square,
// 3 empty. Written to a temporary file.
struct SheetFile {
    // The name varies only by process, so a test should hold just one of these at a time: a second
    // would share the file, and whichever went first would delete it.
    fs::path path = fs::temp_directory_path() / ("stallora-sheet-" + std::to_string(::getpid()) + ".png");
    SheetFile() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 10, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0);
        // Frames start at x = 0, 10, 20 and 30. Both blue squares therefore sit at (2, 1) within
        // frames 2 and 4, which makes those frames identical pixel for pixel.
        SDL_Rect red{2, 3, 4, 4}, blue1{12, 1, 6, 8}, blue2{32, 1, 6, 8};
        SDL_FillRect(s, &red, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        SDL_FillRect(s, &blue1, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        SDL_FillRect(s, &blue2, SDL_MapRGBA(s->format, 0, 0, 255, 255));
        IMG_SavePNG(s, path.string().c_str());
        SDL_FreeSurface(s);
    }
    ~SheetFile() { fs::remove(path); }
    PictureRequest request(std::vector<int> frames, int framePixels) const {
        PictureRequest r;
        r.file = "images/sheet.png";
        // Frame width, frame height, number of frames, and frames in a row of the sheet.
        r.grid = {10, 10, 4, 4};
        r.frames = std::move(frames);
        r.frameWidth = r.frameHeight = framePixels;
        // The pixels are read from this path; `file` above is just a name, with no such file
        // written by the fixture.
        r.path = path.string();
        return r;
    }
};

TEST(PreparedPicture, FramesAreCutToWhatShowsAndSameFramesAreKeptOnce) {
    SheetFile sheet;
    PreparedPicture made = preparePicture(sheet.request({1, 2, 3, 4}, 10));
    ASSERT_TRUE(made.error.empty()) << made.error;
    // Slots are looked up by frame number, counting from 1. The empty frame 3 has a slot too, with
    // an empty box.
    ASSERT_EQ(made.slots.size(), 4u);
    EXPECT_EQ(made.slots[1].box, (PixelBox{2, 3, 4, 4}));
    EXPECT_EQ(made.slots[2].box, (PixelBox{2, 1, 6, 8}));
    EXPECT_TRUE(made.slots[3].box.empty());
    EXPECT_EQ(made.slots[4].atlas, made.slots[2].atlas);  // one copy for both
    EXPECT_TRUE(made.slots[1].opaque);
    // The limit below is 88 pixels, an 11 x 8 page: the 6 x 8 blue box, a one-pixel gap and the 4
    // x 4 red box side by side.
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
    // Halving takes columns 2 to 8 to 1 to 4 exactly, but rows 1 to 9 to 0.5 to 4.5. The
    // half-covered rows 0 and 4 still show, so the box is 5 high, not 4.
    EXPECT_EQ(made.slots[2].box, (PixelBox{1, 0, 3, 5}));  // the 6 × 8 square at half size, edges soft
    PictureRequest missing = sheet.request({1}, 10);
    missing.path = "/nonexistent/sheet.png";
    EXPECT_FALSE(preparePicture(missing).error.empty());
}

// PNG files of every colour type, written with libpng, read by rows as the image library reads them whole.
struct PngCase {
    // Also becomes part of the temporary file's name, so it must be usable there and differ
    // between cases.
    const char* name;
    int colourType, bitDepth, interlace;
    bool transparentIndex;  // a palette whose first colour is transparent
};

std::string writePng(const fs::path& path, const PngCase& c, int w, int h) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), c.bitDepth, c.colourType, c.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{10, 20, 30}, {200, 0, 0}, {0, 200, 0}, {0, 0, 200}};
        png_set_PLTE(png, info, palette, 4);
        if (c.transparentIndex) {
            // One entry is enough: palette colours without an alpha entry are opaque in a PNG.
            png_byte alpha[1] = {0};
            png_set_tRNS(png, info, alpha, 1, nullptr);
        }
    }
    png_write_info(png, info);
    // Correct for the depths of 8 and 16 used here. Smaller depths pack several pixels into a byte
    // and would need another row size.
    int channels = png_get_channels(png, info), bytes = c.bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> row(std::size_t(w * channels * bytes));
    std::vector<std::vector<png_byte>> rows;
    // Palette rows hold indices and must stay below the palette's 4 colours. The others hold bytes
    // that vary along and between rows, so a shifted or swapped row is noticed. All rows are kept
    // because an interlaced file is written in several passes over them.
    for (int y = 0; y < h; ++y) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = c.colourType == PNG_COLOR_TYPE_PALETTE ? png_byte((i + std::size_t(y)) % 4)
                                                            : png_byte((i * 37 + std::size_t(y) * 91) % 256);
        rows.push_back(row);
    }
    std::vector<png_bytep> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return path.string();
}

TEST(PictureRows, EveryKindOfPngReadsAsTheImageLibraryReadsIt) {
    const PngCase cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, false},
        {"rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, false},
        {"grey", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, false},
        {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, false},
        {"palette-transparent", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, true},
        {"interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, false},
    };
    const int w = 13, h = 9;
    for (const PngCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = fs::temp_directory_path() / ("stallora-rows-" + std::to_string(::getpid()) + c.name + ".png");
        writePng(path, c, w, h);
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // Brings each colour type to the same packed layout that the row reader returns, so whole
        // words can be compared.
        SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        std::string error;
        auto rows = PictureRows::open(path.string(), error);
        ASSERT_TRUE(rows) << error;
        ASSERT_EQ(rows->width(), w);
        ASSERT_EQ(rows->height(), h);
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* row = rows->next();
            ASSERT_NE(row, nullptr) << "row " << y << ": " << rows->error();
            // The pitch is in bytes and may include padding, so the row is found through a char
            // pointer before the cast to pixels.
            auto* expected = reinterpret_cast<const std::uint32_t*>(static_cast<char*>(whole->pixels) + y * whole->pitch);
            for (int x = 0; x < w; ++x) EXPECT_EQ(row[x], expected[x]) << x << ", " << y;
        }
        // A null row with an empty error means the picture has ended; a null row with an error
        // means reading failed.
        EXPECT_EQ(rows->next(), nullptr);
        EXPECT_TRUE(rows->error().empty());
        SDL_FreeSurface(whole);
        fs::remove(path);
    }
}

TEST(PictureRows, AFileCutShortIsAnErrorNotAPicture) {
    SheetFile sheet;
    // A sheet tall enough that its compressed rows span many bytes, then cut in the middle.
    fs::path tall = fs::temp_directory_path() / ("stallora-tall-" + std::to_string(::getpid()) + ".png");
    writePng(tall, {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE, false}, 40, 400);
    fs::resize_file(tall, fs::file_size(tall) / 2);
    std::string error;
    auto rows = PictureRows::open(tall.string(), error);
    ASSERT_TRUE(rows) << error;  // the header is whole
    int read = 0;
    while (rows->next()) ++read;
    // Some rows may still come out before the cut, so a caller has to check the error after the
    // last row and not rely on open succeeding.
    EXPECT_LT(read, 400);
    EXPECT_FALSE(rows->error().empty());
    // Frame 1 lies in the first ten rows and frame 40 in the last ten, past the cut. The whole
    // request must fail with no pages, even though part of it could be read.
    PictureRequest r = sheet.request({1, 40}, 10);
    r.grid = {10, 10, 40, 4};  // 40 frames of 10 × 10 down the 400 rows
    r.path = tall.string();
    PreparedPicture made = preparePicture(r);
    EXPECT_FALSE(made.error.empty());
    EXPECT_TRUE(made.pages.empty());
    // Not a picture at all.
    std::ofstream(tall, std::ios::trunc) << "not a picture";
    // Without a valid header it is open itself that fails, unlike the shortened file above.
    EXPECT_FALSE(PictureRows::open(tall.string(), error));
    EXPECT_FALSE(error.empty());
    fs::remove(tall);
}

TEST(PreparedPicture, FramesOfEveryRowOfTheGridAreMadeFromTheirOwnRows) {
    // A 2 × 3 grid of 10 × 10 frames, each a square of its own colour at its own place: frames
    // read by rows from a file must land where they would from the file held whole.
    fs::path path = fs::temp_directory_path() / ("stallora-grid-" + std::to_string(::getpid()) + ".png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0);
    for (int f = 0; f < 6; ++f) {
        // Frame f, counted from 0, sits in column f % 2 and row f / 2 of the grid. Its square is
        // shifted right by f and is 2 + f high; for f = 5 it covers columns 5 to 7 and rows 1 to
        // 7, still inside its frame.
        SDL_Rect square{(f % 2) * 10 + f, (f / 2) * 10 + 1, 3, 2 + f};
        SDL_FillRect(s, &square, SDL_MapRGBA(s->format, Uint8(40 * f), 0, 255, 255));
    }
    IMG_SavePNG(s, path.string().c_str());
    PictureRequest r;
    r.file = "images/grid.png";
    r.grid = {10, 10, 6, 2};
    // One frame from each row of the grid, with the frames between them left out, so the reader
    // has to pass over squares nobody asked for.
    r.frames = {2, 3, 6};
    r.frameWidth = r.frameHeight = 10;
    r.path = path.string();
    PreparedPicture made = preparePicture(r);
    ASSERT_TRUE(made.error.empty()) << made.error;
    for (int frame : r.frames) {
        int f = frame - 1;
        const FrameSlot& slot = made.slots.at(frame);
        // For frame 6, f is 5: the box must be {5, 1, 3, 7} and its red 200. A frame cut from the
        // wrong place would differ in both.
        EXPECT_EQ(slot.box, (PixelBox{f, 1, 3, 2 + f})) << frame;
        EXPECT_EQ(redOf(made.pages[std::size_t(slot.page)].at(slot.atlas.x, slot.atlas.y)), 40 * f) << frame;
    }
    SDL_FreeSurface(s);
    fs::remove(path);
}

TEST(PictureWorkers, AnyNumberOfThreadsMakesTheSamePictures) {
    SheetFile sheet;
    std::vector<PictureRequest> requests;
    for (int size : {10, 7, 5, 13, 20, 3})
        requests.push_back(sheet.request({1, 2, 3, 4}, size));
    // Every job is submitted before the first is taken, so several threads can work at once.
    // Results are collected in order of submission, so which thread finishes first cannot change
    // the list.
    auto makeAll = [&](int threads) {
        PictureWorkers workers(threads);
        std::vector<PictureWorkers::JobId> ids;
        for (const auto& r : requests) ids.push_back(workers.submit(r));
        std::vector<std::vector<std::uint32_t>> pages;
        for (auto id : ids)
            for (const auto& page : workers.take(id).pages) pages.push_back(page.argb);
        return pages;
    };
    auto one = makeAll(1);
    EXPECT_EQ(makeAll(4), one);
    // Each request fits on one page. This also rules out two empty lists passing as equal.
    EXPECT_EQ(one.size(), requests.size());
}

TEST(PictureWorkers, ACancelledJobIsNeverHandedOver) {
    SheetFile sheet;
    // A single thread with eight jobs makes it likely that some are still waiting when they are
    // cancelled.
    PictureWorkers workers(1);
    std::vector<PictureWorkers::JobId> ids;
    for (int i = 0; i < 8; ++i) ids.push_back(workers.submit(sheet.request({1, 2, 3, 4}, 10 + i)));
    for (auto id : ids) workers.cancel(id);
    // Taking a cancelled job must return an empty picture and not wait for one, whether the job
    // was waiting, being made or finished when it was cancelled.
    for (auto id : ids) EXPECT_TRUE(workers.take(id).pages.empty());
    EXPECT_EQ(workers.pending(), 0u);
}

}  // namespace
}  // namespace stallora::platform
