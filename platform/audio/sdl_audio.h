// The SDL_mixer audio backend: effects on mixer channels, one streamed music track on the
// channel it was asked for. Without a sound device it falls back to SDL's dummy driver.
#pragma once

#include <map>
#include <string>

#include "platform/audio/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stallora::platform {

class SdlAudio : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    bool ok() const { return open_; }

    int play(const std::string& file, PlayOptions options = {}) override;
    int playStream(const std::string& file, PlayOptions options = {}) override;
    void stop(int channel = 0) override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    bool isChannelPlaying(int channel) const override;
    void release(const std::string& file) override;

private:
    bool open_ = false;
    double volume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    Mix_Music* music_ = nullptr;
    std::string musicFile_;
    int musicChannel_ = 0;
};

}  // namespace stallora::platform
