/*
 * Checks the two sound back ends and the way from window events to touches and keys. The recording
 * back end makes no sound and writes down each request with its channel and time. The SDL one runs
 * on SDL's dummy driver, picked through an environment variable that must be set before the device
 * opens. Its tests write a small WAV file into a temporary folder, point the global asset folders
 * at it and put them back at the end. The window test pushes SDL events into the queue and
 * compares what the listeners received.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/audio/recording_audio.h"
#include "platform/audio/sdl_audio.h"
#include "platform/display/display.h"
#include "platform/render/assets.h"
#include "platform/runtime.h"

namespace stallora::platform {
namespace {

TEST(RecordingAudio, ListsWhatPlayedOnWhichChannelAndWhen) {
    Clock clock;
    RecordingAudio audio(clock);
    // A play call returns the channel it was given, and 0 means that nothing was played.
    EXPECT_EQ(audio.playStream("sound/music.mp3", {.channel = 1, .loops = -1}), 1);
    clock.set(250);
    EXPECT_EQ(audio.play("sound/tapsound.mp3"), 2);  // channel 1 is held by the looping music
    EXPECT_EQ(audio.play("sound/tapsound.mp3"), 2);  // effects end at once here
    audio.setVolume(0);
    clock.set(300);
    audio.stop(1);
    EXPECT_EQ(audio.play("sound/fry.mp3"), 1);
    EXPECT_EQ(audio.play("sound/x.mp3", {.channel = 99}), 0);
    const auto& e = audio.entries();
    // The six are stream, play, play, volume, stop and play. The request for channel 99 was
    // refused and left no entry.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].action, "stream");
    EXPECT_EQ(e[0].loops, -1);
    EXPECT_EQ(e[1].time, 250);
    EXPECT_EQ(e[3].action, "volume");
    EXPECT_DOUBLE_EQ(audio.volume(), 0);
    // Only the sounds are listed here, in order; the volume and stop entries are left out.
    EXPECT_EQ(audio.played(), (std::vector<std::string>{"sound/music.mp3", "sound/tapsound.mp3",
                                                        "sound/tapsound.mp3", "sound/fry.mp3"}));
}

TEST(SdlAudio, RunsOnTheDummyDriverAndRefusesMissingFiles) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    audio.openNow();
    ASSERT_TRUE(audio.ok());
    EXPECT_EQ(audio.play("sound/not_baked.mp3"), 0);
    EXPECT_EQ(audio.playStream("sound/not_baked.mp3", {.channel = 5, .loops = -1}), 0);
    audio.setVolume(0.5);
    EXPECT_DOUBLE_EQ(audio.volume(), 0.5);
    audio.stop();
    EXPECT_FALSE(audio.isChannelPlaying(5));
}

// Half a second of a quiet tone as a 16-bit mono WAV file.
void writeWav(const std::filesystem::path& file) {
    // Half of 22050 samples is 11025, and at two bytes each that makes 22050 bytes of sound.
    const std::uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory, which on a little-endian
    // machine is the order that WAV files use.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The size after "RIFF" counts everything behind it: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, the sample rate, bytes per second, bytes
    // per sample frame and bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    // A sawtooth rising from 0 to 1960 in steps of 40. It repeats every 50 samples, so 441 times a
    // second, and stays far below the 16-bit limit of 32767.
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) * 40));
}

TEST(SdlAudio, PlaysEffectsOnFreeChannelsAndMusicOnItsChannel) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that go on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("stallora-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    writeWav(dir / "sound/beep.wav");
    setAssetFolders({dir.string()});
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // Lives in a block of its own, so that it is destroyed before the asset folders are put
        // back and the file it plays is deleted.
        SdlAudio audio;
        audio.openNow();
        ASSERT_TRUE(audio.ok());
        int first = audio.play("sound/beep.wav");
        int second = audio.play("sound/beep.wav");
        EXPECT_GT(first, 0);
        EXPECT_GT(second, 0);
        // The first tone lasts half a second and is still sounding, so the second must take
        // another channel.
        EXPECT_NE(first, second);
        EXPECT_TRUE(audio.isChannelPlaying(first));
        EXPECT_EQ(audio.playStream("sound/beep.wav", {.channel = 7, .loops = -1}), 7);
        EXPECT_TRUE(audio.isChannelPlaying(7));
        audio.stop(7);
        EXPECT_FALSE(audio.isChannelPlaying(7));
        EXPECT_TRUE(audio.isChannelPlaying(first));
        audio.stop();
        EXPECT_FALSE(audio.isChannelPlaying(first));
    }
    setAssetFolders(defaultAssetFolders());
    fs::remove_all(dir);
}

TEST(SdlAudio, WhatIsPlayedBeforeTheDeviceOpensStartsWhenItOpens) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("stallora-early-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    writeWav(dir / "sound/beep.wav");
    setAssetFolders({dir.string()});
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.opened());
        // The channel is promised before there is a device, so callers can stop or ask about it at
        // once.
        EXPECT_EQ(audio.playStream("sound/beep.wav", {.channel = 1, .loops = -1}), 1);
        EXPECT_EQ(audio.play("sound/beep.wav", {.channel = 3}), 3);
        EXPECT_EQ(audio.play("sound/beep.wav", {.channel = 4}), 4);
        audio.setVolume(0.25);
        audio.stop(4);  // stopped before it could start
        EXPECT_TRUE(audio.isChannelPlaying(1));
        EXPECT_FALSE(audio.isChannelPlaying(4));
        audio.open();
        // While the device is looked for, what was asked for still counts as playing.
        EXPECT_TRUE(audio.isChannelPlaying(1));
        ASSERT_TRUE(audio.poll(true));
        ASSERT_TRUE(audio.ok());
        EXPECT_TRUE(audio.isChannelPlaying(1));
        EXPECT_TRUE(audio.isChannelPlaying(3));
        EXPECT_FALSE(audio.isChannelPlaying(4));
        // The volume set before the opening must reach the device as well, just like the sounds.
        EXPECT_DOUBLE_EQ(audio.volume(), 0.25);
    }
    setAssetFolders(defaultAssetFolders());
    fs::remove_all(dir);
}

// A machine whose sound device cannot be opened: the device is given up on off the loop's thread
// (SDL's ALSA driver takes a tenth of a second to shut down) and the dummy driver takes over, with
// what was asked for meanwhile.
TEST(SdlAudio, FallsBackToTheDummyDriverOffTheLoopWhenTheDeviceFails) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("stallora-no-device-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    writeWav(dir / "sound/beep.wav");
    setAssetFolders({dir.string()});
    // SDL knows no driver of this name, so opening the device is sure to fail and the fallback has
    // to step in.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlAudio audio;
        EXPECT_EQ(audio.playStream("sound/beep.wav", {.channel = 1, .loops = -1}), 1);
        audio.open();
        EXPECT_FALSE(audio.ok());
        ASSERT_TRUE(audio.poll(true));
        EXPECT_TRUE(audio.opened());
        ASSERT_TRUE(audio.ok());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        EXPECT_TRUE(audio.isChannelPlaying(1));
        EXPECT_EQ(audio.play("sound/beep.wav", {.channel = 2}), 2);
    }
    // The variable holds for the whole process, so it is set back to a working driver for the
    // tests that follow.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    setAssetFolders(defaultAssetFolders());
    fs::remove_all(dir);
}

// The window path with SDL's dummy video driver: mouse events become touches at stage positions.
TEST(Window, MouseIsOneFingerAndEscapeIsBackHeldOrNot) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        // The runtime also has its own block: its window and sound must be gone before SDL_Quit()
        // below.
        Runtime rt({.headless = false, .device = "iphone"});
        ASSERT_TRUE(rt.hasWindow());
        // No sound card is looked for before the window shows its first frame.
        auto* sound = dynamic_cast<SdlAudio*>(&rt.audio());
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->opened());
        ASSERT_TRUE(rt.render());
        EXPECT_FALSE(sound->opened());
        EXPECT_TRUE(rt.pumpEvents());  // the frame is on the screen: now the sound card, off the loop
        EXPECT_TRUE(sound->poll(true));
        EXPECT_TRUE(sound->opened());
        auto box = newRect(rt.stage(), 40, 40);
        box->x = 100;
        std::vector<std::string> seen;
        box->touchListener = [&](const TouchEvent& e) {
            seen.push_back(std::string(touchPhaseName(e.phase)) + " " + std::to_string(int(std::lround(e.x))));
            // Taking the focus on the press keeps the later phases coming to the box. It covers x
            // from 80 to 120, so the move and the release at 150 are outside it and would
            // otherwise miss it.
            if (e.phase == TouchPhase::Began) rt.input.setFocus(e.target);
            return true;
        };
        rt.input.keyListeners.add([&](const KeyEvent& e) {
            seen.push_back(e.keyName + " " + e.phase);
            return true;
        });
        const Viewport& v = rt.viewport();
        // Takes stage positions and turns them into window pixels, the reverse of what the runtime
        // does with the event. Motion and button events keep their coordinates in different
        // members of SDL's union, hence the two branches.
        auto mouse = [&](Uint32 type, double stageX, double stageY) {
            SDL_Event e{};
            e.type = type;
            int x = int(v.toPixelX(stageX)), y = int(v.toPixelY(stageY));
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
        };
        mouse(SDL_MOUSEMOTION, 0, 0);  // hovering is not touching
        mouse(SDL_MOUSEBUTTONDOWN, 100, 0);
        mouse(SDL_MOUSEMOTION, 150, 0);
        mouse(SDL_MOUSEBUTTONUP, 150, 0);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&key);
        // SDL copies an event when it is pushed, so the same variable can be changed and pushed
        // again.
        key.key.repeat = 1;  // held: its repeats are not presses
        SDL_PushEvent(&key);
        EXPECT_TRUE(rt.pumpEvents());
        EXPECT_EQ(seen, (std::vector<std::string>{"began 100", "moved 150", "ended 150", "back down", "back repeat"}));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // A false return is how the loop learns that the window was closed.
        EXPECT_FALSE(rt.pumpEvents());
    }
    SDL_Quit();
}

}  // namespace
}  // namespace stallora::platform
