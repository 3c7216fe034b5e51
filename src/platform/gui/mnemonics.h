// Keyboard access to menus: every menu title and menu item gets an underlined letter
// (Alt+letter on the menu bar, the letter in an open menu). A caption that names its own
// letter with "&" (a language file may do so) keeps it; the others are given the first free
// letter, preferring the first letters of their words. The shown words stay the captions'.
// And the keys that open a view's popup menu.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QEvent;
class QMenu;
class QMenuBar;

namespace tc {

// The letter a caption marks with "&" (not "&&"); a null character when none.
QChar markedLetter(const QString& caption);

// The captions with a letter marked in each that has none, distinct from the letters marked
// already (compared without regard to case). A caption without a free letter stays as it is.
QStringList withMnemonics(const QStringList& captions);

// Gives the visible items of the list their letters. Letters given earlier by this function
// are given afresh, so that a caption changed meanwhile (a language file, a toggled item)
// and the items shown now decide.
void giveMnemonics(const QList<QAction*>& items);

// Keeps the letters of the menu bar's menus up to date as menus are added, renamed, shown or
// hidden, and gives the items of each menu (and of its submenus) their letters whenever it
// opens.
void keepMnemonics(QMenuBar* menuBar);
// The same for a popup menu.
void keepMnemonics(QMenu* menu);

// Whether the event asks for the popup menu from the keyboard: the menu key (which the
// desktop may also turn into a context menu event of its own) or Shift+F10.
bool opensPopupMenu(const QEvent* event);

}  // namespace tc
