/*
 * Places controls on the pages of a Tf_zbpxz window, prepares their pictures and draws the bar
 * charts over values. A page fills its group through add, button and list_combo while it is being
 * built, then registers its show and draw methods with hook_pages. Drawing calls picture first,
 * because the canvas must have its size before anything is placed on it, and ends with
 * show_picture. draw_value_bars leaves its frame in the caller's tcoordinate, and middle_line
 * reads that same object, so it has to come afterwards.
 */
#include "indicators/u_zbpxz_pages.h"

#include "core/u_selfdraw.h"
#include "indicators/zbpxz_charts.h"
#include "platform/combo_box.h"
#include "platform/image_view.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zbpxz_page {

void add(Tf_zbpxz& f, int page, QWidget* w, int index)
{
    auto* l = static_cast<QHBoxLayout*>(f.page_group(page)->layout());
    // With three controls and the closing stretch, count() is 4 and the default index puts the
    // widget at 3, ahead of the stretch. The cast above is unchecked, so the page's group must
    // have a QHBoxLayout.
    l->insertWidget(index < 0 ? l->count() - 1 : index, w);
}

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

void let_group_shrink(Tf_zbpxz& f, int page)
{
    QGroupBox* g = f.page_group(page);
    QSizePolicy p = g->sizePolicy();
    p.setHorizontalPolicy(QSizePolicy::Ignored);
    g->setSizePolicy(p);
}

void two_rows(Tf_zbpxz& f, int page, int split)
{
    QGroupBox* g = f.page_group(page);
    auto* gl = static_cast<QHBoxLayout*>(g->layout());
    // The controls are gathered before any is moved, because removing one shifts the indices in
    // `gl`. Items without a widget, such as the stretch, are passed over and stay in `gl`.
    std::vector<QWidget*> controls;
    for (int i = 0; i < gl->count(); ++i)
        if (QWidget* w = gl->itemAt(i)->widget())
            controls.push_back(w);
    auto* rows = new QWidget(g);
    auto* vl = new QVBoxLayout(rows);
    vl->setContentsMargins(0, 0, 0, 0);
    QHBoxLayout* row = nullptr;
    for (size_t i = 0; i < controls.size(); ++i) {
        // With five controls and a split of 3, controls 0 to 2 go above and 3 and 4 below. A split
        // of 0, or one past the last control, gives a single row.
        if (i == 0 || int(i) == split) {
            row = new QHBoxLayout;
            vl->addLayout(row);
        }
        gl->removeWidget(controls[i]);
        row->addWidget(controls[i]);
    }
    for (int i = 0; i < vl->count(); ++i)
        static_cast<QHBoxLayout*>(vl->itemAt(i)->layout())->addStretch(1);
    gl->insertWidget(0, rows);
}

void add_buttons(Tf_zbpxz& f, int page, std::initializer_list<button_def> buttons)
{
    for (const button_def& d : buttons) {
        QPushButton* b = button(f.page_group(page), d.name, d.caption);
        // The connection keeps its own copy of `click`, so the list may be a temporary. With `f`
        // as context, the connection ends when the window is destroyed.
        QObject::connect(b, &QPushButton::clicked, &f, d.click);
        add(f, page, b);
    }
}

QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items, int current)
{
    auto* c = new platform::combo_box(parent);
    c->setObjectName(QString::fromLatin1(name));
    platform::set_size_adjust_policy(c, QComboBox::AdjustToContents);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the index is set afterwards,
    // also when it is -1.
    c->setCurrentIndex(current);
    return c;
}

QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items, const QString& text)
{
    // A text missing from `items` gives -1, so the combo then starts with nothing selected.
    return list_combo(parent, name, items, int(items.indexOf(text)));
}

void show_any_text(QComboBox* c)
{
    platform::set_editable(c, true);
    // A combo box has a line edit only while it is editable, so this must follow the line above.
    c->lineEdit()->setReadOnly(true);
}

QScrollBar* picture_bar(Tf_zbpxz& f, int page, const char* name)
{
    auto* bar = new QScrollBar(Qt::Horizontal, f.sheet(page));
    bar->setObjectName(QString::fromLatin1(name));
    f.page_body(page)->addWidget(bar);
    return bar;
}

void set_bar(QScrollBar* bar, int min, int max, int pos)
{
    bar->setPageStep(10);
    // The range goes first because setValue clamps to it. A `max` below `min`, such as 0 draws
    // with a minimum of 1, collapses the range to 1..1.
    bar->setRange(min, std::max(min, max));
    bar->setValue(pos);
}

void set_period_bar(QScrollBar* bar, int draws, int n)
{
    // With 30 draws and an N of 50 the bar stops at 30, and valueChanged would report that 30 if
    // signals were not blocked.
    const QSignalBlocker quiet(bar);
    set_bar(bar, 1, draws, n);
}

void hook_pages(Tf_zbpxz& f, std::initializer_list<page_hooks> pages)
{
    for (const page_hooks& h : pages) {
        // The signal comes for whichever tab becomes current, so each hook checks for its own
        // page. `h` is captured by value because the list does not outlive this call.
        QObject::connect(f.pc_zbpxz, &QTabWidget::currentChanged, &f, [&f, h](int p) {
            if (p == h.page)
                (f.*h.show)();
        });
        QObject::connect(f.image(h.page), &platform::image_view::resized, &f, [&f, h] {
            if (f.pc_zbpxz->currentIndex() == h.page)
                (f.*h.draw)();
        });
    }
}

platform::canvas& picture(Tf_zbpxz& f, int page)
{
    // A pending layout change is applied now, so the picture is fitted to the sheet's present size
    // and not to an earlier one.
    if (QLayout* l = f.sheet(page)->layout())
        l->activate();
    platform::image_view* img = f.image(page);
    img->fit_picture();
    return img->picture();
}

void show_picture(Tf_zbpxz& f, int page)
{
    f.forget_crosshair();
    f.image(page)->refresh();
}

int32_t issue_in(const QComboBox* c) { return c->currentText().trimmed().toInt(); }

int32_t recent_draws(const QComboBox* c, const t_s_dm& s)
{
    // A text that is no number, an empty one included, counts as 0 draws.
    return c->currentText() == QStringLiteral("所有") ? s.recordcount() : c->currentText().toInt();
}

QStringList recent_periods()
{
    return {QStringLiteral("5"),   QStringLiteral("10"),  QStringLiteral("15"),  QStringLiteral("20"),
            QStringLiteral("25"),  QStringLiteral("30"),  QStringLiteral("40"),  QStringLiteral("50"),
            QStringLiteral("60"),  QStringLiteral("70"),  QStringLiteral("80"),  QStringLiteral("90"),
            QStringLiteral("100"), QStringLiteral("150"), QStringLiteral("200"), QStringLiteral("250"),
            QStringLiteral("300"), QStringLiteral("所有")};
}

void draw_value_bars(platform::canvas& c, tcoordinate& coord, int bottom, int32_t xmin, int32_t xmax,
                     int32_t largest, const std::vector<value_bar>& bars, QColor colour)
{
    zbpxz_chart::clear(c);
    const int32_t step = zbpxz_chart::value_step(largest);
    coord = tcoordinate{};
    zbpxz_chart::frame_defaults(coord, c, c.width(), QStringLiteral("33"), QStringLiteral("?"));
    coord.y0 = c.height() - bottom;
    coord.height = float(c.height() - bottom - 20);
    coord.xmin = xmin;
    coord.xmax = xmax;
    coord.xstep = 1;
    coord.xlabelstep = 1;
    zbpxz_chart::value_axis(coord, step);
    // The product is taken in 64 bits, so a large step cannot overflow it.
    coord.ylabelwidth = c.text_width(QString::number(int64_t(10) * step));
    coord.xlabelcount = 0;
    // Label 0 stays untouched, since bar j belongs to slot j + 1: three bars fill labels 1 to 3
    // and set the count to 3. The second condition stops the writing at the end of the label
    // array.
    for (size_t j = 0; j < bars.size() && j + 1 < coord.xlabels.size(); ++j) {
        coord.xlabels[j + 1] = bars[j].label;
        coord.xlabelcount = uint16_t(j + 1);
    }
    // The bars are placed by the frame before it is drawn.
    coord_fit_ylabels(coord, c);
    coord_calc(coord);

    c.pen = {Qt::black, 1, platform::pen_style::solid};
    // The texts over the bars are the bars' values: one that would run into a text before it goes
    // up a line, and none crosses a tick or an axis drawn over the bars after them.
    chart_labels::text_room room;
    coord_take_lines(coord, room);
    chart_labels::value_labels texts(chart_labels::value_labels::moves::upwards);
    for (size_t k = 0; k < bars.size(); ++k) {
        if (!bars[k].shown)
            continue;
        const zbpxz_chart::slot s = zbpxz_chart::bar_slot(coord, int32_t(k) + 1);
        // Canvas y grows downwards, so the height is subtracted: with y0 at 300 and a scale of
        // 2.5, a value of 40 has its top at 200.
        const int top = coord.y0 - coord_round(double(bars[k].value) * coord.yscale);
        c.brush = {colour, platform::brush_style::solid};
        c.rectangle(s.left, top, s.right, coord.y0 + 1);
        const QPoint at = zbpxz_chart::bar_text_pos(c, s, top, bars[k].text);
        texts.add(c, QPoint(s.right, top), at, bars[k].text, false);
    }
    {
        const platform::plot_frame_scope plot(coord_value_area(coord, c));
        texts.draw(c, &room);
    }
    c.brush = {Qt::white, platform::brush_style::solid};
    coord_drawframe(coord, c, QString());
}

QString count_text(bool counts, int32_t n, int32_t base)
{
    return counts ? QString::number(n) : zbpxz_chart::percent_text(n, base);
}

void middle_line(platform::canvas& c, tcoordinate& coord)
{
    const platform::pen_t pen = c.pen;
    c.pen = {QColor(128, 0, 128), 1, platform::pen_style::dash};
    // Multiplying before rounding keeps the fraction of a step: at 24.4 pixels a step the line
    // lies 122 above the origin, where rounding first would give 120.
    coord_guide_line(coord, c, coord.y0 - coord_round(5 * double(coord.ylabelstep_px)));
    c.pen = pen;
}

} // namespace zbpxz_page
