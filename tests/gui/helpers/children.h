// The controls of a window found by their object names, as the language files address
// them: child<QListWidget>(window, "ListBox"). A name that the window does not have, or has
// twice, stops the test with a message that names it.
#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <initializer_list>
#include <memory>

namespace tc::test {

namespace detail {

// The objects of type T named `name` below `parent`. Dialogs and other windows that are
// children of the window hold their own controls and are not entered; menus are part of
// the window.
template <typename T>
void collectNamed(const QObject* parent, const QString& name, QList<T*>& found) {
    for (QObject* object : parent->children()) {
        if (object->objectName() == name)
            if (T* typed = dynamic_cast<T*>(object)) found.append(typed);
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget)) continue;
        collectNamed(object, name, found);
    }
}

}  // namespace detail

template <typename T = QWidget>
T* child(const QObject* window, const char* name) {
    if (!window) qFatal("looking for \"%s\" in a window that does not exist", name);
    QList<T*> found;
    detail::collectNamed(window, QString::fromLatin1(name), found);
    const QByteArray windowName = window->objectName().toUtf8();
    if (found.isEmpty())
        qFatal("window \"%s\" has no control \"%s\" of the type the test expects", windowName.constData(),
               name);
    if (found.size() > 1)
        qFatal("window \"%s\" has %d controls named \"%s\"", windowName.constData(), int(found.size()), name);
    return found.first();
}

// A control that may live in any of several windows (a display moves the preview
// pictures into separate windows); it must be in exactly one of them. Null windows are
// left out.
template <typename T = QWidget>
T* child(std::initializer_list<const QObject*> windows, const char* name) {
    QList<T*> found;
    for (const QObject* window : windows)
        if (window) detail::collectNamed(window, QString::fromLatin1(name), found);
    if (found.isEmpty())
        qFatal("none of the windows has a control \"%s\" of the type the test expects", name);
    if (found.size() > 1) qFatal("the windows have %d controls named \"%s\"", int(found.size()), name);
    return found.first();
}

template <typename T = QWidget>
T* child(const QObject& window, const char* name) {
    return child<T>(&window, name);
}

template <typename T = QWidget, typename Window>
T* child(const std::unique_ptr<Window>& window, const char* name) {
    return child<T>(window.get(), name);
}

}  // namespace tc::test
