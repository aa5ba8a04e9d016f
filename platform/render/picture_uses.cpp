/*
 * Works out picture requests without drawing anything. For a display tree, each node's own draw
 * method runs against a context that notes pictures and sheet frames and passes over fills,
 * strokes and text, so the requests come from the calls drawing itself would make. For named
 * needs, the size comes from their scales and the pixels per unit. Requests are not joined here,
 * so one file can appear several times.
 */
#include "platform/render/picture_uses.h"

#include <cmath>

#include "platform/display/draw_context.h"
#include "platform/render/assets.h"

namespace stallora::platform {

namespace {

// Draws nothing: notes each picture a node would draw.
class PictureCollector : public DrawContext {
public:
    // Without `unseen` both lists are `out`, so switching between them changes nothing. The lists
    // are held by pointer and must outlive the collector.
    PictureCollector(const Affine& stageToPixel, std::vector<PictureRequest>& out, std::vector<PictureRequest>* unseen)
        : stageToPixel_(stageToPixel), out_(&out), seenOut_(&out), unseenOut_(unseen ? unseen : &out) {}
    // Whether what is collected next shows now.
    void seen(bool shows) { out_ = shows ? seenOut_ : unseenOut_; }

    void picture(const std::string& file, const Bounds& source, const Bounds& dest, const Affine& world,
                 double) override {
        out_->push_back(wantedPicture(file, wholePicture(file), {1}, source, dest, stageToPixel_ * world));
    }
    void sheetFrame(const ImageSheet& sheet, int, const std::vector<int>& framesShown, const Bounds& dest,
                    const Affine& world, double) override {
        out_->push_back(wantedPicture(sheet.file, gridOf(sheet), framesShown, Bounds{}, dest, stageToPixel_ * world));
    }
    void fill(const Bounds&, const Affine&, Color, double) override {}
    void stroke(const Bounds&, const Affine&, Color, double, double) override {}
    void text(const TextStyle&, const std::string&, const Bounds&, const Affine&, double) override {}

private:
    Affine stageToPixel_;
    std::vector<PictureRequest>* out_;
    std::vector<PictureRequest>* seenOut_;
    std::vector<PictureRequest>* unseenOut_;
};

// Visibility is handed down: a child of a hidden or fully transparent parent counts as unseen
// whatever its own state. The walk goes on below hidden nodes all the same, and draws with opacity
// 1, so that their pictures are noted too.
void collect(const Node& node, const Affine& parentToStage, PictureCollector& collector, bool seen) {
    Affine world = parentToStage * node.localTransform();
    seen = seen && node.isVisible && node.alpha > 0;
    // Set before each draw, because the collector still holds the state of the node visited last.
    collector.seen(seen);
    node.draw(collector, world, 1);
    if (auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children()) collect(*child, world, collector, seen);
}

}  // namespace

PictureRequest wantedPicture(const std::string& file, const FrameGrid& grid, std::vector<int> frames,
                             const Bounds& source, const Bounds& dest, const Affine& toPixel) {
    PictureRequest r;
    // Kept under the name of the file drawn, so a change of language draws the other variant.
    r.file = localisedPictureName(file);
    r.grid = grid;
    r.frames = std::move(frames);
    double sourceWidth = source.empty ? grid.frameWidth : source.width();
    double sourceHeight = source.empty ? grid.frameHeight : source.height();
    // Returns before the divisions below; the request then has a file, grid and frames but no
    // computed size.
    if (sourceWidth <= 0 || sourceHeight <= 0) return r;
    // Pixels per unit along each of the object's axes, turned or not.
    double sx = std::hypot(toPixel.a, toPixel.b), sy = std::hypot(toPixel.c, toPixel.d);
    // The part's scale is applied to the whole frame: 50 units of a 200-unit frame drawn 100 wide
    // at 1.5 pixels per unit ask for 200 * 100 / 50 * 1.5 = 600 pixels.
    r.frameWidth = int(std::lround(grid.frameWidth * dest.width() / sourceWidth * sx));
    r.frameHeight = int(std::lround(grid.frameHeight * dest.height() / sourceHeight * sy));
    return r;
}

std::vector<PictureRequest> pictureUses(const Group& root, const Affine& stageToPixel,
                                        std::vector<PictureRequest>* unseen) {
    std::vector<PictureRequest> out;
    PictureCollector collector(stageToPixel, out, unseen);
    // The root's own transform is the frame of reference, as when it is drawn.
    for (const auto& child : root.children()) collect(*child, Affine{}, collector, root.isVisible && root.alpha > 0);
    return out;
}

std::vector<PictureRequest> neededPictures(const std::vector<PictureNeed>& needs, double pixelsPerUnit) {
    std::vector<PictureRequest> out;
    for (const auto& need : needs) {
        PictureRequest r;
        if (need.sheet) {
            r.file = localisedPictureName(need.sheet->file);
            r.grid = gridOf(*need.sheet);
            r.frames = need.frames;
            mergeFrames(r.frames, {});
            // No frames named means the whole sheet, numbered from 1.
            if (r.frames.empty())
                for (int f = 1; f <= r.grid.numFrames; ++f) r.frames.push_back(f);
            r.frameWidth = int(std::lround(r.grid.frameWidth * need.xScale * pixelsPerUnit));
            r.frameHeight = int(std::lround(r.grid.frameHeight * need.yScale * pixelsPerUnit));
        } else {
            r.file = localisedPictureName(need.file);
            r.grid = wholePicture(need.file);
            r.frames = {1};
            // A need without a width or height takes that side from the file's own size.
            double w = need.width > 0 ? need.width : r.grid.frameWidth;
            double h = need.height > 0 ? need.height : r.grid.frameHeight;
            r.frameWidth = int(std::lround(w * need.xScale * pixelsPerUnit));
            r.frameHeight = int(std::lround(h * need.yScale * pixelsPerUnit));
        }
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace stallora::platform
