// The progress window under a long pass: 50,000 steps (a large collection) on the
// offscreen platform, with the throttled repaints. Prints the time per pass and per step.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "matching/gui/forminitialisation.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    tc::TFormInitialisation form;
    const int steps = 50000;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        form.startProgress(steps, "");
        for (int i = 0; i < steps; ++i) form.stepProgress();
        form.closeProgress();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        std::printf("run %d: %d steps in %.1f ms (%.2f us per step)\n", run + 1, steps, ms,
                    ms * 1000.0 / steps);
    }
    return 0;
}
