// The display windows name the model folders they include; the take-over of editing is not
// one of them, though the application they use does use editing: rejected, while the
// include of a named folder (the display's own settings) is not.
#include "display/settings.h"
#include "editing/takeover.h"
