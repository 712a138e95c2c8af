#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <iostream>
#include <variant>

#include "net/stop_signals.h"
#include "shell/host/shell.h"
#include "shell/options/command_line.h"
#include "shell/options/sound_setting.h"
#include "shell/options/zoom_setting.h"
#include "shell/platform/display.h"
#include "shell/platform/window_loss.h"
#include "shell/platform/window_system.h"
#include "shell/session/recording_folder.h"
#include "shell/session/replay_script.h"

namespace {

using vantorra::shell::Shell;

// What every game in the window has, a local one, a replay or a match: the
// zoom asked for on the command line or chosen last (as far as the display
// has room for it; only a change while playing is remembered), the game
// controllers and the sound as it was left (--mute opens no sound device).
void furnish(Shell& shell, const vantorra::shell::LaunchOptions& run, QSettings& settings,
             vantorra::shell::SoundSetting& sound) {
  const int wanted = run.zoom.value_or(vantorra::shell::rememberedZoom(settings));
  const int zoom = shell.windows().zoomThatFits(wanted);
  if (zoom < wanted) {
    std::cerr << "vantorra: zoom " << wanted << " does not fit this display; zoom " << zoom << " instead\n";
  }
  shell.setZoom(zoom);
  shell.onZoomRefused = [&shell](int refused) {
    std::cerr << "vantorra: zoom " << refused << " does not fit this display; it stays at " << shell.zoom() << '\n';
  };
  shell.onZoomChanged = [&settings](int chosen) {
    vantorra::shell::rememberZoom(settings, chosen);
    settings.sync();
  };
  shell.usePads(std::make_unique<vantorra::shell::GamePads>(std::cerr));
  if (!run.mute) {
    shell.useSpeaker(std::make_unique<vantorra::shell::Speaker>(sound.volume / 100.0, sound.muted, std::cerr));
  }
  shell.onMutedChanged = [&settings, &sound](bool muted) {
    sound.muted = muted;
    vantorra::shell::rememberSound(settings, sound);
    settings.sync();
  };
}

// A window destroyed by another program ends the game, as its close box does.
std::unique_ptr<vantorra::shell::WindowLossWatch> watchWindows(Shell& shell) {
  auto watch = std::make_unique<vantorra::shell::WindowLossWatch>(
      std::vector<const QWidget*>{&shell.fightWindow(), &shell.titleWindow()}, [&shell] {
        std::cerr << "vantorra: a game window was destroyed from outside; the game ends\n";
        shell.close();
      });
  qApp->installNativeEventFilter(watch.get());
  return watch;
}

// Plays one online match in the window: the outcome's message is on standard
// error, and in a box when the match had started.
vantorra::shell::MatchOutcome playMatch(const vantorra::shell::OnlineOptions& online,
                                        const vantorra::shell::LaunchOptions& run, bool holdBackReleases,
                                        vantorra::shell::RepeatTiming repeatTiming) {
  QSettings settings;
  vantorra::shell::SoundSetting sound = vantorra::shell::rememberedSound(settings);
  Shell shell(online, holdBackReleases, repeatTiming);
  furnish(shell, run, settings, sound);
  const auto windowLoss = watchWindows(shell);
  vantorra::shell::MatchOutcome outcome;
  if (const auto failed = shell.start()) {
    outcome = *failed;
  } else {
    // SIGTERM and Ctrl+C end the match as the close box does.
    const vantorra::net::StopSignals stopSignals([&shell] { shell.close(); });
    QApplication::exec();
    outcome = shell.match()->outcome();
  }
  if (!outcome.message.empty()) std::cerr << "vantorra: " << outcome.message << '\n';
  for (const std::string& file : outcome.savedFiles) std::cerr << "vantorra: saved " << file << '\n';
  if (outcome.shownInWindow && !outcome.message.empty()) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vantorra"), QString::fromStdString(outcome.message),
                    QMessageBox::Ok);
    box.exec();
  }
  return outcome;
}

}  // namespace

// vantorra: the fight screen opens and the first round starts at once.
// vantorra --replay FILE: shows a recorded round instead.
// vantorra --host [PORT] / --join HOST[:PORT]: an online match against another machine.
int main(int argc, char** argv) {
  // The command line first: --help and --version need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const vantorra::shell::CommandLine commandLine = vantorra::shell::readCommandLine(arguments);
  std::fputs(qPrintable(commandLine.output), stdout);
  std::fputs(qPrintable(commandLine.error), stderr);
  if (!commandLine.run) return commandLine.exitStatus;
  // A bad recording is refused before any window opens.
  std::optional<vantorra::shell::ReplayScript> replay;
  if (const QString& file = commandLine.run->replay; !file.isEmpty()) {
    auto loaded = vantorra::shell::loadReplay(file.toStdString());
    if (const auto* error = std::get_if<std::string>(&loaded)) {
      std::cerr << "vantorra: " << file.toStdString() << ": " << *error << '\n';
      return 2;
    }
    replay = std::get<vantorra::shell::ReplayScript>(std::move(loaded));
  }
  // Without a display Qt would abort; the game says so in one line instead.
  if (!vantorra::shell::displayReachable(std::cerr)) return 1;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vantorra"));
  QApplication::setOrganizationName(QStringLiteral("Vantorra"));
#ifdef VANTORRA_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(VANTORRA_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VANTORRA_APP_ID)));
#endif
  // Screens are hidden and shown as the game says; only its end or a close box quits.
  QApplication::setQuitOnLastWindowClosed(false);
  const bool holdBackReleases = !vantorra::shell::window_system::reportRepeatsAsPresses();
  // An online match first; a match the other player left or lost goes back to a game on this machine.
  if (const auto& online = commandLine.run->online) {
    const vantorra::shell::MatchOutcome outcome =
        playMatch(*online, *commandLine.run, holdBackReleases, vantorra::shell::window_system::desktopRepeatTiming());
    if (!outcome.backToLocalGame) return outcome.exitStatus;
  }
  vantorra::shell::Shell shell(holdBackReleases, vantorra::shell::window_system::desktopRepeatTiming());

  QSettings settings;
  vantorra::shell::SoundSetting sound = vantorra::shell::rememberedSound(settings);
  furnish(shell, *commandLine.run, settings, sound);
  // After a replay the game goes on as the players' own, recorded from launch.
  if (replay) shell.replay(std::move(*replay));
  shell.recordInto(vantorra::shell::defaultRecordingFolder());
  if (!commandLine.run->dumpAtResult.isEmpty()) shell.dumpAtResult(commandLine.run->dumpAtResult);
  // A window destroyed by another program ends the game, as its close box does.
  const auto windowLoss = watchWindows(shell);
  // SIGTERM and Ctrl+C end the game as its close box does, and the program with status 0.
  const vantorra::net::StopSignals stopSignals([&shell] { shell.close(); });
  shell.start();
  if (commandLine.run->training) shell.startTraining();
  const int status = QApplication::exec();
  // VANTORRA_SOUND_REPORT=1: how long the sounds took from the step that heard them to leaving SDL's callback.
  if (const vantorra::shell::Speaker* speaker = shell.speaker();
      speaker != nullptr && qEnvironmentVariableIntValue("VANTORRA_SOUND_REPORT") == 1) {
    const auto latency = shell.speaker()->latency();
    std::cerr << "vantorra: sound: " << latency.cues << " cues, from the step to the callback's end: mean "
              << latency.meanMs << " ms, largest " << latency.largestMs << " ms\n";
  }
  return status;
}
