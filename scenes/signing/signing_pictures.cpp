/*
 * Lists the pictures of the signing table with their sizes, stills through placedImage and
 * animated ones through placedStrip, then adds the cockroach and the pictures shared by the
 * levels.
 */
#include "scenes/signing/signing_pictures.h"

#include "scenes/level/cockroach.h"
#include "scenes/level/level_pictures.h"
#include "scenes/signing/signing_layout.h"

namespace stallora::signing {

std::vector<platform::PictureNeed> signingPictures(const platform::ContentArea& screen) {
    using level::placedImage;
    using level::placedStrip;
    const TableTop& top = kTableTop;
    std::vector<platform::PictureNeed> out{placedImage(top.background)};
    for (const Fan& f : kFans) out.push_back(placedStrip(f.place, f.frames, f.sequences));
    // The book strip is listed once, although drawDesk builds two sprites from it, the pile book
    // and the board book.
    for (const Strip* s : {&top.rilva, &top.comb, &top.book}) out.push_back(placedStrip(s->place, s->frames, s->sequences));
    for (const Placement* p : {&top.plate, &top.signedBook, &top.stamp, &top.bookBubble, &top.cameraBubble})
        out.push_back(placedImage(*p));
    out.push_back(placedStrip(level::kCockroach.picture, 2));
    for (auto& need : level::levelPictures(screen)) out.push_back(std::move(need));
    return out;
}

}  // namespace stallora::signing
