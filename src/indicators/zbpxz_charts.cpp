/*
 * Provides the steps a chart goes through before and while its marks are drawn. frame_defaults,
 * value_axis and trend_x_axis each fill their own part of one tcoordinate, with value_step
 * supplying the step of the value axis. bar_slot reads xlabelstep_px, which none of them sets, so
 * it must be worked out before bars are placed.
 */
#include "indicators/zbpxz_charts.h"

#include "core/evaluation.h"

#include <cstdlib>

namespace zbpxz_chart {

void clear(platform::canvas& canvas)
{
    canvas.brush = {Qt::white, platform::brush_style::solid};
    canvas.fill_rect(canvas.bounds());
}

void frame_defaults(tcoordinate& c, const platform::canvas& canvas, int client_width, const QString& x_sample,
                    const QString& y_sample)
{
    c.x0 = 30;
    c.width = float(client_width - 60);
    c.ticklen = 5;
    c.labelticklen = 10;
    c.xlabelwidth = canvas.text_width(x_sample);
    c.xlabelheight = canvas.text_height(x_sample);
    c.ylabelwidth = canvas.text_width(y_sample);
    c.ylabelheight = canvas.text_height(y_sample);
}

// The axis end, ten steps, is above the largest value: 35 gives step 4 and end 40, and 30 gives 4
// and 40 too.
int32_t value_step(int32_t largest) { return largest / 10 + 1; }

void value_axis(tcoordinate& c, int32_t step)
{
    c.ymin = 0;
    c.ymax = 10 * step;
    c.ystep = step;
    c.ylabelstep = step;
    for (int i = 1; i <= 10; ++i)
        c.ylabels[size_t(i)] = QString::number(int64_t(i) * step);
    c.ylabelcount = 10;
}

void trend_x_axis(tcoordinate& c, const t_s_dm& store, int32_t n)
{
    const int32_t first = store.recno();
    c.xmin = first;
    c.xmax = first + n;
    c.xstep = 1;
    c.xlabelstep = 3;
    c.xlabelcount = 0;
    // Also bounded by the label array; entry 0 is left unwritten. With n = 36 there are at most 12
    // labels.
    for (int32_t k = 1; k <= n / 3 && k < int32_t(c.xlabels.size()); ++k) {
        const int64_t rec = int64_t(first) + 3 * k;
        if (rec > store.recordcount())
            break;
        c.xlabels[size_t(k)] = QString::number(store.record(int32_t(rec))[tdrawrec::issue]);
        c.xlabelcount = uint16_t(k);
    }
}

slot bar_slot(const tcoordinate& c, int32_t k)
{
    // Neighbouring bars share an edge, as k + 0.5 is the next bar's k - 0.5.
    return {c.x0 + coord_round((k - 0.5) * double(c.xlabelstep_px)),
            c.x0 + coord_round((k + 0.5) * double(c.xlabelstep_px))};
}

QPoint bar_text_pos(const platform::canvas& canvas, const slot& bar, int bar_top, const QString& text)
{
    return {bar.right - canvas.text_width(text), bar_top - canvas.text_height(QStringLiteral("100"))};
}

QPoint text_above(QPoint point, int sample_height, int width)
{
    return {point.x() - width / 2, point.y() - sample_height - 5};
}

QString percent_text(int64_t num, int64_t den)
{
    if (den <= 0)
        return QStringLiteral("0%");
    const int64_t thousandths = round_half_even(num * 1000, den);
    const int64_t whole = std::llabs(thousandths) / 10;
    const int64_t tenth = std::llabs(thousandths) % 10;
    // The sign is taken separately, since -1/200 has whole part 0 and would lose it: "-0.5%".
    QString out = thousandths < 0 ? QStringLiteral("-") : QString();
    out += QString::number(whole);
    if (tenth != 0)
        out += u'.' + QString::number(tenth);
    return out + u'%';
}

} // namespace zbpxz_chart
