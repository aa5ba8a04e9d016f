// The fuzz targets: each takes one input of any bytes, feeds it to one of the decoders that read
// what comes from outside the program, and checks what must hold whatever the input (aborting
// when it does not, so that the fuzzer keeps the input). libFuzzer drives them in the fuzz build
// (fuzz/fuzz_main.cpp); the ordinary test suite runs every seed and every input that once failed
// (tests/reliability/fuzz_cases_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stallora::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// The five record files hold the input: their loaders, the repair, and a save read back.
int recordFiles(const std::uint8_t* data, std::size_t size);
// config/stallora.json holds the input.
int configFile(const std::uint8_t* data, std::size_t size);
// The cloud service answers with the input: login object, profile array (and every merge),
// leaderboard list, discount list, device list, registration, refusals.
int cloudAnswers(const std::uint8_t* data, std::size_t size);
// The headless driver reads the input as a script, with every action the game registers.
int headlessScript(const std::uint8_t* data, std::size_t size);
// The Facebook stand-in signs in and posts with names and texts from the input.
int facebookAnswers(const std::uint8_t* data, std::size_t size);
// The cloud service reads the input as what one connection sent, and answers what it could read.
int serverRequests(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    const char* name;  // also the folder of its corpus and regressions, and its dictionary's name
    Target run;
};
const std::vector<NamedTarget>& allTargets();

// Stops the run with a message when a property does not hold (libFuzzer keeps the input).
[[noreturn]] void fail(const std::string& what);
inline void require(bool holds, const char* what) {
    if (!holds) fail(what);
}

}  // namespace stallora::fuzz
