// artbake: draws every picture and synthesises every sound the game names into an asset folder.
//   artbake [--out DIR] [--threads N] [--contact-sheet FILE.png] [--list] [--profile]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "baker.h"
#include "contact_sheet.h"
#include "manifest.h"

using namespace stallora::artbake;

namespace {
// Reads the command line, then lists the manifest, bakes the assets and writes the contact sheet,
// in that order and each only if asked for. The steps are independent, so one run can do all
// three. Exit codes are 0 for success, 1 for an exception from any step and 2 for bad arguments.
int usage() {
  std::fprintf(stderr, "usage: artbake [--out DIR] [--threads N] [--contact-sheet FILE.png] [--list] [--profile]\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out;
  std::string contactSheet;
  unsigned threads = 0;
  bool list = false, profile = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option given last without its value fails the i + 1 test and falls through to usage().
    if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else if (arg == "--threads" && i + 1 < argc) threads = unsigned(std::atoi(argv[++i]));
    else if (arg == "--contact-sheet" && i + 1 < argc) contactSheet = argv[++i];
    else if (arg == "--list") list = true;
    else if (arg == "--profile") profile = true;
    else return usage();
  }
  // A bare run bakes into "assets", while --list or --contact-sheet alone bakes nothing unless
  // --out is given too.
  if (out.empty() && contactSheet.empty() && !list) out = "assets";
  try {
    if (list) {
      for (const Asset& a : manifest()) std::printf("%s\t%dx%d\t%s\n", a.path.c_str(), a.width(), a.height(), a.shows.c_str());
    }
    if (!out.empty()) {
      BakeReport r = bakeAll(out, threads);
      std::printf("artbake: %d files written, %d unchanged, into %s in %.2f s\n", r.written, r.unchanged,
                  out.string().c_str(), r.seconds);
      // Timings come from the bake's report, so --profile prints nothing when no bake ran.
      if (profile) {
        for (auto& [path, seconds] : r.slowest) std::printf("  %6.3f s  %s\n", seconds, path.c_str());
      }
    }
    if (!contactSheet.empty()) {
      writeIfChanged(contactSheet, contactSheetPng());
      std::printf("artbake: contact sheet %s\n", contactSheet.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artbake: %s\n", e.what());
    return 1;
  }
  return 0;
}
