// The program's two pictures: the main icon (taskbar, desktop entry) and the window's own icon.
#pragma once

#include <QIcon>

namespace geodatum {

// A globe over South America, 32 x 32 and 16 x 16.
QIcon MainIcon();

// Two ellipsoids and the shift between them, 32 x 32 and 16 x 16; shown in the title bar.
QIcon WindowIcon();

} // namespace geodatum
