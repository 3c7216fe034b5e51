// The web addresses the community's table database knows for a table (its download pages
// and its IPDB page), shown in the table information dialog; a double click, Enter or
// "Open Link" opens the chosen one in the browser, http and https addresses only.
#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "core/tabledb.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tc {

class VpsLinksPanel : public QWidget {
    Q_OBJECT
public:
    // open: opens an address in the browser.
    VpsLinksPanel(std::function<void(const std::string& address)> open, QWidget* parent = nullptr);

    // Shows the entry's links from "Tablecrate.vpslinks" in programDir; hidden without any.
    void showLinksFor(const std::string& programDir, const TableRecord& entry);

public slots:
    void ButtonVPSLinkClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> open_;

    // Controls; the language files and the tests find them by their object names.
    QLabel* LabelVPSLinks = nullptr;
    QListWidget* ListBoxVPSLinks = nullptr;
    QPushButton* ButtonVPSLink = nullptr;
};

}  // namespace tc
