#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// One-pixel dash patterns of the desktop the charts were designed on.
const QList<qreal> dash_pattern{18, 6};
const QList<qreal> dot_pattern{3, 3};

// Points to pixels the way the desktop does at 96 dots per inch: rounded, halves up.
int point_size_to_pixels(int points) { return (points * 96 + 36) / 72; }

QPainter::CompositionMode composition_of(pen_mode m)
{
    switch (m) {
    case pen_mode::xor_pen:
        return QPainter::RasterOp_SourceXorDestination;
    case pen_mode::not_xor:
        return QPainter::RasterOp_NotSourceXorDestination;
    case pen_mode::copy:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QPainter::CompositionMode composition_of(copy_mode m)
{
    switch (m) {
    case copy_mode::src_paint:
        return QPainter::RasterOp_SourceOrDestination;
    case copy_mode::src_and:
        return QPainter::RasterOp_SourceAndDestination;
    case copy_mode::src_copy:
        break;
    }
    return QPainter::CompositionMode_Source;
}

QColor opaque(QColor c)
{
    c.setAlpha(255);
    return c;
}

std::atomic<std::vector<drawn_text>*> text_sink{nullptr};
std::mutex text_sink_mutex;
std::atomic<quint64> sheets{0};
// Per thread, like the pictures a thread draws.
thread_local QRect current_text_cell;
thread_local Qt::Orientations current_scrolls;
thread_local QSize current_window;
thread_local QRect current_plot;
std::atomic<std::vector<drawn_line>*> line_sink{nullptr};
std::mutex line_sink_mutex;
thread_local int current_line_role = -1;  // none open
std::atomic<std::vector<drawn_mark>*> mark_sink{nullptr};
std::mutex mark_sink_mutex;

} // namespace

void record_drawn_texts(std::vector<drawn_text>* sink) { text_sink.store(sink, std::memory_order_release); }

text_cell_scope::text_cell_scope(const QRect& cell) : previous_(current_text_cell) { current_text_cell = cell; }

text_cell_scope::~text_cell_scope() { current_text_cell = previous_; }

void record_drawn_lines(std::vector<drawn_line>* sink) { line_sink.store(sink, std::memory_order_release); }

void record_drawn_marks(std::vector<drawn_mark>* sink) { mark_sink.store(sink, std::memory_order_release); }

line_role_scope::line_role_scope(line_role r) : previous_(current_line_role) { current_line_role = int(r); }

line_role_scope::~line_role_scope() { current_line_role = previous_; }

plot_frame_scope::plot_frame_scope(const QRect& plot) : previous_(current_plot) { current_plot = plot; }

plot_frame_scope::~plot_frame_scope() { current_plot = previous_; }

QRect plot_frame_scope::current() { return current_plot; }

text_scroll_scope::text_scroll_scope(Qt::Orientations scrolls, const QSize& window)
    : previous_scrolls_(current_scrolls), previous_window_(current_window)
{
    current_scrolls = scrolls;
    current_window = window;
}

text_scroll_scope::~text_scroll_scope()
{
    current_scrolls = previous_scrolls_;
    current_window = previous_window_;
}

canvas::canvas() = default;

canvas::canvas(int width, int height, QColor fill)
{
    if (opaque(fill).rgb() == QColor(Qt::white).rgb()) {
        blank_ = QSize(std::max(width, 0), std::max(height, 0));
        return;
    }
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (!image_.isNull())
        image_.fill(opaque(fill));
}

canvas::~canvas() { end_paint(); }

void canvas::set_size(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == this->width() && height == this->height())
        return;
    end_paint();
    sheet_ = ++sheets;
    if (image_.isNull()) {
        // Nothing drawn to keep: the picture is white, and made when first drawn or read.
        blank_ = QSize(width, height);
        own_pixels_ = false;
        return;
    }
    QImage resized(width, height, QImage::Format_RGB32);
    if (!resized.isNull()) {
        resized.fill(Qt::white);
        if (!image_.isNull()) {
            QPainter p(&resized);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(0, 0, image_);
        }
    }
    image_ = resized;
    own_pixels_ = false;
}

int canvas::width() const { return blank_.isEmpty() ? image_.width() : blank_.width(); }
int canvas::height() const { return blank_.isEmpty() ? image_.height() : blank_.height(); }

QImage& canvas::pixels(bool whiten) const
{
    if (!blank_.isEmpty()) {
        QImage made(blank_, QImage::Format_RGB32);
        blank_ = QSize();
        if (!made.isNull() && whiten)
            made.fill(Qt::white);
        image_ = made;
        own_pixels_ = false;
    }
    return image_;
}

QPainter* canvas::painter()
{
    if (pixels().isNull())
        return nullptr;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&pixels());
        painter_->setRenderHint(QPainter::Antialiasing, false);
        painter_->setRenderHint(QPainter::TextAntialiasing, false);
        painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
    return painter_.get();
}

void canvas::end_paint() const
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

// A row of pixels to write. The picture is made our own once (a copy handed out by image() may
// share it); the painter, when open, draws into this same buffer.
QRgb* canvas::row(int y)
{
    if (!own_pixels_) {
        pixels_ = pixels().bits();  // detaches
        stride_ = pixels().bytesPerLine();
        own_pixels_ = true;
    }
    return reinterpret_cast<QRgb*>(pixels_ + qsizetype(y) * stride_);
}

// An opaque fill is plain pixel stores; the grids fill tens of thousands of small cells and
// border runs per paint, where the painter's own per-call cost was most of the time.
void canvas::note_fill(const QRect& r)
{
    if (r.contains(bounds()))
        sheet_ = ++sheets;
}

void canvas::fill_solid(QRect r, QColor colour)
{
    if (text_sink.load(std::memory_order_relaxed))
        note_fill(r);
    r &= bounds();
    if (r.isEmpty())
        return;
    // A fill of the whole of a picture not made yet need not whiten it first.
    if (pixels(r != bounds()).isNull())
        return;
    const QRgb px = opaque(colour).rgb();
    uchar* line = reinterpret_cast<uchar*>(row(r.top()) + r.left());
    const qsizetype stride = stride_;  // set by row()
    const size_t bytes = size_t(r.width()) * sizeof(QRgb);
    const int w = r.width();
    for (int y = r.top(); y <= r.bottom(); ++y, line += stride) {
        if (w > 32 && px == 0xFFFFFFFFu) {  // white, the commonest fill, is all ones
            std::memset(line, 0xFF, bytes);
        } else {
            // A cell or a border is cheaper stored than handed on, and a wider fill of a colour
            // four pixels a store: the library's fill stores one at a time, in a loop so short
            // that where it lies in the code decides its speed.
            QRgb* p = reinterpret_cast<QRgb*>(line);
            int i = 0;
#if defined(__SSE2__)
            const __m128i four = _mm_set1_epi32(int(px));
            for (; i + 4 <= w; i += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), four);
#endif
            for (; i < w; ++i)
                p[i] = px;
        }
    }
}

QFont canvas::qfont() const
{
    QFont f = font.name.isEmpty() ? QFont() : QFont(font.name);
    f.setPixelSize(std::max(1, point_size_to_pixels(font.size)));
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    // Aliased glyphs cannot sit between pixels: with the fractional advances of the lighter
    // hinting each glyph is rounded to its own pixel, which leaves a gap after a narrow "1".
    // Full hinting gives whole-pixel advances, so text lays out like the desktop's.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QPainter* canvas::shape_painter(bool with_pen, bool with_brush)
{
    QPainter* p = painter();
    if (!p)
        return nullptr;
    p->setClipping(false);
    p->setCompositionMode(composition_of(pen.mode));
    if (with_pen && pen.style != pen_style::clear) {
        QPen qp(opaque(pen.color));
        const bool thin = pen.width <= 1;
        qp.setWidth(thin ? 1 : pen.width);
        qp.setCosmetic(thin);
        // Thin lines leave out their last pixel, which FlatCap gives; wide ones are round.
        qp.setCapStyle(thin ? Qt::FlatCap : Qt::RoundCap);
        qp.setJoinStyle(thin ? Qt::MiterJoin : Qt::RoundJoin);
        if (thin && pen.style == pen_style::dash)
            qp.setDashPattern(dash_pattern);
        else if (thin && pen.style == pen_style::dot)
            qp.setDashPattern(dot_pattern);
        p->setPen(qp);
    } else {
        p->setPen(Qt::NoPen);
    }
    if (with_brush && brush.style == brush_style::solid)
        p->setBrush(opaque(brush.color));
    else
        p->setBrush(Qt::NoBrush);
    return p;
}

const canvas::font_cache& canvas::cached_font() const
{
    const auto same = [this](const font_cache& c) {
        return c.size == font.size && c.bold == font.bold && c.name == font.name;
    };
    if (!fonts_.empty() && same(*fonts_.front()))
        return *fonts_.front();
    auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& c) { return same(*c); });
    if (it == fonts_.end()) {
        constexpr size_t kept_fonts = 8;
        if (fonts_.size() >= kept_fonts)
            fonts_.pop_back();
        auto c = std::make_unique<font_cache>();
        c->font = std::make_unique<QFont>(qfont());
        c->metrics = std::make_unique<QFontMetrics>(*c->font);
        c->height = c->metrics->height();
        c->name = font.name;
        c->size = font.size;
        c->bold = font.bold;
        fonts_.insert(fonts_.begin(), std::move(c));
    } else {
        std::rotate(fonts_.begin(), it, it + 1);
    }
    return *fonts_.front();
}

canvas::laid_text& canvas::font_cache::laid(const QString& text) const
{
    auto it = laid_out.find(text);
    if (it == laid_out.end()) {
        if (laid_out.size() > 4096)
            laid_out.clear();
        it = laid_out.insert(text, laid_text{metrics->horizontalAdvance(text), QStaticText(), false, false, {}, {}});
    }
    return *it;
}

bool canvas::thin_pen() const { return pen.width <= 1 && pen.style != pen_style::clear; }

const std::vector<QPoint>& line_pixels(QPoint to)
{
    // Per thread: pictures may be drawn off the interface thread.
    thread_local std::map<std::pair<int, int>, std::vector<QPoint>> cache;
    if (cache.size() > 4096)
        cache.clear();
    auto [it, added] = cache.try_emplace({to.x(), to.y()});
    if (added) {
        int x = 0, y = 0;
        const int dx = std::abs(to.x()), sx = 0 < to.x() ? 1 : -1;
        const int dy = -std::abs(to.y()), sy = 0 < to.y() ? 1 : -1;
        int err = dx + dy;
        while (x != to.x() || y != to.y()) {
            it->second.emplace_back(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    }
    return it->second;
}

void canvas::thin_line(QPoint from, QPoint to, int& phase)
{
    if (pixels().isNull() || from == to)
        return;
    const QRgb colour = opaque(pen.color).rgb();
    const int w = pixels().width();
    const int h = pixels().height();
    for (const QPoint& step : line_pixels(to - from)) {
        const int x = from.x() + step.x(), y = from.y() + step.y();
        bool on = true;
        if (pen.style == pen_style::dash)
            on = phase % 24 < 18;
        else if (pen.style == pen_style::dot)
            on = phase % 6 < 3;
        ++phase;
        if (on && x >= 0 && y >= 0 && x < w && y < h) {
            QRgb& px = row(y)[x];
            switch (pen.mode) {
            case pen_mode::copy:
                px = colour;
                break;
            case pen_mode::xor_pen:
                px = (px ^ colour) | 0xFF000000u;
                break;
            case pen_mode::not_xor:
                px = ~(px ^ colour) | 0xFF000000u;
                break;
            }
        }
    }
}

void canvas::thin_path(const QPoint* points, int count, bool closed)
{
    int phase = 0;
    for (int i = 1; i < count; ++i)
        thin_line(points[i - 1], points[i], phase);
    if (closed && count > 1)
        thin_line(points[count - 1], points[0], phase);
}

void canvas::record_line(QPoint a, QPoint b)
{
    if (current_line_role < 0 || a == b)
        return;
    const std::lock_guard lock(line_sink_mutex);
    if (std::vector<drawn_line>* sink = line_sink.load(std::memory_order_acquire))
        sink->push_back({a, b, line_role(current_line_role), current_plot, this, sheet_});
}

void canvas::record_path(const QPoint* points, int count, bool closed)
{
    for (int i = 1; i < count; ++i)
        record_line(points[i - 1], points[i]);
    if (closed && count > 2)
        record_line(points[count - 1], points[0]);
}

void canvas::record_box(int left, int top, int right, int bottom)
{
    // The edges through their last pixel, as a box's outline covers them.
    const QPoint corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    if (right - left <= 1 || bottom - top <= 1) {
        record_line(corners[0], corners[2]);  // all outline: one line, or a dot that crosses nothing
        return;
    }
    record_path(corners, 4, true);
}

void canvas::record_mark(int left, int top, int right, int bottom, bool round)
{
    if (current_line_role >= 0)
        return;
    // A pen wider than a pixel spreads its outline half its width beyond the box.
    const int spread = pen.style == pen_style::clear ? 0 : std::max(pen.width, 1) / 2;
    const QRect box(QPoint(left - spread, top - spread), QPoint(right - 1 + spread, bottom - 1 + spread));
    const std::lock_guard lock(mark_sink_mutex);
    if (std::vector<drawn_mark>* sink = mark_sink.load(std::memory_order_acquire))
        sink->push_back({box, round, this, sheet_});
}

void canvas::move_to(int x, int y) { pen_pos_ = QPoint(x, y); }

void canvas::line_to(int x, int y)
{
    const QPoint to(x, y);
    if (line_sink.load(std::memory_order_relaxed) && pen.style != pen_style::clear)
        record_line(pen_pos_, to);
    const bool axis = pen_pos_.x() == x || pen_pos_.y() == y;
    if (thin_pen() && axis && pen_pos_ != to && pen.style == pen_style::solid && pen.mode == pen_mode::copy) {
        // The pixels of a solid one-pixel line along an axis, its end left out.
        const int l = std::min(pen_pos_.x(), x), r = std::max(pen_pos_.x(), x);
        const int t = std::min(pen_pos_.y(), y), b = std::max(pen_pos_.y(), y);
        QRect run = platform::lrtb(l, t, r + 1, b + 1);
        if (x > pen_pos_.x())
            run.setRight(r - 1);
        else if (x < pen_pos_.x())
            run.setLeft(l + 1);
        else if (y > pen_pos_.y())
            run.setBottom(b - 1);
        else
            run.setTop(t + 1);
        fill_solid(run, pen.color);
    } else if (thin_pen()) {
        int phase = 0;
        thin_line(pen_pos_, to, phase);
    } else if (pen.style != pen_style::clear && pen_pos_ != to) {
        // A two-pixel round-capped line along an axis covers exactly the band from one pixel
        // before its lower end to its upper end, two pixels across; the self-drawn grids draw
        // thousands of such borders, and filling is many times cheaper than stroking.
        if (axis && pen.width == 2 && pen.mode == pen_mode::copy) {
            const int l = std::min(pen_pos_.x(), x), r = std::max(pen_pos_.x(), x);
            const int t = std::min(pen_pos_.y(), y), b = std::max(pen_pos_.y(), y);
            fill_solid(l == r ? QRect(QPoint(l - 1, t - 1), QPoint(l, b)) : QRect(QPoint(l - 1, t - 1), QPoint(r, t)),
                       pen.color);
        } else if (QPainter* p = shape_painter(true, false)) {
            p->drawLine(pen_pos_, to);
        }
    }
    pen_pos_ = to;
}

void canvas::rectangle(int left, int top, int right, int bottom)
{
    // A chart of a huge value asks for edges far off the picture (a bar to the top of two
    // thousand million): kept well outside it, the pixels drawn are the same and no size overflows.
    constexpr int far = 1 << 24;
    left = std::clamp(left, -far, far);
    right = std::clamp(right, -far, far);
    top = std::clamp(top, -far, far);
    bottom = std::clamp(bottom, -far, far);
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    QPainter* p = shape_painter(true, true);
    if (!p)
        return;
    if (pen.style != pen_style::clear && line_sink.load(std::memory_order_relaxed))
        record_box(left, top, right, bottom);
    if (mark_sink.load(std::memory_order_relaxed))
        record_mark(left, top, right, bottom, false);
    if (pen.style == pen_style::clear) {
        if (brush.style == brush_style::solid && right - left > 1 && bottom - top > 1)
            p->fillRect(QRect(left, top, right - left - 1, bottom - top - 1), opaque(brush.color));
        return;
    }
    if (brush.style == brush_style::solid) {
        if (text_sink.load(std::memory_order_relaxed))
            note_fill(lrtb(left, top, right, bottom));
        p->fillRect(lrtb(left, top, right, bottom), opaque(brush.color));
    }
    if (thin_pen()) {
        const QPoint corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
        if (right - left == 1 || bottom - top == 1) {
            // A box one pixel wide or high is all outline.
            int phase = 0;
            for (int y = top; y < bottom; ++y)
                thin_line(QPoint(left, y), QPoint(right, y), phase);
        } else {
            thin_path(corners, 4, true);
        }
        return;
    }
    p->setBrush(Qt::NoBrush);
    // An aliased outline of QRect(x, y, w, h) covers x..x+w, so one less gives the
    // right-and-bottom-exclusive box.
    p->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void canvas::fill_rect(const QRect& r)
{
    if (brush.style == brush_style::solid)
        fill_solid(r, brush.color);
}

void canvas::frame_rect(const QRect& r)
{
    if (r.isEmpty())
        return;
    if (line_sink.load(std::memory_order_relaxed))
        record_box(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    const QColor c = brush.color;
    fill_solid(QRect(r.left(), r.top(), r.width(), 1), c);
    fill_solid(QRect(r.left(), r.bottom(), r.width(), 1), c);
    fill_solid(QRect(r.left(), r.top(), 1, r.height()), c);
    fill_solid(QRect(r.right(), r.top(), 1, r.height()), c);
}

void canvas::ellipse(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (right - left < 1 || bottom - top < 1)
        return;
    if (mark_sink.load(std::memory_order_relaxed))
        record_mark(left, top, right, bottom, true);
    if (QPainter* p = shape_painter(true, true))
        p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void canvas::polyline(const QPoint* points, int count)
{
    if (!points || count < 2)
        return;
    if (line_sink.load(std::memory_order_relaxed) && pen.style != pen_style::clear)
        record_path(points, count, false);
    if (thin_pen()) {
        thin_path(points, count, false);
        return;
    }
    if (pen.style == pen_style::clear)
        return;
    if (QPainter* p = shape_painter(true, false))
        p->drawPolyline(points, count);
}

void canvas::polygon(const QPoint* points, int count)
{
    if (!points || count < 2)
        return;
    if (line_sink.load(std::memory_order_relaxed) && pen.style != pen_style::clear)
        record_path(points, count, true);
    const bool thin = thin_pen();
    if (QPainter* p = shape_painter(!thin, true))
        p->drawPolygon(points, count);
    if (thin)
        thin_path(points, count, true);
}

void canvas::text_out(int x, int y, const QString& text)
{
    const font_cache& fc = cached_font();
    laid_text& lt = fc.laid(text);
    const int w = lt.width;
    pen_pos_ = QPoint(x + w, y);
    if (pixels().isNull())
        return;
    if (brush.style == brush_style::solid && w > 0)
        fill_solid(QRect(x, y, w, fc.height), brush.color);
    draw_laid(fc, lt, text, x, y, pixels().rect());
    if (text_sink.load(std::memory_order_relaxed))
        record_text(fc, lt, text, x, y, pixels().rect());
}

void canvas::text_rect(const QRect& r, int x, int y, const QString& text)
{
    if (pixels().isNull() || r.isEmpty())
        return;
    const font_cache& fc = cached_font();
    if (brush.style == brush_style::solid)
        fill_solid(r, brush.color);
    laid_text& lt = fc.laid(text);
    draw_laid(fc, lt, text, x, y, r & pixels().rect());
    if (text_sink.load(std::memory_order_relaxed))
        record_text(fc, lt, text, x, y, r & pixels().rect());
}

void canvas::prepare(const font_cache& fc, laid_text& lt, const QString& text)
{
    if (lt.prepared)
        return;
    lt.text = QStaticText(text);
    lt.text.setTextFormat(Qt::PlainText);
    lt.text.prepare(QTransform(), *fc.font);
    lt.prepared = true;
    lt.ink = ink_of(lt.text, *fc.font, fc.height, lt.width, lt.inked);
    if (lt.inked && !lt.ink.empty()) {
        int t0 = lt.ink.front().dy, b0 = t0, l0 = lt.ink.front().dx, r0 = l0 + lt.ink.front().length;
        for (const ink_run& run : lt.ink) {
            t0 = std::min(t0, run.dy);
            b0 = std::max(b0, run.dy);
            l0 = std::min(l0, run.dx);
            r0 = std::max(r0, run.dx + run.length);
        }
        lt.ink_bounds = QRect(l0, t0, r0 - l0, b0 - t0 + 1);
    }
}

// The box of the pixels set: from the ink where the text is inked, else from the font's tight
// bounds on the baseline.
QRect canvas::ink_box(const font_cache& fc, const laid_text& l, const QString& t, int left, int top)
{
    if (l.inked)
        return l.ink_bounds.isEmpty() ? QRect() : l.ink_bounds.translated(left, top);
    return fc.metrics->tightBoundingRect(t).translated(left, top + fc.metrics->ascent());
}

QRect canvas::text_box(int x, int y, const QString& text) const
{
    const font_cache& fc = cached_font();
    laid_text& lt = fc.laid(text);
    prepare(fc, lt, text);
    return ink_box(fc, lt, text, x, y);
}

void canvas::record_text(const font_cache& fc, const laid_text& lt, const QString& text, int x, int y, const QRect& clip)
{
    drawn_text d;
    d.box = ink_box(fc, lt, text, x, y);
    d.layout = QRect(x, y, lt.width, fc.height);
    // Looked up after `lt` is done with: adding an entry may move the others.
    const QString digit = QStringLiteral("0");
    laid_text& zero = fc.laid(digit);
    prepare(fc, zero, digit);
    d.text = text;
    d.glyph_height = ink_box(fc, zero, digit, 0, 0).height();
    d.cell = current_text_cell;
    d.scrolls = current_scrolls;
    d.window = current_window;
    d.picture = this;
    d.area = pixels().rect();
    d.sheet = sheet_;
    d.clip = clip;
    d.plot = current_plot;
    if (d.box.isEmpty())
        return;  // blanks set no pixel
    const std::lock_guard lock(text_sink_mutex);
    if (std::vector<drawn_text>* sink = text_sink.load(std::memory_order_acquire))
        sink->push_back(std::move(d));
}

void canvas::draw_laid(const font_cache& fc, laid_text& lt, const QString& text, int x, int y, const QRect& clip)
{
    prepare(fc, lt, text);
    if (clip.isEmpty())
        return;
    if (lt.inked) {
        const QRgb px = opaque(font.color).rgb();
        for (const ink_run& run : lt.ink) {
            const int yy = y + run.dy;
            if (yy < clip.top() || yy > clip.bottom())
                continue;
            const int x1 = std::max(x + run.dx, clip.left()), x2 = std::min(x + run.dx + run.length, clip.right() + 1);
            if (x2 > x1)
                std::fill_n(row(yy) + x1, x2 - x1, px);
        }
        return;
    }
    if (QPainter* p = painter()) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setClipRect(clip);
        p->setFont(*fc.font);
        p->setPen(opaque(font.color));
        p->drawStaticText(QPoint(x, y), lt.text);
        p->setClipping(false);
    }
}

// The pixels a text sets, found by drawing it once in black on white. Text is drawn aliased, so
// every pixel is either the font's colour or untouched, whatever the colour and the place; a
// text whose drawing shades any pixel (a fallback font that ignores the aliasing) is not inked
// and keeps being drawn by the painter.
std::vector<canvas::ink_run> canvas::ink_of(const QStaticText& text, const QFont& f, int height, int width, bool& inked)
{
    std::vector<ink_run> runs;
    inked = false;
    const int pad = height + 4;
    QImage scratch(std::max(width, 1) + 2 * pad, height + 2 * pad, QImage::Format_RGB32);
    if (scratch.isNull())
        return runs;
    scratch.fill(Qt::white);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f);
        p.setPen(QColor(0, 0, 0));
        p.drawStaticText(QPoint(pad, pad), text);
    }
    const QRgb white = QColor(Qt::white).rgb(), black = QColor(0, 0, 0).rgb();
    for (int y = 0; y < scratch.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width();) {
            if (line[x] == white) {
                ++x;
                continue;
            }
            if (line[x] != black)
                return {};
            int e = x + 1;
            while (e < scratch.width() && line[e] == black)
                ++e;
            runs.push_back({y - pad, x - pad, e - x});
            x = e;
        }
    }
    inked = true;
    return runs;
}

int canvas::text_width(const QString& text) const { return cached_font().laid(text).width; }

int canvas::text_height(const QString&) const { return cached_font().height; }

void canvas::set_pixel(int x, int y, QColor c)
{
    if (!pixels().valid(x, y))
        return;
    row(y)[x] = opaque(c).rgb();
}

QColor canvas::pixel(int x, int y) const
{
    if (!pixels().valid(x, y))
        return QColor();
    end_paint();
    return QColor::fromRgb(pixels().pixel(x, y));
}

void canvas::copy_rect(const QRect& dest, const canvas& src, const QRect& src_rect, copy_mode mode)
{
    if (&src == this) {
        // Painting a picture onto itself reads pixels already overwritten; copy the part first.
        const QImage part = image().copy(src_rect);
        copy_rect(dest, part, QRect(QPoint(0, 0), src_rect.size()), mode);
        return;
    }
    copy_rect(dest, src.image(), src_rect, mode);
}

void canvas::copy_rect(const QRect& dest, const QImage& src, const QRect& src_rect, copy_mode mode)
{
    if (dest.isEmpty() || src_rect.isEmpty() || src.isNull())
        return;
    if (text_sink.load(std::memory_order_relaxed))
        note_fill(dest);
    QPainter* p = painter();
    if (!p)
        return;
    // The modes work on colour bits; a picture with alpha would be blended instead.
    const QImage rgb = src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32);
    p->setClipping(false);
    p->setCompositionMode(composition_of(mode));
    p->drawImage(dest, rgb, src_rect);
}

void canvas::stretch_draw(const QRect& dest, const QImage& src)
{
    if (dest.isEmpty() || src.isNull())
        return;
    if (text_sink.load(std::memory_order_relaxed))
        note_fill(dest);
    if (QPainter* p = painter()) {
        p->setClipping(false);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(dest, src);
    }
}

void canvas::draw_image(int x, int y, const QImage& src)
{
    if (src.isNull())
        return;
    if (text_sink.load(std::memory_order_relaxed))
        note_fill(QRect(QPoint(x, y), src.size()));
    if (QPainter* p = painter()) {
        p->setClipping(false);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->drawImage(x, y, src);
    }
}

const QImage& canvas::image() const
{
    end_paint();
    own_pixels_ = false;  // the caller may keep a copy that shares the pixels
    return pixels();
}

} // namespace platform
