#pragma once
#include "core/shared_state.h"
#include "core/u_s_dm.h"
#include "platform/form.h"

#include <array>
#include <cstdint>
#include <optional>

class QFont;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

// Indicator management: picks a built-in indicator, a saved one or a formula to analyse.
class Tf_zbpx : public tform {
    Q_OBJECT
public:
    explicit Tf_zbpx(QWidget* parent = nullptr);

    // The formula route other screens drive: the indicator code or formula, its name, its
    // value range (empty for the observed one), the built-in-indicator choice and 开始剖析.
    QRadioButton* rb_yyzb;
    QLineEdit* e_yyzb;
    QTabWidget* pagecontrol1;
    // The catalogue lists in page order, then the saved indicators.
    QListWidget* lb_cgxl;
    QListWidget* lb_hzxl;
    QListWidget* lb_zfxl;
    QListWidget* lb_ylxl;
    QListWidget* lb_ylzf;
    QListWidget* lb_xhxc;
    QListWidget* lb_save;
    QPushButton* b_add;
    QPushButton* b_delete;
    QPushButton* b_mod;
    QRadioButton* rb_selfzb;
    QLineEdit* e_selfzb;
    QPushButton* b_fzsr;
    QLineEdit* e_zbmm;
    QLineEdit* me_zbqzfrom;
    QLineEdit* me_zbqzto;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    // The seven lists in page order (the saved list last).
    std::array<QListWidget*, 7> lists() const;

    void b_okClick();
    void lb_cgxlDblClick(QListWidget* list);
    void rb_yyzbClick();
    void b_fzsrClick();
    void b_addClick();
    void b_modClick();
    void b_deleteClick();
    void b_cancelClick();
    // Rewrites the saved-indicator file with every item of lb_save; false (the user told the
    // reason) when the write failed.
    bool save_selfzb();

protected:
    void FormShow() override;
};

extern Tf_zbpx* f_zbpx;

// The fixed-pitch face of the catalogue lists, in which the padded codes line their names up.
QFont catalogue_list_font();

// The opening contract of the indicator analysis window, followed by every screen that opens it.

// The observed range of a series written by fill_zb_column.
struct zb_column_range {
    int32_t lo = 9999999;
    int32_t hi = -999;
};

// Evaluates `text` at every draw of `store` from the first and writes each value into
// tdrawrec.value in memory (the draw file is not rewritten). A formula goes through main_gs; with
// `bare_code` the text is an indicator code valued by getzb. On a failing draw nothing is written
// at all, the cursor stays where it was and `error` holds the evaluator's message, so an open
// window never charts a mixed series; a platform error raised by the formula passes through with
// nothing changed either. On success the cursor is left on the last draw (the caller moves it on).
std::optional<zb_column_range> fill_zb_column(const QString& text, bool bare_code, QString* error = nullptr,
                                              t_s_dm& store = dm);

enum class zbpxz_showing { docked, modal, floating };

// Opens the analysis window on the series the caller wrote into tdrawrec.value of every draw:
// the range as given, the cursor 36 draws back from the last, the caption, `code` or `formula`
// (at most one non-empty; both empty for a series without a formula form) into cur_zb_code and
// cur_zb_formula, then shown the given way. Floating leaves the cursor and both codes alone.
// The caller puts the cursor back afterwards.
void open_zbpxz(int32_t qzfrom, int32_t qzto, const QString& caption, const QString& code, const QString& formula,
                zbpxz_showing how);

// The range an opener takes from an observed series: the maximum is raised to minimum + 5 when
// both are equal.
zb_column_range observed_range(zb_column_range r);
