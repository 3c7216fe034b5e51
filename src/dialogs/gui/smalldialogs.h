// The small windows: About box, links dialog, the two text viewers and the text input
// window.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

namespace tc {

struct ProgramStart;

// Opens a web address; the links and the About box use it (tests replace it).
using UrlOpener = std::function<bool(const std::string&)>;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const ProgramStart& start, QWidget* parent = nullptr);
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }

public slots:
    void FormShow();
    void ButtonSiteClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    UrlOpener opener_;
    const ProgramStart& start_;

    // Controls; the language files and the tests find them by their object names.
    QLabel* Image = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelProgramDir = nullptr;
    QLabel* LabelH2 = nullptr;
    QPushButton* ButtonSite = nullptr;
    QPushButton* OKButton = nullptr;
};

class TFormLinks : public QDialog {
    Q_OBJECT
public:
    explicit TFormLinks(QWidget* parent = nullptr);
    void setUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    // The address a link button opens (empty for other buttons).
    static std::string addressOf(const QString& buttonName);

public slots:
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* addLink(QVBoxLayout* layout, const char* name, const char* caption);
    UrlOpener opener_;

    // Controls; the language files and the tests find them by their object names.
    QPushButton* ButtonTablecrate = nullptr;
    QPushButton* ButtonVisualPinball = nullptr;
    QPushButton* ButtonFuturePinball = nullptr;
    QPushButton* ButtonVPinMame = nullptr;
    QPushButton* ButtonVPForum = nullptr;
    QPushButton* ButtonFuturePinballForum = nullptr;
    QPushButton* ButtonIRPinball = nullptr;
    QPushButton* ButtonVPOriginals = nullptr;
    QPushButton* ButtonPinballNirvana = nullptr;
    QPushButton* ButtonRatings = nullptr;
    QPushButton* ButtonClose = nullptr;
};

class TFormViewTextFile : public QWidget {
    Q_OBJECT
public:
    explicit TFormViewTextFile(QWidget* parent = nullptr);
    // Replaces the text and title and shows the window without waiting. Texts are stored
    // bytes; line breaks (CR LF or LF) make the lines.
    void showTextReport(const std::string& text, const std::string& title);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Controls; the language files and the tests find them by their object names.
    QTextEdit* RichEdit = nullptr;
    QWidget* PanelBottom = nullptr;
};

class TFormShowText : public QWidget {
    Q_OBJECT
public:
    explicit TFormShowText(QWidget* parent = nullptr);
    // Replaces the text and title and shows the window without waiting.
    void showText(const std::string& text, const std::string& title);

public slots:
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window, as its Close button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Controls; the language files and the tests find them by their object names.
    QPlainTextEdit* Memo = nullptr;
    QPushButton* ButtonClose = nullptr;
};

class TFormGetText : public QDialog {
    Q_OBJECT
public:
    explicit TFormGetText(QWidget* parent = nullptr);

private:
    // Controls; the language files and the tests find them by their object names.
    QLineEdit* EditText = nullptr;
    QPushButton* ButtonOK = nullptr;
};

// Centres a window on the screen it is on (the primary screen before it is shown).
void centreOnScreen(QWidget* window);

}  // namespace tc
