#pragma once

#include <filesystem>

#include "tools/soundgen/synth.h"

namespace vantorra::soundgen {

// Writes the samples as a WAV file (PCM, mono, 16-bit); false when it cannot.
bool writeWav(const std::filesystem::path& path, const Samples& samples, int sampleRate);

}  // namespace vantorra::soundgen
