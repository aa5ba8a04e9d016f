// The sounds are real MP3s (MPEG-1 Layer III, mono, 44.1 kHz, with the LAME tag frame), of
// sensible lengths, and the street loop joins without a seam.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "test_files.h"
#include "tools/artbake/manifest.h"
#include "tools/artbake/mp3_encoder.h"
#include "tools/artbake/sounds.h"

namespace stallora::artbake {
namespace {

using testing::kAssets;
using testing::readFile;

struct Mp3Info {
  bool valid = false;
  int frames = 0;       // frames walked, the tag frame included
  int taggedFrames = -1;  // the count the tag frame gives
  bool mono = true;
  double seconds() const { return frames * 1152.0 / kSampleRate; }
};

Mp3Info walkMp3(const std::string& b) {
  static const int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  Mp3Info info;
  std::size_t at = 0;
  while (at + 4 <= b.size()) {
    auto byte = [&](std::size_t i) { return std::uint8_t(b[at + i]); };
    bool sync = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;
    bool mpeg1Layer3 = ((byte(1) >> 3) & 3) == 3 && ((byte(1) >> 1) & 3) == 1;
    int bitrate = kBitrates[byte(2) >> 4];
    bool rate44 = ((byte(2) >> 2) & 3) == 0;
    if (!sync || !mpeg1Layer3 || !bitrate || !rate44) return info;
    info.mono = info.mono && (byte(3) >> 6) == 3;
    std::size_t length = 144 * bitrate * 1000 / 44100 + ((byte(2) >> 1) & 1);
    if (info.frames == 0 && at + 4 + 17 + 12 <= b.size()) {
      std::string tag = b.substr(at + 4 + 17, 4);  // after the mono side information
      if (tag == "Info" || tag == "Xing") {
        const std::size_t f = at + 4 + 17 + 4;
        if (std::uint8_t(b[f + 3]) & 1) {
          info.taggedFrames = int((std::uint8_t(b[f + 4]) << 24) | (std::uint8_t(b[f + 5]) << 16) |
                                  (std::uint8_t(b[f + 6]) << 8) | std::uint8_t(b[f + 7]));
        }
      }
    }
    ++info.frames;
    at += length;
  }
  info.valid = at == b.size() && info.frames > 0;
  return info;
}

TEST(Sounds, AreWholeTaggedMonoMp3s) {
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Sound) continue;
    SCOPED_TRACE(a.path);
    Mp3Info info = walkMp3(readFile(kAssets / a.path));
    EXPECT_TRUE(info.valid) << "not a clean run of MP3 frames";
    EXPECT_TRUE(info.mono);
    EXPECT_GT(info.taggedFrames, 0) << "no LAME tag frame: players would misread the length";
    EXPECT_NEAR(info.taggedFrames, info.frames, 1);
    if (a.path == "sound/street_rest.mp3") {
      EXPECT_GE(info.seconds(), 30.0);
    } else {
      EXPECT_GT(info.seconds(), 0.05);
      EXPECT_LT(info.seconds(), 3.0);
    }
  }
}

TEST(Sounds, EffectsStartAtOnceAndStayInRange) {
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Sound) continue;
    SCOPED_TRACE(a.path);
    std::vector<float> s = a.synth();
    ASSERT_FALSE(s.empty());
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "too quiet to hear";
    auto first = std::find_if(s.begin(), s.end(), [](float v) { return std::abs(v) > 0.05f; });
    EXPECT_LT(double(first - s.begin()) / kSampleRate, 0.05) << "a game sound must start with its event";
  }
}

TEST(Sounds, StreetLoopJoinsWithoutASeam) {
  std::vector<float> s = streetLoop();
  ASSERT_EQ(s.size(), std::size_t(kStreetLoopSeconds * kSampleRate));
  // The jump from the last sample back to the first is no bigger than the steps inside it.
  std::vector<float> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
  float typicalMax = steps[steps.size() * 999 / 1000];
  EXPECT_LE(std::abs(s.front() - s.back()), typicalMax);
  // And it is not made seamless by fading to silence at the ends.
  auto rms = [&](std::size_t from, std::size_t n) {
    double sum = 0;
    for (std::size_t i = from; i < from + n; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / n);
  };
  const std::size_t tenth = kSampleRate / 10;
  EXPECT_GT(rms(0, tenth), 0.25 * rms(s.size() / 2, tenth));
  EXPECT_GT(rms(s.size() - tenth, tenth), 0.25 * rms(s.size() / 2, tenth));
}

}  // namespace
}  // namespace stallora::artbake
