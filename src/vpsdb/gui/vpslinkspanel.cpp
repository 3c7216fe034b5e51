/*
 * Lists the links found for a table and passes the chosen one to a callback. showLinksFor rebuilds
 * the list and decides whether the panel is visible. The button, a double click and Enter all end
 * in ButtonVPSLinkClick, which checks the address before it calls open_.
 */
#include "vpsdb/gui/vpslinkspanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"
#include "vpsdb/vpslinks.h"

namespace tc {

VpsLinksPanel::VpsLinksPanel(std::function<void(const std::string&)> open, QWidget* parent)
    : QWidget(parent), open_(std::move(open)) {
    setObjectName(QStringLiteral("PanelVPSLinks"));
    LabelVPSLinks = new QLabel(QStringLiteral("VPS Links:"), this);
    LabelVPSLinks->setObjectName(QStringLiteral("LabelVPSLinks"));
    ListBoxVPSLinks = new QListWidget(this);
    ListBoxVPSLinks->setObjectName(QStringLiteral("ListBoxVPSLinks"));
    ListBoxVPSLinks->setMaximumHeight(64);
    ListBoxVPSLinks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBoxVPSLinks->setTextElideMode(Qt::ElideMiddle);  // the whole address is the tool tip
    LabelVPSLinks->setBuddy(ListBoxVPSLinks);
    ButtonVPSLink = new QPushButton(QStringLiteral("Open Link"), this);
    ButtonVPSLink->setObjectName(QStringLiteral("ButtonVPSLink"));
    ButtonVPSLink->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelVPSLinks, 0, 0, Qt::AlignTop);
    layout->addWidget(ListBoxVPSLinks, 0, 1);
    layout->addWidget(ButtonVPSLink, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);

    connect(ButtonVPSLink, &QPushButton::clicked, this, &VpsLinksPanel::ButtonVPSLinkClick);
    // itemDoubleClicked carries the item, which the slot does not need: the press has already made
    // that item the current one.
    connect(ListBoxVPSLinks, &QListWidget::itemDoubleClicked, this, [this] { ButtonVPSLinkClick(); });
    ListBoxVPSLinks->installEventFilter(this);
    // Stays hidden until showLinksFor finds at least one link.
    hide();
}

void VpsLinksPanel::showLinksFor(const std::string& programDir, const TableRecord& entry) {
    ListBoxVPSLinks->clear();
    for (const VpsLink& link : vpsLinksFor(programDir, entry)) {
        const char* kind = link.kind == VpsLink::Ipdb ? "IPDB: " : "Table: ";
        auto* item =
            new QListWidgetItem(QString::fromLatin1(kind) + qStringFromStored(link.url), ListBoxVPSLinks);
        // The address is kept apart from the visible text, so that opening it does not have to
        // strip the "IPDB: " or "Table: " prefix.
        item->setData(Qt::UserRole, qStringFromStored(link.url));
        item->setToolTip(qStringFromStored(link.url));
    }
    // A preselected row lets "Open Link" work at once, without a click in the list first.
    if (ListBoxVPSLinks->count() > 0) ListBoxVPSLinks->setCurrentRow(0);
    setVisible(ListBoxVPSLinks->count() > 0);
}

void VpsLinksPanel::ButtonVPSLinkClick() {
    QListWidgetItem* item = ListBoxVPSLinks->currentItem();
    // Without a current item, as in an empty list, there is no address to read.
    if (!item) {
        prompts().error(tc::tr(msg::RSnoWebSite));
        return;
    }
    const std::string address = item->data(Qt::UserRole).toString().toStdString();
    // The addresses come from a file, so anything that is no web address is reported here and does
    // not reach open_.
    if (!isWebAddress(address)) {
        prompts().error(formatText(tc::tr(msg::RSnoWebAddress), {address}));
        return;
    }
    open_(address);
}

bool VpsLinksPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBoxVPSLinks && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ButtonVPSLinkClick();
            // True ends the event here, so Enter does not travel on to the dialog and press its
            // default button.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tc
