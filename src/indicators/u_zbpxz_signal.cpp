// The signal page of the analysis window, the page every opening shows first: the K-line chart of
// a series derived from the analysed one, the signal grid of its O/X marks, and the transfer of
// the analysed indicator to a custom-indicator condition of the combination tab.
#include "indicators/filter_handoff.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "indicators/u_filter_zbpxz.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_signal.h"
#include "platform/combo_box.h"
#include "platform/cell_text.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "platform/typed_range.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <vector>

using zbpxz_signal::kline_kind;
using zbpxz_signal::signal_kind;

namespace {

// The K-line types after 常规图 (which the window makes) in their group, and the signal types
// after 升降图.
struct kind_button {
    // Names the window's member that receives the button, so build_signal_page can create and
    // store the buttons in one loop over the table.
    QRadioButton* Tf_zbpxz::*button;
    const char* name;
    const char* caption;
};
constexpr kind_button kline_buttons[] = {
    {&Tf_zbpxz::rb_ftc_zfd, "rb_ftc_zfd", "振幅图"},   {&Tf_zbpxz::rb_ftc_yld, "rb_ftc_yld", "遗漏图"},
    {&Tf_zbpxz::rb_ftc_ylzfd, "rb_ftc_ylzfd", "遗漏振幅图"}, {&Tf_zbpxz::rb_ftc_wsd, "rb_ftc_wsd", "尾数图"},
    {&Tf_zbpxz::rb_ftc_ysd, "rb_ftc_ysd", "除"},
};
constexpr kind_button signal_buttons[] = {
    {&Tf_zbpxz::rb_ftc_jod, "rb_ftc_jod", "奇偶图"},
    {&Tf_zbpxz::rb_ftc_zhd, "rb_ftc_zhd", "质合图"},
    {&Tf_zbpxz::rb_ftc_dxd, "rb_ftc_dxd", "大小图"},
};

const QColor signal_green(148, 226, 197);

// The buttons exclude each other, so the order of the tests does not matter. The plain type is the
// fallback: it covers rb_ftc_cgd and also the time before any button is checked.
kline_kind kline_of(const Tf_zbpxz& f)
{
    if (f.rb_ftc_zfd->isChecked())
        return kline_kind::change;
    if (f.rb_ftc_yld->isChecked())
        return kline_kind::omission;
    if (f.rb_ftc_ylzfd->isChecked())
        return kline_kind::omission_change;
    if (f.rb_ftc_wsd->isChecked())
        return kline_kind::tail;
    if (f.rb_ftc_ysd->isChecked())
        return kline_kind::remainder;
    return kline_kind::plain;
}

// As in kline_of, the last return covers both rb_ftc_sjd and the state with nothing checked.
signal_kind signal_of(const Tf_zbpxz& f)
{
    if (f.rb_ftc_jod->isChecked())
        return signal_kind::odd_even;
    if (f.rb_ftc_zhd->isChecked())
        return signal_kind::prime;
    if (f.rb_ftc_dxd->isChecked())
        return signal_kind::big_small;
    return signal_kind::updown;
}

int32_t divisor_of(const Tf_zbpxz& f) { return f.cb_ftc_ysd->currentText().trimmed().toInt(); }

// Takes 64 bits because callers pass halves of sums and differences formed in 64 bits. The number
// need not be in the box's list, so show_any_text must have run on the box first.
void set_threshold(Tf_zbpxz& f, int64_t v) { platform::set_value(f.cb_ftc_dxd, QString::number(v)); }

} // namespace

// Creates the page's controls and connects their handlers last, so the values set while building
// start no drawing and a handler finds the widgets it uses in place. The window must already have
// made the two group boxes with their layouts, along with rb_ftc_cgd, rb_ftc_sjd and cb_ftc_dxd,
// since they are used here without a check.
void Tf_zbpxz::build_signal_page()
{
    QGroupBox* kinds = page_group(pg_ftc)->findChild<QGroupBox*>(QStringLiteral("gb_ftc_kxlx"));
    QGroupBox* marks = page_group(pg_ftc)->findChild<QGroupBox*>(QStringLiteral("gb_ftc_xhlx"));
    const auto radio = [](QWidget* parent, const kind_button& d) {
        auto* r = new QRadioButton(QString::fromUtf8(d.caption), parent);
        r->setObjectName(QString::fromLatin1(d.name));
        return r;
    };
    for (const kind_button& d : kline_buttons)
        this->*d.button = radio(kinds, d);
    for (const kind_button& d : signal_buttons)
        this->*d.button = radio(marks, d);
    QStringList divisors;
    for (int i = 2; i <= 20; ++i)
        divisors << QString::number(i);
    cb_ftc_ysd = zbpxz_page::list_combo(kinds, "cb_ftc_ysd", divisors, QStringLiteral("2"));
    // The divisor matters to the remainder type alone; kline_choice enables the box when that type
    // is checked and disables it for the others.
    cb_ftc_ysd->setEnabled(false);

    // Both choice groups in rows, so the page's controls fit a small screen's width: the widgets
    // the window put in a row move into a grid, followed by this page's own. A cell that holds
    // several widgets is a row of the grid's own, so that no widget changes parent: the threshold
    // box holds a thousand items, and a box that changes parent lays out its list again.
    struct grid_cell {
        grid_cell(QWidget* w) : widget(w) {}
        grid_cell(QLayout* l) : row(l) {}
        QWidget* widget = nullptr;
        QLayout* row = nullptr;
    };
    const auto in_rows = [](QGroupBox* g, std::initializer_list<std::initializer_list<grid_cell>> rows) {
        // A widget can have one layout at a time, so the old one must go before the grid is made.
        // Deleting a layout does not delete its widgets, which stay children of the group.
        delete g->layout();
        auto* grid = new QGridLayout(g);
        grid->setContentsMargins(6, 2, 6, 2);
        int r = 0;
        for (const auto& row : rows) {
            int c = 0;
            for (const grid_cell& cell : row) {
                if (cell.widget)
                    grid->addWidget(cell.widget, r, c++);
                else
                    grid->addLayout(cell.row, r, c++);
            }
            ++r;
        }
        // columnCount() is one past the last used column, so with two columns the stretch goes to
        // the empty column 2 and the controls stay at the left.
        grid->setColumnStretch(grid->columnCount(), 1);
    };
    const auto row_of = [](const std::vector<QWidget*>& widgets) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch(1);
        return row;
    };
    in_rows(kinds, {{rb_ftc_cgd, rb_ftc_zfd},
                    {rb_ftc_yld, rb_ftc_ylzfd},
                    {rb_ftc_wsd, row_of({rb_ftc_ysd, cb_ftc_ysd, new QLabel(QStringLiteral("余数"), kinds)})}});
    // The threshold and its blue brackets follow 大小图.
    std::vector<QWidget*> big_row{rb_ftc_dxd};
    // The widgets are collected before row_of runs, because adding them to a new row takes them
    // out of the layout being walked here. The radio buttons made above are children of the group
    // but not in its layout yet, so the loop does not meet them. rb_ftc_sjd is left out because it
    // gets a cell of its own.
    for (int i = 0; i < marks->layout()->count(); ++i)
        if (QWidget* w = marks->layout()->itemAt(i)->widget(); w && w != rb_ftc_sjd)
            big_row.push_back(w);
    in_rows(marks, {{rb_ftc_sjd, rb_ftc_jod}, {rb_ftc_zhd, row_of(big_row)}});
    // The rows part the buttons of a family, which still exclude each other.
    for (auto family : {std::initializer_list<QRadioButton*>{rb_ftc_cgd, rb_ftc_zfd, rb_ftc_yld, rb_ftc_ylzfd,
                                                            rb_ftc_wsd, rb_ftc_ysd},
                        std::initializer_list<QRadioButton*>{rb_ftc_sjd, rb_ftc_jod, rb_ftc_zhd, rb_ftc_dxd}}) {
        auto* g = new QButtonGroup(this);
        for (QRadioButton* r : family)
            g->addButton(r);
    }
    // Has to come before the first set_threshold, which may set a number that is not among the
    // items.
    zbpxz_page::show_any_text(cb_ftc_dxd);
    set_threshold(*this, 1);

    auto* style = new QGroupBox(QStringLiteral("表示方法"), page_group(pg_ftc));
    style->setObjectName(QStringLiteral("gb_ftc_bsff"));
    auto* sl = new QHBoxLayout(style);
    cb_ftc_showstyle = zbpxz_page::list_combo(style, "cb_ftc_showstyle",
                                              {QStringLiteral("符号表示"), QStringLiteral("文字表示")},
                                              QStringLiteral("符号表示"));
    sl->addWidget(cb_ftc_showstyle);
    zbpxz_page::add(*this, pg_ftc, style);
    Memo2 = new QPlainTextEdit(page_group(pg_ftc));
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setStyleSheet(QStringLiteral("background-color: rgb(166, 202, 240)"));
    Memo2->setPlainText(QStringLiteral("升降图：如果本期数据的值小于或等于上期数据的值则标示为Ｏ，代表降，否则为Ｘ，代表升。\n"
                                       "奇偶图：奇数为Ｏ，偶数为Ｘ。\n"
                                       "质合图：质数为Ｏ，偶数为Ｘ。\n"
                                       "大小图：大数为Ｏ，小数为Ｘ。"));
    Memo2->setMinimumWidth(220);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setMaximumHeight(84);
    zbpxz_page::add(*this, pg_ftc, Memo2);
    b_ftc_filter = zbpxz_page::button(page_group(pg_ftc), "b_ftc_filter", "过滤设置");
    zbpxz_page::add(*this, pg_ftc, b_ftc_filter);
    zbpxz_page::let_group_shrink(*this, pg_ftc);

    sb_ftc_kxd = zbpxz_page::picture_bar(*this, pg_ftc, "sb_ftc_kxd");
    sb_ftc_kxd->setPageStep(10);
    sg_ftc_signal = new platform::string_grid(sheet(pg_ftc));
    sg_ftc_signal->setObjectName(QStringLiteral("sg_ftc_signal"));
    sg_ftc_signal->setFixedHeight(177);
    sg_ftc_signal->set_size(2, 6);
    sg_ftc_signal->set_fixed_cols(1);
    sg_ftc_signal->set_fixed_rows(1);
    sg_ftc_signal->set_default_row_height(24);
    // With default drawing off, sg_ftc_signalDrawCell paints the whole cell, its background
    // included.
    sg_ftc_signal->set_default_drawing(false);
    sg_ftc_signal->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& r, unsigned) {
        sg_ftc_signalDrawCell(c, col, row, r);
    };
    page_body(pg_ftc)->addWidget(sg_ftc_signal);

    // A check set by the program runs a button's handler as a click does (the opening checks
    // 常规图 and 升降图 before it shows the page, so those two draw only on the shown page).
    const auto on_check = [this](QRadioButton* r, auto handler) {
        // Switching within a family emits toggled twice, once for the button that goes off and
        // once for the one that goes on. Acting on `on` alone makes it one redraw.
        connect(r, &QRadioButton::toggled, this, [handler](bool on) {
            if (on)
                handler();
        });
    };
    const auto shown = [this] { return pc_zbpxz->currentIndex() == pg_ftc; };
    // Changing the K-line type changes the scale of the series, so the threshold is replaced too,
    // even one the user picked. It must be set before the redraw, because build_signal_grid reads
    // it from the box.
    const auto kline_choice = [this](bool divisor, int64_t threshold) {
        cb_ftc_ysd->setEnabled(divisor);
        set_threshold(*this, threshold);
    };
    on_check(rb_ftc_cgd, [=, this] {
        kline_choice(false, zbpxz_signal::half_up(int64_t(qzfrom) + qzto));
        if (shown())
            redraw_signal_page();
    });
    on_check(rb_ftc_zfd, [=, this] {
        // Half of the widest change two values in the range can have: in a range of 0 to 27 that
        // is 27, which half_up then halves. The cast makes the subtraction 64 bits wide.
        kline_choice(false, zbpxz_signal::half_up(int64_t(qzto) - qzfrom));
        redraw_signal_page();
    });
    for (QRadioButton* r : {rb_ftc_yld, rb_ftc_ylzfd})
        on_check(r, [=, this] {
            kline_choice(false, 20);
            redraw_signal_page();
        });
    on_check(rb_ftc_wsd, [=, this] {
        kline_choice(false, 5);
        redraw_signal_page();
    });
    const auto by_divisor = [=, this] {
        // Remainders run from 0 to the divisor less one, so a divisor of 7 passes 6 to half_up.
        kline_choice(true, zbpxz_signal::half_up(divisor_of(*this) - 1));
        redraw_signal_page();
    };
    on_check(rb_ftc_ysd, by_divisor);
    // activated comes from the user's choice and not from changes made by the program. It also
    // comes when the same item is chosen again, which sets the threshold back to its default.
    connect(cb_ftc_ysd, &QComboBox::activated, this, by_divisor);
    on_check(rb_ftc_sjd, [=, this] {
        cb_ftc_dxd->setEnabled(false);
        if (shown())
            build_signal_grid();
    });
    for (QRadioButton* r : {rb_ftc_jod, rb_ftc_zhd, rb_ftc_dxd})
        on_check(r, [this, r] {
            // The threshold can be changed only while rb_ftc_dxd is the checked signal type; for
            // the other types the box is greyed but keeps its number.
            cb_ftc_dxd->setEnabled(r == rb_ftc_dxd);
            build_signal_grid();
        });
    // set_threshold does not emit activated, so a new K-line type does not build the grid from
    // here as well; the redraw that follows it does that.
    for (QComboBox* c : {cb_ftc_dxd, cb_ftc_showstyle})
        connect(c, &QComboBox::activated, this, [this] { build_signal_grid(); });
    connect(sb_ftc_kxd, &QScrollBar::valueChanged, this, [this](int pos) {
        // Records count from 1 while the bar starts at 0. At 0 the cursor stays where it is, and
        // draw_kline then moves the bar back to it.
        if (pos >= 1 && pos <= dm.recordcount())
            dm.setrecno(pos);
        draw_kline();
        i_ftc_kxd->refresh();
    });
    connect(b_ftc_filter, &QPushButton::clicked, this, [this] { b_ftc_filterClick(); });
    // Like every page, the signal page draws itself whenever it is shown.
    zbpxz_page::hook_pages(*this, {{pg_ftc, &Tf_zbpxz::ts_ftcShow, &Tf_zbpxz::draw_kline}});
}

void Tf_zbpxz::ts_ftcShow()
{
    set_threshold(*this, zbpxz_signal::half_up(int64_t(qzfrom) + qzto));
    redraw_signal_page();
}

// The order matters: draw_kline writes the derived series into value2 of the records, and
// build_signal_grid makes its marks from that field. Swapped, the grid would show the marks of the
// previous K-line type.
void Tf_zbpxz::redraw_signal_page()
{
    draw_kline();
    build_signal_grid();
}

// Derives the series for the checked type, stores it in the records, and draws it between the
// bounds it computes. It leaves two results for other methods: value2, read by build_signal_grid
// and b_ftc_filterClick, and kline_min and kline_max, which the filter dialog offers as its range.
// It also runs when the picture changes size and when the bar moves, so it takes everything from
// the controls and `dm`.
void Tf_zbpxz::draw_kline()
{
    const kline_kind kind = kline_of(*this);
    const int32_t divisor = divisor_of(*this);
    const std::vector<int32_t> series = zbpxz_signal::kline_series(dm, kind, divisor);
    // Record n takes element n - 1, so the series must hold one value for each record.
    for (int32_t n = 1; n <= dm.recordcount(); ++n)
        dm.record(n)[tdrawrec::value2] = series[size_t(n - 1)];
    const zbpxz_signal::kline_bounds b = zbpxz_signal::kline_range(series, kind, divisor, qzfrom, qzto);
    kline_min = b.min;
    kline_max = b.max;

    platform::canvas& c = zbpxz_page::picture(*this, pg_ftc);
    draw_value_chart(c, 45, 0, zbpxz_signal::kline_title(windowTitle(), kind, cb_ftc_ysd->currentText()), kline_min,
                     kline_max, c.width(), c.height(), 5);
    zbpxz_page::show_picture(*this, pg_ftc);

    // The bar follows the cursor; its change handler would only draw this chart again.
    const QSignalBlocker quiet(sb_ftc_kxd);
    // Starting at 0 gives an empty history a valid range of 0..0. The range precedes the value,
    // which would otherwise be clamped to the old one.
    sb_ftc_kxd->setRange(0, dm.recordcount());
    sb_ftc_kxd->setValue(dm.recno());
}

// The absolute difference between the value at the cursor and the one a record earlier: 12 after
// 15 gives 3. Record 1 has no predecessor and is compared with 0, so its change is the size of its
// own value.
int32_t Tf_zbpxz::kline_change()
{
    const int32_t r = dm.recno();
    const int64_t previous = r > 1 ? dm.record(r - 1)[tdrawrec::value] : 0;
    // `previous` is 64 bits wide, so the subtraction cannot overflow for 32-bit values; the casts
    // then keep the low 32 bits of the result.
    return int32_t(uint32_t(std::llabs(dm.fieldvalue(tdrawrec::value) - previous)));
}

int32_t Tf_zbpxz::kline_omission() { return zbpxz_signal::omission_at(dm, dm.recno()); }

// Takes the omission at the cursor and at the record before it: 0 after 4 gives 4. On record 1 the
// earlier omission counts as 0.
int32_t Tf_zbpxz::kline_omission_change()
{
    const int32_t r = dm.recno();
    const int64_t previous = r > 1 ? zbpxz_signal::omission_at(dm, r - 1) : 0;
    return int32_t(std::llabs(zbpxz_signal::omission_at(dm, r) - previous));
}

// Rebuilds the grid from the issue and value2 fields, so draw_kline must have run for the checked
// type. A new signal type, threshold or display style needs this method alone, because the series
// does not change with them.
void Tf_zbpxz::build_signal_grid()
{
    const int32_t n = dm.recordcount();
    // A negative count would turn into a huge size_t, so it is raised to 0 first.
    std::vector<int32_t> issues(size_t(std::max(n, 0))), klines(issues.size());
    for (int32_t i = 1; i <= n; ++i) {
        issues[size_t(i - 1)] = dm.record(i)[tdrawrec::issue];
        klines[size_t(i - 1)] = dm.record(i)[tdrawrec::value2];
    }
    const signal_kind kind = signal_of(*this);
    // A threshold text that is not a number is passed on as 0.
    const std::vector<zbpxz_signal::signal_column> cols =
        zbpxz_signal::signal_columns(issues, klines, kind, cb_ftc_dxd->currentText().trimmed().toInt());
    const QString style = cb_ftc_showstyle->currentText();

    platform::string_grid& g = *sg_ftc_signal;
    g.clear_cells();
    // The six rows are the heading with the issue numbers and five rows of marks.
    g.set_size(int(cols.size()), 6);
    // Serves only to measure text in the grid's own font; nothing is drawn on it.
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    g.set_default_col_width(measure.text_width(QStringLiteral(" 2008001 ")));
    // Column 0 is the fixed one and stays blank. An issue of 0 leaves its heading empty, and a
    // mark of 0 leaves its cell empty; 1 selects one of the two mark texts and other marks the
    // second.
    for (size_t c = 1; c < cols.size(); ++c) {
        if (cols[c].issue != 0)
            g.set_cell(int(c), 0, QString::number(cols[c].issue));
        for (size_t r = 0; r < 5; ++r)
            if (cols[c].marks[r] != 0)
                g.set_cell(int(c), int(r) + 1, zbpxz_signal::mark_text(kind, cols[c].marks[r] == 1, style));
    }
    g.set_current(g.col_count() - 1, 1);
    g.invalidate();
    // The grid takes the keyboard focus after each rebuild, also when the rebuild came from a
    // radio button or a combo box.
    g.setFocus();
}

void Tf_zbpxz::sg_ftc_signalDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    const QString t = sg_ftc_signal->cell(col, row);
    c.brush = {row == 0 || col == 0 ? signal_green : QColor(Qt::white), platform::brush_style::solid};
    c.fill_rect(rect);
    // The canvas belongs to the caller, so the font's weight and colour are saved here and put
    // back at the end; otherwise they would carry over into whatever is drawn next.
    const bool bold = c.font.bold;
    const QColor colour = c.font.color;
    if (row == 0) {
        c.font.color = Qt::black;
    } else {
        c.font.bold = true;
        c.font.color = zbpxz_signal::is_red_text(t) ? QColor(Qt::red) : QColor(Qt::blue);
    }
    c.brush.style = platform::brush_style::clear;
    // Centred across the cell: a text 24 wide in a cell of 60 starts 18 from its left edge. The
    // width is measured after bold is set, because bold text can be wider.
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(t)) / 2, rect.top() + 4, t);
    c.font.bold = bold;
    c.font.color = colour;
}

// Wraps the analysed expression in the checked K-line type, tries it out, asks for a range in the
// dialog, and hands the formula on with the list of values to keep. Each step can end the method,
// and nothing is handed over before the last one.
void Tf_zbpxz::b_ftc_filterClick()
{
    const cursor_keeper keep(dm);
    // The code takes precedence over the formula; with both empty there is nothing to transfer and
    // the request is refused.
    const QString e = !cur_zb_code.isEmpty() ? cur_zb_code : cur_zb_formula;
    const QString refused = QStringLiteral("该指标不能转至过滤");
    if (e.isEmpty()) {
        platform::show_message(refused);
        return;
    }
    const kline_kind kind = kline_of(*this);
    const QString formula = zbpxz_signal::wrap_expression(e, kind, cb_ftc_ysd->currentText());
    // main_gs is shared, so an error left by an earlier calculation would be taken for a failure
    // of this formula.
    main_gs.error.clear();
    int32_t now = 0;
    // A trial run: `now` is not read afterwards, and only the error text decides whether the
    // formula can be transferred.
    main_gs.calc(formula, now, dm);
    if (!main_gs.error.isEmpty()) {
        platform::show_message(refused);
        return;
    }

    Tf_filter_zbpxz& d = *f_filter_zbpxz;
    // Offers the bounds of the chart as last drawn, so the dialog opens on the full range of the
    // current series.
    d.me_qzfwfrom->setText(QString::number(kline_min));
    d.me_qzfwto->setText(QString::number(kline_max));
    // The range is read before the dialog closes, so a refusal keeps it open as typed.
    int32_t lo = 0, hi = 0;
    // Returning true accepts the range. `lo` and `hi` are captured by reference, so the numbers
    // from the accepted reading are the ones used after the dialog.
    const auto range_read = [&] {
        const QString why = zbpxz_signal::read_range(d.me_qzfwfrom->text(), d.me_qzfwto->text(), lo, hi);
        if (why.isEmpty())
            return true;
        // Told like every reversed range: the lower bound selected, so what is typed replaces it.
        if (why == platform::reversed_range_message())
            return platform::range_in_order(false, d.me_qzfwfrom);
        platform::show_message(why);
        d.me_qzfwfrom->setFocus();
        return false;
    };
    if (!platform::show_modal(d, range_read))
        return;
    // The reference is the derived value of the last record, as draw_kline stored it, or 0 for an
    // empty history. It is not the raw value, because the range is also expressed in the derived
    // series.
    const int32_t ref = dm.isempty() ? 0 : dm.record(dm.recordcount())[tdrawrec::value2];
    tseqlist values;
    for (int32_t v : zbpxz_signal::kept_values(lo, hi, ref, d.tests()))
        values.add(v);
    const custom_filter_handoff& handoff = hand_to_custom_filter();
    // An absent receiver, or one that returns false, ends the method without the success message.
    if (!handoff || !handoff(formula, values, d.cb_rc->isChecked()))
        return;
    platform::show_message(QStringLiteral("过滤设置成功。该项过滤设置是在超强组号的自定义指标中实现的，可在超强组"
                                          "号的自定义指标的列表框中查看。"));
}
