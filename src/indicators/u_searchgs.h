#pragma once
#include "indicators/formula_search.h"
#include "platform/form.h"
#include "platform/shared_items.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <variant>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

// The formula search: random formulas of one shape back-tested over a range of draws by the rule
// of the kill page's active tab until one reaches the target accuracy. A run tests candidates in
// slices of at most 20 ms, so the window repaints and 停止搜索 takes effect at once.
class Tf_searchgs : public tform {
    Q_OBJECT
public:
    explicit Tf_searchgs(QWidget* parent = nullptr);

    void b_beginssClick();
    void Timer1Timer();
    bool running() const { return running_; }

    // A run started after this is set draws its candidates from this seed instead of the clock.
    std::optional<uint64_t> seed;
    // The longest a slice of a run may take.
    static constexpr int64_t slice_us = 15000;

    QLineEdit* e_mbzql;
    QLineEdit* e_mbzqlto;
    QComboBox* cb_gszb;
    QLineEdit* e_hsqs;
    QLineEdit* e_qzfrom;
    QLineEdit* e_qzto;
    QComboBox* cb_ssfw_from;
    QComboBox* cb_ssfw_to;
    QCheckBox* cb_contwrong;
    QComboBox* combo_contwrong;
    QCheckBox* cb_quick;
    QLineEdit* e_xdzql;
    QLineEdit* e_ssgs;
    QLineEdit* e_contwrong;
    QPushButton* b_beginss;
    QPushButton* b_ok;
    QPushButton* b_cancel;
    QTimer* Timer1;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void end_search();
    void set_settings_enabled(bool on);

    bool running_ = false;
    std::unique_ptr<formula_search> run_;
    platform::shared_items issues_{this};  // what both range lists list
};

extern Tf_searchgs* f_searchgs;

class QDialog;
class QGridLayout;

// What the search and the optimiser share on screen.
namespace searchgs_ui {
// The editable indicator list of 78 items, on "z_hw".
QComboBox* make_gszb(QWidget* parent);
QLineEdit* make_edit(QWidget* parent, const char* name, const char* text, int width, bool read_only = false);
QComboBox* make_issue_list(QWidget* parent, const char* name);
QCheckBox* make_check(QWidget* parent, const char* name, const char* text);
// A list of 1..hi on `value`.
QComboBox* make_count_list(QWidget* parent, const char* name, int32_t hi, int32_t value);
// The same as the limit of a check box: enabled only while the box is checked.
QComboBox* make_limit_list(QWidget* parent, const char* name, int32_t hi, int32_t value, QCheckBox* box);
// One line of a settings grid: `caption` (none: null) in the first column, then widgets, texts
// and spacings (in pixels) left to right, then a stretch.
using line_item = std::variant<QWidget*, const char*, int>;
void add_line(QGridLayout* grid, int row, const char* caption, std::initializer_list<line_item> items);
// The start/stop button, "应用" (OK) and "取消" (Cancel) on one line of `grid`.
struct run_buttons {
    QPushButton* begin;
    QPushButton* ok;
    QPushButton* cancel;
};
run_buttons add_run_buttons(QDialog* form, QGridLayout* grid, int row, const char* begin_name, const char* begin_caption);
// The timer that runs the slices: each one as soon as the window has handled what is waiting,
// painting and the stop among it.
QTimer* make_slice_timer(QObject* parent);
// Drops a stored prediction row (a last draw above 9999989, the draw file rewritten) and fills
// both lists with every stored issue, the default range holding the last 50 draws.
void fill_range_lists(platform::shared_items& issues, QComboBox* from, QComboBox* to);
// The code of an indicator item: its text before the first blank.
QString code_of(const QComboBox* gszb);
// The issue of a range list, the text typed or chosen.
int32_t issue_of(const QComboBox* list);
} // namespace searchgs_ui
