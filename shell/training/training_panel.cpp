/*
 * Draws the training panel, a window of its own under the fight. Player 1's and Player 2's recent
 * inputs appear in columns at left and right, with the frame meter and advantage between them.
 * Below come a status line and two lines of key help. It only reads the room and the driver, and
 * the slot it describes is the one the driver last passed with setSlot.
 */
#include "shell/training/training_panel.h"

#include <QPainter>

#include "shell/training/training_driver.h"
#include "stage/color.h"

namespace vantorra::shell {
namespace {

// Each cell is 9 px wide but filled 8 wide, leaving one background column between frames.
constexpr int kCellPx = 9;  // one frame of the meter
constexpr int kRowPx = 16;  // a line of text
constexpr int kMarginPx = 8;
// Rows per player's input list; rows past the tenth are not drawn.
constexpr int kInputRows = 10;

QColor colorOf(stage::Color c) { return QColor(stage::redOf(c), stage::greenOf(c), stage::blueOf(c)); }

// The meter's colours are the fight's own: its bars, its clock and its ground.
QColor colorOf(training::FrameState state) {
  switch (state) {
    case training::FrameState::Free: return QColor(64, 64, 64);
    case training::FrameState::Startup: return colorOf(stage::colors::kGreen);
    case training::FrameState::Active: return colorOf(stage::colors::kRed);
    case training::FrameState::Recovery: return colorOf(stage::colors::kBlue);
    case training::FrameState::Stun: return colorOf(stage::colors::kYellow);
  }
  // A value outside the listed states draws black.
  return Qt::black;
}

QString cueName(std::optional<training::ReversalCue> cue) {
  if (!cue) return QStringLiteral("off");
  switch (*cue) {
    case training::ReversalCue::Hit: return QStringLiteral("after a hit");
    case training::ReversalCue::Block: return QStringLiteral("after a block");
    case training::ReversalCue::GetUp: return QStringLiteral("after getting up");
  }
  return {};
}

}  // namespace

TrainingPanel::TrainingPanel(const training::Room& room, const TrainingDriver& driver) : room_(room), driver_(driver) {
  // A top-level window whose title bar has no minimise, maximise or close buttons, since
  // CustomizeWindowHint keeps only the hints given.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Vantorra - training"));
  // Showing and repainting never take focus from the fight window, so keys keep going to the game.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  // Width is 16 px of margins, 540 for 60 meter cells and 300 for two 150 px input columns, 856 in
  // all. Height is 16 px of margins plus 16 text rows, 272 in all.
  setFixedSize(2 * kMarginPx + 60 * kCellPx + 2 * 150, 2 * kMarginPx + (kInputRows + 6) * kRowPx);
}

QString TrainingPanel::statusLine() const {
  // An empty slot reads, for example, "Slot 2: empty, reversal off"; a recorded one gives its
  // length in frames.
  QString status = QStringLiteral("Dummy: %1   Slot %2: %3, reversal %4")
                       .arg(QString::fromLatin1(training::nameOf(room_.dummy()).data(),
                                                static_cast<int>(training::nameOf(room_.dummy()).size())))
                       .arg(slot_)
                       .arg(room_.slot(slot_).empty() ? QStringLiteral("empty")
                                                      : QStringLiteral("%1 frames").arg(room_.slot(slot_).length))
                       .arg(cueName(room_.reversal(slot_)));
  // The recording, playing and speed parts appear only while they apply, speed only when slower
  // than every frame.
  if (room_.recording()) status += QStringLiteral("   RECORDING slot %1").arg(room_.recordingSlot());
  if (room_.playingSlot() > 0) status += QStringLiteral("   playing slot %1").arg(room_.playingSlot());
  if (driver_.slowness() > 1) status += QStringLiteral("   speed 1/%1").arg(driver_.slowness());
  return status;
}

void TrainingPanel::paintInputs(QPainter& painter, int player, QRect area) const {
  painter.setPen(colorOf(stage::colors::kWhite));
  // drawText's y is the baseline, so placing it 4 px above the row's bottom keeps descenders
  // inside the row.
  painter.drawText(area.left(), area.top() + kRowPx - 4, QStringLiteral("Player %1").arg(player));
  int y = area.top() + 2 * kRowPx - 4;
  int shown = 0;
  for (const training::InputDisplay::Row& row : room_.inputs(player).rows()) {
    // Only the first kInputRows rows the display gives are drawn.
    if (++shown > kInputRows) break;
    painter.setPen(colorOf(stage::colors::kYellow));
    painter.drawText(area.left(), y, QString::number(row.frames));
    painter.setPen(colorOf(stage::colors::kWhite));
    // The frame count is drawn in yellow and the keys held in white, 36 px to its right.
    painter.drawText(area.left() + 36, y, QString::fromStdString(training::InputDisplay::heldText(row.held)));
    y += kRowPx;
  }
}

void TrainingPanel::paintMeter(QPainter& painter, QRect area) const {
  painter.setPen(colorOf(stage::colors::kWhite));
  const auto advantage = room_.meter().advantage();
  painter.drawText(
      area.left(), area.top() + kRowPx - 4,
      advantage
          ? QStringLiteral("Advantage: %1%2").arg(*advantage > 0 ? QStringLiteral("+") : QString()).arg(*advantage)
          : QStringLiteral("Advantage: -"));
  for (int player = 1; player <= 2; ++player) {
    // Player 1's row sits one text row below the heading, and Player 2's sits one cell plus 4 px
    // lower.
    const int top = area.top() + kRowPx + (player - 1) * (kCellPx + 4);
    int x = area.left();
    for (training::FrameState state : room_.meter().row(player)) {
      painter.fillRect(x, top, kCellPx - 1, kCellPx, colorOf(state));
      x += kCellPx;
    }
  }
}

void TrainingPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colorOf(stage::colors::kBlack));
  const int inputsWidth = 150;
  const int inputsHeight = (kInputRows + 1) * kRowPx;
  paintInputs(painter, 1, QRect(kMarginPx, kMarginPx, inputsWidth, inputsHeight));
  paintInputs(painter, 2, QRect(width() - kMarginPx - inputsWidth + 20, kMarginPx, inputsWidth, inputsHeight));
  // The meter fills the space between the columns, 60 cells wide and three text rows high.
  paintMeter(painter, QRect(kMarginPx + inputsWidth, kMarginPx, 60 * kCellPx, 3 * kRowPx));
  painter.setPen(colorOf(stage::colors::kWhite));
  const int bottom = height() - kMarginPx;
  // The bottom three lines sit with their baselines 3, 2 and 1 rows above the bottom margin.
  painter.drawText(kMarginPx, bottom - 3 * kRowPx, statusLine());
  painter.setPen(colorOf(stage::colors::kYellow));
  painter.drawText(kMarginPx, bottom - 2 * kRowPx,
                   QStringLiteral("F2 dummy  F3 record/stop  F4 play once  F5 loop  F6 random  F7 reversal  1-4 slot"));
  painter.drawText(kMarginPx, bottom - kRowPx,
                   QStringLiteral("F8 position (+Left/Right: edge)  F9/F10 save/load 1  F11/F12 save/load 2  5 slow  "
                                  "6 step (paused)"));
}

}  // namespace vantorra::shell
