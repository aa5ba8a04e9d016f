// The SDL_mixer audio backend: effects on mixer channels, one streamed music track on the
// channel it was asked for. Without a sound device it falls back to SDL's dummy driver. The
// device is opened by open(), which the window calls once its first frame shows (finding a sound
// card can take a tenth of a second); what is played before then starts when it opens.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stallora::platform {

class SdlAudio : public Audio {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    // Opens the sound device (once) and starts what was asked for before.
    void open();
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
    struct Early {
        std::string file;
        PlayOptions options;
        bool stream;
        int channel;
    };
    bool tried_ = false;
    bool open_ = false;
    std::vector<Early> early_;  // asked for before the device was opened
    double volume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    int musicChannel_ = 0;
};

}  // namespace stallora::platform
