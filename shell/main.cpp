#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSettings>
#include <cstdio>

#include "shell/command_line.h"
#include "shell/shell.h"
#include "shell/x11_auto_repeat.h"
#include "shell/zoom_setting.h"

// vantorra: the fight screen opens and the first round starts at once.
int main(int argc, char** argv) {
  // The command line first: --help and --version need no display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const vantorra::shell::CommandLine commandLine = vantorra::shell::readCommandLine(arguments);
  std::fputs(qPrintable(commandLine.output), stdout);
  std::fputs(qPrintable(commandLine.error), stderr);
  if (!commandLine.run) return commandLine.exitStatus;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vantorra"));
  QApplication::setOrganizationName(QStringLiteral("Vantorra"));
#ifdef VANTORRA_APP_ID
  QGuiApplication::setDesktopFileName(QStringLiteral(VANTORRA_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(VANTORRA_APP_ID)));
#endif
  // Screens are hidden and shown as the game says; only its end or a close box quits.
  QApplication::setQuitOnLastWindowClosed(false);
  const bool holdBackReleases = !vantorra::shell::reportRepeatsAsPresses();
  vantorra::shell::Shell shell(holdBackReleases, vantorra::shell::desktopRepeatTiming());

  // The zoom asked for on the command line, or the one chosen last as far as
  // this display has room for it; only a change while playing is remembered.
  QSettings settings;
  int zoom = commandLine.run->zoom.value_or(vantorra::shell::rememberedZoom(settings));
  if (!commandLine.run->zoom) {
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
      zoom = vantorra::shell::zoomThatFits(zoom, shell.fightWindow().size(), display->availableGeometry().size());
    }
  }
  shell.setZoom(zoom);
  shell.onZoomChanged = [&settings](int chosen) {
    vantorra::shell::rememberZoom(settings, chosen);
    settings.sync();
  };
  shell.start();
  return QApplication::exec();
}
