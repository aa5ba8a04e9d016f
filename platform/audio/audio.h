// Sound: short effects on free channels, streamed music on a chosen channel, a master volume.
// Two backends: SDL_mixer for people, and a recorder that lists what was played (tests, headless).
#pragma once

#include <string>

namespace stallora::platform {

struct PlayOptions {
    int channel = 0;  // 1 to kChannels; 0 picks a free channel
    int loops = 0;    // extra repeats; -1 repeats forever
};

class Audio {
public:
    static constexpr int kChannels = 32;
    virtual ~Audio() = default;

    // Plays a sound file ("sound/tapsound.mp3") as an effect, loaded once and kept. Returns the
    // channel it plays on, or 0 when it cannot play (missing file, no free channel).
    virtual int play(const std::string& file, PlayOptions options = {}) = 0;
    // Streams a long file (music) rather than loading it whole; same result as play.
    virtual int playStream(const std::string& file, PlayOptions options = {}) = 0;
    // Stops one channel, or every channel for 0.
    virtual void stop(int channel = 0) = 0;
    // Master volume 0 to 1 over every channel.
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual bool isChannelPlaying(int channel) const = 0;
    // Forgets a loaded sound (it is loaded again when next played).
    virtual void release(const std::string& file) = 0;
};

}  // namespace stallora::platform
