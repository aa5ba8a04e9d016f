#include "platform/owner.h"

namespace stallora::platform {

namespace {
OwnerId current = kNoOwner;
OwnerId lastIssued = kNoOwner;
}  // namespace

OwnerId currentOwner() { return current; }
void setCurrentOwner(OwnerId owner) { current = owner; }
OwnerId newOwner() { return ++lastIssued; }

}  // namespace stallora::platform
