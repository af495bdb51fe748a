#pragma once
#include "combination/cond_rows.h"
#include "combination/condset_file.h"
#include "combination/glqh_cut.h"
#include "combination/matrix_cover.h"
#include "combination/zh_state.h"
#include "platform/form.h"
#include "platform/write_refusal.h"

#include <QStringView>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class row_checks;

namespace platform {
class string_grid;
} // namespace platform

// A condition row as the resets reach it. The builders of the standard rows, the two range rows
// and the special-number rows register each row once; a reset unchecks its box and runs the
// box's click handler, then (main-number rows) empties its edits, disables its picker and
// unchecks and disables its tolerance box.
struct tzh_condition_row {
    QCheckBox* box = nullptr;
    std::function<void()> click;
    std::vector<QLineEdit*> edits;
    QAbstractButton* picker = nullptr;
    QCheckBox* rc = nullptr;
};

// The grid columns of a page of condition rows, main-number and special-number pages alike.
enum tzh_row_column { c_box, c_value, c_picker, c_rc };

// The combination tab: candidate and fixed numbers, condition rows, the filter runs, special
// numbers and two-zone tickets. Created once at start-up and docked in the sheet 超强组号.
class Tf_zh : public tform, public tzh_state {
    Q_OBJECT
public:
    explicit Tf_zh(QWidget* parent = nullptr);

    // Writes the red panel to a condition-set file (".zh" added when the name lacks it). Shows
    // nothing: returns the whole message of why nothing was written, empty on success: a range or
    // total-tolerance text that is no whole number ("<words.unsaved>：<why>"), or the refused
    // write in the form of every write refusal, naming the file (words.subject is not used).
    QString save_glcond(const QString& filename, const platform::write_words& words = {});
    // Reads a condition-set file whole and checks it; only a sound file resets the red panel and
    // puts its conditions on it. Otherwise the user is told and nothing changes. True when loaded.
    bool load_glcond(const QString& filename);
    // Reset the red and the special-number conditions for the pools of the current type.
    void reset_conds();
    void reset_blueconds();

    // The draws from the filter issue of `cb_glqh` on leave `dm` for `dm_hold` (nothing for
    // "未开奖期"; a text that is no whole number raises the conversion error, nothing moved) and
    // come back. Runs hold the cut as a scope, so it is undone on every way out.
    [[nodiscard]] glqh_cut cut_guard() const;
    void cut_glqh_draws();
    void restore_glqh_draws();

    // ---- 旋转矩阵 (u_zh_cover.cpp) ----
    // The start checks of a matrix run, before anything changes: more than 33 selectable numbers
    // are refused with a message, more than 20 are asked about; false when the run must not start.
    bool xzjz_may_start() const;
    // Loads `matrix` with the run's selectable and fixed numbers and the history weights, and
    // gives the type that `cb_xzjz` names. On the GUI thread; `matrix->generate` may then run on
    // any thread.
    int32_t xzjz_begin();
    std::unique_ptr<txzjz> matrix;  // made at the first matrix run

    // The snapshot ring the filter runs write: exe_dir + "hfset" + n + ".zh", n = 0..4.
    static constexpr int snapshot_count = 5;
    static QString snapshot_file(int n);
    // After a complete run or re-test: the next slot of the ring and the panel saved there.
    void take_snapshot();

    // ---- condition sets, the report and the check (u_zh_condset.cpp) ----
    void b_glMouseDown();
    void N4Click();   // 重置
    void N8Click();   // 保存条件
    void N10Click();  // 载入条件
    void N11Click();  // 显示条件
    void N13Click();  // 条件对错
    void N14Click();  // 载入常规过滤条件
    void N15Click();  // 覆盖常规过滤条件
    void N17Click();  // 载入上次退出前的过滤条件
    void N18Click();  // 恢复上一次过滤条件
    void N3Click();   // 批量过滤
    static bool show_cond_line(uint8_t mode, bool right);

    condset::image condrecs;
    tjlq snapshots;
    QPushButton* b_gl;  // 过滤操作
    QMenu* pm_gl;
    QAction* N4;
    QAction* N8;
    QAction* N10;
    QAction* N11;
    QMenu* N12;  // 恢复操作
    QAction* N14;
    QAction* N15;
    QAction* N17;
    QAction* N18;
    QAction* N13;
    QAction* N3;

    // The page of the condition page control by its tab captions: "常规1", or an inner page as
    // "振幅系列/振幅系列一"; null for an unknown path.
    QWidget* condition_page(QStringView path) const;

    // Rows that the resets reach (see tzh_condition_row).
    void add_red_row(tzh_condition_row row) { red_rows.push_back(std::move(row)); }
    void add_blue_row(tzh_condition_row row) { blue_rows.push_back(std::move(row)); }

    // ---- master boxes of the three list pages ----
    void cb_selfzbClick();
    // After another screen added a custom indicator entry: the entry boxes cleared and the
    // custom indicators switched on.
    void custom_entry_added();
    void cb_selfcondClick();
    void cb_wssetClick();
    void cb_rcnumlimitClick();

    // ---- the number pickers and the three condition lists (u_zh_lists.cpp) ----
    void b_zqkxhmClick();  // also a click on m_zqkxhm
    void b_zqdmClick();    // also a click on m_zqdm
    void b_fzsrClick();
    void b_selfzbClick();
    void b_addselfzbClick();
    void b_deleteselfzbClick();
    void b_selfzb_modifyClick();
    void b_addanyzhClick();
    void b_selfcondsubClick();
    void b_selfcond_modifyClick();
    void b_wsset_addClick();
    void b_wsset_deleteClick();
    // Published for the screens that export conditions: the user picks the allowed values lo..hi
    // of `formula` (nothing happens for a blank formula) and decides on tolerance, or picks a
    // number group in f_selfcond; the entry is appended, its master box checked, and the user told.
    void addforselfzb(const QString& formula, int32_t lo, int32_t hi);
    void addforselfcond();

    // ---- pages ----
    QTabWidget* p_hmzh;
    QWidget* ts_zqgl;  // 红号过滤
    QWidget* ts_fqgl;  // 蓝号过滤
    QWidget* ts_sqzh;  // 双区匹配

    // ---- 红号过滤: numbers ----
    QPushButton* b_zqkxhm;
    QPlainTextEdit* m_zqkxhm;
    QPushButton* b_zqdm;
    QPlainTextEdit* m_zqdm;

    // ---- 红号过滤: condition pages ----
    QTabWidget* PageControl2;
    QWidget* tb_zh1;          // 常规1, the page the tab opens on
    QWidget* ts_zh_selfcond;  // 自设条件
    QWidget* ts_zh_wsset;     // 尾数设置
    QWidget* ts_zh_selfzb;    // 自定义指标

    // 自定义指标
    QCheckBox* cb_selfzb;
    QLineEdit* e_selfzb;
    QPushButton* b_fzsr;
    QPushButton* b_selfzb;
    QLineEdit* e_selfzbqz;
    QCheckBox* cb_selfzbrc;
    QPushButton* b_addselfzb;
    QPushButton* b_deleteselfzb;
    QPushButton* b_selfzb_modify;
    QListWidget* lb_selfzb;
    // 自设条件
    QCheckBox* cb_selfcond;
    QPushButton* b_addanyzh;
    QPushButton* b_selfcondsub;
    QPushButton* b_selfcond_modify;
    QCheckBox* cb_selfcondrc;
    QPushButton* b_addqczh;  // invisible
    QPushButton* b_addbczh;  // invisible
    QListWidget* lb_selfcond;
    // 尾数设置
    QCheckBox* cb_wsset;
    QPushButton* b_wsset_add;
    QPushButton* b_wsset_delete;
    QListWidget* lb_wsset;

    // ---- 红号过滤: the standard rows (u_zh_rows.cpp), built from the row table ----
    // cb_X, e_X, b_X and cb_Xrc of a row by its slot; a range row has no edit and no picker.
    struct std_row_widgets {
        QCheckBox* box = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* picker = nullptr;
        QCheckBox* rc = nullptr;
    };
    std::array<std_row_widgets, cond_slot_limit> std_rows{};
    QLineEdit* me_bzcfrom;
    QLineEdit* me_bzcto;
    QLineEdit* me_lsxsfrom;
    QLineEdit* me_lsxsto;
    // cb_XClick and b_XClick of the list row in `slot`; cb_bzcClick, cb_lsxsClick of the range rows.
    void cb_rowClick(int32_t slot);
    void b_rowClick(int32_t slot);
    void cb_bzcClick();
    void cb_lsxsClick();
    // Adds every checked list row with its list and tolerance box to `checks`, and each checked
    // range row whose two bounds are whole numbers (a run refuses empty bounds before this).
    void add_checked_rows(row_checks& checks) const;

    // ---- 红号过滤: switches and total tolerance ----
    QCheckBox* cb_notequaldist;
    QCheckBox* cb_specnext;
    QCheckBox* cb_nothistory;
    QCheckBox* cb_rcnumlimit;
    QComboBox* combo_rcnum_from;
    QComboBox* combo_rcnum_to;

    // ---- 红号过滤: run and results ----
    QGroupBox* rg_zhlx;  // 组号类型
    QRadioButton* rb_cgzh;
    QRadioButton* rb_xzjz;
    QRadioButton* rb_jxzh;
    QComboBox* cb_xzjz;
    QLineEdit* me_jxzh;
    QLabel* l_glqh;
    QComboBox* cb_glqh;
    QPushButton* b_filter;
    QPushButton* b_xzsgl;
    QPushButton* b_contfilter;
    platform::string_grid* sg_zqresult;
    QPushButton* b_zh_firstpage;
    QPushButton* b_zh_priorpage;
    QPushButton* b_zh_nextpage;
    QPushButton* b_zh_lastpage;
    QLabel* l_zh_pageinfo;

    // ---- 蓝号过滤 ----
    QGroupBox* gb_bluecond;    // the special-number condition rows
    QGroupBox* gb_blueresult;  // the result list
    QListWidget* lb_bluefilter;
    QLabel* f_result;
    QPushButton* Button15;  // 重置
    QPushButton* b_bluefilter;
    QPushButton* b_spec_add;
    QComboBox* cb_spec_add;
    QPushButton* b_spec_delete;
    // The thirteen condition rows (u_zh_bluerows.cpp), by code - 1 of the special-number table:
    // a choice row has `choice`, a list row `edit` and `picker`, a mean row `from` and `to`.
    struct blue_row_widgets {
        QCheckBox* box = nullptr;
        QComboBox* choice = nullptr;
        QLineEdit* edit = nullptr;
        QPushButton* picker = nullptr;
        QLineEdit* from = nullptr;
        QLineEdit* to = nullptr;
        QCheckBox* rc = nullptr;
    };
    std::array<blue_row_widgets, 13> blue_row{};
    QCheckBox* cb_bluercnum;
    QComboBox* combo_bluercnum;
    // cb_bluejoClick … cb_bluetenjzClick and the pickers b_bluec3ysClick … b_blueylClick, by code.
    void cb_blue_rowClick(int32_t code);
    void b_blue_rowClick(int32_t code);
    void cb_bluercnumClick();
    void b_bluefilterClick();
    void Button15Click();
    void b_spec_addClick();
    void b_spec_deleteClick();

    // ---- 双区匹配 ----
    platform::string_grid* sg_sqzh;
    QPlainTextEdit* m_reward;
    QComboBox* cb_sqzh_style;
    QPushButton* b_kszh;
    QPushButton* b_zh_jxhm;
    QLineEdit* me_zh_jxzh;
    QPushButton* Button5;   // 添加
    QPushButton* Button4;   // 修改
    QPushButton* Button1;   // 删除
    QPushButton* Button2;   // 保存组号
    QPushButton* Button3;   // 载入组号
    QPushButton* b_zh_print;
    QPushButton* Button9;   // 加到预测区
    QPushButton* Button8;   // 清除预测区
    QPushButton* Button14;  // 对奖

    // ---- the red filter run, the re-test and the result pages (u_zh_filter.cpp) ----
    // The run of b_filter and b_xzsgl: `sender` is the button clicked.
    void b_filterClick(QObject* sender);
    void b_contfilterClick();
    void rb_cgzhClick();
    void rb_xzjzClick();
    void rb_jxzhClick();
    void show_page();
    void b_zh_firstpageClick();
    void b_zh_priorpageClick();
    void b_zh_nextpageClick();
    void b_zh_lastpageClick();
    void b_resultMouseDown();
    void N1Click();             // 保存组号
    void N2Click();             // 载入组号
    void n_clearpredictClick(); // 清除预测区
    void N5Click();             // 加到预测区
    void N6Click();             // 添加组号
    void N7Click();             // 删除组号
    void n_xgzhClick();         // 修改组号
    void N9Click();             // 打印投注结果

    QPushButton* b_result;  // 结果处理
    QMenu* pm_result;
    QAction* N1;
    QAction* N2;
    QAction* n_clearpredict;
    QAction* N5;
    QAction* N6;
    QAction* N7;
    QAction* n_xgzh;
    QAction* N9;

    // ---- 双区匹配 handlers (u_zh_tickets.cpp) ----
    void b_kszhClick();
    void b_zh_jxhmClick();
    void Button1Click();   // 删除
    void Button4Click();   // 修改
    void Button5Click();   // 添加
    void Button2Click();   // 保存组号
    void Button3Click();   // 载入组号
    void b_zh_printClick();
    void Button9Click();   // 加到预测区
    void Button8Click();   // 清除预测区
    void Button14Click();  // 对奖
    // The grid of all tickets; with `levels` a ninth column "中奖情况" holds each ticket's prize.
    void show_tickets(bool levels = false);

protected:
    void FormShow() override;

private:
    // The standard rows of the condition pages and the special-number rows are built by their
    // own units, onto the pages made here; each registers its rows for the resets.
    void build_standard_rows();
    void build_blue_rows();
    void build_ticket_commands();  // u_zh_tickets.cpp
    // Shows the plain (or the extended) value dialog preselecting list `listno`; on OK the list
    // takes the chosen values lo..hi and `edit` shows them. False when it was cancelled.
    bool run_list_picker(bool extended, int32_t listno, int32_t lo, int32_t hi, QLineEdit* edit);
    void show_blue_numbers();      // lb_bluefilter as plain numbers

    void build_red_page();
    void build_result_commands();  // u_zh_filter.cpp
    void build_condset_commands(); // u_zh_condset.cpp
    void build_condition_pages(QWidget* host);
    void build_list_pages();
    void wire_lists();  // u_zh_lists.cpp
    void build_blue_page();
    void build_ticket_page();
    void fill_glqh_issues();

    std::vector<tzh_condition_row> red_rows;
    std::vector<tzh_condition_row> blue_rows;
    std::vector<std::pair<QString, QWidget*>> condition_pages_;
};

extern Tf_zh* f_zh;
