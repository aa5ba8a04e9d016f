// Ownership of timers, tweens and listeners. Every scene gets an owner id; whatever is started
// while that scene is current belongs to it and is cancelled when the scene is cleaned.
#pragma once

#include <cstdint>

namespace stallora::platform {

using OwnerId = std::uint32_t;
inline constexpr OwnerId kNoOwner = 0;       // lives until cancelled by hand
inline constexpr OwnerId kCurrentOwner = ~0u; // "whoever is current now" (the default)

// The owner that new timers, tweens and listeners join by default.
OwnerId currentOwner();
void setCurrentOwner(OwnerId owner);
// A fresh owner id, never handed out before.
OwnerId newOwner();
// A retired owner is gone for good (its scene was cleaned): anything still tied to it must not
// run. Ids are never reused, so retiring is permanent.
void retireOwner(OwnerId owner);
bool ownerAlive(OwnerId owner);

// Makes `owner` current for the lifetime of the guard (callbacks run under their own owner, so
// whatever they start belongs to the same scope).
class OwnerScope {
public:
    explicit OwnerScope(OwnerId owner) : saved_(currentOwner()) { setCurrentOwner(owner); }
    ~OwnerScope() { setCurrentOwner(saved_); }
    OwnerScope(const OwnerScope&) = delete;
    OwnerScope& operator=(const OwnerScope&) = delete;

private:
    OwnerId saved_;
};

}  // namespace stallora::platform
