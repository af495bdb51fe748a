#pragma once
#include "core/chart_frame.h"
#include "core/u_s_grid.h"
#include "core/u_s_zsd.h"
#include "platform/form.h"
#include "views/fxd_rules.h"
#include "views/zhb_rules.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class shared_items;
}
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QPlainTextEdit;
class QTreeWidget;
struct yl_series_t;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace platform {
class image_view;
class string_grid;
}

// The window's grid colours: the heading row, the issue column and its text.
inline const QColor fxd_header_colour(255, 203, 179);
inline const QColor fxd_issue_back(172, 253, 186);
inline const QColor fxd_issue_text(0, 0, 255);

// A named button of one of the window's pages.
QPushButton* fxd_button(const char* name, const char* caption, QWidget* parent);

// The trend analysis window: one page control of 18 pages, each analysing the draw history of
// the shared store its own way. The window itself holds what its pages share: the issue-range
// lists refilled at every show, the chart frame, the crosshair, the ball display mode, and the
// popup menu with its auto-scroll timers. The omission pages live in u_fxd_omission.cpp; every
// further page's behaviour lives in a file of its own.
class Tf_fxd : public tform {
    Q_OBJECT
public:
    explicit Tf_fxd(QWidget* parent = nullptr);
    ~Tf_fxd() override;

    // ---- pages ----
    QTabWidget* pc_redfxd = nullptr;
    QWidget *ts_hns = nullptr, *ts_zbzs = nullptr, *ts_cgd = nullptr, *ts_fbd = nullptr, *ts_zhyltb = nullptr,
            *ts_fqyltb = nullptr, *ts_ws_zqyltb = nullptr, *ts_zhb = nullptr, *ts_extend = nullptr,
            *ts_extend2 = nullptr, *ts_zbzhxt = nullptr, *ts_zhxtdb = nullptr, *ts_zbzhdb = nullptr,
            *ts_ysd = nullptr, *ts_jgd = nullptr, *ts_dgqzylzs = nullptr, *ts_fhylzs = nullptr, *ts_average = nullptr;
    QTabWidget *pc_hns = nullptr, *pc_sjb = nullptr, *pc_zhb = nullptr;
    QWidget *ts_hns_oper = nullptr, *ts_hns_filter1 = nullptr, *ts_hns_filter2 = nullptr, *ts_hns_filter3 = nullptr;
    QWidget *ts_sjb1 = nullptr, *ts_sjb2 = nullptr, *ts_sjb3 = nullptr;
    QWidget *ts_zhb1 = nullptr, *TabSheet2 = nullptr;

    // ---- red omission table ----
    platform::string_grid* sg_zhyltb = nullptr;
    QGroupBox* gb_zhyltb = nullptr;
    QComboBox *cb_zhyltb_startfrom = nullptr, *cb_zhyltb_to = nullptr, *cb_specshow = nullptr, *cb_fq = nullptr,
              *cb_sortaccofq = nullptr;
    QRadioButton *rb_show_zh = nullptr, *rb_show_spec = nullptr, *rb_show_zhspec = nullptr;
    QPushButton* b_zhyltb = nullptr;
    // ---- tail omission table ----
    platform::string_grid* sg_ws_zqyltb = nullptr;
    QGroupBox* gb_ws_zqyltb = nullptr;
    QComboBox *cb_ws_startfrom = nullptr, *cb_ws_to = nullptr, *cb_ws_specshow = nullptr, *cb_ws_fq = nullptr,
              *cb_ws_sortaccofq = nullptr;
    QRadioButton *rb_ws_show_zh = nullptr, *rb_ws_show_zhspec = nullptr;
    QPushButton* b_ws_zqyltb = nullptr;
    // ---- special-number omission table ----
    platform::string_grid* sg_fqyltb = nullptr;
    QGroupBox* gb_fqyltb = nullptr;
    QComboBox *cb_fqyltb_startfrom = nullptr, *cb_fqyltb_to = nullptr, *cb_f_specshow = nullptr, *cb_f_fq = nullptr;
    QPushButton* b_fqyltb = nullptr;

    // ---- controls of later pages that creation and showing fill ----
    platform::image_view *i_zbzs = nullptr, *i_extend = nullptr, *i_extend2 = nullptr, *i_zbzhxt = nullptr,
                         *i_ysd = nullptr, *i_jgd = nullptr, *i_dgqzylzs = nullptr, *i_fhylzs = nullptr,
                         *i_average = nullptr;
    QComboBox *cb_zbzs_zjz = nullptr, *cb_zbzs_tz = nullptr, *cb_zbzs_showzbtz = nullptr;
    QScrollBar *sb_zbzs_h = nullptr, *sb_fbd_v = nullptr;
    QPushButton* b_fbd_refresh = nullptr;
    QComboBox *cb_zhb1_dc = nullptr, *cb_zhb1sh_param1 = nullptr, *cb_zhb1sh_param2 = nullptr,
              *cb_zhb1sh_qsfrom = nullptr, *cb_zhb1sh_qsto = nullptr;
    QComboBox *cb_zbzh_from = nullptr, *cb_zbzh_to = nullptr, *cb_zhxtdb_startfrom = nullptr, *cb_zhxtdb_to = nullptr;
    QComboBox *cb_c_lwr_1 = nullptr, *cb_c_lwr_2 = nullptr, *cb_c_lwr_3 = nullptr, *cb_c_ylz_1 = nullptr,
              *cb_c_ylz_2 = nullptr, *cb_c_gqch_1 = nullptr, *cb_c_gqch_2 = nullptr, *cb_c_cz = nullptr,
              *cb_c_xw_cz = nullptr, *cb_c_hz = nullptr, *cb_c_xw_hz = nullptr, *cb_c_fq_1 = nullptr,
              *cb_c_fq_2 = nullptr, *cb_c_ys_1 = nullptr, *cb_c_ys_2 = nullptr, *cb_c_same_1 = nullptr,
              *cb_c_same_2 = nullptr, *cb_c_twyc_2 = nullptr;

    // ---- red distribution page (u_fxd_fbd.cpp) ----
    platform::image_view* i_fbd = nullptr;
    QScrollBar* sb_fbd_h = nullptr;
    QGroupBox* gb_fbd = nullptr;
    QRadioButton *rb_fbd_gl = nullptr, *rb_fbd_lwr = nullptr;
    QComboBox* cb_fbd = nullptr;
    QPushButton* b_fbd_lwr = nullptr;

    // ---- determinant page and its three filter pages (u_fxd_hns.cpp) ----
    platform::image_view* i_hns = nullptr;
    QRadioButton *rb_66 = nullptr, *rb_57 = nullptr, *rb_75 = nullptr, *rb_49 = nullptr, *rb_94 = nullptr,
                 *rb_311 = nullptr, *rb_113 = nullptr, *rb_selfsize = nullptr;
    QComboBox *cb_selfsize_col = nullptr, *cb_selfsize_row = nullptr, *cb_hns_showqs = nullptr,
              *cb_hns_x_count = nullptr, *cb_sort = nullptr;
    QLineEdit *e_hns_qm = nullptr, *e_hns_c = nullptr, *e_hns_r = nullptr, *e_hnsqs = nullptr;
    QRadioButton *rb_xs_zh = nullptr, *rb_xs_fh = nullptr, *rb_xs_zfh = nullptr;
    QPushButton *Button3 = nullptr, *Button4 = nullptr, *Button5 = nullptr, *Button13 = nullptr,
                *Button14 = nullptr, *b_genrandsx = nullptr, *b_saverandsx = nullptr, *b_loadrandsx = nullptr,
                *b_modrandsx = nullptr;
    std::array<QCheckBox*, 11> cb_r{}, cb_c{};  // cb_r1..cb_r11, cb_c1..cb_c11
    QLineEdit* e_chgs = nullptr;
    QCheckBox* cb_hns_rc = nullptr;
    QPushButton *b_dcfilter = nullptr, *b_reset = nullptr, *b_hns_glzs = nullptr;
    QRadioButton *rb_khgs = nullptr, *rb_kngs = nullptr, *rb_khkngs = nullptr;
    QLineEdit *e_hns_filter2_n = nullptr, *e_hns_filter2_h = nullptr, *e_hns_filter2 = nullptr;
    QCheckBox* cb_hns_filter2_rc = nullptr;
    QPushButton *b_hns_filter2_history = nullptr, *b_hns_filter2_dc = nullptr, *b_hns_filter2_reset = nullptr;
    QRadioButton *rb_hzhxt = nullptr, *rb_nzhxt = nullptr, *rb_hnzhxt = nullptr;
    QLineEdit *e_hns_filter3_n = nullptr, *e_hns_filter3_h = nullptr;
    QPushButton *b_hns_filter3_tofilter = nullptr, *b_hns_filter3_glzs = nullptr;

    void ts_hnsShow();
    void draw_hns();
    uint8_t hns_number(int32_t index) const;  // cell index 1..100
    void cb_sortChange();
    void rb_66Click();
    void Button3Click();   // 跳转
    void Button4Click();   // 上一页
    void Button5Click();   // 下一页
    void Button13Click();  // 上一条
    void Button14Click();  // 下一条
    void b_genrandsxClick();
    void b_modrandsxClick();
    void i_hnsMouseDown(Qt::MouseButton button, const QPoint& pos);
    void ts_hns_filterShow(QWidget* page);
    void b_dcfilterClick();
    void b_resetClick();
    void b_hns_glzsClick();
    void b_hns_filter2_historyClick();
    void b_hns_filter2_dcClick();
    void b_hns_filter2_resetClick();
    void b_hns_filter3_glzsClick();
    void b_hns_filter3_tofilterClick();
    void export_hns_order();
    // ---- combination patterns ts_zbzhxt and ts_zhxtdb (u_fxd_patterns.cpp), extension series
    //      ts_extend and ts_extend2 (u_fxd_extend.cpp) ----
    QLineEdit *e_zbzhxt_zb1 = nullptr, *e_zbzhxt_zb2 = nullptr, *e_zbzhxt_zb3 = nullptr;
    QPushButton *b_zbzhxt_zb1 = nullptr, *b_zbzhxt_zb2 = nullptr, *b_zbzhxt_zb3 = nullptr;
    QRadioButton *rb_zbzhxt_2 = nullptr, *rb_zbzhxt_3 = nullptr;
    QRadioButton *rb_dxjo = nullptr, *rb_zxjo = nullptr, *rb_dxzh = nullptr, *rb_zxzh = nullptr, *rb_wddxdx = nullptr,
                 *rb_wdzxdx = nullptr, *rb_wddxdzx = nullptr, *rb_wdzxdzx = nullptr, *rb_dx012 = nullptr,
                 *rb_zx012 = nullptr, *rb_dxfgz = nullptr, *rb_zxfgz = nullptr, *rb_dxlgc = nullptr, *rb_zxlgc = nullptr,
                 *rb_morezhzb = nullptr;
    QComboBox *cb_morezhzb = nullptr, *cb_zbzhxt_qs = nullptr;
    QPlainTextEdit* m_zbzhxt = nullptr;
    QScrollBar* sb_zbzhxt_h = nullptr;
    QPushButton *b_zbzhxt_refresh = nullptr, *b_zbzhxt_zbpx = nullptr, *b_zbzhxt_filterset = nullptr;
    QLineEdit *e_zhxtdb_zb1 = nullptr, *e_zhxtdb_zb2 = nullptr, *e_zhxtdb_zb3 = nullptr;
    QPushButton *b_zhxtdb_zb1 = nullptr, *b_zhxtdb_zb2 = nullptr, *b_zhxtdb_zb3 = nullptr, *b_zhxtdb_refresh = nullptr;
    QRadioButton *rb_zhxtdb_2zb = nullptr, *rb_zhxtdb_3zb = nullptr;
    platform::string_grid* sg_zhxtdb = nullptr;
    QGroupBox* gb_zhxtdb = nullptr;
    QGroupBox *gb_extend = nullptr, *gb_extend2 = nullptr;
    QRadioButton *rb_c_fq = nullptr, *rb_c_cz = nullptr, *rb_c_hz = nullptr, *rb_c_xw_cz = nullptr,
                 *rb_c_xw_hz = nullptr, *rb_c_ys = nullptr, *rb_c_ylz = nullptr, *rb_c_lwr = nullptr,
                 *rb_c_same = nullptr, *rb_c_gqch = nullptr, *rb_c_twyc = nullptr;
    QComboBox *cb_c_fq_style = nullptr, *cb_c_ys_style = nullptr, *cb_c_ylz_3 = nullptr, *cb_c_gqch_3 = nullptr,
              *cb_c_twyc_1 = nullptr, *cb_c_twyc_3 = nullptr, *cb_extend_qs = nullptr, *cb_extend2_qs = nullptr;
    QScrollBar *sb_extend_h = nullptr, *sb_extend2_h = nullptr;
    QPushButton *b_extend_zbpx = nullptr, *b_extend_tofilter = nullptr, *b_extend2_zbpx = nullptr,
                *b_extend2_tofilter = nullptr;

    QString build_zbzh_code();
    // The value chart of tdrawrec.value2 from the cursor on (layouts as draw_value_chart's).
    void draw_zb_chart(platform::canvas& c, const QString& page_text, int32_t height, int32_t width,
                       int32_t maximum, int32_t minimum, const QString& title, uint8_t layout);
    void draw_zbzhxt();
    void fill_zhxtdb();
    void ts_zbzhxtShow();
    void ts_zhxtdbShow();
    void b_zbzhxt_zbpxClick();
    void b_zbzhxt_filtersetClick();
    // 选择 of indicator n (1..3) of either pattern page.
    void choose_pattern_indicator(int n);
    QString build_extend_code();
    QString build_extend2_code();
    void draw_extend();
    void draw_extend2();
    void ts_extendShow();
    // 指标剖析: indicator management analyses `text` (a code or formula) under `name`.
    void analyse_in_zbpx(const QString& text, const QString& name);
    // 转至过滤设置 of an extension code.
    void extend_code_to_filter(const QString& code);
    void build_pattern_pages();
    void build_extend_pages();
    // The two charts of a chart page from the cursor on: value(draw) on the upper half under
    // `title`, amplitude(draw) on the lower half on 0 to the same top, zb_info left on the latter.
    void draw_value_and_amplitude(platform::image_view* image, const QString& page_text, const QString& title,
                                  const std::function<int32_t(t_s_dm&)>& value,
                                  const std::function<int32_t(t_s_dm&)>& amplitude);
    // A page's scroll bar over the draws, on the cursor, without redrawing.
    void put_cursor_bar(QScrollBar* bar);
    int32_t pattern_indicators() const;  // 2 or 3 by the trend page's choice, 0 for neither
    int32_t zhxtdb_fixed = 5;            // fixed columns of the pattern table as last filled

    // ---- popup menus ----
    QMenu *pm1 = nullptr, *pm2 = nullptr, *pm3 = nullptr;
    QMenu *N1 = nullptr, *pm_item_movedir = nullptr, *N9 = nullptr;
    QAction *pm_item_ballnum = nullptr, *pm_item_ball = nullptr, *pm_item_squarenum = nullptr, *pm_item_square = nullptr;
    QAction *pm_item_startmove = nullptr, *N_stopmove = nullptr, *N_scroll_down = nullptr, *n_scroll_up = nullptr;
    QAction *pm_item_slow = nullptr, *pm_item_mid = nullptr, *pm_item_quick = nullptr, *pm_item_veryquick = nullptr;
    QAction* n_selfcond = nullptr;
    QAction *n_clearxh = nullptr, *n_xhtoyc = nullptr, *n_clearyc = nullptr;
    QAction *N7 = nullptr, *MenuItem1 = nullptr, *N5 = nullptr;

    // ---- auto-scroll timers, one per scrolling page ----
    QTimer *t_zhyltb_scroll = nullptr, *t_ws_zqyltb_scroll = nullptr, *t_redfbd_scroll = nullptr,
           *t_zbzs_scroll = nullptr;

    // ---- state the pages share ----
    std::unique_ptr<t_s_zsd> zbzs_chart;
    std::unique_ptr<t_s_zsd> zbzs_feature_chart;
    std::unique_ptr<t_s_grid> fbd_grid;
    // Every line of the set file is kept: a cut would drop the user's lines at the next 修改.
    QStringList indicator_set_lines;
    int32_t indicator_set_count = 0;
    QString indicator_set_path;
    std::array<omission_stat, 2001> omission_stats;
    std::array<uint8_t, 41> red_selection{};   // by number, 1..40
    std::array<uint8_t, 10> tail_selection{};  // by digit: 0 unmarked, 1..3 the ball cell + 1
    uint8_t hns_rows = 6, hns_cols = 6;
    int32_t crosshair_x = -1, crosshair_y = -1;
    std::array<int32_t, 4> hns_selection_rect{};
    std::array<int32_t, 101> hns_selection{};  // by cell number: 0 unmarked, -1 marked
    tcoordinate coord;  // the one chart frame of every line chart here (the statistics area borrows it)
    struct omission_point {
        int32_t issue = 0;
        int32_t omission = 0;
    };
    static constexpr int32_t omission_series_max = 10000;
    std::vector<omission_point> omission_series;  // room for omission_series_max
    int32_t omission_series_count = 0, omission_series_maximum = 0, omission_series_first = 0;
    uint8_t display_mode = 0;  // 0 球+数字, 1 球, 2 方块+数字, 3 方块
    QString pattern_class_chars;

    // ---- entry points ----
    void fill_zhyltb();
    void fill_fqyltb();
    void fill_ws_zqyltb();
    void refresh_display();
    // One wheel notch moves the scroll bar of the active chart page: away from the user back.
    void FormMouseWheel(int delta);
    // The crosshair over a chart image; i_zbzsMouseMove is the same for the indicator trend.
    void i_hzzsMouseMove(platform::image_view* image, const QPoint& pos);
    void i_zbzsMouseMove(const QPoint& pos) { i_hzzsMouseMove(i_zbzs, pos); }
    // Every chart routine calls this after repainting its image: the repaint already removed the
    // last crosshair, so the next move must not XOR it back.
    void chart_repainted();

    // ---- the red distribution page ----
    void ts_fbdShow();
    void draw_fbd();
    void draw_fbd_gl();
    void draw_fbd_lwr();
    void i_fbdMouseDown(Qt::MouseButton button, const QPoint& pos);
    void b_fbd_lwrClick();
    void sb_fbd_vChange();
    void sb_fbd_hChange();

    // ---- indicator puzzle, conversion table and conversion kills (u_fxd_zbzhdb.cpp, u_fxd_zhb.cpp) ----
    platform::string_grid* sg_zbzhdb = nullptr;
    QGroupBox* gb_zbzhdb = nullptr;
    QPushButton *b_zbzhdb_refresh = nullptr, *b_zbzhdb_set = nullptr, *b_saveas = nullptr, *b_load = nullptr,
                *b_mr = nullptr;
    QComboBox* cb_zbzhdb_cellwidth = nullptr;
    platform::string_grid *sg_zhb1 = nullptr, *sg_zhb1sh = nullptr, *sg_shaccozhb1 = nullptr;
    QGroupBox *gb_zhb1 = nullptr, *gb_zhb1sh = nullptr;
    QComboBox *cb_zhb1_zb = nullptr, *cb_zhb1sh_zb = nullptr, *cb_zhb1sh_shwidth = nullptr;
    QPushButton *b_zhb1_refresh = nullptr, *b_zhb1_dc = nullptr, *b_zhb1_zbpx = nullptr, *b_zhb1_js = nullptr,
                *Button55 = nullptr;
    QLineEdit *e_zhb1_ycqqz = nullptr, *e_zhb1_zbqz = nullptr;
    QProgressBar* pb_zhb1sh = nullptr;
    conversion_table zhb1_table, zhb1sh_table;  // what the conversion table and the working table hold

    void fill_zbzhdb();
    void ts_zbzhdbShow();
    void b_zbzhdb_setClick();
    void b_saveasClick();
    void b_loadClick();
    void b_mrClick();
    void fill_zhb1();
    void ts_zhbShow();
    void b_zhb1_jsClick();
    void b_zhb1_dcClick();
    void b_zhb1_zbpxClick();
    void sg_zhb1DblClick(int col);
    void prepare_zhb1sh();
    void fill_zhb1sh();
    int32_t zhb_kill_value(int32_t k, int32_t i, int32_t v) const;
    // building, layout and painting of these pages
    void build_zbzhdb_page();
    void build_zhb_pages();
    void layout_zbzhdb();
    void layout_zhb();
    void zbzhdb_zhb_resized(QObject* page);
    // A grid of these pages, painted cell by cell by paint_table_cell.
    platform::string_grid* new_painted_grid(QWidget* page, const char* name);
    void paint_table_cell(const platform::string_grid* grid, platform::canvas& c, int col, int row, const QRect& rect);
    // Writes `lines` as the indicator set file `path`; false, the user told, when it was not written.
    bool write_indicator_set(const QString& path, const QStringList& lines);
    // The item of cb_zhb1_dc its text names; -1 when none does.
    int32_t zhb1_column_choice() const;
    static int grid_text_width(platform::string_grid* grid, const QString& text);
    void on_list_change(QComboBox* cb, void (Tf_fxd::*handler)());

    // ---- handlers of the omission pages and pm2 ----
    void n_clearxhClick();
    void n_xhtoycClick();
    void n_clearycClick();

    // The page whose auto-scroll timer this is, for the timers' ticks and the menu items.
    QTimer* timer_of(QWidget* page) const;

    // ---- regular data tables ts_cgd (u_fxd_cgd.cpp) and position charts ts_jgd, ts_ysd,
    // ts_average (u_fxd_position.cpp) ----
    platform::string_grid *sg_cgsjb = nullptr, *sg_cgsjb2 = nullptr, *sg_cgsjb3 = nullptr;
    QGroupBox* gb_cgsjb = nullptr;
    QPushButton* Button1 = nullptr;
    QGroupBox *gb_jgd = nullptr, *gb_ysd = nullptr, *gb_average = nullptr;
    QComboBox *cb_jgfxqs = nullptr, *cb_jjfx_showstyle = nullptr, *cb_ysdqs = nullptr, *cb_averageqs = nullptr;
    QRadioButton *rb_hmjgd = nullptr, *rb_zhflag = nullptr, *rb_three = nullptr, *rb_four = nullptr,
                 *rb_five = nullptr, *rb_average = nullptr, *rb_bzc = nullptr, *rb_lsxs = nullptr;
    QScrollBar *sb_jgd_h = nullptr, *sb_ysd_h = nullptr, *sb_average_h = nullptr;
    void fill_sjb1();
    void fill_sjb2();
    void fill_sjb3();
    void ts_cgdShow();
    void ts_sjb1Show() { fill_sjb1(); }
    void ts_sjb2Show() { fill_sjb2(); }
    void ts_sjb3Show() { fill_sjb3(); }
    void Button1Click();
    void draw_jgd();
    void draw_ysd3() { draw_ysd(3); }
    void draw_ysd4() { draw_ysd(4); }
    void draw_ysd5() { draw_ysd(5); }
    void draw_average();
    void ts_jgdShow();
    void ts_ysdShow();
    void ts_averageShow();
    void build_cgd_page();
    void build_position_pages();
    void fill_sjb(int table);
    void draw_sjb_cell(int table, platform::canvas& c, int col, int row, const QRect& rect);
    void draw_ysd(int32_t divisor);
    // The remainder chart of the checked divisor.
    void draw_checked_ysd();
    // What every position chart shares: the page size n, the image cleared, the frame's x axis
    // with its labels from the cursor's record r, then `draw` (not for an empty store), the
    // cursor back on its issue, the image shown and the crosshair forgotten.
    void position_chart(platform::image_view* image, QComboBox* page_size,
                        const std::function<void(platform::canvas& pic, int32_t r, int32_t n)>& draw);
    // The scroll bar of a position page after its page show, and its change.
    void position_bar_shown(QScrollBar* bar);
    void position_bar_moved(QScrollBar* bar, platform::image_view* image, void (Tf_fxd::*draw)());

    // ---- omission series pages ts_dgqzylzs, ts_fhylzs (u_fxd_series.cpp) and the indicator
    // trend page ts_zbzs (u_fxd_zbzs.cpp) ----
    QScrollBar* sb_dgqzylzs_h = nullptr;
    QGroupBox *gb_dgqzylzs = nullptr, *gb_fhylzs = nullptr;
    QComboBox *cb_dgqzylzs = nullptr, *cb_fhylzs = nullptr;
    QPushButton *Button42 = nullptr, *Button19 = nullptr, *Button20 = nullptr, *Button21 = nullptr,
                *Button43 = nullptr, *Button44 = nullptr;
    void ts_dgqzylzsShow();
    void cb_dgqzylzsChange();
    void sb_dgqzylzs_hChange();
    void Button42Click();
    void calc_dgqzyl();
    void draw_dgqzylzs();
    void ts_fhylzsShow();
    void cb_fhylzsChange();
    void calc_fhyl();
    void draw_fhylzs();
    void Button44Click();
    QWidget *p_zbzs_control = nullptr, *p_zbzs_main = nullptr;
    QPushButton* p_zbzs_ifshow = nullptr;
    QTreeWidget* tv_zbzs = nullptr;
    QGroupBox* gb_zbzs_tzxx = nullptr;
    QRadioButton *rb_zbzs_tz = nullptr, *rb_zbzs_dx = nullptr, *rb_zbzs_ys = nullptr;
    QComboBox* cb_zbzs_ys = nullptr;
    QPushButton *b_zbzs_set = nullptr, *Button6 = nullptr, *b_zbzs_small = nullptr, *Button8 = nullptr,
                *b_zbzs_px = nullptr;
    QPlainTextEdit* m_zbzs_tj = nullptr;
    void fill_zbzs_tree();
    void show_zbzs();
    bool calc_zbzs_series();
    void draw_zbzs();
    void zbzs_statistics();
    void ts_zbzsShow();
    void sb_zbzs_hChange();
    void cb_zbzs_showzbtzChange();
    void p_zbzs_ifshowClick();
    void Button6Click();
    void b_zbzs_smallClick();
    void Button8Click();
    void b_zbzs_pxClick();
    void N7Click();
    void N5Click();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While the show handler lets the layout settle: the page it opens on is drawn once, at its
    // final size, by the show handler itself.
    bool settling_layout_ = false;
    void FormCreate();
    void build_pages();
    void build_later_page_controls();
    void build_menus();
    void build_timers();
    void build_omission_pages();
    void fill_option_lists();
    void fill_issue_lists();
    void load_indicator_set();
    // Runs the show handler of `page` (nothing for a page whose behaviour is not built).
    void page_show(QWidget* page);
    void set_display_mode(uint8_t mode);
    void start_scroll(bool on);
    void set_scroll_speed(int interval);
    void scroll_tick(QTimer* timer);
    bool wheel_on_chart_page(QObject* receiver, QEvent* event);

    // red distribution page
    void build_fbd_page();
    // The steps both modes share; the record shown in the first data row (0: nothing to show).
    int32_t fbd_layout();
    void fbd_paint();
    int32_t fbd_first_ = 0;  // record in the first data row of the last drawing

    // determinant page
    void build_hns_page();
    void build_hns_filter_pages();
    struct hns_button;  // a button of the page: member, name, caption, handler
    QPushButton* make_button(const hns_button& d);
    int32_t hns_per_page() const;  // 0 for an empty item
    void hns_set_size(int32_t cols, int32_t rows);
    bool hns_apply_file(const QString& path);
    void hns_code_assistant(bool pattern);
    std::vector<bool> hns_ticked(const std::array<QCheckBox*, 11>& boxes, int32_t within) const;
    struct hns_ball_cache;
    std::shared_ptr<hns_ball_cache> hns_balls_;  // shared_ptr: the type is complete in its own file only

    // omission pages
    struct omission_view;
    void ts_zhyltbShow();
    void ts_ws_zqyltbShow();
    void ts_fqyltbShow();
    void omission_page_resized(QObject* page);
    void show_special_parts();
    void layout_omission_page(omission_view& v);
    void size_omission_columns(omission_view& v);
    void fill_omission(omission_view& v);
    void draw_omission_cell(omission_view& v, platform::canvas& c, int col, int row, const QRect& rect);
    void sg_zhyltbMouseDown(Qt::MouseButton button, const QPoint& pos, int col, int row);
    void sg_ws_zqyltbMouseDown(Qt::MouseButton button, const QPoint& pos, int col, int row);
    void paint_ball_cell(platform::canvas& c, const QRect& rect, uint8_t ball, const QString& text, const QColor& colour);
    void popup_at(QMenu* menu, QWidget* on, const QPoint& pos);
    void add_prediction_item(bool add);

    // omission series and indicator trend pages
    void build_series_pages();
    void build_zbzs_page();
    void set_omission_series(const yl_series_t& s);
    void draw_yl_series(platform::image_view* image, const QString& number);
    // Both charts' window moved by a zoom: the scroll bar follows and the charts are drawn.
    void zbzs_window_moved();

    std::array<std::unique_ptr<omission_view>, 3> omission_views_;
    platform::image_view* crosshair_image_ = nullptr;  // the image the remembered point is on
    // The issues the issue-range boxes of the window list, held once for all of them. The two
    // "to" boxes of the omission tables also list a prediction row added later, so they share a
    // list of their own (the same texts until then: the list's copy costs nothing before).
    std::unique_ptr<platform::shared_items> issue_items_, prediction_issue_items_;
    bool option_lists_made_ = false;  // the kill-number option boxes offer their numbers
};

extern Tf_fxd* f_fxd;
