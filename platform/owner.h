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

}  // namespace stallora::platform
