/*
 * Tests KeyRelay, which sits on a QLineEdit and passes the keys it maps to a game listener as
 * KeyActions. The fixture gives the line edit a parent window and watches that window for key
 * events. key() sends synthetic press and release events with a chosen timestamp and auto-repeat
 * flag. makeRelay picks whether releases are held back to pair them with a repeat press. The tests
 * check which keys are typed, heard or passed on, how repeat pairs collapse, and what focus loss
 * does.
 */
#include "shell/input/key_relay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace vantorra::shell {
namespace {

// Counts the key events that reach a widget.
class KeyWatcher : public QObject {
 public:
  // The number of key presses and releases that reached the watched object.
  int seen = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) ++seen;
    // Returning false lets each event go on, so the watcher only counts.
    return false;
  }
};

class KeyRelayTest : public ::testing::Test {
 protected:
  // The line edit is a child of window_, so key events it does not accept propagate to the window,
  // where parentWatcher_ sees them.
  KeyRelayTest() : edit_(new QLineEdit(&window_)) {
    clock_.start();
    window_.installEventFilter(&parentWatcher_);
  }

  // With holdBack true, a release is held until a later event shows whether it was half of an
  // auto-repeat pair.
  void makeRelay(bool holdBack) {
    relay_ = std::make_unique<KeyRelay>(
        *edit_, clock_, holdBack, [this](const KeyAction& a) { heard_.push_back(a); }, [this] { ++focusLost_; });
  }

  void key(QEvent::Type type, int qtKey, const QString& text = {}, std::uint64_t timestamp = 0,
           bool autoRepeat = false) {
    QKeyEvent event(type, qtKey, Qt::NoModifier, text, autoRepeat);
    // Release/press pairs that share this timestamp are what the relay treats as repeats.
    event.setTimestamp(timestamp);
    QApplication::sendEvent(edit_, &event);
  }

  // Declared before relay_, so it is destroyed after the relay that refers to its child line edit.
  QWidget window_;
  QLineEdit* edit_;
  QElapsedTimer clock_;
  KeyWatcher parentWatcher_;
  std::unique_ptr<KeyRelay> relay_;
  std::vector<KeyAction> heard_;
  int focusLost_ = 0;
};

// The letter is heard as code 65 pressed and then released, and it is still typed into the box.
TEST_F(KeyRelayTest, ALetterReachesTheGameAndIsTypedButGoesNoFurther) {
  makeRelay(false);
  key(QEvent::KeyPress, Qt::Key_A, "a");
  key(QEvent::KeyRelease, Qt::Key_A, "a");
  EXPECT_EQ(heard_, (std::vector<KeyAction>{{true, 65, 0}, {false, 65, 0}}));
  EXPECT_EQ(edit_->text(), QStringLiteral("a"));
  EXPECT_EQ(parentWatcher_.seen, 0);
}

// With the cursor at 1 in "abc", Delete removes "b", Left moves to 0 and End moves to 2 in "ac".
// Up and Down are heard too, but nothing reaches the window.
TEST_F(KeyRelayTest, ArrowsAndEditingKeysStillEditButNeverReachTheParent) {
  makeRelay(false);
  edit_->setText("abc");
  edit_->setCursorPosition(1);
  key(QEvent::KeyPress, Qt::Key_Delete);
  EXPECT_EQ(edit_->text(), QStringLiteral("ac"));
  key(QEvent::KeyPress, Qt::Key_Left);
  EXPECT_EQ(edit_->cursorPosition(), 0);
  key(QEvent::KeyPress, Qt::Key_End);
  EXPECT_EQ(edit_->cursorPosition(), 2);
  key(QEvent::KeyPress, Qt::Key_Up);    // a text box has no use for it
  key(QEvent::KeyPress, Qt::Key_Down);  // nor for this
  EXPECT_EQ(parentWatcher_.seen, 0);
  EXPECT_EQ(heard_,
            (std::vector<KeyAction>{{true, 46, 0}, {true, 37, 0}, {true, 35, 0}, {true, 38, 0}, {true, 40, 0}}));
}

// The digit 5 is heard as 53 and is still typed.
TEST_F(KeyRelayTest, OtherMappedKeysReachTheGameAndGoOnAsUsual) {
  makeRelay(false);
  key(QEvent::KeyPress, Qt::Key_PageUp);
  key(QEvent::KeyPress, Qt::Key_5, "5");
  EXPECT_EQ(heard_, (std::vector<KeyAction>{{true, 33, 0}, {true, 53, 0}}));
  EXPECT_EQ(edit_->text(), QStringLiteral("5"));
}

// Keys outside the table are not heard, but the box still handles them.
TEST_F(KeyRelayTest, KeysOutsideTheTableAreNotHeard) {
  makeRelay(false);
  key(QEvent::KeyPress, Qt::Key_Menu);
  key(QEvent::KeyPress, Qt::Key_Exclam, "!");
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(edit_->text(), QStringLiteral("!"));
}

// The loop sends pairs at 533, 566, 599, 632, 665 and 698, six in all, and only the even ones are
// flagged as auto-repeat. One press plus six repeats gives seven downs. The release at 900 comes
// out when S is pressed at 950, before S's own press, making nine actions.
TEST_F(KeyRelayTest, AutoRepeatPairsBecomeKeyDownsWithOneKeyUp) {
  makeRelay(true);
  key(QEvent::KeyPress, Qt::Key_Down, {}, 500);
  for (std::uint64_t t = 533; t < 700; t += 33) {
    key(QEvent::KeyRelease, Qt::Key_Down, {}, t, t % 2 == 0);  // some unmarked
    key(QEvent::KeyPress, Qt::Key_Down, {}, t, t % 2 == 0);
  }
  key(QEvent::KeyRelease, Qt::Key_Down, {}, 900);
  key(QEvent::KeyPress, Qt::Key_S, "s", 950);  // the next event lets the held-back release out
  ASSERT_EQ(heard_.size(), 9u);
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(heard_[i], (KeyAction{true, 40, 0})) << i;
  EXPECT_EQ(heard_[7], (KeyAction{false, 40, 0}));
}

// The held-back release of S is dropped on focus loss. Down is no longer counted as down
// afterwards, so its late release and expire() add nothing.
TEST_F(KeyRelayTest, LosingTheFocusIsToldAndForgetsTheKeysStillDown) {
  makeRelay(true);
  key(QEvent::KeyPress, Qt::Key_Down, {}, 10);
  key(QEvent::KeyPress, Qt::Key_S, "s", 20);
  key(QEvent::KeyRelease, Qt::Key_S, "s", 30);  // held back, waiting for a pairing press
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(edit_, &focusOut);
  EXPECT_EQ(focusLost_, 1);
  // The listener releases every key itself: no late release follows from the relay.
  key(QEvent::KeyRelease, Qt::Key_Down, {}, 40);
  relay_->expire();
  EXPECT_EQ(heard_, (std::vector<KeyAction>{{true, 40, 0}, {true, 83, 0}}));
}

}  // namespace
}  // namespace vantorra::shell
