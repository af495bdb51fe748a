#pragma once
#include "core/shared_state.h"
#include "platform/form.h"

#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Pool sizes the rest of the program can handle: the number pickers show at most 40 numbers and
// a pick-6 type needs more than six main numbers to choose from.
constexpr int main_pool_min = 6;
constexpr int main_pool_max = 40;
constexpr int special_pool_min = 10;
constexpr int special_pool_max = 40;

// The types an installation ships with; a type file that is short or holds something unreadable
// takes the missing values from here.
const std::array<tcpstyle, cpstyle_count>& shipped_cpstyles();

// The lottery type file: exe_dir + "database/cpstyle.txt". 45 lines: the start type, then per
// type its name (the whole line), main pool size, special pool size and special-number flag.
QString cpstyle_file();

// The longest name the type dialog takes (its name box's limit).
constexpr int type_name_max = 32767;
// A type file larger than eleven names of the longest kind is not a type file; it is not read,
// and is kept as a file that cannot be read.
constexpr qint64 type_file_max_bytes = 2 * 1024 * 1024;

// Fills cpstyles, cur_cpstyle and start_cpstyle from the lottery type file. A missing file is
// not reported and gives the shipped types. A file that cannot be read, is not a text, is too
// large or fails read_cpstyles gives the shipped types too, and the message to show once is
// returned (empty when the file was taken). The file itself is never rewritten here.
QString load_cpstyles();
// The same from the file's text. A number is read after any blanks and line ends, and the rest of
// its line is skipped; a name is the whole line. The text is taken only when all 45 values are
// there and each is one the type dialog could have stored: a name without control characters and
// within the dialog's length, pools within the supported ranges, a flag of 0 or 1 and a start type
// of 0..10. Otherwise the shipped types and start type 0 are used and the reason ("第12行：…") is
// returned; empty when the text was taken.
QString read_cpstyles(const QString& text);

// The text save_cpstyles writes: one value per line in the order the reader takes them.
QString cpstyles_text();
// Rewrites the lottery type file from start_cpstyle and cpstyles; empty on success, else the
// reason (the old file is then left as it was).
QString save_cpstyles();

// Reads the pool sizes typed into the type dialog. Empty and both sizes set when they are whole
// numbers in the supported ranges, else the message to show and the sizes untouched.
QString read_pool_sizes(const QString& main_text, const QString& special_text, uint8_t& maxred, uint8_t& maxblue);

// The lottery type dialog: choose the type the switch makes current and edit a type's name and
// pools. While it is up cur_cpstyle follows the checked radio button; the switch puts the old
// value back when the dialog is cancelled.
class Tf_cpstyle : public tform {
    Q_OBJECT
public:
    explicit Tf_cpstyle(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;  // 彩种
    // RadioButton1 .. RadioButton11: types 0 .. 10.
    std::array<QRadioButton*, cpstyle_count> RadioButton;
    QGroupBox* GroupBox2;  // 当前选中的彩种设置
    QLineEdit* e_cpmm;
    QLineEdit* e_cpqs;
    QComboBox* combo_spec_fw;
    QPushButton* Button1;  // 确定修改
    QCheckBox* cb_hasspec;
    QCheckBox* cb_run;
    QPushButton* Button2;  // 确定选择
    QPushButton* Button3;  // 取消

    // The click handler of the radio button of type n (0 .. 10).
    void RadioButtonClick(int n);
    void cb_hasspecClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void FormShow() override;
};

extern Tf_cpstyle* f_cpstyle;
