#pragma once
#include "platform/canvas.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <vector>

namespace platform {

// A table of texts drawn by its owner, in place of the desktop toolkit's string grid that the
// screens' tables are written against. Rows and columns are counted from 0; the first
// fixed_rows() rows and fixed_cols() columns are headers that never scroll. Scrolling moves
// whole cells: left_col() and top_row() are the first scrolled column and row on screen.
//
// Coordinates (cell_rect, mouse_to_cell, the draw callback's rectangle, the mouse signals) are
// those of the viewport, the area inside the frame and left of and above the scroll bars. A
// cell's rectangle excludes the grid line to its right and below it.
//
// Every paint draws only the cells that are on screen into one off-screen canvas the size of the
// viewport and copies it out, so a table of any number of cells paints in the time of a screenful.
class string_grid : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum draw_state : unsigned {
        state_selected = 1, // the current cell (with row_select: any cell of the current row)
        state_focused = 2,  // the current cell while the grid has the keyboard focus
        state_fixed = 4,    // a header cell
    };
    using draw_cell_fn = std::function<void(canvas&, int col, int row, const QRect& rect, unsigned state)>;

    // The colours of the selection, for owner drawing that paints it itself.
    static QColor highlight_colour();
    static QColor highlight_text_colour();

    explicit string_grid(QWidget* parent = nullptr);
    ~string_grid() override;

    // Sizes. Changing the counts keeps the texts of the cells that remain (at their col and row)
    // and the sizes of the columns and rows that remain; new ones get the defaults.
    int col_count() const { return cols_; }
    int row_count() const { return rows_; }
    void set_col_count(int n);
    void set_row_count(int n);
    void set_size(int cols, int rows);
    // The header count asked for is kept, and in force up to one below the count, so a table
    // always keeps a scrolling column and row; the order of setting counts and headers is free.
    int fixed_cols() const;
    int fixed_rows() const;
    void set_fixed_cols(int n);
    void set_fixed_rows(int n);

    // Setting a default size gives it to every column (row), like the toolkit did.
    int default_col_width() const { return default_col_width_; }
    int default_row_height() const { return default_row_height_; }
    void set_default_col_width(int w);
    void set_default_row_height(int h);
    // A width or height below 0 hides the column or row, grid line included; 0 leaves the line.
    int col_width(int col) const;
    int row_height(int row) const;
    void set_col_width(int col, int w);
    void set_row_height(int row, int h);
    int grid_line_width() const { return line_; }
    void set_grid_line_width(int w);

    // Texts, stored flat (col + row * col_count()). Out-of-range reads give an empty text and
    // out-of-range writes are ignored.
    QString cell(int col, int row) const;
    void set_cell(int col, int row, const QString& text);
    QStringList row_texts(int row) const;
    void set_row_texts(int row, const QStringList& texts); // from column 0; the rest keep theirs
    QStringList col_texts(int col) const;
    void set_col_texts(int col, const QStringList& texts); // from row 0
    void clear_cells();                                    // every text empty, sizes kept

    // Texts the owner gives on demand for every row from `first_row` on, in place of stored ones:
    // a table of one row per draw holds no text of its own however long the history grows, and
    // only the rows on screen are ever written out. cell(), row_texts() and painting ask the
    // source; writes to those rows are ignored. The rows above stay stored (the headers). An
    // empty source stores every row again, all texts empty.
    using text_source_fn = std::function<QString(int col, int row)>;
    void set_text_source(int first_row, text_source_fn source);

    // Current cell, always a scrolling cell when there is one. set_current moves it (clamped),
    // scrolls it into view and signals cell_selected when it changed.
    int col() const { return col_; }
    int row() const { return row_; }
    void set_current(int col, int row);
    void set_col(int col) { set_current(col, row_); }
    void set_row(int row) { set_current(col_, row); }
    // Whole-row selection, as the result tables use: every cell of the current row is selected.
    bool row_select() const { return row_select_; }
    void set_row_select(bool on);
    // A veto on moving the current cell (mouse or keys or set_current): false keeps it.
    std::function<bool(int col, int row)> can_select;

    // Scrolling, clamped so that the last column (row) stays at the right (bottom) edge.
    int left_col() const { return left_col_; }
    int top_row() const { return top_row_; }
    void set_left_col(int col);
    void set_top_row(int row);
    // Scrolling cells fully on screen from left_col() / top_row() (at least 1 when any exists).
    int visible_col_count() const;
    int visible_row_count() const;

    // The viewport rectangle of a cell on screen (partly shown cells give their whole rectangle);
    // an empty rectangle for a cell scrolled out of view or out of range.
    QRect cell_rect(int col, int row) const;
    // The cell under a viewport point; -1 for a coordinate off the cells (each separately).
    QPoint mouse_to_cell(const QPoint& p) const;
    void mouse_to_cell(const QPoint& p, int& col, int& row) const;

    // Owner drawing. With default_drawing on (the start) the grid fills the cell and writes its
    // text first (header cells grey, others white, the selection highlighted, text at left + 2,
    // top + 2), then calls on_draw_cell, which may paint over the whole rectangle. The callback
    // draws on the grid's off-screen canvas; the grid restores the canvas' pen, brush and font
    // for each cell, and draws the grid lines afterwards.
    draw_cell_fn on_draw_cell;
    bool default_drawing() const { return default_drawing_; }
    void set_default_drawing(bool on);
    QColor background() const { return background_; } // the viewport beyond the last cell
    void set_background(const QColor& c);
    font_t& cell_font() { return cell_font_; }        // the font the cells start with
    void set_cell_font(const font_t& f);

    // Repaints one cell (or everything) at once, for handlers that change what a cell shows.
    void invalidate_cell(int col, int row);
    void invalidate() { viewport()->update(); }
    // What the viewport shows, painted now (for tests and printing).
    QImage render_to_image();
    // The canvas of the last paint, the size of the viewport.
    const canvas& picture() const { return *canvas_; }

Q_SIGNALS:
    void cell_selected(int col, int row);
    // A press and release of the left button on the same cell.
    void clicked(int col, int row);
    void double_clicked(int col, int row);
    // Mouse events over the viewport, with the cell under the pointer (-1 off the cells).
    void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, int col, int row);
    void mouse_moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint& pos, int col, int row);
    void mouse_released(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos, int col, int row);
    // Every key pressed, before the grid's own navigation.
    void key_pressed(int key, Qt::KeyboardModifiers mods);
    void scrolled(int left_col, int top_row);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Positions of columns (rows) along one axis: start[i] is the offset of column i counted
    // from column 0 as if nothing scrolled; a hidden one takes no space.
    struct axis {
        std::vector<int> size;          // per column / row; < 0 hidden
        mutable std::vector<int> start; // count + 1 entries, rebuilt when dirty
        mutable bool dirty = true;
        int extent(int i, int line) const { return size[i] < 0 ? 0 : size[i] + line; }
        void rebuild(int line) const;
        int offset(int i, int line) const
        {
            if (dirty)
                rebuild(line);
            return start[i];
        }
    };

    int fixed_extent(const axis& a, int fixed) const { return a.offset(fixed, line_); }
    int view_width() const;
    int view_height() const;
    int max_first(const axis& a, int fixed, int count, int view) const;
    int first_at(const axis& a, int from, int count, int pos) const; // index whose span holds pos
    void relayout();              // scroll ranges and clamps after any size change
    void update_scroll_bars();
    void paint_cells(const QRect& area);
    void draw_one(int c, int r, const QRect& rect);
    void default_draw(int c, int r, const QRect& rect, unsigned state);
    unsigned state_of(int c, int r) const;
    void resize_texts(int cols, int rows);
    int stored_rows(int rows) const { return source_ ? std::min(rows, source_from_) : rows; }
    bool stored(int r) const { return r < stored_rows(rows_); }
    QString text_at(int c, int r) const;
    void move_current(int c, int r, bool scroll);
    void scroll_into_view(int c, int r);
    void make_canvas_fit();

    int cols_ = 5, rows_ = 5;
    int fixed_cols_ = 1, fixed_rows_ = 1; // as asked; fixed_cols() is what is in force
    int default_col_width_ = 64, default_row_height_ = 24;
    int line_ = 1;
    axis x_, y_;
    std::vector<QString> texts_; // the stored rows only
    text_source_fn source_;
    int source_from_ = 0;
    int col_ = 1, row_ = 1;
    int left_col_ = 1, top_row_ = 1;
    bool row_select_ = false;
    bool default_drawing_ = true;
    QColor background_ = Qt::white;
    font_t cell_font_;
    std::unique_ptr<canvas> canvas_;
    int press_col_ = -1, press_row_ = -1;
    bool syncing_bars_ = false;
};

} // namespace platform
