// The contact sheet: every picture at its game size with its name under it, the frames of a
// sheet laid out in order, on one big PNG, so the whole art can be seen at a glance.
#pragma once

#include <string>

namespace stallora::artbake {

// Returns the PNG bytes of the contact sheet, `width` units wide.
std::string contactSheetPng(int width = 1600);

}  // namespace stallora::artbake
