#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class QPainter;

namespace platform {

// Rectangles given as (left, top, right, bottom) follow the desktop convention of the screens'
// coordinates: right and bottom are exclusive. lrtb(l, t, r, b) makes the matching QRect.
inline QRect lrtb(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

enum class pen_style { solid, dash, dot, clear };
enum class brush_style { solid, clear };
enum class copy_mode { src_copy, src_paint /* dest OR src */, src_and /* dest AND src */ };

struct pen_t {
    QColor color = Qt::black;
    int width = 1;
    pen_style style = pen_style::solid;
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

    pen_t pen;
    brush_t brush;
    font_t font;

    void move_to(int x, int y);
    void line_to(int x, int y);   // draws from the pen position, end point excluded
    QPoint pen_pos() const { return pen_pos_; }

    void rectangle(int left, int top, int right, int bottom);  // pen outline, brush inside
    void fill_rect(const QRect& r);                            // brush only
    void frame_rect(const QRect& r);                           // 1-pixel outline in the brush colour
    void ellipse(int left, int top, int right, int bottom);    // pen outline, brush inside
    void polyline(const QPoint* points, int count);
    void polygon(const QPoint* points, int count);             // pen outline, brush inside

    // Text with its top-left at (x, y); the background is filled with the brush when solid.
    void text_out(int x, int y, const QString& text);
    // Like text_out, clipped to r.
    void text_rect(const QRect& r, int x, int y, const QString& text);
    int text_width(const QString& text);
    int text_height(const QString& text);

    void set_pixel(int x, int y, QColor c);
    QColor pixel(int x, int y) const;

    // Copies src_rect of src onto dest, stretching to dest's size, in the given mode.
    void copy_rect(const QRect& dest, const canvas& src, const QRect& src_rect, copy_mode mode = copy_mode::src_copy);
    void copy_rect(const QRect& dest, const QImage& src, const QRect& src_rect, copy_mode mode = copy_mode::src_copy);
    void stretch_draw(const QRect& dest, const QImage& src);
    void draw_image(int x, int y, const QImage& src);

    // The picture as painted so far (pending drawing is flushed first).
    const QImage& image() const;
    QFont qfont() const;

private:
    QPainter& painter();
    void end_paint() const;
    void apply_pen(QPainter& p) const;

    mutable QImage image_;
    mutable std::unique_ptr<QPainter> painter_;
    QPoint pen_pos_;
};

} // namespace platform
