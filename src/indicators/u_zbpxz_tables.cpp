// The two table pages of the analysis window: the omission distribution (遗漏分布图表), how
// long every value has been away draw by draw, and the property table (特性图表), the classes
// each draw's value fell into. Both are owner-drawn string grids with a pick row at the bottom.
#include "core/ball_painter.h"
#include "core/shared_state.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/u_zj1.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "platform/dialogs.h"
#include "platform/string_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace {

// Row height of both grids. centred_text starts its text 4 pixels below a row's top, so a smaller
// height or a larger cell font has to be weighed against that offset.
constexpr int table_row_height = 24;

// The choices are the plain numbers 10 to 40 because both builders read the chosen entry back with
// currentText().toInt(); a unit added to the text would turn the width into 0.
QStringList cell_widths()
{
    QStringList out;
    for (int w = 10; w <= 40; ++w)
        out << QString::number(w);
    return out;
}

// Puts the grid into the page body with stretch 1, so it takes the height the controls leave over.
// The page's widgets own it through Qt's parent chain, and nothing here deletes it. The fixed
// counts must match what the builder of that page writes: three leading columns and one heading
// row for the omissions, two and two for the properties.
platform::string_grid* table_grid(Tf_zbpxz& f, int page, const char* name, int fixed_cols, int fixed_rows)
{
    auto* g = new platform::string_grid(f.sheet(page));
    g->setObjectName(QString::fromLatin1(name));
    g->set_default_row_height(table_row_height);
    g->set_fixed_cols(fixed_cols);
    g->set_fixed_rows(fixed_rows);
    g->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    f.page_body(page)->addWidget(g, 1);
    return g;
}

QLabel* caption(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// Text centred across `r`, 4 pixels below its top, on whatever the cell shows.
void centred_text(platform::canvas& c, const QRect& r, const QString& text, QColor colour)
{
    // Measuring sets a font up each time; a screenful of cells repeats a few dozen texts.
    static platform::font_t measured;
    static QHash<QString, int> widths;
    // The widths are stored under the text alone, so they hold for one font at a time: a change of
    // name, size or weight empties the table before the lookup. The colour does not affect a width
    // and may change freely.
    if (c.font.name != measured.name || c.font.size != measured.size || c.font.bold != measured.bold) {
        measured = c.font;
        widths.clear();
    }
    auto it = widths.find(text);
    if (it == widths.end())
        it = widths.insert(text, c.text_width(text));
    c.brush.style = platform::brush_style::clear;
    c.font.color = colour;
    // A text 12 pixels wide in a cell of 20 starts 4 pixels from the left edge. One of 26 gives an
    // offset of -3 and starts left of the cell, so it stays centred even when the chosen cell
    // width is too narrow for it.
    platform::cell_text(c, r, r.left() + (r.width() - *it) / 2, r.top() + 4, text);
}

void fill(platform::canvas& c, const QRect& r, QColor colour)
{
    c.brush = {colour, platform::brush_style::solid};
    c.fill_rect(r);
}

// The ball of a hit or a pick: a masked ball, or a square, with its number on it for the
// styles that show numbers.
void ball(platform::canvas& c, const QRect& r, uint8_t style, uint8_t picture, const QString& text,
          QColor text_colour = QColor(252, 254, 216))
{
    // The two tests cross: styles 0 and 1 share one shape and the others the second, while 0 and 2
    // carry the number. Styles 0 to 3 are therefore each shape with and without its number.
    paint_ball(c, r, style <= 1 ? 4 : 1, picture);
    if (style == 0 || style == 2)
        centred_text(c, r, text, text_colour);
}

// The part of the line from `from` to `to` that lies inside `clip`. A cell drawing the lines of
// its whole row would paint its neighbours too; each cell draws only its own share, pixel for
// pixel the same line.
void clipped_line(platform::canvas& c, QPoint from, QPoint to, const QRect& clip)
{
    // The pixels are relative to `from` and depend only on the distance between the ends. Cells
    // that name the same two ends thus get the same list, which is what lets their shares join
    // without a gap.
    const std::vector<QPoint>& px = platform::line_pixels(to - from);
    // x runs monotonically along the line: only the stretch over the clip's columns is tested.
    const int sx = to.x() >= from.x() ? 1 : -1;
    const auto before = [sx](const QPoint& p, int x) { return sx * p.x() < sx * x; };
    // `lo` is the clip column the line reaches first, `hi` the last one. For a line from x 50 to x
    // 10 and a clip of 20 to 30, sx is -1, lo is 30 and hi is 20; the search skips to the first
    // pixel at x 30 or less. Multiplying both sides by sx lets one comparison serve both
    // directions.
    const int lo = sx > 0 ? clip.left() : clip.right(), hi = sx > 0 ? clip.right() : clip.left();
    auto first = std::lower_bound(px.begin(), px.end(), lo - from.x(), before);
    // Only the columns are bounded by the search, so each pixel's row still has to be tested: a
    // steep line passes many rows within one column.
    for (auto p = first; p != px.end() && sx * (p->x() + from.x()) <= sx * hi; ++p)
        if (clip.contains(*p + from))
            c.set_pixel(p->x() + from.x(), p->y() + from.y(), Qt::black);
}

// Issue-combo positions of a page's range, earlier first: a range chosen backwards still shows
// the draws between the two issues.
struct issue_span {
    int32_t first_issue = 0;
    int32_t last_issue = 0;
    int32_t draws = 0;  // 0 while the combos hold no issue
};

issue_span span_of(const QComboBox* from, const QComboBox* to)
{
    // Both combos must list the same issues in the same order, since the indexes are compared with
    // each other. With `from` at 7 and `to` at 3 the ends swap and the count is 5, both ends
    // included. An index of -1, no selection, returns the empty span, whose zero draws the
    // builders test before they look up records.
    const int a = from->currentIndex(), b = to->currentIndex();
    if (a < 0 || b < 0)
        return {};
    const QComboBox* lo = a <= b ? from : to;
    const QComboBox* hi = a <= b ? to : from;
    return {zbpxz_page::issue_in(lo), zbpxz_page::issue_in(hi), std::abs(b - a) + 1};
}

} // namespace

// Creates the controls of the two pages once and connects them; the tables are filled later by the
// handlers. The issue combos, the tab widget and the page groups are used here but not created, so
// they must exist before this runs.
void Tf_zbpxz::build_table_pages()
{
    using zbpxz_page::add;
    using zbpxz_page::list_combo;
    // 遗漏分布图表
    {
        QWidget* g = page_group(pg_ylfbd);
        sg_ylfbd = table_grid(*this, pg_ylfbd, "sg_ylfbd", 3, 1);
        // The position in this list is the sorting mode handed to grouped_values, so entries can't
        // be reordered on their own. Three fixed entries come first, which puts divisor d at index
        // d: remainders of 3 at index 3, of 20 at index 20. Index 0, the natural order, is also
        // the one build_ylfbd_grid tests for before it passes the zone count on.
        QStringList sorts = {QStringLiteral("常规顺序"), QStringLiteral("按质合"), QStringLiteral("按奇偶")};
        for (int d = 3; d <= 20; ++d)
            sorts << QStringLiteral("按除%1余数").arg(d);
        QStringList zones;
        for (int n = 2; n <= 15; ++n)
            zones << QString::number(n);
        // As with the sorting, ylfbd_column_paints receives the index and not the text, so the
        // order of these entries is part of the contract.
        cb_specshow = list_combo(g, "cb_specshow",
                                 {QStringLiteral("显示全部"), QStringLiteral("显示奇数号"), QStringLiteral("显示偶数号"),
                                  QStringLiteral("显示质数号"), QStringLiteral("显示合数号"), QStringLiteral("显示0路号"),
                                  QStringLiteral("显示1路号"), QStringLiteral("显示2路号")},
                                 QStringLiteral("显示全部"));
        cb_sortaccofq = list_combo(g, "cb_sortaccofq", sorts, QStringLiteral("常规顺序"));
        cb_fq = list_combo(g, "cb_fq", zones, QStringLiteral("2"));
        cb_ylfbd_cell_width = list_combo(g, "cb_ylfbd_cell_width", cell_widths(), QStringLiteral("20"));
        cb_showzx = new QCheckBox(QStringLiteral("显示折线图"), g);
        cb_showzx->setObjectName(QStringLiteral("cb_showzx"));
        b_ylfbd = zbpxz_page::button(g, "b_ylfbd", "刷新");
        int at = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{caption(g, "按类型显示"), cb_specshow, caption(g, "按类型排序"),
                                                          cb_sortaccofq, caption(g, "常规顺序分区"), cb_fq})
            add(*this, pg_ylfbd, w, at++);
        for (QWidget* w : std::initializer_list<QWidget*>{caption(g, "单元格宽度"), cb_ylfbd_cell_width, cb_showzx, b_ylfbd})
            add(*this, pg_ylfbd, w);
        zbpxz_page::two_rows(*this, pg_ylfbd, 6);
        zbpxz_page::let_group_shrink(*this, pg_ylfbd);

        // Every choice of the user recounts the statistics of the range; 刷新 only lays the table
        // out again. The opening's refilling of the issue lists is no choice and builds nothing.
        const auto rebuild = [this] {
            // A choice made while another page is in front is skipped here without loss: the tab
            // handler at the end of this method builds the table when its page comes up.
            if (pc_zbpxz->currentIndex() == pg_ylfbd)
                ts_ylfbdShow();
        };
        // QComboBox::activated fires for a user's choice only, not when code sets the index;
        // currentIndexChanged would start a rebuild on every refill of the lists. The same holds
        // for clicked on the check box below.
        for (QComboBox* c : {cb_ylfbd_startfrom, cb_ylfbd_to, cb_specshow, cb_fq, cb_ylfbd_cell_width, cb_sortaccofq})
            connect(c, &QComboBox::activated, this, rebuild);
        connect(cb_showzx, &QCheckBox::clicked, this, rebuild);
        connect(b_ylfbd, &QPushButton::clicked, this, &Tf_zbpxz::build_ylfbd_grid);
        sg_ylfbd->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
            sg_ylfbdDrawCell(c, col, row, rect);
        };
        connect(sg_ylfbd, &platform::string_grid::mouse_pressed, this,
                [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos, int col, int row) {
                    sg_ylfbdMouseDown(b, pos, col, row);
                });
    }
    // 特性图表
    {
        QWidget* g = page_group(pg_txd);
        sg_txd = table_grid(*this, pg_txd, "sg_txd", 2, 2);
        sg_txd->set_default_drawing(false);  // its painter covers every cell
        cb_txd_cell_width = list_combo(g, "cb_txd_cell_width", cell_widths(), QStringLiteral("20"));
        b_txd_set = zbpxz_page::button(g, "b_txd_set", "组件设置  ");
        b_txd_fqfw = zbpxz_page::button(g, "b_txd_fqfw", "分区及范围  ");
        b_txd = zbpxz_page::button(g, "b_txd", "刷新");
        for (QWidget* w : std::initializer_list<QWidget*>{caption(g, "单元格宽度"), cb_txd_cell_width, b_txd_set,
                                                          b_txd_fqfw, b_txd})
            add(*this, pg_txd, w);
        const auto rebuild = [this] {
            if (pc_zbpxz->currentIndex() == pg_txd)
                build_txd_grid();
        };
        for (QComboBox* c : {cb_txd_startfrom, cb_txd_to, cb_txd_cell_width})
            connect(c, &QComboBox::activated, this, rebuild);
        connect(b_txd, &QPushButton::clicked, this, &Tf_zbpxz::build_txd_grid);
        // The table is rebuilt however the dialog was closed, because build_txd_grid derives its
        // blocks afresh from the component settings each time.
        connect(b_txd_set, &QPushButton::clicked, this, [this] {
            platform::show_modal(*f_zj1);
            build_txd_grid();
        });
        // qzfrom and qzto are shared with the omission table and the trend charts. Only this table
        // is rebuilt at once; the omission table reads the bounds again when its page is next
        // shown or rebuilt.
        connect(b_txd_fqfw, &QPushButton::clicked, this, [this] {
            ask_value_range(qzfrom, qzto);
            build_txd_grid();
        });
        sg_txd->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
            sg_txdDrawCell(c, col, row, rect);
        };
        connect(sg_txd, &platform::string_grid::mouse_pressed, this,
                [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos, int col, int row) {
                    sg_txdMouseDown(b, pos, col, row);
                });
    }
    // Also fires when code changes the page, not only on a click. Both tables are built here on
    // arrival, which is why the handlers above may ignore a page that is not in front.
    connect(pc_zbpxz, &QTabWidget::currentChanged, this, [this](int p) {
        if (p == pg_ylfbd)
            ts_ylfbdShow();
        else if (p == pg_txd)
            build_txd_grid();
    });
}

// The statistics have to be counted first, since build_ylfbd_grid copies ylcs_stats into the rows
// under the draws. Calling the builder alone keeps the figures of the last count.
void Tf_zbpxz::ts_ylfbdShow()
{
    const issue_span span = span_of(cb_ylfbd_startfrom, cb_ylfbd_to);
    calc_ylcs_stats(span.first_issue, span.last_issue);
    build_ylfbd_grid();
}

// ---- 遗漏分布图表 ----

void Tf_zbpxz::build_ylfbd_grid()
{
    using namespace zbpxz_tables;
    // Claims the value grouping for this table. sg_ylfbdDrawCell compares this number on each cell
    // and falls back to plain texts once it differs.
    groups_owner = 1;
    // Counted in 64 bits so that extreme bounds can't overflow. A range of 1 to 33 gives 33
    // values; a reversed one such as 10 to 5 gives -4 and is raised to 0, a table without value
    // columns.
    const int64_t values = std::max<int64_t>(0, int64_t(qzto) - qzfrom + 1);
    if (values > ylfbd_value_limit) {
        // The flag drops and the grid's own drawing returns before the message appears, so a
        // repaint during the message no longer relies on the arrays of the last build.
        ylfbd_built = false;
        sg_ylfbd->set_default_drawing(true);
        platform::show_message(
            QStringLiteral("该指标取值范围太宽,不宜用图表显示，请选择取值范围小于200的指标"));
        sg_ylfbd->clear_cells();
        sg_ylfbd->invalidate();
        return;
    }
    const cursor_keeper keep(dm);
    const auto v = int32_t(values);
    // Position p in this list is grid column 3 + p for the whole page: headings, counts, hits,
    // paints and clicks all go through it. A combo without a selection, index -1, counts as the
    // natural order.
    ylfbd_order = grouped_values(uint8_t(std::max(0, cb_sortaccofq->currentIndex())), qzfrom, qzto);
    ylfbd_paints = ylfbd_column_paints(ylfbd_order, qzfrom, qzto, cb_sortaccofq->currentIndex() == 0,
                                       cb_fq->currentText().toInt(), cb_specshow->currentIndex());

    const issue_span span = span_of(cb_ylfbd_startfrom, cb_ylfbd_to);
    const int32_t n = span.draws;
    platform::string_grid& g = *sg_ylfbd;
    // Three fixed columns, one per value and two hidden; one heading row, one per draw and six
    // below. With 33 values and 30 draws that is 38 columns and 37 rows: draws in rows 1 to 30,
    // the pick row at 31, the statistics at 32 to 35 and the current omissions at 36.
    g.set_size(v + 5, n + 7);
    g.clear_cells();
    g.set_cell(0, 0, QStringLiteral("期号"));
    g.set_cell(1, 0, QStringLiteral("开奖号"));
    g.set_cell(2, 0, QStringLiteral("指标值"));
    const int cell_width = cb_ylfbd_cell_width->currentText().toInt();
    for (int32_t p = 0; p < v; ++p) {
        g.set_cell(3 + p, 0, QString::number(ylfbd_order[size_t(p)]));
        g.set_col_width(3 + p, cell_width);
    }
    g.set_col_width(1, platform::cell_text_width(g.cell_font(), QStringLiteral("01 02 03 04 05 06 07 |08")));
    // The last two columns carry the grid column and row of each draw's hit as text. Zero width
    // keeps them out of sight, and the painter also skips them.
    g.set_col_width(v + 3, 0);
    g.set_col_width(v + 4, 0);

    // An empty range yields an empty walk, so the loop over its records writes nothing and the row
    // of current omissions stays blank.
    const ylfbd_walk w = n > 0 ? walk_ylfbd(dm, ylfbd_order, qzfrom, zbpxz_stats::record_of(dm, span.first_issue),
                                            zbpxz_stats::record_of(dm, span.last_issue), n)
                               : ylfbd_walk{};
    // Painting and clicks locate the rows from this stored count, not from the combos, whose
    // selection may have moved on since the table was built.
    ylfbd_draw_rows = n;
    // One entry for every grid row, so a row number indexes it directly. 0 means no hit, which
    // can't be confused with a real one because value columns start at 3.
    ylfbd_hits.assign(size_t(n) + 7, 0);
    // Counts repeat all over the table: one shared text per number.
    std::vector<QString> number_texts(size_t(n) + 210);
    for (size_t i = 0; i < number_texts.size(); ++i)
        number_texts[i] = QString::number(i);
    const auto number = [&number_texts](int32_t x) {
        // The shared texts cover 0 up to n + 209, so 0 to 239 for 30 draws; a negative or larger
        // number gets a text of its own.
        return x >= 0 && size_t(x) < number_texts.size() ? number_texts[size_t(x)] : QString::number(x);
    };
    QStringList texts;
    for (int32_t r = 1; r <= int32_t(w.records.size()); ++r) {
        const tdrawrec& d = dm.record(w.records[size_t(r - 1)]);
        texts.clear();
        texts << issue_text(d[tdrawrec::issue]) << draw_numbers_text(d) << number(d[tdrawrec::value]);
        for (int32_t p = 0; p < v; ++p)
            texts << number(w.cell(r, p));
        // A negative position means the draw's value has no column. Its entry then stays 0, which
        // also interrupts the line chart at that row. Position 4 is stored as column 7.
        if (const int32_t p = w.hit[size_t(r - 1)]; p >= 0) {
            ylfbd_hits[size_t(r)] = 3 + p;
            texts << number(3 + p) << number(r);
        }
        g.set_row_texts(r, texts);
    }

    // The pick row, the statistics of the range and the current omissions.
    const char* labels[] = {"选号区", "出现次数", "最大遗漏", "平均遗漏", "上次遗漏", "本次遗漏"};
    for (int i = 0; i < 6; ++i)
        g.set_cell(0, n + 1 + i, QString::fromUtf8(labels[i]));
    for (int32_t p = 0; p < v; ++p) {
        const int32_t value = ylfbd_order[size_t(p)];
        g.set_cell(3 + p, n + 1, QString::number(value));
        // ylcs_stats is indexed by the value itself, not by its column. Values outside the array
        // keep their column but leave the four statistics cells empty.
        if (value >= 0 && value < zbpxz_stats::ylcs_size) {
            const zbpxz_stats::ylcs_record& s = ylcs_stats[size_t(value)];
            const int32_t figures[] = {s.count, s.largest, s.average, s.last};
            for (int i = 0; i < 4; ++i)
                g.set_cell(3 + p, n + 2 + i, QString::number(figures[i]));
        }
        // These figures come from the walk just made and not from ylcs_stats, so they are renewed
        // by every layout, even one that did not recount the statistics.
        if (!w.records.empty())
            g.set_cell(3 + p, n + 6, QString::number(w.current[size_t(p)]));
    }
    // Set only now that the order, the paints and the hits are all filled, because the painter
    // indexes them without further checks once this is true.
    ylfbd_built = true;
    // The painter covers every cell; the grid's own drawing under it would only cost time.
    g.set_default_drawing(false);
    g.set_current(3, n + 6);
    g.setFocus();
    g.invalidate();
}

// The order of the tests decides the look of the corners. Rows below the pick row are handled
// before the fixed columns, so their labels share the striped background, while the label of the
// pick row falls through to the fixed columns and stays white.
void Tf_zbpxz::sg_ylfbdDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    if (groups_owner != 1 || !ylfbd_built) {
        // Another table owns the grouping now: plain texts until the next build.
        if (!sg_ylfbd->default_drawing())
            sg_ylfbd->set_default_drawing(true);
        return;
    }
    const auto v = int32_t(ylfbd_order.size());
    const int32_t n = ylfbd_draw_rows;
    if (col > v + 2 || rect.isEmpty())
        return;  // the hidden columns
    c.pen.style = platform::pen_style::clear;
    const QString text = sg_ylfbd->cell(col, row);
    if (row == 0) {
        fill(c, rect, QColor(255, 203, 179));
        centred_text(c, rect, text, Qt::black);
        return;
    }
    if (row > n + 1) {
        fill(c, rect, row % 2 == 0 ? QColor(236, 176, 240) : QColor(176, 240, 182));
        centred_text(c, rect, text, sg_ylfbd->cell_font().color);
        return;
    }
    if (col < 3) {
        fill(c, rect, Qt::white);
        static const QColor fixed_colours[] = {Qt::blue, Qt::red, QColor(223, 95, 245)};
        centred_text(c, rect, text, fixed_colours[col]);
        return;
    }
    const size_t p = size_t(col - 3);
    if (row == n + 1) {
        fill(c, rect, Qt::white);
        // The number stands in every cell of the pick row but is drawn only with the ball of the
        // marked value. The mark holds a value and not a column, so it follows that value when the
        // sorting changes; an empty mark equals no value.
        if (ylfbd_mark == ylfbd_order[p])
            ball(c, rect, ball_style, 0, text, Qt::white);
        return;
    }

    const int32_t hit = ylfbd_hits[size_t(row)];
    // The shade is painted for filtered columns too. The type filter removes only counts and
    // balls, so the zones stay visible and the line chart still runs through.
    fill(c, rect, ylfbd_paints[p].shade);
    if (ylfbd_paints[p].shown) {
        if (hit == col)
            ball(c, rect, ball_style, 0, text);
        else
            centred_text(c, rect, text, QColor(53, 96, 142));
    }
    if (!cb_showzx->isChecked() || hit == 0)
        return;
    // The polyline through the hits: this row's share of the lines to the rows above and below,
    // and of the line the row below draws back up to this one.
    const int pitch_x = rect.width() + sg_ylfbd->grid_line_width();
    const int pitch_y = rect.height() + sg_ylfbd->grid_line_width();
    const auto centre = [&](int hit_col, int rows_down) {
        return QPoint(rect.left() + (hit_col - col) * pitch_x + rect.width() / 2,
                      rect.top() + rows_down * pitch_y + rect.height() / 2);
    };
    const QPoint here = centre(hit, 0);
    if (row > 1)
        if (const int32_t above = ylfbd_hits[size_t(row - 1)]; above != 0)
            clipped_line(c, centre(above, -1), here, rect);
    if (row < n)
        if (const int32_t below = ylfbd_hits[size_t(row + 1)]; below != 0) {
            // The same two ends are joined once in each direction, because the pixels chosen for a
            // slanted line can depend on the end it starts from.
            clipped_line(c, centre(below, 1), here, rect);
            clipped_line(c, here, centre(below, 1), rect);
        }
}

void Tf_zbpxz::sg_ylfbdMouseDown(Qt::MouseButton button, QPoint pos, int col, int row)
{
    if (col < 0 || row < 0)
        return;
    const int32_t pick = ylfbd_draw_rows + 1;
    // Clicks count as picks only in the pick row of a built table. Anywhere else, and in the whole
    // grid after a refused range, the right button opens the grid menu and the left does nothing
    // here.
    if (!ylfbd_built || row != pick) {
        if (button == Qt::RightButton)
            popup_grid_menu(sg_ylfbd, sg_ylfbd->viewport()->mapToGlobal(pos));
        return;
    }
    const auto v = int32_t(ylfbd_order.size());
    if (col < 3 || col > v + 2)
        return;
    if (button == Qt::LeftButton) {
        const int32_t value = ylfbd_order[size_t(col - 3)];
        // One value at most can be marked. With 7 marked, a click on 7 releases it and a click on
        // 9 changes nothing until 7 is released or the right button clears the row.
        if (ylfbd_mark == value)
            ylfbd_mark.reset();
        else if (!ylfbd_mark)
            ylfbd_mark = value;
        sg_ylfbd->invalidate_cell(col, row);
    } else if (button == Qt::RightButton) {
        ylfbd_mark.reset();
        for (int j = 2; j < sg_ylfbd->col_count(); ++j)
            sg_ylfbd->invalidate_cell(j, row);
    }
}

// ---- 特性图表 ----

void Tf_zbpxz::fill_txd_row(int32_t first_col, int32_t row, int32_t value)
{
    // `firstcol` counts from 1 within the blocks, hence the -1: with first_col 2, a block at
    // firstcol 1 and class 3, the label lands in column 5. A negative class leaves the draw's
    // cells in that block empty.
    for (const zbpxz_tables::txd_block& b : txd_layout)
        if (const int32_t k = zbpxz_tables::class_of(b, value); k >= 0)
            sg_txd->set_cell(first_col + b.firstcol - 1 + k, row, b.labels[k]);
}

// Lays the table out from the settings, the value range and the issue combos on each call.
// txd_layout must be renewed first, since the column count, the labels, fill_txd_row and the
// painter all read it.
void Tf_zbpxz::build_txd_grid()
{
    const cursor_keeper keep(dm);
    txd_layout = zbpxz_tables::txd_blocks(zbpxz_zj1, qzfrom, qzto);
    const issue_span span = span_of(cb_txd_startfrom, cb_txd_to);
    // Two heading rows, the draws and the pick row: 30 draws make 33 rows, with the draws in rows
    // 2 to 31 and the pick row at 32. Without blocks only the two fixed columns remain.
    const int32_t rows = span.draws + 3;
    const int32_t cols = txd_layout.empty() ? 2 : txd_layout.back().last_column() + 1;
    platform::string_grid& g = *sg_txd;
    g.set_size(cols, rows);
    g.clear_cells();
    g.set_cell(0, 0, QStringLiteral("期号"));
    g.set_cell(1, 0, QStringLiteral("指标值"));
    // Each class label is written twice, under the block's name and in the pick row, where the
    // painter shows it only for a marked column.
    for (const zbpxz_tables::txd_block& b : txd_layout)
        for (int32_t k = 0; k < b.classes; ++k) {
            g.set_cell(b.first_column() + k, 1, b.labels[k]);
            g.set_cell(b.first_column() + k, rows - 1, b.labels[k]);
        }
    const int cell_width = cb_txd_cell_width->currentText().toInt();
    for (int j = 2; j < cols; ++j)
        g.set_col_width(j, cell_width);
    g.set_cell(0, rows - 1, QStringLiteral("选号区"));

    if (span.draws > 0) {
        // Record numbers start at 1, so both ends are held between 1 and the record count. The
        // test on the row keeps the draws from running into the pick row; rows without a record
        // stay blank.
        const int32_t last = std::min(zbpxz_stats::record_of(dm, span.last_issue), dm.recordcount());
        int32_t row = 2;
        for (int32_t rec = std::max(1, zbpxz_stats::record_of(dm, span.first_issue)); rec <= last && row < rows - 1;
             ++rec, ++row) {
            const tdrawrec& d = dm.record(rec);
            g.set_cell(0, row, zbpxz_tables::issue_text(d[tdrawrec::issue]));
            g.set_cell(1, row, QString::number(d[tdrawrec::value]));
            fill_txd_row(2, row, d[tdrawrec::value]);
        }
    }
    g.set_current(3, rows - 1);
    g.setFocus();
    g.invalidate();
}

void Tf_zbpxz::sg_txdDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    c.pen.style = platform::pen_style::clear;
    const QString text = sg_txd->cell(col, row);
    // Blocks are numbered from 1 here and 0 stands for none, hence the k - 1 wherever txd_layout
    // is indexed.
    const int32_t k = col >= 2 ? zbpxz_tables::block_of_column(txd_layout, col) : 0;
    if (row == 0) {
        // A block's name spans all its columns: every column of the block paints the same
        // widened rectangle.
        QRect r = rect;
        QString name = text;
        if (k > 0) {
            const zbpxz_tables::txd_block& b = txd_layout[size_t(k - 1)];
            const int line = sg_txd->grid_line_width();
            // For the middle one of three columns 20 wide with a grid line of 1, the rectangle
            // grows by 21 on each side to 62 pixels. Its neighbours arrive at the same rectangle,
            // so the name is centred on the same spot in each.
            for (int j = b.first_column(); j < col; ++j)
                r.setLeft(r.left() - sg_txd->col_width(j) - line);
            for (int j = col + 1; j <= b.last_column(); ++j)
                r.setRight(r.right() + sg_txd->col_width(j) + line);
            name = b.name;
        }
        fill(c, r, QColor(255, 169, 128));
        centred_text(c, r, name, Qt::black);
        return;
    }
    if (row == 1) {
        fill(c, rect, QColor(255, 203, 179));
        centred_text(c, rect, text, Qt::black);
        return;
    }
    if (col < 2) {
        fill(c, rect, Qt::white);
        centred_text(c, rect, text, col == 0 ? QColor(Qt::blue) : QColor(223, 95, 245));
        return;
    }
    fill(c, rect, zbpxz_tables::zone_colour(k));
    const bool pick = row == sg_txd->row_count() - 1;
    const size_t flag = size_t(col - 2);
    // An empty cell means the value isn't in this class. In the pick row every cell has a text, so
    // the mark decides, and columns past the end of txd_marks never show a ball. The ball pictures
    // repeat after nine blocks: block 9 takes picture 0, block 10 picture 1.
    if (!text.isEmpty() && (!pick || (flag < txd_marks.size() && txd_marks[flag])))
        ball(c, rect, ball_style, uint8_t(k % 9), text);
}

// Several classes can be marked at once, unlike in the omission table. Marks are kept by column,
// column 2 being mark 0, and columns beyond the array are ignored.
void Tf_zbpxz::sg_txdMouseDown(Qt::MouseButton button, QPoint pos, int col, int row)
{
    if (col < 0 || row < 0)
        return;
    const int pick = sg_txd->row_count() - 1;
    if (row != pick) {
        if (button == Qt::RightButton)
            popup_grid_menu(sg_txd, sg_txd->viewport()->mapToGlobal(pos));
        return;
    }
    if (col < 2 || col >= sg_txd->col_count() || size_t(col - 2) >= txd_marks.size())
        return;
    if (button == Qt::LeftButton) {
        txd_marks[size_t(col - 2)] = !txd_marks[size_t(col - 2)];
        sg_txd->invalidate_cell(col, row);
    } else if (button == Qt::RightButton) {
        // Clears every mark, including those of columns the present layout doesn't show, and so
        // repaints the whole row.
        txd_marks.fill(false);
        for (int j = 0; j < sg_txd->col_count(); ++j)
            sg_txd->invalidate_cell(j, row);
    }
}
