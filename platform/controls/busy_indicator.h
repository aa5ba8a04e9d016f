// The platform's busy (activity) indicator: a light shade over the screen and a turning ring in
// the middle, shown while a screen waits for a store or cloud answer. Modal, the shade takes
// every touch; a screen that stays usable while it waits lets them through to what lies beneath.
// Showing it twice keeps one (in the touches of the later call); hiding it when it is not shown
// does nothing. It dumps as kind "busy".
#pragma once

namespace stallora::platform::controls {

enum class BusyTouches { Taken, PassThrough };

void showBusyIndicator(BusyTouches touches = BusyTouches::Taken);
void hideBusyIndicator();
bool busyIndicatorShown();

}  // namespace stallora::platform::controls
