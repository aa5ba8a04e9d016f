/*
 * Issues owner ids by counting up from 1 and remembers the retired ones. An id counts as alive
 * unless retired, and the two reserved values are refused there, so they stay alive.
 */
#include "platform/owner.h"

#include <unordered_set>

namespace stallora::platform {

namespace {
OwnerId current = kNoOwner;
OwnerId lastIssued = kNoOwner;
std::unordered_set<OwnerId>& retired() {
    static std::unordered_set<OwnerId> set;
    return set;
}
}  // namespace

OwnerId currentOwner() { return current; }
void setCurrentOwner(OwnerId owner) { current = owner; }
OwnerId newOwner() { return ++lastIssued; }
void retireOwner(OwnerId owner) {
    if (owner != kNoOwner && owner != kCurrentOwner) retired().insert(owner);
}
bool ownerAlive(OwnerId owner) { return retired().count(owner) == 0; }

}  // namespace stallora::platform
