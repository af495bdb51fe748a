// The counting pages of the analysis window: the segment trend (按期数分段走势), the occurrence
// counts of every value (出现次数统计图) and the item statistics (分项统计).
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_charts.h"
#include "platform/image_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <functional>

namespace {

QRadioButton* radio(QWidget* parent, const char* name, const char* caption, bool checked = false)
{
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setChecked(checked);
    return r;
}

// Radio buttons that exclude each other inside a group box they share with other choices.
void exclusive(QWidget* parent, std::initializer_list<QRadioButton*> buttons)
{
    // The group is a child of the parent widget and is deleted with it, so no pointer is kept. It
    // does not own the buttons. A button in a group excludes only that group's members, which lets
    // several independent choices sit in one box.
    auto* g = new QButtonGroup(parent);
    for (QRadioButton* b : buttons)
        g->addButton(b);
}

// Guards indexing into value_counts. The 64-bit parameter lets a position computed past the
// int32_t limits be tested before it is narrowed to an index.
bool in_counts(int64_t p) { return p >= 0 && p < zbpxz_stats::count_size; }

} // namespace

// Requires the window's issue combos, combo_fq, combo_ys and the group boxes of the three pages to
// exist already: this method moves or extends them and dereferences them without a test.
void Tf_zbpxz::build_count_pages()
{
    using namespace zbpxz_page;
    {
        QWidget* g = page_group(pg_sjzfdzs);
        sb_sjzfdzs_h = picture_bar(*this, pg_sjzfdzs, "sb_sjzfdzs_h");
        QStringList lengths, offsets;
        for (int v : {50, 45, 40, 35, 30, 25, 20, 15, 10, 9, 8, 7, 6, 5, 4, 3, 2})
            lengths << QString::number(v);
        for (int v = 10; v >= -10; --v)
            offsets << QString::number(v);
        cb_qdcd = list_combo(g, "cb_qdcd", lengths, QStringLiteral("5"));
        cb_wztj = list_combo(g, "cb_wztj", offsets, QStringLiteral("1"));
        cb_xslr = list_combo(g, "cb_xslr",
                             {QStringLiteral("区段总和"), QStringLiteral("区段平均值"), QStringLiteral("区段最大值"),
                              QStringLiteral("区段最小值"), QStringLiteral("区段平均振幅"), QStringLiteral("相同个数")},
                             QStringLiteral("区段总和"));
        const std::pair<const char*, QComboBox*> choices[] = {
            {"区段长度：", cb_qdcd}, {"位置调节：", cb_wztj}, {"显示内容：", cb_xslr}};
        for (const auto& [caption, combo] : choices) {
            add(*this, pg_sjzfdzs, new QLabel(QString::fromUtf8(caption), g));
            add(*this, pg_sjzfdzs, combo);
        }
        // A new length changes how many segments there are, so the bar is set again here as well
        // as the chart. The bar counts from the oldest segment while segment numbers count from
        // the newest, hence the reversal: 100 segments with seg_shown 20 give 81. The segments
        // must be recalculated first, because that updates seg_count.
        connect(cb_qdcd, &QComboBox::currentIndexChanged, this, [this] {
            calc_segments();
            set_bar(sb_sjzfdzs_h, 1, seg_count, seg_count - seg_shown + 1);
            draw_segment_chart();
        });
        for (QComboBox* c : {cb_wztj, cb_xslr})
            connect(c, &QComboBox::currentIndexChanged, this, [this] {
                calc_segments();
                draw_segment_chart();
            });
    }

    // The period selectors of the two counting pages: "近" N draws or a custom issue range.
    struct period_def {
        // Pointers to members let one loop build both selectors and store the new widgets in the
        // window's own fields. near_, combo, bar, self and label are assigned by the loop; from
        // and to are only read and must already point to combos.
        int page;
        QRadioButton* Tf_zbpxz::*near_;
        const char* near_name;
        QComboBox* Tf_zbpxz::*combo;
        const char* combo_name;
        QScrollBar* Tf_zbpxz::*bar;
        const char* bar_name;
        QRadioButton* Tf_zbpxz::*self;
        const char* self_name;
        QComboBox* Tf_zbpxz::*from;
        QComboBox* Tf_zbpxz::*to;
        QLabel* Tf_zbpxz::*label;
        const char* label_name;
    };
    const period_def periods[] = {
        {pg_tjt, &Tf_zbpxz::rb_tjt_nearqs, "rb_tjt_nearqs", &Tf_zbpxz::combo_tjt_nearqs, "combo_tjt_nearqs",
         &Tf_zbpxz::sb_tjt, "sb_tjt", &Tf_zbpxz::rb_tjt_self, "rb_tjt_self", &Tf_zbpxz::me_from, &Tf_zbpxz::me_to,
         &Tf_zbpxz::l_tjt, "l_tjt"},
        {pg_fxtj, &Tf_zbpxz::rb_fxtj_nearqs, "rb_fxtj_nearqs", &Tf_zbpxz::combo_fxtj_nearqs, "combo_fxtj_nearqs",
         &Tf_zbpxz::sb_fxtj, "sb_fxtj", &Tf_zbpxz::rb_fxtj_self, "rb_fxtj_self", &Tf_zbpxz::cb_fxtj_from,
         &Tf_zbpxz::cb_fxtj_to, &Tf_zbpxz::l_fxtj, "l_fxtj"},
    };
    for (const period_def& d : periods) {
        QWidget* g = page_group(d.page);
        auto* box = new QGroupBox(g);
        box->setObjectName(QString::fromLatin1(d.page == pg_tjt ? "gb_tjt_qs" : "gb_fxtj_qs"));
        auto* l = new QHBoxLayout(box);
        l->setContentsMargins(4, 2, 4, 2);
        this->*d.near_ = radio(box, d.near_name, "近", true);
        this->*d.combo = list_combo(box, d.combo_name, recent_periods(), QStringLiteral("100"));
        auto* bar = new QScrollBar(Qt::Horizontal, box);
        bar->setObjectName(QString::fromLatin1(d.bar_name));
        bar->setMinimumWidth(80);
        // A placeholder range; the page's Show method sets the bar from the number of stored
        // draws.
        bar->setRange(1, 1);
        bar->setPageStep(10);
        this->*d.bar = bar;
        this->*d.self = radio(box, d.self_name, "自定义");
        exclusive(box, {this->*d.near_, this->*d.self});
        this->*d.label = new QLabel(box);
        (this->*d.label)->setObjectName(QString::fromLatin1(d.label_name));
        (this->*d.label)->setMinimumWidth(60);
        // The issue combos the window already made move into the selector, disabled until
        // "自定义" is chosen.
        QComboBox* from = this->*d.from;
        QComboBox* to = this->*d.to;
        QWidget* between = nullptr;
        // The cast is unchecked, so the page's group box must have a QHBoxLayout.
        auto* gl = static_cast<QHBoxLayout*>(g->layout());
        // Whatever widget directly follows the "from" combo is taken to be the separator between
        // the two combos and moves with them. It has to be looked up before the loop below takes
        // "from" out of the layout. If there is no such widget, between stays null and is skipped.
        const int at = gl->indexOf(from);
        if (at >= 0 && at + 1 < gl->count())
            between = gl->itemAt(at + 1)->widget();
        // The order of this list is the order on screen from left to right. Some of these widgets
        // were never in the group's layout; removing those does nothing. Adding a widget to the
        // box's layout also makes the box its parent.
        for (QWidget* w : std::initializer_list<QWidget*>{this->*d.near_, this->*d.combo, new QLabel(QStringLiteral("期统计"), box),
                                                        bar, this->*d.self, from, between, to, this->*d.label})
            if (w) {
                gl->removeWidget(w);
                l->addWidget(w);
            }
        from->setEnabled(false);
        to->setEnabled(false);
        add(*this, d.page, box, 0);
    }

    {
        QWidget* g = page_group(pg_tjt);
        rb_xscs = radio(g, "rb_xscs", "显示次数", true);
        rb_xsbfb = radio(g, "rb_xsbfb", "显示百分比例");
        exclusive(g, {rb_xscs, rb_xsbfb});
        // Moves the first shown position, or does nothing if the result would leave qzfrom..qzto;
        // a step is refused, not shortened. With a range of 0..50 and a page step of 35, the first
        // step goes from 0 to 35 and the second, to 70, is ignored. The sums are 64-bit so that a
        // range near the int32_t limits cannot overflow.
        const auto paging = [this](int32_t by) {
            if (int64_t(tjt_first) + by >= qzfrom && int64_t(tjt_first) + by <= qzto) {
                tjt_first += by;
                draw_count_chart();
            }
        };
        // Orders the table that the chart reads by position, so afterwards a position no longer
        // tells which value it holds. Sorting ascending by value brings back the ordinary order.
        const auto sorting = [this](bool ascending, bool by_value) {
            zbpxz_stats::sort_positions(
                qzfrom, qzto,
                [this, by_value](int32_t p) { return by_value ? value_counts[size_t(p)].value : value_counts[size_t(p)].n; },
                ascending, value_counts);
            draw_count_chart();
        };
        // A page step is tjt_page - 1 because the chart shows that many bars: with 36, positions 0
        // to 34 are followed by 35 to 69, with no overlap or gap. paging and sorting are captured
        // by copy because the locals are gone when a button is clicked, while tjt_page is read at
        // the click.
        add_buttons(*this, pg_tjt, {
            {"b_tjtpriorpage", "上一页", [this, paging] { paging(-(tjt_page - 1)); }},
            {"b_tjtnextpage", "下一页", [this, paging] { paging(tjt_page - 1); }},
            {"b_tjtprior", "上一条", [paging] { paging(-1); }},
            {"b_tjtnext", "下一条", [paging] { paging(1); }},
            {"b_upsort", "升序显示  ", [sorting] { sorting(true, false); }},
            {"b_downsort", "降序显示  ", [sorting] { sorting(false, false); }},
            {"b_cgxs", "常规显示  ", [sorting] { sorting(true, true); }},
        });
        add(*this, pg_tjt, rb_xscs);
        add(*this, pg_tjt, rb_xsbfb);
        // clicked reacts to the user only and fires once per choice, whereas toggled would fire
        // for both the button switched on and the one switched off. Only the bar texts change, so
        // nothing is recounted.
        for (QRadioButton* r : {rb_xscs, rb_xsbfb})
            connect(r, &QRadioButton::clicked, this, [this] { draw_count_chart(); });
    }
    {
        QWidget* g = page_group(pg_fxtj);
        rb_fxtj_xscs = radio(g, "rb_fxtj_xscs", "显示次数", true);
        rb_fxtj_xsbfb = radio(g, "rb_fxtj_xsbfb", "显示百分比例");
        exclusive(g, {rb_fxtj_xscs, rb_fxtj_xsbfb});
        // The box is found by its object name, so that name must match the one given where it is
        // created, and its layout must be a QHBoxLayout that already holds combo_ys.
        auto* choice = g->findChild<QGroupBox*>(QStringLiteral("gb_fxtj_fxxz"));
        auto* cl = static_cast<QHBoxLayout*>(choice->layout());
        rb_jo = radio(choice, "rb_jo", "奇偶", true);
        rb_zh = radio(choice, "rb_zh", "质合");
        rb_fq = radio(choice, "rb_fq", "分区");
        rb_ys = radio(choice, "rb_ys", "除");
        exclusive(choice, {rb_jo, rb_zh, rb_fq, rb_ys});
        cl->insertWidget(0, rb_jo);
        cl->insertWidget(1, rb_zh);
        cl->insertWidget(2, rb_fq);
        // The position is looked up after the three insertions above, since they shift combo_ys;
        // the button then lands directly before its divisor combo.
        cl->insertWidget(cl->indexOf(combo_ys), rb_ys);
        add(*this, pg_fxtj, rb_fxtj_xscs, 1);
        add(*this, pg_fxtj, rb_fxtj_xsbfb, 2);
        for (QRadioButton* r : {rb_fxtj_xscs, rb_fxtj_xsbfb, rb_jo, rb_zh, rb_fq, rb_ys})
            connect(r, &QRadioButton::clicked, this, [this] { draw_item_stats(); });
        // A new range changes the zones at once.
        add_buttons(*this, pg_fxtj, {{"b_fxtj_fqfw", "分区及范围  ", [this] {
                                          ask_value_range(qzfrom, qzto);
                                          draw_item_stats();
                                      }}});
        const std::pair<QComboBox*, QRadioButton*> combos[] = {{combo_fq, rb_fq}, {combo_ys, rb_ys}};
        // A combo redraws only while its own kind is selected. A change made under another kind is
        // not lost, because draw_item_stats reads both combos at every draw.
        for (const auto& [combo, rb] : combos)
            connect(combo, &QComboBox::currentIndexChanged, this, [this, rb] {
                if (rb->isChecked())
                    draw_item_stats();
            });
    }

    for (int p : {pg_tjt, pg_fxtj}) {
        two_rows(*this, p, 1);
        let_group_shrink(*this, p);
    }

    // The Show methods prepare the scroll bar as well as drawing. The draw methods differ in what
    // they rely on: the segment and count charts use the results of the last calculation, while
    // draw_item_stats counts afresh each time.
    hook_pages(*this, {{pg_sjzfdzs, &Tf_zbpxz::ts_sjzfdzsShow, &Tf_zbpxz::draw_segment_chart},
                       {pg_tjt, &Tf_zbpxz::ts_tjtShow, &Tf_zbpxz::draw_count_chart},
                       {pg_fxtj, &Tf_zbpxz::ts_fxtjShow, &Tf_zbpxz::draw_item_stats}});
}

// An opening runs it with the cursor on the last draw.
void Tf_zbpxz::count_values()
{
    // The result is kept as the total against which the count chart's percentage texts are formed,
    // so it must be renewed together with value_counts.
    tjt_draws = zbpxz_stats::count_values(dm, rb_tjt_self->isChecked(), zbpxz_page::recent_draws(combo_tjt_nearqs, dm),
                                          zbpxz_page::issue_in(me_from), zbpxz_page::issue_in(me_to), value_counts);
}

// An opening runs it with the page's current choices.
void Tf_zbpxz::calc_segments()
{
    calc_segments(cb_qdcd->currentText().toInt(), cb_wztj->currentText().toInt(), cb_xslr->currentText());
}

void Tf_zbpxz::calc_segments(int32_t length, int32_t offset, QStringView kind)
{
    // The qualification is needed: an unqualified name would find the member overloads instead of
    // the calculation in zbpxz_stats. seg_shown is left alone and may exceed the new count, which
    // the chart allows for.
    segments = zbpxz_stats::calc_segments(dm, length, offset, kind);
    seg_count = int32_t(segments.size());
}

void Tf_zbpxz::ts_sjzfdzsShow()
{
    calc_segments();
    draw_segment_chart();
    zbpxz_page::set_bar(sb_sjzfdzs_h, 1, seg_count, seg_count - seg_shown + 1);
}

// Draws at most 20 segments with time running left to right: point x shows segment s - x + 1. With
// s = 50, the points run from segment 50 at the left to segment 31 at the right.
void Tf_zbpxz::draw_segment_chart()
{
    platform::canvas& c = zbpxz_page::picture(*this, pg_sjzfdzs);
    zbpxz_chart::clear(c);
    const int32_t s = std::min(seg_shown, seg_count);
    const auto seg = [this](int32_t k) -> const zbpxz_stats::segment& { return segments[size_t(k) - 1]; };
    // Starting from 0 gives the axis a defined maximum when there are no segments or all their
    // values are negative.
    int32_t m = 0;
    for (const zbpxz_stats::segment& g : segments)
        m = std::max(m, g.stat);

    const int w = c.width(), h = c.height();
    coord = tcoordinate{};
    zbpxz_chart::frame_defaults(coord, c, w);
    // The 80 pixels below the axis hold the three label lines at offsets 5, 20 and 40. With h =
    // 400 the axis lies at 320 and the plot is 300 high, leaving 20 pixels above it.
    coord.y0 = h - 80;
    coord.height = float(h - 100);
    coord.xmin = 1;
    coord.xmax = 20;
    coord.xstep = 1;
    coord.xlabelstep = 1;
    zbpxz_chart::value_axis(coord, zbpxz_chart::value_step(m));
    // The frame draws the ticks; a segment's three lines (first issue, last issue, length) are one
    // label, thinned as one.
    coord.xlabelcount = 0;
    // The axis starts at 1, so tick i stands at x = 1 + i and belongs to segment s - i, one newer
    // than the point numbered i. With s = 5 there are four labels, for segments 4 to 1.
    for (int32_t i = 1; i <= 20 && s - i >= 1; ++i)
        coord.xlabelcount = uint16_t(i);
    c.pen = {Qt::black, 1, platform::pen_style::solid};
    coord_drawframe(coord, c, QString());
    // Filled in only after coord_drawframe has run, so the frame is drawn without these issue
    // texts; the label row below draws them.
    for (int32_t i = 1; i <= coord.xlabelcount; ++i)
        coord.xlabels[size_t(i)] = QString::number(seg(s - i).from_issue);
    chart_labels::label_row labels(c, &coord.texts);
    for (int32_t i = 1; i <= 20 && s - i >= 1; ++i) {
        const int x = coord.x0 + coord_round(i * double(coord.xlabelstep_px)) - coord.xlabelwidth / 2;
        labels.begin();
        labels.add(x, coord.y0 + 5, QString::number(seg(s - i).from_issue));
        // Tick 20 stands at x = 21, past xmax, and exists only when s is at least 21. It has no
        // point of its own and gets just the first issue.
        if (i <= 19) {
            labels.add(x, coord.y0 + 20, QString::number(seg(s - i).to_issue));
            labels.add(x, coord.y0 + 40, QStringLiteral("(共%1期)").arg(seg(s - i).length));
        }
    }
    labels.draw();
    zbpxz_page::middle_line(c, coord);

    const QString hundred = QStringLiteral("100");
    QPoint prev;
    for (int32_t x = 1; x <= 20 && s - x + 1 >= 1; ++x) {
        const int32_t v = seg(s - x + 1).stat;
        const QPoint pt = coord_drawpoint(coord, c, x, v, 5, dm);
        if (x > 1) {
            c.move_to(prev.x(), prev.y());
            c.line_to(pt.x(), pt.y());
        }
        const QString t = QString::number(v);
        coord_drawvalue(coord, c, QString(), QPoint(pt.x() - c.text_width(t) / 2, pt.y() - c.text_height(hundred) - 5),
                        pt, t);
        prev = pt;
    }
    coord_drawvalues(coord, c);
    zbpxz_page::show_picture(*this, pg_sjzfdzs);
}

// Does not recount: the chart shows what count_values last left in value_counts, in whatever order
// the sort buttons gave it.
void Tf_zbpxz::ts_tjtShow()
{
    zbpxz_page::set_period_bar(sb_tjt, dm.recordcount(), zbpxz_page::recent_draws(combo_tjt_nearqs, dm));
    draw_count_chart();
}

void Tf_zbpxz::draw_count_chart()
{
    platform::canvas& c = zbpxz_page::picture(*this, pg_tjt);
    // The maximum is taken over the whole table and not just the visible page, so the scale stays
    // the same while paging.
    int32_t m = 0;
    for (const zbpxz_stats::value_pair& v : value_counts)
        m = std::max(m, v.n);
    std::vector<zbpxz_page::value_bar> bars;
    // Shows up to tjt_page - 1 positions and stops early at qzto. A position outside the table
    // still adds an empty bar, which keeps the later bars in their places. The 64-bit counter
    // cannot wrap when qzto is the largest int32_t.
    for (int64_t p = tjt_first; p < int64_t(tjt_first) + tjt_page - 1 && p <= qzto; ++p) {
        if (!in_counts(p)) {
            bars.push_back({QString(), 0, QString(), false});
            continue;
        }
        const zbpxz_stats::value_pair& v = value_counts[size_t(p)];
        // The label comes from the pair, not from p, because sorting separates the two.
        bars.push_back({QString::number(v.value), v.n, zbpxz_page::count_text(rb_xscs->isChecked(), v.n, tjt_draws)});
    }
    zbpxz_page::draw_value_bars(c, coord, 40, 1, tjt_page, m, bars, QColor(255, 0, 0));
    zbpxz_page::show_picture(*this, pg_tjt);
}

void Tf_zbpxz::ts_fxtjShow()
{
    zbpxz_page::set_period_bar(sb_fxtj, dm.recordcount(), zbpxz_page::recent_draws(combo_fxtj_nearqs, dm));
    draw_item_stats();
}

void Tf_zbpxz::draw_item_stats()
{
    using zbpxz_stats::item_kind;
    const item_kind kind = rb_zh->isChecked()   ? item_kind::prime
                           : rb_fq->isChecked() ? item_kind::zones
                           : rb_ys->isChecked() ? item_kind::remainder
                                                : item_kind::odd_even;
    // start is the last record counted and n the number of draws. By default they cover the most
    // recent draws; a custom range includes both its ends, so records 101 to 200 give start = 200
    // and n = 100.
    int32_t start = dm.recordcount(), n = zbpxz_page::recent_draws(combo_fxtj_nearqs, dm);
    if (rb_fxtj_self->isChecked()) {
        const int32_t a = zbpxz_stats::record_of(dm, zbpxz_page::issue_in(cb_fxtj_from));
        start = zbpxz_stats::record_of(dm, zbpxz_page::issue_in(cb_fxtj_to));
        n = start - a + 1;
    }
    const zbpxz_stats::item_counts counts =
        zbpxz_stats::count_items(dm, kind, combo_fq->currentText().toInt(), combo_ys->currentText().toInt(), qzfrom,
                                 qzto, start, n);

    std::vector<zbpxz_page::value_bar> bars;
    const bool named = kind == item_kind::odd_even || kind == item_kind::prime;
    // Indexed by l - 1 below, so the odd/even and prime kinds must yield no more than two
    // categories, in the order written here.
    const char* names[2][2] = {{"奇", "偶"}, {"质", "合"}};
    // Walks the categories from lo to hi, but no further than tjt_page - 1 bars: lo = 0 and hi = 2
    // give categories 0, 1 and 2. A category at or beyond item_size has no counter and is shown as
    // 0.
    for (int32_t l = 1; l <= tjt_page - 1 && counts.lo + l - 1 <= counts.hi; ++l) {
        const int32_t cat = counts.lo + l - 1;
        const int32_t v = cat < zbpxz_stats::item_size ? counts.c[size_t(cat)] : 0;
        bars.push_back({named ? QString::fromUtf8(names[kind == item_kind::prime][l - 1]) : QString::number(cat), v,
                        zbpxz_page::count_text(rb_fxtj_xscs->isChecked(), v, counts.total)});
    }
    int32_t m = 0;
    for (int32_t v : counts.c)
        m = std::max(m, v);
    platform::canvas& c = zbpxz_page::picture(*this, pg_fxtj);
    zbpxz_page::draw_value_bars(c, coord, 40, counts.lo, tjt_page, m, bars, QColor(255, 0, 0));
    zbpxz_page::show_picture(*this, pg_fxtj);
}
