#pragma once

#include <QLabel>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

namespace vantorra::shell {

// Both players' keys and every special move, throw and super move with its
// keys and the energy it needs, made from the tables the keyboard starts the
// moves by. It opens beside the game without taking the keyboard from it.
class MoveListWindow : public QWidget {
 public:
  MoveListWindow();

  // Shows the list beside the window, or hides it when it shows. Where
  // neither side has room, the window steps aside while the list shows.
  void toggleBeside(QWidget& window);

  // The list as rich text.
  static QString text();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  QPointer<QWidget> steppedAside_;  // the game's window, moved to make room
  QPoint steppedFrom_;              // and where it stood
};

// Where the list and the game's window go (their frames' top-left corners),
// so that neither covers the other: the list right of the game where there is
// room, else left of it; else the game moves aside, as little as it must,
// toward the side with more room. Where the two are wider than the display
// together, the list covers the game as little as it can.
struct ListPlacement {
  QPoint list;
  std::optional<QPoint> game;  // the game's new place, when it must move
};
ListPlacement placeListBeside(const QRect& game, const QSize& list, const QRect& room);

}  // namespace vantorra::shell
