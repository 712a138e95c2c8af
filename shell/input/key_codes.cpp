/*
 * Translates Qt key codes and modifiers into the Windows virtual-key codes and shift bits the game
 * uses, and names the keys the text box edits with. Letters, digits and F1–F12 map by offset, the
 * rest through a table searched in order, and anything else yields 0.
 */
#include "shell/input/key_codes.h"

#include <QtCore/qnamespace.h>

#include "catalogue/keys.h"
#include "stage/controls.h"

namespace vantorra::shell {
namespace {

struct KeyRow {
  int qtKey;
  int virtualKey;
};

namespace keys = catalogue::keys;

// Keys whose codes differ between Qt and Windows; letters and digits share theirs.
// The game's own keys first, then the others the text box may see.
constexpr KeyRow kNamedKeys[] = {
    {Qt::Key_Left, keys::kLeft},
    {Qt::Key_Up, keys::kUp},
    {Qt::Key_Right, keys::kRight},
    {Qt::Key_Down, keys::kDown},
    {Qt::Key_Insert, keys::kInsert},
    {Qt::Key_Delete, keys::kDelete},
    {Qt::Key_Home, keys::kHome},
    {Qt::Key_End, keys::kEnd},
    {Qt::Key_PageUp, keys::kPageUp},
    {Qt::Key_PageDown, keys::kPageDown},
    {Qt::Key_Space, 32},
    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},
    {Qt::Key_Escape, 27},
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
};

constexpr int kVirtualF1 = 112;
constexpr int kFunctionKeys = 12;

}  // namespace

int virtualKeyFor(int qtKey) {
  // Qt::Key_C becomes 'C': the virtual-key codes of letters and digits are their uppercase
  // characters.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey - Qt::Key_A + 'A';
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey - Qt::Key_0 + '0';
  // F5 gives 112 + 4 = 116; F13 and beyond fall through to the table and get 0.
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) return qtKey - Qt::Key_F1 + kVirtualF1;
  for (const KeyRow& row : kNamedKeys) {
    if (row.qtKey == qtKey) return row.virtualKey;
  }
  return 0;
}

int shiftStateFor(int qtModifiers) {
  // Meta and any other modifier are ignored.
  int shift = stage::kNoShift;
  if (qtModifiers & Qt::ShiftModifier) shift |= stage::kShift;
  if (qtModifiers & Qt::ControlModifier) shift |= stage::kCtrl;
  if (qtModifiers & Qt::AltModifier) shift |= stage::kAlt;
  return shift;
}

bool textBoxKeepsKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete: return true;
    // Insert, the page keys and the digits are not kept.
    default: return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
  }
}

}  // namespace vantorra::shell
