#pragma once
#include "core/lists.h"
#include "core/u_s_grid.h"
#include "platform/form.h"
#include "platform/shared_items.h"
#include "views/moredb_rules.h"
#include "views/tyzsd_rules.h"
#include "views/xsxk_rules.h"

#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace platform {
class image_view;
class string_grid;
}

// The more-charts window: the shape table, the correlation search, the pair co-occurrence and
// three self-drawn chart pages (feature distribution, extended charts, field chart). The chart
// pages share one frame: scroll bars over draws and columns, a highlighted draw, a selection row
// after the last draw, and the popup menu with one auto-scroll timer per page.
class Tf_moredb : public tform {
    Q_OBJECT
public:
    explicit Tf_moredb(QWidget* parent = nullptr);
    ~Tf_moredb() override;

    // ---- pages ----
    QTabWidget* pc_moredb = nullptr;
    QWidget *ts_zhxt = nullptr, *ts_glfx = nullptr, *ts_xsxk = nullptr, *ts_whfb = nullptr, *ts_extend = nullptr,
            *ts_tyzsd = nullptr;

    // ---- 综合形态 ----
    platform::string_grid* sg_zhxt = nullptr;
    QGroupBox* gb_zhxt = nullptr;
    QCheckBox* cb_zhxt_whfx = nullptr;
    QRadioButton *rb_zhxt_dx = nullptr, *rb_zhxt_dzx = nullptr, *rb_zhxt_jo = nullptr, *rb_zhxt_zh = nullptr,
                 *rb_zhxt_c3ys = nullptr, *rb_zhxt_c4ys = nullptr, *rb_zhxt_c5ys = nullptr;

    // ---- 关联分析 ----
    platform::string_grid* sg_glfx = nullptr;
    QGroupBox* gb_glfx = nullptr;
    QComboBox *cb_glfx_1 = nullptr, *cb_glfx_2 = nullptr, *cb_glfx_3 = nullptr, *cb_glfx_4 = nullptr,
              *cb_glfx_5 = nullptr, *cb_glfx_6 = nullptr, *cb_glfx_7 = nullptr, *cb_glfx_qhw = nullptr;
    QCheckBox *cb_glfx_bdw = nullptr, *cb_glfx_zb1 = nullptr, *cb_glfx_zb2 = nullptr, *cb_glfx_zb3 = nullptr;
    QLineEdit *e_glfx_zb1_choice = nullptr, *e_glfx_zb2_choice = nullptr, *e_glfx_zb3_choice = nullptr;
    QLineEdit *e_glfx_zb1_qz = nullptr, *e_glfx_zb2_qz = nullptr, *e_glfx_zb3_qz = nullptr;
    QPushButton *b_glfx_zb1_choice = nullptr, *b_glfx_zb2_choice = nullptr, *b_glfx_zb3_choice = nullptr;
    QPushButton *b_glfx_zb1_qz = nullptr, *b_glfx_zb2_qz = nullptr, *b_glfx_zb3_qz = nullptr;
    QPushButton *b_glfx_ok = nullptr, *b_glfx_next_dc = nullptr;
    QLabel* l_glfx = nullptr;

    // ---- 相生相克 ----
    platform::string_grid* sg_xsxk = nullptr;
    QGroupBox* gb_xsxk = nullptr;
    QRadioButton *rb_xsxk_nearqs = nullptr, *rb_xsxk_self = nullptr;
    QComboBox *combo_xsxk_nearqs = nullptr, *cb_xsxk_from = nullptr, *cb_xsxk_to = nullptr, *cb_xsxk_xs = nullptr,
              *cb_xsxk_xk = nullptr;
    QScrollBar* sb_xsxk = nullptr;
    QLabel *l_xsxk = nullptr, *l_xsxk_xs = nullptr, *l_xsxk_xk = nullptr;
    QListWidget *lb_xsxk_xs = nullptr, *lb_xsxk_xk = nullptr;
    QPushButton* b_moredb_xsxk = nullptr;

    // ---- 特性分布 ----
    platform::image_view* i_whfb = nullptr;
    QScrollBar *sb_whfb_v = nullptr, *sb_whfb_h = nullptr;
    QGroupBox* gb_whfb = nullptr;
    QRadioButton *rb_txfb_wh = nullptr, *rb_txfb_jo = nullptr, *rb_txfb_zh = nullptr;
    std::array<QRadioButton*, 7> rb_txfb_ys{};  // rb_txfb_c3ys .. rb_txfb_c9ys
    QPushButton* b_txfb_refresh = nullptr;

    // ---- 扩展图表 ----
    platform::image_view* i_extend = nullptr;
    QScrollBar *sb_extend_v = nullptr, *sb_extend_h = nullptr;
    QGroupBox* gb_extend = nullptr;
    QRadioButton *rb_extend_gsd = nullptr, *rb_extend_fq = nullptr, *rb_extend_hz = nullptr;
    QComboBox* cb_extend_fq = nullptr;
    QPushButton* b_extend_refresh = nullptr;

    // ---- 田野走势图 ----
    platform::image_view* i_tyzsd = nullptr;
    QScrollBar *sb_tyzsd_v = nullptr, *sb_tyzsd_h = nullptr;
    QGroupBox* gb_tyzsd = nullptr;
    QComboBox *cb_tyzsd_style = nullptr, *cb_tyzsd_jz_c = nullptr, *cb_tyzsd_jz_r = nullptr;
    QLineEdit* e_tyzsd_qm = nullptr;
    QCheckBox* cb_tyzsd_wh = nullptr;
    QPushButton *b_tyzsd_modify = nullptr, *b_tyzsd_save = nullptr, *b_tyzsd_load = nullptr,
                *b_tyzsd_refresh = nullptr;

    // ---- popup menu of the chart images and the auto-scroll timers ----
    QMenu *pm_zsd = nullptr, *mi_zsd_direction = nullptr, *mi_zsd_speed = nullptr;
    QAction *mi_zsd_start = nullptr, *mi_zsd_stop = nullptr, *n_scroll_down = nullptr, *n_scroll_up = nullptr;
    QAction *mi_zsd_slow = nullptr, *mi_zsd_mid = nullptr, *mi_zsd_quick = nullptr, *mi_zsd_veryquick = nullptr;
    QAction* n_clear = nullptr;
    QTimer *T_whfb = nullptr, *t_extend = nullptr, *t_tyzsd = nullptr;

    // ---- state ----
    std::array<tseqlist, 3> cond_values;
    std::array<uint8_t, 3> cond_active{};
    std::unique_ptr<t_s_grid> whfb_grid, extend_grid, tyzsd_grid;
    std::array<uint8_t, 100> field_matrix{};

    // ---- shape page ----
    void ts_zhxtShow();
    void fill_zhxt();
    void sg_zhxtDrawCell(platform::canvas& c, int col, int row, const QRect& rect);

    // ---- chart pages ----
    void ts_whfbShow();
    void ts_extendShow();
    // Lays the field page out like the other chart pages; its templates come with the field chart.
    void ts_tyzsdShow();
    void b_txfb_refreshClick();
    void draw_txfb_wh();
    void draw_txfb_jozh();
    void rb_txfb_whClick();
    void b_extend_refreshClick();
    void draw_extend_gsd();
    void draw_extend_fq();
    void draw_extend_hz();
    void rb_extend_gsdClick();
    void cb_extend_fqClick();
    void b_tyzsd_refreshClick();
    void sb_whfb_vChange();
    void sb_whfb_hChange();
    void sb_extend_vChange();
    void sb_extend_hChange();
    void sb_tyzsd_vChange();
    void sb_tyzsd_hChange();
    void i_whfbMouseDown(Qt::MouseButton button, const QPoint& pos);
    void i_extendMouseDown(Qt::MouseButton button, const QPoint& pos);
    void i_tyzsdMouseDown(Qt::MouseButton button, const QPoint& pos);

    // ---- popup menu, timers and wheel ----
    void mi_zsd_startClick();
    void mi_zsd_stopClick();
    void n_scroll_downClick();
    void n_scroll_upClick();
    void mi_zsd_slowClick();
    void mi_zsd_midClick();
    void mi_zsd_quickClick();
    void mi_zsd_veryquickClick();
    void n_clearClick();
    void T_whfbTimer();
    void t_extendTimer();
    void t_tyzsdTimer();
    void FormMouseWheel(int delta);

    // One chart page's controls and handlers, as the frame's shared code sees them.
    struct chart_page {
        QWidget* sheet;
        platform::image_view* image;
        QScrollBar* v;
        QScrollBar* h;
        QGroupBox* box;
        QTimer* timer;
        t_s_grid* grid;
        void (Tf_moredb::*redraw)();
        // The text a click in the selection row marks a cell with.
        mark_text_fn mark_text;
    };
    // The chart page that is active, or null.
    const chart_page* active_chart() const;

    // ---- 关联分析, 相生相克 and 田野走势图: searching, counting and the field chart ----
    void bind_glfx_page();
    void fill_glfx_pickers();
    void ts_glfxShow();
    void fill_glfx();
    void cb_glfx_zb1Click();
    void cb_glfx_zb2Click();
    void cb_glfx_zb3Click();
    void b_glfx_zb1_choiceClick();
    void b_glfx_zb2_choiceClick();
    void b_glfx_zb3_choiceClick();
    void b_glfx_zb1_qzClick();
    void b_glfx_zb2_qzClick();
    void b_glfx_zb3_qzClick();
    void b_glfx_okClick();
    void sg_glfxDrawCell(platform::canvas& c, int col, int row, const QRect& rect);
    void sg_glfxDblClick();
    void b_glfx_next_dcClick();
    // The first column of the search result's second half.
    int32_t glfx_next_col() const;
    void glfx_indicator_click(int32_t j);
    void glfx_choice_click(int32_t j);
    void glfx_values_click(int32_t j);

    void bind_xsxk_page();
    void ts_xsxkShow();
    void calc_xsxk();
    void sg_xsxkDrawCell(platform::canvas& c, int col, int row, const QRect& rect);
    void rb_xsxk_nearqsClick();
    void combo_xsxk_nearqsChange();
    void sb_xsxkChange();
    void rb_xsxk_selfClick();
    void cb_xsxk_fromChange();
    void cb_xsxk_toChange();
    void cb_xsxk_xsChange();
    void cb_xsxk_xkChange();
    void b_moredb_xsxkClick();
    // "共" + size + "期" of the 自定义 range, found by key with the cursor put back.
    void xsxk_self_label();
    pair_counts xsxk_counts{};
    // The thresholds of the last count: a paint while a combo holds no number still colours.
    int32_t xsxk_xs_last = 6, xsxk_xk_last = 1;

    void bind_tyzsd_page();
    void cb_tyzsd_styleChange();
    void draw_tyzsd();
    void cb_tyzsd_whClick();
    void b_tyzsd_modifyClick();
    void b_tyzsd_saveClick() {}
    void b_tyzsd_loadClick() {}
    // The template file of the chosen item.
    QString tyzsd_file() const;
    // Value to template column, built once per template load.
    field_lookup tyzsd_lookup;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void build_pages();
    void build_zhxt_page();
    void build_glfx_page();
    void build_xsxk_page();
    void build_chart_pages();
    void bind_chart_pages();
    void build_menu();
    void build_timers();
    void page_show(QWidget* page);
    void layout_zhxt();
    void layout_glfx();
    void layout_xsxk();

    // The frame's shared handlers, for the page given.
    const chart_page& chart(QWidget* sheet) const;
    void chart_show(const chart_page& p);
    void chart_v_change(const chart_page& p);
    void chart_h_change(const chart_page& p);
    void chart_mode_change(const chart_page& p);
    void chart_mouse_down(const chart_page& p, Qt::MouseButton button, const QPoint& pos);
    void chart_timer(const chart_page& p);
    void draw_on(const chart_page& p, const chart_layout& layout, const chart_marks& marks);
    // Both bars after a drawing: the vertical one on the first row, the horizontal one at 1 over
    // the chart's width; their change handlers do not run.
    void set_bars(const chart_page& p);
    void set_scroll_speed(int interval);
    void start_scroll(bool on);
    void set_direction(bool down);
    bool wheel_on_chart_page(QObject* receiver, QEvent* event);
    shape_kind checked_shape() const;
    // The number of zones in cb_extend_fq; 0, the user told, when the chart has no room for it.
    int32_t extend_zone_count() const;

    std::array<chart_page, 3> charts_{};
    // The issues both range boxes of 形态相关 list, held once.
    platform::shared_items xsxk_issues_{this};
};

extern Tf_moredb* f_moredb;
