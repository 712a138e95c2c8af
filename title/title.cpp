#include "title/title.h"

#include <initializer_list>
#include <vector>

namespace vantorra::title {
namespace {

// Images that take turns: each tick shows the hidden ones and hides the shown.
class Flicker {
 public:
  Flicker(stage::Screen& screen, std::initializer_list<const char*> names) {
    for (const char* name : names) images_.push_back(&screen.get<stage::Image>(name));
  }
  void operator()() const {
    for (stage::Image* image : images_) image->setVisible(!image->visible());
  }

 private:
  std::vector<stage::Image*> images_;
};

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
  auto& player1 = title.get<stage::Label>("Commands1");
  auto& player2 = title.get<stage::Label>("Commands2");
  help.onClick = [&help, &player1, &player2] {
    const bool show = !player1.visible();
    player1.setVisible(show);
    player2.setVisible(show);
    help.setCaption(show ? "Hide Instructions" : "Show Instructions");
  };

  title.get<stage::CommandButton>("End").onClick = [&stage] { stage.end(); };

  // Two alternating groups: Boom4 against Boom3 and Boom5, Boom2 against Boom1.
  title.get<stage::Timer>("BoomTimer1").onTick = Flicker(title, {"Boom3", "Boom4", "Boom5"});
  title.get<stage::Timer>("BoomTimer2").onTick = Flicker(title, {"Boom1", "Boom2"});
}

}  // namespace vantorra::title
