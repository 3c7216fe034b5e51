// Model code never reaches a window, not even one of a folder it may use.
#include "editing/edit.h"
#include "mainwindow/gui/formmain.h"
