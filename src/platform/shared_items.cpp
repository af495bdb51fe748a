#include "platform/shared_items.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QWidget>
#include <memory>

namespace platform {

shared_items::shared_items(QWidget* owner) : model_(new QStringListModel(owner)) {}

void shared_items::attach(QComboBox* box)
{
    const QSignalBlocker block(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setModel(model_);
    boxes_.emplace_back(box);
}

void shared_items::attach(std::initializer_list<QComboBox*> boxes)
{
    for (QComboBox* b : boxes)
        attach(b);
}

void shared_items::set_items(const QStringList& items)
{
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (const QPointer<QComboBox>& b : boxes_)
        if (b) {
            blocks.push_back(std::make_unique<QSignalBlocker>(b.data()));
            b->setUpdatesEnabled(false);
        }
    model_->setStringList(items);
    for (const QPointer<QComboBox>& b : boxes_)
        if (b)
            b->setUpdatesEnabled(true);
}

} // namespace platform
