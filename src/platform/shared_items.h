#pragma once
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <vector>

class QComboBox;
class QWidget;

namespace platform {

class shared_items_model;

// One list of texts that several combo boxes of a window offer, such as every issue of the
// history: the boxes show one model, so a long history is held once however many boxes list it.
// Each box keeps its own current item and edit text.
class shared_items {
public:
    // The model lives as long as `owner` (the window of the boxes).
    explicit shared_items(QWidget* owner);

    // The box shows this list from now on. A text typed into an editable box is never inserted,
    // as it would be into the list of every box.
    void attach(QComboBox* box);
    void attach(std::initializer_list<QComboBox*> boxes);

    // Replaces the items of every attached box at once; no box runs a change handler. Every box
    // is left on the first item (none when the list is empty) for the caller to choose.
    void set_items(const QStringList& items);
    // The same for a list of numbers, such as the issues of a history: only the numbers are held,
    // each written out as text when a box shows it or is asked for it, so a list of millions of
    // issues costs four bytes an item.
    void set_numbers(std::vector<int32_t> numbers);
    // A number more at the end, or the last item less, with every box keeping its current item.
    void append_number(int32_t n);
    void remove_last();

    int count() const;
    QString text(int i) const;
    // The first item that reads exactly `text`; -1 when none does.
    int index_of(const QString& text) const;

private:
    shared_items_model* model_;
    std::vector<QPointer<QComboBox>> boxes_;
};

// The boxes offer the numbers lo..hi from one list of numbers as above, held as long as the first
// box's window; each box is left on the first item for the caller to choose. For the fixed number
// lists of a window, which would otherwise make an item for every number in every box.
void offer_numbers(const std::vector<QComboBox*>& boxes, int32_t lo, int32_t hi);

} // namespace platform
