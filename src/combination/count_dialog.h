#pragma once
#include "core/lists.h"
#include "platform/form.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct tdrawrec;

// What the number-group and the tail-group dialogs share: a check list of numbers, the allowed
// counts 0..6 picked in the value-choice dialog with "  ...  ", and the filter assistant that
// charts a count per draw over the history.
class count_condition_dialog : public tform {
    Q_OBJECT
public:
    tseqlist counts;  // the allowed counts, ascending

    QLabel* label_choosegs = nullptr;
    QLineEdit* e_choosegs = nullptr;  // the counts, each followed by two blanks
    QPushButton* b_choosegs = nullptr;
    QPushButton* b_ok = nullptr;
    QPushButton* b_filterzs = nullptr;

    // The value-choice dialog for 0..6, nothing preselected; after its OK the counts are the
    // values chosen there. Its Cancel changes nothing.
    void b_choosegsClick();
    // The count picker shown or not; callers that want counts show it.
    void set_count_picker_visible(bool on);
    void clear_counts();
    // The counts shown each followed by `separator`.
    void show_counts(const QString& separator);

    // The check list: item i is the value first_value + i.
    bool item_checked(int32_t value) const;
    void set_item_checked(int32_t value, bool on);
    void set_all_items(bool on);
    // The checked values, ascending.
    std::vector<int32_t> checked_items() const;

protected:
    count_condition_dialog(QWidget* parent, int32_t first_value);

    // A check list of `columns` columns (fits them without a horizontal scroll bar).
    QListWidget* make_check_list(const char* name, int32_t columns, int32_t rows);
    // Makes the check list hold `count` items first_value, first_value + 1, …; all unchecked when
    // the count changes.
    void fit_items(int32_t count);
    QPushButton* make_button(const char* name, const char* caption, std::function<void()> handler);
    // The rows both dialogs end with: the count picker, and 确定 with 过滤助手 on the right.
    QHBoxLayout* count_row();
    QHBoxLayout* ok_row();

    // The filter assistant: value(draw) into tdrawrec.value of every draw, the analysis window
    // shown modally on 0..6 with `caption`, no code and no formula, then the cursor back on the
    // draw it stood on.
    static void chart_counts(const QString& caption, const std::function<int32_t(const tdrawrec&)>& value);

    virtual void b_okClick() = 0;
    virtual void b_filterzsClick() = 0;

    QListWidget* check_list_ = nullptr;

private:
    int32_t first_value_;
};
