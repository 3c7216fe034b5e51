// A display sees the main window through DisplayHost only: the main window's own header is
// above the display windows' reach, while a window folder below them is not.
#include "display/gui/displayhost.h"
#include "mainwindow/gui/formmain.h"
#include "platform/gui/qtext.h"
