// Every picture painter the manifest calls, grouped by where the pictures appear. Each draws one
// frame in game units into (0, 0)-(frame width, frame height).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "food_art.h"
#include "manifest.h"

namespace stallora::artbake {

// The kitchen's tools and stations.
void paintWok(cairo_t* cr, int tier, double w, double h);  // tier 1 = the plain iron wok
void paintSpatula(cairo_t* cr, int tier);                  // 55 x 65
void paintKnife(cairo_t* cr, bool gold);                   // 50 x 31
void paintCuttingBoard(cairo_t* cr, int frame, bool gold); // frames 79 x 41
void paintFire(cairo_t* cr, int frame);                    // frames 58 x 16
void paintStars(cairo_t* cr, int frame);                   // frames 63 x 48
void paintBeer(cairo_t* cr, int frame);                    // frames 33 x 83
void paintOpener(cairo_t* cr);                             // 33 x 29
void paintCockroach(cairo_t* cr, int frame);               // frames 30 x 20

// Buttons and small screen furniture.
void paintPlainButton(cairo_t* cr, double w, double h, bool pressed);
void paintFireOffButton(cairo_t* cr, bool pressed);
void paintCloseButton(cairo_t* cr, bool pressed);
void paintBigExit(cairo_t* cr, bool pressed);
void paintBigSound(cairo_t* cr, int frame);
void paintPauseButton(cairo_t* cr, bool pressed);
void paintSmallSound(cairo_t* cr, int frame);
void paintSmallIcon(cairo_t* cr, std::string_view icon, bool pressed);  // "lang", "setup"
void paintWall(cairo_t* cr, double w, double h);
void paintMask(cairo_t* cr, double w, double h);
void paintTestBanner(cairo_t* cr, double w, double h);
void paintGameLogo(cairo_t* cr, double w, double h);
// The window's and the desktop's icon.
void paintAppIcon(cairo_t* cr, double w, double h);
void paintDeveloperLogo(cairo_t* cr, double w, double h, bool full);
void paintPartnerLogo(cairo_t* cr, double w, double h, bool full);

// Whole screens and panels.
void paintLevelBackground(cairo_t* cr, int level);
void paintSubBackground(cairo_t* cr);
void paintMenuBackground(cairo_t* cr);
void paintSignBackground(cairo_t* cr);
void paintZarvikLevels(cairo_t* cr, bool simplified);
void paintLevelButton(cairo_t* cr, int level, double w, double h);
void paintLoading(cairo_t* cr, std::string_view lang);
void paintTutorial(cairo_t* cr, int page, std::string_view lang);  // 1, 2, 3, or 0 for the signing level
void paintPausePanel(cairo_t* cr);
void paintGameOver(cairo_t* cr, double w, double h, std::string_view lang);

// The languages of the pictures with words: English under the plain name, the others in a folder
// of their code ("images/zhtw/tutorial1.png").
struct PictureLanguage {
  std::string_view code, folder, name;
};
inline constexpr PictureLanguage kPictureLanguages[] = {
    {"en", "", "English"}, {"zhtw", "zhtw", "traditional Chinese"}, {"zhcn", "zhcn", "simplified Chinese"}};
void paintRilvaBadge(cairo_t* cr, double w, double h, bool handRaised);

// People: the seven customers in the kitchen, the same seven as fans, and Rilva.
struct GuestSheet {
  int frameWidth, frameHeight, frames;
  int sheetWidth = 0, sheetHeight = 0;
  std::vector<Sequence> sequences;
};
GuestSheet customerSheet(std::string_view guest);
GuestSheet fanSheet(std::string_view guest);
void paintCustomer(cairo_t* cr, std::string_view guest, int frame);
void paintFan(cairo_t* cr, std::string_view guest, int frame);
void paintSignRilva(cairo_t* cr, int frame);  // frames 197 x 261
inline constexpr std::string_view kGuests[] = {"guestB", "guestC", "guestD", "guestE", "guestF", "guestG", "guestH"};

// The signing table.
void paintBook(cairo_t* cr, int frame);  // frames 112 x 87: unstamped, then 1 to 4 stamps
void paintStamp(cairo_t* cr);
void paintSignPlate(cairo_t* cr);
void paintDoneBook(cairo_t* cr);
void paintComb(cairo_t* cr, int frame);
void paintBookBubble(cairo_t* cr);
void paintCameraBubble(cairo_t* cr);

// Rilva's dancing skeleton: its part pictures and "images/rilva/skeleton.json".
struct RilvaPart {
  std::string name;
  int width, height;
};
const std::vector<RilvaPart>& rilvaParts();
void paintRilvaPart(cairo_t* cr, std::string_view part);
std::string rilvaSkeletonJson();

}  // namespace stallora::artbake
