#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>

namespace vantorra::shell {

// Both players' keys and every special move, throw and super move with its
// keys and the energy it needs, made from the tables the keyboard starts the
// moves by. It opens beside the game without taking the keyboard from it.
class MoveListWindow : public QWidget {
 public:
  MoveListWindow();

  // Shows the list beside the window, or hides it when it shows.
  void toggleBeside(const QWidget& window);

  // The list as rich text.
  static QString text();
};

}  // namespace vantorra::shell
