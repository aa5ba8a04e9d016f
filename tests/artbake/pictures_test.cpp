// What the pictures show, in measures a fault would break: no frame is empty, animations move,
// pressed buttons are darker, the street gets darker level by level, done food is golder than raw.
#include <cmath>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "scenes/cooking/kitchen_layout.h"
#include "tools/artbake/baker.h"

namespace stallora::artbake {
namespace {

struct Stats {
  double coverage = 0;  // share of pixels that are not transparent
  double brightness = 0;  // mean of r+g+b over covered pixels, 0..1
  double warmth = 0;    // mean of r - b over covered pixels
};

Stats stats(cairo_surface_t* s, int x0, int y0, int w, int h) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  double covered = 0, bright = 0, warm = 0;
  for (int y = y0; y < y0 + h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = x0; x < x0 + w; ++x) {
      std::uint32_t p = row[x], a = p >> 24;
      if (a < 32) continue;
      double r = ((p >> 16) & 255) / double(a), g = ((p >> 8) & 255) / double(a), b = (p & 255) / double(a);
      covered += 1;
      bright += (r + g + b) / 3;
      warm += r - b;
    }
  }
  Stats st;
  st.coverage = covered / (double(w) * h);
  if (covered > 0) {
    st.brightness = bright / covered;
    st.warmth = warm / covered;
  }
  return st;
}

struct Frames {
  const Asset* asset;
  cairo_surface_t* surface;
  int scale;
  explicit Frames(const std::string& path, int scale = 1) : asset(findAsset(path)), scale(scale) {
    if (!asset) throw std::runtime_error(path + " missing");
    surface = renderPicture(*asset, scale);
  }
  ~Frames() { cairo_surface_destroy(surface); }
  Stats frame(int f) const {
    int c = asset->columns();
    int w = asset->frameWidth * scale, h = asset->frameHeight * scale;
    return stats(surface, (f % c) * w, (f / c) * h, w, h);
  }
  double difference(int f1, int f2) const {
    // Mean absolute difference of two frames' pixels.
    const unsigned char* d = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface), c = asset->columns();
    double sum = 0;
    for (int y = 0; y < asset->frameHeight; ++y) {
      for (int x = 0; x < asset->frameWidth; ++x) {
        auto px = [&](int f) {
          return reinterpret_cast<const std::uint32_t*>(d + ((f / c) * asset->frameHeight + y) * stride)[(f % c) * asset->frameWidth + x];
        };
        std::uint32_t a = px(f1), b = px(f2);
        for (int k = 0; k < 32; k += 8) sum += std::abs(int((a >> k) & 255) - int((b >> k) & 255));
      }
    }
    return sum / (asset->frameWidth * asset->frameHeight * 4.0 * 255);
  }
};

TEST(Pictures, NoFrameIsEmpty) {
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Picture) continue;
    Frames pic(a.path);
    for (int f = 0; f < a.frames; ++f) EXPECT_GT(pic.frame(f).coverage, 0.02) << a.path << " frame " << f + 1;
  }
}

TEST(Pictures, AnimatedFramesDiffer) {
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Picture || !a.isSheet()) continue;
    Frames pic(a.path);
    for (const Sequence& s : a.sequences) {
      for (std::size_t i = 1; i < s.frames.size(); ++i) {
        if (s.frames[i] == s.frames[i - 1]) continue;  // a held frame
        EXPECT_GT(pic.difference(s.frames[i - 1] - 1, s.frames[i] - 1), 0.0002)
            << a.path << " " << s.name << ": frames " << s.frames[i - 1] << " and " << s.frames[i] << " look the same";
      }
    }
  }
}

TEST(Pictures, PressedButtonsAreDarker) {
  const std::pair<const char*, const char*> pairs[] = {
      {"images/button.png", "images/button-over.png"}, {"images/button_long.png", "images/button-over_long.png"},
      {"images/closebtn.png", "images/closebtn-over.png"}, {"images/big_exit_n.png", "images/big_exit_s.png"},
      {"images/button_pause_n.png", "images/button_pause_s.png"}, {"images/button_off.png", "images/button_off-over.png"},
      {"images/small_lang_n.png", "images/small_lang_s.png"}, {"images/small_setup_n.png", "images/small_setup_s.png"}};
  for (auto [normal, pressed] : pairs) {
    EXPECT_LT(Frames(pressed).frame(0).brightness, Frames(normal).frame(0).brightness - 0.02) << pressed;
  }
  for (const char* toggle : {"images/big_sound.png", "images/small_sound.png"}) {
    Frames t(toggle);
    EXPECT_LT(t.frame(1).brightness, t.frame(0).brightness) << toggle;
    EXPECT_LT(t.frame(3).brightness, t.frame(2).brightness) << toggle;
  }
}

TEST(Pictures, TheSkyDarkensFromLevelOneToThirteen) {
  double previous = 2;
  for (int level = 1; level <= 13; ++level) {
    Frames bg("images/bg" + std::to_string(level) + ".png");
    double sky = stats(bg.surface, 0, 20, 480, 40).brightness;
    EXPECT_LT(sky, previous) << "level " << level;
    previous = sky;
  }
}

TEST(Pictures, FriedFoodChangesStepByStepFromRawToDone) {
  for (const Asset& a : manifest()) {
    if (!a.path.ends_with("_sprite.png") || a.path.find("/food/") == std::string::npos || a.frames != 4) continue;
    SCOPED_TRACE(a.path);
    Frames strip(a.path);
    // Each frame is further from raw than the one before, and done is plainly not raw.
    double previous = 0;
    for (int f = 1; f < 4; ++f) {
      double d = strip.difference(0, f);
      EXPECT_GT(d, previous);
      previous = d;
    }
    EXPECT_GT(previous, 0.01);
  }
  // Seafood reddens as it cooks.
  for (const char* dish : {"crab", "lobster", "shrimp"}) {
    Frames strip(std::string("images/food/") + dish + "_sprite.png");
    EXPECT_GT(strip.frame(3).warmth, strip.frame(0).warmth + 0.03) << dish;
  }
}

TEST(Pictures, TheCutCrabLiesInPiecesTheRawOneWhole) {
  // Through the middle of the body: a gap between the cut halves, shell on the raw crab. The cut
  // crab on the board is frame 1 of the wok strip, and it stays chopped as it fries.
  auto middle = [](const Frames& pic, int frame, double top, double bottom) {
    const Asset& a = *pic.asset;
    int c = a.columns();
    int x = (frame % c) * a.frameWidth + a.frameWidth / 2 - 1;
    int y0 = (frame / c) * a.frameHeight + int(a.frameHeight * top);
    return stats(pic.surface, x, y0, 2, int(a.frameHeight * (bottom - top))).coverage;
  };
  Frames cut("images/food/crab_sprite.png"), raw("images/food/raw_crab.png");
  for (int f = 0; f < 4; ++f) EXPECT_LT(middle(cut, f, 0.35, 0.75), 0.05) << "frame " << f + 1;
  EXPECT_GT(middle(raw, 0, 0.45, 0.65), 0.95);
  EXPECT_GT(cut.frame(0).coverage, 0.2) << "the pieces are all there";
}

TEST(Pictures, TheOffLabelShowsOnA320HighScreen) {
  // The fire-off buttons stand so low that a 320-high screen cuts their bottom: nothing drawn
  // there, so the label stays whole.
  const cooking::Placement& button = cooking::kLayout.fireOffButtons[0];
  double screenBottom = platform::contentAreaFor("iPhone", 640, 960).height / 2;
  double shown = screenBottom - (button.at.y - button.height / 2);
  ASSERT_LT(shown, button.height) << "no longer cut: this test has nothing to say";
  for (const char* path : {"images/button_off.png", "images/button_off-over.png"}) {
    SCOPED_TRACE(path);
    Frames pic(path, 4);
    int from = int(std::ceil(shown * 4)), rows = int(button.height * 4) - from;
    EXPECT_EQ(stats(pic.surface, 0, from, int(button.width * 4), rows).coverage, 0);
    EXPECT_GT(stats(pic.surface, 0, 0, int(button.width * 4), from).coverage, 0.8);
  }
}

TEST(Pictures, HighResolutionsAreDrawnNotEnlarged) {
  // Drawn at four times the size, the edges stay sharp: more distinct colours than an enlarged copy.
  Frames one("images/wok_9.png", 1), four("images/wok_9.png", 4);
  auto distinct = [](cairo_surface_t* s) {
    std::set<std::uint32_t> colours;
    const unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < cairo_image_surface_get_height(s); ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(d + y * cairo_image_surface_get_stride(s));
      for (int x = 0; x < cairo_image_surface_get_width(s); ++x) colours.insert(row[x]);
    }
    return colours.size();
  };
  EXPECT_GT(distinct(four.surface), distinct(one.surface));
  // And still the same picture: the covered share agrees.
  EXPECT_NEAR(four.frame(0).coverage, one.frame(0).coverage, 0.03);
}

}  // namespace
}  // namespace stallora::artbake
