#include "core/u_selfdraw.h"

#include <algorithm>

namespace {

void find_issue(t_s_dm& s, int32_t issue)
{
    s.setkey();
    s.setfieldvalue(tdrawrec::issue, issue);
    s.gotokey();
}

} // namespace

QRect coord_titlebox(const tcoordinate& c, const platform::canvas& canvas, const QString& title)
{
    if (title.isEmpty())
        return QRect();
    const int w = canvas.text_width(title);
    return QRect(c.x0 + coord_round(c.width / 2.0) - w / 2, c.y0 - coord_round(c.height) - 20, w,
                 canvas.text_height(title));
}

void coord_drawvalue(tcoordinate& c, platform::canvas& canvas, const QString& title, QPoint at, QPoint point,
                     const QString& text)
{
    if (!chart_labels::rule_enabled()) {
        // The drawing without the placement rule, kept for the repaint benchmark.
        const int h = canvas.text_height(text);
        if (QRect(at, QSize(canvas.text_width(text), h)).intersects(coord_titlebox(c, canvas, title)))
            at.setY(2 * point.y() - at.y() - h);
        canvas.text_out(at.x(), at.y(), text);
        return;
    }
    // The point's marker is the one drawn last around it, usually the last one drawn.
    QRect marker;
    for (size_t k = c.markers.size(); k-- > 0;)
        if (c.markers[k].contains(point)) {
            marker = c.markers[k];
            c.markers.erase(c.markers.begin() + std::ptrdiff_t(k));
            break;
        }
    c.values.add(canvas, point, at, text, true, marker);
}

QRect coord_value_area(const tcoordinate& c, const platform::canvas& canvas)
{
    // Inside the axes and off them: below the x axis are the issue labels, left of the y axis the
    // value labels, which a value text there would pass for. The title's band is in the room.
    const int top = std::max(c.y0 - coord_round(c.height) - 20, 0);
    return QRect(QPoint(c.x0 + 1, top), QPoint(canvas.width() - 1, c.y0 - 1));
}

void coord_drawvalues(tcoordinate& c, platform::canvas& canvas, chart_labels::value_labels& values)
{
    const std::vector<std::pair<QPoint, QPoint>> axis = {{{c.x0, c.y0}, {c.x0 + coord_round(c.width), c.y0}},
                                                         {{c.x0, c.y0}, {c.x0, c.y0 - coord_round(c.height)}}};
    const QRect area = coord_value_area(c, canvas);
    const platform::plot_frame_scope plot(area);
    // The points without a value text are in the way all the same.
    for (const QRect& m : c.markers)
        values.mark(m);
    c.markers.clear();
    values.draw(canvas, &c.texts, area, axis);
}

void coord_fit_ylabels(tcoordinate& c, const platform::canvas& canvas)
{
    const int last = std::min(int(c.ylabelcount), int(c.ylabels.size()) - 1);
    int widest = 0;
    for (int i = 1; i <= last; ++i)
        widest = std::max(widest, canvas.text_width(c.ylabels[size_t(i)]));
    c.ylabelwidth = std::max(c.ylabelwidth, widest);
    // The labels stand ylabelwidth + 7 pixels left of the axis (see coord_drawaxes), kept off
    // the picture's edge.
    const int least = c.ylabelwidth + 7 + 3;
    if (widest > 0 && c.x0 < least) {
        c.width -= float(least - c.x0);
        c.x0 = least;
    }
}

void coord_drawframe(tcoordinate& c, platform::canvas& canvas, const QString& title)
{
    coord_fit_ylabels(c, canvas);
    coord_drawaxes(c, canvas, title);
    // A value text on the title's line reads as part of the title.
    if (!title.isEmpty() && chart_labels::rule_enabled()) {
        const QRect t = coord_titlebox(c, canvas, title);
        c.texts.take(QRect(0, t.top(), canvas.width(), t.height()));
    }
}

void coord_guide_line(tcoordinate& c, platform::canvas& canvas, int y)
{
    coord_guide_line(c, canvas, y, c.x0 + coord_round(c.width));
}

void coord_guide_line(tcoordinate& c, platform::canvas& canvas, int y, int right)
{
    const platform::line_role_scope guide(platform::line_role::guide);
    canvas.move_to(c.x0, y);
    canvas.line_to(right, y);
    c.texts.take_line(QPoint(c.x0, y), QPoint(right, y));
}

void coord_drawvalues(tcoordinate& c, platform::canvas& canvas) { coord_drawvalues(c, canvas, c.values); }

value_chart_area value_chart_layout(uint8_t layout, int32_t h)
{
    switch (layout) {
    case 1: return {h / 2 - 30, h / 2 - 50};
    case 2: return {h - 30, h / 2 - 50};
    case 3: return {h / 3 - 30, h / 3 - 50};
    case 4: return {2 * (h / 3) - 30, h / 3 - 50};
    case 5: return {h - 30, h / 3 - 50};
    default: return {h - 40, h - 60};
    }
}

void value_chart_yframe(tcoordinate& c, int32_t ymin, int32_t ymax)
{
    const int32_t range = ymax - ymin;
    c.ymin = ymin * 10;
    c.ymax = ymax * 10;
    c.ylabelstep = range < 10 ? 10 : (range / 10 + 1) * 10;
    c.ystep = range > 100 ? c.ylabelstep : 10;
    if (range < 10) {
        c.ylabelcount = uint16_t(std::max(range, 0));
        for (int i = 1; i <= range; ++i)
            c.ylabels[size_t(i)] = QString::number(ymin + i);
    } else {
        // Ten labels are prepared even when fewer ticks fit the range; the ticks decide.
        c.ylabelcount = 10;
        for (int i = 1; i <= 10; ++i)
            c.ylabels[size_t(i)] = QString::number(i * c.ylabelstep / 10 + ymin);
    }
}

void draw_value_chart(platform::canvas& canvas, int32_t draws, uint8_t layout, const QString& title,
                      int32_t ymin, int32_t ymax, int32_t width, int32_t height, int32_t radius,
                      t_s_dm& store)
{
    if (layout == 0 || layout == 1 || layout == 3)
        canvas.fill_rect(QRect(0, 0, width, height));
    if (store.isempty())
        return;

    const int32_t start_issue = store.fieldvalue(tdrawrec::issue);
    const value_chart_area area = value_chart_layout(layout, height);

    tcoordinate c;
    c.y0 = area.y0;
    c.height = float(area.height);
    c.width = float(width - 60);
    value_chart_yframe(c, ymin, ymax);
    c.xstep = 1;
    c.xlabelstep = 3;
    c.ticklen = 5;
    c.labelticklen = 10;

    int labels = 0;
    for (int i = 1; i <= draws / 3 && i <= 100; ++i) {
        store.moveby(3);
        if (store.eof())
            break;
        c.xlabels[size_t(i)] = QString::number(store.fieldvalue(tdrawrec::issue));
        labels = i;
    }
    c.xlabelcount = uint16_t(labels);
    find_issue(store, start_issue);

    c.xmin = store.recno();
    c.xmax = c.xmin + draws;
    c.xlabelwidth = canvas.text_width(QStringLiteral("2006001"));
    c.xlabelheight = canvas.text_height(QStringLiteral("2006001"));
    c.ylabelwidth = canvas.text_width(c.ylabels[1]);
    c.ylabelheight = canvas.text_height(QStringLiteral("160"));
    c.x0 = c.ylabelwidth + 10;

    canvas.pen = {Qt::black, 1, platform::pen_style::solid};
    coord_drawframe(c, canvas, title);

    // The middle of the value range, placed by the frame's own scale so that it stays inside the
    // plot whatever the minor step is.
    const int mid = c.y0 - coord_round((ymax - ymin) / 2.0 * float(10.0 * c.yscale));
    canvas.pen = {QColor(128, 0, 128), 1, platform::pen_style::dash};
    coord_guide_line(c, canvas, mid);
    canvas.pen = {Qt::black, 1, platform::pen_style::solid};

    if (!store.eof()) {
        QPoint prev = coord_drawpoint(c, canvas, store.recno(), store.fieldvalue(tdrawrec::value2) * 10, radius, store);
        const int text_dx = canvas.text_width(QStringLiteral("16")) / 2;
        const int text_dy = canvas.text_height(QStringLiteral("100")) + 5;
        for (int k = 0; k < draws; ++k) {
            store.next();
            if (store.eof())
                break;
            const int32_t v = store.fieldvalue(tdrawrec::value2);
            const QPoint p = coord_drawpoint(c, canvas, store.recno(), v * 10, radius, store);
            canvas.pen = {Qt::black, 1, platform::pen_style::solid};
            {
                const platform::line_role_scope data(platform::line_role::data);
                canvas.move_to(prev.x(), prev.y());
                canvas.line_to(p.x(), p.y());
            }
            coord_drawvalue(c, canvas, title, QPoint(p.x() - text_dx, p.y() - text_dy), p, QString::number(v));
            canvas.font.color = Qt::black;
            prev = p;
        }
        coord_drawvalues(c, canvas);
    }
    find_issue(store, start_issue);
}
