#include "platform/gui/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace tc {

namespace {

// How much of a window stays on a screen at least: a part of its title bar wide enough to
// grab, and the title bar with some of the window below it (the window manager keeps at
// least that much itself).
constexpr int kVisibleTitleWidth = 64;
constexpr int kVisibleTitleHeight = 64;

const char* const kKeeperName = "outerPlaceKeeper";

// The frame of a window that the window manager has framed; none before (or on a platform
// without frames, where the outer and inner size are the same).
std::optional<QMargins> knownFrame(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    if (!handle || !window->isVisible()) return std::nullopt;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return std::nullopt;
    return frame;
}

// The frame seen last on any window: the first guess for a window not framed yet.
QMargins lastFrameSeen;

// Remembers the outer place given to a window until the window manager has framed it, and
// then gives the window the inner size that makes its frame the place given.
class OuterPlaceKeeper : public QObject {
public:
    explicit OuterPlaceKeeper(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QString::fromLatin1(kKeeperName));
        window->installEventFilter(this);
    }

    void place(const QRect& outer) {
        wanted_ = outer;
        pending_ = true;
        if (!applyWithKnownFrame()) {
            // The frame is not known yet: the window manager puts the frame's corner at
            // the position (north-west gravity); the size is a guess until the frame shows.
            window_->resize(std::max(1, outer.width() - lastFrameSeen.left() - lastFrameSeen.right()),
                            std::max(1, outer.height() - lastFrameSeen.top() - lastFrameSeen.bottom()));
            if (QWindow* handle = window_->windowHandle())
                handle->setFramePosition(outer.topLeft());
            else
                window_->move(outer.topLeft());
            innerSizeGiven_ = window_->size();
        }
    }

    // The place given while the window is not framed; none once it is, or once the
    // window was sized otherwise.
    std::optional<QRect> pendingPlace() const {
        if (!pending_ || window_->size() != innerSizeGiven_) return std::nullopt;
        return wanted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && pending_) {
            switch (event->type()) {
                case QEvent::Show:
                case QEvent::Move:
                case QEvent::Resize:
                case QEvent::WindowStateChange:
                    applyWithKnownFrame();
                    break;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool applyWithKnownFrame() {
        const std::optional<QMargins> frame = knownFrame(window_);
        if (!frame) return false;
        lastFrameSeen = *frame;
        pending_ = false;
        const QRect inner = wanted_.marginsRemoved(*frame);
        if (window_->geometry() != inner)
            window_->setGeometry(inner.x(), inner.y(), std::max(1, inner.width()),
                                 std::max(1, inner.height()));
        return true;
    }

    QWidget* window_;
    QRect wanted_;
    QSize innerSizeGiven_;
    bool pending_ = false;
};

OuterPlaceKeeper* keeperOf(const QWidget* window) {
    return dynamic_cast<OuterPlaceKeeper*>(
        window->findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly));
}

}  // namespace

QRect outerPlace(const QWidget* window) {
    if (const OuterPlaceKeeper* keeper = keeperOf(window))
        if (std::optional<QRect> pending = keeper->pendingPlace()) return *pending;
    return window->frameGeometry();
}

void setOuterPlace(QWidget* window, const QRect& place) {
    OuterPlaceKeeper* keeper = keeperOf(window);
    if (!keeper) keeper = new OuterPlaceKeeper(window);
    keeper->place(place);
}

QRect placeOnScreen(const QRect& place) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return place;
    const QRect titleBar(place.left(), place.top(), std::max(1, place.width()), kVisibleTitleHeight);
    QScreen* best = nullptr;
    long long bestOverlap = 0;
    for (QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        const QRect shared = area.intersected(titleBar);
        const long long overlap =
            shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
        if (overlap > bestOverlap) {
            best = screen;
            bestOverlap = overlap;
        }
    }
    if (!best) {
        const QRect whole = place.isEmpty() ? QRect(place.topLeft(), QSize(1, 1)) : place;
        for (QScreen* screen : screens)
            if (screen->availableGeometry().intersects(whole)) best = screen;
    }
    if (!best) best = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen() : screens.first();
    const QRect area = best->availableGeometry();
    QRect result = place;
    const int lowestTop = std::max(area.top(), area.bottom() + 1 - kVisibleTitleHeight);
    result.moveTop(std::clamp(place.top(), area.top(), lowestTop));
    const int leftmost =
        area.left() + std::min(kVisibleTitleWidth, area.width()) - std::max(1, place.width());
    const int rightmost = std::max(leftmost, area.right() + 1 - std::min(kVisibleTitleWidth, area.width()));
    result.moveLeft(std::clamp(place.left(), std::min(leftmost, area.left()), rightmost));
    return result;
}

}  // namespace tc
