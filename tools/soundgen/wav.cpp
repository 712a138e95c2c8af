/*
 * Writes 16-bit mono PCM as a RIFF/WAVE file with a 44-byte header. Each header field and sample
 * goes through put16 or put32, which write the bytes little-endian whatever the host's byte order.
 */
#include "tools/soundgen/wav.h"

#include <fstream>

namespace vantorra::soundgen {
namespace {

void put32(std::ofstream& out, std::uint32_t v) {
  // Lowest byte first: 0x12345678 becomes the bytes 78 56 34 12.
  const char bytes[] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                        static_cast<char>(v >> 24)};
  out.write(bytes, 4);
}
void put16(std::ofstream& out, std::uint16_t v) {
  const char bytes[] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(bytes, 2);
}

}  // namespace

bool writeWav(const std::filesystem::path& path, const Samples& samples, int sampleRate) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // Two bytes a sample: 8000 samples make 16000 data bytes.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts everything after this field: 4 bytes of "WAVE", the 24-byte fmt chunk and
  // the 8-byte data header (36), plus the data.
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);  // the format chunk's size
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<std::uint32_t>(sampleRate));
  put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes a second
  put16(out, 2);                                           // bytes a frame
  put16(out, 16);                                          // bits a sample
  out.write("data", 4);
  put32(out, dataBytes);
  // The unsigned cast keeps the two's-complement bits, so -1 is written as FF FF.
  for (std::int16_t sample : samples) put16(out, static_cast<std::uint16_t>(sample));
  // A failed open or write leaves the stream failed, so this result covers the whole file.
  return static_cast<bool>(out.flush());
}

}  // namespace vantorra::soundgen
