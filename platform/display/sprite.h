// Image sheets of equal frames and sprites that play named sequences of those frames on the
// virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display/node.h"
#include "platform/owner.h"

namespace stallora::platform {

// A picture cut into equal frames, numbered from 1 left to right, then top to bottom.
struct ImageSheet {
    std::string file;
    double frameWidth = 0, frameHeight = 0;
    int numFrames = 1;
    // The picture's size in units; 0 reads it from the file (the frames then fill its width).
    double sheetWidth = 0, sheetHeight = 0;

    // The frame's rectangle inside the picture, in picture units.
    Bounds frameRect(int frame) const;
};

struct SpriteSequence {
    std::string name;
    std::vector<int> frames;  // explicit frame numbers of the sheet, or empty to use start/count
    int start = 1;
    int count = 1;
    Millis time = 0;          // one pass through all its frames; 0: 1000/30 ms a frame
    int loopCount = 0;        // passes to play; 0: forever

    int length() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
    int sheetFrame(int frameInSequence) const;  // 1-based in, 1-based out
};

// Every sheet frame the sequences show, ascending (a sprite without sequences shows them all).
std::vector<int> framesShownBy(const std::vector<SpriteSequence>& sequences, int numFrames);

class Sprite;

struct SpriteEvent {
    std::string phase;  // "began", "loop" (a pass ended, another begins), "ended" (the last pass ended)
    Sprite* target = nullptr;
};

class Sprite : public Node {
public:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences);
    const char* kind() const override { return "sprite"; }
    void describe(nlohmann::json& out) const override;
    void draw(DrawContext& context, const Affine& world, double alpha) const override;

    void play();
    void pause();
    // Switches to the named sequence at its first frame, paused (unknown names are ignored).
    void setSequence(const std::string& name);
    // Shows the given frame (1-based) of the current sequence; a playing sprite goes on from it.
    void setFrame(int frame);

    bool isPlaying() const { return playing_; }
    int frame() const { return frame_; }
    const std::string& sequence() const;
    int sheetFrame() const;
    int numFrames() const;
    const ImageSheet& sheet() const { return *sheet_; }
    // Every sheet frame its sequences show, ascending.
    const std::vector<int>& framesShown() const { return framesShown_; }

    // The listener belongs to the current owner and stops with it.
    void addListener(std::function<void(const SpriteEvent&)> listener);

    // Moves the animation to `now` (the animator calls it every frame).
    void update(Millis now);

private:
    struct Listener {
        OwnerId owner;
        std::function<void(const SpriteEvent&)> callback;
    };
    const SpriteSequence& current() const { return sequences_[sequenceIndex_]; }
    Millis frameTime() const;
    void emit(const std::string& phase);
    // Timing restarts now, from the frame index `index` counted across passes.
    void restartFrom(long long index);

    std::shared_ptr<const ImageSheet> sheet_;
    std::vector<SpriteSequence> sequences_;
    std::vector<int> framesShown_;
    std::size_t sequenceIndex_ = 0;
    int frame_ = 1;
    bool playing_ = false;
    bool finished_ = false;
    Millis startTime_ = 0;
    long long startIndex_ = 0;
    long long passesReported_ = 0;
    std::vector<Listener> listeners_;
};

// Keeps the playing sprites moving on one clock. The runtime owns one and makes it current.
class SpriteAnimator {
public:
    explicit SpriteAnimator(const Clock& clock) : clock_(clock) {}
    Millis now() const { return clock_.now(); }
    void track(Sprite& sprite);
    void update();
    std::size_t playingCount() const { return sprites_.size(); }

    static SpriteAnimator* current();
    static void setCurrent(SpriteAnimator* animator);

private:
    const Clock& clock_;
    std::vector<Handle<Sprite>> sprites_;
};

}  // namespace stallora::platform
