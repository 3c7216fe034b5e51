// The application state and the collection are how the program is put together: the
// matching pass is handed the lists, the caches and the settings it reads, never them.
#include "application/appstate.h"
#include "application/collection.h"
#include "matching/matchpass.h"
