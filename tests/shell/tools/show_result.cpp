// vantorra_show_result TEXT: opens the fight window and, a moment later, the
// round's result box with TEXT over it, as the round judge does; ends when the
// box is closed. The window-manager test looks at the box.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "shell/host/shell.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantorra_show_result TEXT\n");
    return 2;
  }
  vantorra::shell::Shell shell;
  shell.start();
  vantorra::stage::Stage& stage = shell.game().stage();
  auto& judge = stage.fight().get<vantorra::stage::Timer>("DeathTimer");
  QTimer::singleShot(500, [&judge, &stage, text = std::string(argv[1])] {
    judge.onTick = [&judge, &stage, text] {
      judge.setEnabled(false);
      stage.announce(text);
    };
  });
  stage.onAcknowledge = [] { QCoreApplication::exit(0); };
  return QApplication::exec();
}
