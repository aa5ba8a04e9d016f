#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/render/assets.h"

namespace stallora::platform {

namespace {
bool openMixer() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MP3);
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

// The machine's own sound device; on failure the audio subsystem is shut down again, which is
// the slow part on a machine without a sound card.
// SDL keeps its error text per thread: the finder hands it over in `why`.
bool openDevice(std::string& why) {
    if (openMixer()) return true;
    why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

void SdlAudio::open() {
    if (looking_) return;
    looking_ = true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    finishOpening(openDevice(deviceError_));
#else
    // Nothing on the loop's thread touches SDL's sound or the mixer until the finder is done.
    finder_ = std::thread([this] {
        foundOpen_ = openDevice(deviceError_);
        found_ = true;
    });
#endif
}

bool SdlAudio::poll(bool wait) {
    if (tried_) return true;
    if (!looking_ || (!found_ && !wait)) return false;
    if (finder_.joinable()) finder_.join();
    finishOpening(foundOpen_);
    return true;
}

void SdlAudio::openNow() {
    if (looking_) return;
    looking_ = true;
    finishOpening(openDevice(deviceError_));
}

void SdlAudio::finishOpening(bool deviceOpened) {
    tried_ = true;
    open_ = deviceOpened;
    if (!open_) {
        // No sound device (a server, a container): play silently on the dummy driver, which opens
        // at once.
        consoleLine("sound: no sound device (" + deviceError_ + "), using the dummy driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = openMixer();
        if (!open_) consoleLine(std::string("sound: cannot start the dummy driver either: ") + Mix_GetError());
    }
    if (!open_) return;
    Mix_AllocateChannels(kChannels);
    setVolume(volume_);
    std::vector<Early> early = std::move(early_);
    early_.clear();
    for (const auto& e : early) {
        if (e.stream) playStream(e.file, e.options);
        else play(e.file, e.options);
    }
}

int SdlAudio::playEarly(const std::string& file, PlayOptions options, bool stream) {
    if (options.channel < 0 || options.channel > kChannels) return 0;
    // The channel it will answer to: music's own, or the one given (0 for any free one).
    int channel = stream && options.channel == 0 ? kChannels : options.channel;
    // A stream replaces the one asked for before; a channel keeps only its latest sound.
    std::erase_if(early_, [&](const Early& e) { return (stream && e.stream) || (channel > 0 && e.channel == channel); });
    // Two effects for any free channel (0) both stay queued; an effect on 5 followed by another on
    // 5 leaves just the second.
    early_.push_back({file, options, stream, channel});
    return channel;
}

SdlAudio::~SdlAudio() {
    if (finder_.joinable()) finder_.join();
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
}

int SdlAudio::play(const std::string& file, PlayOptions options) {
    if (!tried_) return playEarly(file, options, false);
    if (!open_ || options.channel < 0 || options.channel > kChannels) return 0;
    Mix_Chunk* chunk = nullptr;
    // A loaded effect is kept by file name until release; a failed load is not kept, so the next
    // play looks for the file again.
    if (auto it = chunks_.find(file); it != chunks_.end()) {
        chunk = it->second;
    } else {
        auto path = findAsset(file);
        chunk = path ? Mix_LoadWAV(path->c_str()) : nullptr;
        if (!chunk) {
            consoleLineOnce("sound:" + file, "sound: missing file " + file);
            return 0;
        }
        chunks_[file] = chunk;
    }
    // Channel 0 becomes -1, which asks SDL_mixer for the first free channel. Its answer of 0 to 31
    // becomes 1 to 32, and -1, when none is free, becomes 0.
    int played = Mix_PlayChannel(options.channel - 1, chunk, options.loops);
    return played < 0 ? 0 : played + 1;
}

int SdlAudio::playStream(const std::string& file, PlayOptions options) {
    if (!tried_) return playEarly(file, options, true);
    if (!open_ || options.channel < 0 || options.channel > kChannels) return 0;
    // The same file keeps its loaded track and merely starts over below; another file replaces the
    // track, which is halted before it is freed.
    if (file != musicFile_) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        auto path = findAsset(file);
        music_ = path ? Mix_LoadMUS(path->c_str()) : nullptr;
        musicFile_ = music_ ? file : "";
        if (!music_) {
            consoleLineOnce("sound:" + file, "sound: missing file " + file);
            return 0;
        }
    }
    // SDL_mixer streams one track outside its channels; it answers to the channel it was given.
    musicChannel_ = options.channel > 0 ? options.channel : kChannels;
    // An effect on that number would otherwise go on sounding under the music and share its
    // channel number.
    Mix_HaltChannel(musicChannel_ - 1);
    // Mix_PlayMusic counts plays, not repeats: -1 is forever, otherwise loops + 1.
    if (Mix_PlayMusic(music_, options.loops < 0 ? -1 : options.loops + 1) != 0) return 0;
    return musicChannel_;
}

void SdlAudio::stop(int channel) {
    // Requests still waiting are dropped too, or open would start a sound that was stopped before
    // it.
    std::erase_if(early_, [&](const Early& e) { return channel == 0 || e.channel == channel; });
    if (!open_) return;
    if (channel == 0) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    } else if (channel == musicChannel_ && Mix_PlayingMusic()) {
        // The music answers to its number only while it plays; afterwards the number means the
        // mixer channel again.
        Mix_HaltMusic();
    } else if (channel > 0 && channel <= kChannels) {
        Mix_HaltChannel(channel - 1);
    }
}

void SdlAudio::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    if (!open_) return;
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64. Effects and music have separate volumes in
    // SDL_mixer, hence the two calls; before open the value is just stored, and open applies it.
    int v = int(std::lround(volume_ * MIX_MAX_VOLUME));
    Mix_MasterVolume(v);
    Mix_VolumeMusic(v);
}

bool SdlAudio::isChannelPlaying(int channel) const {
    for (const auto& e : early_)
        if (channel > 0 && e.channel == channel) return true;
    if (!open_ || channel <= 0 || channel > kChannels) return false;
    if (channel == musicChannel_ && Mix_PlayingMusic()) return true;
    return Mix_Playing(channel - 1) != 0;
}

void SdlAudio::release(const std::string& file) {
    std::erase_if(early_, [&](const Early& e) { return e.file == file; });
    if (auto it = chunks_.find(file); it != chunks_.end()) {
        Mix_FreeChunk(it->second);  // halts the channels playing it
        chunks_.erase(it);
    }
    if (file == musicFile_ && music_) {
        // Clearing both the track and its name makes playStream load the file afresh next time.
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFile_.clear();
    }
}

}  // namespace stallora::platform
