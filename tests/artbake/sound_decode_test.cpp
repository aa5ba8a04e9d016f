// The MP3s decode, through the same library the game plays them with, to exactly the length that
// was synthesised: the LAME tag tells the decoder the encoder's delay and padding, so the street
// loop repeats without a gap.
#if __has_include(<SDL2/SDL_mixer.h>)
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "test_files.h"
#include "tools/artbake/manifest.h"
#include "tools/artbake/mp3_encoder.h"

namespace stallora::artbake {
namespace {

class Decoder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_AUDIO);
    opened_ = Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    SDL_Quit();
  }
  static inline bool opened_ = false;
};

TEST_F(Decoder, EverySoundDecodesToItsSynthesisedLength) {
  ASSERT_TRUE(opened_) << Mix_GetError();
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  ASSERT_EQ(freq, kSampleRate);
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Sound) continue;
    SCOPED_TRACE(a.path);
    Mix_Chunk* chunk = Mix_LoadWAV((testing::kAssets / a.path).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::size_t frames = chunk->alen / (2 * std::size_t(channels));
    EXPECT_NEAR(double(frames), double(a.synth().size()), kSampleRate * 0.002);
    if (a.path == "sound/street_rest.mp3") {
      // Decoded, the loop's end still runs into its start.
      auto* pcm = reinterpret_cast<const std::int16_t*>(chunk->abuf);
      double first = pcm[0], last = pcm[(frames - 1) * channels];
      EXPECT_LT(std::abs(first - last), 0.05 * 32768);
    }
    Mix_FreeChunk(chunk);
  }
}

}  // namespace
}  // namespace stallora::artbake
#endif
