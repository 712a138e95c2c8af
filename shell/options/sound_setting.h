#pragma once

#include <QSettings>

namespace vantorra::shell {

// The sound's volume (0 to 100) and whether it is muted, kept in the user's
// settings: 80 and not muted when nothing is kept; a volume out of range is
// brought into it, and what is not a number is the default.
struct SoundSetting {
  int volume = 80;
  bool muted = false;
};
SoundSetting rememberedSound(const QSettings& settings);
void rememberSound(QSettings& settings, const SoundSetting& sound);

}  // namespace vantorra::shell
