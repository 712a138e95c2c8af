#pragma once

#include <QMessageBox>
#include <string>

namespace vantorra::shell {

// The round's result: a box titled "Vantorra" with the text and one OK
// button, wide enough for its title, below the result label of the window it
// belongs to and above the fighters. It blocks nothing: the windows behind it
// go on painting and answering while it is open. OK, Return and Space close
// it, as do Escape and its close box. Its font grows with the windows' zoom.
class ResultBox : public QMessageBox {
 public:
  // zoom: the windows' zoom; the box's text and button grow with it.
  ResultBox(const std::string& text, QWidget* parent, int zoom = 1);
};

}  // namespace vantorra::shell
