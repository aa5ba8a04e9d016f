// Every fuzz target over its seed corpus and over every input that once broke it (fuzz/regressions),
// in the ordinary suite: a fault the fuzzer found stays found. A target aborts on a broken
// property, so the case about to run is named on standard error first.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/targets.h"

namespace stallora::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = fs::path(STALLORA_SOURCE_DIR) / "fuzz";

int runFolder(const NamedTarget& target, const fs::path& folder) {
    int ran = 0;
    if (!fs::is_directory(folder)) return ran;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "fuzz case %s\n", entry.path().c_str());
        target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++ran;
    }
    return ran;
}

TEST(FuzzCases, EverySeedAndEveryFoundFaultRunsClean) {
    for (const NamedTarget& target : allTargets()) {
        SCOPED_TRACE(target.name);
        EXPECT_GT(runFolder(target, kFuzzFolder / "corpus" / target.name), 0) << "each target has seeds";
        runFolder(target, kFuzzFolder / "regressions" / target.name);
        // The empty input, which no corpus file holds.
        target.run(reinterpret_cast<const std::uint8_t*>(""), 0);
    }
}

TEST(FuzzCases, EachTargetHasADictionaryWhereItsFormatHasWords) {
    for (const char* name : {"records", "config", "cloud_answers", "script"}) {
        EXPECT_TRUE(fs::is_regular_file(kFuzzFolder / "dict" / (std::string(name) + ".dict"))) << name;
    }
}

}  // namespace
}  // namespace stallora::fuzz
