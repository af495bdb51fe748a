// The regular data tables of the trend window: one row per draw with its attributes (table 1),
// its zone and remainder ratios (table 2) and its cold, warm and hot numbers (table 3).
#include "core/shared_state.h"
#include "platform/cell_text.h"
#include "platform/string_grid.h"
#include "views/cgd_rules.h"
#include "views/u_fxd.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor reds_colour(255, 0, 0);
const QColor blue_colour(223, 95, 245);

// Width of a sample text in the grid's cell font.
int sample_width(platform::string_grid* grid, const char* text)
{
    platform::canvas c(1, 1);
    c.font = grid->cell_font();
    return c.text_width(QString::fromUtf8(text));
}

// A column as wide as a sample text, with the cell's padding.
int column_width(platform::string_grid* grid, const char* text)
{
    return sample_width(grid, text) + platform::cell_text_padding;
}

// Columns that take the width of a sample text, and the columns that take the same width.
struct width_rule {
    int table;
    const char* sample;
    std::initializer_list<int> cols;
};

} // namespace

void Tf_fxd::build_cgd_page()
{
    platform::string_grid* Tf_fxd::*grids[] = {&Tf_fxd::sg_cgsjb, &Tf_fxd::sg_cgsjb2, &Tf_fxd::sg_cgsjb3};
    QWidget* pages[] = {ts_sjb1, ts_sjb2, ts_sjb3};
    const char* names[] = {"sg_cgsjb", "sg_cgsjb2", "sg_cgsjb3"};
    for (int t = 1; t <= 3; ++t) {
        auto* g = new platform::string_grid(pages[t - 1]);
        g->setObjectName(QString::fromLatin1(names[t - 1]));
        // Every cell is painted whole below.
        g->set_default_drawing(false);
        g->set_default_col_width(72);
        g->on_draw_cell = [this, t](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
            draw_sjb_cell(t, c, col, row, rect);
        };
        auto* l = new QVBoxLayout(pages[t - 1]);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(g);
        this->*grids[t - 1] = g;
    }

    // The sub-pages and the box below them share the page; the box stays centred 10 pixels
    // below the sub-pages whatever the page's size.
    gb_cgsjb = new QGroupBox(ts_cgd);
    gb_cgsjb->setObjectName(QStringLiteral("gb_cgsjb"));
    auto* row = new QHBoxLayout(gb_cgsjb);
    row->setContentsMargins(40, 6, 40, 6);
    Button1 = new QPushButton(QStringLiteral("刷新"), gb_cgsjb);
    Button1->setObjectName(QStringLiteral("Button1"));
    row->addWidget(Button1);
    auto* page = static_cast<QVBoxLayout*>(ts_cgd->layout());
    page->setContentsMargins(0, 0, 0, 10);
    page->addSpacing(10);
    page->addWidget(gb_cgsjb, 0, Qt::AlignHCenter);

    connect(Button1, &QPushButton::clicked, this, &Tf_fxd::Button1Click);
    connect(pc_sjb, &QTabWidget::currentChanged, this, [this](int index) {
        QWidget* sub = pc_sjb->widget(index);
        if (sub == ts_sjb1)
            ts_sjb1Show();
        else if (sub == ts_sjb2)
            ts_sjb2Show();
        else if (sub == ts_sjb3)
            ts_sjb3Show();
    });
}

void Tf_fxd::ts_cgdShow()
{
    // The page's layout places the sub-pages and the box; showing the page shows its active
    // sub-page, whose table fills.
    ts_cgd->layout()->activate();
    Button1Click();
}

void Tf_fxd::Button1Click()
{
    QWidget* sub = pc_sjb->currentWidget();
    fill_sjb(sub == ts_sjb1 ? 1 : sub == ts_sjb2 ? 2 : 3);
}

void Tf_fxd::fill_sjb1() { fill_sjb(1); }
void Tf_fxd::fill_sjb2() { fill_sjb(2); }
void Tf_fxd::fill_sjb3() { fill_sjb(3); }

void Tf_fxd::fill_sjb(int table)
{
    platform::string_grid* g = table == 1 ? sg_cgsjb : table == 2 ? sg_cgsjb2 : sg_cgsjb3;
    const std::vector<QStringList> rows = sjb_rows(table, dm);

    g->setUpdatesEnabled(false);
    g->set_size(sjb_columns[table], int(rows.size()) + 1);
    g->set_fixed_cols(sjb_fixed_columns[table]);
    g->set_fixed_rows(1);
    g->set_row_texts(0, sjb_headers(table));
    for (size_t r = 0; r < rows.size(); ++r)
        g->set_row_texts(int(r) + 1, rows[r]);

    static const width_rule widths[] = {
        {1, "01 02 03 04 05 06 07", {13, 14, 15, 16, 17, 18, 19}},
        {1, "01,11 | 02,22 | 03,33 | 04 44", {20}},
        {1, "01,02,03,04,05,06,07", {21, 29}},
        {1, "最大邻位间距", {22, 23, 24, 26, 28}},
        {2, " 0 0 0 0 0 0 0 0 0 0 0 ", {11}},
        {3, "红码冷温热比", {1, 6}},
        {3, "红码本期开奖冷号", {2, 3, 4, 7, 8, 9}},
    };
    for (const width_rule& w : widths)
        if (w.table == table)
            for (int col : w.cols)
                g->set_col_width(col, column_width(g, w.sample));
    if (table == 3) {
        const int classes = column_width(g, "冷号： 温号： 热号：   ");
        g->set_col_width(5, sample_width(g, "01,") * red_max + classes);
        g->set_col_width(10, sample_width(g, "01,") * blue_max + classes);
    }
    // The last row current shows the latest draws.
    g->set_current(g->fixed_cols(), g->row_count() - 1);
    g->setUpdatesEnabled(true);
    g->invalidate();
    g->setFocus();
}

void Tf_fxd::draw_sjb_cell(int table, platform::canvas& c, int col, int row, const QRect& rect)
{
    QColor back = Qt::white, text = Qt::black;
    if (row == 0)
        back = fxd_header_colour;
    else if (col == 0)
        back = fxd_issue_back, text = fxd_issue_text;
    else if (table != 3 && col <= 6)
        text = reds_colour;
    else if (table != 3 && col == 7)
        text = blue_colour;
    c.pen.style = platform::pen_style::clear;
    c.brush = platform::brush_t{back, platform::brush_style::solid};
    c.fill_rect(rect);
    platform::string_grid* g = table == 1 ? sg_cgsjb : table == 2 ? sg_cgsjb2 : sg_cgsjb3;
    const QString s = g->cell(col, row);
    if (s.isEmpty())
        return;
    c.brush.style = platform::brush_style::clear;
    c.font.color = text;
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(s)) / 2, rect.top() + 4, s);
}
