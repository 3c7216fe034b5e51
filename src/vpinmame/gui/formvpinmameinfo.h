// The information dialog of the "VPinMame" menu: the emulator's version, and its default
// options, paths and about dialogs.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tc {

struct AppState;
class TController;

class TFormVPinMameInfo : public QDialog {
    Q_OBJECT
public:
    TFormVPinMameInfo(AppState& state, TController& controller, QWidget* parent = nullptr);

public slots:
    void FormShow();
    void ButtonDefaultOptionsClick();
    void ButtonShowPathesDialogClick();
    void ButtonAboutClick();
    void ButtonCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    AppState& state_;
    TController& controller_;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelVersion = nullptr;
    QPushButton* ButtonDefaultOptions = nullptr;
    QPushButton* ButtonShowPathesDialog = nullptr;
    QPushButton* ButtonAbout = nullptr;
    QPushButton* ButtonClose = nullptr;
};

}  // namespace tc
