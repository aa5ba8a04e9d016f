#include "scenes/menus/totals_panels.h"

#include <algorithm>

#include "game/globals.h"
#include "scenes/menus/main_menu_layout.h"

namespace stallora::menus {

namespace {
using namespace platform;
using L = MainMenuLayout;

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kPanelText{30, 42, 68, 255};
constexpr double kShrinkStep = 0.5;

struct Built {
    Handle<Group> panel;
    Handle<Rect> shade;
    Handle<Text> label, value;
};

// How wide a panel must be to hold its label and its value side by side.
double widthFor(const Text& label, const Text& value) {
    return 2 * L::kPanelInset + label.width + L::kPanelValueGap + value.width;
}

// A value wider than the room beside its label is set smaller, down to the label's own size;
// what still does not fit widens the panels.
void shrinkToFit(Text& label, Text& value) {
    const double room = L::kPanelWidth - widthFor(label, value) + value.width;
    // Measured again at each step: glyph widths do not follow the size exactly.
    for (double size = value.style().size; value.width > room && size > L::kPanelValueMinSize;) {
        size = std::max(L::kPanelValueMinSize, size - kShrinkStep);
        value.setFont(value.style().font, size);
    }
}
}  // namespace

void buildTotalsPanels(Group& view, const std::vector<TotalsPanel>& panels) {
    const game::Globals& g = game::globals();
    std::vector<Built> built;
    double width = L::kPanelWidth;
    for (const TotalsPanel& p : panels) {
        Built b;
        b.panel = newGroup(view);
        b.panel->id = p.id;
        b.panel->y = p.y;
        b.shade = newRect(*b.panel, L::kPanelWidth, L::kPanelHeight, kWhite);
        b.shade->alpha = L::kPanelAlpha;
        b.label = newText(*b.panel, p.label, {.font = g.textFontName, .size = L::kPanelLabelSize, .color = kPanelText});
        b.label->setReferencePoint(ReferencePoint::CenterLeft);
        b.value = newText(*b.panel, std::to_string(p.value),
                          {.font = g.numberFontName, .size = L::kPanelValueSize, .color = kPanelText,
                           .align = TextAlign::Right});
        b.value->name = "value";
        b.value->setReferencePoint(ReferencePoint::CenterRight);
        shrinkToFit(*b.label, *b.value);
        width = std::max(width, widthFor(*b.label, *b.value));
        built.push_back(b);
    }
    // One width for both, grown leftward from the panels' fixed right edge.
    for (Built& b : built) {
        b.panel->x = L::kPanelRight - width / 2;
        b.shade->width = width;
        b.label->x = -width / 2 + L::kPanelInset;
        b.value->x = width / 2 - L::kPanelInset;
    }
}

}  // namespace stallora::menus
