#pragma once
#include "platform/canvas.h"

#include <QPoint>
#include <QWidget>
#include <memory>

namespace platform {

// A picture on a form that charts draw into: the view owns an off-screen canvas, shows it, and
// reports the mouse in the picture's own pixels, whatever the placement. Drawing on picture()
// shows after refresh() (or the next repaint).
class image_view : public QWidget {
    Q_OBJECT
public:
    explicit image_view(QWidget* parent = nullptr);
    ~image_view() override;

    canvas& picture() { return *picture_; }
    const canvas& picture() const { return *picture_; }
    // Repaints the view from the picture; with auto_size the view first takes the picture's size.
    void refresh();
    // Gives the picture the view's size (kept content at the top left, new area white), for
    // charts that draw to the size of their control.
    void fit_picture();

    // With auto_size the view follows the picture's size at each refresh.
    bool auto_size() const { return auto_size_; }
    void set_auto_size(bool on);
    // With stretch the picture fills the view; otherwise it keeps its size, at the top left or,
    // with center, in the middle. The rest of the view shows the background colour.
    bool stretch() const { return stretch_; }
    void set_stretch(bool on);
    bool center() const { return center_; }
    void set_center(bool on);
    QColor background() const { return background_; }
    void set_background(const QColor& c);

    // Where the picture lies in the view, and the picture pixel under a view point (may lie
    // outside the picture when the point is off it).
    QRect picture_rect() const;
    QPoint to_picture(const QPoint& view_pos) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // Positions in picture coordinates.
    void mouse_pressed(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos);
    void mouse_moved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, const QPoint& pos);
    void mouse_released(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos);
    void double_clicked(Qt::MouseButton button, Qt::KeyboardModifiers mods, const QPoint& pos);
    // A press and release of the left button within the view.
    void clicked(const QPoint& pos);
    // The view changed size (charts that fit their picture redraw on it).
    void resized(const QSize& size);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<canvas> picture_;
    bool auto_size_ = false;
    bool stretch_ = false;
    bool center_ = false;
    bool pressed_ = false;
    QColor background_;
};

// The start of a chart: pen, brush and font back to a canvas's defaults (the brush in `back`) and
// `area` filled, so no chart draws with what the last drawing left behind.
void begin_picture(canvas& c, const QRect& area, const QColor& back = Qt::white);
// The same over the whole of a view's picture, once the picture has the view's size.
canvas& begin_picture(image_view& view, const QColor& back = Qt::white);

} // namespace platform
