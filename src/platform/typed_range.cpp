#include "platform/typed_range.h"

#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace platform {

QString reversed_range_message() { return QStringLiteral("取值最小值不能大于最大值"); }

bool range_in_order(int64_t lo, int64_t hi, QWidget* lo_box) { return range_in_order(lo <= hi, lo_box); }

bool range_in_order(bool in_order, QWidget* lo_box)
{
    if (in_order)
        return true;
    if (lo_box) {
        // A box on a page behind another (a tab of the combination tab) is brought forward, or
        // the focus would sit where the user cannot see it; before the message, so the user
        // reads it with the box in view, and the focus comes back to the box when it closes.
        for (QWidget* w = lo_box; w && !w->isWindow(); w = w->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
            if (!stack || stack->currentWidget() == w)
                continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
            else
                stack->setCurrentWidget(w);
        }
        lo_box->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(lo_box))
            e->selectAll();
        else if (auto* c = qobject_cast<QComboBox*>(lo_box); c && c->lineEdit())
            c->lineEdit()->selectAll();
    }
    show_message(reversed_range_message());
    return false;
}

} // namespace platform
