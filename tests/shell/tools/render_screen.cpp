// vantorra_render_screen OUT.png [LABEL=CAPTION | IMAGE=@POSE | IMAGE.Left=TWIPS ...]:
// writes the fight screen as the game window shows it at launch, with the given
// label captions, fighter poses and positions. The window test compares the running game's
// screenshots with it.
#include <QApplication>
#include <cstdio>
#include <string>

#include "shell/host/shell.h"

// Turns the command line into one PNG of the fight screen. An argument that names no matching
// object, or has the wrong form, stops with exit code 2 and writes nothing. A failed save returns
// 1.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: vantorra_render_screen OUT.png [LABEL=CAPTION | IMAGE=@POSE | IMAGE.Left=TWIPS ...]\n");
    return 2;
  }
  vantorra::shell::Shell shell;
  // Takes the fight screen before launch, so every setting below changes the screen as launch left
  // it.
  vantorra::stage::Screen& fight = shell.game().stage().fight();
  shell.game().launch();
  // Settings apply left to right, so a later one for the same object overrides an earlier one.
  for (int i = 2; i < argc; ++i) {
    const std::string setting = argv[i];
    const auto equals = setting.find('=');
    const std::string name = setting.substr(0, equals);
    // An argument without '=' keeps its whole text as the name and gets an empty value.
    const std::string value = equals == std::string::npos ? "" : setting.substr(equals + 1);
    auto* label = vantorra::stage::as<vantorra::stage::Label>(fight.find(name));
    auto* image = vantorra::stage::as<vantorra::stage::Image>(fight.find(name));
    auto* pose =
        value.starts_with('@') ? vantorra::stage::as<vantorra::stage::Image>(fight.find(value.substr(1))) : nullptr;
    // Removes the five characters of ".Left" to find the object, so "Player1.Left=4000" moves
    // Player1.
    auto* moved = name.ends_with(".Left") ? fight.find(name.substr(0, name.size() - 5)) : nullptr;
    // Only digits and '-', at most seven of them, so stoi gets a short number that fits an int.
    // Otherwise the argument falls through to the caption and pose cases.
    if (moved != nullptr && !value.empty() && value.size() <= 7 &&
        value.find_first_not_of("-0123456789") == std::string::npos) {
      moved->setLeft(std::stoi(value));
    } else if (equals != std::string::npos && label != nullptr) {
      label->setCaption(value);
    } else if (image != nullptr && pose != nullptr) {
      image->showPictureOf(*pose);
    } else {
      std::fprintf(stderr, "not a LABEL=CAPTION, IMAGE=@POSE or IMAGE.Left=TWIPS of the fight screen: %s\n", argv[i]);
      return 2;
    }
  }
  // Brings the window up to date with the changed stage before the snapshot is taken.
  shell.fightWindow().sync();
  if (!shell.fightWindow().snapshot().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
