#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

// Rectangles given as (left, top, right, bottom) follow the desktop convention of the screens'
// coordinates: right and bottom are exclusive. lrtb(l, t, r, b) makes the matching QRect.
inline QRect lrtb(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

enum class pen_style { solid, dash, dot, clear };
// How the pen and the brush of shapes combine with what is there: copy, or XOR with the pen
// colour (drawing the same thing twice restores the picture), or the inverse of that XOR.
enum class pen_mode { copy, xor_pen, not_xor };
enum class brush_style { solid, clear };
enum class copy_mode { src_copy, src_paint /* dest OR src */, src_and /* dest AND src */ };

// The pixels of the one-pixel line from the origin to `to` as a canvas draws it (the end point
// left out), in walking order, so x and y change monotonically along the list. Kept per offset:
// tables and charts draw the same few lines over and over.
const std::vector<QPoint>& line_pixels(QPoint to);

// A text as a canvas drew it, for the tests that check drawn pictures. `box` covers the pixels
// the text's glyphs set, unclipped (so a text cut by its clip or the picture still shows whole);
// `layout` is its advance by the font's line height at the place it was drawn.
struct drawn_text {
    QRect box;
    QString text;
    int glyph_height = 0;   // the height of the font's digits, the smallest glyphs texts rely on
    QRect cell;             // empty when the text belongs to no cell
    const void* picture = nullptr;  // the canvas drawn on
    QRect area;             // that canvas's bounds when the text was drawn
    QRect clip;             // the rectangle the text was clipped to (the picture for text_out)
    QRect layout;
    // Counts the pictures drawn on one canvas: a new one begins each time the canvas is cleared
    // whole or resized, so texts of an earlier picture are not taken for this one's.
    quint64 sheet = 0;
    // Along these the picture is a window that scroll bars move over a larger sheet; `window` is
    // the part of the picture the scrolled cells show in (see text_scroll_scope).
    Qt::Orientations scrolls;
    QSize window;
    QRect plot;             // the plot frame the text belongs to (see plot_frame_scope); empty: none
};
// While a sink is set (tests), every text any canvas draws is appended to it, in canvas
// coordinates. Painting without one costs a pointer test per text.
void record_drawn_texts(std::vector<drawn_text>* sink); // nullptr stops
// Texts drawn while one lives belong to this cell (cell drawers set it around a cell's text).
class text_cell_scope {
public:
    explicit text_cell_scope(const QRect& cell);
    ~text_cell_scope();
    text_cell_scope(const text_cell_scope&) = delete;
    text_cell_scope& operator=(const text_cell_scope&) = delete;

private:
    QRect previous_;
};
// Texts drawn while one lives are cells of a sheet that scroll bars move through the picture along
// `scrolls`: a cell cut there by the picture's edge is reached by scrolling, and is seen whole
// when it is no larger than `window`, the part of the picture the scrolled cells show in.
class text_scroll_scope {
public:
    text_scroll_scope(Qt::Orientations scrolls, const QSize& window);
    ~text_scroll_scope();
    text_scroll_scope(const text_scroll_scope&) = delete;
    text_scroll_scope& operator=(const text_scroll_scope&) = delete;

private:
    Qt::Orientations previous_scrolls_;
    QSize previous_window_;
};

// What a line a chart draws is to the drawn-text check: the series line a value label labels,
// or one of the chart's own lines (frame, axis, tick, guide such as grid, average or separator
// lines) that no text may cross.
enum class line_role { data, frame, axis, tick, guide };

// A line as a canvas drew it while a role scope was open, for the tests that check drawn pictures.
struct drawn_line {
    QPoint a, b;          // in picture coordinates, as drawn (b itself may be left out, as drawn)
    line_role role;
    QRect plot;           // the plot frame in force when it was drawn (empty: none)
    const void* picture = nullptr;  // the canvas drawn on
    quint64 sheet = 0;              // its picture then, as drawn_text::sheet
};
// Like record_drawn_texts: every line and rectangle edge a canvas draws while a role scope is
// open is appended to `sink` with that role; nullptr stops. Costs one pointer test when off.
void record_drawn_lines(std::vector<drawn_line>* sink);

// A disc, circle or box a canvas drew outside every role scope (a point's marker, as a rule), for
// the tests that check drawn pictures: value texts keep off the marks and read as the point of
// the one they stand by. `box` covers the pixels drawn, outline included.
struct drawn_mark {
    QRect box;
    bool round = false;             // an ellipse (else a rectangle)
    const void* picture = nullptr;  // the canvas drawn on
    quint64 sheet = 0;              // its picture then, as drawn_text::sheet
};
// Like record_drawn_lines, for the marks; nullptr stops.
void record_drawn_marks(std::vector<drawn_mark>* sink);

// Lines drawn while one lives are recorded with this role (scopes nest; the innermost wins).
// Lines drawn with no scope open are not recorded.
class line_role_scope {
public:
    explicit line_role_scope(line_role r);
    ~line_role_scope();
    line_role_scope(const line_role_scope&) = delete;
    line_role_scope& operator=(const line_role_scope&) = delete;

private:
    int previous_;
};

// The plot frame the texts and lines drawn while one lives belong to. Axis labels stand outside
// their plot, so only the plot's inside texts (value labels) are drawn under one.
class plot_frame_scope {
public:
    explicit plot_frame_scope(const QRect& plot);
    ~plot_frame_scope();
    plot_frame_scope(const plot_frame_scope&) = delete;
    plot_frame_scope& operator=(const plot_frame_scope&) = delete;
    // The plot frame open on this thread; empty when none is.
    static QRect current();

private:
    QRect previous_;
};

// Width 0 or 1 is one pixel; dash and dot are only drawn by one-pixel pens (a wider pen is
// solid), as on the desktop the screens were drawn for.
struct pen_t {
    QColor color = Qt::black;
    int width = 1;
    pen_style style = pen_style::solid;
    pen_mode mode = pen_mode::copy;
};

struct brush_t {
    QColor color = Qt::white;
    brush_style style = brush_style::solid;
};

struct font_t {
    QString name;        // empty: the application's default family
    int size = 9;        // points, at 96 dots per inch
    QColor color = Qt::black;
    bool bold = false;
};

// An off-screen RGB picture with the drawing state the screens expect of a canvas: a pen, a
// brush, a font and a pen position. Charts, grids and ball sprites all draw through one.
// Drawing is aliased and pixel-exact: coordinates name pixels, rectangles exclude their right
// and bottom edge, lines their last pixel.
class canvas {
public:
    canvas();
    canvas(int width, int height, QColor fill = Qt::white);
    ~canvas();
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    // Resizing keeps the top-left content that still fits; new area is white.
    void set_size(int width, int height);
    int width() const;
    int height() const;
    QRect bounds() const { return QRect(0, 0, width(), height()); }

    pen_t pen;
    brush_t brush;
    font_t font;

    void move_to(int x, int y);
    void line_to(int x, int y);   // draws from the pen position, end point excluded
    QPoint pen_pos() const { return pen_pos_; }

    // Pen outline, brush inside, covering left..right-1 by top..bottom-1. With a clear pen the
    // filled area is one pixel narrower and lower (callers that want the whole cell add one).
    void rectangle(int left, int top, int right, int bottom);
    void fill_rect(const QRect& r);                            // brush only
    void frame_rect(const QRect& r);                           // 1-pixel outline in the brush colour
    void ellipse(int left, int top, int right, int bottom);    // pen outline, brush inside
    void polyline(const QPoint* points, int count);            // the last point's pixel excluded
    void polygon(const QPoint* points, int count);             // pen outline, brush inside

    // Text with its top-left at (x, y) in the font's colour; the text's box is filled with the
    // brush colour first when the brush is solid. The pen position moves to the text's right.
    void text_out(int x, int y, const QString& text);
    // Text at (x, y) clipped to r; a solid brush fills all of r first.
    void text_rect(const QRect& r, int x, int y, const QString& text);
    int text_width(const QString& text) const;
    int text_height(const QString& text) const;
    // The box of the pixels `text` sets when drawn with its top-left at (x, y) in the current font:
    // what the eye sees of it, and what labels are kept apart by. Empty for blanks.
    QRect text_box(int x, int y, const QString& text) const;

    void set_pixel(int x, int y, QColor c);
    QColor pixel(int x, int y) const;   // invalid QColor outside the picture

    // Copies src_rect of src onto dest, stretching to dest's size (nearest pixel), in the given
    // mode; the modes combine the colour bits. src may be this canvas.
    void copy_rect(const QRect& dest, const canvas& src, const QRect& src_rect, copy_mode mode = copy_mode::src_copy);
    void copy_rect(const QRect& dest, const QImage& src, const QRect& src_rect, copy_mode mode = copy_mode::src_copy);
    void stretch_draw(const QRect& dest, const QImage& src);
    void draw_image(int x, int y, const QImage& src);

    // The picture as painted so far (pending drawing is flushed first).
    const QImage& image() const;
    QFont qfont() const;
    // Which picture the canvas holds, as drawn_text::sheet counts them (while texts are recorded).
    quint64 sheet() const { return sheet_; }

private:
    // The painter on image_, begun on first use; nullptr while the picture has no pixels.
    QPainter* painter();
    void end_paint() const;
    // Readies the painter for a shape: pen (or none), brush (or none), pen mode.
    QPainter* shape_painter(bool with_pen, bool with_brush);
    // One-pixel pens are rasterised here rather than by the painter, which leaves out the
    // bottom-right end of a line whatever its direction; the screens expect the end point
    // itself to be left out. `phase` carries the dash pattern from one segment to the next.
    bool thin_pen() const;
    void thin_line(QPoint from, QPoint to, int& phase);
    void thin_path(const QPoint* points, int count, bool closed);

    // A laid-out text of one font and its advance: a grid repaints the same few hundred texts at
    // every step, and shaping them again was most of its painting time.
    struct ink_run {
        int dy, dx, length;  // from the text's top-left
    };
    struct laid_text {
        int width = 0;
        QStaticText text;  // prepared when first drawn
        bool prepared = false;
        bool inked = false;         // drawn from `ink` rather than by the painter
        std::vector<ink_run> ink;   // the pixels the text sets, row by row
        QRect ink_bounds;           // their box, from the text's top-left
    };
    static std::vector<ink_run> ink_of(const QStaticText& text, const QFont& f, int height, int width, bool& inked);
    // A row of the picture to store pixels in, and an opaque fill stored there.
    QRgb* row(int y);
    void fill_solid(QRect r, QColor colour);
    // The fonts asked for lately with their metrics: grids draw thousands of texts in a few fonts,
    // and building a font and its metrics for each was costly too.
    struct font_cache {
        QString name;
        int size = 0;
        bool bold = false;
        std::unique_ptr<QFont> font;
        std::unique_ptr<QFontMetrics> metrics;
        int height = 0;  // the metrics' line height, asked for with every text drawn or measured
        mutable QHash<QString, laid_text> laid_out;
        // The entry of `text`, measured on first use.
        laid_text& laid(const QString& text) const;
    };
    const font_cache& cached_font() const;
    // Appends the text just drawn to the test sink.
    void record_text(const font_cache& fc, const laid_text& lt, const QString& text, int x, int y, const QRect& clip);
    static QRect ink_box(const font_cache& fc, const laid_text& lt, const QString& text, int x, int y);
    // Shapes the text and finds its ink on first use.
    static void prepare(const font_cache& fc, laid_text& lt, const QString& text);
    // Draws a text with its top-left at (x, y), clipped to `clip` (inside the picture).
    void draw_laid(const font_cache& fc, laid_text& lt, const QString& text, int x, int y, const QRect& clip);

    // Appends a line drawn from a to b to the line sink when a role scope is open.
    void record_line(QPoint a, QPoint b);
    void record_path(const QPoint* points, int count, bool closed);
    void record_box(int left, int top, int right, int bottom);  // its four edges, right/bottom exclusive
    // Appends a shape right/bottom exclusive to the mark sink when no role scope is open.
    void record_mark(int left, int top, int right, int bottom, bool round);

    // Under a text sink: a fill that covers the whole canvas begins a new picture.
    void note_fill(const QRect& r);
    quint64 sheet_ = 0;

    mutable QImage image_;
    // A white picture that nothing has drawn on yet (made white, or sized up from one) has its
    // pixels made and whitened when first drawn or read: a screen sizes pictures at start-up that
    // nobody looks at for a long time, sixteen megabytes for one of 2000 x 2000.
    mutable QSize blank_;  // the size of the white picture not made yet; empty once made
    // image_, made first while it is still blank (and whitened, unless the caller is about to
    // paint every pixel).
    QImage& pixels(bool whiten = true) const;
    mutable std::unique_ptr<QPainter> painter_;
    mutable bool own_pixels_ = false;  // image_ is not shared with a copy handed out
    uchar* pixels_ = nullptr;          // image_'s pixels and row length while own_pixels_
    qsizetype stride_ = 0;
    mutable std::vector<std::unique_ptr<font_cache>> fonts_;  // the latest first
    QPoint pen_pos_;
};

} // namespace platform
