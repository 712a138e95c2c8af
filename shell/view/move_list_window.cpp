#include "shell/view/move_list_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "control/move_list.h"

namespace vantorra::shell {
namespace {

constexpr int kGapPx = 8;  // between the game's window and the list
constexpr double kFontScale = 0.85;

QString cell(const std::string& text, const char* tag = "td") {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), QString::fromStdString(text).toHtmlEscaped());
}

}  // namespace

QString MoveListWindow::text() {
  using namespace control;
  QString html = QStringLiteral("<h3>Keys</h3><table cellspacing=0 cellpadding=3 border=1><tr>") + cell("", "th") +
                 cell("Player 1", "th") + cell("Player 2", "th") + QStringLiteral("</tr>");
  for (int i = 0; i < static_cast<int>(KeyRole::Count); ++i) {
    html += QStringLiteral("<tr>") + cell(std::string(kRoleNames[i])) + cell(keyName(kPlayer1Keys[i])) +
            cell(keyName(kPlayer2Keys[i])) + QStringLiteral("</tr>");
  }
  html += QStringLiteral(
      "</table><p>Punch and cut while ducking: a low cut; either kick while ducking: a low kick.</p>"
      "<h3>Special moves</h3><p>Forward and back are as each fighter faces. Press the keys of a row<br>one after the "
      "other, quickly, standing when the last comes.</p><table cellspacing=0 cellpadding=3 border=1><tr>");
  for (const char* title : {"Move", "Keys", "Player 1", "Player 2", "Energy needed"}) html += cell(title, "th");
  html += QStringLiteral("</tr>");
  for (const ListedMove& move : sequenceMoves()) {
    html += QStringLiteral("<tr>") + cell(std::string(catalogue::rowOf(move.move).shownAs)) + cell(rolesOf(move)) +
            cell(keysOf(move, kPlayer1Keys)) + cell(keysOf(move, kPlayer2Keys)) +
            cell(move.fullEnergy ? "full bar" : "none") + QStringLiteral("</tr>");
  }
  html += QStringLiteral("</table><p>F1 closes this list.</p>");
  return html;
}

MoveListWindow::MoveListWindow() {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Vantorra - moves"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  auto* label = new QLabel(text(), this);
  label->setObjectName(QStringLiteral("MoveList"));
  label->setTextFormat(Qt::RichText);
  label->setFocusPolicy(Qt::NoFocus);
  // A little smaller than the desktop's text: the list fits beside a centred game on a 1920-pixel display.
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * kFontScale);
  label->setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  adjustSize();
}

void MoveListWindow::toggleBeside(const QWidget& window) {
  if (isVisible()) {
    hide();
    return;
  }
  // Right of the game's window where there is room, otherwise left of it, otherwise over it.
  const QRect game = window.frameGeometry();
  QPoint at(game.right() + kGapPx, game.top());
  if (const QScreen* display = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen()) {
    const QRect room = display->availableGeometry();
    if (at.x() + width() > room.right()) at.setX(std::max(room.left(), game.left() - kGapPx - width()));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  }
  move(at);
  show();
}

}  // namespace vantorra::shell
