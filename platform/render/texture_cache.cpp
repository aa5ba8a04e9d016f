/*
 * Keeps picture textures by file name and size in variants_, and surfaces put in under a name in
 * adopted_. A request is first turned to the language's file; then resolve picks the file for its
 * scale, the workers or forDraw prepare the pixels, and install makes textures of them on the
 * calling thread. prepare and enter hand pictures from scene to scene through jobs_, reserved_ and
 * later_, with entries_ telling how old each promise is. Names in missing_ are refused at once
 * until adopt or clear forgets them. A Variant pointer handed out lasts only until that variant is
 * replaced, released or dropped.
 */
#include "platform/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/render/picture_rows.h"

namespace stallora::platform {

namespace {
// Kept under the name of the file drawn, so a change of language draws the other variant.
PictureRequest inLanguage(PictureRequest request) {
    request.file = localisedPictureName(request.file);
    return request;
}

// A Variant holds bare SDL pointers and frees nothing itself, so this must run before one is
// erased. Emptying the list keeps a second call from destroying a texture twice.
void destroyPages(TextureCache::Variant& v) {
    for (SDL_Texture* t : v.pages) SDL_DestroyTexture(t);
    v.pages.clear();
}

// Uses of one picture at one size become one request holding all their frames.
std::vector<PictureRequest> merged(std::vector<PictureRequest> uses) {
    // The order of first appearance is kept. Frames {1, 2} and {2, 3} of one picture at one size
    // come out as a single request covering 1, 2 and 3.
    std::vector<PictureRequest> out;
    for (auto& use : uses) {
        // A use with no size or no frames has nothing to make and is dropped, so callers may pass
        // hidden or empty ones.
        if (use.frameWidth <= 0 || use.frameHeight <= 0 || use.frames.empty()) continue;
        auto same = std::find_if(out.begin(), out.end(), [&](const PictureRequest& r) { return r.sameSizeAs(use); });
        if (same != out.end()) mergeFrames(same->frames, use.frames);
        else out.push_back(std::move(use));
    }
    return out;
}

}  // namespace

// Nullptr for a frame this variant was not made with.
const FrameSlot* TextureCache::Variant::slot(int frame) const {
    auto it = slots.find(frame);
    return it == slots.end() ? nullptr : &it->second;
}

TextureCache::TextureCache(SDL_Renderer* renderer, int workerThreads)
    : renderer_(renderer), workers_(workerThreads) {}

// The SDL renderer must still exist here, as its textures are destroyed. Runtime's destructor
// keeps that order by dropping renderer_ before output_.
TextureCache::~TextureCache() { clear(); }

void TextureCache::reportMissing(const std::string& file, const std::string& why) {
    missing_[file] = true;
    consoleLineOnce("picture:" + file, why);
}

// On success fills in the path and fileScale that the later steps read. On failure the name is
// left in missing_, so the next call stops at the first line without looking for the file.
bool TextureCache::resolve(PictureRequest& r) {
    if (missing_.count(r.file)) return false;
    bool sized = r.grid.frameWidth > 0 && r.grid.frameHeight > 0;
    // The side that is enlarged more decides: a 100 × 50 frame drawn at 150 × 100 gives max(1.5,
    // 2) = 2.
    double scale = sized ? std::max(r.frameWidth / r.grid.frameWidth, r.frameHeight / r.grid.frameHeight) : 1;
    auto found = findPicture(r.file, scale);
    if (!found) {
        reportMissing(r.file, "picture: missing " + r.file);
        return false;
    }
    if (!sized) {
        // There is a file, but not one whose size can be read.
        std::string error;
        // Opened only for the reason it writes into error; the result itself is not used.
        PictureRows::open(found->path, error);
        reportMissing(r.file, "picture: cannot read " + r.file + ": " + (error.empty() ? "no size" : error));
        return false;
    }
    r.path = found->path;
    r.fileScale = found->scale;
    return true;
}

const TextureCache::Variant* TextureCache::findVariant(const PictureRequest& want) const {
    auto it = variants_.find(want.file);
    if (it == variants_.end()) return nullptr;
    for (const auto& v : it->second) {
        if (!v->request.sameSizeAs(want)) continue;
        // One missing frame is enough to pass a variant over, so a caller that finds nothing may
        // still hold the same size with other frames.
        if (std::all_of(want.frames.begin(), want.frames.end(), [&](int f) { return v->request.holds(f); }))
            return v.get();
    }
    return nullptr;
}

const TextureCache::Variant* TextureCache::install(PreparedPicture made) {
    // Copied, because made.request is moved from below while the name is still needed.
    const std::string file = made.request.file;
    if (!made.error.empty()) {
        reportMissing(file, "picture: cannot read " + file + ": " + made.error);
        return nullptr;
    }
    auto v = std::make_unique<Variant>();
    v->request = std::move(made.request);
    v->slots = std::move(made.slots);
    for (const Pixels& page : made.pages) {
        // SDL refuses a texture with a side of 0, so an empty page still gets one of 1 × 1;
        // pageSizes keeps the true size.
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           std::max(1, page.width), std::max(1, page.height));
        if (t && !page.argb.empty()) SDL_UpdateTexture(t, nullptr, page.argb.data(), page.width * 4);
        if (!t) {
            // A variant has all its pages or does not exist: the pages already made go too, and
            // the file counts as missing so that it is not tried again at every draw.
            destroyPages(*v);
            consoleLineOnce("texture:" + file, "picture: cannot make a texture of " + file + ": " + SDL_GetError());
            missing_[file] = true;
            return nullptr;
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        v->pages.push_back(t);
        v->pageSizes.push_back({0, 0, page.width, page.height});
        v->bytes += std::size_t(page.width) * std::size_t(page.height) * 4;
    }
    // A picture of the same size with fewer frames gives way to this one.
    auto& list = variants_[file];
    // Frames are not compared here: whatever has the same size goes. That is why forDraw, and
    // enter for what shows at once, merge the old variant's frames into the request first.
    // Pointers to the replaced variant are invalid from here on.
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->request.sameSizeAs(v->request)) {
            destroyPages(**it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    list.push_back(std::move(v));
    return list.back().get();
}

// Adopted surfaces are not looked at. The variant is destroyed by the erase, so its request must
// not be read after that.
void TextureCache::removeVariant(const Variant* variant) {
    auto it = variants_.find(variant->request.file);
    if (it == variants_.end()) return;
    auto& list = it->second;
    for (auto v = list.begin(); v != list.end(); ++v) {
        if (v->get() != variant) continue;
        destroyPages(**v);
        list.erase(v);
        break;
    }
    if (list.empty()) variants_.erase(it);
}

const TextureCache::Variant* TextureCache::forDraw(const PictureRequest& asked, int frame, int naturalWidth,
                                                   int naturalHeight) {
    const PictureRequest want = inLanguage(asked);
    if (missing_.count(want.file)) return nullptr;
    const Variant* larger = nullptr;
    if (auto it = variants_.find(want.file); it != variants_.end()) {
        for (const auto& v : it->second) {
            const PictureRequest& r = v->request;
            // Another grid would cut the sheet differently, so its frames cannot stand in,
            // whatever their size.
            if (!(r.grid == want.grid) || !r.holds(frame)) continue;
            if (r.sameSizeAs(want)) return v.get();
            // Of those big enough the narrowest wins: with widths 200 and 300 held and 150 wanted,
            // the 200 is drawn scaled down.
            if (r.frameWidth >= want.frameWidth && r.frameHeight >= want.frameHeight &&
                (!larger || r.frameWidth < larger->request.frameWidth))
                larger = v.get();
        }
    }
    if (larger) return larger;
    // A picture hidden when its scene began may be on its way.
    if (!later_.empty()) {
        // takeLater leaves later_ empty, so the call below cannot come back here and the recursion
        // is one level deep.
        takeLater();
        return forDraw(asked, frame, naturalWidth, naturalHeight);
    }
    // None big enough: make one now, no larger than the best file holds.
    PictureRequest make = want;
    mergeFrames(make.frames, {frame});
    make.frameWidth = std::max(want.frameWidth, naturalWidth);
    make.frameHeight = std::max(want.frameHeight, naturalHeight);
    // A scale no file reaches asks for the largest there is. With a 100 wide frame and a best file
    // at scale 2 the width is capped at 200, even if 260 was wanted.
    auto best = findPicture(want.file, 1e9);
    double most = best ? best->scale : 1;
    make.frameWidth = std::clamp(make.frameWidth, 1, std::max(1, int(std::lround(want.grid.frameWidth * most))));
    make.frameHeight = std::clamp(make.frameHeight, 1, std::max(1, int(std::lround(want.grid.frameHeight * most))));
    if (!resolve(make)) return nullptr;
    if (auto it = variants_.find(want.file); it != variants_.end())
        for (const auto& v : it->second) {
            if (!v->request.sameSizeAs(make)) continue;
            // The cap above can make the size smaller than the one asked for, which the first
            // search does not match. Without this return such a picture would be made again at
            // every draw.
            if (v->request.holds(frame)) return v.get();
            mergeFrames(make.frames, v->request.frames);  // remade with every frame it had
        }
    ++stats_.madeWhileDrawing;
    // Prepared on the calling thread, so the frame being drawn waits for it.
    return install(preparePicture(make, maxPageSide_));
}

void TextureCache::setMaxPageSide(int side) {
    // Both makers need the limit: preparePicture called from forDraw, and the workers. Pages
    // already held keep their size.
    maxPageSide_ = std::max(1, side);
    workers_.setMaxPageSide(maxPageSide_);
}

// Looks at variants_ only, not at adopted surfaces; 0 when no picture is held.
int TextureCache::largestPageSide() const {
    int side = 0;
    for (const auto& [file, list] : variants_)
        for (const auto& v : list)
            for (const auto& page : v->pageSizes) side = std::max({side, page.w, page.h});
    return side;
}

const TextureCache::Variant* TextureCache::adopted(const std::string& key) const {
    auto it = adopted_.find(key);
    return it == adopted_.end() ? nullptr : it->second.get();
}

void TextureCache::prepare(std::vector<PictureRequest> requests, const std::string& scene) {
    for (auto& r : requests) r = inLanguage(std::move(r));
    std::vector<PictureRequest> todo;
    for (auto& r : merged(std::move(requests))) {
        if (findVariant(r)) {
            // Id 0 because no worker job stands behind it: the entry only keeps the held variant
            // from being dropped by enter until its scene comes or the promise grows too old.
            reserved_.push_back({0, r, scene, entries_});
            continue;
        }
        bool queued = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.request.sameSizeAs(r) &&
                   std::all_of(r.frames.begin(), r.frames.end(), [&](int f) { return j.request.holds(f); });
        });
        // resolve comes last, as it searches for the file and changes the request; only what is
        // neither held nor queued needs that.
        if (queued || !resolve(r)) continue;
        todo.push_back(std::move(r));
    }
    std::vector<PictureWorkers::JobId> ids = submitLargestFirst(todo);
    for (std::size_t i = 0; i < todo.size(); ++i) jobs_.push_back({ids[i], std::move(todo[i]), scene, entries_});
}

std::vector<PictureWorkers::JobId> TextureCache::submitLargestFirst(const std::vector<PictureRequest>& requests) {
    // The largest files first, so the longest job is not the last to begin; results are taken in
    // the order asked for, whatever order the threads finish in.
    auto work = [](const PictureRequest& r) {
        // Rounded up to whole rows: 10 frames in 4 columns give (10 + 3) / 4 = 3. The product
        // below is then the area of the sheet in the file's own pixels.
        int rows = (r.grid.numFrames + r.grid.columns - 1) / std::max(1, r.grid.columns);
        return r.grid.frameWidth * r.grid.columns * r.grid.frameHeight * rows * r.fileScale * r.fileScale;
    };
    std::vector<std::size_t> order(requests.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return work(requests[a]) > work(requests[b]); });
    std::vector<PictureWorkers::JobId> ids(requests.size());
    // Stored at the request's own index, which is what keeps ids in the order asked for.
    for (std::size_t i : order) ids[i] = workers_.submit(requests[i]);
    return ids;
}

void TextureCache::installFinished() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // Does not wait: a job still running stays in the list for a later step.
        std::optional<PreparedPicture> made = workers_.tryTake(it->id);
        if (!made) {
            ++it;
            continue;
        }
        if (const Variant* v = install(std::move(*made))) {
            const_cast<Variant*>(v)->aheadFor = it->scene;
            // Carries the job's entry number, not the current one, so becoming a texture early
            // does not lengthen the time it is kept.
            reserved_.push_back({0, v->request, it->scene, it->entry});
        }
        // The result has been taken, so the job goes even when install failed.
        it = jobs_.erase(it);
    }
}

void TextureCache::takeLater() {
    std::vector<PictureWorkers::JobId> ids = std::move(later_);
    later_.clear();
    // take waits for a job that is not finished. These count as madeOnEntry although they are
    // installed after it.
    for (auto id : ids)
        if (install(workers_.take(id))) ++stats_.madeOnEntry;
}

void TextureCache::enter(const std::string& scene, std::vector<PictureRequest> uses, std::vector<PictureRequest> later) {
    for (auto& r : uses) r = inLanguage(std::move(r));
    for (auto& r : later) r = inLanguage(std::move(r));
    // Raised before the age checks below, which count this entry.
    ++entries_;
    // What the scene before did not take over in time is not wanted any more.
    for (auto id : later_) workers_.cancel(id);
    later_.clear();
    // What was made ahead for this scene is taken over; what was made for a scene that was not
    // entered next is dropped.
    std::vector<Job> waiting;
    // A job prepared at entry 5 survives entry 6 of another scene, since 5 < 5 is false, and is
    // cancelled at entry 7, since 5 < 6. One loading scene may thus lie between.
    for (auto& job : jobs_) {
        if (job.scene == scene) {
            if (install(workers_.take(job.id))) ++stats_.preparedAhead;
        } else if (job.entry < entries_ - 1) {
            workers_.cancel(job.id);
        } else {
            waiting.push_back(std::move(job));
        }
    }
    jobs_ = std::move(waiting);
    std::erase_if(reserved_, [&](const Job& r) { return r.scene == scene || r.entry < entries_ - 1; });
    // What the scene shows and nobody made ahead is made now, all at once on the workers.
    std::vector<PictureRequest> wanted = merged(std::move(uses));
    std::vector<PictureRequest> now;
    for (auto& r : wanted) {
        if (findVariant(r)) continue;
        // A copy, so that wanted keeps the frames the scene asked for; the search at the end uses
        // those.
        PictureRequest make = r;
        if (!resolve(make)) continue;
        // A picture of this size already held is remade with its frames and the new ones.
        if (auto it = variants_.find(make.file); it != variants_.end())
            for (const auto& v : it->second)
                if (v->request.sameSizeAs(make)) mergeFrames(make.frames, v->request.frames);
        now.push_back(std::move(make));
    }
    // Everything is submitted before the first take, so the workers run side by side while this
    // thread waits for one result after another.
    for (auto id : submitLargestFirst(now))
        if (install(workers_.take(id))) ++stats_.madeOnEntry;
    // What does not show yet is started, unless it is held already.
    std::vector<PictureRequest> laterWanted = merged(std::move(later));
    std::vector<PictureRequest> toStart;
    for (auto& r : laterWanted) {
        // Checked after the installs above, so a picture both shown and wanted later is not made
        // twice.
        if (findVariant(r)) continue;
        PictureRequest make = r;
        if (!resolve(make)) continue;
        bool starting = std::any_of(toStart.begin(), toStart.end(), [&](const PictureRequest& s) {
            return s.file == make.file && s.sameSizeAs(make);
        });
        if (!starting) toStart.push_back(std::move(make));
    }
    later_ = submitLargestFirst(toStart);
    // Everything the scene does not show is let go of.
    std::set<const Variant*> keep;
    // Pointers are gathered only now that nothing more is installed, since install may destroy a
    // variant. Pictures still on the workers are not found, and need no keeping.
    for (const auto& list : {&wanted, &laterWanted})
        for (const auto& r : *list)
            if (const Variant* v = findVariant(r)) {
                keep.insert(v);
                // What was turned into textures ahead is held from now on.
                if (v->aheadFor.empty()) continue;
                if (v->aheadFor == scene) ++stats_.preparedAhead;
                // Cleared even if it was made for another scene: this one shows it, so memoryBytes
                // and size must count it.
                const_cast<Variant*>(v)->aheadFor.clear();
            }
    for (const auto& r : reserved_)
        if (const Variant* v = findVariant(r.request)) keep.insert(v);
    std::vector<const Variant*> drop;
    for (const auto& [file, list] : variants_)
        for (const auto& v : list)
            if (!keep.count(v.get())) drop.push_back(v.get());
    // Removed in a second pass, because removeVariant erases from the very lists the loop above
    // walks.
    for (const Variant* v : drop) removeVariant(v);
}

const TextureCache::Variant* TextureCache::adopt(const std::string& key, SDL_Surface* surface, double scale) {
    // The earlier picture goes first, so if the new texture fails nothing is left under this name.
    release(key);
    ++adoptions_;
    auto v = std::make_unique<Variant>();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    // Without an alpha mask every pixel is opaque. ARGB8888 is scanned up to the first pixel whose
    // alpha is not 255; other formats with alpha count as not opaque.
    bool opaque = surface->format->Amask == 0;
    if (!opaque && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        opaque = true;
        for (int y = 0; y < h && opaque; ++y) {
            // Rows are stepped by pitch in bytes, which may be more than w * 4.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < w; ++x)
                if ((row[x] >> 24) != 0xff) {
                    opaque = false;
                    break;
                }
        }
    }
    // Freed whether or not the texture was made, so the caller must not touch the surface again;
    // its size was copied above for this reason.
    SDL_FreeSurface(surface);
    if (!texture) {
        consoleLineOnce("texture:" + key, "picture: cannot make a texture of " + key + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    v->request.file = key;
    // Back to unscaled units: 800 pixels at scale 2 become a grid 400 wide. The whole surface is
    // frame 1, the only frame held.
    v->request.grid = {w / scale, h / scale, 1, 1};
    v->request.frames = {1};
    v->request.frameWidth = w;
    v->request.frameHeight = h;
    v->pages = {texture};
    v->pageSizes = {{0, 0, w, h}};
    v->slots[1] = FrameSlot{0, {0, 0, w, h}, {0, 0, w, h}, opaque};
    v->bytes = std::size_t(w) * std::size_t(h) * 4;
    missing_.erase(key);
    return (adopted_[key] = std::move(v)).get();
}

// An unknown name does nothing, which lets adopt call this for a first surface.
void TextureCache::release(const std::string& key) {
    auto it = adopted_.find(key);
    if (it == adopted_.end()) return;
    destroyPages(*it->second);
    adopted_.erase(it);
}

void TextureCache::clear() {
    for (auto& job : jobs_) workers_.cancel(job.id);
    jobs_.clear();
    reserved_.clear();
    for (auto& [file, list] : variants_)
        for (auto& v : list) destroyPages(*v);
    variants_.clear();
    for (auto& [key, v] : adopted_) destroyPages(*v);
    adopted_.clear();
    // Files that failed before are looked for again after this.
    missing_.clear();
}

std::size_t TextureCache::memoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& [file, list] : variants_)
        for (const auto& v : list)
            if (v->aheadFor.empty()) bytes += v->bytes;
    for (const auto& [key, v] : adopted_) bytes += v->bytes;
    return bytes;
}

std::size_t TextureCache::heldAhead() const {
    std::size_t n = 0;
    for (const auto& [file, list] : variants_)
        for (const auto& v : list) n += v->aheadFor.empty() ? 0 : 1;
    return n;
}

// Together with heldAhead this counts each picture held once.
std::size_t TextureCache::size() const {
    std::size_t n = adopted_.size();
    for (const auto& [file, list] : variants_)
        for (const auto& v : list) n += v->aheadFor.empty() ? 1 : 0;
    return n;
}

}  // namespace stallora::platform
