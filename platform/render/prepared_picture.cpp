/*
 * Turns a picture request into packed pages and a slot for each frame. Frames are scaled and
 * trimmed one by one, and equal results are folded into a single part by hash and comparison. Page
 * places are known only after packBoxes has seen the whole set of parts, so `partOf` remembers
 * which part each frame uses and the slots are completed at the end.
 */
#include "platform/render/prepared_picture.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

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
PixelBox frameInFile(const PictureRequest& r, int frame, PixelView file) {
    // Frames count from 1: with 4 columns, frame 6 has index 5 and lies in column 1, row 1.
    int index = frame - 1;
    int col = index % std::max(1, r.grid.columns), row = index / std::max(1, r.grid.columns);
    double s = r.fileScale;
    // Both edges are rounded from the same grid lines, so neighbours meet without a gap or
    // overlap. With frames 10 wide at scale 1.25, column 0 covers 0 to 13 and column 1 covers 13
    // to 25.
    int x0 = int(std::lround(col * r.grid.frameWidth * s)), x1 = int(std::lround((col + 1) * r.grid.frameWidth * s));
    int y0 = int(std::lround(row * r.grid.frameHeight * s)), y1 = int(std::lround((row + 1) * r.grid.frameHeight * s));
    x1 = std::min(x1, file.width);
    y1 = std::min(y1, file.height);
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
    auto read = PictureFile::read(request.path, error);
    if (!read) {
        // The fallback text keeps `error` from being empty, which would mean success.
        out.error = error.empty() ? "unreadable" : error;
        return out;
    }
    PixelView file = read->view();
    // Each frame at its size on the screen, cut to what shows; identical frames share one copy.
    std::vector<Pixels> parts;
    std::vector<PixelBox> partSizes;
    std::unordered_multimap<std::uint64_t, std::size_t> byHash;
    std::map<int, std::size_t> partOf;
    for (int frame : request.frames) {
        PixelBox from = frameInFile(request, frame, file);
        Pixels scaled = scaledPart(file, from, request.frameWidth, request.frameHeight);
        FrameSlot slot;
        slot.box = visibleBox(scaled);
        if (slot.box.empty()) {
            // A frame with nothing visible still gets a slot, but no part and no place on a page.
            out.slots[frame] = slot;
            continue;
        }
        slot.opaque = opaqueIn(scaled, slot.box);
        Pixels part = cropped(scaled, slot.box);
        std::uint64_t h = hashOf(part);
        // One past the last part stands for "no equal part found yet".
        std::size_t index = parts.size();
        auto [first, last] = byHash.equal_range(h);
        // Equal hashes only suggest a match; the pixels themselves decide.
        for (auto it = first; it != last; ++it)
            if (parts[it->second].width == part.width && parts[it->second].argb == part.argb) index = it->second;
        if (index == parts.size()) {
            byHash.emplace(h, index);
            partSizes.push_back({0, 0, part.width, part.height});
            parts.push_back(std::move(part));
        }
        partOf[frame] = index;
        out.slots[frame] = slot;
    }
    std::vector<PixelBox> pageSizes;
    std::vector<FrameSlot> placed = packBoxes(partSizes, maxPageSide, pageSizes);
    for (const auto& size : pageSizes) out.pages.emplace_back(size.w, size.h);
    for (std::size_t i = 0; i < parts.size(); ++i)
        paste(out.pages[std::size_t(placed[i].page)], parts[i], placed[i].atlas.x, placed[i].atlas.y);
    for (auto& [frame, index] : partOf) {
        // Frames that share a part share its atlas place, but each keeps its own `box`, so the
        // same shape can sit at different spots within its frames.
        out.slots[frame].page = placed[index].page;
        out.slots[frame].atlas = placed[index].atlas;
    }
    return out;
}

}  // namespace stallora::platform
