// The test banner: "images/test_banner.png" laid over every scene while `testApp` is true.
#pragma once

namespace stallora::game {

// Sets `testApp` and shows or removes the banner: 480 × 41, centred horizontally, its centre
// 300 units below the top of the screen, above the scenes.
void setTestApp(bool on);

}  // namespace stallora::game
