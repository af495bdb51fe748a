// The omission pages of the analysis window: the omission statistics of every value as bars
// (遗漏次数统计图), the omission of each draw's value and its change over the draws
// (遗漏值走势), and the omission before every occurrence of one value (单个取值遗漏走势).
#include "core/evaluation.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_charts.h"
#include "platform/cell_text.h"
#include "platform/host.h"
#include "platform/image_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <cstdlib>
#include <functional>

namespace {

// Tells whether a position may index cur_yl and ylcs_stats. The range qzfrom to qzto is not bound
// to their size, so the drawing checks each position.
bool in_ylcs(int32_t p) { return p >= 0 && p < zbpxz_stats::ylcs_size; }

} // namespace

void Tf_zbpxz::build_omission_pages()
{
    using namespace zbpxz_page;
    {
        const auto paging = [this](int32_t by) {
            // A step that would put the first column outside qzfrom to qzto is refused whole, not
            // shortened. With a range of 0 to 35 and a step of 19, position 0 moves to 19, and the
            // next step, to 38, does nothing. The 64-bit sums keep the test from overflowing.
            if (int64_t(ylcs_first) + by >= qzfrom && int64_t(ylcs_first) + by <= qzto) {
                ylcs_first += by;
                draw_omission_count_chart();
            }
        };
        // The current omission pair moves with its statistics; 常规显示 puts value order back.
        const auto sorting = [this](bool ascending, bool by_value) {
            // The key is the value itself for the normal order, otherwise its current omission.
            // ylcs_first stays as it is, so after sorting the page shows the same positions with
            // other values in them.
            zbpxz_stats::sort_positions(
                qzfrom, qzto, [this, by_value](int32_t p) { return by_value ? cur_yl[size_t(p)].value : cur_yl[size_t(p)].n; },
                ascending, cur_yl, ylcs_stats);
            draw_omission_count_chart();
        };
        // A page step is ylcs_page - 1 because that is the number of columns
        // draw_omission_count_chart shows, so successive pages neither overlap nor leave a gap.
        // Change the two together.
        add_buttons(*this, pg_ylcstjt, {
            {"Button29", "重新统计 ",
             [this] {
                 calc_ylcs_stats(issue_in(me_ylcsfrom), issue_in(me_ylcsto));
                 draw_omission_count_chart();
             }},
            {"Button25", "上一页", [this, paging] { paging(-(ylcs_page - 1)); }},
            {"Button26", "下一页", [this, paging] { paging(ylcs_page - 1); }},
            {"Button27", "上一条", [paging] { paging(-1); }},
            {"Button28", "下一条", [paging] { paging(1); }},
            {"Button30", "升序显示  ", [sorting] { sorting(true, false); }},
            {"Button31", "降序显示  ", [sorting] { sorting(false, false); }},
            {"Button32", "常规显示  ", [sorting] { sorting(true, true); }},
        });
    }
    two_rows(*this, pg_ylcstjt, 4);
    let_group_shrink(*this, pg_ylcstjt);
    {
        QWidget* g = page_group(pg_ylzzs);
        sb_ylzzs_h = picture_bar(*this, pg_ylzzs, "sb_ylzzs_h");
        cb_ylzzs = list_combo(g, "cb_ylzzs",
                              {QStringLiteral("显示36期"), QStringLiteral("显示45期"), QStringLiteral("显示54期"),
                               QStringLiteral("显示60期"), QStringLiteral("显示66期")},
                              QStringLiteral("显示36期"));
        rb_ylzzs_dt = new QRadioButton(QStringLiteral("动态坐标"), g);
        rb_ylzzs_dt->setObjectName(QStringLiteral("rb_ylzzs_dt"));
        rb_ylzzs_dt->setChecked(true);
        rb_ylzzs_y_max = new QRadioButton(QStringLiteral("限制y轴最大值"), g);
        rb_ylzzs_y_max->setObjectName(QStringLiteral("rb_ylzzs_y_max"));
        // The group makes these two buttons exclude each other on their own, apart from other
        // radio buttons with the same parent.
        auto* axis = new QButtonGroup(g);
        axis->addButton(rb_ylzzs_dt);
        axis->addButton(rb_ylzzs_y_max);
        QStringList caps;
        for (int v : {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150, 200, 250, 300, 350, 400, 500, 600, 700, 800,
                      900, 1000})
            caps << QString::number(v);
        cb_ylzzs_y_max = list_combo(g, "cb_ylzzs_y_max", caps, QStringLiteral("100"));
        // Matches the dynamic axis ticked above. The toggled handlers in build_navigation enable
        // and disable the list from then on.
        cb_ylzzs_y_max->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{cb_ylzzs, rb_ylzzs_dt, rb_ylzzs_y_max, cb_ylzzs_y_max})
            add(*this, pg_ylzzs, w);
        // Connected after list_combo has filled and preset the list, so building the page does not
        // start a calculation.
        connect(cb_ylzzs, &QComboBox::currentIndexChanged, this, [this] {
            calc_yl_columns();
            draw_omission_trend();
        });
    }
    sb_dgqzylzzs_h = picture_bar(*this, pg_dgqzylzs, "sb_dgqzylzzs_h");
    connect(cb_dgqzylzs, &QComboBox::currentIndexChanged, this, [this] {
        // currentIndexChanged also fires when code changes the list, with -1 once it is empty. The
        // test limits the work to a real choice on the page that is showing.
        if (pc_zbpxz->currentIndex() == pg_dgqzylzs && cb_dgqzylzs->currentIndex() >= 0)
            ts_dgqzylzsShow();
    });

    // The first method of each pair computes the page's data and then draws. The second only draws
    // from the stored data, which is also what the scroll bars and paging buttons rely on.
    hook_pages(*this, {{pg_ylcstjt, &Tf_zbpxz::ts_ylcstjtShow, &Tf_zbpxz::draw_omission_count_chart},
                       {pg_ylzzs, &Tf_zbpxz::ts_ylzzsShow, &Tf_zbpxz::draw_omission_trend},
                       {pg_dgqzylzs, &Tf_zbpxz::ts_dgqzylzsShow, &Tf_zbpxz::draw_value_omission_chart}});
}

int32_t Tf_zbpxz::gap_before(int32_t from_issue, int32_t to_issue, int32_t at_issue, int32_t v)
{
    return zbpxz_stats::gap_before(dm, from_issue, to_issue, at_issue, v);
}

void Tf_zbpxz::calc_omission_stats(int32_t from_issue, int32_t to_issue)
{
    zbpxz_stats::calc_omission_stats(dm, qzfrom, qzto, from_issue, to_issue, ylcs_stats);
}

void Tf_zbpxz::calc_ylcs_stats(int32_t from_issue, int32_t to_issue)
{
    platform::show_wait_notice(QStringLiteral("正在统计中，请稍候。"));
    // Fills cur_yl with each value and its current omission and ylcs_stats with the matching
    // records, position by position. The returned number of draws is kept for the texts over the
    // bars.
    ylcs_draws = zbpxz_stats::calc_ylcs_stats(dm, qzfrom, qzto, from_issue, to_issue, cur_yl, ylcs_stats);
    platform::hide_wait_notice();
}

void Tf_zbpxz::ts_ylcstjtShow()
{
    calc_ylcs_stats(zbpxz_page::issue_in(me_ylcsfrom), zbpxz_page::issue_in(me_ylcsto));
    draw_omission_count_chart();
}

void Tf_zbpxz::draw_omission_count_chart()
{
    platform::canvas& c = zbpxz_page::picture(*this, pg_ylcstjt);
    int32_t m = 0;
    // The maximum is taken over the whole range, not just the columns shown, so bars keep their
    // scale while paging. The bounds are cut to the positions the array has.
    for (int64_t p = std::max<int64_t>(qzfrom, 0); p <= std::min<int64_t>(qzto, zbpxz_stats::ylcs_size - 1); ++p)
        m = std::max(m, cur_yl[size_t(p)].n);

    // The columns shown: positions ylcs_first … while they stay within the range.
    std::vector<int32_t> shown;
    // Shows at most ylcs_page - 1 columns, fewer when the range ends first.
    for (int64_t p = ylcs_first; p < int64_t(ylcs_first) + ylcs_page - 1 && p <= qzto; ++p)
        shown.push_back(int32_t(p));
    std::vector<zbpxz_page::value_bar> bars;
    for (int32_t p : shown) {
        if (!in_ylcs(p)) {
            // A position without statistics still gets an empty bar, so the columns after it stay
            // in line with the table below.
            bars.push_back({QString(), 0, QString(), false});
            continue;
        }
        const zbpxz_stats::value_pair& v = cur_yl[size_t(p)];
        bars.push_back({QString::number(v.value), v.n, zbpxz_page::count_text(rb_xscs->isChecked(), v.n, ylcs_draws)});
    }
    // The table below takes x0, y0 and the column step from coord, so the bars, whose drawing is
    // handed coord, come first.
    zbpxz_page::draw_value_bars(c, coord, 120, 1, ylcs_page, m, bars, QColor(0, 128, 0));

    // The captions head the rows of the table: their cells end where the first column's begin,
    // so a caption never runs into the first figure.
    const char* captions[] = {"指标取值", "最大遗漏", "最小遗漏", "平均遗漏", "上次遗漏", "本次遗漏"};
    const int head_right = coord.x0 + coord_round(0.5 * coord.xlabelstep_px);
    for (int i = 0; i < 6; ++i) {
        const QString t = QString::fromUtf8(captions[i]);
        const int top = coord.y0 + 5 + 15 * i;
        platform::cell_text(c, platform::lrtb(0, top, head_right, top + 15), coord.x0 - c.text_width(t) / 2, top, t);
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        const int32_t p = shown[k];
        if (!in_ylcs(p))
            continue;
        const zbpxz_stats::ylcs_record& r = ylcs_stats[size_t(p)];
        const int32_t cur = cur_yl[size_t(p)].n;
        // The tests are nested, so a later colour needs all the earlier limits passed. With
        // average 5, last 12 and largest 20, a current omission of 8 is the first orange, 15 the
        // darker one and 25 red. With average 5 and last 2, a current 4 stays black.
        QColor colour = Qt::black;
        if (cur > r.average) {
            colour = QColor(237, 160, 18);
            if (cur > r.last) {
                colour = QColor(236, 84, 19);
                if (cur > r.largest)
                    colour = QColor(255, 0, 0);
            }
        }
        c.font.color = colour;
        // The figures are a table under the columns: each owns the column's slot, from halfway
        // to the column before to halfway to the next, and a 15-pixel row.
        const int x = coord.x0 + coord_round(double(k + 1) * coord.xlabelstep_px);
        const int left = coord.x0 + coord_round((double(k) + 0.5) * coord.xlabelstep_px);
        const int right = coord.x0 + coord_round((double(k) + 1.5) * coord.xlabelstep_px);
        const int32_t figures[] = {r.largest, r.smallest, r.average, r.last, cur};
        for (int i = 0; i < 5; ++i) {
            const QString t = QString::number(figures[i]);
            // Starts one row lower than the captions, since the first caption belongs to the
            // values under the bars. Figure i therefore stands beside caption i + 1.
            const int top = coord.y0 + 20 + 15 * i;
            platform::cell_text(c, platform::lrtb(left, top, right, top + 15), x - c.text_width(t) / 2, top, t);
        }
    }
    // The last column may have left its warning colour in the font, and the canvas is used again.
    c.font.color = Qt::black;
    zbpxz_page::show_picture(*this, pg_ylcstjt);
}

void Tf_zbpxz::calc_yl_columns() { zbpxz_stats::calc_yl_columns(dm); }

void Tf_zbpxz::ts_ylzzsShow()
{
    calc_yl_columns();
    draw_omission_trend();
    // The bar covers records 1 to the last, the same positions move_cursor_to accepts, and starts
    // at the cursor.
    zbpxz_page::set_bar(sb_ylzzs_h, 1, dm.recordcount(), dm.recno());
}

void Tf_zbpxz::draw_omission_trend()
{
    platform::canvas& c = zbpxz_page::picture(*this, pg_ylzzs);
    zbpxz_chart::clear(c);
    // Without records there is no cursor to start from, so the cleared picture is shown and
    // nothing else is touched.
    if (dm.isempty()) {
        zbpxz_page::show_picture(*this, pg_ylzzs);
        return;
    }
    // The loops below move the shared dm cursor, which is also the position the scroll bar and the
    // other pages work with. The guard spans them all up to the end of the method.
    const cursor_keeper keep(dm);
    int32_t m = 0;
    // Looks at the cursor's record and up to 66 after it, the longest choice in cb_ylzzs, so
    // choosing fewer draws does not change the scale. Both charts use the axis found here.
    for (int32_t j = dm.recno(); j <= std::min(dm.recordcount(), dm.recno() + 66); ++j)
        m = std::max(m, dm.record(j)[tdrawrec::value_yl]);
    const int32_t n = qs_from_text(cb_ylzzs->currentText());

    const int w = c.width(), h = c.height();
    // coord is shared by the pages, so it is reset to drop settings left by another chart.
    coord = tcoordinate{};
    zbpxz_chart::frame_defaults(coord, c, w, QStringLiteral("2006001"), QStringLiteral("奇数"));
    coord.ylabelheight = c.text_height(QStringLiteral("0"));
    // Each chart takes half the picture less 50 pixels. At a height of 600 that is 250, with the
    // base lines at 270 and 570.
    coord.height = float(h / 2 - 50);
    zbpxz_chart::trend_x_axis(coord, dm, n);
    if (rb_ylzzs_y_max->isChecked()) {
        const int32_t cap = cb_ylzzs_y_max->currentText().toInt();
        zbpxz_chart::value_axis(coord, zbpxz_chart::value_step(cap));
        // Set after value_axis so that the chosen limit is the top, whatever that call put there.
        coord.ymax = cap;
    } else {
        zbpxz_chart::value_axis(coord, zbpxz_chart::value_step(m));
    }

    const int32_t start = dm.recno();
    const QString zero = QStringLiteral("0");
    const struct {
        int y0;
        const char* title;
        int field;
    } charts[] = {{h / 2 - 30, "遗漏值", tdrawrec::value_yl}, {h - 30, "遗漏值振幅", tdrawrec::value_ylzf}};
    for (const auto& chart : charts) {
        // The first chart has walked the cursor forward, so each chart goes back to the same
        // starting record.
        dm.setrecno(start);
        coord.y0 = chart.y0;
        c.pen = {Qt::black, 1, platform::pen_style::solid};
        const QString title = QString::fromUtf8(chart.title);
        coord_drawframe(coord, c, title);
        // The starting record gets a point but no line or figure. The loop adds up to n more and
        // stops early at the last record.
        QPoint prev = coord_drawpoint(coord, c, dm.recno(), dm.fieldvalue(chart.field), 4, dm);
        for (int32_t k = 1; k <= n && dm.recno() < dm.recordcount(); ++k) {
            dm.next();
            const int32_t v = dm.fieldvalue(chart.field);
            const QPoint pt = coord_drawpoint(coord, c, dm.recno(), v, 4, dm);
            c.move_to(prev.x(), prev.y());
            c.line_to(pt.x(), pt.y());
            const QPoint at = zbpxz_chart::text_above(pt, c.text_height(zero), c.text_width(zero));
            coord_drawvalue(coord, c, title, at, pt, QString::number(v));
            prev = pt;
        }
        coord_drawvalues(coord, c);
    }
    zbpxz_page::show_picture(*this, pg_ylzzs);
}

void Tf_zbpxz::calc_value_omissions(int32_t v)
{
    zbpxz_stats::dg_series d = zbpxz_stats::calc_value_omissions(dm, v);
    dg_points = std::move(d.points);
    // Counted from dg_points because the vector in d has just been moved from and can no longer be
    // relied on for its size.
    dg_count = int32_t(dg_points.size());
    dg_first = d.first;
    dg_max = d.largest;
}

void Tf_zbpxz::ts_dgqzylzsShow()
{
    calc_value_omissions(cb_dgqzylzs->currentText().toInt());
    draw_value_omission_chart();
    // The bar covers entries 1 to dg_count and starts at the entry the calculation chose. Its
    // handler then writes dg_first and redraws without calculating again.
    zbpxz_page::set_bar(sb_dgqzylzzs_h, 1, dg_count, dg_first);
}

void Tf_zbpxz::draw_value_omission_chart()
{
    platform::canvas& c = zbpxz_page::picture(*this, pg_dgqzylzs);
    zbpxz_chart::clear(c);
    const int w = c.width(), h = c.height();
    coord = tcoordinate{};
    zbpxz_chart::frame_defaults(coord, c, w);
    coord.height = float(h / 2 - 60);
    coord.xmin = 1;
    coord.xmax = 36;
    coord.xstep = 1;
    coord.xlabelstep = 1;
    coord.xlabelcount = 0;
    // The scale comes from the largest omission of the whole series, so it stays the same while
    // the bar moves through the entries.
    zbpxz_chart::value_axis(coord, zbpxz_chart::value_step(dg_max));

    // Entries dg_first … shown, at most 36.
    std::vector<int32_t> shown;
    // Entries count from 1 while dg_points counts from 0, hence the index e - 1 below. With 48
    // entries and dg_first 20, entries 20 to 48 are shown. A start below 1 or an empty series
    // shows none.
    for (int64_t e = dg_first; e >= 1 && e <= dg_count && e < int64_t(dg_first) + 36; ++e)
        shown.push_back(int32_t(e));
    const QString value = cb_dgqzylzs->currentText();
    const QString hundred = QStringLiteral("100");
    const struct {
        int y0;
        QString title;
        bool change;
    } charts[] = {{h / 2 - 35, value + QStringLiteral("的遗漏走势"), false},
                  {h - 35, value + QStringLiteral("的遗漏振幅走势"), true}};
    for (const auto& chart : charts) {
        coord.y0 = chart.y0;
        c.pen = {Qt::black, 1, platform::pen_style::solid};
        coord_drawframe(coord, c, chart.title);
        zbpxz_page::middle_line(c, coord);
        QPoint prev;
        chart_labels::label_row issues(c, &coord.texts);
        for (size_t j = 0; j < shown.size(); ++j) {
            const int32_t e = shown[j];
            int32_t y = dg_points[size_t(e) - 1].omission;
            // The change is the absolute difference from the entry before, even when that one lies
            // left of the chart. The first entry is compared with 0, so omissions of 7, 3 and 10
            // give 7, 4 and 7. The subtraction is done in 64 bits.
            if (chart.change)
                y = int32_t(std::llabs(int64_t(y) - (e > 1 ? dg_points[size_t(e) - 2].omission : 0)));
            const QPoint pt = coord_drawpoint(coord, c, int32_t(j) + 1, y, 5, dm);
            if (j > 0) {
                c.move_to(prev.x(), prev.y());
                c.line_to(pt.x(), pt.y());
            }
            const QString t = QString::number(y);
            // The figure is centred on its point by its own width, but raised by the height of a
            // fixed text plus 5 pixels, so the gap does not depend on the value.
            coord_drawvalue(coord, c, chart.title,
                            QPoint(pt.x() - c.text_width(t) / 2, pt.y() - c.text_height(hundred) - 5), pt, t);
            prev = pt;

            const QString issue = QString::number(dg_points[size_t(e) - 1].issue);
            // The axis begins at 1 and the point was drawn at j + 1, so its place is j steps from
            // x0 and the first label stands at x0 itself.
            const int x = coord.x0 + coord_round(double(j) * coord.xlabelstep_px);
            // The issue is split over two lines to fit under its point: 2007001 becomes 2007 above
            // 001.
            const QString year = issue.left(4), serial = issue.mid(4, 7);
            issues.begin();
            issues.add(x - c.text_width(year) / 2, coord.y0 + 5, year);
            issues.add(x - c.text_width(serial) / 2, coord.y0 + 20, serial);
        }
        issues.draw();
        coord_drawvalues(coord, c);
    }
    zbpxz_page::show_picture(*this, pg_dgqzylzs);
}
