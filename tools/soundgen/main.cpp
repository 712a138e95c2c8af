// vantorra-soundgen DIR: writes every sound effect of the game into DIR as
// NAME.wav (mono, 16-bit) and DIR/sounds.qrc, which lists them under :/sounds.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/soundgen/synth.h"
#include "tools/soundgen/wav.h"

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage; every file-system or write failure returns 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantorra-soundgen DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  // The error_code overload reports failure instead of throwing; a directory that already exists
  // is not an error.
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "vantorra-soundgen: cannot make %s: %s\n", dir.c_str(), error.message().c_str());
    return 1;
  }
  // The resource list is written as the wavs are; a failed wav leaves it half written.
  std::ofstream list(dir / "sounds.qrc");
  list << "<RCC>\n  <qresource prefix=\"/sounds\">\n";
  for (const vantorra::soundgen::Recipe& recipe : vantorra::soundgen::recipes()) {
    const std::string file = std::string(recipe.name) + ".wav";
    // Each recipe's samples are generated right here and written at once, and the first failure
    // stops the run.
    if (!vantorra::soundgen::writeWav(dir / file, recipe.make(), vantorra::soundgen::kSampleRate)) {
      std::fprintf(stderr, "vantorra-soundgen: cannot write %s\n", (dir / file).c_str());
      return 1;
    }
    list << "    <file>" << file << "</file>\n";
  }
  list << "  </qresource>\n</RCC>\n";
  // A failure to open or to write sticks in the stream's state, so this one check covers every
  // write to the list.
  if (!list.flush()) {
    std::fprintf(stderr, "vantorra-soundgen: cannot write %s\n", (dir / "sounds.qrc").c_str());
    return 1;
  }
  return 0;
}
