/*
 * Plays sprite sheets: a position in a sequence maps to a sheet frame, and that to a rectangle of
 * the picture. Playing a sprite registers it with the current animator, whose update passes the
 * clock time to each tracked sprite. The frame is computed from the time since the last start, not
 * by counting updates, so a late update still lands on the right frame. Positions and sheet frames
 * both count from 1. Listeners may pause or remove the sprite during an event, so the code checks
 * its handle between calls.
 */
#include "platform/display/sprite.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/display/draw_context.h"
#include "platform/display/picture_need.h"
#include "platform/render/picture_request.h"

namespace stallora::platform {

Bounds ImageSheet::frameRect(int frame) const {
    int columns = gridOf(*this).columns;
    // Frames run row by row. With 4 columns of 60 by 50 frames, frame 6 has index 5, so column 1
    // and row 1: x from 60 to 120, y from 50 to 100.
    int index = std::clamp(frame, 1, std::max(1, numFrames)) - 1;
    Bounds b;
    b.add(Point{(index % columns) * frameWidth, (index / columns) * frameHeight});
    b.add(Point{(index % columns + 1) * frameWidth, (index / columns + 1) * frameHeight});
    return b;
}

void DrawContext::sheetFrame(const ImageSheet& sheet, int frame, const std::vector<int>&, const Bounds& dest,
                             const Affine& world, double alpha) {
    picture(sheet.file, sheet.frameRect(frame), dest, world, alpha);
}

// An explicit frame list wins over the start number: position 2 of {2, 4, 6} is sheet frame 4,
// while a run starting at 5 has sheet frame 7 at position 3.
int SpriteSequence::sheetFrame(int frameInSequence) const {
    int i = std::clamp(frameInSequence, 1, std::max(1, length())) - 1;
    return frames.empty() ? start + i : frames[static_cast<std::size_t>(i)];
}

std::vector<int> framesShownBy(const std::vector<SpriteSequence>& sequences, int numFrames) {
    numFrames = std::max(1, numFrames);
    std::vector<int> frames;
    // Frames outside the sheet are clamped just as draw clamps them, so the list names what will
    // really be shown. Without sequences it takes in the whole sheet.
    for (const auto& seq : sequences)
        for (int i = 1; i <= seq.length(); ++i) frames.push_back(std::clamp(seq.sheetFrame(i), 1, numFrames));
    if (sequences.empty())
        for (int f = 1; f <= numFrames; ++f) frames.push_back(f);
    mergeFrames(frames, {});
    return frames;
}

PictureNeed spriteNeed(std::shared_ptr<const ImageSheet> sheet, const std::vector<SpriteSequence>& sequences,
                       double xScale, double yScale) {
    PictureNeed need;
    // The sheet is read here and on the next line before it is moved into the need, after which
    // the pointer is empty.
    need.frames = framesShownBy(sequences, sheet->numFrames);
    need.file = sheet->file;
    need.sheet = std::move(sheet);
    need.xScale = xScale;
    need.yScale = yScale;
    return need;
}

PictureNeed imageNeed(std::string file, double width, double height, double xScale, double yScale) {
    PictureNeed need;
    need.file = std::move(file);
    need.width = width;
    need.height = height;
    need.xScale = xScale;
    need.yScale = yScale;
    return need;
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)), sequences_(std::move(sequences)) {
    if (sequences_.empty()) sequences_.push_back({"default", {}, 1, sheet_->numFrames, 0, 0});
    framesShown_ = framesShownBy(sequences_, sheet_->numFrames);
    width = sheet_->frameWidth;
    height = sheet_->frameHeight;
}

void Sprite::describe(nlohmann::json& out) const {
    out["image"] = sheet_->file;
    out["sequence"] = sequence();
    out["frame"] = frame_;
}

void Sprite::draw(DrawContext& context, const Affine& world, double alpha) const {
    int frame = std::clamp(sheetFrame(), 1, std::max(1, sheet_->numFrames));
    context.sheetFrame(*sheet_, frame, framesShown_, localContent(), world, alpha);
}

const std::string& Sprite::sequence() const { return current().name; }
int Sprite::sheetFrame() const { return current().sheetFrame(frame_); }
int Sprite::numFrames() const { return current().length(); }

Millis Sprite::frameTime() const {
    const auto& seq = current();
    // The time covers a whole pass, not one frame. Without one, playback runs at 30 frames a
    // second, so 12 frames take 400 ms.
    return seq.time > 0 ? seq.time : 1000 * seq.length() / 30;
}

// The index counts frames from the start of the first pass, so it also carries the passes already
// done.
void Sprite::restartFrom(long long index) {
    SpriteAnimator* animator = SpriteAnimator::current();
    startTime_ = animator ? animator->now() : 0;
    startIndex_ = index;
}

void Sprite::play() {
    if (playing_ || removed()) return;
    // A sprite that ended its last pass starts over; a paused one goes on where it stopped.
    if (finished_) {
        frame_ = 1;
        passesReported_ = 0;
        finished_ = false;
    }
    // With 8 frames, 2 passes reported and frame 3 showing, this gives 18. The next update turns
    // that back into pass 2 (18 / 8) and frame 3 (18 % 8 + 1), so no pass is reported again.
    restartFrom(passesReported_ * numFrames() + frame_ - 1);
    // Set before the event goes out, so a listener that pauses the sprite on "began" has the last
    // word.
    playing_ = true;
    if (SpriteAnimator* animator = SpriteAnimator::current()) animator->track(*this);
    emit("began");
}

// The frame and the pass count stay, so play can resume from them. The animator drops the sprite
// at its next update.
void Sprite::pause() { playing_ = false; }

// Choosing a sequence stops playback at its first frame, and play must be called again. An unknown
// name changes nothing.
void Sprite::setSequence(const std::string& name) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i].name == name) {
            sequenceIndex_ = i;
            frame_ = 1;
            playing_ = false;
            finished_ = false;
            passesReported_ = 0;
            return;
        }
    }
}

void Sprite::setFrame(int frame) {
    frame_ = std::clamp(frame, 1, numFrames());
    finished_ = false;
    if (playing_) restartFrom(passesReported_ * numFrames() + frame_ - 1);
}

void Sprite::addListener(std::function<void(const SpriteEvent&)> listener) {
    listeners_.push_back({currentOwner(), std::move(listener)});
}

void Sprite::emit(const std::string& phase) {
    SpriteEvent event{phase, this};
    // The handle empties if a callback removes the sprite, and the remaining listeners are then
    // skipped.
    Handle<Sprite> self(this);
    auto listeners = listeners_;  // a listener may add listeners or remove the sprite
    for (const auto& l : listeners) {
        if (!self) return;
        if (!ownerAlive(l.owner)) continue;
        OwnerScope scope(l.owner);
        l.callback(event);
    }
}

void Sprite::update(Millis now) {
    if (!playing_) return;
    const auto& seq = current();
    long long count = seq.length();
    Millis passTime = frameTime();
    // With 8 frames in 400 ms from index 0, 125 ms gives 2.5, cut to index 2 and so frame 3. At
    // 450 ms the index is 9: one full pass, frame 2.
    long long index = startIndex_ + (now - startTime_) * count / std::max<Millis>(1, passTime);
    long long passes = index / count;
    if (seq.loopCount > 0 && passes >= seq.loopCount) {
        // Finished: rest on the last frame.
        frame_ = static_cast<int>(count);
        playing_ = false;
        finished_ = true;
        Handle<Sprite> self(this);
        // The end of the last pass is told by "ended" alone: a loopCount of 3 gives two "loop"
        // events and then "ended", even if one late update covers them all.
        while (passesReported_ + 1 < seq.loopCount && self) {
            ++passesReported_;
            emit("loop");
        }
        if (self) emit("ended");
        return;
    }
    frame_ = static_cast<int>(index % count) + 1;
    Handle<Sprite> self(this);
    // An update that crosses several passes sends one "loop" for each, and stops if a listener
    // pauses or removes the sprite.
    while (passesReported_ < passes && self && playing_) {
        ++passesReported_;
        emit("loop");
    }
}

// ---- animator ------------------------------------------------------------------------------

namespace {
// Not owned. While it is null, play starts from time 0 and tracks nothing.
SpriteAnimator* currentAnimator = nullptr;
}

SpriteAnimator* SpriteAnimator::current() { return currentAnimator; }
void SpriteAnimator::setCurrent(SpriteAnimator* animator) { currentAnimator = animator; }

void SpriteAnimator::track(Sprite& sprite) {
    Handle<Sprite> h(&sprite);
    // Handles compare by the object they reach, so a sprite paused and played again between
    // updates is still listed once.
    if (std::find(sprites_.begin(), sprites_.end(), h) == sprites_.end()) sprites_.push_back(h);
}

void SpriteAnimator::update() {
    // Works on a copy because listeners may start other sprites, which appends to the list. Those
    // get their first update on the next call.
    auto playing = sprites_;
    for (auto& h : playing)
        if (Sprite* s = h.get()) s->update(clock_.now());
    sprites_.erase(std::remove_if(sprites_.begin(), sprites_.end(),
                                  [](const Handle<Sprite>& h) { return !h || !h->isPlaying(); }),
                   sprites_.end());
}

}  // namespace stallora::platform
