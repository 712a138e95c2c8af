/*
 * Checks the key translation helpers against tables. virtualKeyFor maps Qt keys to Windows
 * virtual-key codes and gives 0 for any key outside its table. shiftStateFor turns Qt modifiers
 * into the stage's shift flags. textBoxKeepsKey splits the mapped keys into those a text box uses
 * for editing and those it does not.
 */
#include "shell/input/key_codes.h"

#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include "stage/controls.h"

namespace vantorra::shell {
namespace {

// name labels a failing row, and virtualKey is the code expected for qtKey.
struct KeyCase {
  const char* name;
  int qtKey;
  int virtualKey;
};

// The eighteen keys of both players, then the rest of the table.
const KeyCase kCases[] = {
    {"Left", Qt::Key_Left, 37},     {"Right", Qt::Key_Right, 39},   {"Down", Qt::Key_Down, 40},
    {"Insert", Qt::Key_Insert, 45}, {"Delete", Qt::Key_Delete, 46}, {"Home", Qt::Key_Home, 36},
    {"End", Qt::Key_End, 35},       {"PageUp", Qt::Key_PageUp, 33}, {"PageDown", Qt::Key_PageDown, 34},
    {"A", Qt::Key_A, 65},           {"D", Qt::Key_D, 68},           {"S", Qt::Key_S, 83},
    {"R", Qt::Key_R, 82},           {"F", Qt::Key_F, 70},           {"T", Qt::Key_T, 84},
    {"G", Qt::Key_G, 71},           {"V", Qt::Key_V, 86},           {"B", Qt::Key_B, 66},
    {"Up", Qt::Key_Up, 38},         {"Z", Qt::Key_Z, 90},           {"0", Qt::Key_0, 48},
    {"9", Qt::Key_9, 57},           {"Space", Qt::Key_Space, 32},   {"Return", Qt::Key_Return, 13},
    {"Enter", Qt::Key_Enter, 13},   {"Escape", Qt::Key_Escape, 27}, {"F1", Qt::Key_F1, 112},
    {"F12", Qt::Key_F12, 123},
};

// Return and Enter both map to 13, so two Qt keys can share one code.
TEST(KeyCodes, MapsEveryKeyOfTheTableToItsWindowsCode) {
  for (const KeyCase& c : kCases) EXPECT_EQ(virtualKeyFor(c.qtKey), c.virtualKey) << c.name;
}

// The test expects 0 to mean "not a key the game hears" for each of these, from function keys past
// F12 and accented letters to Qt::Key_unknown.
TEST(KeyCodes, IgnoresKeysOutsideTheTable) {
  for (int qtKey : {int(Qt::Key_F13), int(Qt::Key_Menu), int(Qt::Key_Print), int(Qt::Key_Adiaeresis),
                    int(Qt::Key_unknown), int(Qt::Key_Exclam), int(Qt::Key_CapsLock)}) {
    // The key is printed in hex so a failure matches Qt's enum values.
    EXPECT_EQ(virtualKeyFor(qtKey), 0) << std::hex << qtKey;
  }
}

// Flags combine by bitwise or, so Control with Alt gives kCtrl | kAlt.
TEST(KeyCodes, ShiftStateCarriesShiftControlAndAlt) {
  EXPECT_EQ(shiftStateFor(Qt::NoModifier), stage::kNoShift);
  EXPECT_EQ(shiftStateFor(Qt::ShiftModifier), stage::kShift);
  EXPECT_EQ(shiftStateFor(Qt::ControlModifier | Qt::AltModifier), stage::kCtrl | stage::kAlt);
  // The keypad flag carries no shift state and gives kNoShift.
  EXPECT_EQ(shiftStateFor(Qt::KeypadModifier), stage::kNoShift);
}

// The key relay tests show that kept keys are edited and never reach the parent widget.
TEST(KeyCodes, TextBoxKeepsArrowsEditingKeysAndLetters) {
  for (int qtKey : {int(Qt::Key_Left), int(Qt::Key_Up), int(Qt::Key_Home), int(Qt::Key_End), int(Qt::Key_Delete),
                    int(Qt::Key_A), int(Qt::Key_Z)}) {
    EXPECT_TRUE(textBoxKeepsKey(qtKey)) << std::hex << qtKey;
  }
  // These are the keys the box does not keep. Tab, a digit and F1 are among them, so the tables
  // here cover only these sample keys.
  for (int qtKey : {int(Qt::Key_Insert), int(Qt::Key_PageUp), int(Qt::Key_Return), int(Qt::Key_Escape),
                    int(Qt::Key_Tab), int(Qt::Key_5), int(Qt::Key_F1)}) {
    EXPECT_FALSE(textBoxKeepsKey(qtKey)) << std::hex << qtKey;
  }
}

}  // namespace
}  // namespace vantorra::shell
