// The SDL_mixer audio backend: effects on mixer channels, one streamed music track on the
// channel it was asked for. Without a sound device it falls back to SDL's dummy driver. The
// device is looked for by open(), which the window calls once its first frame shows, on a thread
// of its own: finding a sound card, or giving up on a machine without one (SDL's ALSA driver takes
// a tenth of a second to shut down), never holds up a frame. poll(), once a turn, finishes the
// opening; what is played before then starts when it opens.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stallora::platform {

class SdlAudio : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    // Starts looking for the sound device (once).
    void open();
    // Once the look is over (`wait`: waits for it): falls back to the dummy driver if need be and
    // starts what was asked for before. True once the opening is over, open or not.
    bool poll(bool wait = false);
    // Opens at once, on this thread (a build without threads, tests).
    void openNow();
    bool opened() const { return tried_; }
    bool ok() const { return open_; }

    int play(const std::string& file, PlayOptions options = {}) override;
    int playStream(const std::string& file, PlayOptions options = {}) override;
    void stop(int channel = 0) override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    bool isChannelPlaying(int channel) const override;
    void release(const std::string& file) override;

private:
    int playEarly(const std::string& file, PlayOptions options, bool stream);
    void finishOpening(bool deviceOpened);
    struct Early {
        std::string file;
        PlayOptions options;
        bool stream;
        int channel;
    };
    bool looking_ = false;  // open() was called
    bool tried_ = false;    // the opening is over, open or not
    bool open_ = false;
    std::thread finder_;
    std::atomic<bool> found_{false}, foundOpen_{false};
    std::string deviceError_;  // why the device did not open (written by the finder before found_)
    std::vector<Early> early_;  // asked for before the device was opened
    double volume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    int musicChannel_ = 0;
};

}  // namespace stallora::platform
