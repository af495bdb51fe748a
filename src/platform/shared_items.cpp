/*
 * Holds one list, as texts or as bare numbers, in a model that several combo boxes show. Each
 * change goes through quietly(), which silences the boxes, changes the model once and lets them
 * paint again. The model belongs to the owner widget, so the boxes keep their list after the
 * shared_items object is gone, but that object must not be used once the owner is destroyed. Boxes
 * destroyed earlier are passed over, as each is held by a QPointer.
 */
#include "platform/shared_items.h"

#include "platform/combo_box.h"

#include <QAbstractListModel>
#include <QComboBox>
#include <QSignalBlocker>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace platform {

// The items as texts or as numbers, a row each; a number's text is made when it is asked for.
class shared_items_model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // Rows exist only under the invalid root index; a valid parent is an item, and items have
        // no children.
        return parent.isValid() ? 0 : count();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return text(index.row());
    }

    int count() const { return numbers_held ? int(numbers.size()) : int(texts.size()); }
    QString text(int i) const
    {
        if (i < 0 || i >= count())
            return QString();
        return numbers_held ? QString::number(numbers[size_t(i)]) : texts[i];
    }

    void reset(QStringList t, std::vector<int32_t> n, bool as_numbers)
    {
        // The views drop what they know of the old rows between the two calls, so both containers
        // and the flag must change inside them.
        beginResetModel();
        texts = std::move(t);
        numbers = std::move(n);
        numbers_held = as_numbers;
        endResetModel();
    }
    void append(int32_t n)
    {
        // The new row's index is the old count, and the views must hear of it before the container
        // grows.
        const int at = count();
        beginInsertRows(QModelIndex(), at, at);
        if (numbers_held)
            numbers.push_back(n);
        else
            texts.append(QString::number(n));
        endInsertRows();
    }
    void remove_last()
    {
        const int at = count() - 1;
        if (at < 0)
            return;
        beginRemoveRows(QModelIndex(), at, at);
        if (numbers_held)
            numbers.pop_back();
        else
            texts.removeLast();
        endRemoveRows();
    }
    int index_of(const QString& t) const
    {
        if (!numbers_held)
            return int(texts.indexOf(t));
        // Only the number's own spelling matches, as a list of its texts would.
        bool ok = false;
        const int v = t.toInt(&ok);
        // "007" and "+7" both convert to 7 but are spelt back as "7", so neither is found.
        if (!ok || QString::number(v) != t)
            return -1;
        const auto at = std::find(numbers.begin(), numbers.end(), int32_t(v));
        return at == numbers.end() ? -1 : int(at - numbers.begin());
    }

private:
    QStringList texts;
    std::vector<int32_t> numbers;
    bool numbers_held = false;
};

shared_items::shared_items(QWidget* owner) : model_(new shared_items_model(owner)) {}

void shared_items::attach(QComboBox* box)
{
    // Taking a model makes a box choose a current item, which would otherwise run its change
    // handlers.
    const QSignalBlocker block(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    if (auto* lazy = dynamic_cast<combo_box*>(box))
        lazy->set_model(model_);
    else
        box->setModel(model_);
    boxes_.emplace_back(box);
}

void shared_items::attach(std::initializer_list<QComboBox*> boxes)
{
    for (QComboBox* b : boxes)
        attach(b);
}

namespace {

// Runs `change` with every box quiet and unpainted.
template <class Change>
void quietly(const std::vector<QPointer<QComboBox>>& boxes, Change&& change)
{
    // Only signals the boxes send are blocked; the model's own still reach them, so they follow
    // the change. The blockers last until the function returns.
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (const QPointer<QComboBox>& b : boxes)
        if (b) {
            blocks.push_back(std::make_unique<QSignalBlocker>(b.data()));
            b->setUpdatesEnabled(false);
        }
    change();
    for (const QPointer<QComboBox>& b : boxes)
        if (b)
            b->setUpdatesEnabled(true);
}

} // namespace

void shared_items::set_items(const QStringList& items)
{
    quietly(boxes_, [&] { model_->reset(items, {}, false); });
}

void shared_items::set_numbers(std::vector<int32_t> numbers)
{
    quietly(boxes_, [&] { model_->reset({}, std::move(numbers), true); });
}

void shared_items::append_number(int32_t n)
{
    quietly(boxes_, [&] { model_->append(n); });
}

void shared_items::remove_last()
{
    quietly(boxes_, [&] { model_->remove_last(); });
}

int shared_items::count() const { return model_->count(); }
QString shared_items::text(int i) const { return model_->text(i); }
int shared_items::index_of(const QString& text) const { return model_->index_of(text); }

void offer_numbers(const std::vector<QComboBox*>& boxes, int32_t lo, int32_t hi)
{
    if (boxes.empty())
        return;
    // This object ends with the function, while its model lives on as a child of the window.
    shared_items list(boxes.front()->window());
    for (QComboBox* box : boxes)
        list.attach(box);
    std::vector<int32_t> numbers;
    for (int32_t n = lo; n <= hi; ++n)
        numbers.push_back(n);
    list.set_numbers(std::move(numbers));
}

} // namespace platform
