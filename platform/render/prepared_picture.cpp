#include "platform/render/prepared_picture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <memory>
#include <unordered_map>

#include "platform/render/picture_rows.h"

namespace stallora::platform {

namespace {

std::uint64_t hashOf(const Pixels& p) {
    // The size seeds the hash, so a 2x3 and a 3x2 part with the same pixel run start from
    // different values.
    std::uint64_t h = 1469598103934665603ull ^ (std::uint64_t(p.width) << 32 | std::uint32_t(p.height));
    for (std::uint32_t v : p.argb) h = (h ^ v) * 1099511628211ull;
    return h;
}

// The frame's part of the file, in the file's pixels (clipped to the file).
PixelBox frameInFile(const PictureRequest& r, int frame, int fileWidth, int fileHeight) {
    int index = frame - 1;
    int col = index % std::max(1, r.grid.columns), row = index / std::max(1, r.grid.columns);
    double s = r.fileScale;
    int x0 = int(std::lround(col * r.grid.frameWidth * s)), x1 = int(std::lround((col + 1) * r.grid.frameWidth * s));
    int y0 = int(std::lround(row * r.grid.frameHeight * s)), y1 = int(std::lround((row + 1) * r.grid.frameHeight * s));
    x1 = std::min(x1, fileWidth);
    y1 = std::min(y1, fileHeight);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

std::vector<FrameSlot> packBoxes(const std::vector<PixelBox>& sizes, int maxSide, std::vector<PixelBox>& pageSizes) {
    std::vector<FrameSlot> slots(sizes.size());
    pageSizes.clear();
    if (sizes.empty()) return slots;
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Ties keep their input order, so the same sizes always give the same layout.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
    });
    // Rows about as wide as the boxes would be square together, never narrower than the widest.
    double area = 0;
    int widest = 0;
    for (const auto& s : sizes) {
        area += double(s.w + 1) * double(s.h + 1);
        widest = std::max(widest, s.w);
    }
    // Four 9x9 boxes count as 10x10 each with their gap, so the area is 400 and rows are 20 wide:
    // two boxes per row, on a 19x19 page.
    int rowWidth = std::min(maxSide, std::max(widest, int(std::ceil(std::sqrt(area)))));
    int page = 0, x = 0, y = 0, rowHeight = 0;
    pageSizes.push_back({});
    for (std::size_t i : order) {
        const PixelBox& s = sizes[i];
        if (x > 0 && x + s.w > rowWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        // The first box of a row is its tallest, so a page can only run out of height when a row
        // starts.
        if (y > 0 && y + s.h > maxSide) {
            ++page;
            pageSizes.push_back({});
            x = y = rowHeight = 0;
        }
        slots[i].page = page;
        slots[i].atlas = {x, y, s.w, s.h};
        PixelBox& size = pageSizes.back();
        size.w = std::max(size.w, x + s.w);
        size.h = std::max(size.h, y + s.h);
        x += s.w + 1;
        rowHeight = std::max(rowHeight, s.h);
    }
    return slots;
}

PreparedPicture preparePicture(const PictureRequest& request, int maxPageSide) {
    PreparedPicture out;
    out.request = request;
    std::string error;
    std::unique_ptr<PictureRows> file = PictureRows::open(request.path, error);
    if (!file) {
        out.error = error.empty() ? "unreadable" : error;
        return out;
    }
    // The file is read once from the top, each frame scaled as its rows pass, so no more than a
    // row of the file is held; a frame is finished when its last row has come.
    struct Making {
        int frame;
        PixelBox from;
        PartScaler scaler;
    };
    std::vector<Making> making;
    int lastRow = -1;
    for (int frame : request.frames) {
        PixelBox from = frameInFile(request, frame, file->width(), file->height());
        if (from.empty() || request.frameWidth <= 0 || request.frameHeight <= 0) {
            out.slots[frame] = FrameSlot{};  // nothing of it is in the file: it shows nothing
            continue;
        }
        making.push_back({frame, from, PartScaler(from.w, from.h, request.frameWidth, request.frameHeight)});
        lastRow = std::max(lastRow, from.y + from.h - 1);
    }
    // Each frame at its size on the screen, cut to what shows; identical frames share one copy.
    // Frames finish in the order asked for (a row of the grid after the one above it, and
    // left to right within it), so the copies kept are the same whatever the file's layout.
    std::vector<Pixels> parts;
    std::vector<PixelBox> partSizes;
    std::unordered_multimap<std::uint64_t, std::size_t> byHash;
    std::map<int, std::size_t> partOf;
    auto finish = [&](Making& m) {
        Pixels scaled = m.scaler.take();
        FrameSlot slot;
        slot.box = visibleBox(scaled);
        if (slot.box.empty()) {
            out.slots[m.frame] = slot;
            return;
        }
        slot.opaque = opaqueIn(scaled, slot.box);
        // A frame that shows to its edges (a background) is kept as it is, not copied.
        Pixels part = slot.box == PixelBox{0, 0, scaled.width, scaled.height} ? std::move(scaled) : cropped(scaled, slot.box);
        scaled = Pixels();
        std::uint64_t h = hashOf(part);
        std::size_t index = parts.size();
        auto [first, last] = byHash.equal_range(h);
        for (auto it = first; it != last; ++it)
            if (parts[it->second].width == part.width && parts[it->second].argb == part.argb) index = it->second;
        if (index == parts.size()) {
            byHash.emplace(h, index);
            partSizes.push_back({0, 0, part.width, part.height});
            parts.push_back(std::move(part));
        }
        partOf[m.frame] = index;
        out.slots[m.frame] = slot;
    };
    for (int y = 0; y <= lastRow; ++y) {
        const std::uint32_t* row = file->next();
        if (!row) {
            out.error = file->error().empty() ? "the file ends early" : file->error();
            out.slots.clear();
            return out;
        }
        for (Making& m : making) {
            if (y < m.from.y || y >= m.from.y + m.from.h) continue;
            m.scaler.feed(row + m.from.x);
            if (m.scaler.done()) finish(m);
        }
    }
    making.clear();
    std::vector<PixelBox> pageSizes;
    std::vector<FrameSlot> placed = packBoxes(partSizes, maxPageSide, pageSizes);
    if (parts.size() == 1 && pageSizes.size() == 1) {
        out.pages.push_back(std::move(parts[0]));  // one part is its page
    } else {
        for (const auto& size : pageSizes) out.pages.emplace_back(size.w, size.h);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            paste(out.pages[std::size_t(placed[i].page)], parts[i], placed[i].atlas.x, placed[i].atlas.y);
            parts[i] = Pixels();  // each copy let go of once it is on its page
        }
    }
    for (auto& [frame, index] : partOf) {
        out.slots[frame].page = placed[index].page;
        out.slots[frame].atlas = placed[index].atlas;
    }
    return out;
}

}  // namespace stallora::platform
