// The red distribution page of the trend window: one row per draw, one column per main number,
// the drawn numbers as balls marked for consecutive numbers, repeats and diagonals, or coloured
// by their cold, warm or hot class before the draw; a selection row after the last draw.
#include "core/coldhot.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/application.h"
#include "platform/combo_box.h"
#include "platform/image_view.h"
#include "views/fbd_rules.h"
#include "views/u_coldhot.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// i_fbdMouseDown recognises the selection row by comparing this text with the cell in column 0, so
// both drawing modes have to write this very constant there.
const QString selection_text = QStringLiteral("选号区");
// Counts the two heading rows too, so at most 38 draws are drawn, in grid rows 2 to 39.
constexpr int32_t fbd_grid_rows = 40;

// An index past the end of the row counts as not selected, so a spare row shorter than the pool is
// read without leaving its bounds.
bool has_tag(const std::vector<t_s_cell>& row, size_t c) { return c < row.size() && row[c].tag == 1; }

} // namespace

// Creates the controls with provisional positions, since ts_fbdShow places them for the real size
// of the page. The scroll and mark handlers use fbd_grid without testing it, so the grid has to
// exist before one of their signals can arrive.
void Tf_fxd::build_fbd_page()
{
    i_fbd = new platform::image_view(ts_fbd);
    i_fbd->setObjectName(QStringLiteral("i_fbd"));
    i_fbd->setGeometry(8, 8, 600, 400);
    connect(i_fbd, &platform::image_view::mouse_pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) { i_fbdMouseDown(button, pos); });
    sb_fbd_v = new QScrollBar(Qt::Vertical, ts_fbd);
    sb_fbd_v->setObjectName(QStringLiteral("sb_fbd_v"));
    sb_fbd_v->setGeometry(612, 8, 17, 400);
    sb_fbd_h = new QScrollBar(Qt::Horizontal, ts_fbd);
    sb_fbd_h->setObjectName(QStringLiteral("sb_fbd_h"));
    sb_fbd_h->setGeometry(8, 410, 600, 17);
    connect(sb_fbd_v, &QScrollBar::valueChanged, this, [this] { sb_fbd_vChange(); });
    connect(sb_fbd_h, &QScrollBar::valueChanged, this, [this] { sb_fbd_hChange(); });

    gb_fbd = new QGroupBox(ts_fbd);
    gb_fbd->setObjectName(QStringLiteral("gb_fbd"));
    auto* row = new QHBoxLayout(gb_fbd);
    row->setContentsMargins(8, 4, 8, 4);
    rb_fbd_gl = new QRadioButton(QStringLiteral("关联分布"));
    rb_fbd_gl->setObjectName(QStringLiteral("rb_fbd_gl"));
    rb_fbd_gl->setChecked(true);
    rb_fbd_lwr = new QRadioButton(QStringLiteral("冷温热分布"));
    rb_fbd_lwr->setObjectName(QStringLiteral("rb_fbd_lwr"));
    cb_fbd = new platform::combo_box;
    cb_fbd->setObjectName(QStringLiteral("cb_fbd"));
    platform::set_editable(cb_fbd, true);
    // NoInsert keeps typed text from becoming an item. The marks are chosen from the current text,
    // not from the index, so draw_fbd_gl hands on whatever text stands here.
    cb_fbd->setInsertPolicy(QComboBox::NoInsert);
    cb_fbd->addItems({QStringLiteral("显示全部标识"), QStringLiteral("标识二个以上连号,重号,斜连号"),
                      QStringLiteral("标识三个以上连号,重号,斜连号"), QStringLiteral("取消标识")});
    cb_fbd->setCurrentIndex(0);
    b_fbd_lwr = new QPushButton(QStringLiteral("红号冷热设置   "));
    b_fbd_lwr->setObjectName(QStringLiteral("b_fbd_lwr"));
    // Disabled to match the association mode checked above; the mode handler below swaps the two
    // controls from then on.
    b_fbd_lwr->setEnabled(false);
    b_fbd_refresh = new QPushButton(QStringLiteral("更新"));
    b_fbd_refresh->setObjectName(QStringLiteral("b_fbd_refresh"));
    for (QWidget* w : std::initializer_list<QWidget*>{rb_fbd_gl, rb_fbd_lwr, cb_fbd, b_fbd_lwr, b_fbd_refresh})
        row->addWidget(w);
    // No layout holds the group box, so it takes its size here; ts_fbdShow uses that size to fit
    // the picture above it and to centre it.
    gb_fbd->adjustSize();

    connect(b_fbd_refresh, &QPushButton::clicked, this, [this] { draw_fbd(); });
    // Connected after the items and the start index are set, so filling the list draws nothing.
    connect(cb_fbd, &QComboBox::currentTextChanged, this, [this] { draw_fbd(); });
    // The mark choice belongs to the association mode, the cold/hot settings to the other.
    for (QRadioButton* mode : {rb_fbd_gl, rb_fbd_lwr})
        connect(mode, &QRadioButton::clicked, this, [this, mode] {
            // Both radio buttons share this handler, and a click on the button already checked
            // arrives here too and simply redraws.
            if (!mode->isChecked())
                return;
            b_fbd_lwr->setEnabled(mode == rb_fbd_lwr);
            cb_fbd->setEnabled(mode == rb_fbd_gl);
            draw_fbd();
        });
    connect(b_fbd_lwr, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_fbd_lwrClick(); }); });
}

// Works in a fixed order: size the picture, draw it, then set the bars from what the drawing left
// in the grid. The bars can't come first, because fbd_layout may only then choose the first row.
void Tf_fxd::ts_fbdShow()
{
    if (!fbd_grid || !i_fbd)
        return;
    const int left = i_fbd->x();
    // Example: a page 800 wide with left 8 and a bar of 17 gives 800 - 16 - 17 = 767. In the
    // height, the 50 covers 8 above the picture, 10 between the horizontal bar and the group box,
    // and 32 left free below the box. The floor of 100 keeps the picture usable on a tiny page.
    i_fbd->setGeometry(left, 8, std::max(100, ts_fbd->width() - 2 * left - sb_fbd_v->sizeHint().width()),
                       std::max(100, ts_fbd->height() - gb_fbd->height() - sb_fbd_h->sizeHint().height() - 50));
    i_fbd->fit_picture();
    // The horizontal bar goes back to its start below; the picture is drawn from there too, so
    // bar and picture agree.
    fbd_grid->scrollx = 1;
    // The click runs draw_fbd before it returns, so firstrow is settled when the vertical bar
    // reads it below.
    b_fbd_refresh->click();

    // setRange and setValue may emit valueChanged, whose handlers move the cursor and redraw. The
    // blockers hold that back until this method ends.
    const QSignalBlocker bv(sb_fbd_v), bh(sb_fbd_h);
    sb_fbd_v->setGeometry(i_fbd->x() + i_fbd->width(), i_fbd->y(), sb_fbd_v->sizeHint().width(), i_fbd->height());
    sb_fbd_v->setPageStep(10);
    // The bar's value is a record number counted from 1; the maximum of at least 1 keeps the range
    // valid for an empty table.
    sb_fbd_v->setRange(1, std::max(1, dm.recordcount()));
    sb_fbd_v->setValue(fbd_grid->firstrow);
    sb_fbd_h->setGeometry(i_fbd->x(), i_fbd->y() + i_fbd->height(), i_fbd->width(), sb_fbd_h->sizeHint().height());
    // Allows 30 pixels of scrolling past the right edge: a grid of 900 in a picture of 700 gives
    // the range 1 to 230. A grid that fits gets 1 to 1, so the bar can't move, and this value goes
    // unused.
    const int excess = fbd_grid->totalwidth - i_fbd->width() + 30;
    sb_fbd_h->setRange(1, fbd_grid->totalwidth > i_fbd->width() ? excess : 1);
    sb_fbd_h->setValue(1);
    sb_fbd_h->setSingleStep(10);
    sb_fbd_h->setPageStep(50);
    sb_fbd_h->setFocus();
    gb_fbd->move(i_fbd->x() + (i_fbd->width() - gb_fbd->width()) / 2, sb_fbd_h->y() + sb_fbd_h->height() + 10);
}

// The bar's value becomes both the cursor and the grid's first row: fbd_layout works from firstrow
// and falls back on the cursor when that row yields no start.
void Tf_fxd::sb_fbd_vChange()
{
    dm.setrecno(sb_fbd_v->value());
    fbd_grid->firstrow = sb_fbd_v->value();
    draw_fbd();
}

// Leaves firstrow alone, so the same draws appear, shifted sideways.
void Tf_fxd::sb_fbd_hChange()
{
    fbd_grid->scrollx = sb_fbd_h->value();
    draw_fbd();
}

// Repaints go through here, so the checked mode decides which drawing runs; the two modes share
// fbd_layout and fbd_paint as first and last step.
void Tf_fxd::draw_fbd()
{
    if (rb_fbd_gl->isChecked())
        draw_fbd_gl();
    else if (rb_fbd_lwr->isChecked())
        draw_fbd_lwr();
}

// Rebuilds headings, column formats and the two text columns, and returns the record number shown
// in grid row 2. It returns 0 for an empty table, with the headings ready to paint. Filling the
// number columns is left to the caller.
int32_t Tf_fxd::fbd_layout()
{
    t_s_grid& g = *fbd_grid;
    const bool association = rb_fbd_gl->isChecked();
    // Number n stands in column n + 1, after the issue and the drawn numbers. With red_max 33 the
    // last column is 34 and 35 columns are in use; the clamp keeps the pool between 1 and 40.
    const int32_t last_col = std::clamp(red_max, 1, 40) + 1;
    g.clearcells();
    g.groupcount = 1;
    g.groups[0] = {2, last_col};
    g.datarows = dm.recordcount();
    g.fixedrows = 2;
    g.fixedcols = 1;
    g.usedcols = last_col + 1;

    platform::canvas& pic = i_fbd->picture();
    const t_s_pen border{QColor(163, 204, 207), 2, platform::pen_style::solid};
    g.setcolwidth(0, 60);
    g.setcolwidth(1, pic.text_width(QStringLiteral("    01 02 03 04 05 06 | 07    ")));
    for (int32_t c = 0; c <= last_col; ++c) {
        if (c >= 2)
            g.setcolwidth(c, 20);
        g.setcolcolor(c, Qt::white);
        g.setcolvisible(c, true);
        g.setcolborders(c, border);
        g.setcolborderflag(c, c != 0);
        // Cells are reused between drawings, so merging, masking and the ball index are reset in
        // each row; otherwise traces of the previous mode or scroll position could show through.
        for (int32_t r = 0; r < g.rowcount; ++r) {
            t_s_cell& cell = g.cells(c, r);
            cell.merged = 0;
            cell.mergetarget = nullptr;
            cell.masked = 0;
            cell.ballindex = 0;
            if (c == 0)
                cell.font = {QString(), 10, Qt::black};
            else if (c == 1 && r == 0)
                cell.font = {QString(), 10, Qt::white};
            else if (c == 1)
                cell.font = {QString(), 9, association ? QColor(255, 0, 0) : QColor(65, 65, 65)};
            else
                cell.font = {QString(), 10, Qt::white};
        }
        if (c >= 1) {
            g.cells(c, 0).color = QColor(29, 108, 103);
            g.cells(c, 1).color = QColor(2, 122, 185);
        }
    }
    g.cells(1, 0).text = QStringLiteral("开奖号");
    g.cells(2, 0).text = QStringLiteral("开奖红号");
    g.mergecells(0, 2, last_col, g.cells(last_col, 0));
    for (int32_t n = 1; n + 1 <= last_col; ++n)
        g.cells(n + 1, 1).text = QString::number(n);

    g.setbounds({10, 10, pic.width() - 10, pic.height() - 10});
    // The headings are complete by now, so the callers can paint them alone when they receive 0.
    if (dm.isempty())
        return 0;
    int32_t first = fbd_first_shown(g.firstrow, dm.recordcount(), g.visiblerows);
    // A first row of 0 means none has been chosen; the computed one is stored so that ts_fbdShow
    // can put the scroll bar on it.
    if (g.firstrow == 0)
        g.firstrow = first;
    if (first == 0)
        first = dm.recno();  // a first row no longer stored: the drawing starts at the cursor

    const int32_t rows = std::min(g.visiblerows, fbd_grid_rows - 2);
    // Stops at the last record even if rows remain. Starting at record 95 of 100, k runs from 0 to
    // 5 and fills grid rows 2 to 7.
    for (int32_t k = 0; k < rows && first + k <= dm.recordcount(); ++k) {
        const tdrawrec& d = dm.record(first + k);
        const int32_t issue = d[tdrawrec::issue];
        g.cells(0, k + 2).text = issue == prediction_issue ? QStringLiteral("预测区") : QString::number(issue);
        QString text;
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            text += inttostr2(d[i]) + u' ';
        g.cells(1, k + 2).text = text + QStringLiteral("- ") + inttostr2(d[tdrawrec::blue]) + u' ';
    }
    return first;
}

// Shared last step of both modes. It leaves the cursor on the first draw shown, whatever the
// drawing did to it; the range test skips this when the layout returned 0.
void Tf_fxd::fbd_paint()
{
    fbd_grid->paint(i_fbd->picture());
    i_fbd->refresh();
    chart_repainted();
    if (fbd_first_ >= 1 && fbd_first_ <= dm.recordcount())
        dm.setrecno(fbd_first_);
}

namespace {

// A drawn or selected number's cell as a ball of strip cell `ball`.
void make_ball(t_s_cell& cell, int32_t n, uint8_t ball, uint8_t display_mode)
{
    cell.shape = 1;
    // display_mode sets two things apart: modes 0 and 1 mask the cell, modes 0 and 2 write the
    // number. Mode 1 therefore gives a masked ball without a number, and mode 2 a number without
    // the mask.
    cell.masked = display_mode <= 1 ? 1 : 0;
    cell.ballindex = ball;
    cell.tag = 1;
    cell.text = display_mode == 0 || display_mode == 2 ? inttostr2(n) : QString();
    cell.font.color = Qt::white;
}

} // namespace

// Builds a matrix of which numbers occur in which draw, derives the marks from it, and then turns
// drawn and selected numbers into balls. The marks for the whole matrix come first, because a
// number's mark depends on its neighbours.
void Tf_fxd::draw_fbd_gl()
{
    fbd_first_ = fbd_layout();
    t_s_grid& g = *fbd_grid;
    if (fbd_first_ == 0) {
        fbd_paint();
        return;
    }
    // Indexed by the number itself, so slot 0 stays unused and 40 is the highest number it can
    // take. The spare row is indexed by column, hence n + 1.
    std::array<uint8_t, 41> selected{};
    for (int32_t n = 1; n <= std::min(red_max, 40); ++n)
        selected[size_t(n)] = has_tag(g.sparerow, size_t(n + 1)) ? 1 : 0;
    const fbd_presence pr = build_fbd_presence(dm, fbd_first_, selected);
    fbd_matrix q{};
    calc_fbd_marks(pr.p, q, std::min(red_max, 40));
    const fbd_choice choice = fbd_choice_of(cb_fbd->currentText());

    const int32_t rows = std::min(g.visiblerows, fbd_grid_rows - 2);
    int32_t k = 0;
    for (; k < rows && fbd_first_ + k <= dm.recordcount(); ++k) {
        const tdrawrec& d = dm.record(fbd_first_ + k);
        // The matrix need not begin with the first draw on screen; first_row is where that draw
        // sits in it. With first_row 3, the draw at k = 2 has its marks in matrix row 5.
        const size_t t = size_t(pr.first_row + k);
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i) {
            const int32_t n = d[i];
            // A number outside the pool gets no ball, which also keeps the column and the index
            // into the marks within range.
            if (n >= 1 && n <= std::min(red_max, 40))
                make_ball(g.cells(n + 1, k + 2), n, fbd_strip_cell(choice, q[t][size_t(n)]), display_mode);
        }
    }
    const int32_t sel_row = k + 2;
    // The selection row appears only when the last record is on screen and a row is left. Five
    // draws put it in row 7; after 38 draws it would be row 40 and is left out.
    if (fbd_first_ + k > dm.recordcount() && sel_row < fbd_grid_rows) {
        // The selection lives in sparerow, which the mouse handler edits. It has to be brought
        // back for each drawing because fbd_layout has just rebuilt the cells.
        g.restorerow(sel_row);
        g.cells(0, sel_row).text = selection_text;
        for (int32_t n = 1; n <= std::min(red_max, 40); ++n) {
            t_s_cell& cell = g.cells(n + 1, sel_row);
            if (cell.tag == 1 && pr.selection_row > 0)
                make_ball(cell, n, fbd_strip_cell(choice, q[size_t(pr.selection_row)][size_t(n)]), display_mode);
            else
                cell.clear();
        }
    }
    fbd_paint();
}

// Works in two passes: each row first gets its numbers in class colours with the class kept in
// ballindex, then the drawn numbers become balls using that stored class.
void Tf_fxd::draw_fbd_lwr()
{
    fbd_first_ = fbd_layout();
    t_s_grid& g = *fbd_grid;
    if (fbd_first_ == 0) {
        fbd_paint();
        return;
    }
    const int32_t pool = std::min(red_max, 40);
    // Indexed by the value of lwr_class, so the order of the colours has to follow the order of
    // that enumeration.
    static const QColor class_colour[] = {QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0)};
    // Every number of a row in its class colour; the class is the one before that draw.
    auto colour_row = [&](int32_t row) {
        for (int32_t n = 1; n <= pool; ++n) {
            const auto in = [n](const tseqlist& l) {
                for (int32_t i = 1; i <= l.count(); ++i)
                    if (l.get(i) == n)
                        return true;
                return false;
            };
            // Hot is tested before cold, so a number in both lists would show as hot; one in
            // neither list is warm.
            const lwr_class k = in(hot_reds) ? lwr_class::hot : in(cold_reds) ? lwr_class::cold : lwr_class::warm;
            t_s_cell& cell = g.cells(n + 1, row);
            cell.text = inttostr2(n);
            cell.font.color = class_colour[size_t(k)];
            cell.ballindex = uint8_t(k);
        }
    };
    const int32_t rows = std::min(g.visiblerows, fbd_grid_rows - 2);
    int32_t k = 0;
    for (; k < rows && fbd_first_ + k <= dm.recordcount(); ++k) {
        const int32_t r = fbd_first_ + k;
        // At the first draw there is no draw before: its own window is taken.
        calc_lwr(dm.record(r > 1 ? r - 1 : r)[tdrawrec::issue], dm);
        // Has to come right after calc_lwr for the same row: colour_row reads the shared hot and
        // cold lists, and the next calculation replaces them. The row of record 50 is coloured
        // from the issue of record 49.
        colour_row(k + 2);
    }
    const int32_t sel_row = k + 2;
    const bool selection = fbd_first_ + k > dm.recordcount() && sel_row < fbd_grid_rows;
    if (selection) {
        g.restorerow(sel_row);
        g.cells(0, sel_row).text = selection_text;
        // The selection stands for the draw after the last one, so its classes are those at the
        // last record.
        calc_lwr(dm.record(dm.recordcount())[tdrawrec::issue], dm);
        // The restored cells may still be shaped as balls. They go back to plain numbers here, and
        // the last loop makes balls of the selected ones again with their class.
        for (int32_t n = 1; n <= pool; ++n)
            g.cells(n + 1, sel_row).shape = 0;
        colour_row(sel_row);
    }
    for (int32_t j = 0; j < k; ++j) {
        const tdrawrec& d = dm.record(fbd_first_ + j);
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            if (d[i] >= 1 && d[i] <= pool) {
                t_s_cell& cell = g.cells(d[i] + 1, j + 2);
                make_ball(cell, d[i], cell.ballindex, display_mode);
            }
    }
    if (selection)
        for (int32_t n = 1; n <= pool; ++n)
            if (has_tag(g.sparerow, size_t(n + 1))) {
                t_s_cell& cell = g.cells(n + 1, sel_row);
                make_ball(cell, n, cell.ballindex, display_mode);
            }
    fbd_paint();
}

// Sorts the click by place: outside the grid it does nothing, on a draw it highlights or opens the
// menu, and in the selection row it edits sparerow and redraws.
void Tf_fxd::i_fbdMouseDown(Qt::MouseButton button, const QPoint& pos)
{
    t_s_grid& g = *fbd_grid;
    const tcolrow at = g.cellat(pos);
    if (at.col < 0 || at.row < 0)
        return;
    const int32_t pool = std::min(red_max, 40);
    if (g.getcelltext(0, at.row) != selection_text) {
        if (button == Qt::LeftButton) {
            // The highlight is a record number, not a grid row, so it stays with its draw while
            // scrolling. With record 95 first, a click in grid row 4 highlights 97.
            g.hilite = fbd_first_ + at.row - 2;
            draw_fbd();
        } else if (button == Qt::RightButton) {
            popup_at(pm1, i_fbd, pos);
        }
        return;
    }
    // A right click anywhere in the selection row drops the whole selection.
    if (button == Qt::RightButton) {
        for (int32_t n = 1; n <= pool; ++n)
            g.sparerow[size_t(n + 1)].clear();
        draw_fbd();
        return;
    }
    // Columns 0 and 1 hold texts, and columns past pool + 1 hold no number.
    if (at.col < 2 || at.col > pool + 1)
        return;
    t_s_cell& spare = g.sparerow[size_t(at.col)];
    if (spare.tag == 1) {
        spare.clear();
    } else {
        int32_t selected = 0;
        for (int32_t n = 1; n <= pool; ++n)
            selected += has_tag(g.sparerow, size_t(n + 1)) ? 1 : 0;
        // Counted before the new number is added: a sixth is accepted, a seventh is ignored
        // without a message. Removing a number is not limited.
        if (selected >= 6)
            return;
        spare.tag = 1;
        spare.shape = 1;
        spare.text = inttostr2(at.col - 1);
    }
    draw_fbd();
}

// A cancelled dialog leaves cursor and picture alone. After a change the page is drawn again
// whichever mode is checked; the cold/hot mode recalculates its classes row by row, so it picks up
// the new settings.
void Tf_fxd::b_fbd_lwrClick()
{
    if (!edit_coldhot_settings(false))
        return;
    if (!dm.isempty())
        dm.last();
    draw_fbd();
}
