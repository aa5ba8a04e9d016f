// The first step of start-up for the saved state: configuration, documents folder and credential
// store, from the command line ("--config FILE", "--documents DIR") and the environment.
#pragma once

namespace stallora::app {

// Sets game::config(), the documents folder and the credential store for the run, printing one
// console line for a configuration problem and one naming the credential store chosen.
void setUpConfigAndRecords(int argc, const char* const* argv);

}  // namespace stallora::app
