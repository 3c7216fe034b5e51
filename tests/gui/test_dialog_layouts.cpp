// Every dialog at a large font: the controls of each layout lie side by side inside their
// window, none over another, at the size the dialog opens with and when it is made larger.
#include <QApplication>
#include <QLayout>
#include <QtTest>
#include <functional>
#include <memory>

#include "application/appstate.h"
#include "configuration/configurations.h"
#include "configuration/gui/formconfig.h"
#include "configuration/gui/formstartconfiguration.h"
#include "dialogs/gui/smalldialogs.h"
#include "editing/gui/formedit.h"
#include "gui/helpers/guitest.h"
#include "matching/gui/forminitialisation.h"
#include "support/tempdir.h"
#include "tablefiles/gui/formtableinfo.h"

using namespace tc;

namespace {

// The widgets a layout places, nested layouts included.
void placedWidgets(QLayout* layout, std::vector<QWidget*>& widgets) {
    // Hidden widgets are left out, since a layout gives them no place and their old geometry could
    // look like an overlap. Spacers have neither a widget nor a layout and are passed by.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget()) {
            if (!widget->isHidden()) widgets.push_back(widget);
        } else if (QLayout* inner = item->layout()) {
            placedWidgets(inner, widgets);
        }
    }
}

// The first overlap or control outside its parent found in the window's layouts; empty
// when there is none.
QString layoutProblem(QWidget* window) {
    // Gathers the window's own layout and that of every visible widget inside it. Child windows
    // are left to themselves, as their controls are not placed in this one.
    std::vector<QLayout*> layouts;
    if (window->layout()) layouts.push_back(window->layout());
    for (QWidget* child : window->findChildren<QWidget*>())
        if (child->layout() && child->isVisible() && child->window() == window)
            layouts.push_back(child->layout());
    for (QLayout* layout : layouts) {
        std::vector<QWidget*> widgets;
        placedWidgets(layout, widgets);
        // A widget's geometry is given in its parent's coordinates, and so is this rectangle, so
        // the two can be compared directly.
        const QRect inside = layout->parentWidget()->rect();
        for (QWidget* widget : widgets) {
            // Controls without an object name are reported by their class, so the failure text
            // still says something.
            const QString name = widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                                                : widget->objectName();
            if (!inside.contains(widget->geometry()))
                return name + " runs outside " + layout->parentWidget()->objectName();
            // Rectangles that only touch do not intersect: a control over columns 0 to 9 and one
            // over 10 to 19 pass.
            for (QWidget* other : widgets)
                if (other != widget && widget->geometry().intersects(other->geometry()))
                    return name + " lies over " + other->objectName();
        }
    }
    return QString();
}

}  // namespace

class TestDialogLayouts : public QObject {
    Q_OBJECT

private slots:
    // Set for the whole application before any dialog is built, so each one is laid out with 16
    // points from the start. The old font is kept for cleanupTestCase to put back.
    void initTestCase() {
        normalFont_ = QApplication::font();
        QFont large = normalFont_;
        large.setPointSize(16);
        QApplication::setFont(large);
    }
    void cleanupTestCase() { QApplication::setFont(normalFont_); }

    // The name serves as row title and as the value by which the test chooses the dialog to build.
    void nothingOverlapsAtALargeFont_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"FormConfig", "FormStartConfiguration", "FormEdit", "FormTableInfo", "AboutBox", "FormLinks",
              "FormGetText", "FormShowText", "FormViewTextFile", "FormInitialisation"})
            QTest::newRow(name) << name;
    }

    void nothingOverlapsAtALargeFont() {
        QFETCH(QString, window);
        test::TempDir dir;
        AppState state;
        state.programDir = dir.path();
        state.configurations = std::make_unique<TConfigurations>(state.programDir);
        // Built for every row, as the table information dialog saves through it. It is declared
        // before shown and therefore destroyed after it, so the reference held by the callback
        // stays valid.
        TFormEdit edit(state, nullptr);
        std::unique_ptr<QWidget> shown;
        if (window == "FormConfig") shown = std::make_unique<TFormConfig>(state, nullptr);
        if (window == "FormStartConfiguration")
            shown = std::make_unique<TFormStartConfiguration>(state.start, state.configurationStore, nullptr);
        if (window == "FormTableInfo")
            shown = std::make_unique<TFormTableInfo>(
                state, [&edit](TableNode* entry) { return edit.saveEntryQuietly(entry); });
        if (window == "AboutBox") shown = std::make_unique<TAboutBox>(state.start);
        if (window == "FormLinks") shown = std::make_unique<TFormLinks>();
        if (window == "FormGetText") shown = std::make_unique<TFormGetText>();
        if (window == "FormShowText") shown = std::make_unique<TFormShowText>();
        if (window == "FormViewTextFile") shown = std::make_unique<TFormViewTextFile>();
        if (window == "FormInitialisation") shown = std::make_unique<TFormInitialisation>();
        // The edit dialog lives on the stack and the others in shown; the plain pointer treats
        // both alike and owns neither. A name that no branch knows leaves it null, and the check
        // below fails.
        QWidget* target = window == "FormEdit" ? static_cast<QWidget*>(&edit) : shown.get();
        QVERIFY(target);
        target->show();
        // Geometry is settled only once the window is on screen, so the first check waits for
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(target));
        QCOMPARE(layoutProblem(target), QString());
        target->resize(target->width() + 200, target->height() + 150);
        // Lets the layouts react to the new size; without it the second check could measure the
        // old positions.
        QApplication::processEvents();
        QCOMPARE(layoutProblem(target), QString());
        target->hide();
    }

private:
    QFont normalFont_;
};

TABLECRATE_GUI_TEST(TestDialogLayouts)
#include "test_dialog_layouts.moc"
