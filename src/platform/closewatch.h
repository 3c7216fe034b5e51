// The close watch: after a Visual Pinball launch it looks every 2000 ms for the top-level
// window titled "Visual Pinball - [" + table name + "]" on the X server and asks it to
// close (WM_DELETE_WINDOW), then stops. Without an X display it does nothing.
#pragma once

#include <QTimer>
#include <string>

namespace tc {

class CloseWatch {
public:
    CloseWatch();
    CloseWatch(const CloseWatch&) = delete;
    CloseWatch& operator=(const CloseWatch&) = delete;

    // The launched table's base name; read at every tick.
    void setBaseName(const std::string& baseName) { baseName_ = baseName; }
    const std::string& baseName() const { return baseName_; }

    void start() { timer_.start(); }
    void stop() { timer_.stop(); }
    bool isActive() const { return timer_.isActive(); }
    QTimer& timer() { return timer_; }

    // One look: closes the window and stops the timer when it exists.
    bool tick();

    // The X display to look at; empty: $DISPLAY.
    void setDisplayName(const std::string& name) { displayName_ = name; }

private:
    QTimer timer_;
    std::string baseName_;
    std::string displayName_;
};

std::string closeWatchTitle(const std::string& baseName);

// Looks on the X display (empty: $DISPLAY) for a top-level window with exactly this title
// and sends it WM_DELETE_WINDOW. False when there is no display or no such window.
bool closeWindowTitled(const std::string& displayName, const std::string& title);

}  // namespace tc
