#pragma once
#include "core/chart_frame.h"
#include "indicators/zbpxz_stats.h"
#include "indicators/zbpxz_tables.h"
#include "platform/form.h"
#include "platform/shared_items.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QLabel;
struct value_page_controls;
class QGroupBox;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QVBoxLayout;
namespace platform {
class canvas;
class image_view;
class string_grid;
}

// The indicator analysis window: fifteen pages of tables and charts of one integer series, the
// `value` field of every draw, over the value range qzfrom..qzto. Its openers write the series
// and the range (open_zbpxz in u_zbpx.h); the window itself only reads them.
//
// Each page is a sheet of pc_zbpxz holding, from top to bottom, its picture (an image, or a
// grid on 特性图表 and 遗漏分布图表), room for a scroll bar, and its group box of controls. The
// pages' own drawing lives in files of their own, which add their controls to page_body() and
// page_group().
class Tf_zbpxz : public tform {
    Q_OBJECT
public:
    explicit Tf_zbpxz(QWidget* parent = nullptr);

    // The value range of the analysed series, set by every opener.
    int32_t qzfrom = 0;
    int32_t qzto = 0;

    // The chart frame every self-drawn chart fills completely before drawing.
    tcoordinate coord;
    // The last crosshair position, -1 when there is none.
    int32_t cross_x = -1;
    int32_t cross_y = -1;

    enum page : int {
        pg_ftc, pg_txd, pg_jzzs, pg_ylfbd, pg_mlsjfbd, pg_mlsjtyzsd, pg_fxtj, pg_tjt, pg_ylcstjt, pg_sjzfdzs,
        pg_ylzzs, pg_dgqzylzs, pg_yszsd, pg_tzd, pg_change, page_count
    };

    QTabWidget* pc_zbpxz;
    QWidget* ts_ftc;
    QWidget* ts_txd;
    QWidget* ts_jzzs;
    QWidget* ts_ylfbd;
    QWidget* ts_mlsjfbd;
    QWidget* ts_mlsjtyzsd;
    QWidget* ts_fxtj;
    QWidget* ts_tjt;
    QWidget* ts_ylcstjt;
    QWidget* ts_sjzfdzs;
    QWidget* ts_ylzzs;
    QWidget* ts_dgqzylzs;
    QWidget* ts_yszsd;
    QWidget* ts_tzd;
    QWidget* ts_change;
    QWidget* sheet(int p) const { return sheets_[size_t(p)]; }

    // The chart images; the grid pages have none (null there).
    platform::image_view* i_ftc_kxd;
    platform::image_view* i_zhzs;
    platform::image_view* i_mlsjfbd;
    platform::image_view* i_mlsjtyzsd;
    platform::image_view* i_fxtj;
    platform::image_view* i_tjt;
    platform::image_view* i_ylcstjt;
    platform::image_view* i_sjzfdzs;
    platform::image_view* i_ylzzs;
    platform::image_view* i_dgqzylzs;
    platform::image_view* i_yszsd;
    platform::image_view* i_tzd;
    platform::image_view* i_change;
    platform::image_view* image(int p) const { return images_[size_t(p)]; }

    // Where a page puts its picture and scroll bar (top, stretching), and its controls.
    QVBoxLayout* page_body(int p) const { return bodies_[size_t(p)]; }
    QGroupBox* page_group(int p) const { return groups_[size_t(p)]; }

    // The issue ranges of five pages: every stored issue, refilled at each opening.
    QComboBox* cb_ylfbd_startfrom;
    QComboBox* cb_ylfbd_to;
    QComboBox* cb_txd_startfrom;
    QComboBox* cb_txd_to;
    QComboBox* me_from;
    QComboBox* me_to;
    QComboBox* me_ylcsfrom;
    QComboBox* me_ylcsto;
    QComboBox* cb_fxtj_from;
    QComboBox* cb_fxtj_to;
    // The ten in from/to pairs.
    std::array<std::array<QComboBox*, 2>, 5> issue_ranges() const;

    QComboBox* cb_dgqzylzs;  // the value of 单个取值遗漏走势
    QComboBox* combo_fq;     // zones of 分项统计
    QComboBox* combo_ys;     // divisor of 分项统计
    QComboBox* cb_ftc_dxd;   // the threshold of the signal page's 大小图
    QRadioButton* rb_ftc_cgd;
    QRadioButton* rb_ftc_sjd;

    // Page state reset at every opening.
    std::array<bool, 500> txd_marks{};  // the property table's pick row
    // The omission table's picked value; every value of a range, −1 included, can be picked.
    std::optional<int32_t> ylfbd_mark;
    int32_t tjt_first = 0;
    int32_t tjt_page = 36;
    int32_t ylcs_first = 0;
    int32_t ylcs_page = 30;
    int32_t seg_count = 0;
    int32_t seg_shown = 0;

    // Work of the pages that every opening runs: the occurrence counts, the segments of the
    // segment trend and the signal page's showing.
    void count_values();
    void calc_segments();
    void ts_ftcShow();

    // The crosshair of every chart image, at picture point `p` of `img`.
    void i_zhzsMouseMove(platform::image_view* img, QPoint p);
    // A chart that redrew its picture wiped the old crosshair lines.
    void forget_crosshair();

    // The omission pages (u_zbpxz_omission.cpp): 遗漏次数统计图, 遗漏值走势, 单个取值遗漏走势.
    zbpxz_stats::ylcs_table ylcs_stats{};
    zbpxz_stats::cur_yl_table cur_yl{};
    int32_t ylcs_draws = 0;
    std::vector<zbpxz_stats::dg_point> dg_points;  // entry k is dg_points[k - 1]
    int32_t dg_count = 0;
    int32_t dg_first = 1;
    int32_t dg_max = 0;
    QComboBox* cb_ylzzs;
    QRadioButton* rb_ylzzs_dt;
    QRadioButton* rb_ylzzs_y_max;
    QComboBox* cb_ylzzs_y_max;
    QScrollBar* sb_ylzzs_h;
    QScrollBar* sb_dgqzylzzs_h;
    int32_t gap_before(int32_t from_issue, int32_t to_issue, int32_t at_issue, int32_t v);
    void calc_omission_stats(int32_t from_issue, int32_t to_issue);
    void calc_ylcs_stats(int32_t from_issue, int32_t to_issue);
    void draw_omission_count_chart();
    void calc_yl_columns();
    void draw_omission_trend();
    void calc_value_omissions(int32_t v);
    void draw_value_omission_chart();
    void ts_ylcstjtShow();
    void ts_ylzzsShow();
    void ts_dgqzylzsShow();

    // The counting pages (u_zbpxz_counts.cpp): 按期数分段走势, 出现次数统计图, 分项统计.
    std::vector<zbpxz_stats::segment> segments;  // segment k (1 the newest) is segments[k - 1]
    zbpxz_stats::count_table value_counts{};
    int32_t tjt_draws = 0;
    QComboBox* cb_qdcd;
    QComboBox* cb_wztj;
    QComboBox* cb_xslr;
    QScrollBar* sb_sjzfdzs_h;
    QRadioButton* rb_xscs;
    QRadioButton* rb_xsbfb;
    QRadioButton* rb_tjt_nearqs;
    QComboBox* combo_tjt_nearqs;
    QScrollBar* sb_tjt;
    QRadioButton* rb_tjt_self;
    QLabel* l_tjt;
    QRadioButton* rb_fxtj_xscs;
    QRadioButton* rb_fxtj_xsbfb;
    QRadioButton* rb_jo;
    QRadioButton* rb_zh;
    QRadioButton* rb_fq;
    QRadioButton* rb_ys;
    QRadioButton* rb_fxtj_nearqs;
    QComboBox* combo_fxtj_nearqs;
    QScrollBar* sb_fxtj;
    QRadioButton* rb_fxtj_self;
    QLabel* l_fxtj;
    void calc_segments(int32_t length, int32_t offset, QStringView kind);
    void draw_segment_chart();
    void draw_count_chart();
    void draw_item_stats();
    void ts_sjzfdzsShow();
    void ts_tjtShow();
    void ts_fxtjShow();
    // The value pages: averages, remainders, features, changes, the distribution and field
    // charts (u_zbpxz_trends.cpp, u_zbpxz_fields.cpp), with the export and the observed range.
    void draw_average_chart();
    void draw_remainder_chart();
    void draw_feature_chart();
    void draw_change_chart();
    void arrange_fbd_values(int32_t min, int32_t max, int32_t stride);
    int32_t fbd_position(int32_t v) const;
    void draw_distribution_chart();
    void draw_field_chart();
    void b_fbd_gxClick();
    void cb_tyd_zhsChange();
    void b_tyd_modifyClick();
    void b_adjust_qzfwClick();
    void b_dczbzClick();
    // The distribution layout: values in row order (row 1 at the bottom), rows per band.
    std::array<int32_t, 101> fbd_order{};
    int32_t fbd_count = 0;
    int32_t fbd_groups = 0;
    std::array<int32_t, 21> fbd_group_sizes{};
    // The field layouts of the chosen row count: [layout 1..10][row 1..10].
    std::array<std::array<QString, 11>, 11> tyd_rows;
    // The value pages' own controls, children of this window.
    value_page_controls* vpc = nullptr;

    // The two table pages (u_zbpxz_tables.cpp): 遗漏分布图表 and 特性图表, and how their balls
    // are drawn (0 球+数字, 1 球, 2 方块+数字, 3 方块), chosen from the grid popup menu.
    platform::string_grid* sg_ylfbd = nullptr;
    platform::string_grid* sg_txd = nullptr;
    uint8_t ball_style = 0;
    void build_ylfbd_grid();
    void build_txd_grid();
    // The table pages' controls, painting and pick rows (u_zbpxz_tables.cpp).
    QComboBox* cb_specshow = nullptr;
    QComboBox* cb_sortaccofq = nullptr;
    QComboBox* cb_fq = nullptr;
    QComboBox* cb_ylfbd_cell_width = nullptr;
    QCheckBox* cb_showzx = nullptr;
    QPushButton* b_ylfbd = nullptr;
    QComboBox* cb_txd_cell_width = nullptr;
    QPushButton* b_txd_set = nullptr;
    QPushButton* b_txd_fqfw = nullptr;
    QPushButton* b_txd = nullptr;
    void build_table_pages();  // from the constructor
    void ts_ylfbdShow();
    void fill_txd_row(int32_t first_col, int32_t row, int32_t value);
    void sg_ylfbdDrawCell(platform::canvas& c, int col, int row, const QRect& rect);
    void sg_txdDrawCell(platform::canvas& c, int col, int row, const QRect& rect);
    void sg_ylfbdMouseDown(Qt::MouseButton button, QPoint pos, int col, int row);
    void sg_txdMouseDown(Qt::MouseButton button, QPoint pos, int col, int row);
    // What the last builds laid out, for the painters: the omission table is painted only while
    // ylfbd_built (a range of at most 200 values) and its grouping is the shared one.
    bool ylfbd_built = false;
    int32_t ylfbd_draw_rows = 0;
    std::vector<int32_t> ylfbd_order;  // the value of column j at [j - 3]
    std::vector<int32_t> ylfbd_hits;   // the hit column of grid row r at [r], 0 for none
    std::vector<zbpxz_tables::ylfbd_column_paint> ylfbd_paints;
    std::vector<zbpxz_tables::txd_block> txd_layout;

    // The signal page and the window's navigation (u_zbpxz_signal.cpp, u_zbpxz_navigation.cpp):
    // K-line chart, signal grid and the transfer to the combination tab; the popup menus of the
    // charts and tables with their auto-scroll timers, the pages' scroll bars and period selectors.
    QRadioButton* rb_ftc_zfd;
    QRadioButton* rb_ftc_yld;
    QRadioButton* rb_ftc_ylzfd;
    QRadioButton* rb_ftc_wsd;
    QRadioButton* rb_ftc_ysd;
    QComboBox* cb_ftc_ysd;
    QRadioButton* rb_ftc_jod;
    QRadioButton* rb_ftc_zhd;
    QRadioButton* rb_ftc_dxd;
    QComboBox* cb_ftc_showstyle;
    QPlainTextEdit* Memo2;
    QPushButton* b_ftc_filter;
    QScrollBar* sb_ftc_kxd;
    platform::string_grid* sg_ftc_signal;
    int32_t kline_min = 0;
    int32_t kline_max = 0;
    void draw_kline();
    void build_signal_grid();
    void redraw_signal_page();
    int32_t kline_change();
    int32_t kline_omission();
    int32_t kline_omission_change();
    void sg_ftc_signalDrawCell(platform::canvas& c, int col, int row, const QRect& rect);
    void b_ftc_filterClick();
    QMenu* pm_zsd;
    QAction* mi_zsd_start;
    QAction* mi_zsd_stop;
    QAction* mi_zsd_right;
    QAction* mi_zsd_left;
    QAction* mi_zsd_slow;
    QAction* mi_zsd_mid;
    QAction* mi_zsd_quick;
    QAction* mi_zsd_veryquick;
    QMenu* pm1;
    QAction* pm_item_ballnum;
    QAction* pm_item_ball;
    QAction* pm_item_squarenum;
    QAction* pm_item_square;
    QAction* pm_item_startmove;
    QAction* N_stopmove;
    QAction* N_scroll_down;
    QAction* n_scroll_up;
    QAction* pm_item_slow;
    QAction* pm_item_mid;
    QAction* pm_item_quick;
    QAction* pm_item_veryquick;
    QTimer* t_jzzs_scroll;
    QTimer* t_sjfbd_scroll;
    QTimer* t_tyzsd_scroll;
    QTimer* t_ylzzs_scroll;
    QTimer* t_ftc_scroll;
    QTimer* t_ylfbd_scroll;
    QTimer* t_txd_scroll;
    // Opens pm1 for a table at the mouse pointer (a right click outside its pick row).
    void popup_grid_menu(platform::string_grid* grid, QPoint global_pos);
    // What one timeout of an auto-scroll timer does (the timers run it; tests call it directly).
    void scroll_timer_tick(QTimer* t);
    // Stops every auto-scroll timer and shows 停止滚动 ticked on both menus.
    void stop_scroll_timers();
    void build_signal_page();
    void build_navigation();

    // Runs the opening again on a window that is already docked and open.
    void show_again() { FormShow(); }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void build_omission_pages();
    void build_count_pages();
    void build_value_pages();

    std::array<QWidget*, page_count> sheets_{};
    std::array<platform::image_view*, page_count> images_{};
    std::array<QVBoxLayout*, page_count> bodies_{};
    std::array<QGroupBox*, page_count> groups_{};
    const platform::image_view* cross_image_ = nullptr;
    // The issues the ten range boxes list, held once for all of them.
    platform::shared_items issue_items_{this};
};

extern Tf_zbpxz* f_zbpxz;
