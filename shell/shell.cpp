#include "shell/shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QMessageBox>
#include <algorithm>
#include <iostream>

#include "shell/command_line.h"

namespace vantorra::shell {
namespace {

constexpr int kFrameMs = 16;  // the steps themselves follow the real clock, 1/60 s each
// A window manager's title bar: its icon and buttons beside the title, and room around them.
constexpr int kTitleBarExtrasPx = 150;

// A window manager writes the box's title beside its own buttons, often in a
// larger, bold font; a box only as wide as a short result would cut "Vantorra" to "V...".
void widenForTitle(QMessageBox& box) {
  QFont titleFont = box.font();
  titleFont.setBold(true);
  if (titleFont.pointSizeF() > 0) titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  const int wanted = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarExtrasPx;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
  }
}

}  // namespace

Shell::Shell(bool holdBackReleases, RepeatTiming repeatTiming)
    : game_(*this),
      fightWindow_(std::make_unique<ScreenWindow>(game_.stage().fight())),
      titleWindow_(std::make_unique<ScreenWindow>(game_.stage().title())),
      keyRepeater_(repeatTiming),
      zoomKeys_([this](ZoomStep step) { stepZoom(step); }) {
  clock_.start();
  for (ScreenWindow* window : {fightWindow_.get(), titleWindow_.get()}) {
    window->onClick = [this](stage::CommandButton& button) { click(button); };
    window->onClose = [this] {
      // The close box of either window ends the program: no screen runs on unseen.
      game_.stage().end();
      endProgram();
    };
  }
  if (QLineEdit* receiver = fightWindow_->keyReceiver()) {
    keys_ = std::make_unique<KeyRelay>(
        *receiver, clock_, holdBackReleases, [this](const KeyAction& action) { heard(action); },
        [this] {
          for (const KeyAction& up : keyRepeater_.releaseAll()) deliver(up);
        });
  }
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(kFrameMs);
  frameTimer_.callOnTimeout([this] { frame(); });
}

Shell::~Shell() {
  frameTimer_.stop();
  keys_.reset();
}

void Shell::start() {
  game_.launch();
  recorder_.roundStarted(game_.stage().clock().now());
  if (replay_) {
    replayingAhead_ = true;
    replayDueEvents(replay_->roundStart);
    replayingAhead_ = false;
  }
  pacer_ = FramePacer(clock_.nsecsElapsed());
  syncWindows();
  frameTimer_.start();
}

void Shell::setZoom(int zoom) {
  zoom = std::clamp(zoom, kSmallestZoom, kLargestZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  fightWindow_->setZoom(zoom);
  titleWindow_->setZoom(zoom);
  // The round goes on from where it was, not racing to catch up.
  pacer_.standStill(clock_.nsecsElapsed());
}

void Shell::stepZoom(ZoomStep step) {
  const int before = zoom_;
  switch (step) {
    case ZoomStep::In: setZoom(zoom_ + 1); break;
    case ZoomStep::Out: setZoom(zoom_ - 1); break;
    case ZoomStep::Reset: setZoom(kSmallestZoom); break;
  }
  if (zoom_ != before && onZoomChanged) onZoomChanged(zoom_);
}

void Shell::syncWindows() {
  if (ended_) return;
  fightWindow_->sync();
  titleWindow_->sync();
}

void Shell::heard(const KeyAction& action) {
  const std::optional<KeyAction> passed = action.down
                                              ? keyRepeater_.press(action.keyCode, action.shift, clock_.elapsed())
                                              : keyRepeater_.release(action.keyCode, action.shift);
  if (passed) deliver(*passed);
}

void Shell::deliver(const KeyAction& action) {
  if (replay_) return;  // a replay plays its own keys only
  waitingKeys_.push_back(action);
  deliverWaitingKeys();
}

void Shell::deliverWaitingKeys() {
  while (!waitingKeys_.empty() && !handlerRunning()) {
    const KeyAction action = waitingKeys_.front();
    waitingKeys_.pop_front();
    const stage::VirtualTime now = game_.stage().clock().now();
    if (action.down) {
      recorder_.keyDown(now, action.keyCode);
      game_.stage().keyDown(action.keyCode, action.shift);
    } else {
      recorder_.keyUp(now, action.keyCode);
      game_.stage().keyUp(action.keyCode, action.shift);
    }
  }
}

void Shell::click(stage::CommandButton& button) {
  if (!handlerRunning() && !replay_) {
    const stage::VirtualTime now = game_.stage().clock().now();
    recorder_.click(now, button.name());
    game_.stage().click(button);
    if (button.name() == kFightButton) recorder_.roundStarted(now);
  }
  syncWindows();
}

void Shell::step() {
  resultInStep_ = false;
  game_.stage().advance(stage::kUnitsPerFrame);
  // The round's recording ends with the step that decided it.
  if (resultInStep_ && recordings_ && !replay_) saveRecording();
}

void Shell::saveRecording() {
  QString error;
  const QString saved = recordings_->save(recorder_.script(game_.stage().clock().now()), error);
  if (saved.isEmpty()) std::cerr << "vantorra: the round is not recorded: " << error.toStdString() << '\n';
}

void Shell::writeDump() {
  const sim::Readable readable(game_, log_);
  std::string text;
  for (const std::string& name : readable.names()) text += name + '=' + readable.read(name).value_or("") + '\n';
  QFile file(dumpFile_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    std::cerr << "vantorra: cannot write " << dumpFile_.toStdString() << '\n';
  }
}

void Shell::replayDueEvents(std::size_t until) {
  // Input recorded before frame n reached the game before the step to frame n + 1.
  while (replayNext_ < until && !game_.stage().ended()) {
    const ReplayEvent& event = replay_->events[replayNext_];
    if (event.frame > frameNumber()) {
      if (!replayingAhead_) return;
      step();
      continue;
    }
    ++replayNext_;
    stage::Stage& stage = game_.stage();
    switch (event.kind) {
      case ReplayEvent::Kind::KeyDown: stage.keyDown(event.keyCode); break;
      case ReplayEvent::Kind::KeyUp: stage.keyUp(event.keyCode); break;
      case ReplayEvent::Kind::Click:
        for (stage::Screen* screen : {&stage.fight(), &stage.title()}) {
          auto* button = dynamic_cast<stage::CommandButton*>(screen->find(event.button));
          if (button != nullptr && screen->visible()) {
            stage.click(*button);
            break;
          }
        }
        break;
    }
  }
}

bool Shell::replayOver() {
  return replayNext_ == replay_->events.size() &&
         game_.stage().clock().now() >= replay_->endFrame * stage::kUnitsPerFrame;
}

void Shell::frame() {
  const std::int64_t now = clock_.nsecsElapsed();
  deliverWaitingKeys();
  if (keys_) keys_->expire();
  if (pads_) {
    for (const KeyAction& action : pads_->poll()) heard(action);
  }
  for (const KeyAction& repeat : keyRepeater_.poll(clock_.elapsed())) {
    // Repeats that fall due while a handler waits in the message box are dropped, not saved up.
    if (!handlerRunning()) deliver(repeat);
  }
  if (handlerRunning()) {
    pacer_.standStill(now);
  } else {
    for (int steps = pacer_.stepsDue(now); steps > 0 && !game_.stage().ended(); --steps) {
      if (replay_) {
        replayDueEvents(replay_->events.size());
        // A replay that ends mid-round leaves the game where it ended.
        if (replayOver()) break;
      }
      step();
    }
    if (replay_) replayDueEvents(replay_->events.size());
  }
  syncWindows();
}

void Shell::showMessage(const std::string& text) {
  // Only the judge opens a box: a result.
  log_.messages.push_back(text);
  resultInStep_ = true;
  if (!dumpFile_.isEmpty()) writeDump();
  if (replayingAhead_) return;
  // What the logic changed before the call is visible behind the box, and
  // the screens keep painting while it is open; the virtual clock stands still.
  syncWindows();
  QTimer painting;
  painting.setInterval(kFrameMs);
  painting.callOnTimeout([this] { syncWindows(); });
  painting.start();
  QWidget* parent = fightWindow_->isVisible()   ? fightWindow_.get()
                    : titleWindow_->isVisible() ? titleWindow_.get()
                                                : nullptr;
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantorra"), QString::fromStdString(text), QMessageBox::Ok,
                  parent);
  widenForTitle(box);
  if (parent != nullptr) {
    // Below the result label and above the fighters, so the announcement stays in view.
    box.adjustSize();
    const QRect area = parent->geometry();
    box.move(area.center().x() - box.width() / 2, area.top() + area.height() * 2 / 5);
  }
  box.exec();
}

void Shell::endProgram() {
  if (ended_) return;
  ended_ = true;
  log_.ended = true;
  frameTimer_.stop();
  fightWindow_->hide();
  titleWindow_->hide();
  QCoreApplication::exit(0);
}

}  // namespace vantorra::shell
