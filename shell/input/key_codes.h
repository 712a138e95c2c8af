#pragma once

namespace vantorra::shell {

// The Windows virtual-key code the game expects for a Qt key code (Qt::Key),
// or 0 for a key the game never hears.
int virtualKeyFor(int qtKey);

// The shift state bits of stage::ShiftMask for Qt keyboard modifiers (Qt::KeyboardModifiers).
int shiftStateFor(int qtModifiers);

// Keys the text box takes for itself before any parent widget may act on them
// (arrows, Home, End, Delete and the letters); it still edits its text with them.
bool textBoxKeepsKey(int qtKey);

}  // namespace vantorra::shell
