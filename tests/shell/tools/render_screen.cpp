// vantorra_render_screen OUT.png [LABEL=CAPTION ...]: writes the fight screen
// as the game window shows it at launch, with the given label captions. The
// window test compares the running game's screenshots with it.
#include <QApplication>
#include <cstdio>
#include <string>

#include "shell/shell.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: vantorra_render_screen OUT.png [LABEL=CAPTION ...]\n");
    return 2;
  }
  vantorra::shell::Shell shell;
  vantorra::stage::Screen& fight = shell.game().stage().fight();
  shell.game().launch();
  for (int i = 2; i < argc; ++i) {
    const std::string setting = argv[i];
    const auto equals = setting.find('=');
    auto* label = equals == std::string::npos
                      ? nullptr
                      : dynamic_cast<vantorra::stage::Label*>(fight.find(setting.substr(0, equals)));
    if (label == nullptr) {
      std::fprintf(stderr, "not a LABEL=CAPTION of the fight screen: %s\n", argv[i]);
      return 2;
    }
    label->setCaption(setting.substr(equals + 1));
  }
  shell.fightWindow().sync();
  if (!shell.fightWindow().snapshot().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
