// The preview controls of the main window (pictures and rules text) by their object names:
// in the preview panel, or in the separate window a multi-window display moved them to.
#pragma once

#include "display/gui/separatewindows.h"
#include "gui/helpers/children.h"
#include "mainwindow/gui/formmain.h"

namespace tc::test {

template <typename T>
T* previewControl(const TFormMain& form, const char* name) {
    const QObject* screenshotWindow = form.formScreenshot;
    const QObject* rulesWindow = form.formRules;
    return child<T>({&form, screenshotWindow, rulesWindow}, name);
}

}  // namespace tc::test
