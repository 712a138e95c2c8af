/*
 * Loads and stores the volume and the mute flag under two QSettings keys, so a mute toggled while
 * playing is what the next launch reads.
 */
#include "shell/options/sound_setting.h"

#include <algorithm>

namespace vantorra::shell {
namespace {

const QString kVolumeKey = QStringLiteral("sound/volume");
const QString kMutedKey = QStringLiteral("sound/muted");

}  // namespace

SoundSetting rememberedSound(const QSettings& settings) {
  SoundSetting sound;
  bool number = false;
  const int volume = settings.value(kVolumeKey).toInt(&number);
  // For example, a stored -5 reads as 0 and a stored 250 as 100.
  if (number) sound.volume = std::clamp(volume, 0, 100);
  sound.muted = settings.value(kMutedKey, false).toBool();
  return sound;
}

void rememberSound(QSettings& settings, const SoundSetting& sound) {
  settings.setValue(kVolumeKey, sound.volume);
  settings.setValue(kMutedKey, sound.muted);
}

}  // namespace vantorra::shell
