/*
 * Lists the fuzz targets by name in a table built on first use, and turns a broken property into
 * an abort after printing it to stderr.
 */
#include "fuzz/targets.h"

#include <cstdio>
#include <cstdlib>

namespace stallora::fuzz {

const std::vector<NamedTarget>& allTargets() {
    static const std::vector<NamedTarget> targets = {
        {"records", recordFiles},         {"config", configFile}, {"cloud_answers", cloudAnswers},
        {"script", headlessScript},       {"facebook", facebookAnswers}, {"server_requests", serverRequests},
    };
    return targets;
}

void fail(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace stallora::fuzz
