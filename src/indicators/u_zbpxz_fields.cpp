// The data distribution and field trend pages of the analysis window and their layouts.
#include "indicators/u_zbpxz.h"
#include "platform/file_read.h"
#include "platform/file_store.h"

#include "core/formatting.h"
#include "core/shared_state.h"
#include "indicators/u_tyzsd_modify.h"
#include "core/u_selfdraw.h"
#include "indicators/zbpxz_charts.h"
#include "indicators/zbpxz_trend.h"
#include "indicators/zbpxz_value_pages.h"
#include "indicators/zbpxz_value_rules.h"
#include "platform/cell_text.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "platform/typed_range.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

// The charts' own helpers sit in the chart namespace, so they name its drawing steps plainly.
namespace zbpxz_chart {
namespace {

// The ball path both charts draw: the first draw a small dot, every later one a line from the
// edge of the previous ball and a blue ball with the value in white.
void ball_path(const tcoordinate& c, platform::canvas& cv, int32_t n, const std::function<int32_t(int32_t)>& row_of)
{
    // Holds the centre of the last ball between steps of the walk. The first step only sets it, so
    // the drawing branch reads a real point from the second draw on.
    QPoint prev;
    walk_trend(dm, n, [&](bool first) {
        const int32_t v = dm.fieldvalue(tdrawrec::value);
        const QPoint p = coord_drawpoint(c, cv, dm.recno(), row_of(v), 1);
        if (!first) {
            cv.pen = {Qt::black, 1, platform::pen_style::solid};
            // The line starts 10 pixels, one ball radius, from the previous centre in the
            // direction of the new one. From (100, 100) to (130, 140) the distance is 50, so it
            // starts at (106, 108).
            const double dx = p.x() - prev.x();
            const double dy = p.y() - prev.y();
            const double dist = std::sqrt(dx * dx + dy * dy);
            // Two balls at one place have no direction between them, and no line to show.
            if (dist > 0)
                line(cv, {prev.x() + coord_round(10 * dx / dist), prev.y() + coord_round(10 * dy / dist)}, p);
            // The filled ball is drawn after the line and covers its end, which runs to the ball's
            // centre.
            cv.brush = {QColor(0, 0, 255), platform::brush_style::solid};
            cv.ellipse(p.x() - 10, p.y() - 10, p.x() + 10, p.y() + 10);
            cv.font.color = Qt::white;
            cv.font.bold = true;
            // The ball is the value's cell: a value of three figures takes smaller digits.
            platform::cell_text(cv, platform::lrtb(p.x() - 10, p.y() - 10, p.x() + 10, p.y() + 10),
                                p.x() - cv.text_width(QStringLiteral("16")) / 2,
                                p.y() - cv.text_height(QStringLiteral("100")) / 2, inttostr2(v));
            // The canvas keeps its font and brush from call to call, so they go back to black and
            // white before the next step draws its point and line.
            cv.font.bold = false;
            cv.font.color = Qt::black;
            cv.brush = {Qt::white, platform::brush_style::solid};
        }
        prev = p;
    });
}

} // namespace
} // namespace zbpxz_chart

// Computes the row layout in a local and copies it to the members that draw_distribution_chart and
// fbd_position read, so a new range has to pass through here before the chart is drawn.
void Tf_zbpxz::arrange_fbd_values(int32_t min, int32_t max, int32_t stride)
{
    zbpxz_rules::fbd_layout l;
    zbpxz_rules::arrange_fbd(l, min, max, stride);
    fbd_order = l.order;
    fbd_count = l.count;
    fbd_groups = l.groups;
    fbd_group_sizes = l.group_sizes;
}

// Rebuilds a layout from the order and the count alone for each lookup. The group fields keep
// their defaults here, so a change that makes fbd_row depend on them must fill them in as well.
int32_t Tf_zbpxz::fbd_position(int32_t v) const
{
    zbpxz_rules::fbd_layout l;
    l.order = fbd_order;
    l.count = fbd_count;
    return zbpxz_rules::fbd_row(l, v);
}

void Tf_zbpxz::b_fbd_gxClick()
{
    const int32_t max = platform::str_to_int(vpc->e_fbd_max->text());
    const int32_t min = platform::str_to_int(vpc->e_fbd_min->text());
    // The difference is taken in 64 bits because two typed 32-bit numbers can lie further apart
    // than an int32_t holds.
    const int64_t span = int64_t(max) - min;
    if (span >= 0 && span < 100) {
        // The combo's first entry, index 0, stands for a stride of 2, the next for 3.
        arrange_fbd_values(min, max, vpc->cb_fbd_style->currentIndex() + 2);
    } else {
        platform::show_message(span < 0 ? platform::reversed_range_message()
                                        : QStringLiteral("数据分布图中，最大值与最小值之差不能大于100。"));
        vpc->e_fbd_max->setText(QStringLiteral("35"));
        vpc->e_fbd_min->setText(QStringLiteral("0"));
    }
    draw_distribution_chart();
}

void Tf_zbpxz::draw_distribution_chart()
{
    using namespace zbpxz_chart;
    const int32_t n = qs_from_text(vpc->cb_sysjfbdqs->currentText());
    const int32_t max = platform::str_to_int(vpc->e_fbd_max->text());
    const int32_t min = platform::str_to_int(vpc->e_fbd_min->text());
    platform::canvas& cv = platform::begin_picture(*i_mlsjfbd);
    whole_picture_trend(coord, cv, n);
    coord.ymin = 1;
    // One row for each value of the range: 0 to 35 gives 36 rows. The clamp keeps the 64-bit
    // result within int32_t, as this method reads the fields without the check in b_fbd_gxClick.
    coord.ymax = int32_t(std::clamp<int64_t>(int64_t(max) - min + 1, INT32_MIN, INT32_MAX));
    coord.ystep = coord.ylabelstep = 1;
    // Label i takes order entry i + 1, so there is one label fewer than entries and the last one
    // reads entry fbd_count. The max keeps an empty layout from wrapping round to 65535 in the
    // unsigned count.
    coord.ylabelcount = uint16_t(std::max(fbd_count - 1, 0));
    for (int i = 1; i < fbd_count; ++i)
        coord.ylabels[size_t(i)] = inttostr2(fbd_order[size_t(i + 1)]);
    coord_drawframe(coord, cv, QString());
    int32_t rows = 0;
    // A dashed line closes each group but the last, half a row above the rows counted so far.
    // Three groups of 12 give lines at 12.5 and 24.5.
    for (int g = 1; g < fbd_groups; ++g) {
        rows += fbd_group_sizes[size_t(g)];
        dashed_at(cv, coord, rows + 0.5);
    }
    ball_path(coord, cv, n, [this](int32_t v) { return fbd_position(v); });
    forget_crosshair();
    i_mlsjfbd->refresh();
}

void Tf_zbpxz::draw_field_chart()
{
    using namespace zbpxz_chart;
    const int32_t r = platform::str_to_int(vpc->cb_tyd_zhs->currentText());
    // Layouts are numbered from 1. With nothing selected the index is -1, which gives 0 and is
    // raised to layout 1.
    const size_t l = size_t(std::clamp(vpc->cb_mlsjtyzsd->currentIndex() + 1, 1, 10));
    const int32_t n = qs_from_text(vpc->cb_sysjtyzsdqs->currentText());
    platform::canvas& cv = platform::begin_picture(*i_mlsjtyzsd);
    whole_picture_trend(coord, cv, n);
    coord.ymin = 0;
    coord.ymax = r + 1;
    coord.ystep = coord.ylabelstep = 1;
    // The other loops over a layout's rows run from 1 to 10, so a larger count in the combo still
    // labels at most ten of them.
    coord.ylabelcount = uint16_t(std::clamp(r, 0, 10));
    // The margin holds the widest row's label, whichever row it is.
    int widest = 0;
    for (int i = 1; i <= coord.ylabelcount; ++i) {
        coord.ylabels[size_t(i)] = tyd_rows[l][size_t(i)];
        widest = std::max(widest, cv.text_width(coord.ylabels[size_t(i)]));
    }
    // The left margin follows the label width measured above, while the plot width is the picture
    // less a fixed 220 pixels. Both are set after whole_picture_trend has prepared coord and
    // before the frame is drawn from it.
    coord.x0 = widest + 20;
    coord.width = float(cv.width() - 220);
    coord.xlabelwidth = cv.text_width(QStringLiteral("2007001"));
    coord.ylabelwidth = widest;
    coord_drawframe(coord, cv, QString());
    for (int k = 1; k <= 9; ++k)
        dashed_at(cv, coord, k + 0.5);
    ball_path(coord, cv, n, [this, r, l](int32_t v) { return zbpxz_rules::field_row(tyd_rows[l], r, v); });
    forget_crosshair();
    i_mlsjtyzsd->refresh();
}

// A failed load shows its message and the chart is still drawn, from whatever tyd_rows holds after
// the call.
void Tf_zbpxz::cb_tyd_zhsChange()
{
    const int32_t n = platform::str_to_int(vpc->cb_tyd_zhs->currentText());
    const QString message = zbpxz_rules::load_tyzsd(n, tyd_rows);
    if (!message.isEmpty())
        platform::show_warning(message);
    draw_field_chart();
}

void Tf_zbpxz::b_tyd_modifyClick()
{
    const int32_t n = platform::str_to_int(vpc->cb_tyd_zhs->currentText());
    const size_t l = size_t(std::clamp(vpc->cb_mlsjtyzsd->currentIndex() + 1, 1, 10));
    // Both the editors and the rows are used from index 1 to 10.
    for (size_t i = 1; i <= 10; ++i)
        f_tyzsd_modify->e_tyd[i]->setText(tyd_rows[l][i]);
    if (!platform::show_modal(*f_tyzsd_modify))
        return;
    // On false the edit is dropped. The chart is drawn again because the callback may have
    // reloaded tyd_rows in the meantime.
    if (!platform::read_again_before_save(zbpxz_rules::tyzsd_path(n), [&] { zbpxz_rules::load_tyzsd(n, tyd_rows); })) {
        draw_field_chart();
        return;
    }
    // Kept only once the file holds it: a refused write leaves the chart on the saved layout.
    zbpxz_rules::field_layouts edited = tyd_rows;
    // Only layout l takes the edited texts. The other layouts go to save_tyzsd as tyd_rows holds
    // them, so the copy must be taken after the step above that can reload them.
    for (size_t i = 1; i <= 10; ++i)
        edited[l][i] = f_tyzsd_modify->e_tyd[i]->text();
    const QString why = zbpxz_rules::save_tyzsd(n, edited);
    if (why.isEmpty())
        tyd_rows = edited;
    else
        platform::show_warning(why);
    draw_field_chart();
}
