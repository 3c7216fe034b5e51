/*
 * Searches the X server's window tree for a window with an exact title and sends it a polite
 * request to close. A timer calls tick, which builds the title from the current base name and
 * passes it to closeWindowTitled. Each look opens a connection of its own and closes it again, so
 * nothing of the X server is held between ticks.
 */
#include "platform/closewatch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace tc {

std::string closeWatchTitle(const std::string& baseName) { return "Visual Pinball - [" + baseName + "]"; }

CloseWatch::CloseWatch() {
    timer_.setObjectName(QStringLiteral("StartTimer"));
    timer_.setInterval(2000);
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
}

bool CloseWatch::tick() {
    // A false result leaves the timer running, so the search is repeated at the next interval.
    if (!closeWindowTitled(displayName_, closeWatchTitle(baseName_))) return false;
    timer_.stop();
    return true;
}

namespace {

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

class XConnection {
public:
    explicit XConnection(const std::string& name)
        : display_(XOpenDisplay(name.empty() ? nullptr : name.c_str())) {
        // Xlib's default handler ends the program on an error, and a window may vanish between
        // being listed and being read. The handler is process-wide, so the previous one is kept
        // for the destructor.
        if (display_) previousHandler_ = XSetErrorHandler(ignoreXErrors);
    }
    ~XConnection() {
        if (!display_) return;
        // Errors arrive late; the sync collects those of this connection while they are still
        // being ignored.
        XSync(display_, False);
        XSetErrorHandler(previousHandler_);
        XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
    int (*previousHandler_)(Display*, XErrorEvent*) = nullptr;
};

bool titleIs(Display* display, Window window, const std::string& title, Atom netWmName, Atom utf8String) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so up to 16384 bytes of the title are read.
    if (XGetWindowProperty(display, window, netWmName, 0, 4096, False, utf8String, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        bool same = type == utf8String && format == 8 &&
                    std::string(reinterpret_cast<const char*>(data), count) == title;
        XFree(data);
        if (same) return true;
    }
    // A missing or different _NET_WM_NAME still leaves the older WM_NAME to be compared.
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        bool same = title == name;
        XFree(name);
        return same;
    }
    return false;
}

// Top-level windows are the root's children; under a reparenting window manager the
// client sits a level or two below its frame.
Window findTitled(Display* display, Window parent, const std::string& title, Atom netWmName, Atom utf8String,
                  int depth) {
    Window root = 0;
    Window parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOut, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        if (titleIs(display, children[i], title, netWmName, utf8String)) found = children[i];
    // The whole level is compared before going deeper. Starting from depth 3, the search covers
    // the root's children and two levels below them.
    for (unsigned int i = 0; i < count && !found && depth > 1; ++i)
        found = findTitled(display, children[i], title, netWmName, utf8String, depth - 1);
    if (children) XFree(children);
    return found;
}

}  // namespace

bool closeWindowTitled(const std::string& displayName, const std::string& title) {
    if (displayName.empty()) {
        const char* environment = std::getenv("DISPLAY");
        if (!environment || !*environment) return false;
    }
    XConnection connection(displayName);
    Display* display = connection.get();
    if (!display) return false;
    Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    Window window = findTitled(display, DefaultRootWindow(display), title, netWmName, utf8String, 3);
    if (!window) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return true;
}

}  // namespace tc
