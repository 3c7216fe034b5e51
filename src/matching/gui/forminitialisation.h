// The progress window of long work (matching pass, reports, tools): a borderless window on
// top with the logo, the version, a message and a bar, repainted while the work runs.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include "matching/progress.h"

class QLabel;
class QProgressBar;

namespace tc {

struct AppState;

class TFormInitialisation : public QWidget, public ProgressSink {
    Q_OBJECT
public:
    explicit TFormInitialisation(AppState& state, QWidget* parent = nullptr);

    void startProgress(int total, const std::string& message) override;
    void stepProgress() override;
    void closeProgress() override;

    QLabel* Image = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelMessage = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The shortest time between two repaints while steps run.
    static constexpr int kRepaintIntervalMs = 30;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Paints the window now and lets the window system catch up, without taking user input.
    void repaintNow();

    AppState& state_;
    QElapsedTimer sinceRepaint_;
};

}  // namespace tc
