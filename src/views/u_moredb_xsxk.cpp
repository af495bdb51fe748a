// The pair co-occurrence page of the more-charts window: the range and threshold handlers, the
// count into the square matrix and the two pair lists, and its painting.
#include "core/shared_state.h"
#include "combination/u_zh.h"
#include "platform/combo_box.h"
#include "platform/canvas.h"
#include "platform/convert.h"
#include "platform/string_grid.h"
#include "views/fxd_rules.h"
#include "views/moredb_guard.h"
#include "views/u_moredb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Compared with the combo's whole text, so it has to match the list item exactly; any other text
// is converted as a number.
const QString all_draws = QStringLiteral("所有");

// The number of draws a "近" text stands for.
int32_t near_count(const QString& text) { return text == all_draws ? dm.recordcount() : platform::str_to_int(text); }

// Puts the cursor on an issue by key; an issue the store lacks leaves it where it was.
int32_t recno_by_key(const QString& issue)
{
    // The text is converted before the store is touched, so one that is no number ends the call
    // with the cursor unmoved.
    const int32_t key = platform::str_to_int(issue);
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, key);
    dm.gotokey();
    return dm.recno();
}

// Runs `handler` when an item is picked or a typed text is confirmed with Enter.
template <class H>
void on_combo_change(Tf_moredb* form, QComboBox* cb, H handler)
{
    // activated comes only from a choice of the user, so texts the program sets itself do not run
    // the handler.
    QObject::connect(cb, &QComboBox::activated, form, [form, handler] { platform::run_command([&] { (form->*handler)(); }); });
    if (cb->lineEdit())
        QObject::connect(cb->lineEdit(), &QLineEdit::returnPressed, form, [form, cb, handler] {
            // For a text that is in the list, Qt's own handling of Enter already emits activated;
            // running the handler here as well would count twice.
            if (cb->findText(cb->currentText()) < 0)
                platform::run_command([&] { (form->*handler)(); });
        });
}

} // namespace

void Tf_moredb::bind_xsxk_page()
{
    // With default drawing off, a cell shows just what sg_xsxkDrawCell paints from its text and
    // the two thresholds.
    sg_xsxk->set_default_drawing(false);
    sg_xsxk->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
        sg_xsxkDrawCell(c, col, row, rect);
    };
    connect(rb_xsxk_nearqs, &QRadioButton::clicked, this, [this] { platform::run_command([this] { rb_xsxk_nearqsClick(); }); });
    connect(rb_xsxk_self, &QRadioButton::clicked, this, [this] { platform::run_command([this] { rb_xsxk_selfClick(); }); });
    // valueChanged also fires when code moves the bar, which is why the other handlers block its
    // signals before they set it.
    connect(sb_xsxk, &QScrollBar::valueChanged, this, [this] { platform::run_command([this] { sb_xsxkChange(); }); });
    on_combo_change(this, combo_xsxk_nearqs, &Tf_moredb::combo_xsxk_nearqsChange);
    on_combo_change(this, cb_xsxk_from, &Tf_moredb::cb_xsxk_fromChange);
    on_combo_change(this, cb_xsxk_to, &Tf_moredb::cb_xsxk_toChange);
    on_combo_change(this, cb_xsxk_xs, &Tf_moredb::cb_xsxk_xsChange);
    on_combo_change(this, cb_xsxk_xk, &Tf_moredb::cb_xsxk_xkChange);
    connect(b_moredb_xsxk, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_moredb_xsxkClick(); }); });
}

// Fits the bar to the present history with its signals blocked, so that showing the page counts
// once, at the end, and not again for each change of the bar.
void Tf_moredb::ts_xsxkShow()
{
    layout_xsxk();
    {
        const QSignalBlocker b(sb_xsxk);
        sb_xsxk->setMaximum(std::max(1, dm.recordcount()));
        // Set after the maximum, because the bar cuts its value to its range: an N of 100 in a
        // history of 60 draws puts the bar at 60. A text that is no number falls back to 1.
        sb_xsxk->setValue(platform::str_to_int_def(combo_xsxk_nearqs->currentText() == all_draws
                                                       ? QString::number(dm.recordcount())
                                                       : combo_xsxk_nearqs->currentText(),
                                                   1));
    }
    calc_xsxk();
}

// Turns the chosen range into an end record and a number of draws, lets count_pairs fill
// xsxk_counts, and builds the matrix, the two lists and their captions from those counts. The
// cursor travels to find the range, so its place is noted first and restored at the end.
void Tf_moredb::calc_xsxk()
{
    // Every text is read before anything changes, so a text that is no number keeps the last result.
    const int32_t xs = platform::str_to_int(cb_xsxk_xs->currentText());
    const int32_t xk = platform::str_to_int(cb_xsxk_xk->currentText());
    const bool near = rb_xsxk_nearqs->isChecked();
    const int32_t near_n = near ? near_count(combo_xsxk_nearqs->currentText()) : 0;
    // An empty history lists no issue: boxes left empty then name no range, and nothing is
    // converted. A typed issue is still converted.
    const bool no_range = names_no_issue(cb_xsxk_from->count(), cb_xsxk_from->currentText()) &&
                          names_no_issue(cb_xsxk_to->count(), cb_xsxk_to->currentText());
    if (!near && !no_range) {
        // The results are dropped on purpose: the two conversions only make a bad issue text fail
        // here, before the lists are cleared. recno_by_key converts the texts again later.
        platform::str_to_int(cb_xsxk_from->currentText());
        platform::str_to_int(cb_xsxk_to->currentText());
    }
    lb_xsxk_xs->clear();
    lb_xsxk_xk->clear();
    // Kept for painting, which falls back on these values while a threshold box holds a text that
    // is no number.
    xsxk_xs_last = xs;
    xsxk_xk_last = xk;
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);

    int32_t end = 0, n = 0;
    if (!dm.isempty()) {
        if (near) {
            n = near_n;
            dm.last();
            end = dm.recno();
        } else {
            const int32_t f = recno_by_key(cb_xsxk_from->currentText());
            end = recno_by_key(cb_xsxk_to->currentText());
            // Both ends count: a start at record 11 and an end at record 20 give 10 draws.
            n = end - f + 1;
        }
    }
    // Reached for an empty store too, with end and n both 0, so the matrix and lists below are
    // still rebuilt.
    count_pairs(dm, end, n, xsxk_counts);

    platform::string_grid& g = *sg_xsxk;
    g.setUpdatesEnabled(false);
    // One row and column more than there are numbers, for the headers at index 0: numbers 1 to 35
    // would give a side of 36.
    const int side = int(red_max - red_min + 2);
    g.set_size(side, side);
    g.clear_cells();
    for (int32_t v = 1; v <= red_max; ++v) {
        g.set_cell(int(v), 0, QString::number(v));
        g.set_cell(0, int(v), QString::number(v));
    }
    // The second bound keeps the indices inside the count matrix should red_max exceed it.
    const int32_t top = std::min(red_max, pair_side - 1);
    // Only pairs with r below c are read, and each count is written to both mirrored cells. The
    // diagonal stays empty, which the painting shows in the neutral colour.
    for (int32_t c = 1; c <= top; ++c)
        for (int32_t r = 1; r < c; ++r) {
            const QString count = QString::number(xsxk_counts[size_t(c)][size_t(r)]);
            g.set_cell(int(c), int(r), count);
            g.set_cell(int(r), int(c), count);
        }
    const pair_lists lists = list_pairs(xsxk_counts, red_max, xs, xk);
    lb_xsxk_xs->addItems(lists.attract);
    lb_xsxk_xk->addItems(lists.repel);
    // A one-pixel canvas that is never shown; it lends its text measuring in the grid's font, so
    // columns and rows get the same width and the cells are square.
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    const int w = measure.text_width(QStringLiteral(" 01 "));
    for (int i = 0; i < side; ++i) {
        g.set_col_width(i, w);
        g.set_row_height(i, w);
    }
    l_xsxk_xs->setText(QStringLiteral("相生[") + QString::number(lists.attract.size()) + QStringLiteral("]"));
    l_xsxk_xk->setText(QStringLiteral("相克[") + QString::number(lists.repel.size()) + QStringLiteral("]"));
    if (side > 1)
        g.set_current(1, 1);
    g.setUpdatesEnabled(true);
    g.invalidate();
    g.setFocus();
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}

// The thresholds are read from the boxes at each painting, so a cell's colour follows the box and
// not the last count. Header cells and empty cells never reach that comparison.
void Tf_moredb::sg_xsxkDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    const QString text = sg_xsxk->cell(col, row);
    QColor fill = pair_neutral_colour;
    if (row == 0 || col == 0) {
        fill = pair_header_colour;
    } else if (!text.isEmpty()) {
        const int32_t xs = platform::str_to_int_def(cb_xsxk_xs->currentText().trimmed(), xsxk_xs_last);
        const int32_t xk = platform::str_to_int_def(cb_xsxk_xk->currentText().trimmed(), xsxk_xk_last);
        fill = pair_colour(text.toInt(), xs, xk);
    }
    paint_text_cell(c, rect, fill, Qt::black, text);
}

// The length label belongs to the self-chosen range, so it is cleared here. The controls are
// switched before the count, so they match the choice even if the count stops on a bad text.
void Tf_moredb::rb_xsxk_nearqsClick()
{
    l_xsxk->clear();
    cb_xsxk_from->setEnabled(false);
    cb_xsxk_to->setEnabled(false);
    combo_xsxk_nearqs->setEnabled(true);
    sb_xsxk->setEnabled(true);
    calc_xsxk();
}

void Tf_moredb::combo_xsxk_nearqsChange()
{
    const int32_t n = near_count(combo_xsxk_nearqs->currentText());
    {
        // The bar stops at the history's length; the combo keeps the N chosen, which counts
        // every draw of a shorter history and all N once it has grown.
        const QSignalBlocker quiet(sb_xsxk);
        // For 所有 the bar goes to its end; for a number it takes N, cut to the bar's range.
        sb_xsxk->setValue(combo_xsxk_nearqs->currentText() == all_draws ? sb_xsxk->maximum() : n);
    }
    calc_xsxk();
}

// Writes the bar's value into the combo as a plain number, so moving the bar replaces 所有, even at
// the bar's far end.
void Tf_moredb::sb_xsxkChange()
{
    {
        const QSignalBlocker b(combo_xsxk_nearqs);
        platform::set_value(combo_xsxk_nearqs, QString::number(sb_xsxk->value()));
    }
    calc_xsxk();
}

// Finds both ends by moving the shared cursor and puts it back before writing the text. With an
// empty store the label stays as it was.
void Tf_moredb::xsxk_self_label()
{
    if (dm.isempty())
        return;
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.fieldvalue(tdrawrec::issue);
    const int32_t f = recno_by_key(cb_xsxk_from->currentText());
    const int32_t e = recno_by_key(cb_xsxk_to->currentText());
    dm.return_to(home_recno, home_issue);
    l_xsxk->setText(QStringLiteral("共") + QString::number(e - f + 1) + QStringLiteral("期"));
}

void Tf_moredb::rb_xsxk_selfClick()
{
    cb_xsxk_from->setEnabled(true);
    cb_xsxk_to->setEnabled(true);
    combo_xsxk_nearqs->setEnabled(false);
    sb_xsxk->setEnabled(false);
    xsxk_self_label();
    calc_xsxk();
}

void Tf_moredb::cb_xsxk_fromChange()
{
    xsxk_self_label();
    calc_xsxk();
}

void Tf_moredb::cb_xsxk_toChange() { cb_xsxk_fromChange(); }
void Tf_moredb::cb_xsxk_xsChange() { calc_xsxk(); }
void Tf_moredb::cb_xsxk_xkChange() { calc_xsxk(); }

void Tf_moredb::b_moredb_xsxkClick()
{
    // The button has no effect as long as the window behind f_zh has not been created.
    if (f_zh)
        f_zh->addforselfcond();
}
