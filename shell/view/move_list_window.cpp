#include "shell/view/move_list_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "control/move_list.h"
#include "training/frame_data.h"

namespace vantorra::shell {
namespace {

constexpr int kGapPx = 8;  // between the game's window and the list
constexpr double kFontScale = 0.85;

QString cell(const std::string& text, const char* tag = "td") {
  return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), QString::fromStdString(text).toHtmlEscaped());
}

// A move's frame data as the list shows it beside the move: worked out once,
// by playing every move in the game, the first time the list opens.
const training::FrameData* frameDataOf(const std::string& move) {
  static const std::vector<training::FrameData> table = training::computeFrameData();
  for (const training::FrameData& row : table) {
    if (row.move == move) return &row;
  }
  return nullptr;
}

constexpr const char* kFrameDataTitles[] = {"Move", "Startup", "Active", "Recovery", "On hit", "On block"};

// A move's frame data in one row; a move that does not land says so once across the row.
QString frameDataRow(const std::string& move) {
  const training::FrameData* row = frameDataOf(move);
  if (row == nullptr) return {};
  QString html = QStringLiteral("<tr>") + cell(move);
  const std::string startup = training::startupText(*row);
  if (startup == training::activeText(*row) && startup == training::onHitText(*row))
    return html + QStringLiteral("<td colspan=5>%1</td></tr>").arg(QString::fromStdString(startup).toHtmlEscaped());
  return html + cell(startup) + cell(training::activeText(*row)) + cell(training::recoveryText(*row)) +
         cell(training::onHitText(*row)) + cell(training::onBlockText(*row)) + QStringLiteral("</tr>");
}

}  // namespace

QString MoveListWindow::text() {
  using namespace control;
  QString html = QStringLiteral("<h3>Keys</h3><table cellspacing=0 cellpadding=2 border=1><tr>") + cell("", "th") +
                 cell("Player 1", "th") + cell("Player 2", "th") + QStringLiteral("</tr>");
  for (int i = 0; i < static_cast<int>(KeyRole::Count); ++i) {
    html += QStringLiteral("<tr>") + cell(std::string(kRoleNames[i])) + cell(keyName(kPlayer1Keys[i])) +
            cell(keyName(kPlayer2Keys[i])) + QStringLiteral("</tr>");
  }
  html += QStringLiteral(
      "</table><p>Punch and cut while ducking: a low cut; either kick while ducking: a low kick.</p>"
      "<h3>Special moves</h3><p>Forward and back are as each fighter faces. Press the keys of a row one after the "
      "other,<br>quickly, standing when the last comes.</p><table cellspacing=0 cellpadding=3 border=1><tr>");
  for (const char* title : {"Move", "Keys", "Player 1", "Player 2", "Energy needed"}) html += cell(title, "th");
  html += QStringLiteral("</tr>");
  for (const ListedMove& move : sequenceMoves()) {
    html += QStringLiteral("<tr>") + cell(std::string(catalogue::rowOf(move.move).shownAs)) + cell(rolesOf(move)) +
            cell(keysOf(move, kPlayer1Keys)) + cell(keysOf(move, kPlayer2Keys)) +
            cell(move.fullEnergy ? "full bar" : "none") + QStringLiteral("</tr>");
  }
  // Beside the keys the frame data would make the list too wide to stand beside the game.
  html += QStringLiteral(
      "</table><h3>Frame data</h3><p>In frames of 1/60 s, the press being frame 1; on hit and on block: how "
      "much sooner<br>the attacker can act again than the defender.</p>"
      // Tighter rows, so that the whole list stands on a 1024-pixel-high display.
      "<table cellspacing=0 cellpadding=1 border=1><tr>");
  for (const char* title : kFrameDataTitles) html += cell(title, "th");
  html += QStringLiteral("</tr>");
  for (const char* move : {"punch", "cut", "weak kick", "strong kick", "low cut", "low kick"})
    html += frameDataRow(move);
  for (const ListedMove& move : sequenceMoves()) html += frameDataRow(std::string(catalogue::rowOf(move.move).shownAs));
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

ListPlacement placeListBeside(const QRect& game, const QSize& list, const QRect& room) {
  // A list that must rise to fit keeps a gap above the display's bottom: its frame, known only once it
  // shows, may come out a little taller than the game's, which it was measured by.
  const int top = std::clamp(game.top(), room.top(), std::max(room.top(), room.bottom() + 1 - kGapPx - list.height()));
  const int rightOfGame = game.right() + 1 + kGapPx;
  if (rightOfGame + list.width() <= room.right() + 1) return {{rightOfGame, top}, std::nullopt};
  const int leftOfGame = game.left() - kGapPx - list.width();
  if (leftOfGame >= room.left()) return {{leftOfGame, top}, std::nullopt};
  const bool rightHasMore = room.right() - game.right() >= game.left() - room.left();
  if (game.width() + kGapPx + list.width() <= room.width()) {
    if (rightHasMore) {
      const int listX = room.right() + 1 - list.width();
      return {{listX, top}, QPoint(listX - kGapPx - game.width(), game.top())};
    }
    return {{room.left(), top}, QPoint(room.left() + list.width() + kGapPx, game.top())};
  }
  return {{rightHasMore ? room.right() + 1 - list.width() : room.left(), top}, std::nullopt};
}

void MoveListWindow::toggleBeside(QWidget& window) {
  if (isVisible()) {
    hide();
    return;
  }
  const QRect game = window.frameGeometry();
  // Before it first shows the list has no frame: it takes the game's.
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  const QSize list = frameGeometry().size() != size() ? frameGeometry().size() : size() + frame;
  const QScreen* display = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  const QRect room = display != nullptr ? display->availableGeometry() : QRect(game.topLeft(), list);
  const ListPlacement placed = placeListBeside(game, list, room);
  if (placed.game) {
    steppedAside_ = &window;
    steppedFrom_ = game.topLeft();
    window.move(*placed.game);
  }
  move(placed.list);
  show();
}

void MoveListWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The game goes back to where it stood.
  if (steppedAside_) steppedAside_->move(steppedFrom_);
  steppedAside_ = nullptr;
}

}  // namespace vantorra::shell
