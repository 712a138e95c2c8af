#pragma once

#include <QMargins>
#include <QSettings>
#include <QSize>

namespace vantorra::shell {

// The zoom the player chose last, kept in the user's settings: 1 when none
// is kept or what is kept is not a zoom the game offers.
int rememberedZoom(const QSettings& settings);
void rememberZoom(QSettings& settings, int zoom);

// The wanted zoom, or the largest smaller one at which a window of the given
// size (at zoom 1) with the window manager's frame around it fits in the room;
// at least 1.
int zoomThatFits(int wanted, QSize window, QSize room, QMargins frame = {});

}  // namespace vantorra::shell
