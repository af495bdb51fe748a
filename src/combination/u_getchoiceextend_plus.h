#pragma once
#include "combination/u_getchoiceextend.h"
#include "platform/form.h"

#include <cstdint>
#include <vector>

class QListView;
class choice_check_model;

// The value-choice dialog for values 0 to 2000: a check list of 20 columns, the caller's range
// enabled, everything else disabled and never touched.
class Tf_getchoiceextend_plus : public tform {
    Q_OBJECT
public:
    static constexpr int32_t item_count = 2001;

    explicit Tf_getchoiceextend_plus(QWidget* parent = nullptr);

    // Item v is row v and shows the text v.
    QListView* CheckListBox1;
    int32_t lo = 0;
    int32_t hi = -1;
    int32_t curvalue = 0;    // the indicator at the latest draw, base of 振幅 and 二期均值
    int32_t listindex = -1;  // >= 0: the condition list checked on show; negative: none

    choice_rule_group* GroupBox1;
    QGroupBox* gb_oper;
    QPushButton* b_reset;
    QPushButton* b_allnotsel;
    QPushButton* b_allsel;
    QPushButton* b_reverse;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QPushButton* b_filterzs;

    // Stores the range (clamped into 0..2000) and the current value, unchecks and disables every
    // item, enables lo..hi, then resets.
    void setup_choice_range(int32_t from, int32_t to, int32_t value);

    bool checked(int32_t v) const;
    bool enabled(int32_t v) const;
    void set_checked(int32_t v, bool on);
    // The checked values of lo..hi, ascending.
    std::vector<int32_t> checked_values() const;

    void b_resetClick();
    void b_allnotselClick();
    void b_allselClick();
    void b_reverseClick();
    void b_tjxzClick();
    void b_filterzsClick();

protected:
    void FormShow() override;

private:
    choice_check_model* model_;
};

extern Tf_getchoiceextend_plus* f_getchoiceextend_plus;
