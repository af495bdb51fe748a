#pragma once
#include <QListWidget>

// The row of a list's selected line, -1 when no line is selected (a current row alone is not a
// selection: a list that lost its selection keeps its current row).
inline int selected_row(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}
