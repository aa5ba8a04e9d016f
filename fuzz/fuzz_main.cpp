// The libFuzzer entry of one target, chosen when it is compiled (STALLORA_FUZZ_TARGET).
#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return stallora::fuzz::STALLORA_FUZZ_TARGET(data, size);
}
