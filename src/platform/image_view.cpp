/*
 * Shows an off-screen canvas in a widget and translates mouse positions into that canvas's pixels.
 * One rectangle, picture_rect, decides both where the picture is painted and how points are
 * mapped, so the two agree in each placement mode. A chart calls begin_picture to size and clear
 * the canvas, draws, and then calls refresh to schedule the repaint.
 */
#include "platform/image_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

image_view::image_view(QWidget* parent)
    : QWidget(parent)
    , picture_(std::make_unique<canvas>(1, 1))
    , background_(palette().color(QPalette::Window))
{
    // Qt no longer erases the widget before painting, so paintEvent has to cover the whole exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would deliver moves only while a button is held.
    setMouseTracking(true);
}

image_view::~image_view() = default;

void image_view::refresh()
{
    if (auto_size_) {
        const QSize s(picture_->width(), picture_->height());
        if (size() != s) {
            resize(s);
            updateGeometry();
        }
    }
    update();
}

void image_view::fit_picture()
{
    // A view of zero width or height still gets a picture at least one pixel each way.
    if (picture_->width() != width() || picture_->height() != height())
        picture_->set_size(std::max(1, width()), std::max(1, height()));
}

void image_view::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Q_EMIT resized(size());
}

void image_view::set_auto_size(bool on)
{
    auto_size_ = on;
    refresh();
}

void image_view::set_stretch(bool on)
{
    stretch_ = on;
    update();
}

void image_view::set_center(bool on)
{
    center_ = on;
    update();
}

void image_view::set_background(const QColor& c)
{
    background_ = c;
    update();
}

QRect image_view::picture_rect() const
{
    const QSize ps(picture_->width(), picture_->height());
    // Stretch wins over center when both are set.
    if (stretch_)
        return rect();
    if (center_)
        return QRect(QPoint((width() - ps.width()) / 2, (height() - ps.height()) / 2), ps);
    return QRect(QPoint(0, 0), ps);
}

QPoint image_view::to_picture(const QPoint& p) const
{
    const QRect r = picture_rect();
    if (!stretch_ || r.width() <= 0 || r.height() <= 0)
        return p - r.topLeft();
    // Integer scaling toward the picture's pixel under the point, exact for whole multiples.
    const qint64 x = qint64(p.x() - r.left()) * picture_->width();
    const qint64 y = qint64(p.y() - r.top()) * picture_->height();
    // Rounds down, where plain integer division rounds toward zero and would put points just left
    // of the picture on its column 0. With a picture 100 wide in a view 200 wide, x = 51 gives
    // 5100 / 200 = 25, and x = -1 gives -100 / 200, rounded down to -1.
    auto floor_div = [](qint64 a, qint64 b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); };
    return QPoint(floor_div(x, r.width()), floor_div(y, r.height()));
}

QSize image_view::sizeHint() const
{
    return QSize(picture_->width(), picture_->height());
}

void image_view::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect target = picture_rect();
    const QRegion rest = QRegion(e->rect()) - QRegion(target);
    for (const QRect& r : rest)
        p.fillRect(r, background_);
    if (target.size() == QSize(picture_->width(), picture_->height()))
        p.drawImage(target.topLeft(), picture_->image());
    else
        p.drawImage(target, picture_->image());
}

void image_view::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    Q_EMIT mouse_pressed(e->button(), e->modifiers(), to_picture(e->position().toPoint()));
}

void image_view::mouseMoveEvent(QMouseEvent* e)
{
    Q_EMIT mouse_moved(e->buttons(), e->modifiers(), to_picture(e->position().toPoint()));
}

void image_view::mouseReleaseEvent(QMouseEvent* e)
{
    // Mapped once before any signal goes out, so both signals carry the same position even if a
    // handler changes the picture's size.
    const QPoint pos = to_picture(e->position().toPoint());
    Q_EMIT mouse_released(e->button(), e->modifiers(), pos);
    if (e->button() == Qt::LeftButton && pressed_ && rect().contains(e->position().toPoint()))
        Q_EMIT clicked(pos);
    if (e->button() == Qt::LeftButton)
        pressed_ = false;
}

// The second press of a double click is a press too, so press handlers see every press.
void image_view::mouseDoubleClickEvent(QMouseEvent* e)
{
    const QPoint pos = to_picture(e->position().toPoint());
    // Qt sends this event in place of the second press, so the flag is set here for the release
    // that follows to count as a click; a double click within the view thus gives two clicks.
    if (e->button() == Qt::LeftButton)
        pressed_ = true;
    Q_EMIT mouse_pressed(e->button(), e->modifiers(), pos);
    Q_EMIT double_clicked(e->button(), e->modifiers(), pos);
}

void begin_picture(canvas& c, const QRect& area, const QColor& back)
{
    c.pen = pen_t{};
    c.brush = {back, brush_style::solid};
    c.font = font_t{};
    c.fill_rect(area);
}

canvas& begin_picture(image_view& view, const QColor& back)
{
    canvas& c = view.picture();
    // Every pixel is painted anew: at a new size nothing is kept, nor whitened first.
    if (c.width() != std::max(1, view.width()) || c.height() != std::max(1, view.height()))
        c.set_size(0, 0);
    view.fit_picture();
    // The bounds are read after fit_picture, so the fill covers the new size.
    begin_picture(c, c.bounds(), back);
    return c;
}

} // namespace platform
