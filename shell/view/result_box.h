#pragma once

#include <QMessageBox>
#include <string>

namespace vantorra::shell {

// The round's result: a box titled "Vantorra" with the text and one OK
// button, wide enough for its title, below the result label of the window it
// belongs to and above the fighters.
class ResultBox : public QMessageBox {
 public:
  ResultBox(const std::string& text, QWidget* parent);
};

}  // namespace vantorra::shell
