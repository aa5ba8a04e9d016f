#include "server/profile_fields.h"

#include <algorithm>

namespace stallora::server {

bool isProfileFlag(std::string_view name) {
    return std::find(kProfileFlags.begin(), kProfileFlags.end(), name) != kProfileFlags.end();
}

}  // namespace stallora::server
