#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace vantorra::shell {

// A word over a whole window ("Paused"): the window shows dimmed behind a
// bold caption, and a click anywhere on it is the veil's, not the window's.
class Veil : public QWidget {
 public:
  explicit Veil(QWidget& window);

  // Covers the window with the text, or uncovers it for an empty text.
  void cover(const QString& text);
  const QString& text() const { return text_; }

  std::function<void()> onClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString text_;
};

}  // namespace vantorra::shell
