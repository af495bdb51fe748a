/*
 * Draws a table of text cells with header rows and columns that stay put while the rest scrolls by
 * whole cells. Each axis turns cell sizes into running offsets, from which scrolling, hit testing
 * and painting work. A change of size or count marks the axis dirty and ends in relayout(), which
 * puts the scroll position and current cell back in range and sets the bars. Bars, wheel and keys
 * go through set_left_col(), set_top_row() and move_current(). Painting draws into canvas_ and
 * copies it to the viewport. Texts lie row by row in texts_ unless source_ supplies them.
 */
#include "platform/string_grid.h"
#include "platform/cell_text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {

const QColor fixed_face(240, 240, 240);
const QColor fixed_line(160, 160, 160);
const QColor data_line(208, 208, 208);
// highlight_colour() and highlight_text_colour() hand out this pair, so a change here also reaches
// handlers that draw with them.
const QColor highlight(0, 120, 215);
const QColor highlight_text(255, 255, 255);

} // namespace

// start gets one entry more than size: start[i] is where cell i begins, and the last entry is the
// length of the whole axis. Extents of 65, 65 and 40 give 0, 65, 130, 170. The binary searches
// below rely on these offsets not decreasing.
void string_grid::axis::rebuild(int line) const
{
    start.resize(size.size() + 1);
    start[0] = 0;
    for (size_t i = 0; i < size.size(); ++i)
        start[i + 1] = start[i] + extent(int(i), line);
    dirty = false;
}

string_grid::string_grid(QWidget* parent)
    : QAbstractScrollArea(parent)
    , canvas_(std::make_unique<canvas>(1, 1))
{
    x_.size.assign(cols_, default_col_width_);
    y_.size.assign(rows_, default_row_height_);
    texts_.resize(size_t(cols_) * rows_);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent() fills the whole area it is given, so Qt need not clear the viewport first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Without tracking, Qt sends move events only while a button is down, and mouse_moved would
    // miss plain hovering.
    viewport()->setMouseTracking(true);
    // The bars count columns and rows, not pixels, so a single step is one cell.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    relayout();
}

string_grid::~string_grid() = default;

// ---- sizes ------------------------------------------------------------------------------------

int string_grid::fixed_cols() const { return std::clamp(fixed_cols_, 0, std::max(0, cols_ - 1)); }
// Like fixed_cols(), this leaves at least one row to scroll: one header row asked for gives 0 in a
// grid of one row and 1 in a grid of two. The number asked for stays in fixed_rows_, so it takes
// effect again once rows are added.
int string_grid::fixed_rows() const { return std::clamp(fixed_rows_, 0, std::max(0, rows_ - 1)); }

// Must run while cols_ and rows_ still hold the old size, since the old texts are found by them.
void string_grid::resize_texts(int cols, int rows)
{
    rows = stored_rows(rows);
    // Rows lie one after another, so with the same column count the kept texts stay at their
    // index.
    if (cols == cols_) {
        texts_.resize(size_t(cols) * rows);
        return;
    }
    // Another column count shifts the rows: from 3 to 5 columns, the first cell of row 1 goes from
    // index 3 to index 5.
    std::vector<QString> moved(size_t(cols) * rows);
    const int keep_c = std::min(cols, cols_), keep_r = std::min(rows, stored_rows(rows_));
    for (int r = 0; r < keep_r; ++r)
        for (int c = 0; c < keep_c; ++c)
            moved[size_t(r) * cols + c] = std::move(texts_[size_t(r) * cols_ + c]);
    texts_.swap(moved);
}

void string_grid::set_size(int cols, int rows)
{
    cols = std::max(0, cols);
    rows = std::max(0, rows);
    if (cols == cols_ && rows == rows_)
        return;
    resize_texts(cols, rows);
    cols_ = cols;
    rows_ = rows;
    // Cells that stay keep their own width or height; only added ones get the default.
    x_.size.resize(cols, default_col_width_);
    y_.size.resize(rows, default_row_height_);
    x_.dirty = y_.dirty = true;
    relayout();
}

void string_grid::set_col_count(int n) { set_size(n, rows_); }
void string_grid::set_row_count(int n) { set_size(cols_, n); }

void string_grid::set_fixed_cols(int n)
{
    fixed_cols_ = std::max(0, n);
    relayout();
}

void string_grid::set_fixed_rows(int n)
{
    fixed_rows_ = std::max(0, n);
    relayout();
}

void string_grid::set_default_col_width(int w)
{
    default_col_width_ = w;
    // This also overwrites widths that were set for single columns.
    x_.size.assign(cols_, w);
    x_.dirty = true;
    relayout();
}

void string_grid::set_default_row_height(int h)
{
    default_row_height_ = h;
    y_.size.assign(rows_, h);
    y_.dirty = true;
    relayout();
}

int string_grid::col_width(int col) const { return col >= 0 && col < cols_ ? x_.size[col] : default_col_width_; }
int string_grid::row_height(int row) const { return row >= 0 && row < rows_ ? y_.size[row] : default_row_height_; }

void string_grid::set_col_width(int col, int w)
{
    if (col < 0 || col >= cols_ || x_.size[col] == w)
        return;
    x_.size[col] = w;
    x_.dirty = true;
    relayout();
}

void string_grid::set_row_height(int row, int h)
{
    if (row < 0 || row >= rows_ || y_.size[row] == h)
        return;
    y_.size[row] = h;
    y_.dirty = true;
    relayout();
}

void string_grid::set_grid_line_width(int w)
{
    line_ = std::max(0, w);
    // The offsets are reckoned with the line width, so those of both axes are stale now.
    x_.dirty = y_.dirty = true;
    relayout();
}

// ---- texts ------------------------------------------------------------------------------------

QString string_grid::text_at(int c, int r) const
{
    // The range is not checked here: c and r must lie inside the grid, which the callers see to.
    return stored(r) ? texts_[size_t(r) * cols_ + c] : source_(c, r);
}

QString string_grid::cell(int col, int row) const
{
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return QString();
    return text_at(col, row);
}

void string_grid::set_cell(int col, int row, const QString& text)
{
    // A row that the source answers for has no place in texts_, so setting its text does nothing.
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_ || !stored(row))
        return;
    texts_[size_t(row) * cols_ + col] = text;
    viewport()->update();
}

QStringList string_grid::row_texts(int row) const
{
    QStringList out;
    if (row < 0 || row >= rows_)
        return out;
    out.reserve(cols_);
    for (int c = 0; c < cols_; ++c)
        out.append(text_at(c, row));
    return out;
}

void string_grid::set_row_texts(int row, const QStringList& texts)
{
    if (row < 0 || row >= rows_ || !stored(row))
        return;
    // A short list leaves the cells after its end as they are, and surplus texts are dropped.
    const int n = std::min<int>(cols_, int(texts.size()));
    for (int c = 0; c < n; ++c)
        texts_[size_t(row) * cols_ + c] = texts[c];
    viewport()->update();
}

QStringList string_grid::col_texts(int col) const
{
    QStringList out;
    if (col < 0 || col >= cols_)
        return out;
    out.reserve(rows_);
    // Rows of the text source are fetched one call each, so this is costly on a long grid.
    for (int r = 0; r < rows_; ++r)
        out.append(text_at(col, r));
    return out;
}

void string_grid::set_col_texts(int col, const QStringList& texts)
{
    if (col < 0 || col >= cols_)
        return;
    const int n = std::min<int>(stored_rows(rows_), int(texts.size()));
    for (int r = 0; r < n; ++r)
        texts_[size_t(r) * cols_ + col] = texts[r];
    viewport()->update();
}

void string_grid::clear_cells()
{
    // Only stored texts are emptied; rows of the text source go on showing what it returns.
    for (QString& t : texts_)
        t.clear();
    viewport()->update();
}

void string_grid::set_text_source(int first_row, text_source_fn source)
{
    // The stored rows are laid out anew for the new split; those kept by both keep their texts.
    const int cols = cols_;
    std::vector<QString> kept = std::move(texts_);
    // Counted before the source changes, because the split between stored and supplied rows
    // changes with it.
    const int kept_rows = stored_rows(rows_);
    source_ = std::move(source);
    source_from_ = std::max(0, first_row);
    texts_.assign(size_t(cols) * stored_rows(rows_), QString());
    // Columns are the same on both sides, so the common rows are one leading run. With 4 columns,
    // going from 10 stored rows to 1 moves the first 4 of 40 texts.
    const size_t keep = std::min(texts_.size(), size_t(cols) * kept_rows);
    std::move(kept.begin(), kept.begin() + ptrdiff_t(keep), texts_.begin());
    viewport()->update();
}

// ---- geometry ---------------------------------------------------------------------------------

int string_grid::view_width() const { return viewport()->width(); }
int string_grid::view_height() const { return viewport()->height(); }

// The furthest the axis may scroll: the smallest first index from which the rest, up to count,
// fits beside the headers. With one header, 10 cells of 65 each and a view of 300, 235 pixels are
// left, so the start wanted is 650 - 235 = 415. Cell 6 starts at 390 and cell 7 at 455, so the
// answer is 7. It is never below fixed, which the clamps in relayout() need.
int string_grid::max_first(const axis& a, int fixed, int count, int view) const
{
    if (count <= fixed)
        return fixed;
    // The result is dropped: the call brings start up to date before it is read directly.
    a.offset(0, line_);
    const int avail = view - a.start[fixed];
    const int want = a.start[count] - avail;
    // The first index whose span from it to the end fits; the last one when even it does not.
    const auto it = std::lower_bound(a.start.begin() + fixed, a.start.begin() + count, want);
    return std::clamp(int(it - a.start.begin()), fixed, count - 1);
}

// The cell from `from` up to count - 1 that holds pos, a position along the unscrolled axis; -1
// when pos lies outside them.
int string_grid::first_at(const axis& a, int from, int count, int pos) const
{
    a.offset(0, line_);
    if (from >= count || pos < a.start[from] || pos >= a.start[count])
        return -1;
    // The first start beyond pos belongs to the next cell, hence the - 1. With starts 0, 65 and
    // 130, position 64 gives cell 0 and 65 gives cell 1.
    const auto it = std::upper_bound(a.start.begin() + from, a.start.begin() + count + 1, pos);
    return int(it - a.start.begin()) - 1;
}

int string_grid::visible_col_count() const
{
    if (left_col_ >= cols_)
        return 0;
    x_.offset(0, line_);
    // The right edge of the view, in unscrolled coordinates. With a view of 300, one header and
    // columns of 65 each and left_col_ 1, it is 300 - 65 + 65 = 300. The ends 130, 195 and 260 lie
    // within it and 325 does not, so three columns count. One cut off by the edge is left out.
    const int limit = view_width() - x_.start[fixed_cols()] + x_.start[left_col_];
    const auto first = x_.start.begin() + left_col_ + 1;
    const int n = int(std::upper_bound(first, x_.start.begin() + cols_ + 1, limit) - first);
    // A column wider than the view still counts as one, so paging always moves on.
    return std::max(1, n);
}

int string_grid::visible_row_count() const
{
    if (top_row_ >= rows_)
        return 0;
    y_.offset(0, line_);
    const int limit = view_height() - y_.start[fixed_rows()] + y_.start[top_row_];
    const auto first = y_.start.begin() + top_row_ + 1;
    const int n = int(std::upper_bound(first, y_.start.begin() + rows_ + 1, limit) - first);
    return std::max(1, n);
}

QRect string_grid::cell_rect(int col, int row) const
{
    if (col < 0 || col >= cols_ || row < 0 || row >= rows_)
        return QRect();
    const int fc = fixed_cols(), fr = fixed_rows();
    // Cells scrolled away behind the headers have no rectangle; callers see an empty one.
    if ((col >= fc && col < left_col_) || (row >= fr && row < top_row_))
        return QRect();
    // A negative size hides the whole column or row, and painting skips it too.
    if (x_.size[col] < 0 || y_.size[row] < 0)
        return QRect();
    // Headers sit at their own offset. A scrolled column starts where the headers end, plus its
    // distance from left_col_.
    const int x = col < fc ? x_.offset(col, line_) : x_.offset(fc, line_) + x_.offset(col, line_) - x_.offset(left_col_, line_);
    const int y = row < fr ? y_.offset(row, line_) : y_.offset(fr, line_) + y_.offset(row, line_) - y_.offset(top_row_, line_);
    if (x >= view_width() || y >= view_height())
        return QRect();
    return QRect(x, y, x_.size[col], y_.size[row]);
}

// The reverse of cell_rect(), worked out for each axis alone, so one index can be -1 while the
// other is valid. Past the headers the point is turned back into an unscrolled position: with one
// header, columns of 65 and left_col_ 4, x = 100 becomes 100 - 65 + 260 = 295, which lies in
// column 4.
void string_grid::mouse_to_cell(const QPoint& p, int& col, int& row) const
{
    const int fc = fixed_cols(), fr = fixed_rows();
    const int fw = x_.offset(fc, line_), fh = y_.offset(fr, line_);
    if (p.x() < 0)
        col = -1;
    else if (p.x() < fw)
        col = first_at(x_, 0, fc, p.x());
    else
        col = first_at(x_, left_col_, cols_, p.x() - fw + x_.offset(left_col_, line_));
    if (p.y() < 0)
        row = -1;
    else if (p.y() < fh)
        row = first_at(y_, 0, fr, p.y());
    else
        row = first_at(y_, top_row_, rows_, p.y() - fh + y_.offset(top_row_, line_));
}

QPoint string_grid::mouse_to_cell(const QPoint& p) const
{
    int c = -1, r = -1;
    mouse_to_cell(p, c, r);
    return QPoint(c, r);
}

// ---- current cell and scrolling ---------------------------------------------------------------

void string_grid::relayout()
{
    // Every change of size or count ends here. The scroll position and current cell are put back
    // in range directly, so neither scrolled nor cell_selected is sent and can_select is not
    // asked.
    const int fc = fixed_cols(), fr = fixed_rows();
    left_col_ = std::clamp(left_col_, fc, max_first(x_, fc, cols_, view_width()));
    top_row_ = std::clamp(top_row_, fr, max_first(y_, fr, rows_, view_height()));
    col_ = std::clamp(col_, fc, std::max(fc, cols_ - 1));
    row_ = std::clamp(row_, fr, std::max(fr, rows_ - 1));
    update_scroll_bars();
    viewport()->update();
}

void string_grid::update_scroll_bars()
{
    // Changing a bar calls scrollContentsBy() at once, while the other bar may still hold its old
    // value. The flag keeps that value from being taken as a scroll by the user.
    syncing_bars_ = true;
    const int fc = fixed_cols(), fr = fixed_rows();
    QScrollBar* h = horizontalScrollBar();
    // The range comes before the value, because a bar clamps its value to the range it has at that
    // moment.
    h->setRange(fc, max_first(x_, fc, cols_, view_width()));
    h->setPageStep(std::max(1, visible_col_count()));
    h->setValue(left_col_);
    QScrollBar* v = verticalScrollBar();
    v->setRange(fr, max_first(y_, fr, rows_, view_height()));
    v->setPageStep(std::max(1, visible_row_count()));
    v->setValue(top_row_);
    syncing_bars_ = false;
}

void string_grid::set_left_col(int col)
{
    const int fc = fixed_cols();
    col = std::clamp(col, fc, max_first(x_, fc, cols_, view_width()));
    if (col == left_col_)
        return;
    // The signal goes out last, when the position and the bars agree, so a handler can read or
    // scroll the grid.
    left_col_ = col;
    update_scroll_bars();
    viewport()->update();
    Q_EMIT scrolled(left_col_, top_row_);
}

void string_grid::set_top_row(int row)
{
    const int fr = fixed_rows();
    row = std::clamp(row, fr, max_first(y_, fr, rows_, view_height()));
    if (row == top_row_)
        return;
    top_row_ = row;
    update_scroll_bars();
    viewport()->update();
    Q_EMIT scrolled(left_col_, top_row_);
}

// Scrolls no further than needed. A cell before the view becomes the first one. For a cell past
// the end, max_first() is asked as if the axis ended with that cell, which makes it the last one
// fully shown: with a view of 300, one header and columns of 65, column 5 brings left_col_ to 3.
// Header cells scroll nothing.
void string_grid::scroll_into_view(int c, int r)
{
    if (c >= fixed_cols() && c < cols_) {
        if (c < left_col_)
            set_left_col(c);
        else if (c >= left_col_ + visible_col_count())
            set_left_col(max_first(x_, fixed_cols(), c + 1, view_width()));
    }
    if (r >= fixed_rows() && r < rows_) {
        if (r < top_row_)
            set_top_row(r);
        else if (r >= top_row_ + visible_row_count())
            set_top_row(max_first(y_, fixed_rows(), r + 1, view_height()));
    }
}

// The one way by which input and set_current() change the current cell. Targets outside the grid
// are clamped to its data cells, so callers may pass col_ - 1 or row_ + page unchecked.
void string_grid::move_current(int c, int r, bool scroll)
{
    const int fc = fixed_cols(), fr = fixed_rows();
    if (cols_ <= fc || rows_ <= fr)
        return;
    c = std::clamp(c, fc, cols_ - 1);
    r = std::clamp(r, fr, rows_ - 1);
    // Staying on the same cell asks no permission and sends no signal, but may still scroll it
    // back into view.
    if (c == col_ && r == row_) {
        if (scroll)
            scroll_into_view(c, r);
        return;
    }
    // A refusal leaves the current cell as it was and does not scroll to the refused one.
    if (can_select && !can_select(c, r))
        return;
    // Both members are set before any signal, so handlers of scrolled, which can come first, and
    // of cell_selected see the new cell.
    col_ = c;
    row_ = r;
    if (scroll)
        scroll_into_view(c, r);
    viewport()->update();
    Q_EMIT cell_selected(c, r);
}

void string_grid::set_current(int col, int row) { move_current(col, row, true); }

void string_grid::set_row_select(bool on)
{
    row_select_ = on;
    viewport()->update();
}

// ---- painting ---------------------------------------------------------------------------------

void string_grid::set_default_drawing(bool on)
{
    default_drawing_ = on;
    viewport()->update();
}

void string_grid::set_background(const QColor& c)
{
    background_ = c;
    viewport()->update();
}

void string_grid::set_cell_font(const font_t& f)
{
    cell_font_ = f;
    viewport()->update();
}

void string_grid::invalidate_cell(int col, int row)
{
    // The rectangle of a cell leaves out the lines at its right and bottom, so they are added for
    // the repaint.
    const QRect r = cell_rect(col, row);
    if (!r.isEmpty())
        viewport()->update(r.adjusted(0, 0, line_, line_));
}

QColor string_grid::highlight_colour() { return highlight; }
QColor string_grid::highlight_text_colour() { return highlight_text; }

// A header cell is never selected or focused. With row selection the whole current row is
// selected, but only the current cell carries the focus.
unsigned string_grid::state_of(int c, int r) const
{
    if (c < fixed_cols() || r < fixed_rows())
        return state_fixed;
    unsigned s = 0;
    if (r == row_ && (row_select_ || c == col_))
        s |= state_selected;
    if (r == row_ && c == col_ && hasFocus())
        s |= state_focused;
    return s;
}

void string_grid::default_draw(int c, int r, const QRect& rect, unsigned state)
{
    canvas& cv = *canvas_;
    // With row selection the row is lit whether or not the grid has the focus. Otherwise the
    // current cell is lit only without the focus; with it, the cell stays white and gets the
    // dotted frame below.
    const bool lit = (state & state_selected) && (row_select_ || !(state & state_focused));
    cv.pen.style = pen_style::clear;
    cv.brush.style = brush_style::solid;
    cv.brush.color = (state & state_fixed) ? fixed_face : lit ? highlight : Qt::white;
    cv.fill_rect(rect);
    const QString text = text_at(c, r);
    if (!text.isEmpty()) {
        cv.brush.style = brush_style::clear;
        if (lit)
            cv.font.color = highlight_text;
        cell_text(cv, rect, rect.left() + 2, rect.top() + 2, text);
    }
    if ((state & state_focused) && !row_select_) {
        cv.brush.style = brush_style::clear;
        cv.pen = pen_t{QColor(0, 0, 0), 1, pen_style::dot};
        // QRect::right() is the last pixel inside, so the + 1 gives the outer edge: left 10 and
        // width 64 have right() 73, and 74 is passed.
        cv.rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    }
}

void string_grid::draw_one(int c, int r, const QRect& rect)
{
    canvas& cv = *canvas_;
    const unsigned state = state_of(c, r);
    if (line_ > 0) {
        cv.pen.style = pen_style::clear;
        cv.brush = brush_t{(state & state_fixed) ? fixed_line : data_line, brush_style::solid};
        // The right line runs down through the corner and the bottom line stops short of it, so
        // the corner is filled once.
        cv.fill_rect(QRect(rect.right() + 1, rect.top(), line_, rect.height() + line_));
        cv.fill_rect(QRect(rect.left(), rect.bottom() + 1, rect.width(), line_));
    }
    // Without a handler the default drawing is done even when it is switched off, so cells do not
    // stay blank.
    if (default_drawing_ || !on_draw_cell) {
        cv.pen = pen_t{};
        cv.brush = brush_t{};
        cv.font = cell_font_;
        default_draw(c, r, rect, state);
    }
    if (on_draw_cell) {
        // Pen, brush and font are set anew so that nothing from the default drawing reaches the
        // handler. It runs second and draws over that.
        cv.pen = pen_t{};
        cv.brush = brush_t{};
        cv.font = cell_font_;
        on_draw_cell(cv, c, r, rect, state);
    }
}

void string_grid::make_canvas_fit()
{
    // An empty viewport still gets a canvas of one pixel.
    const int w = std::max(1, view_width()), h = std::max(1, view_height());
    if (canvas_->width() != w || canvas_->height() != h)
        canvas_->set_size(w, h);
}

void string_grid::paint_cells(const QRect& area)
{
    canvas& cv = *canvas_;
    // The background goes down first, since the space beyond the last row and column belongs to no
    // cell.
    cv.pen.style = pen_style::clear;
    cv.brush = brush_t{background_, brush_style::solid};
    cv.fill_rect(area);
    if (cols_ == 0 || rows_ == 0)
        return;
    // The cells past the edge the bars reach are this grid's own business, told to text checks.
    const auto bar_reaches = [](const QScrollBar* b, Qt::ScrollBarPolicy policy) {
        return policy != Qt::ScrollBarAlwaysOff && b->maximum() > b->minimum();
    };
    Qt::Orientations scrolls;
    if (bar_reaches(horizontalScrollBar(), horizontalScrollBarPolicy()))
        scrolls |= Qt::Horizontal;
    if (bar_reaches(verticalScrollBar(), verticalScrollBarPolicy()))
        scrolls |= Qt::Vertical;
    // Must stay a named local, so that it lasts until all cells below are drawn.
    const text_scroll_scope scrolled(scrolls, QSize(view_width() - x_.offset(fixed_cols(), line_),
                                                    view_height() - y_.offset(fixed_rows(), line_)));

    // The cells on screen along each axis, as (index, position): headers first, then the
    // scrolled ones from left_col/top_row up to the edge.
    struct span {
        int index, pos, size;
    };
    // lo and hi bound the area to repaint, hi not included. Cells wholly outside it are left out,
    // so a small repaint draws few cells.
    auto spans = [this](const axis& a, int fixed, int first, int count, int view, int lo, int hi) {
        std::vector<span> fixed_part, scrolled;
        for (int i = 0; i < fixed; ++i) {
            const int pos = a.offset(i, line_);
            if (a.size[i] >= 0 && pos < view && pos + a.size[i] + line_ > lo && pos < hi)
                fixed_part.push_back({i, pos, a.size[i]});
        }
        // What turns an unscrolled offset into a place on screen: with one header, cells of 65 and
        // first 4, it is 65 - 260 = -195, so cell 4 lands at 65, right after the header.
        const int base = a.offset(fixed, line_) - a.offset(first, line_);
        for (int i = first; i < count; ++i) {
            const int pos = base + a.offset(i, line_);
            // Later cells start no earlier, so the loop can end here and its cost does not grow
            // with the length of the grid.
            if (pos >= view || pos >= hi)
                break;
            if (a.size[i] >= 0 && pos + a.size[i] + line_ > lo)
                scrolled.push_back({i, pos, a.size[i]});
        }
        return std::pair{fixed_part, scrolled};
    };
    const auto [fcols, scols] = spans(x_, fixed_cols(), left_col_, cols_, view_width(), area.left(), area.right() + 1);
    const auto [frows, srows] = spans(y_, fixed_rows(), top_row_, rows_, view_height(), area.top(), area.bottom() + 1);

    // Scrolled cells first, headers last: whatever a handler draws beyond its own cell never
    // lands on the headers.
    auto paint_block = [&](const std::vector<span>& rs, const std::vector<span>& cs) {
        for (const span& r : rs)
            for (const span& c : cs)
                draw_one(c.index, r.index, QRect(c.pos, r.pos, c.size, r.size));
    };
    paint_block(srows, scols);
    paint_block(frows, scols);
    paint_block(srows, fcols);
    paint_block(frows, fcols);
}

void string_grid::paintEvent(QPaintEvent* e)
{
    make_canvas_fit();
    // Kept within the canvas, as only this part is redrawn and copied; pixels elsewhere in it may
    // be out of date.
    const QRect area = e->rect() & QRect(0, 0, canvas_->width(), canvas_->height());
    paint_cells(area);
    QPainter p(viewport());
    p.drawImage(area.topLeft(), canvas_->image(), area);
}

QImage string_grid::render_to_image()
{
    make_canvas_fit();
    // The whole canvas is redrawn because earlier paints may have covered only parts of it. The
    // copy keeps later paints from changing the returned image.
    paint_cells(QRect(0, 0, canvas_->width(), canvas_->height()));
    return canvas_->image().copy();
}

// ---- events -----------------------------------------------------------------------------------

void string_grid::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The size of the view decides how far the grid can scroll and how long a page is.
    relayout();
}

void string_grid::scrollContentsBy(int, int)
{
    // The base class is not called: the bars hold cell indexes, and its pixel distances mean
    // nothing here.
    if (syncing_bars_)
        return;
    set_left_col(horizontalScrollBar()->value());
    set_top_row(verticalScrollBar()->value());
}

void string_grid::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    int c = -1, r = -1;
    mouse_to_cell(pos, c, r);
    // The current cell moves without scrolling, so a handler that asks for the cell under the
    // same point still finds the one that was pressed.
    if (e->button() == Qt::LeftButton && c >= fixed_cols() && r >= fixed_rows())
        move_current(c, r, false);
    // Kept for any button and any cell, headers included, for the release to compare with.
    press_col_ = c;
    press_row_ = r;
    Q_EMIT mouse_pressed(e->button(), e->modifiers(), pos, c, r);
}

void string_grid::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    int c = -1, r = -1;
    mouse_to_cell(pos, c, r);
    Q_EMIT mouse_moved(e->buttons(), e->modifiers(), pos, c, r);
}

void string_grid::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    int c = -1, r = -1;
    mouse_to_cell(pos, c, r);
    Q_EMIT mouse_released(e->button(), e->modifiers(), pos, c, r);
    // A click needs the press and release on the same cell; dragging to another gives none. Header
    // cells count. The test for 0 keeps a press and release outside the cells, both -1, from
    // matching.
    if (e->button() == Qt::LeftButton && c >= 0 && r >= 0 && c == press_col_ && r == press_row_)
        Q_EMIT clicked(c, r);
    press_col_ = press_row_ = -1;
}

// The second press of a double click is a press too, so press handlers see every press.
void string_grid::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    int c = -1, r = -1;
    mouse_to_cell(pos, c, r);
    if (e->button() == Qt::LeftButton && c >= fixed_cols() && r >= fixed_rows())
        move_current(c, r, false);
    // Recorded again because the first release cleared it; the second release then sends clicked
    // once more.
    press_col_ = c;
    press_row_ = r;
    Q_EMIT mouse_pressed(e->button(), e->modifiers(), pos, c, r);
    // Sent without a range check, so the indexes are -1 for a point outside the cells.
    if (e->button() == Qt::LeftButton)
        Q_EMIT double_clicked(c, r);
}

void string_grid::keyPressEvent(QKeyEvent* e)
{
    // Sent for each key that arrives here, before the grid acts on it, so what a handler changes
    // already counts below.
    Q_EMIT key_pressed(e->key(), e->modifiers());
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, visible_row_count());
    switch (e->key()) {
    case Qt::Key_Left:
        // With row selection the current column does not show, so the arrow scrolls sideways
        // instead.
        if (row_select_)
            set_left_col(left_col_ - 1);
        else
            move_current(col_ - 1, row_, true);
        break;
    case Qt::Key_Right:
        if (row_select_)
            set_left_col(left_col_ + 1);
        else
            move_current(col_ + 1, row_, true);
        break;
    case Qt::Key_Up: move_current(col_, row_ - 1, true); break;
    case Qt::Key_Down: move_current(col_, row_ + 1, true); break;
    case Qt::Key_PageUp:
        // The view moves first and the current row follows by as much, which keeps its place on
        // screen. With a page of 10, top row 21 and current row 23, they become 11 and 13. At the
        // start of the grid the view stops while the current row still goes on to the first one.
        set_top_row(top_row_ - page);
        move_current(col_, row_ - page, true);
        break;
    case Qt::Key_PageDown:
        set_top_row(top_row_ + page);
        move_current(col_, row_ + page, true);
        break;
    case Qt::Key_Home:
        if (ctrl)
            move_current(fixed_cols(), fixed_rows(), true);
        else
            move_current(fixed_cols(), row_, true);
        break;
    case Qt::Key_End:
        if (ctrl)
            move_current(cols_ - 1, rows_ - 1, true);
        else
            move_current(cols_ - 1, row_, true);
        break;
    // Ignoring the event passes keys such as Escape on to the parent widget.
    default: e->ignore(); return;
    }
    e->accept();
}

void string_grid::wheelEvent(QWheelEvent* e)
{
    // One notch of a common wheel is 120 units. Turned away from the user it is positive, so the
    // grid goes back three rows.
    const QPoint steps = e->angleDelta() / 120;
    if (steps.y() != 0)
        set_top_row(top_row_ - 3 * steps.y());
    if (steps.x() != 0)
        set_left_col(left_col_ - steps.x());
    // Accepted even at the end of the range, so a scrolling parent does not take over there.
    e->accept();
}

void string_grid::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // Only the current cell looks different with the focus, so nothing else needs a repaint.
    invalidate_cell(col_, row_);
}

void string_grid::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    invalidate_cell(col_, row_);
}

} // namespace platform
