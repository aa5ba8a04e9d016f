// The display tree: every visible thing is a Node; Groups hold children, front-most last.
// Nodes are owned by their parent; game code keeps Handles, which empty on removal.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/geometry.h"
#include "platform/display/handle.h"
#include "platform/input/events.h"

namespace stallora::platform {

class DrawContext;
class Group;

// Where a node's position sits on its content: the reference point.
enum class ReferencePoint { Center, TopLeft, TopCenter, TopRight, CenterLeft, CenterRight, BottomLeft, BottomCenter, BottomRight };

// A picture mask: only the part of the node under the mask picture shows (and takes touches).
// The picture is `width` × `height` units, scaled and centred at (x, y) in the node's own units.
struct Mask {
    std::string file;
    double width = 0, height = 0;
    double x = 0, y = 0;
    double xScale = 1, yScale = 1;
};

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // "group", "image", "sprite", "text", "rect", ... as the dump shows it.
    virtual const char* kind() const = 0;
    // Groups have no content of their own; their bounds are their children's.
    virtual bool hasContent() const { return true; }
    // Adds the node's own dump fields ("image", "text", ...) to `out`.
    virtual void describe(nlohmann::json& out) const;
    // Draws the node's own content (not its children) with `world` mapping its units to stage units.
    virtual void draw(DrawContext& context, const Affine& world, double alpha) const;

    // Optional labels for the dump and for finding objects in tests.
    std::string name;
    std::string id;

    double x = 0, y = 0;        // position of the reference point in the parent's units
    double rotation = 0;        // degrees, clockwise on screen
    double xScale = 1, yScale = 1;
    double alpha = 1;           // opacity 0 to 1
    bool isVisible = true;
    bool enabled = true;        // controls use it; shown in the dump
    double anchorX = 0.5, anchorY = 0.5;  // reference point as a fraction of the content
    double width = 0, height = 0;         // content size in the node's own units

    // Touch and tap listeners; return true when the event is handled (it then goes no further).
    std::function<bool(const TouchEvent&)> touchListener;
    std::function<bool(const TapEvent&)> tapListener;

    std::optional<Mask> mask;

    Group* parent() const { return parent_; }
    bool removed() const { return removed_; }

    // Changes the reference point and moves (x, y) with it, so the object stays where it is.
    void setReferencePoint(ReferencePoint point);
    void setMask(Mask m) { mask = std::move(m); }

    Affine localTransform() const;
    // Node units to stage units (stage centre at 0, 0).
    Affine stageTransform() const;
    // The content rectangle in the node's own units (origin at the reference point).
    Bounds localContent() const;
    // Screen-space bounds in stage units: the content's box, or for a group the union of its
    // children's; an empty group gives a zero-sized box at its position.
    Bounds contentBounds() const;
    Point stageToLocal(Point stagePoint) const;
    Point localToStage(Point localPoint) const;

    // Moves the node to the front of its parent.
    void toFront();
    // Detaches the node: every handle to it and to its children turns empty at once; the object
    // itself is destroyed at the next safe point of the loop.
    void removeSelf();

private:
    friend class Group;
    friend std::uint32_t detail::nodeSlot(const Node*);
    void markRemoved();
    Bounds boundsUnder(const Affine& toStage) const;

    Group* parent_ = nullptr;
    std::uint32_t slot_;
    bool removed_ = false;
};

class Group : public Node {
public:
    const char* kind() const override { return "group"; }
    bool hasContent() const override { return false; }

    // Adds a child at the front (or at `index` from the back) and returns it.
    Node& add(std::unique_ptr<Node> child);
    Node& insert(std::size_t index, std::unique_ptr<Node> child);
    template <typename T, typename... Args>
    T& emplace(Args&&... args) {
        return static_cast<T&>(add(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Moves a node that lives elsewhere in the tree into this group, at the front (or at `index`
    // from the back, counted once the node has left its old place).
    void adopt(Node& node);
    void adopt(Node& node, std::size_t index);

    std::size_t numChildren() const { return children_.size(); }
    Node& child(std::size_t index) const { return *children_[index]; }  // 0 is the back-most
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t indexOf(const Node& node) const;
    // Removes every child (see removeSelf).
    void removeChildren();
    // The first node below this one (depth first) with this name or id, or nullptr.
    Node* find(const std::string& nameOrId) const;

private:
    friend class Node;
    std::unique_ptr<Node> detach(Node& node);
    std::vector<std::unique_ptr<Node>> children_;
};

// Tolerant removal: an empty handle does nothing.
void remove(Handle<Node> node);
// Destroys the objects removed since the last call. The loop calls it at its safe point.
void collectRemoved();
std::size_t pendingRemovals();
// How many display objects exist (live, not yet destroyed); tests use it to find leaks.
std::size_t liveNodeCount();

}  // namespace stallora::platform
