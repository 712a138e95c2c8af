// vantorra_sound_spans FILE [RATE]: the spans of a raw recording of sound
// (signed 16-bit mono samples, as SDL's disk audio driver writes them; RATE
// 32000 unless given) in which something sounds, one "START_MS END_MS" line
// each. Quiet gaps shorter than 30 ms do not end a span.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: vantorra_sound_spans FILE [RATE]\n");
    return 2;
  }
  const long rate = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 32000;
  std::ifstream in(argv[1], std::ios::binary);
  if (!in || rate <= 0) {
    std::fprintf(stderr, "vantorra_sound_spans: cannot read %s at rate %ld\n", argv[1], rate);
    return 2;
  }
  constexpr int kAudible = 64;  // of 32767
  const long gap = rate * 30 / 1000;
  long sample = 0, start = -1, lastLoud = -1;
  auto close = [&] {
    if (start >= 0) std::printf("%ld %ld\n", start * 1000 / rate, (lastLoud + 1) * 1000 / rate);
    start = -1;
  };
  char bytes[2];
  while (in.read(bytes, 2)) {
    const auto value =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[0]) | (static_cast<std::uint8_t>(bytes[1]) << 8));
    if (value > kAudible || value < -kAudible) {
      if (start < 0 || sample - lastLoud > gap) {
        close();
        start = sample;
      }
      lastLoud = sample;
    }
    ++sample;
  }
  close();
  return 0;
}
