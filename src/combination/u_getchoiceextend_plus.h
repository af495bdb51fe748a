#pragma once
#include "combination/u_getchoiceextend.h"

#include <cstdint>
#include <vector>

class QListView;
class choice_check_model;

// The value-choice dialog for values 0 to 2000: a check list of 20 columns, the caller's range
// enabled, everything else disabled and never touched.
class Tf_getchoiceextend_plus : public choice_dialog_base {
    Q_OBJECT
public:
    static constexpr int32_t item_count = 2001;

    explicit Tf_getchoiceextend_plus(QWidget* parent = nullptr);

    // Item v is row v and shows the text v.
    QListView* CheckListBox1;
    int32_t listindex = -1;  // >= 0: the condition list checked on show; negative: none

    // Stores the range (clamped into 0..2000) and the current value, unchecks and disables every
    // item, enables lo..hi, then resets.
    void setup_choice_range(int32_t from, int32_t to, int32_t value);

    bool checked(int32_t v) const;
    bool enabled(int32_t v) const;
    void set_checked(int32_t v, bool on);
    // The checked values of lo..hi, ascending.
    std::vector<int32_t> checked_values() const;

protected:
    void FormShow() override;
    bool value_state(int32_t v) const override { return checked(v); }
    void set_range_states(const std::function<bool(int32_t, bool)>& f) override;

private:
    choice_check_model* model_;
};

extern Tf_getchoiceextend_plus* f_getchoiceextend_plus;
