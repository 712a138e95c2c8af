#include <QApplication>

#include "shell/shell.h"
#include "shell/x11_auto_repeat.h"

// vantorra: the fight screen opens and the first round starts at once.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vantorra"));
  // Screens are hidden and shown as the game says; only its end or a close box quits.
  QApplication::setQuitOnLastWindowClosed(false);
  const bool holdBackReleases = !vantorra::shell::reportRepeatsAsPresses();
  vantorra::shell::Shell shell(holdBackReleases, vantorra::shell::desktopRepeatTiming());
  shell.start();
  return QApplication::exec();
}
