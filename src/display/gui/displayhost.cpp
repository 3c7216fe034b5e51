/*
 * Makes the chosen one of the three table views visible by comparing widget pointers, so passing
 * null hides them all; null members are skipped.
 */
#include "display/gui/displayhost.h"

#include <QListWidget>
#include <QTreeWidget>

#include "display/gui/stringgridgv.h"

namespace tc {

void DisplayViews::showOnly(const QWidget* view) const {
    for (QWidget* candidate :
         {static_cast<QWidget*>(list), static_cast<QWidget*>(tree), static_cast<QWidget*>(grid)})
        if (candidate) candidate->setVisible(candidate == view);
}

}  // namespace tc
