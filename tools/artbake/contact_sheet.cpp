// The contact sheet.
#include "contact_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "baker.h"
#include "draw.h"
#include "png_writer.h"
#include "art.h"
#include "skeleton_pose.h"

namespace stallora::artbake {

namespace {

// Draws the pictures of the manifest on one labelled PNG. A first pass only places boxes, because
// the sheet's height must be known before its surface can be created; a second pass renders each
// picture at scale 1 and copies its frames into its box. A last row shows poses of the dancing
// skeleton.
constexpr int kGap = 10, kLabel = 16, kFrameGap = 3;

struct Item {
  const Asset* asset;
  int x, y, w, h;  // the item's box: frames plus the label
  int columns;     // frames to a row inside the box
};

}  // namespace

std::string contactSheetPng(int width) {
  // Lay items out in rows, left to right; a sheet's frames wrap inside the item's box.
  std::vector<Item> items;
  int x = kGap, y = kGap + 30, rowHeight = 0;
  for (const Asset& a : manifest()) {
    if (a.kind != AssetKind::Picture) continue;
    // At least one column, even for a frame wider than the sheet, which also keeps the row
    // division below from dividing by zero.
    int maxColumns = std::max(1, (width - 2 * kGap) / (a.frameWidth + kFrameGap));
    int columns = std::min(a.frames, maxColumns);
    // Rounds up: 8 frames in 3 columns give (8 + 2) / 3 = 3 rows.
    int rows = (a.frames + columns - 1) / columns;
    int w = columns * (a.frameWidth + kFrameGap) - kFrameGap;
    int h = rows * (a.frameHeight + kFrameGap) - kFrameGap + kLabel;
    // Leaves narrow pictures some room for their label.
    w = std::max(w, 90);
    // The row advances by its tallest box, so boxes of different heights do not overlap.
    if (x + w > width - kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    items.push_back({&a, x, y, w, h, columns});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
  }
  // Last, Rilva's dance: the bind pose and eight moments of the loop.
  const int danceY = y + rowHeight + kGap, danceFrame = 180;
  int height = danceY + danceFrame + kLabel + kGap;

  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  setColour(cr, hex(0x3A3F4B));
  cairo_paint(cr);
  text(cr, "Stallora: every picture at its game size", kGap, 24, 18, palette::white, Align::Left);
  for (const Item& it : items) {
    const Asset& a = *it.asset;
    cairo_surface_t* pic = renderPicture(a, 1);
    for (int f = 0; f < a.frames; ++f) {
      int fx = it.x + (f % it.columns) * (a.frameWidth + kFrameGap);
      int fy = it.y + (f / it.columns) * (a.frameHeight + kFrameGap);
      // The picture's own column count locates the frame in the source; the box may wrap the
      // frames differently.
      int srcX = (f % a.columns()) * a.frameWidth, srcY = (f / a.columns()) * a.frameHeight;
      // A checker shows what is transparent.
      cairo_rectangle(cr, fx, fy, a.frameWidth, a.frameHeight);
      setColour(cr, hex(0x4A5060));
      cairo_fill(cr);
      cairo_save(cr);
      cairo_rectangle(cr, fx, fy, a.frameWidth, a.frameHeight);
      cairo_clip(cr);
      // Shifts the whole picture so that the wanted frame lands on the cell. With srcX = 200 and
      // fx = 50 the picture starts at -150, and the clip hides the neighbouring frames.
      cairo_set_source_surface(cr, pic, fx - srcX, fy - srcY);
      cairo_paint(cr);
      cairo_restore(cr);
    }
    cairo_surface_destroy(pic);
    // Drops the first folder; a path without a slash stays whole, as npos + 1 wraps to 0.
    std::string label = a.path.substr(a.path.find('/') + 1);
    if (a.isSheet()) label += "  (" + std::to_string(a.frames) + ")";
    double size = fitTextSize(cr, label, 10, it.w);
    text(cr, label, it.x, it.y + it.h - 4, size, palette::white, Align::Left, false, false);
  }
  std::string skeleton = rilvaSkeletonJson();
  for (int i = 0; i < 9; ++i) {
    // Poses 1 to 8 fall at 0.25, 0.75 and so on up to 3.75 seconds. Pose 0 passes an empty
    // animation name.
    double t = (i - 1) * 0.5 + 0.25;
    cairo_save(cr);
    cairo_translate(cr, kGap + i * 130 + 65, danceY + danceFrame - 6);
    cairo_scale(cr, 0.55, 0.55);  // as the main menu shows it
    drawSkeletonPose(cr, skeleton, i == 0 ? "" : "dance", t);
    cairo_restore(cr);
    std::string label = i == 0 ? "rilva: bind pose" : "dance " + std::to_string(t).substr(0, 4) + " s";
    text(cr, label, kGap + i * 130 + 20, danceY + danceFrame + kLabel - 4, 10, palette::white, Align::Left, false, false);
  }
  cairo_destroy(cr);
  std::string png = encodePng(sheet);
  cairo_surface_destroy(sheet);
  return png;
}

}  // namespace stallora::artbake
