// The bounding-box test that judges every drop: does the dropped object overlap a zone?
#pragma once

namespace stallora::level {

// A rectangle on the stage by its centre and size, in stage units from the stage centre.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x - width / 2; }
    double right() const { return x + width / 2; }
    double top() const { return y - height / 2; }
    double bottom() const { return y + height / 2; }
};

// True when both exist and overlap, touching edges included: on each axis the smaller edge of
// one lies between the two edges of the other, checked both ways.
inline bool hasCollided(const Rect* a, const Rect* b) {
    if (a == nullptr || b == nullptr) return false;
    auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    bool xOverlap = within(a->left(), b->left(), b->right()) || within(b->left(), a->left(), a->right());
    bool yOverlap = within(a->top(), b->top(), b->bottom()) || within(b->top(), a->top(), a->bottom());
    return xOverlap && yOverlap;
}

inline bool hasCollided(const Rect& a, const Rect& b) { return hasCollided(&a, &b); }

}  // namespace stallora::level
