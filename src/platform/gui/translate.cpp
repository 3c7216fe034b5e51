#include "platform/gui/translate.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

#include "platform/gui/qtext.h"

namespace tc {

namespace {

// Components that carry a Caption: buttons (also check and radio buttons), labels, group
// boxes, menu items and menus.
void translateCaption(QObject* object, const std::string& window, const std::string& component,
                      const LanguageFile& file) {
    bool hasCaption = qobject_cast<QAbstractButton*>(object) || qobject_cast<QLabel*>(object) ||
                      qobject_cast<QGroupBox*>(object) || qobject_cast<QAction*>(object) ||
                      qobject_cast<QMenu*>(object);
    if (!hasCaption) return;
    std::optional<std::string> caption = file.componentCaption(window, component);
    if (!caption) return;
    QString text = qStringFromStored(*caption);
    if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(object))
        menu->setTitle(text);
}

// Components that carry a Hint: widgets and menu items.
void translateHint(QObject* object, const std::string& window, const std::string& component,
                   const LanguageFile& file) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* action = qobject_cast<QAction*>(object);
    if (!widget && !action) return;
    std::optional<std::string> hint = file.componentHint(window, component);
    if (!hint) return;
    if (widget)
        widget->setToolTip(qStringFromStored(*hint));
    else
        action->setToolTip(qStringFromStored(*hint));
}

// Text fields: each line they hold may be replaced, none added.
void translateLines(QObject* object, const std::string& window, const std::string& component,
                    const LanguageFile& file) {
    auto* textEdit = qobject_cast<QTextEdit*>(object);
    auto* plainEdit = qobject_cast<QPlainTextEdit*>(object);
    if (!textEdit && !plainEdit) return;
    QString content = textEdit ? textEdit->toPlainText() : plainEdit->toPlainText();
    if (content.isEmpty()) return;
    QStringList lines = content.split('\n');
    bool changed = false;
    for (int n = 0; n < lines.size(); ++n) {
        std::optional<std::string> line = file.componentLine(window, component, n);
        if (!line) continue;
        lines[n] = qStringFromStored(*line);
        changed = true;
    }
    if (!changed) return;
    if (textEdit)
        textEdit->setPlainText(lines.join('\n'));
    else
        plainEdit->setPlainText(lines.join('\n'));
}

// Drop-down lists: each item they hold may be replaced, none added.
void translateItems(QObject* object, const std::string& window, const std::string& component,
                    const LanguageFile& file) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (!combo) return;
    for (int n = 0; n < combo->count(); ++n) {
        std::optional<std::string> item = file.componentItem(window, component, n);
        if (item) combo->setItemText(n, qStringFromStored(*item));
    }
}

// The window a component belongs to: the nearest window among the component and its
// parents. Menus pop up as windows of their own but belong to the window that holds them.
const QWidget* owningWindow(const QObject* component) {
    for (const QObject* object = component; object; object = object->parent()) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (widget && widget->isWindow() && widget->windowType() != Qt::Popup) return widget;
    }
    return nullptr;
}

}  // namespace

void translateWindows(const std::vector<QWidget*>& windows, const LanguageFile& file) {
    for (QWidget* windowWidget : windows) {
        if (!windowWidget) continue;
        const std::string window = windowWidget->objectName().toStdString();
        if (window.empty()) continue;
        if (std::optional<std::string> caption = file.windowCaption(window))
            windowWidget->setWindowTitle(qStringFromStored(*caption));
        // Replacing a text field's lines rebuilds the field's inner objects: hold every
        // component weakly so that one removed meanwhile is passed over.
        QList<QPointer<QObject>> components;
        // A window's section names its own controls only, not those of the windows it
        // holds (the dialogs are children of the main window).
        for (QObject* object : windowWidget->findChildren<QObject*>())
            if (!object->objectName().isEmpty() && owningWindow(object) == windowWidget)
                components.append(object);
        for (const QPointer<QObject>& object : components) {
            if (!object) continue;
            const QString name = object->objectName();
            // Qt names its own helper objects "qt_..."; they are no components of ours.
            if (name.isEmpty() || name.startsWith("qt_")) continue;
            const std::string component = name.toStdString();
            translateCaption(object.data(), window, component, file);
            translateHint(object.data(), window, component, file);
            translateLines(object.data(), window, component, file);
            translateItems(object.data(), window, component, file);
        }
    }
}

}  // namespace tc
