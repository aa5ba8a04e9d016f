// The platform's busy (activity) indicator: a light shade over the screen that takes every touch
// and a turning ring in the middle, shown while a screen waits for a store or cloud answer.
// Showing it twice keeps one; hiding it when it is not shown does nothing. It dumps as kind "busy".
#pragma once

namespace stallora::platform::controls {

void showBusyIndicator();
void hideBusyIndicator();
bool busyIndicatorShown();

}  // namespace stallora::platform::controls
