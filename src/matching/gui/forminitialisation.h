// The progress window of long work (matching pass, reports, tools): a borderless window on
// top with the logo, the version, a message and a bar, repainted while the work runs.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

#include "matching/progress.h"

class QLabel;
class QProgressBar;

namespace tc {

class TFormInitialisation : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit TFormInitialisation(QWidget* parent = nullptr);

    void startProgress(int total, const std::string& message) override;
    void stepProgress() override;
    void closeProgress() override;

    // The shortest time between two repaints while steps run; the bar and the count of
    // tables to go are set with the repaint, and always on the last step.
    static constexpr int kRepaintIntervalMs = 30;

    // The clock of the repaints, in milliseconds (a monotonic clock unless replaced).
    void setClock(std::function<qint64()> milliseconds) { clock_ = std::move(milliseconds); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Paints the window now and lets the window system catch up, without taking user input.
    void repaintNow();
    void showPosition();

    std::function<qint64()> clock_;
    qint64 lastRepaint_ = 0;
    int position_ = 0;
    int maximum_ = 0;

    // Controls; the language files and the tests find them by their object names.
    QLabel* Image = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelMessage = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

}  // namespace tc
