#include "platform/gui/mnemonics.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QVariant>

namespace tc {

namespace {

// The caption a letter was given to, and the caption it was given (kept on the item).
const char* kPlainCaption = "tcPlainCaption";
const char* kGivenCaption = "tcGivenCaption";
// Set on a menu whose items get their letters when it opens, and on a menu bar that keeps
// the letters of its menus.
const char* kKeptMenu = "tcMnemonicsKept";

bool isLetter(QChar c) { return c.isLetterOrNumber(); }

// The caption with every "&" that marks no letter written as "&&", so that it shows as "&".
QString escapedAmpersands(const QString& caption) {
    QString result;
    result.reserve(caption.size() + 2);
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c != QLatin1Char('&')) {
            result += c;
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            result += QLatin1String("&&");
            ++i;
        } else {
            result += QLatin1String("&&");
        }
    }
    return result;
}

// The caption with "&" before the first free letter, preferring the first letters of words;
// the caption unchanged when every letter is taken. used receives the letter given.
QString markFreeLetter(const QString& caption, QSet<QChar>& used) {
    const QString escaped = escapedAmpersands(caption);
    // The places of the shown characters in the escaped caption ("&&" shows one "&").
    QList<int> places;
    for (int i = 0; i < escaped.size(); ++i) {
        places.append(i);
        if (escaped[i] == QLatin1Char('&')) ++i;
    }
    auto free = [&](int place) {
        const QChar c = escaped[place];
        return isLetter(c) && !used.contains(c.toLower());
    };
    int chosen = -1;
    for (int n = 0; n < places.size() && chosen < 0; ++n) {
        const bool wordStart = n == 0 || !isLetter(escaped[places[n - 1]]);
        if (wordStart && free(places[n])) chosen = places[n];
    }
    for (int n = 0; n < places.size() && chosen < 0; ++n)
        if (free(places[n])) chosen = places[n];
    if (chosen < 0) return caption;
    used.insert(escaped[chosen].toLower());
    return escaped.left(chosen) + QLatin1Char('&') + escaped.mid(chosen);
}

bool takesLetter(const QAction* item) {
    return item && item->isVisible() && !item->isSeparator() && !item->text().isEmpty();
}

// The item's caption without a letter this file gave it.
QString ownCaption(const QAction* item) {
    const QVariant given = item->property(kGivenCaption);
    if (given.isValid() && given.toString() == item->text()) return item->property(kPlainCaption).toString();
    return item->text();
}

// Gives the letters of a menu bar's menus while it is told of changes to them.
class MenuBarLetters : public QObject {
public:
    explicit MenuBarLetters(QMenuBar* menuBar) : QObject(menuBar), menuBar_(menuBar) {
        menuBar->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == menuBar_ &&
            (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged ||
             event->type() == QEvent::ActionRemoved))
            refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    void refresh() {
        // Giving a letter changes a caption, which tells the menu bar again.
        if (refreshing_ || !menuBar_) return;
        refreshing_ = true;
        const QList<QAction*> menus = menuBar_->actions();
        giveMnemonics(menus);
        for (QAction* item : menus)
            if (item->menu()) keepMnemonics(item->menu());
        refreshing_ = false;
    }

    QPointer<QMenuBar> menuBar_;
    bool refreshing_ = false;
};

}  // namespace

QChar markedLetter(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (isLetter(caption[i + 1])) return caption[i + 1];
    }
    return QChar();
}

QStringList withMnemonics(const QStringList& captions) {
    QSet<QChar> used;
    for (const QString& caption : captions)
        if (const QChar letter = markedLetter(caption); !letter.isNull()) used.insert(letter.toLower());
    QStringList result;
    result.reserve(captions.size());
    for (const QString& caption : captions)
        result.append(markedLetter(caption).isNull() ? markFreeLetter(caption, used) : caption);
    return result;
}

void giveMnemonics(const QList<QAction*>& items) {
    QList<QAction*> lettered;
    QStringList captions;
    for (QAction* item : items) {
        if (!takesLetter(item)) continue;
        lettered.append(item);
        captions.append(ownCaption(item));
    }
    const QStringList given = withMnemonics(captions);
    for (int n = 0; n < lettered.size(); ++n) {
        QAction* item = lettered[n];
        item->setProperty(kPlainCaption, captions[n]);
        item->setProperty(kGivenCaption, given[n]);
        if (item->text() != given[n]) item->setText(given[n]);
    }
}

void keepMnemonics(QMenuBar* menuBar) {
    if (!menuBar || menuBar->property(kKeptMenu).toBool()) return;
    menuBar->setProperty(kKeptMenu, true);
    new MenuBarLetters(menuBar);
}

bool opensPopupMenu(const QEvent* event) {
    if (event->type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void keepMnemonics(QMenu* menu) {
    if (!menu || menu->property(kKeptMenu).toBool()) return;
    menu->setProperty(kKeptMenu, true);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        const QList<QAction*> items = menu->actions();
        giveMnemonics(items);
        for (QAction* item : items)
            if (item->menu()) keepMnemonics(item->menu());
    });
}

}  // namespace tc
