// Every picture the signing level may show, at the size it shows it: the table, Rilva and her
// fans, the desk's books, comb and stamp, the request bubbles, and what every level shows. The
// loading scene before the level has them made while it shows.
#pragma once

#include <vector>

#include "platform/device.h"
#include "platform/display/picture_need.h"

namespace stallora::signing {

std::vector<platform::PictureNeed> signingPictures(const platform::ContentArea& screen);

}  // namespace stallora::signing
