// The two separate preview windows of the multi-window displays: the screenshot window and
// the rules window. They have no controls of their own; a multi-window display moves the
// main window's screenshot picture, rules picture and rules text into them.
#pragma once

#include <QWidget>

namespace tc {

// A plain resizable window whose single control fills it.
class TPreviewWindow : public QWidget {
    Q_OBJECT
public:
    TPreviewWindow(const char* objectName, const char* caption, QWidget* parent = nullptr);
    // Puts the control into this window (it leaves its current parent).
    void adopt(QWidget* control);
};

class TFormScreenshot : public TPreviewWindow {
    Q_OBJECT
public:
    explicit TFormScreenshot(QWidget* parent = nullptr);
};

class TFormRules : public TPreviewWindow {
    Q_OBJECT
public:
    explicit TFormRules(QWidget* parent = nullptr);
};

}  // namespace tc
