// Every place, size and time of the main menu, in stage units from the centre (x right, y down).
// The top-left buttons start below the 50-unit banner that the ads lay at the screen's corner.
#pragma once

#include "platform/clock.h"
#include "platform/display/geometry.h"

namespace stallora::menus {

struct MainMenuLayout {
    // Rilva dances left of the centre with her feet near the bottom of the stage.
    static constexpr double kSkeletonScale = 0.55;
    static constexpr double kSkeletonX = -60, kSkeletonY = 150;

    // The three long buttons, one under the other at the right.
    static constexpr double kLongButtonX = 150;
    static constexpr double kLongButtonWidth = 150, kLongButtonHeight = 36;
    static constexpr double kPlayY = 10, kShopY = 55, kLeaderboardY = 100;
    static constexpr double kLongLabelSize = 18;

    // Language, sound and set-up, one under the other at the top left.
    static constexpr double kSmallButtonX = -215;
    static constexpr double kSmallButtonSize = 33;
    static constexpr double kLanguageY = -85, kSoundY = -45, kSetupY = -5;

    // The logos lie at the bottom left, the partner's just above the developer's.
    static constexpr double kLogoX = -190;
    static constexpr double kLogoWidth = 90, kLogoHeight = 30;
    static constexpr double kDeveloperLogoY = 140, kPartnerLogoY = 106;
    static constexpr double kLogoFriction = 0.5;

    // The totals panels, at the right above the play button.
    static constexpr double kPanelX = kLongButtonX, kPanelWidth = 150, kPanelHeight = 30;
    static constexpr double kTotalScoreY = -82, kCreditsY = -45;
    static constexpr double kPanelRight = kPanelX + kPanelWidth / 2;  // long values widen the panels leftward
    static constexpr double kPanelInset = 8;  // the label from the left edge, the value from the right
    static constexpr double kPanelValueGap = 3;  // at least this between the label and its value
    static constexpr double kPanelLabelSize = 13, kPanelValueSize = 16;
    static constexpr double kPanelValueMinSize = 13;  // a long value shrinks no smaller than its label
    static constexpr double kPanelAlpha = 0.55;

    // The Zarvik edition's label near the top right.
    static constexpr double kEditionX = 150, kEditionY = -128, kEditionSize = 18;

    // The walls around the screen, all outside it.
    static constexpr double kWallThickness = 10;
    static constexpr double kFloorBelow = 15;     // the floor's centre below the bottom edge
    static constexpr double kCeilingAbove = 115;  // the ceiling's centre above the top edge
    static constexpr double kSideBeyond = 15;     // the side walls' centres beyond the edges
    static constexpr double kSideScreens = 3;     // the side walls are three screens high
    static constexpr double kWallFriction = 0.5;

    // The world and the tilt.
    static constexpr double kUnitsPerMetre = 60;
    static constexpr double kTiltRate = 100;  // readings a second

    static constexpr platform::Millis kMusicDelayMs = 1000;
    static constexpr int kMusicChannel = 1;
};

}  // namespace stallora::menus
