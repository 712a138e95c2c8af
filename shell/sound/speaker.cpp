#include "shell/sound/speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <optional>

namespace vantorra::shell {
namespace {

constexpr Uint16 kBufferSamples = 256;  // 8 ms at 32000 Hz

// The sound libraries under SDL (ALSA) write their own complaints straight to
// standard error, a dozen lines where no card is found; while SDL looks for a
// device they go nowhere, and the game's one line says what failed.
class QuietStandardError {
 public:
  QuietStandardError() : kept_(dup(STDERR_FILENO)) {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (kept_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) close(nowhere);
  }
  ~QuietStandardError() {
    if (kept_ < 0) return;
    dup2(kept_, STDERR_FILENO);
    close(kept_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int kept_;
};

}  // namespace

Speaker::Speaker(double volume, bool muted, std::ostream& err) : volume_(std::clamp(volume, 0.0, 1.0)), muted_(muted) {
  applyVolume();
  if (!loadSounds(err)) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::optional<QuietStandardError> quiet(std::in_place);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    quiet.reset();
    err << "vantorra: no sound: " << SDL_GetError() << '\n';
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kSoundRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = kBufferSamples;
  wanted.callback = &Speaker::fill;
  wanted.userdata = this;
  // SDL converts to whatever the device wants; the mixer always makes this format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  quiet.reset();
  if (device_ == 0) {
    err << "vantorra: no sound: " << SDL_GetError() << '\n';
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
}

Speaker::~Speaker() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Speaker::loadSounds(std::ostream& err) {
  for (std::size_t i = 0; i < kCueNames.size(); ++i) {
    const QString path = QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(kCueNames[i].data(), kCueNames[i].size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      err << "vantorra: no sound: " << path.toStdString() << " is missing\n";
      return false;
    }
    const QByteArray bytes = file.readAll();
    auto read = readWav(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (auto* why = std::get_if<std::string>(&read)) {
      err << "vantorra: no sound: " << path.toStdString() << ": " << *why << '\n';
      return false;
    }
    sounds_[i] = std::get<SoundSamples>(std::move(read));
  }
  return true;
}

void Speaker::play(Cue cue) {
  if (device_ == 0 || muted_) return;
  {
    const std::lock_guard<std::mutex> held(lock_);
    mixer_.play(sounds_[static_cast<std::size_t>(cue)]);
    asked_.push_back(Clock::now());
  }
  wake();
}

// SDL pauses and resumes under its own lock, which it holds around the
// callback, and the callback takes ours: ours is never held while asking SDL.
void Speaker::restWhenSilent() {
  if (device_ == 0 || resting_) return;
  {
    const std::lock_guard<std::mutex> held(lock_);
    if (!mixer_.silent()) return;
  }
  // Only this thread gives the mixer something to play: it stays silent until paused.
  SDL_PauseAudioDevice(device_, 1);
  resting_ = true;
}

void Speaker::wake() {
  if (device_ == 0 || !resting_) return;
  SDL_PauseAudioDevice(device_, 0);
  resting_ = false;
}

bool Speaker::resting() const { return device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

void Speaker::setMuted(bool muted) {
  muted_ = muted;
  applyVolume();
}

void Speaker::applyVolume() {
  {
    const std::lock_guard<std::mutex> held(lock_);
    mixer_.setVolume(muted_ ? 0.0 : volume_);
  }
  // The volume glides there while the device plays, so no later sound starts at the old one.
  wake();
}

Speaker::Latency Speaker::latency() {
  const std::lock_guard<std::mutex> held(lock_);
  Latency result = latency_;
  if (result.cues > 0) result.meanMs = latencySumMs_ / result.cues;
  return result;
}

void Speaker::fill(void* userdata, std::uint8_t* stream, int bytes) {
  auto& self = *static_cast<Speaker*>(userdata);
  const std::lock_guard<std::mutex> held(self.lock_);
  self.mixer_.mix(reinterpret_cast<std::int16_t*>(stream), bytes / static_cast<int>(sizeof(std::int16_t)));
  const Clock::time_point written = Clock::now();
  for (const Clock::time_point asked : self.asked_) {
    const double ms = std::chrono::duration<double, std::milli>(written - asked).count();
    ++self.latency_.cues;
    self.latencySumMs_ += ms;
    self.latency_.largestMs = std::max(self.latency_.largestMs, ms);
  }
  self.asked_.clear();
}

}  // namespace vantorra::shell
