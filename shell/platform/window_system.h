#pragma once

#include <QByteArray>
#include <QWidget>
#include <optional>

#include "shell/input/held_key_repeater.h"

// What the window needs of the window system beyond what Qt offers. The build
// links one implementation: X11's where its libraries are found, otherwise
// one that asks nothing and answers with the defaults.
namespace vantorra::shell::window_system {

// Whether the display Qt is about to open answers (asked before Qt opens it).
bool displayOpens();

// Asks the window system to report a held key as repeated presses and one
// release, instead of release/press pairs. True when it agreed.
bool reportRepeatsAsPresses();

// The desktop's auto-repeat delay and rate where the window system tells
// them; elsewhere 500 ms and 30 a second.
RepeatTiming desktopRepeatTiming();

// Asks the window manager to keep a top-level window where and as it is: no
// moving, resizing, minimising or maximising, the close box kept. Nothing
// happens where the window system has no such hints.
void keepInPlace(QWidget& window);

// The native window that a native event says was destroyed, or none.
std::optional<WId> destroyedWindow(const QByteArray& eventType, void* message);

}  // namespace vantorra::shell::window_system
