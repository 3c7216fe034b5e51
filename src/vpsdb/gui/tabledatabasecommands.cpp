/*
 * Gets a table database from a chosen file or by download, imports it and shows the collection
 * again. Both commands end in importAndShow, which takes the raw bytes; the download first runs on
 * a worker thread while a local event loop keeps the window alive. Worker and dialog share only
 * atomics until the thread is joined. Failures end in a prompt, while a cancelled download or a
 * declined replacement ends silently. The commands are menu actions, found again by object name,
 * and the bar reuses these actions for its buttons.
 */
#include "vpsdb/gui/tabledatabasecommands.h"

#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

#include "application/appstate.h"
#include "application/collection.h"
#include "application/renewmatchcaches.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "matching/progress.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "vpsdb/vpsdownload.h"
#include "vpsdb/vpsimport.h"
#include "vpsdb/vpsmessages.h"

namespace tc {

namespace {

// The import's four steps in the progress window.
class ImportProgress : public ProgressSink {
public:
    // The window is opened here and closed by the destructor, so it also closes when the import
    // throws.
    explicit ImportProgress(ProgressSink& window) : window_(window) {
        window_.startProgress(4, tr(msg::RSimportingTableDatabase));
    }
    ~ImportProgress() override { window_.closeProgress(); }
    // Start and close calls from the import are swallowed; passed on, they would restart or close
    // the window that this object manages.
    void startProgress(int, const std::string&) override {}
    void stepProgress() override { window_.stepProgress(); }
    void closeProgress() override {}

private:
    ProgressSink& window_;
};

// The question before a database the import did not write is replaced.
bool askBeforeReplacing(const std::vector<std::string>& fileNames) {
    std::string names;
    // Three names are joined as "a", "b" and "c", each in quotes, and the verb below follows their
    // number.
    for (std::size_t i = 0; i < fileNames.size(); ++i)
        names += (i == 0 ? "" : i + 1 == fileNames.size() ? " and " : ", ") + ("\"" + fileNames[i] + "\"");
    names += fileNames.size() > 1 ? " hold databases" : " holds a database";
    return prompts().message(PromptKind::Question, "", formatText(tr(msg::RSreplaceOwnDatabase), {names}),
                             PromptButtons::YesNo) == PromptResult::Yes;
}

// Imports, then shows the collection with the new database and says what was imported.
void importAndShow(const TableDatabaseHost& host, const std::string& bytes, const std::string& sourceName,
                   const std::string& stamp) {
    VpsImportCounts counts;
    try {
        // Both objects live only inside the try block, so the normal cursor is back and the
        // progress window is closed before any message below appears.
        BusyCursor busy;
        ImportProgress progress(host.progress);
        counts =
            importVpsDatabase(bytes, sourceName, host.state.programDir, stamp, progress, askBeforeReplacing);
        // Must come before the collection is shown again. An exception here is reported like a
        // failed import, and the collection is then not shown again.
        renewMatchCaches(host.state);
    } catch (const VpsImportDeclined&) {
        return;  // the user kept the database
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
        return;
    }
    host.showCollectionAgain();
    prompts().information(importSummaryText(counts));
}

// The download on a worker thread while a progress dialog with "Cancel" shows how far it
// got. Throws what the download threw.
FetchedDatabase fetchWithProgress(const TableDatabaseHost& host, const std::string& url) {
    // These four are the only values both threads touch while the worker runs. fetched and failure
    // are written by the worker and read here only after join.
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> received{0};
    std::atomic<std::int64_t> total{0};
    FetchedDatabase fetched;
    std::exception_ptr failure;
    const std::string programDir = host.state.programDir;
    std::thread worker([&] {
        try {
            fetched =
                fetchVpsDatabase(url, programDir, DownloadLimits{}, [&](std::int64_t got, std::int64_t size) {
                    received = got;
                    total = size;
                    // Cancelling takes effect at the next progress report, when false is returned
                    // to the download; until then the worker goes on.
                    return !cancel.load();
                });
        } catch (...) {
            // An exception leaving the thread function would end the program, so it is carried
            // over and rethrown after join.
            failure = std::current_exception();
        }
        done = true;
    });

    QProgressDialog dialog(host.window);
    dialog.setObjectName(QStringLiteral("FormDownload"));
    dialog.setWindowTitle(QStringLiteral("Update Table Database"));
    dialog.setLabelText(qStringFromStored(tr(msg::RSdownloadingTableDatabase)));
    // Without these two settings the dialog would reset and hide itself on reaching its maximum,
    // although the worker may still be busy.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setWindowModality(Qt::WindowModal);
    // An empty range shows a moving busy bar, which stays until the total size is known.
    dialog.setRange(0, 0);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] { cancel = true; });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) {
            loop.quit();
            return;
        }
        const std::int64_t size = total.load();
        const std::int64_t got = received.load();
        // Progress is scaled to thousandths, so large byte counts need not fit an int: 512 of 2048
        // KB gives 250. Without a known size the bar stays busy and the label shows "?" as the
        // total.
        if (size > 0) {
            dialog.setRange(0, 1000);
            dialog.setValue(static_cast<int>(std::min<std::int64_t>(1000, got * 1000 / size)));
        }
        if (got > 0)
            dialog.setLabelText(qStringFromStored(
                formatText(tr(msg::RSdownloadedBytes),
                           {std::to_string(got / 1024), size > 0 ? std::to_string(size / 1024) : "?"})));
    });
    poll.start();
    dialog.show();
    if (!done) loop.exec();
    // The worker refers to local variables of this function, so it must have ended before they go
    // away, after a cancel as well.
    worker.join();
    dialog.hide();
    if (failure) std::rethrow_exception(failure);
    return fetched;
}

// The information line above the tables while no table database is installed: it says so
// and offers the two commands, one below the other so that they fit the narrowest window.
class NoTableDatabaseBar : public QToolBar, public CollectionObserver {
public:
    // The bar starts hidden and is first shown by a collectionChanged call that finds no database.
    // The collection and both actions must exist before it is built.
    NoTableDatabaseBar(AppState& state, QAction* update, QAction* import, QWidget* parent)
        : QToolBar(parent), CollectionObserver(state.collection), state_(state) {
        setObjectName(QStringLiteral("ToolBarNoTableDatabase"));
        setMovable(false);
        setFloatable(false);
        auto* panel = new QWidget(this);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(4, 2, 4, 2);
        label_ = new QLabel(panel);
        label_->setObjectName(QStringLiteral("LabelNoTableDatabase"));
        label_->setWordWrap(true);
        layout->addWidget(label_);
        for (auto [action, name] : {std::pair{update, "ButtonUpdateTableDatabase"},
                                    std::pair{import, "ButtonImportTableDatabase"}}) {
            auto* button = new QToolButton(panel);
            button->setObjectName(QString::fromLatin1(name));
            button->setDefaultAction(action);
            // The whole caption, "..." included (a tool button would show the short icon
            // text), without the menu's mnemonic.
            auto showCaption = [button, action] { button->setText(action->text().remove(QLatin1Char('&'))); };
            showCaption();
            // setDefaultAction sets the button's text itself, so the caption is put on after it,
            // and again whenever the action changes.
            connect(action, &QAction::changed, button, showCaption);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            layout->addWidget(button);
        }
        addWidget(panel);
        hide();
    }

    void collectionAboutToChange() override {}
    void collectionChanged() override {
        const bool missing = state_.collection.noDatabaseInstalled();
        // Qualified because QObject::tr would otherwise be found first inside this class. The text
        // is fetched at each change, not once in the constructor.
        if (missing) label_->setText(qStringFromStored(tc::tr(msg::RSnoTableDatabase)));
        setVisible(missing);
    }

private:
    AppState& state_;
    QLabel* label_;
};

}  // namespace

void importTableDatabase(const TableDatabaseHost& host) {
    std::optional<std::string> path = prompts().openFile(
        tr(msg::RSimportTableDatabase), tr(msg::RStableDatabaseFilter), host.state.programDir);
    if (!path || path->empty()) return;
    std::string bytes;
    if (!readFileBytes(*path, bytes)) {
        prompts().error(displayText(fileOpenError(*path).what()));
        return;
    }
    // For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // name is kept.
    importAndShow(host, bytes, path->substr(path->find_last_of('/') + 1), "");
}

void updateTableDatabase(const TableDatabaseHost& host) {
    const std::string& configured = host.state.config.vpsDatabaseUrl;
    const std::string url = configured.empty() ? std::string(kDefaultVpsDatabaseUrl) : configured;
    FetchedDatabase fetched;
    try {
        fetched = fetchWithProgress(host, url);
    } catch (const DownloadError& failure) {
        // Cancelling arrives as a DownloadError too, but the user asked for it and gets no
        // message.
        if (!failure.cancelled()) prompts().error(displayText(failure.what()));
        return;
    } catch (const std::exception& failure) {
        prompts().error(displayText(failure.what()));
        return;
    }
    // Nothing is imported in this case, so the collection and its match caches stay as they are.
    if (fetched.upToDate) {
        prompts().information(tr(msg::RStableDatabaseUpToDate));
        return;
    }
    importAndShow(host, fetched.body, fetched.sourceName, fetched.stamp);
}

// The actions must be added before the bar is built, since the bar looks them up in the menu. Each
// action keeps its own copy of the host, so the caller's object may go away, but the state, window
// and other things it refers to must remain.
void installTableDatabaseCommands(const TableDatabaseHost& host) {
    auto add = [&host](const char* name, const char* caption, void (*command)(const TableDatabaseHost&)) {
        auto* action = new QAction(QString::fromUtf8(caption), host.systemMenu);
        action->setObjectName(QString::fromLatin1(name));
        host.addSystemMenuItem(action);
        QObject::connect(action, &QAction::triggered, host.window, [host, command] { command(host); });
    };
    add("menuItemImportTableDatabase", "Import Table Database...", importTableDatabase);
    add("menuItemUpdateTableDatabase", "Update Table Database", updateTableDatabase);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(host.window))
        mainWindow->addToolBar(
            Qt::TopToolBarArea,
            new NoTableDatabaseBar(host.state, tableDatabaseAction(host.systemMenu, false),
                                   tableDatabaseAction(host.systemMenu, true), mainWindow));
}

// Works only after installTableDatabaseCommands has run, and gives null before that. The names
// must match those set there, and the actions must stay children of the menu.
QAction* tableDatabaseAction(const QMenu* systemMenu, bool import) {
    return systemMenu->findChild<QAction*>(import ? QStringLiteral("menuItemImportTableDatabase")
                                                  : QStringLiteral("menuItemUpdateTableDatabase"));
}

}  // namespace tc
