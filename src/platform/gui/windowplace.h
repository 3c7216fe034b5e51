// Places of top-level windows as the settings files keep them: left and top edge, width and
// height of the outer frame that the window manager draws around the window. Until the
// window manager has framed a window, its frame is not known: the place given is kept and
// the inner size is corrected as soon as the frame appears, so that a place read from a
// file is written back unchanged.
#pragma once

#include <QRect>

class QWidget;

namespace tc {

// The window's outer frame: its frame geometry once the window manager has framed it,
// else the place last given with setOuterPlace (or its geometry when none was given).
QRect outerPlace(const QWidget* window);

// Moves and sizes the window so that its outer frame takes the place. The place is taken
// as it is; use placeOnScreen first for a place read from a file.
void setOuterPlace(QWidget* window, const QRect& place);

// The place moved, where needed, so that its top edge (the title bar) lies in the available
// area of a screen: the screen it overlaps most, else the primary screen. The size stays.
QRect placeOnScreen(const QRect& place);

}  // namespace tc
