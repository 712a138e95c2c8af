/*
 * Turns a screen's object and timer tables into objects: each object row's design picks its
 * control kind through std::visit, in table order. The timers follow, each with the next order
 * number, which the clock uses to break ties between equal due times.
 */
#include "stage/layouts/build.h"

#include <string>

namespace vantorra::stage::layouts {
namespace {

// Merges the lambdas' call operators into one visitor, so each design alternative resolves to its
// own lambda.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang 14).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

void addObject(Screen& screen, const ObjectRow& row) {
  const std::string name(row.name);
  std::visit(Overloaded{
                 [&](const ImageDesign& d) {
                   // The picture is sized in pixels from the row's twips; integer division drops
                   // any remainder.
                   const Picture* picture =
                       screen.makePicture(name, row.bounds.width / kTwipsPerPixel, row.bounds.height / kTwipsPerPixel);
                   screen.add<Image>(name, row.bounds, d.visible, d.stretch, picture);
                 },
                 [&](const ShapeDesign& d) { screen.add<Shape>(name, row.bounds, d.style); },
                 [&](const LineDesign& d) { screen.add<Line>(name, d.x1, d.y1, d.x2, d.y2, d.color, d.widthPx); },
                 [&](const LabelDesign& d) {
                   screen.add<Label>(name, row.bounds, d.visible, std::string(d.caption), d.style);
                 },
                 [&](const ButtonDesign& d) { screen.add<CommandButton>(name, row.bounds, std::string(d.caption)); },
                 [&](const TextBoxDesign&) { screen.add<TextBox>(name, row.bounds); },
             },
             row.design);
}

}  // namespace

int build(Screen& screen, const std::vector<ObjectRow>& objects, const std::vector<TimerRow>& timers, Clock& clock,
          int firstOrder) {
  for (const ObjectRow& row : objects) addObject(screen, row);
  int order = firstOrder;
  // With firstOrder 4 and three timers the orders are 4, 5 and 6 and the result is 7, so the next
  // screen's timers go on numbering without repeats.
  for (const TimerRow& row : timers) screen.add<Timer>(row.name, row.intervalMs, row.atLoad, order++, clock);
  return order;
}

}  // namespace vantorra::stage::layouts
