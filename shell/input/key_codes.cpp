#include "shell/input/key_codes.h"

#include <QtCore/qnamespace.h>

#include "stage/controls.h"

namespace vantorra::shell {
namespace {

struct KeyRow {
  int qtKey;
  int virtualKey;
};

// Keys whose codes differ between Qt and Windows; letters and digits share theirs.
constexpr KeyRow kNamedKeys[] = {
    {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},   {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46}, {Qt::Key_Home, 36},   {Qt::Key_End, 35},     {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_Space, 32},  {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},   {Qt::Key_Escape, 27}, {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},     {Qt::Key_Shift, 16},  {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
};

constexpr int kVirtualF1 = 112;
constexpr int kFunctionKeys = 12;

}  // namespace

int virtualKeyFor(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey - Qt::Key_A + 'A';
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey - Qt::Key_0 + '0';
  if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys) return qtKey - Qt::Key_F1 + kVirtualF1;
  for (const KeyRow& row : kNamedKeys) {
    if (row.qtKey == qtKey) return row.virtualKey;
  }
  return 0;
}

int shiftStateFor(int qtModifiers) {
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
    default: return qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
  }
}

}  // namespace vantorra::shell
