// The correlation search page of the more-charts window: the conditions and their indicator
// rows, the search into the result grid and its painting, charting one column of a half, and
// exporting the next-draw series.
#include "combination/u_getchoiceextend_plus.h"
#include "core/shared_state.h"
#include "indicators/u_selfsh_set.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/canvas.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/string_grid.h"
#include "platform/write_refusal.h"
#include "views/glfx_rules.h"
#include "views/moredb_guard.h"
#include "views/scratch_handoff.h"
#include "views/u_moredb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Upper bound both of the range offered in the pick window and of the values accepted back from
// it.
constexpr int32_t values_hi = 1000;

// The five controls of one condition, borrowed from the window and not owned, so copying a row is
// cheap.
struct indicator_row {
    QCheckBox* check;
    QLineEdit* choice;
    QPushButton* choose;
    QLineEdit* values;
    QPushButton* pick;
};

// The position in this array is the index j used throughout the page, and it is also the index
// into cond_active and cond_values.
std::array<indicator_row, 3> indicator_rows(const Tf_moredb& f)
{
    return {{{f.cb_glfx_zb1, f.e_glfx_zb1_choice, f.b_glfx_zb1_choice, f.e_glfx_zb1_qz, f.b_glfx_zb1_qz},
             {f.cb_glfx_zb2, f.e_glfx_zb2_choice, f.b_glfx_zb2_choice, f.e_glfx_zb2_qz, f.b_glfx_zb2_qz},
             {f.cb_glfx_zb3, f.e_glfx_zb3_choice, f.b_glfx_zb3_choice, f.e_glfx_zb3_qz, f.b_glfx_zb3_qz}}};
}

// Counts the unbroken run from the front, not all set flags: 1,1,0 gives 2, but 1,0,1 gives 1.
// glfx_indicator_click keeps the check boxes free of such gaps.
int32_t active_count(const std::array<uint8_t, 3>& active)
{
    int32_t k = 0;
    while (k < 3 && active[size_t(k)])
        ++k;
    return k;
}

} // namespace

void Tf_moredb::bind_glfx_page()
{
    // With the default drawing off, sg_glfxDrawCell has to paint every cell in full, background
    // included.
    sg_glfx->set_default_drawing(false);
    sg_glfx->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
        sg_glfxDrawCell(c, col, row, rect);
    };
    connect(sg_glfx, &platform::string_grid::double_clicked, this,
            [this] { platform::run_command([this] { sg_glfxDblClick(); }); });
    for (QComboBox* cb : {cb_glfx_1, cb_glfx_2, cb_glfx_3, cb_glfx_4, cb_glfx_5, cb_glfx_6, cb_glfx_7, cb_glfx_qhw}) {
        connect(cb, &QComboBox::activated, this, [this] { platform::run_command([this] { fill_glfx(); }); });
        connect(cb->lineEdit(), &QLineEdit::returnPressed, this, [this, cb] {
            // A listed text already arrives through activated; without this test Enter would
            // search twice.
            if (cb->findText(cb->currentText()) < 0)
                platform::run_command([this] { fill_glfx(); });
        });
    }
    connect(cb_glfx_bdw, &QCheckBox::clicked, this, [this] { platform::run_command([this] { fill_glfx(); }); });
    const auto rows = indicator_rows(*this);
    for (int32_t j = 0; j < 3; ++j) {
        // clicked is not emitted by setChecked, so glfx_indicator_click can untick the next box
        // without being entered again through the signal; it calls itself for that row instead.
        connect(rows[size_t(j)].check, &QCheckBox::clicked, this, [this, j] { glfx_indicator_click(j); });
        connect(rows[size_t(j)].choose, &QPushButton::clicked, this,
                [this, j] { platform::run_command([this, j] { glfx_choice_click(j); }); });
        connect(rows[size_t(j)].pick, &QPushButton::clicked, this,
                [this, j] { platform::run_command([this, j] { glfx_values_click(j); }); });
    }
    // Room for the totals of the longest history, so the box need not grow with each search.
    l_glfx->setMinimumWidth(l_glfx->fontMetrics().horizontalAdvance(
        QStringLiteral("本期系列一共有99999条;下期系列一共有99999条")));
    // Has to follow the minimum width of the label, which enters into the size hint.
    gb_glfx->resize(gb_glfx->sizeHint());
    connect(b_glfx_ok, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_glfx_okClick(); }); });
    connect(b_glfx_next_dc, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_glfx_next_dcClick(); }); });
}

void Tf_moredb::ts_glfxShow()
{
    layout_glfx();
    fill_glfx();
}

// Taken from the indicators in force for the grid, not from the check boxes, which the user may
// have changed since the search.
int32_t Tf_moredb::glfx_next_col() const { return glfx_next_column(active_count(cond_active)); }

void Tf_moredb::fill_glfx()
{
    // The pickers are read whole first: a text that is no number searches nothing.
    glfx_conditions c;
    const QComboBox* reds[] = {cb_glfx_1, cb_glfx_2, cb_glfx_3, cb_glfx_4, cb_glfx_5, cb_glfx_6};
    for (size_t i = 0; i < 6; ++i)
        c.reds[i] = glfx_picker_number(reds[i]->currentText());
    c.blue = glfx_picker_number(cb_glfx_7->currentText());
    c.digit = glfx_digit(cb_glfx_qhw->currentText());
    c.any_position = cb_glfx_bdw->isChecked();
    // Ticking a box has no effect on a search until b_glfx_okClick copies it into cond_active; a
    // changed picker searches with the indicators already in force.
    const int32_t k = active_count(cond_active);
    const auto rows = indicator_rows(*this);
    // A row without picked values passes a null list. Otherwise the search gets a pointer into
    // cond_values, not a copy.
    for (int32_t j = 0; j < k; ++j)
        c.indicators.push_back({rows[size_t(j)].choice->text().trimmed(),
                                rows[size_t(j)].values->text().trimmed().isEmpty() ? nullptr : &cond_values[size_t(j)]});

    // Runs before the grid is touched, so an exception from the pickers or the search leaves the
    // last result on show.
    const glfx_result r = glfx_search(dm, c, main_gs);

    platform::string_grid& g = *sg_glfx;
    g.setUpdatesEnabled(false);
    g.set_fixed_rows(0);
    // One row more than there are matches, for the header: 25 matches make 26 rows.
    g.set_size(glfx_columns(k), int(r.rows.size()) + 1);
    g.clear_cells();
    g.set_row_texts(0, glfx_header(k));
    // This canvas is never shown; it only measures sample texts in the grid's own font.
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    const int number_w = measure.text_width(QStringLiteral(" 红号一 "));
    const int issue_w = measure.text_width(QStringLiteral("  2008001  "));
    const int32_t N = glfx_next_column(k);
    // Columns 0 and N hold the issue numbers of the two halves and get the wider measure.
    for (int col = 0; col < g.col_count(); ++col)
        g.set_col_width(col, col == 0 || col == N ? issue_w : number_w);
    for (size_t i = 0; i < r.rows.size(); ++i)
        g.set_row_texts(int(i) + 1, r.rows[i]);
    l_glfx->setText(QStringLiteral("本期系列一共有") + QString::number(r.rows.size()) + QStringLiteral("条;") +
                    QStringLiteral("下期系列一共有") + QString::number(r.next_count) + QStringLiteral("条"));
    if (!r.rows.empty()) {
        // The header is fixed only when there are matches below it; an empty result is a single
        // unfixed row.
        g.set_fixed_rows(1);
        g.set_current(1, g.row_count() - 1);
    }
    g.setUpdatesEnabled(true);
    g.invalidate();
    if (!r.rows.empty())
        g.setFocus();
}

void Tf_moredb::sg_glfxDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    const int32_t N = glfx_next_col();
    QColor fill(255, 203, 179), ink = Qt::black;
    if (row > 0) {
        if (col == 0 || col == N) {
            fill = QColor(210, 250, 186);
            ink = Qt::red;
        } else {
            // Counts from the start of the cell's own half, so the stripes of both halves agree:
            // with N at 9, column 10 has distance 1 and the colour of column 1.
            const int distance = col < N ? col : col - N;
            fill = distance % 2 ? QColor(138, 237, 156) : QColor(162, 222, 223);
        }
    }
    paint_text_cell(c, rect, fill, ink, sg_glfx->cell(col, row));
}

void Tf_moredb::glfx_indicator_click(int32_t j)
{
    const auto rows = indicator_rows(*this);
    const indicator_row& row = rows[size_t(j)];
    const bool on = row.check->isChecked();
    row.choice->setEnabled(on);
    row.choose->setEnabled(on);
    row.pick->setEnabled(on);
    // The last row has no successor, which also ends the recursion below.
    if (j == 2)
        return;
    QCheckBox* next = rows[size_t(j) + 1].check;
    next->setEnabled(on);
    // Unticking a row unticks and disables all rows after it, one call per row. This keeps the
    // ticked rows an unbroken run from the first, as active_count needs. Ticking only makes the
    // next box available.
    if (!on) {
        next->setChecked(false);
        glfx_indicator_click(j + 1);
    }
}

void Tf_moredb::cb_glfx_zb1Click() { glfx_indicator_click(0); }
void Tf_moredb::cb_glfx_zb2Click() { glfx_indicator_click(1); }
void Tf_moredb::cb_glfx_zb3Click() { glfx_indicator_click(2); }

void Tf_moredb::glfx_choice_click(int32_t j)
{
    // If no indicator is chosen, the text stays as it was.
    if (const std::optional<QString> chosen = choose_indicator())
        indicator_rows(*this)[size_t(j)].choice->setText(*chosen);
}

void Tf_moredb::b_glfx_zb1_choiceClick() { glfx_choice_click(0); }
void Tf_moredb::b_glfx_zb2_choiceClick() { glfx_choice_click(1); }
void Tf_moredb::b_glfx_zb3_choiceClick() { glfx_choice_click(2); }

void Tf_moredb::glfx_values_click(int32_t j)
{
    const indicator_row row = indicator_rows(*this)[size_t(j)];
    // The values are picked as of the latest draw, and the cursor stays there.
    dm.last();
    Tf_getchoiceextend_plus* d = f_getchoiceextend_plus;
    if (!d)
        return;
    d->setup_choice_range(0, values_hi, 0);
    cur_zb_code.clear();
    cur_zb_formula = row.choice->text().trimmed();
    if (f_zbpxz && f_zbpxz->is_open())
        f_zbpxz->close();
    d->listindex = -1;
    // Nothing has been changed for the condition yet, so leaving the window without confirming
    // keeps the earlier values and their text.
    if (!platform::show_modal(*d))
        return;
    tseqlist& list = cond_values[size_t(j)];
    list.clear();
    QString text;
    // List and text are filled in the same pass and must agree, because fill_glfx looks at the
    // text to decide whether the list is used. Checked values 3, 1200 and 7 leave 3 and 7 in both.
    for (int32_t v : d->checked_values())
        if (v >= 0 && v <= values_hi) {
            list.add(v);
            text += QString::number(v) + QStringLiteral("  ");
        }
    row.values->setText(text);
}

void Tf_moredb::b_glfx_zb1_qzClick() { glfx_values_click(0); }
void Tf_moredb::b_glfx_zb2_qzClick() { glfx_values_click(1); }
void Tf_moredb::b_glfx_zb3_qzClick() { glfx_values_click(2); }

void Tf_moredb::b_glfx_okClick()
{
    const auto rows = indicator_rows(*this);
    const std::array<uint8_t, 3> before = cond_active;
    for (size_t j = 0; j < 3; ++j)
        cond_active[j] = rows[j].check->isChecked() ? 1 : 0;
    // A search refused on a picker's text keeps the last grid, so the indicators it was built
    // with stay in force: painting, the hand-over and the export read their columns from them.
    try {
        fill_glfx();
    } catch (...) {
        cond_active = before;
        // Passed on after the restore, so the caller still learns that the search was refused.
        throw;
    }
}

void Tf_moredb::sg_glfxDblClick()
{
    const platform::string_grid& g = *sg_glfx;
    const int32_t N = glfx_next_col();
    const int col = g.col();
    // The issue columns 0 and N hold nothing to chart, and fewer than two rows means there is only
    // a header.
    if (col <= 0 || col == N || col >= g.col_count() || g.row_count() < 2)
        return;
    // First column of the clicked half, holding its issue, with the seven numbers right after it.
    // With N at 9, a click in column 11 reads the issue from column 9 and the numbers from 10 to
    // 16.
    const int32_t half = col < N ? 0 : N;
    std::vector<tdrawrec> points;
    zb_column_range range;
    // The first empty issue cell ends the half.
    for (int row = 1; row < g.row_count() && !g.cell(half, row).isEmpty(); ++row) {
        int32_t value = 0;
        // A next-draw indicator that could not be valued leaves its cell without a number.
        if (!platform::try_str_to_int(g.cell(col, row), value))
            continue;
        tdrawrec d;
        d[tdrawrec::issue] = g.cell(half, row).toInt();
        for (int i = 1; i <= 7; ++i)
            d[i] = g.cell(half + i, row).toInt();
        d[tdrawrec::value] = value;
        points.push_back(d);
        range.lo = std::min(range.lo, value);
        range.hi = std::max(range.hi, value);
    }
    // Leaves before observed_range, which would otherwise work on a range no value has widened.
    if (points.empty())
        return;
    range = observed_range(range);
    open_zbpxz_on_scratch(points, range.lo, range.hi, g.cell(col, 0), true);
}

void Tf_moredb::b_glfx_next_dcClick()
{
    QString path = platform::save_file_dialog(QStringLiteral("文本文件(*.txt)"), QStringLiteral("导出到文本文件"),
                                              QDir::currentPath());
    if (path.isEmpty())
        return;
    if (!path.contains(QStringLiteral(".txt")))
        path += QStringLiteral(".txt");
    const bool with_blue =
        platform::ask_yes_no(QStringLiteral("是否有蓝号，如果有蓝号请选yes,如果没有请选no."));
    // Uses the indicators the grid was built with, so N really is its next-draw column even if
    // boxes were ticked since.
    const int32_t k = active_count(cond_active);
    const int32_t N = glfx_next_column(k);
    const platform::string_grid& g = *sg_glfx;
    QString text;
    // Stops at the first row without a next-draw issue. A grid without matches gives an empty
    // text, which is still handed on for saving.
    for (int row = 1; row < g.row_count() && !g.cell(N, row).isEmpty(); ++row)
        text += glfx_export_line(g.row_texts(row), k, with_blue) + QStringLiteral("\r\n");
    // The text is complete before the file is touched, so saving is one call with one result to
    // check.
    if (const platform::save_result r = platform::save_export_text(path, text); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("导出的关联分析结果没有写入"), QStringLiteral("再导出一次")},
                                     path, r);
}
