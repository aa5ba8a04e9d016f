/*
 * Returns one fixed string by reference, made on the first call.
 */
#include "app/device.h"

namespace stallora::app {

const std::string& device() {
    static const std::string name = "android";
    return name;
}

}  // namespace stallora::app
