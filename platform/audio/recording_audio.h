// The audio backend of tests and headless runs: plays nothing, records every call with the time
// on the virtual clock, so tests can ask what was heard.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/clock.h"

namespace stallora::platform {

class RecordingAudio : public Audio {
public:
    struct Entry {
        Millis time;
        std::string action;  // "play", "stream", "stop", "volume"
        std::string file;
        int channel;
        int loops;
        double volume;
    };

    explicit RecordingAudio(const Clock& clock) : clock_(clock) {}

    int play(const std::string& file, PlayOptions options = {}) override;
    int playStream(const std::string& file, PlayOptions options = {}) override;
    void stop(int channel = 0) override;
    void setVolume(double volume) override;
    double volume() const override { return volume_; }
    bool isChannelPlaying(int channel) const override { return looping_.count(channel) != 0; }
    void release(const std::string&) override {}

    const std::vector<Entry>& entries() const { return entries_; }
    // The files played or streamed, in order.
    std::vector<std::string> played() const;
    void clear() { entries_.clear(); }
    // When true, a file must exist in the asset folders to "play", as with the real backend.
    // Off by default, so game logic can be tested before the sounds are baked.
    bool requireFiles = false;

private:
    int start(const std::string& action, const std::string& file, PlayOptions options);

    const Clock& clock_;
    std::vector<Entry> entries_;
    // Effects end at once here; only looping sounds hold their channel until stopped.
    std::set<int> looping_;
    double volume_ = 1;
};

}  // namespace stallora::platform
