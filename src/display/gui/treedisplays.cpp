/*
 * Shows the tables as a tree, either flat or under group nodes, and keeps that tree in step with
 * changes to the entries. fillDisplay builds detached nodes from both table lists, sorts them and
 * hands them to the view in one go; the information lines below a table are made only when its
 * node opens. Nodes carry pointers to entries owned by the lists, and entryAt answers from a
 * cached order of those pointers that is rebuilt after the tree changes. Edits arrive through
 * showChangedRows, which updates nodes in place and moves those whose text may sort differently.
 */
#include "display/gui/treedisplays.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>

#include "application/appstate.h"
#include "core/favourites.h"
#include "core/language.h"
#include "core/messages.h"
#include "display/gui/displayhost.h"
#include "display/gui/viewitems.h"
#include "display/stringgrid.h"
#include "platform/gui/qtext.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Runs one of the paint functions on a transparent 16 by 16 pixmap; their coordinates are pixels
// in that square.
QIcon drawIcon(void (*paint)(QPainter&)) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // Painting has to end before the pixmap is passed on to the icon.
    painter.end();
    return QIcon(pixmap);
}

void paintTable(QPainter& p) {
    p.setPen(QPen(QColor(30, 60, 120), 1));
    p.setBrush(QColor(70, 120, 200));
    // The half-pixel corners put the one pixel wide outline exactly on whole pixels: a line
    // centred on 3.5 covers 3 to 4.
    p.drawRoundedRect(QRectF(3.5, 1.5, 9, 13), 2, 2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 10), 1.8, 1.8);
}

void paintFavourite(QPainter& p) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Even points are the tips and odd ones the notches between them, 36 degrees apart and
        // starting straight up. Point 0 is (8, 1.5) and point 1 about (9.76, 6.07).
        const double radius = i % 2 == 0 ? 7.0 : 3.0;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(QPen(QColor(150, 100, 0), 1));
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(star);
}

void paintLine(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
}

// The tree's three pictures: 0 a table, 1 a favourite table, 2 an information line.
const QIcon& treeIcon(int index) {
    // Drawn once, on the first call, which must come after the GUI application exists because
    // pixmaps need it.
    static const std::array<QIcon, 3> icons{drawIcon(paintTable), drawIcon(paintFavourite),
                                            drawIcon(paintLine)};
    // An index out of range gets the nearest picture, so -1 shows the table and 9 the information
    // line.
    return icons[static_cast<std::size_t>(std::clamp(index, 0, 2))];
}

}  // namespace

// ---- nodes -------------------------------------------------------------------------

TTreeNode::TTreeNode(const QString& text, int image) : QTreeWidgetItem(QStringList{text}), image_(image) {}

// The picture is not stored in the base item, so the view has to be told that the node looks
// different now.
void TTreeNode::setImageIndex(int image) {
    image_ = image;
    emitDataChanged();
}

// Serves picture, picture index and entry of column 0 from the node's own fields; text and other
// roles stay with the base class. The entry travels as a void pointer, the form that treeItemEntry
// unpacks.
QVariant TTreeNode::data(int column, int role) const {
    if (column == 0) {
        if (role == Qt::DecorationRole) return treeIcon(image_);
        if (role == ImageIndexRole) return image_;
        if (role == Qt::UserRole) return QVariant::fromValue(static_cast<void*>(entry_));
    }
    return QTreeWidgetItem::data(column, role);
}

// Counterpart of data: the two roles kept in fields must be caught here, or the base class would
// store a value that data never returns.
void TTreeNode::setData(int column, int role, const QVariant& value) {
    if (column == 0 && role == Qt::UserRole) {
        // Nothing visible depends on the entry, so no change is announced.
        entry_ = static_cast<TableNode*>(value.value<void*>());
        return;
    }
    if (column == 0 && role == ImageIndexRole) {
        setImageIndex(value.toInt());
        return;
    }
    QTreeWidgetItem::setData(column, role, value);
}

// The exact comparison decides only between texts that differ in case alone, which makes the order
// definite: "Attack" comes before "attack", while "attack" still comes before "Bally".
bool TTreeNode::textLess(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return a < b;
}

// Compares column 0 whatever column the view sorts by, so sortChildren and tableNodeChanged agree
// with sortNodes.
bool TTreeNode::operator<(const QTreeWidgetItem& other) const { return textLess(text(0), other.text(0)); }

// ---- simple tree -------------------------------------------------------------------

namespace {

bool unknownOrNone(const std::string& text) { return text.empty() || text == "?" || text == "-"; }

std::string dashAsQuestionMark(const std::string& text) { return text == "-" ? std::string("?") : text; }

// The rating read as a signed byte: 255 (not rated) counts as below zero.
int signedRating(std::uint8_t rating) { return static_cast<int>(static_cast<std::int8_t>(rating)); }

// Sorts detached nodes by text, as TTreeNode's order does; each text is read once.
void sortNodes(QList<QTreeWidgetItem*>& nodes) {
    std::vector<std::pair<QString, QTreeWidgetItem*>> keyed;
    keyed.reserve(static_cast<std::size_t>(nodes.size()));
    for (QTreeWidgetItem* node : nodes) keyed.emplace_back(node->text(0), node);
    // Nodes with identical texts keep the order they were added in, so in a flat tree an entry of
    // vpTables stays ahead of its namesake in fpTables.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return TTreeNode::textLess(a.first, b.first); });
    for (qsizetype i = 0; i < nodes.size(); ++i) nodes[i] = keyed[static_cast<std::size_t>(i)].second;
}

}  // namespace

TMainDisplaySimpleTree::TMainDisplaySimpleTree(AppState& state, DisplayHost& host)
    : TMainDisplaySimpleTree(state, host, kSimpleTree) {}

TMainDisplaySimpleTree::TMainDisplaySimpleTree(AppState& state, DisplayHost& host, int typeNumber)
    : TMainDisplay(state, host, typeNumber) {
    QTreeWidget* view = tree();
    // The view comes from the host and is also the context object of the connection, so destroying
    // this display would not end it. The connection is kept for the destructor to cut.
    linesOnExpand_ = QObject::connect(view, &QTreeWidget::itemExpanded, view,
                                      [this](QTreeWidgetItem* node) { addInformationLines(node); });
    preview_.showViewAlone(view);
    host.typeLists().group->show();
    for (const char* name : kSortPopupItems)
        if (QAction* item = host.popupItem(name)) item->setVisible(true);
    // Set after the loop above so that this condition has the last word. It is the same one that
    // decides whether informationLines shows the file path.
    if (QAction* directory = host.popupItem("menuItemSortbyDirectory"))
        directory->setVisible(state.adminMode || state.config.showFilePath);
    for (const char* name : kEditModePopupItems)
        if (QAction* item = host.popupItem(name)) item->setVisible(false);
    showItemsOfNormalMode();
    toggleTableTypeLists();
    preview_.placeControls(view, true);
}

// Without this, opening a node later would call the lambda with a dangling this.
TMainDisplaySimpleTree::~TMainDisplaySimpleTree() { QObject::disconnect(linesOnExpand_); }

std::string TMainDisplaySimpleTree::nodeText(const TableRecord& info) { return tableTitle(info); }

// Returns the heading itself, so tables lacking the value share one translated "none" group. The
// text is the grouping key too: fillDisplay folds its case and looks the group up by it.
std::string TMainDisplaySimpleTree::groupName(const TableRecord& info, int kind) {
    switch (kind) {
        case 2:
            return unknownOrNone(info.authors) ? tr(msg::RSnoAuthor) : info.authors;
        case 3:
            return unknownOrNone(info.company) ? tr(msg::RSnoComp) : info.company;
        case 4: {
            // "/tables/old/a.vpt" falls into "/tables/old"; a path without a slash falls into a
            // group with an empty name.
            const std::size_t slash = info.filepath.rfind('/');
            return slash == std::string::npos ? std::string() : info.filepath.substr(0, slash);
        }
        case 5:
            // Only an empty type or "?" counts as unknown here; "-" forms a group of its own,
            // unlike for author, company and year.
            return info.tabletype.empty() || info.tabletype == "?" ? tr(msg::RSnoTableType) : info.tabletype;
        case 6:
            return unknownOrNone(info.year) ? tr(msg::RSnoTableYear) : info.year;
        case 7: {
            // A file date that is no date (never set by the matching pass) groups by its text.
            auto month = yearMonthText(info.filedate);
            return month ? *month : info.filedate;
        }
        case 8: {
            // A stored 255 reads as -1 and so joins 0 in the group without rating; 3 gives the
            // group "3".
            const int rating = signedRating(info.rating);
            return rating > 0 ? std::to_string(rating) : tr(msg::RSnoTableRating);
        }
        default:
            return std::string();
    }
}

// Gives five lines, plus the rating when it is above zero and the path when paths are shown, so
// five to seven. They come in a fixed order here; the callers sort them before display.
// showChangedRows relies on the count to tell whether existing items can be reused.
std::vector<QString> TMainDisplaySimpleTree::informationLines(const TableRecord& info) const {
    auto line = [](const Message& label, const std::string& value) {
        // Labels are translated UTF-8 texts, whereas values come from the table records and take
        // the conversion for stored text.
        return qStringFromUtf8(tr(label)) + QLatin1Char(' ') + qStringFromStored(value);
    };
    std::vector<QString> lines;
    lines.reserve(7);
    lines.push_back(line(msg::RSauthor, dashAsQuestionMark(info.authors)));
    lines.push_back(line(msg::RScompany, info.company));
    lines.push_back(line(msg::RSyear, dashAsQuestionMark(info.year)));
    lines.push_back(line(msg::RStype, dashAsQuestionMark(info.tabletype)));
    lines.push_back(line(msg::RSfileDate, info.filedate));
    const int rating = signedRating(info.rating);
    if (rating > 0) lines.push_back(line(msg::RSrating2, std::to_string(rating)));
    if (state.adminMode || state.config.showFilePath) lines.push_back(line(msg::RSfilePath, info.filepath));
    return lines;
}

// Rebuilds the whole tree from the two lists and selects the last selected table again. Earlier
// node pointers are invalid afterwards, because clear deletes the items.
void TMainDisplaySimpleTree::fillDisplay() {
    BusyCursor busy;
    QTreeWidget* tree = this->tree();
    tree->clearSelection();
    tree->clear();
    // The cached order describes the old tree and must go with it.
    orderValid_ = false;
    order_.clear();
    if (state.vpTables.empty() && state.fpTables.empty()) {
        prompts().message(PromptKind::Information, "", tr(msg::RSnoTableFound), PromptButtons::Ok);
        return;
    }
    // Types 0 and 1, and numbers outside the known range, give a flat tree.
    const bool grouped = sortType >= 2 && sortType <= 8;
    // Group names compare without regard to case; the spelling met first names the group.
    QHash<QString, TTreeNode*> groups;
    QList<QTreeWidgetItem*> topLevel;
    QHash<TTreeNode*, QList<QTreeWidgetItem*>> members;
    int count = 0;
    for (TableList* tables : {&state.vpTables, &state.fpTables}) {
        if (grouped) {
            // Groups are made in a pass of their own before any table is placed. It looks at
            // entries that isEntryShown rejects as well, so a group can stand without children.
            for (TableNode* node = tables->first(); node; node = node->next) {
                const QString name = qStringFromStored(groupName(node->info, sortType));
                const QString key = name.toCaseFolded();
                if (groups.contains(key)) continue;
                auto* group = new TTreeNode(name);
                groups.insert(key, group);
                topLevel.push_back(group);
            }
        }
        for (TableNode* node = tables->first(); node; node = node->next) {
            if (!isEntryShown(node)) continue;
            const TableRecord& info = node->info;
            // Picture 1 marks a favourite, as in showChangedRows.
            auto* table = new TTreeNode(qStringFromStored(nodeText(info)), info.favourite != 0 ? 1 : 0);
            setTreeItemEntry(table, node);
            // The information lines are made when the table is opened.
            table->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            // The pass above has entered the name of each entry in this list, so the lookup finds
            // its group. Both sides must build the key the same way, with the case folded.
            if (grouped)
                members[groups.value(qStringFromStored(groupName(info, sortType)).toCaseFolded())].push_back(
                    table);
            else
                topLevel.push_back(table);
            ++count;
        }
    }
    // Children are sorted and attached while the groups are still outside the tree, which spares
    // the view an update for each insertion.
    for (auto it = members.begin(); it != members.end(); ++it) {
        sortNodes(it.value());
        it.key()->addChildren(it.value());
    }
    sortNodes(topLevel);
    tree->addTopLevelItems(topLevel);
    host.showTableCount(count);

    // The table is recognised by its key rather than by its node, since the nodes are new.
    if (!lastSelectedTable.empty() && count > 0) {
        TTreeNode* found = nullptr;
        forEachTableNode([&](TTreeNode* node) {
            if (entryKey(node->entry()) != lastSelectedTable) return true;
            found = node;
            return false;
        });
        if (found) {
            {
                // Opening the group would select the group itself; the table is meant.
                const QSignalBlocker block(tree);
                if (QTreeWidgetItem* group = found->parent()) group->setExpanded(true);
                tree->setCurrentItem(found);
            }
            tree->scrollToItem(found);
            // The blocker kept the view's selection signals back, so the work that follows a click
            // is started by hand. A table node passes the test even before its lines exist, thanks
            // to its child indicator.
            if (treeItemHasChildren(found)) selectionChangedAsByClick();
        }
    }
}

// Runs on each expansion. Groups and information lines carry no entry and are left alone, and a
// table that already has lines does not get them twice.
void TMainDisplaySimpleTree::addInformationLines(QTreeWidgetItem* node) const {
    TableNode* entry = treeItemEntry(node);
    if (!entry || node->childCount() > 0) return;
    QList<QTreeWidgetItem*> lines;
    for (const QString& text : informationLines(entry->info)) lines.push_back(new TTreeNode(text, 2));
    sortNodes(lines);
    node->addChildren(lines);
}

// Takes the node out and puts it back before the first sibling that sorts after it. Selection,
// current item and expansion belong to the view and are lost on removal, so they are noted first
// and restored after the insertion.
void TMainDisplaySimpleTree::tableNodeChanged(QTreeWidgetItem* node) {
    QTreeWidget* tree = this->tree();
    if (!node || node->treeWidget() != tree) return;
    const bool wasSelected = node->isSelected();
    const bool wasCurrent = tree->currentItem() == node;
    const bool wasExpanded = node->isExpanded();
    QTreeWidgetItem* parent = node->parent();
    {
        // The node moves to its place among its siblings; it stays the selected one.
        const QSignalBlocker block(tree);
        // The selection model sends signals of its own; with only the tree blocked, taking the
        // node out would still be reported as a change of selection.
        const QSignalBlocker blockSelection(tree->selectionModel());
        if (parent)
            parent->removeChild(node);
        else
            tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
        const int siblings = parent ? parent->childCount() : tree->topLevelItemCount();
        int place = 0;
        // Siblings with an equal text are passed over: among "Alpha", "Beta" and "Gamma", a node
        // now called "Beta" stops at place 2.
        while (place < siblings) {
            const QTreeWidgetItem* sibling = parent ? parent->child(place) : tree->topLevelItem(place);
            if (*node < *sibling) break;
            ++place;
        }
        if (parent)
            parent->insertChild(place, node);
        else
            tree->insertTopLevelItem(place, node);
        // Works only once the node is back in the tree, since a detached item has no view to
        // record its expansion.
        node->setExpanded(wasExpanded);
        // Making the node current can select it too, so the noted selection is applied after this.
        if (wasCurrent) tree->setCurrentItem(node);
        node->setSelected(wasSelected);
    }
    node->sortChildren(0, Qt::AscendingOrder);
    orderValid_ = false;
    // The view did not hear of the selection changes made under the blockers, so a repaint is
    // requested.
    tree->viewport()->update();
    if (wasSelected) tree->scrollToItem(node);
}

// Tables are either top-level nodes or direct children of a group, and the walk goes no deeper, so
// information lines are not visited. It counts by index, therefore action must not add, remove or
// move table nodes. The casts require that the tree holds nothing but TTreeNode items.
void TMainDisplaySimpleTree::forEachTableNode(const std::function<bool(TTreeNode*)>& action) const {
    QTreeWidget* tree = this->tree();
    for (int top = 0; top < tree->topLevelItemCount(); ++top) {
        auto* node = static_cast<TTreeNode*>(tree->topLevelItem(top));
        if (node->entry()) {
            if (!action(node)) return;
            continue;
        }
        for (int child = 0; child < node->childCount(); ++child) {
            auto* table = static_cast<TTreeNode*>(node->child(child));
            if (table->entry() && !action(table)) return;
        }
    }
}

QTreeWidget* TMainDisplaySimpleTree::tree() const { return host.views().tree; }

// The current item can be unselected, for example after the selection was cleared, so it counts
// only while it is selected; otherwise the first selected item is taken.
QTreeWidgetItem* TMainDisplaySimpleTree::selectedNode() const {
    QTreeWidgetItem* current = tree()->currentItem();
    if (current && current->isSelected()) return current;
    const QList<QTreeWidgetItem*> selected = tree()->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool TMainDisplaySimpleTree::nothingToSelect() const { return tree()->topLevelItemCount() == 0; }

TableNode* TMainDisplaySimpleTree::selectedEntry() {
    QTreeWidgetItem* node = selectedNode();
    if (!node) return nullptr;
    TableNode* entry = treeItemEntry(node);
    // A selected information line stands for the table above it. A group has neither an entry nor
    // a parent, so it gives null.
    if (!entry && node->parent()) entry = treeItemEntry(node->parent());
    return entry;
}

// Clears only the cached order; the next entryAt collects it again from the nodes.
void TMainDisplaySimpleTree::dropEntries() {
    order_.clear();
    orderValid_ = false;
}

// Positions count table nodes from top to bottom, without groups and information lines and whether
// or not their group is open. The first call after a change walks the tree, later ones only index
// the vector.
TableNode* TMainDisplaySimpleTree::entryAt(int position) {
    if (!orderValid_) {
        order_.clear();
        forEachTableNode([this](TTreeNode* node) {
            order_.push_back(node->entry());
            return true;
        });
        orderValid_ = true;
    }
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (position < 0 || static_cast<std::size_t>(position) >= order_.size()) return nullptr;
    return order_[static_cast<std::size_t>(position)];
}

void TMainDisplaySimpleTree::toggleFavourite() {
    if (!selectedNode()) {
        prompts().message(PromptKind::Error, "", tr(msg::RSnoTableSel), PromptButtons::Ok);
        return;
    }
    TableNode* entry = selectedEntry();
    // A selected group ends here without a message; the message above is for no selection at all.
    if (!entry) return;
    toggleFavouriteOf(entry);
}

// Updates text, picture and existing information lines of the given entries without rebuilding the
// tree, so that expansion and selection survive.
void TMainDisplaySimpleTree::showChangedRows(const std::unordered_set<const TableNode*>& entries,
                                             EntryFields fields) {
    QTreeWidget* tree = this->tree();
    std::vector<QTreeWidgetItem*> moved;
    forEachTableNode([&](TTreeNode* node) {
        const TableNode* entry = node->entry();
        if (!entries.contains(entry)) return true;
        const TableRecord& info = entry->info;
        node->setText(0, qStringFromStored(nodeText(info)));
        node->setImageIndex(info.favourite != 0 ? 1 : 0);
        // Information lines not made yet are made from the entry when the node opens.
        if (node->childCount() > 0) {
            std::vector<QString> lines = informationLines(info);
            // With the same number of lines only the texts are replaced. A rating going from 0 to
            // 4 turns five lines into six and takes the other branch.
            if (static_cast<int>(lines.size()) == node->childCount()) {
                // The lines keep their items (and a selected line its selection).
                QList<QTreeWidgetItem*> sorted;
                // These nodes never enter the tree: they serve to bring the new texts into display
                // order and are deleted once the texts are copied.
                for (const QString& text : lines) sorted.push_back(new TTreeNode(text, 2));
                sortNodes(sorted);
                for (int i = 0; i < sorted.size(); ++i) node->child(i)->setText(0, sorted[i]->text(0));
                qDeleteAll(sorted);
            } else {
                // The selected line is about to be deleted, so its selection passes to the table
                // node.
                bool lineSelected = false;
                for (int i = 0; i < node->childCount(); ++i)
                    lineSelected = lineSelected || node->child(i)->isSelected();
                // The old lines must be gone first, because addInformationLines does nothing for a
                // node that has children.
                qDeleteAll(node->takeChildren());
                addInformationLines(node);
                if (lineSelected) {
                    tree->setCurrentItem(node);
                    node->setSelected(true);
                }
            }
        }
        // Moving is put off until the walk is over; a move during it would shift the indexes and
        // make nodes be skipped or visited twice.
        if (fields & EntryDescription) moved.push_back(node);
        return true;
    });
    // A changed text takes its sorted place.
    for (QTreeWidgetItem* node : moved) tableNodeChanged(node);
    tree->viewport()->update();
}

void TMainDisplaySimpleTree::sortBy(int kind) {
    sortType = kind;
    fillDisplay();
}

// Only stores the number; the tree takes on the grouping at the next fillDisplay.
void TMainDisplaySimpleTree::applySetting(const SettingItem& item) {
    if (item.key == SettingKey::SortType)
        sortType = static_cast<int>(item.number);
    else
        TMainDisplay::applySetting(item);
}

void TMainDisplaySimpleTree::saveSettings() {
    // Only the grouping is filled in; the other values keep their defaults.
    DisplaySettingsValues values;
    values.sortType = sortType;
    writeSettings(settingsFileName(), values);
}

}  // namespace tc
