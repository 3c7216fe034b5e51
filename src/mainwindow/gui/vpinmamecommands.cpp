/*
 * Builds the controller and its two windows, then hands the controller to the application together
 * with a function that connects it later. Nothing is connected during installation. Both menu
 * actions check the state at the moment they are triggered and then bring their window to the
 * front.
 */
#include "mainwindow/gui/vpinmamecommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "mainwindow/gui/application.h"
#include "mainwindow/gui/formmain.h"
#include "vpinmame/gui/formvpinmame.h"
#include "vpinmame/gui/formvpinmameinfo.h"
#include "vpinmame/pinmamecontroller.h"

namespace tc {

namespace {

QAction* addMenuItem(QMenu* menu, const char* name, const char* caption, const char* shortcut) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    return action;
}

// Showing alone leaves a window that is already open behind the others, so it is also raised and
// activated.
void showWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void installVPinMame(Application& app) {
    // The windows and the connect function refer to this object before ownership moves to the
    // application. The move changes the owner, not the address, so those references stay valid
    // while the application keeps it.
    auto controller = std::make_unique<PinMameController>(app.state.config);
    TFormMain* main = app.formMain;
    app.formVPinMame = new TFormVPinMame(app.state.start, *controller, app.progressSink(), main);
    app.formVPinMameInfo = new TFormVPinMameInfo(app.state, *controller, main);
    // The library is looked for where the configuration points; before a configuration
    // names a simulator or a library, the menu could not show anyway.
    app.connectController = [&app, connecting = controller.get()] {
        // Read at each call, so paths set after installation count.
        const Configuration& config = app.state.config;
        if (config.vpPath.empty() && config.pinmameLibrary.empty()) return false;
        return connecting->connect();
    };
    app.vpinMameController = std::move(controller);

    // The shortcuts act only while the menu is there.
    auto available = [&app] { return app.state.controllerConnected && app.formMain->vpinMameMenuShown(); };
    QAction* information = addMenuItem(main->vpinMameMenu(), "menuItemShowVPinMameInformation",
                                       "Show VPinMame Information", "Ctrl+M");
    QObject::connect(information, &QAction::triggered, main, [&app, available] {
        if (available()) showWindow(app.formVPinMameInfo);
    });
    QAction* roms =
        addMenuItem(main->vpinMameMenu(), "menuItemShowROMsInformation", "Show ROMs Information", "Ctrl+O");
    QObject::connect(roms, &QAction::triggered, main, [&app, available] {
        if (available()) showWindow(app.formVPinMame);
    });
}

}  // namespace tc
