// Window texts from a language file: captions, hints, lines of text fields and items of
// drop-down lists, on a small window and on the configuration dialogs.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QtTest>

#include "application/appstate.h"
#include "configuration/gui/formconfig.h"
#include "configuration/gui/formstartconfiguration.h"
#include "core/language.h"
#include "gui/helpers/children.h"
#include "gui/helpers/guitest.h"
#include "platform/gui/translate.h"

using tc::test::child;

namespace {

// Sets the object name by which the language file addresses the component and hands back the same
// pointer with its own type, so a member is created, named and assigned in one statement.
// Ownership comes from the parent passed to the component's constructor.
template <typename T>
T* named(QObject* parent, const char* name, T* object) {
    object->setObjectName(name);
    Q_UNUSED(parent);
    return object;
}

// A window with one component of each kind the language file can reach.
struct SampleWindow {
    // Parent of every component below, so its destructor deletes them and the raw pointers need no
    // delete.
    QDialog window;
    QPushButton* button;
    QLabel* label;
    QCheckBox* check;
    QRadioButton* radio;
    QGroupBox* group;
    QAction* action;
    QMenu* menu;
    QTextEdit* memo;
    QPlainTextEdit* plain;
    QComboBox* combo;
    QLineEdit* edit;

    SampleWindow() {
        // The object name serves twice in the language file: as the section, [FormSample], and as
        // the first part of each key, as in FormSample.ButtonClose.Caption.
        window.setObjectName("FormSample");
        window.setWindowTitle("Sample");
        button = named(&window, "ButtonClose", new QPushButton("OK", &window));
        label = named(&window, "LabelName", new QLabel("Name:", &window));
        check = named(&window, "CheckBoxKeep", new QCheckBox("Keep", &window));
        radio = named(&window, "RadioButtonA", new QRadioButton("A", &window));
        group = named(&window, "GroupBoxTypes", new QGroupBox("Types", &window));
        action = named(&window, "menuItemExit", new QAction("Exit", &window));
        menu = named(&window, "menuHelp", new QMenu("Help", &window));
        memo = named(&window, "RichEditText", new QTextEdit(&window));
        // The counts matter: with three lines here and two items in the combo box, the tests can
        // address lines[3] and items[2], just past the end.
        memo->setPlainText("first\nsecond\nthird");
        plain = named(&window, "Memo", new QPlainTextEdit(&window));
        plain->setPlainText("one\ntwo");
        combo = named(&window, "ComboBoxType", new QComboBox(&window));
        combo->addItems({"None", "Simple Login"});
        edit = named(&window, "EditName", new QLineEdit("typed", &window));
        // A known hint, so that a test can tell a kept hint from a cleared one.
        button->setToolTip("old hint");
    }
};

tc::LanguageFile pack(const char* text) { return tc::LanguageFile::parse(text); }

}  // namespace

class TestTranslate : public QObject {
    Q_OBJECT

private slots:
    // One key for each kind of component, along with two that must have no effect: a caption for a
    // text field and one for a component that does not exist.
    void captionsAndHints() {
        SampleWindow s;
        tc::LanguageFile file = pack(
            "[FormSample]\r\n"
            "FormSample.Caption=Beispiel\r\n"
            "FormSample.ButtonClose.Caption=Schlie\xdf"
            "en\r\n"  // Windows-1252 sharp s
            "FormSample.ButtonClose.Hint=Schliesst das Fenster\r\n"
            "FormSample.LabelName.Caption=Name des Tisches:\r\n"
            "formsample.checkboxkeep.caption=Behalten\r\n"  // keys compare without regard to case
            "FormSample.RadioButtonA.Caption=Erste\r\n"
            "FormSample.GroupBoxTypes.Caption=Typen\r\n"
            "FormSample.menuItemExit.Caption=Beenden\r\n"
            "FormSample.menuItemExit.Hint=Programm beenden\r\n"
            "FormSample.menuHelp.Caption=Hilfe\r\n"
            "FormSample.EditName.Caption=not a caption\r\n"
            "FormSample.Unknown.Caption=ignored\r\n");
        tc::translateWindows({&s.window}, file);
        QCOMPARE(s.window.windowTitle(), QString("Beispiel"));
        // The byte DF is the sharp s in Windows-1252 and has to arrive as the Unicode letter. The
        // literal above is split right after \xdf, because a hex escape takes in all hex digits
        // that follow and would swallow the "e" of "en".
        QCOMPARE(s.button->text(), QString::fromUtf8("Schließen"));
        QCOMPARE(s.button->toolTip(), QString("Schliesst das Fenster"));
        QCOMPARE(s.label->text(), QString("Name des Tisches:"));
        QCOMPARE(s.check->text(), QString("Behalten"));
        QCOMPARE(s.radio->text(), QString("Erste"));
        QCOMPARE(s.group->title(), QString("Typen"));
        QCOMPARE(s.action->text(), QString("Beenden"));
        QCOMPARE(s.action->toolTip(), QString("Programm beenden"));
        QCOMPARE(s.menu->title(), QString("Hilfe"));
        QCOMPARE(s.edit->text(), QString("typed"));  // a text field has no Caption
    }

    // A key that is present but empty counts as not translated for captions and hints. Lines of
    // text fields differ, as the next test shows.
    void emptyCaptionsKeepTheText() {
        SampleWindow s;
        tc::LanguageFile file = pack(
            "[FormSample]\r\nFormSample.Caption=\r\nFormSample.ButtonClose.Caption=\r\nFormSample."
            "ButtonClose.Hint=\r\n");
        tc::translateWindows({&s.window}, file);
        QCOMPARE(s.window.windowTitle(), QString("Sample"));
        QCOMPARE(s.button->text(), QString("OK"));
        QCOMPARE(s.button->toolTip(), QString("old hint"));
    }

    void linesAreReplacedEmptiedOrKept() {
        SampleWindow s;
        tc::LanguageFile file = pack(
            "[FormSample]\r\n"
            "FormSample.RichEditText.lines[0]=erste\r\n"
            "FormSample.RichEditText.lines[1]=\r\n"       // present and empty: empties the line
            "FormSample.RichEditText.lines[2]=fsdef\r\n"  // counts as absent
            "FormSample.RichEditText.lines[3]=never added\r\n"
            "FormSample.Memo.lines[1]=zwei\r\n");
        tc::translateWindows({&s.window}, file);
        QCOMPARE(s.memo->toPlainText(), QString("erste\n\nthird"));
        QCOMPARE(s.plain->toPlainText(), QString("one\nzwei"));
    }

    void itemsAreReplacedNeverAdded() {
        SampleWindow s;
        tc::LanguageFile file = pack(
            "[FormSample]\r\n"
            "FormSample.ComboBoxType.items[0]=Keine\r\n"
            "FormSample.ComboBoxType.items[1]=\r\n"
            "FormSample.ComboBoxType.items[2]=Extra\r\n");
        tc::translateWindows({&s.window}, file);
        // items[2] lies past the last item and is ignored, so the count stays at 2.
        QCOMPARE(s.combo->count(), 2);
        QCOMPARE(s.combo->itemText(0), QString("Keine"));
        // An empty item keeps the old text, unlike an empty line of a text field.
        QCOMPARE(s.combo->itemText(1), QString("Simple Login"));
    }

    void sectionsBelongToTheirWindows() {
        SampleWindow first;
        SampleWindow second;
        // Both windows have components of the same names, so the window name alone decides which
        // text each one gets.
        second.window.setObjectName("FormOther");
        tc::LanguageFile file = pack(
            "[FormSample]\r\nFormSample.ButtonClose.Caption=Zu\r\n"
            "[FormOther]\r\nFormOther.ButtonClose.Caption=Fertig\r\n");
        // The null pointer in the middle must be skipped without ending the run: the window after
        // it still gets its text.
        tc::translateWindows({&first.window, nullptr, &second.window}, file);
        QCOMPARE(first.button->text(), QString("Zu"));
        QCOMPARE(second.button->text(), QString("Fertig"));
    }

    // Repeats the check on real dialogs, whose object names have to match the keys of the language
    // file. Renaming a control there would silently lose its translation, and this test catches it
    // for the names used here.
    void theConfigurationDialogs() {
        // Declared before the dialogs that use it, so it is destroyed after them.
        tc::AppState state;
        tc::TFormConfig config(state, nullptr);
        tc::TFormStartConfiguration start(state.start, state.configurationStore, nullptr);
        tc::LanguageFile file = pack(
            "[FormConfig]\r\n"
            "FormConfig.Caption=Konfiguration\r\n"
            "FormConfig.ButtonClose.Caption=Fertig\r\n"
            "FormConfig.RadioButtonCompactList.Caption=Kompakte Liste\r\n"
            "FormConfig.CheckBoxKillPP.Caption=Simulator nach dem Spiel schliessen\r\n"
            "[FormStartConfiguration]\r\n"
            "FormStartConfiguration.ButtonStart.Caption=Konfiguration starten\r\n");
        tc::translateWindows({&config, &start}, file);
        QCOMPARE(config.windowTitle(), QString("Konfiguration"));
        QCOMPARE(child<QPushButton>(config, "ButtonClose")->text(), QString("Fertig"));
        QCOMPARE(child<QRadioButton>(config, "RadioButtonCompactList")->text(), QString("Kompakte Liste"));
        QCOMPARE(child<QCheckBox>(config, "CheckBoxKillPP")->text(),
                 QString("Simulator nach dem Spiel schliessen"));
        // The language file has no key for this button nor for the second window's title, so both
        // keep their built-in English text.
        QCOMPARE(child<QPushButton>(config, "ButtonCancel")->text(), QString("Cancel"));
        QCOMPARE(child<QPushButton>(start, "ButtonStart")->text(), QString("Konfiguration starten"));
        QCOMPARE(start.windowTitle(), QString("Select Configuration"));
    }
};

TABLECRATE_GUI_TEST(TestTranslate)
#include "test_translate.moc"
