// A real X desktop for the window tests that need a window manager: an Xvfb of a given
// size with openbox running on it, and what a user or a pager does to windows there
// (find by title, read the outer frame, move, resize and maximize through the window
// manager, press keys, ask to close). Xvfb, openbox and xdotool are installed by scripts/install-deps.sh; a
// missing one fails.
#pragma once

#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Xlib comes after Qt: its macros (None, Bool, Status) clash with names in Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tc::test {

// Whether the X server of display number `number` is the process `pid`: the server keeps
// its process id in the display's lock file. Two test programs (of this or another
// checkout) that start Xvfb on the same free number at once both reach the one server that
// took it; the other one must try the next number.
inline bool displayServedBy(int number, qint64 pid) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long long holder = 0;
    return static_cast<bool>(lock >> holder) && holder == pid;
}

class XDesktop {
public:
    static int passOverVanishedWindows(Display*, XErrorEvent* error) {
        if (error->error_code != BadWindow && error->error_code != BadDrawable)
            std::fprintf(stderr, "X error %d (request %d) passed over\n", error->error_code,
                         error->request_code);
        return 0;
    }

    XDesktop() = default;
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;
    ~XDesktop() { stop(); }

    // Starts Xvfb (width x height) and openbox; the error text when that failed.
    QString start(int width, int height) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty())
            return QStringLiteral("Xvfb and openbox are needed (scripts/install-deps.sh)");
        for (int number = 141; number < 200 && !display_; ++number) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const QString name = QStringLiteral(":%1").arg(number);
            xvfb_.start(xvfb, {name, QStringLiteral("-screen"), QStringLiteral("0"),
                               QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
            if (!xvfb_.waitForStarted(5000)) return QStringLiteral("Xvfb could not be started");
            for (int i = 0; i < 100 && !display_; ++i) {
                display_ = XOpenDisplay(name.toLatin1().constData());
                if (display_ && !displayServedBy(number, xvfb_.processId())) {
                    XCloseDisplay(display_);
                    display_ = nullptr;
                    break;
                }
                if (display_ || xvfb_.state() != QProcess::Running) break;
                QTest::qWait(50);
            }
            if (display_) {
                // A window listed a moment ago may be gone when it is asked about (a dialog or
                // a program closing): the call then fails and its caller passes over the
                // window, instead of Xlib's default handler ending the whole test.
                XSetErrorHandler(&XDesktop::passOverVanishedWindows);
                name_ = name;
            } else if (xvfb_.state() == QProcess::Running) {
                xvfb_.kill();
                xvfb_.waitForFinished(2000);
            }
        }
        if (!display_) return QStringLiteral("no X display could be started");
        root_ = DefaultRootWindow(display_);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        openbox_.setProcessEnvironment(environment);
        openbox_.start(openbox, {QStringLiteral("--sm-disable")});
        if (!openbox_.waitForStarted(5000)) return QStringLiteral("openbox could not be started");
        for (int i = 0; i < 200; ++i) {
            if (cardinals(root_, "_NET_SUPPORTING_WM_CHECK").size() == 1) return QString();
            QTest::qWait(25);
        }
        return QStringLiteral("openbox did not take the screen");
    }

    void stop() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        for (QProcess* process : {&openbox_, &xvfb_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(2000);
        }
    }

    // ":N", for DISPLAY.
    const QString& name() const { return name_; }

    // The managed top-level window whose title starts with the text and, when given, ends
    // with the ending.
    std::optional<Window> findWindow(const std::string& titleStart, const std::string& ending = {}) {
        for (long client : cardinals(root_, "_NET_CLIENT_LIST")) {
            const Window window = static_cast<Window>(client);
            const std::string text = title(window);
            if (text.rfind(titleStart, 0) == 0 && text.size() >= ending.size() &&
                text.compare(text.size() - ending.size(), ending.size(), ending) == 0)
                return window;
        }
        return std::nullopt;
    }

    // Waits until such a window is managed and shown.
    std::optional<Window> waitForWindow(const std::string& titleStart, const std::string& ending = {},
                                        int attempts = 400) {
        for (int i = 0; i < attempts; ++i) {
            if (std::optional<Window> window = findWindow(titleStart, ending)) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display_, *window, &attributes) &&
                    attributes.map_state == IsViewable)
                    return window;
            }
            QTest::qWait(25);
        }
        return std::nullopt;
    }

    std::string title(Window window) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(display_, window, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"),
                               &type, &format, &count, &after, &data) == Success &&
            data) {
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return text;
    }

    // The outer frame: the window's place on the root plus the frame the window manager
    // drew around it (_NET_FRAME_EXTENTS).
    QRect outerFrame(Window window) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window, &attributes)) return {};
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(display_, window, root_, 0, 0, &x, &y, &child);
        const std::vector<long> frame = cardinals(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
        if (frame.size() != 4) return QRect(x, y, attributes.width, attributes.height);
        return QRect(x - frame[0], y - frame[2], attributes.width + frame[0] + frame[1],
                     attributes.height + frame[2] + frame[3]);
    }

    // The outer frame once it has stayed the same for a while (the program and the window
    // manager have finished placing the window).
    QRect settledFrame(Window window) {
        QRect last = outerFrame(window);
        for (int same = 0, i = 0; same < 8 && i < 400; ++i) {
            QTest::qWait(25);
            const QRect now = outerFrame(window);
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }

    // Moves and sizes the outer frame as a pager does (_NET_MOVERESIZE_WINDOW, north-west
    // gravity: the position is the frame's corner, the size the window's own).
    void moveFrameTo(Window window, const QRect& outer) {
        const std::vector<long> frame = cardinals(window, "_NET_FRAME_EXTENTS");
        const long left = frame.size() == 4 ? frame[0] : 0, right = frame.size() == 4 ? frame[1] : 0;
        const long top = frame.size() == 4 ? frame[2] : 0, bottom = frame.size() == 4 ? frame[3] : 0;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_MOVERESIZE_WINDOW");
        event.xclient.format = 32;
        event.xclient.data.l[0] = NorthWestGravity | (0xF << 8) | (2 << 12);
        event.xclient.data.l[1] = outer.x();
        event.xclient.data.l[2] = outer.y();
        event.xclient.data.l[3] = outer.width() - left - right;
        event.xclient.data.l[4] = outer.height() - top - bottom;
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
    }

    // Asks the window to close, as the close button of its frame does.
    void askToClose(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    // Maximizes the window as its frame's maximize button does (_NET_WM_STATE).
    void maximize(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom("_NET_WM_STATE");
        event.xclient.format = 32;
        event.xclient.data.l[0] = 1;  // add
        event.xclient.data.l[1] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_VERT"));
        event.xclient.data.l[2] = static_cast<long>(atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
        event.xclient.data.l[3] = 1;  // as a user does
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display_);
    }

    // Whether the window manager has the window maximized both ways.
    bool isMaximized(Window window) {
        const std::vector<long> states = cardinals(window, "_NET_WM_STATE");
        auto has = [&](const char* name) {
            return std::find(states.begin(), states.end(), static_cast<long>(atom(name))) != states.end();
        };
        return has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    }

    // Presses the keys (xdotool's names: "F10", "Right", "Return") one after another on the
    // window that has the keyboard, as a user does; false when xdotool failed.
    bool pressKeys(const QStringList& keys) {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        xdotool.setProcessEnvironment(environment);
        xdotool.start(
            QStringLiteral("xdotool"),
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150")} + keys);
        return xdotool.waitForFinished(30000) && xdotool.exitStatus() == QProcess::NormalExit &&
               xdotool.exitCode() == 0;
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    std::vector<long> cardinals(Window window, const char* property) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::vector<long> values;
        XSync(display_, False);
        if (XGetWindowProperty(display_, window, atom(property), 0, 4096, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data) {
            if (format == 32) {
                const long* items = reinterpret_cast<const long*>(data);
                values.assign(items, items + count);
            }
            XFree(data);
        }
        return values;
    }

    QProcess xvfb_;
    QProcess openbox_;
    QString name_;
    Display* display_ = nullptr;
    Window root_ = 0;
};

}  // namespace tc::test
