// Picture textures of one SDL renderer. A picture is made at the size it is drawn on the screen
// (from the nearest larger of its files, each frame cut to what shows, frames packed onto pages,
// opaque parts marked), so frames are plain copies. A scene's pictures are made ahead on the
// picture workers when it is named before it is entered, taken over at its entry, and let go of at
// the next entry that no longer shows them. Missing pictures are reported once.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/picture_workers.h"
#include "platform/render/prepared_picture.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace stallora::platform {

class TextureCache {
public:
    // One picture made at one size: its pages and where each frame lies on them.
    struct Variant {
        PictureRequest request;
        std::vector<SDL_Texture*> pages;
        std::vector<PixelBox> pageSizes;
        std::map<int, FrameSlot> slots;
        std::size_t bytes = 0;
        // Made ahead for this scene and turned into textures before it was entered: not counted
        // as held until then (when the threads finish is theirs, what the game sees is not).
        std::string aheadFor;

        const FrameSlot* slot(int frame) const;
    };

    struct Stats {
        int preparedAhead = 0;     // made by the workers before their scene was entered
        int madeOnEntry = 0;       // made when their scene was entered, the scene waiting
        int madeWhileDrawing = 0;  // made by a frame that found no picture of the size it needed
    };

    explicit TextureCache(SDL_Renderer* renderer, int workerThreads = 0);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // What to draw frame `frame` of `want` with: a picture of that size when there is one, else
    // the nearest larger that holds the frame, else one made now, at least `natural` (the frame at
    // the screen's own scale) so that a node growing back to its size is served by it. Nullptr
    // when the picture is missing or unreadable (reported once).
    const Variant* forDraw(const PictureRequest& want, int frame, int naturalWidth, int naturalHeight);
    // The surface put under a name of its own ("capture:screen"), or nullptr.
    const Variant* adopted(const std::string& key) const;

    // Starts making these on the workers for the scene named; they wait there until it is entered.
    void prepare(std::vector<PictureRequest> requests, const std::string& scene);
    // The scene is entered showing `uses`: takes over what was made ahead for it, makes what is
    // still missing (on the workers, waiting for them) and lets go of every other picture. What
    // it holds that does not show yet (`later`) is kept, or started on the workers without
    // waiting: takeLater() takes it over, which the runtime's next step does (so the frame that
    // shows the scene first waits for none of it, and when it takes effect is the game's choice).
    void enter(const std::string& scene, std::vector<PictureRequest> uses, std::vector<PictureRequest> later = {});
    void takeLater();
    // Turns what the threads have finished for scenes to come into textures now, a little each
    // step while a loading scene shows, rather than all in the turn that enters them.
    void installFinished();
    // Pictures being made for scenes to come, and those of them already textures.
    std::size_t jobsWaiting() const { return jobs_.size(); }
    std::size_t heldAhead() const;

    // Puts a surface under a name of its own; replaces an earlier one. Takes the surface.
    const Variant* adopt(const std::string& key, SDL_Surface* surface, double scale);
    void release(const std::string& key);
    void clear();
    // Counts the surfaces put under names: a picture of the same name may now show other pixels.
    long long adoptions() const { return adoptions_; }

    // Bytes of texture memory held (4 bytes a pixel).
    std::size_t memoryBytes() const;
    std::size_t size() const;
    const Stats& stats() const { return stats_; }
    int workerThreads() const { return workers_.threads(); }
    // The largest side of a page made from now on; and the largest side of any page held.
    void setMaxPageSide(int side);
    int maxPageSide() const { return maxPageSide_; }
    int largestPageSide() const;

private:
    struct Job {
        PictureWorkers::JobId id;
        PictureRequest request;
        std::string scene;
        long long entry;
    };
    // Picks the file; false (reported) when there is none.
    bool resolve(PictureRequest& request);
    const Variant* findVariant(const PictureRequest& want) const;  // same size, every frame held
    const Variant* install(PreparedPicture made);
    std::vector<PictureWorkers::JobId> submitLargestFirst(const std::vector<PictureRequest>& requests);
    void removeVariant(const Variant* variant);
    void reportMissing(const std::string& file, const std::string& why);

    SDL_Renderer* renderer_;
    PictureWorkers workers_;
    std::map<std::string, std::vector<std::unique_ptr<Variant>>> variants_;
    std::map<std::string, std::unique_ptr<Variant>> adopted_;
    std::map<std::string, bool> missing_;
    std::vector<Job> jobs_;
    std::vector<PictureWorkers::JobId> later_;  // started at the last entry, taken by takeLater
    // Pictures held already that a scene to come was named with: kept for it through the entries
    // before it (a loading scene's).
    std::vector<Job> reserved_;
    long long entries_ = 0;
    int maxPageSide_ = kMaxPageSide;
    long long adoptions_ = 0;
    Stats stats_;
};

}  // namespace stallora::platform
