/*
 * Implements the display tree and the slot table that lets handles notice removal. A node takes a
 * slot when built, and a handle finds it again by slot number and generation. Removal detaches the
 * node from its parent, retires the slots of its whole subtree and parks it in the graveyard,
 * where it stays until collectRemoved destroys it. Coordinates are worked out on demand by
 * multiplying transforms up the parent chain. The tables are shared by all nodes without locking,
 * so the tree belongs on one thread.
 */
#include "platform/display/node.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace stallora::platform {

// ---- handle slots --------------------------------------------------------------------------

namespace {
// A handle holding slot 4, generation 1 matches until the slot is released and its generation
// becomes 2. A later node in slot 4 is reached only by handles that carry 2.
struct Slot {
    Node* node = nullptr;
    std::uint32_t generation = 1;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> table;
    return table;
}
std::vector<std::uint32_t>& freeSlots() {
    static std::vector<std::uint32_t> list;
    return list;
}
std::vector<std::unique_ptr<Node>>& graveyard() {
    static std::vector<std::unique_ptr<Node>> dead;
    return dead;
}
std::size_t liveNodes = 0;
}  // namespace

namespace detail {
std::uint32_t acquireSlot(Node* node) {
    auto& table = slots();
    if (!freeSlots().empty()) {
        std::uint32_t slot = freeSlots().back();
        freeSlots().pop_back();
        // The generation is left alone because releaseSlot has already raised it past the one old
        // handles carry.
        table[slot].node = node;
        return slot;
    }
    table.push_back({node, 1});
    return static_cast<std::uint32_t>(table.size() - 1);
}
void releaseSlot(std::uint32_t slot) {
    auto& s = slots()[slot];
    s.node = nullptr;
    ++s.generation;
    freeSlots().push_back(slot);
}
std::uint32_t slotGeneration(std::uint32_t slot) { return slots()[slot].generation; }
Node* slotNode(std::uint32_t slot, std::uint32_t generation) {
    auto& table = slots();
    // An empty handle carries kNoSlot, which lies beyond the table, so the range test also covers
    // it.
    if (slot >= table.size() || table[slot].generation != generation) return nullptr;
    return table[slot].node;
}
std::uint32_t nodeSlot(const Node* node) { return node->slot_; }
}  // namespace detail

// ---- Node ----------------------------------------------------------------------------------

Node::Node() : slot_(detail::acquireSlot(this)) { ++liveNodes; }

Node::~Node() {
    // A removed node gave its slot back in markRemoved. Releasing it twice would list the slot as
    // free twice, and two nodes could then share it.
    if (slot_ != detail::kNoSlot) detail::releaseSlot(slot_);
    --liveNodes;
}

void Node::describe(nlohmann::json&) const {}
void Node::draw(DrawContext&, const Affine&, double) const {}

// Runs through the whole subtree, so handles to descendants empty together with the one removed.
// The children stay in their group's list and are destroyed with it.
void Node::markRemoved() {
    removed_ = true;
    if (slot_ != detail::kNoSlot) {
        detail::releaseSlot(slot_);
        slot_ = detail::kNoSlot;
    }
    // Listeners go at once: they often capture objects of a scene that is going away.
    touchListener = nullptr;
    tapListener = nullptr;
    if (auto* group = dynamic_cast<Group*>(this))
        for (auto& c : group->children_) c->markRemoved();
}

void Node::setReferencePoint(ReferencePoint point) {
    // The rows follow the order of ReferencePoint, whose value is the index. A change to the enum
    // must be matched here.
    static constexpr double kFractions[][2] = {{0.5, 0.5}, {0, 0}, {0.5, 0}, {1, 0}, {0, 0.5},
                                               {1, 0.5}, {0, 1}, {0.5, 1}, {1, 1}};
    double ax = kFractions[static_cast<int>(point)][0];
    double ay = kFractions[static_cast<int>(point)][1];
    if (hasContent()) {
        // The new reference point, in the old reference frame, is where x and y must go.
        Point shift{(ax - anchorX) * width * xScale, (ay - anchorY) * height * yScale};
        Point moved = Affine::rotationDegrees(rotation).apply(shift);
        x += moved.x;
        y += moved.y;
    }
    anchorX = ax;
    anchorY = ay;
}

// Scale applies first, then rotation, then translation. With scale 2, rotation 90 and position
// (10, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Affine Node::localTransform() const {
    return Affine::translation(x, y) * Affine::rotationDegrees(rotation) * Affine::scaling(xScale, yScale);
}

Affine Node::stageTransform() const {
    Affine t = localTransform();
    for (const Node* p = parent_; p; p = p->parent_) {
        // The stage itself (the root) is the reference frame: its own transform does not count.
        if (!p->parent_) break;
        // The ancestor goes on the left, so it acts on the result of everything below it.
        t = p->localTransform() * t;
    }
    return t;
}

// A 100 by 40 node spans -50 to 50 and -20 to 20 when centred, and 0 to 100 and 0 to 40 when
// anchored at the top left.
Bounds Node::localContent() const {
    Bounds b;
    b.add(Point{-anchorX * width, -anchorY * height});
    b.add(Point{(1 - anchorX) * width, (1 - anchorY) * height});
    return b;
}

Bounds Node::boundsUnder(const Affine& toStage) const {
    Bounds out;
    if (hasContent()) {
        Bounds local = localContent();
        // All four corners are needed: under rotation, any of them can become the outermost one.
        out.add(toStage.apply({local.xMin, local.yMin}));
        out.add(toStage.apply({local.xMax, local.yMin}));
        out.add(toStage.apply({local.xMin, local.yMax}));
        out.add(toStage.apply({local.xMax, local.yMax}));
        return out;
    }
    if (auto* group = dynamic_cast<const Group*>(this))
        for (const auto& c : group->children()) out.add(c->boundsUnder(toStage * c->localTransform()));
    return out;
}

Bounds Node::contentBounds() const {
    Affine toStage = parent_ ? stageTransform() : Affine{};
    Bounds b = boundsUnder(toStage);
    // An empty box would lose the position, so a group without content below it reports the point
    // where its origin lands.
    if (b.empty) b.add(toStage.apply({0, 0}));
    return b;
}

Point Node::stageToLocal(Point p) const { return (parent_ ? stageTransform() : Affine{}).inverse().apply(p); }
Point Node::localToStage(Point p) const { return (parent_ ? stageTransform() : Affine{}).apply(p); }

void Node::toFront() {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
    // Rotating by one keeps the others in order: moving b in [a, b, c] gives [a, c, b].
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

void Node::removeSelf() {
    if (!parent_ || removed_) return;
    // Ownership is taken from the parent first and then handed to the graveyard, so the object
    // outlives this call and code still running on it keeps a valid this.
    auto owned = parent_->detach(*this);
    markRemoved();
    graveyard().push_back(std::move(owned));
}

// ---- Group ---------------------------------------------------------------------------------

Node& Group::add(std::unique_ptr<Node> child) { return insert(children_.size(), std::move(child)); }

Node& Group::insert(std::size_t index, std::unique_ptr<Node> child) {
    Node& ref = *child;
    ref.parent_ = this;
    // Any index past the end means the front, which is what adopt without an index relies on.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    return ref;
}

void Group::adopt(Node& node) { adopt(node, static_cast<std::size_t>(-1)); }

void Group::adopt(Node& node, std::size_t index) {
    if (node.removed_ || &node == this) return;
    for (const Node* p = this; p; p = p->parent_)
        if (p == &node) return;  // a group cannot move inside itself
    if (!node.parent_) return;
    // The node leaves its old place before insert limits the index. In [a, b, c], adopting a at 2
    // within the same group first leaves [b, c] and then gives [b, c, a]. Its slot is untouched,
    // so handles stay valid.
    insert(index, node.parent_->detach(node));
}

std::unique_ptr<Node> Group::detach(Node& node) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &node; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

std::size_t Group::indexOf(const Node& node) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == &node) return i;
    // The child count stands for "not found", so callers must compare the result with numChildren
    // before using it.
    return children_.size();
}

void Group::removeChildren() {
    while (!children_.empty()) children_.back()->removeSelf();
}

Node* Group::find(const std::string& key) const {
    for (const auto& c : children_) {
        if (c->name == key || c->id == key) return c.get();
        if (auto* g = dynamic_cast<const Group*>(c.get()))
            if (Node* found = g->find(key)) return found;
    }
    return nullptr;
}

// ---- tolerant removal and the graveyard ----------------------------------------------------

void remove(Handle<Node> node) {
    if (Node* n = node.get()) n->removeSelf();
}

void collectRemoved() {
    // Destroying a node may run destructors that remove more; loop until quiet.
    while (!graveyard().empty()) {
        // The batch is moved out before it is destroyed, so removals made by destructors go into a
        // fresh list and not the one being emptied.
        auto dead = std::move(graveyard());
        graveyard().clear();
        dead.clear();
    }
}

// A removed group counts once here, however many children it holds, while liveNodeCount still
// includes all of them until they are destroyed.
std::size_t pendingRemovals() { return graveyard().size(); }
std::size_t liveNodeCount() { return liveNodes; }

}  // namespace stallora::platform
