// MP3 encoding of synthesised sound with LAME: mono, 44.1 kHz, constant bit rate, with the
// LAME tag frame at the start so players read the right length and the encoder's padding.
#pragma once

#include <string>
#include <vector>

namespace stallora::artbake {

inline constexpr int kSampleRate = 44100;

std::string encodeMp3(const std::vector<float>& samples, int kbps = 96);

}  // namespace stallora::artbake
