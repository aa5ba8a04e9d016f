// What the targets need once per process: a private documents folder in a temporary place
// (removed at exit), an in-memory credential store, and a console that prints nothing, since a
// fuzzer runs millions of inputs.
#pragma once

#include <filesystem>

namespace stallora::fuzz {

// Sets the sandbox up on the first call; the documents folder it made.
const std::filesystem::path& sandbox();

}  // namespace stallora::fuzz
