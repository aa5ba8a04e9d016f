// Generation-checked handles to display objects. A handle turns empty the moment its object is
// removed, and a freed slot reused by a new object does not revive old handles.
#pragma once

#include <cstdint>
#include <type_traits>

namespace stallora::platform {

class Node;

namespace detail {
inline constexpr std::uint32_t kNoSlot = ~0u;
std::uint32_t acquireSlot(Node* node);
void releaseSlot(std::uint32_t slot);
std::uint32_t slotGeneration(std::uint32_t slot);
Node* slotNode(std::uint32_t slot, std::uint32_t generation);
std::uint32_t nodeSlot(const Node* node);
}  // namespace detail

template <typename T>
class Handle {
public:
    Handle() = default;
    // The handle of a live object (an empty handle for nullptr).
    Handle(T* node) {  // NOLINT: implicit on purpose, like a pointer
        if (node) {
            slot_ = detail::nodeSlot(node);
            generation_ = slot_ == detail::kNoSlot ? 0 : detail::slotGeneration(slot_);
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}  // NOLINT

    // The object, or nullptr once it has been removed.
    T* get() const { return static_cast<T*>(detail::slotNode(slot_, generation_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool valid() const { return get() != nullptr; }
    void reset() { slot_ = detail::kNoSlot; }

    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    std::uint32_t slot_ = detail::kNoSlot;
    std::uint32_t generation_ = 0;
};

}  // namespace stallora::platform
