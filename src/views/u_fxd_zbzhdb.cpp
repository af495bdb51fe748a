// The indicator puzzle page of the trend window: the lines of the current indicator set side by
// side, one column each, over a range of draws; and the commands that edit, create, load and
// make default the set files behind it.
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/u_zbzh_set.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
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
#include <QPushButton>

namespace {

const QString set_filter = QStringLiteral("指标组合格式文件(*.zbz)");

QStringList cell_width_items()
{
    QStringList out;
    // The second loop starts at 110, so 100 is offered once: 19 widths from 10 to 100 in steps of
    // 5, then 10 from 110 to 200 in steps of 10.
    for (int w = 10; w <= 100; w += 5)
        out << QString::number(w);
    for (int w = 110; w <= 200; w += 10)
        out << QString::number(w);
    return out;
}

} // namespace

// Measures in the grid's own cell font, so a column set to the result fits the text as the cells
// draw it.
int Tf_fxd::grid_text_width(platform::string_grid* grid, const QString& text)
{
    return platform::cell_text_width(grid->cell_font(), text);
}

// A list whose text is typed as well as chosen runs its change handler when an item is chosen
// or the typing is done, not at every key: half a number is no range to fill a table for.
void Tf_fxd::on_list_change(QComboBox* cb, void (Tf_fxd::*handler)())
{
    // QComboBox::activated comes from the user's choice and not from a change made in code, so
    // setting one of these lists by program fills nothing. It also comes when the same item is
    // chosen again.
    connect(cb, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
    if (QLineEdit* edit = cb->lineEdit())
        connect(edit, &QLineEdit::editingFinished, this, [this, handler, edit] {
            // editingFinished comes on Enter and again when the focus leaves. The flag is cleared
            // before the handler runs because fill_zbzhdb can end by moving the focus to the grid,
            // which would otherwise start a second fill for the same text.
            if (edit->isModified()) {
                edit->setModified(false);
                (this->*handler)();
            }
        });
}

// Needs ts_zbzhdb, cb_zbzh_from and cb_zbzh_to to exist already; the two lists are moved into the
// new group box. The grid and the box are under no layout of the page, so layout_zbzhdb has to
// place both.
void Tf_fxd::build_zbzhdb_page()
{
    sg_zbzhdb = new_painted_grid(ts_zbzhdb, "sg_zbzhdb");
    sg_zbzhdb->set_fixed_cols(2);

    gb_zbzhdb = new QGroupBox(ts_zbzhdb);
    gb_zbzhdb->setObjectName(QStringLiteral("gb_zbzhdb"));
    auto* row = new QHBoxLayout(gb_zbzhdb);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(cb_zbzh_from);
    row->addWidget(new QLabel(QStringLiteral("<=分析区域<="), gb_zbzhdb));
    row->addWidget(cb_zbzh_to);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("单元格宽度"), gb_zbzhdb));
    cb_zbzhdb_cellwidth = new platform::combo_box(gb_zbzhdb);
    cb_zbzhdb_cellwidth->setObjectName(QStringLiteral("cb_zbzhdb_cellwidth"));
    platform::set_editable(cb_zbzhdb_cellwidth, true, platform::typing::as_typed);
    // A typed width stays in the edit field and is not added to the list.
    cb_zbzhdb_cellwidth->setInsertPolicy(QComboBox::NoInsert);
    cb_zbzhdb_cellwidth->addItems(cell_width_items());
    platform::set_value(cb_zbzhdb_cellwidth, QStringLiteral("100"));
    cb_zbzhdb_cellwidth->setFixedWidth(70);
    row->addWidget(cb_zbzhdb_cellwidth);
    row->addSpacing(12);
    // Each row ties a button's member, object name, caption and click handler together, so a new
    // button needs one more row here and its declarations in the class.
    struct button_def {
        QPushButton* Tf_fxd::*button;
        const char* name;
        const char* caption;
        void (Tf_fxd::*click)();
    };
    static const button_def buttons[] = {
        {&Tf_fxd::b_zbzhdb_refresh, "b_zbzhdb_refresh", "刷新", &Tf_fxd::fill_zbzhdb},
        {&Tf_fxd::b_zbzhdb_set, "b_zbzhdb_set", "修改", &Tf_fxd::b_zbzhdb_setClick},
        {&Tf_fxd::b_saveas, "b_saveas", "创建", &Tf_fxd::b_saveasClick},
        {&Tf_fxd::b_load, "b_load", "载入", &Tf_fxd::b_loadClick},
        {&Tf_fxd::b_mr, "b_mr", "将当前组合设为默认", &Tf_fxd::b_mrClick},
    };
    for (const button_def& d : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), gb_zbzhdb);
        b->setObjectName(QString::fromLatin1(d.name));
        connect(b, &QPushButton::clicked, this, [this, click = d.click] { (this->*click)(); });
        row->addWidget(b);
        this->*d.button = b;
    }
    cb_zbzh_from->setFixedWidth(90);
    cb_zbzh_to->setFixedWidth(90);
    // Has to follow the last widget and the fixed widths: layout_zbzhdb reads the width and height
    // that the box gets here.
    gb_zbzhdb->adjustSize();
    for (QComboBox* cb : {cb_zbzhdb_cellwidth, cb_zbzh_from, cb_zbzh_to})
        on_list_change(cb, &Tf_fxd::fill_zbzhdb);
}

void Tf_fxd::layout_zbzhdb()
{
    const int left = sg_zbzhdb->x();
    // The grid takes what the box and 50 spare pixels leave, but at least 60. With a page 600 high
    // and a box of 50, the grid is 500 high and the box starts at 510.
    const int height = std::max(60, ts_zbzhdb->height() - gb_zbzhdb->height() - 50);
    sg_zbzhdb->setGeometry(left, sg_zbzhdb->y(), std::max(60, ts_zbzhdb->width() - 2 * left), height);
    gb_zbzhdb->move((ts_zbzhdb->width() - gb_zbzhdb->width()) / 2, height + 10);
}

void Tf_fxd::zbzhdb_zhb_resized(QObject* page)
{
    // A resize only moves things. The table is not filled again, since its column widths do not
    // depend on the page.
    if (page == ts_zbzhdb)
        layout_zbzhdb();
    else if (page == ts_zhb1 || page == TabSheet2)
        layout_zhb();
}

void Tf_fxd::ts_zbzhdbShow()
{
    layout_zbzhdb();
    fill_zbzhdb();
}

// Turns each line of the set into a column and a formula, sizes the table, then walks the draws
// from the start issue and writes one row per draw. It works from indicator_set_lines in memory
// and does not read the set file.
void Tf_fxd::fill_zbzhdb()
{
    // Everything typed is read before the table changes, so a bad number changes nothing.
    const int32_t cell_width = platform::str_to_int(cb_zbzhdb_cellwidth->currentText());
    // When the start list names no issue the table has no draw rows, and the issue text is then
    // not read as a number either.
    const int32_t rows = names_no_issue(cb_zbzh_from->count(), cb_zbzh_from->currentText())
                             ? 0
                             : range_rows(cb_zbzh_from->currentIndex(), cb_zbzh_to->currentIndex());
    const int32_t start_issue = rows > 0 ? platform::str_to_int(cb_zbzh_from->currentText()) : 0;

    std::vector<set_column> columns;
    for (const QString& line : indicator_set_lines)
        columns.push_back(interpret_set_line(line));
    // Runs parallel to columns: a line without a formula keeps its place as a null entry, so that
    // later values stay under their own headers.
    std::vector<formula_ptr> formulas;
    for (const set_column& c : columns)
        formulas.push_back(c.has_formula ? compile_formula(c.formula) : nullptr);

    platform::string_grid& g = *sg_zbzhdb;
    const int cols = int(columns.size()) + 2;
    // One row more for the header, two columns more for the issue and the drawn numbers: 5 lines
    // and 30 draws give 7 columns and 31 rows.
    g.set_size(cols, rows + 1);
    g.set_fixed_cols(2);
    g.set_fixed_rows(1);
    QStringList header{QStringLiteral("期数"), QStringLiteral("开奖号")};
    for (const set_column& c : columns)
        header << c.header;
    g.set_row_texts(0, header);
    g.set_col_width(1, grid_text_width(&g, QStringLiteral("01 02 03 04 05 06 07 |08 ")));
    for (int c = 2; c < cols; ++c)
        g.set_col_width(c, cell_width);
    // Without draws the table still shows the headers of the current set.
    if (rows == 0 || dm.isempty())
        return;

    bool failed = false;
    {
        // Its scope is this block, so it has ended before the message or the focus change below.
        const cursor_home home(dm);
        dm.setkey();
        dm.setfieldvalue(tdrawrec::issue, start_issue);
        dm.gotokey();
        QStringList texts;
        for (int32_t r = 1; r <= rows && !failed; ++r) {
            // Row 1 uses the record the key search found; later rows step on first. Starting at
            // record 98 of 100 with 5 rows asked, rows 1 to 3 are filled and the loop ends at row
            // 4.
            if (r > 1) {
                if (dm.recno() >= dm.recordcount())
                    break;
                dm.next();
            }
            const tdrawrec& d = dm.record(dm.recno());
            texts.clear();
            texts << QString::number(d[tdrawrec::issue]) << puzzle_numbers_text(d);
            for (const formula_ptr& f : formulas) {
                int32_t value = 0;
                if (!f) {
                    // An empty text fills the column of a line without a formula, which keeps the
                    // row as long as the header.
                    texts << QString();
                } else if (main_gs.calc(*f, value, dm)) {
                    texts << QString::number(value);
                } else {
                    failed = true;
                    break;
                }
            }
            // The draw at which a formula failed gets no partial row; the rows above it stay.
            if (!failed)
                g.set_row_texts(r, texts);
        }
    }
    if (failed) {
        platform::show_message(QStringLiteral("公式有误:") + main_gs.error);
        return;
    }
    // Selects the newest end of the range, in the first indicator column after the two fixed ones.
    g.set_current(g.fixed_cols(), g.row_count() - 1);
    g.setFocus();
}

// ---- the indicator-set files ----

bool Tf_fxd::write_indicator_set(const QString& path, const QStringList& lines)
{
    // A set file found unreadable is read again first; read now, the set in use takes it when it
    // is that file, and nothing is written over it.
    if (!platform::read_again_before_save(path, [&] {
            const std::optional<QStringList> read = read_indicator_set(path);
            if (read && path == indicator_set_path) {
                // The count must equal the number of lines, so wherever this page replaces the set
                // it assigns both.
                indicator_set_lines = *read;
                indicator_set_count = int32_t(read->size());
                fill_zbzhdb();
            }
        }))
        return false;
    const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save(indicator_set_bytes(lines));
    if (saved.ok())
        return true;
    platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                  QStringLiteral("指标组合没有保存"), QStringLiteral("再保存一次")},
                                 path, saved);
    return false;
}

void Tf_fxd::b_zbzhdb_setClick()
{
    // Taken only once the file holds it: a refused or failed write leaves the set as it was.
    if (const std::optional<QStringList> lines = edit_indicator_set(indicator_set_lines, true))
        if (write_indicator_set(indicator_set_path, *lines)) {
            indicator_set_lines = *lines;
            indicator_set_count = int32_t(lines->size());
        }
    // Runs after a cancel or a refused write too, and then shows the set still held in memory.
    fill_zbzhdb();
}

// Starts the editor with an empty list, not with the current set. Cancelling either dialog or
// failing to write returns before the set in memory is replaced.
void Tf_fxd::b_saveasClick()
{
    const QString chosen = platform::save_file_dialog(set_filter, QStringLiteral("保存指标组合"), exe_dir + QStringLiteral("save/"));
    if (chosen.isEmpty())
        return;
    const QString path = with_extension(chosen, QStringLiteral(".zbz"));
    const std::optional<QStringList> lines = edit_indicator_set({}, false);
    if (!lines)
        return;
    if (!write_indicator_set(path, *lines))
        return;
    indicator_set_lines = *lines;
    indicator_set_count = int32_t(lines->size());
    // From now on b_zbzhdb_setClick writes its edits to this new file.
    indicator_set_path = path;
    fill_zbzhdb();
}

void Tf_fxd::b_loadClick()
{
    const QString path = platform::open_file_dialog(set_filter, QStringLiteral("载入指标组合"), exe_dir + QStringLiteral("save/"));
    if (path.isEmpty())
        return;
    // The file is read whole before anything changes: one that cannot be read keeps the set.
    const std::optional<QStringList> lines = read_indicator_set(path);
    if (!lines) {
        platform::show_message(QStringLiteral("无法读取文件“") + path + QStringLiteral("”，指标组合没有改变。"));
        return;
    }
    indicator_set_path = path;
    indicator_set_lines = *lines;
    indicator_set_count = int32_t(lines->size());
    fill_zbzhdb();
}

// Writes a copy of the set in use. indicator_set_path stays as it is, so later edits still go to
// the file the set came from.
void Tf_fxd::b_mrClick() { write_indicator_set(exe_dir + QStringLiteral("database/zbzh.zbz"), indicator_set_lines); }
