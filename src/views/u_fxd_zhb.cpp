// The conversion pages of the trend window: the conversion table of one indicator over the whole
// history with its export, analysis and hoped-for value search, and the back-test of the kill
// numbers the conversion levels give over a range of draws.
#include "core/evaluation.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/flow_layout.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"
#include "platform/write_refusal.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor zhb_numbers_text(255, 0, 0);
const QColor indicator_text(223, 95, 245);
const QColor correct_back(139, 248, 145);

// Columns 0 to 3 hold the issue, numbers, special number and indicator, and level k sits in column
// 3 + k. Level 200 therefore ends at column 203, and 204 to 208 are the blank ones.
constexpr int table_cols = 209;  // the last five stay empty
const QString numbers_sample = QStringLiteral(" 00 01 02 03 04 05 06 ");
const QString level_sample = QStringLiteral(" 转换100 ");
const QString correct_text = QStringLiteral("正确");

// Texts of small numbers made once: a table writes hundreds of thousands of them.
QString number_text(int32_t v)
{
    // Built on the first call and kept for the life of the program. Negative values and those from
    // 256 up miss the table and are formatted on each call.
    static const std::vector<QString> small = [] {
        std::vector<QString> t;
        for (int32_t n = 0; n < 256; ++n)
            t.push_back(QString::number(n));
        return t;
    }();
    return v >= 0 && v < int32_t(small.size()) ? small[size_t(v)] : QString::number(v);
}

// Text centred across the cell, 4 pixels below its top, on its background.
void paint_centred(platform::canvas& c, const QRect& rect, const QString& text, const QColor& back, const QColor& fore)
{
    c.pen.style = platform::pen_style::clear;
    c.brush = platform::brush_t{back, platform::brush_style::solid};
    c.fill_rect(rect);
    // The fill has to come before this return: the grids painted here have their own drawing
    // switched off, so an empty cell gets its background from nowhere else.
    if (text.isEmpty())
        return;
    c.brush.style = platform::brush_style::clear;
    c.font.color = fore;
    // In a cell 100 wide a text of 40 starts 30 pixels in. A text of 140 gives an offset of -20
    // and starts left of the cell, so the column widths must allow for the longest text.
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, rect.top() + 4, text);
}

QLabel* label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

QComboBox* list(const char* name, const QStringList& items, QWidget* parent, bool editable)
{
    auto* cb = new platform::combo_box(parent);
    cb->setObjectName(QString::fromLatin1(name));
    platform::set_editable(cb, editable, platform::typing::as_typed);
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setMaxVisibleItems(20);
    // The items go in before the caller connects any signal, so filling the box does not start a
    // table calculation.
    cb->addItems(items);
    return cb;
}

// The indicator's values at every draw from `from` on, `count` of them at most.
std::vector<int32_t> indicator_values(const QString& code, int32_t from, int32_t count)
{
    // The code is resolved once, outside the loop, because the loop may run over the whole
    // history.
    const zb_ref ref = resolve_zb(code);
    std::vector<int32_t> out;
    const cursor_home home(dm);
    // Record numbers start at 1. The result is shorter than count when the history ends first, and
    // empty when count is 0.
    for (int32_t n = from; n <= dm.recordcount() && int32_t(out.size()) < count; ++n) {
        // zb_value is handed dm and no record number, so the cursor must stand on the draw before
        // the call.
        dm.setrecno(n);
        out.push_back(zb_value(ref, dm));
    }
    return out;
}

// The rows of a conversion table in the shape both conversion grids share: issue, numbers,
// special number, indicator, levels 1..200, five empty columns.
void fill_conversion_grid(platform::string_grid& g, const conversion_table& t, int32_t first_recno, const QString& name)
{
    // One row more than the table for the header; an empty table leaves the header alone.
    g.set_size(table_cols, t.rows() + 1);
    g.clear_cells();
    QStringList texts;
    texts << QStringLiteral("期数") << QStringLiteral("开奖号") << QStringLiteral("特别号") << name;
    for (int32_t k = 1; k <= conversion_levels; ++k)
        texts << QStringLiteral("转换") + QString::number(k);
    g.set_row_texts(0, texts);
    const int number_width = Tf_fxd::grid_text_width(&g, numbers_sample);
    const int level_width = Tf_fxd::grid_text_width(&g, level_sample);
    g.set_col_width(1, number_width);
    for (int c = 3; c <= 3 + conversion_levels; ++c)
        g.set_col_width(c, level_width);
    for (int32_t r = 1; r <= t.rows(); ++r) {
        // Row 1 belongs to record first_recno: with first_recno 101, row 5 shows record 105. The
        // table must have been built from that same record, or values would stand beside the wrong
        // draws.
        const tdrawrec& d = dm.record(first_recno + r - 1);
        texts.clear();
        // Without a special number an empty text still takes its place, otherwise the indicator
        // and all levels would slide one column to the left.
        texts << QString::number(d[tdrawrec::issue]) << main_numbers_text(d)
              << (has_blue ? inttostr2(d[tdrawrec::blue]) : QString());
        // Level 0 is the indicator's own value and lands in column 3, under its name.
        for (int32_t k = 0; k <= t.levels(); ++k)
            texts << number_text(t.at(r, k));
        g.set_row_texts(r, texts);
    }
}

} // namespace

// Builds the controls of both pages and connects them. The tab widget, its sheets, cb_zhb1_dc and
// the four range boxes of the kill page must exist before the call, as they are only used or moved
// here.
void Tf_fxd::build_zhb_pages()
{
    // 转换表
    sg_zhb1 = new_painted_grid(ts_zhb1, "sg_zhb1");
    connect(sg_zhb1, &platform::string_grid::double_clicked, this, [this](int col, int) { sg_zhb1DblClick(col); });

    gb_zhb1 = new QGroupBox(ts_zhb1);
    gb_zhb1->setObjectName(QStringLiteral("gb_zhb1"));
    // The rows break into further rows on a narrow screen rather than running off the page.
    auto* row = new platform::flow_layout(gb_zhb1);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(label("被转换指标：", gb_zhb1));
    cb_zhb1_zb = list("cb_zhb1_zb", conversion_indicator_items(), gb_zhb1, false);
    cb_zhb1_zb->setFixedWidth(230);
    row->addWidget(cb_zhb1_zb);
    b_zhb1_refresh = fxd_button("b_zhb1_refresh", "刷新", gb_zhb1);
    row->addWidget(b_zhb1_refresh);
    auto* column_box = new QGroupBox(gb_zhb1);
    row->addWidget(column_box);
    // Two rows, so the box fits a window of ordinary width: the column and what is done with it,
    // then the hoped-for values.
    auto* lines = new QVBoxLayout(column_box);
    lines->setContentsMargins(6, 4, 6, 4);
    auto* inner = new platform::flow_layout;
    lines->addLayout(inner);
    inner->addWidget(label("要分析的列：", column_box));
    // This box was made earlier and only changes its parent here. The position of an entry in its
    // list serves as the level number, so the list must begin with the indicator itself and keep
    // the order of the levels.
    cb_zhb1_dc->setParent(column_box);
    platform::set_editable(cb_zhb1_dc, true, platform::typing::as_typed);
    cb_zhb1_dc->setInsertPolicy(QComboBox::NoInsert);
    cb_zhb1_dc->setFixedWidth(90);
    inner->addWidget(cb_zhb1_dc);
    b_zhb1_dc = fxd_button("b_zhb1_dc", "导出指定列", column_box);
    b_zhb1_zbpx = fxd_button("b_zhb1_zbpx", "指标剖析", column_box);
    inner->addWidget(b_zhb1_dc);
    inner->addWidget(b_zhb1_zbpx);
    inner->addStretch();
    inner = new platform::flow_layout;
    lines->addLayout(inner);
    inner->addWidget(label("此列的预测期取值：", column_box));
    e_zhb1_ycqqz = new QLineEdit(column_box);
    e_zhb1_ycqqz->setObjectName(QStringLiteral("e_zhb1_ycqqz"));
    e_zhb1_ycqqz->setFixedWidth(110);
    inner->addWidget(e_zhb1_ycqqz);
    b_zhb1_js = fxd_button("b_zhb1_js", "计算对应值", column_box);
    inner->addWidget(b_zhb1_js);
    inner->addWidget(label("对应指标值：", column_box));
    e_zhb1_zbqz = new QLineEdit(column_box);
    e_zhb1_zbqz->setObjectName(QStringLiteral("e_zhb1_zbqz"));
    e_zhb1_zbqz->setFixedWidth(110);
    inner->addWidget(e_zhb1_zbqz);
    inner->addWidget(label("（如有多个取值，中间加上空格，比如：0 1 2）", column_box));
    gb_zhb1->adjustSize();

    connect(b_zhb1_refresh, &QPushButton::clicked, this, [this] { fill_zhb1(); });
    connect(cb_zhb1_zb, &QComboBox::currentIndexChanged, this, [this] { fill_zhb1(); });
    connect(b_zhb1_js, &QPushButton::clicked, this, [this] { b_zhb1_jsClick(); });
    connect(b_zhb1_dc, &QPushButton::clicked, this, [this] { b_zhb1_dcClick(); });
    connect(b_zhb1_zbpx, &QPushButton::clicked, this, [this] { b_zhb1_zbpxClick(); });

    // 转换法杀号
    sg_zhb1sh = new platform::string_grid(TabSheet2);
    sg_zhb1sh->setObjectName(QStringLiteral("sg_zhb1sh"));
    sg_zhb1sh->hide();
    sg_zhb1sh->set_fixed_cols(4);
    sg_shaccozhb1 = new_painted_grid(TabSheet2, "sg_shaccozhb1");

    gb_zhb1sh = new QGroupBox(TabSheet2);
    gb_zhb1sh->setObjectName(QStringLiteral("gb_zhb1sh"));
    auto* rows = new QVBoxLayout(gb_zhb1sh);
    rows->setContentsMargins(8, 6, 8, 6);
    auto* controls = new platform::flow_layout;
    rows->addLayout(controls);
    controls->addWidget(label("要杀号指标：", gb_zhb1sh));
    cb_zhb1sh_zb = list("cb_zhb1sh_zb", conversion_indicator_items(), gb_zhb1sh, false);
    cb_zhb1sh_zb->setFixedWidth(230);
    controls->addWidget(cb_zhb1sh_zb);
    // The controls from left to right: an entry with a box places that box, and an entry with a
    // null box places its text as a label.
    const std::pair<QComboBox*, const char*> ranges[] = {
        {cb_zhb1sh_param1, nullptr}, {nullptr, "<=转换表使用范围<="}, {cb_zhb1sh_param2, nullptr},
        {cb_zhb1sh_qsfrom, nullptr}, {nullptr, "<=分析期数<="},       {cb_zhb1sh_qsto, nullptr}};
    for (const auto& [cb, text] : ranges) {
        if (cb) {
            cb->setParent(gb_zhb1sh);
            cb->setFixedWidth(cb == cb_zhb1sh_param1 || cb == cb_zhb1sh_param2 ? 60 : 90);
            controls->addWidget(cb);
        } else {
            controls->addWidget(label(text, gb_zhb1sh));
        }
    }
    controls->addWidget(label("杀号列的宽度：", gb_zhb1sh));
    QStringList widths;
    for (int w = 500; w <= 1200; w += 100)
        widths << QString::number(w);
    cb_zhb1sh_shwidth = list("cb_zhb1sh_shwidth", widths, gb_zhb1sh, true);
    platform::set_value(cb_zhb1sh_shwidth, QStringLiteral("500"));
    cb_zhb1sh_shwidth->setFixedWidth(70);
    controls->addWidget(cb_zhb1sh_shwidth);
    Button55 = fxd_button("Button55", "刷新", gb_zhb1sh);
    controls->addWidget(Button55);
    pb_zhb1sh = new QProgressBar(gb_zhb1sh);
    pb_zhb1sh->setObjectName(QStringLiteral("pb_zhb1sh"));
    pb_zhb1sh->setTextVisible(false);
    pb_zhb1sh->setMaximumHeight(12);
    rows->addWidget(pb_zhb1sh);
    gb_zhb1sh->adjustSize();

    // Choosing another indicator only rebuilds the conversion table. The results on screen stay as
    // they were until the button runs the back-test.
    connect(cb_zhb1sh_zb, &QComboBox::currentIndexChanged, this, [this] { prepare_zhb1sh(); });
    connect(Button55, &QPushButton::clicked, this, [this] {
        // The order matters, since fill_zhb1sh reads the table and the hidden grid that this call
        // renews from the current range.
        prepare_zhb1sh();
        fill_zhb1sh();
    });

    connect(pc_zhb, &QTabWidget::currentChanged, this, [this](int index) {
        if (pc_zhb->widget(index) == ts_zhb1)
            fill_zhb1();
    });
}

void Tf_fxd::layout_zhb()
{
    // Both sheets have the same size; the kill sheet is laid out from the table sheet's.
    const QSize sheet = ts_zhb1->size();
    const std::pair<platform::string_grid*, QGroupBox*> pages[] = {{sg_zhb1, gb_zhb1}, {sg_shaccozhb1, gb_zhb1sh}};
    for (const auto& [grid, box] : pages) {
        const int left = grid->x(), top = grid->y();
        // The box is sized before the grid because its height, which depends on how the rows break
        // at this width, decides what the grid may take.
        box->resize(platform::fitted_size(box, sheet.width() - 2 * left));
        // On a sheet 700 high with a box of 90 and a top of 8 the grid gets 572. The box then
        // starts at 585 and ends at 675, 25 above the edge. The floor of 60 keeps the grid usable
        // on a tiny sheet.
        const int height = std::max(60, sheet.height() - box->height() - top - 30);
        grid->setGeometry(left, top, std::max(60, sheet.width() - 2 * left), height);
        box->move((sheet.width() - box->width()) / 2, height + top + 5);
    }
}

void Tf_fxd::ts_zhbShow()
{
    layout_zhb();
    {
        // Without the blocker a change of page would run the currentChanged handler, and the whole
        // table would be calculated there and again below.
        const QSignalBlocker block(pc_zhb);
        pc_zhb->setCurrentWidget(ts_zhb1);
    }
    fill_zhb1();
}

// ---- conversion table ----

void Tf_fxd::fill_zhb1()
{
    QString code, name;
    split_indicator_item(cb_zhb1_zb->currentText(), code, name);
    // The table starts at record 1, so table row r, grid row r and record r are the same draw.
    zhb1_table = conversion_table(indicator_values(code, 1, dm.recordcount()));
    platform::string_grid& g = *sg_zhb1;
    fill_conversion_grid(g, zhb1_table, 1, name);
    // Puts the selection on the last draw; with no draws this is the header row.
    g.set_current(g.fixed_cols(), g.row_count() - 1);
    g.setFocus();
}

// Gives the level to work on: 0 for the indicator, k for level k. The box accepts typing, and a
// text that matches no entry gives -1, on which the callers stop.
int32_t Tf_fxd::zhb1_column_choice() const { return int32_t(cb_zhb1_dc->findText(cb_zhb1_dc->currentText())); }

void Tf_fxd::b_zhb1_jsClick()
{
    const int32_t k = zhb1_column_choice();
    if (k < 0)
        return;
    const std::vector<int32_t> targets = parse_targets(e_zhb1_ycqqz->text());
    e_zhb1_zbqz->setText(corresponding_values(zhb1_table, k, targets));
}

void Tf_fxd::b_zhb1_dcClick()
{
    const int32_t k = zhb1_column_choice();
    if (k < 0)
        return;
    const QString chosen = platform::save_file_dialog(QStringLiteral("转换结果(*.txt)"), QStringLiteral("导出转换结果"), exe_dir);
    if (chosen.isEmpty())
        return;
    const QString path = with_extension(chosen, QStringLiteral(".txt"));
    const platform::string_grid& g = *sg_zhb1;
    QString text;
    // Takes the texts from the grid, so the file holds what the table shows, header line included.
    // Each line is the issue, four spaces and the chosen column; choice 0 exports column 3, the
    // indicator.
    for (int r = 0; r < g.row_count(); ++r)
        text += g.cell(0, r) + QStringLiteral("    ") + g.cell(3 + k, r) + QStringLiteral("\r\n");
    if (const platform::save_result r = platform::save_export_text(path, text); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("导出的转换结果没有写入"), QStringLiteral("再导出一次")},
                                     path, r);
}

void Tf_fxd::b_zhb1_zbpxClick()
{
    const int32_t k = zhb1_column_choice();
    // An empty table has no row 1 to read the first issue from, and no value to form a range.
    if (k < 0 || zhb1_table.rows() == 0)
        return;
    int32_t first_issue = 0;
    if (!platform::try_str_to_int(sg_zhb1->cell(0, 1), first_issue))
        return;
    // The first draw is looked up by its issue number. From there the table rows and the records
    // advance together, one dm.next() for each row.
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, first_issue);
    if (!dm.gotokey())
        return;
    // The bounds start crossed, so the first value replaces both: a column of 3, 8, 5 ends with lo
    // 3 and hi 8.
    int32_t lo = 9999999, hi = -999;
    // A draw stored after the table was filled has no row to take a value from.
    for (int32_t r = 1; r <= zhb1_table.rows(); ++r) {
        const int32_t v = zhb1_table.at(r, k);
        dm.edit();
        // The chosen column replaces the value field of each draw passed. open_zbpxz below
        // receives only the range and the column's name, not the values themselves.
        dm.setfieldvalue(tdrawrec::value, v);
        dm.setkey();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        if (dm.recno() >= dm.recordcount())
            break;
        dm.next();
    }
    const zb_column_range range = observed_range({lo, hi});
    open_zbpxz(range.lo, range.hi, cb_zhb1_dc->currentText(), QString(), QString(), zbpxz_showing::docked);
}

void Tf_fxd::sg_zhb1DblClick(int col)
{
    if (col < 3)
        return;
    // Column 3 selects entry 0 and column 103 entry 100. A column beyond the list selects -1,
    // which clears the box's text instead of leaving the former choice to be analysed.
    cb_zhb1_dc->setCurrentIndex(col - 3 < cb_zhb1_dc->count() ? col - 3 : -1);
    // Goes through the button so that a double click and a press run the same handler, which reads
    // the choice back from the box.
    b_zhb1_zbpx->click();
}

// ---- painting the puzzle, the conversion table and the kill results ----

platform::string_grid* Tf_fxd::new_painted_grid(QWidget* page, const char* name)
{
    auto* g = new platform::string_grid(page);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(8, 8, 600, 400);
    // Every cell is painted whole here; the grid's own drawing underneath would double it.
    g->set_default_drawing(false);
    // The painter passes its own grid along, because the palette is chosen by comparing that
    // pointer with the members.
    g->on_draw_cell = [this, g](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
        paint_table_cell(g, c, col, row, rect);
    };
    return g;
}

// The three tables share their palette: a peach header, the issue in blue on green (white on the
// kill results, whose rows turn green when right), the numbers in red, the indicator in violet on
// the conversion tables, black for the rest.
void Tf_fxd::paint_table_cell(const platform::string_grid* grid, platform::canvas& c, int col, int row,
                              const QRect& rect)
{
    const QString text = grid->cell(col, row);
    if (row == 0) {
        paint_centred(c, rect, text, fxd_header_colour, Qt::black);
        return;
    }
    const bool puzzle = grid == sg_zbzhdb, kills = grid == sg_shaccozhb1;
    QColor fore = Qt::black;
    if (col == 0)
        fore = fxd_issue_text;
    else if (col == 1 || (col == 2 && !puzzle))
        fore = zhb_numbers_text;
    else if (col == 3 && !puzzle)
        fore = indicator_text;
    QColor back = Qt::white;
    if (col == 0 && !kills)
        back = fxd_issue_back;
    else if (kills && grid->cell(5, row).contains(correct_text))
        back = correct_back;
    paint_centred(c, rect, text, back, fore);
}

// ---- kill numbers ----

void Tf_fxd::prepare_zhb1sh()
{
    QString code, name;
    split_indicator_item(cb_zhb1sh_zb->currentText(), code, name);
    const int32_t rows = range_rows(cb_zhb1sh_qsfrom->currentIndex(), cb_zhb1sh_qsto->currentIndex());
    // Stays 0 when the range is empty or the starting issue is not found. The table is then built
    // from no values, and the grid filling never uses 0 as a record number.
    int32_t first = 0;
    if (rows > 0 && !dm.isempty()) {
        const int32_t start_issue = platform::str_to_int(cb_zhb1sh_qsfrom->currentText());
        const cursor_home home(dm);
        dm.setkey();
        dm.setfieldvalue(tdrawrec::issue, start_issue);
        if (dm.gotokey())
            first = dm.recno();
    }
    zhb1sh_table = conversion_table(first > 0 ? indicator_values(code, first, rows) : std::vector<int32_t>());
    fill_conversion_grid(*sg_zhb1sh, zhb1sh_table, first, name);
}

int32_t Tf_fxd::zhb_kill_value(int32_t k, int32_t i, int32_t v) const
{
    // Works on the table as prepare_zhb1sh last left it, so an answer holds only until the
    // indicator or range is prepared again.
    return first_candidate(zhb1sh_table.chains_after(i, k), zhb1sh_table.levels(), k, v);
}

void Tf_fxd::fill_zhb1sh()
{
    const int32_t p1 = platform::str_to_int(cb_zhb1sh_param1->currentText());
    const int32_t p2 = platform::str_to_int(cb_zhb1sh_param2->currentText());
    const int32_t kill_width = platform::str_to_int(cb_zhb1sh_shwidth->currentText());
    const conversion_table& t = zhb1sh_table;
    const int32_t n = t.rows();

    platform::string_grid& g = *sg_shaccozhb1;
    // Beside the header and the n draws there are two closing rows. With 50 draws, rows 1 to 50
    // are draws, 51 is the forecast and 52 the accuracy.
    g.set_size(13, n + 3);
    g.clear_cells();
    g.set_fixed_cols(2);
    g.set_fixed_rows(1);
    // The indicator's name comes from the hidden grid, so the heading always names the indicator
    // the table was calculated for. Columns 7 to 12 get no heading.
    g.set_row_texts(0, {QStringLiteral("期数"), QStringLiteral("开奖号"), QStringLiteral("特别号"), sg_zhb1sh->cell(3, 0),
                        QStringLiteral("杀号"), QStringLiteral("是否正确"), QStringLiteral("杀号位置")});
    g.set_col_width(1, grid_text_width(&g, numbers_sample));
    g.set_col_width(4, kill_width);
    g.set_col_width(6, kill_width);
    // With no draws n - 1 would be -1, and the bar needs an upper end that is not below 0.
    pb_zhb1sh->setRange(0, std::max(0, n - 1));
    pb_zhb1sh->setValue(0);

    // The run paints the bar now and then, so a long back-test shows it moving.
    uint32_t painted = platform::tick_count();
    const std::vector<kill_row> kills = conversion_kills(t, p1, p2, [&](int32_t i) {
        pb_zhb1sh->setValue(std::min(i, n - 1));
        if (platform::tick_count() - painted >= 400) {
            // repaint() draws at once, whereas update() would wait for the event loop, which does
            // not run during the calculation. The interval keeps the painting from slowing the
            // run.
            pb_zhb1sh->repaint();
            painted = platform::tick_count();
        }
    });
    int32_t correct = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // Only the first four texts are copied. The previous pass has already written columns 4 to
        // 6 of this row, so set_row_texts must leave the cells after the given texts alone.
        g.set_row_texts(i, sg_zhb1sh->row_texts(i).mid(0, 4));
        const kill_row& k = kills[size_t(i - 1)];
        // What is derived from draw i applies to the next one and goes one row down. Of 50 draws,
        // the kills from draw 50 land in row 51, the forecast; row 1 has none.
        g.set_cell(4, i + 1, k.kills);
        g.set_cell(6, i + 1, k.levels);
        // The kills of draw i are judged by the indicator of draw i + 1. The last draw has no
        // successor, and the test on i keeps t.at from reading past the table.
        if (i < n && kill_row_correct(k, t.at(i + 1, 0))) {
            g.set_cell(5, i + 1, correct_text);
            ++correct;
        }
    }
    g.set_cell(0, n + 1, QStringLiteral("预测期"));
    g.set_cell(0, n + 2, QStringLiteral("正确率"));
    // Only n - 1 draws can be judged: 50 draws give 49 verdicts. The total is 0 for a single draw
    // and -1 for none, so kill_accuracy_text has to accept both.
    g.set_cell(5, n + 2, kill_accuracy_text(correct, n - 1));
    g.set_current(g.fixed_cols(), g.row_count() - 1);
    g.setFocus();
}
