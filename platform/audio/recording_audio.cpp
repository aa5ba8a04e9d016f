/*
 * Stands in for a sound device: a call that is accepted becomes an entry stamped with the clock's
 * time and the volume then in force. play and playStream share start and differ just in the action
 * name. A channel counts as taken only while looping_ holds it. A refused sound returns 0 and
 * leaves no entry.
 */
#include "platform/audio/recording_audio.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/render/assets.h"

namespace stallora::platform {

int RecordingAudio::start(const std::string& action, const std::string& file, PlayOptions options) {
    if (requireFiles && !findAsset(file)) {
        consoleLineOnce("sound:" + file, "sound: missing file " + file);
        return 0;
    }
    int channel = options.channel;
    if (channel < 0 || channel > kChannels) return 0;
    if (channel == 0) {
        // Takes the lowest channel without a loop: with loops on 1 and 2 the answer is 3, with all
        // 32 looping it is 0.
        for (int c = 1; c <= kChannels && channel == 0; ++c)
            if (!looping_.count(c)) channel = c;
        if (channel == 0) return 0;
    }
    // A finite repeat count holds the channel as an endless one does, until stop or a non-looping
    // sound on that channel.
    if (options.loops != 0) looping_.insert(channel);
    else looping_.erase(channel);
    entries_.push_back({clock_.now(), action, file, channel, options.loops, volume_});
    return channel;
}

int RecordingAudio::play(const std::string& file, PlayOptions options) { return start("play", file, options); }

int RecordingAudio::playStream(const std::string& file, PlayOptions options) {
    return start("stream", file, options);
}

void RecordingAudio::stop(int channel) {
    if (channel == 0) looping_.clear();
    else looping_.erase(channel);
    entries_.push_back({clock_.now(), "stop", "", channel, 0, volume_});
}

void RecordingAudio::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    entries_.push_back({clock_.now(), "volume", "", 0, 0, volume_});
}

std::vector<std::string> RecordingAudio::played() const {
    std::vector<std::string> files;
    for (const auto& e : entries_)
        if (e.action == "play" || e.action == "stream") files.push_back(e.file);
    return files;
}

}  // namespace stallora::platform
