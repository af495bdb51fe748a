#pragma once
#include <QPointer>
#include <QStringList>
#include <initializer_list>
#include <vector>

class QComboBox;
class QStringListModel;
class QWidget;

namespace platform {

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

private:
    QStringListModel* model_;
    std::vector<QPointer<QComboBox>> boxes_;
};

} // namespace platform
