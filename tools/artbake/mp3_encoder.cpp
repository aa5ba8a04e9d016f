// MP3 encoding with LAME.
#include "mp3_encoder.h"

#include <stdexcept>

#include <lame/lame.h>

namespace stallora::artbake {

// Turns mono samples into a complete MP3 held in a string: configure LAME, encode in one call,
// flush the frames it still holds, then write the tag over the reserved first frame. The tag
// describes the finished stream, so it is fetched after the flush.
std::string encodeMp3(const std::vector<float>& samples, int kbps) {
  lame_global_flags* gf = lame_init();
  if (!gf) throw std::runtime_error("lame_init failed");
  lame_set_num_channels(gf, 1);
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_mode(gf, MONO);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 1);  // reserves the first frame for the tag written below
  lame_set_write_id3tag_automatic(gf, 0);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_init_params failed");
  }
  // One second of sound, 44100 samples, gets 55125 + 7200 + 16384 = 78709 bytes.
  std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 + 16384);
  std::vector<float> pcm = samples;
  // Clamps a copy, because the caller's samples are const; 1.3 becomes 1.
  for (float& s : pcm) s = s > 1 ? 1 : s < -1 ? -1 : s;
  std::string out;
  // The float interface takes samples in -1..1.
  int n = lame_encode_buffer_ieee_float(gf, pcm.data(), pcm.data(), int(pcm.size()), buffer.data(),
                                        int(buffer.size()));
  if (n < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_encode_buffer failed");
  }
  out.append(reinterpret_cast<char*>(buffer.data()), std::size_t(n));
  n = lame_encode_flush(gf, buffer.data(), int(buffer.size()));
  if (n < 0) {
    lame_close(gf);
    throw std::runtime_error("lame_encode_flush failed");
  }
  out.append(reinterpret_cast<char*>(buffer.data()), std::size_t(n));
  // The tag frame replaces the blank first frame.
  std::size_t tagSize = lame_get_lametag_frame(gf, buffer.data(), buffer.size());
  // Replaces equal lengths, so the audio behind the tag does not move.
  if (tagSize > 0 && tagSize <= out.size()) out.replace(0, tagSize, reinterpret_cast<char*>(buffer.data()), tagSize);
  lame_close(gf);
  return out;
}

}  // namespace stallora::artbake
