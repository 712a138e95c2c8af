#include "title/title.h"

#include <initializer_list>

namespace vantorra::title {
namespace {

void flip(stage::Screen& screen, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto& image = screen.get<stage::Image>(name);
    image.setVisible(!image.visible());
  }
}

}  // namespace

void install(stage::Stage& stage) {
  stage::Screen& title = stage.title();
  stage::Screen& fight = stage.fight();

  // The next round is the fight screen as the reset left it, with whatever
  // time its clock has counted down meanwhile.
  title.get<stage::CommandButton>("HumanHuman").onClick = [&stage, &title, &fight] {
    stage.show(fight);
    stage.hide(title);
    stage.refresh(fight);
  };

  // Only Commands1 is asked; both labels always share its visibility.
  auto& help = title.get<stage::CommandButton>("HelpButton");
  help.onClick = [&title, &help] {
    auto& player1 = title.get<stage::Label>("Commands1");
    auto& player2 = title.get<stage::Label>("Commands2");
    const bool show = !player1.visible();
    player1.setVisible(show);
    player2.setVisible(show);
    help.setCaption(show ? "Hide Instructions" : "Show Instructions");
  };

  title.get<stage::CommandButton>("End").onClick = [&stage] { stage.end(); };

  // Two alternating groups: Boom4 against Boom3 and Boom5, Boom2 against Boom1.
  title.get<stage::Timer>("BoomTimer1").onTick = [&title] { flip(title, {"Boom3", "Boom4", "Boom5"}); };
  title.get<stage::Timer>("BoomTimer2").onTick = [&title] { flip(title, {"Boom1", "Boom2"}); };
}

}  // namespace vantorra::title
