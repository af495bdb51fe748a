// The position charts of the trend window: the gaps between neighbouring positions (interval
// chart), each position's remainder (six stacked charts) and the spread of the six numbers
// (dispersion chart). Each starts at the cursor of the store, which its scroll bar moves.
#include "core/chart_frame.h"
#include "core/chart_labels.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/cgd_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// Indexed by position - 1. With all pairs shown, the band for position 1 is white and painted
// last, so it blanks everything below the smallest number. The links start at position 2, so this
// white is not used for a line.
const QColor position_colours[] = {QColor(255, 255, 255), QColor(255, 0, 0),   QColor(51, 138, 140),
                                   QColor(128, 0, 128),   QColor(0, 128, 0),   QColor(0, 0, 255)};

// The full view comes first, then the 15 pairs of six positions, neighbours ahead of wider gaps.
// The texts are also the key: draw_jgd hands the current one to position_pair_of, so changing a
// caption here means changing what that function reads.
QStringList pair_items()
{
    QStringList out{QStringLiteral("全部显示")};
    for (const char* p : {"2_1", "3_2", "4_3", "5_4", "6_5", "3_1", "4_2", "5_3", "6_4", "4_1", "5_2", "6_3", "5_1",
                          "6_2", "6_1"})
        out << QString::fromLatin1(p) + QStringLiteral("显示");
    return out;
}

// One radio button of a page. The pointer to member lets the building loop create the button and
// store it in the form's own field.
struct position_radio {
    QRadioButton* Tf_fxd::*radio;
    const char* name;
    const char* caption;
};

// The scale texts of a value axis: `count` labels from `first` on, `step` apart.
void axis_labels(tcoordinate& c, int first, int step, int count)
{
    // The label slots are filled from index 1; slot 0 is left alone. With first 3, step 2 and
    // count 16 the texts run 3, 5, ... 33.
    for (int i = 1; i <= count; ++i)
        c.ylabels[size_t(i)] = QString::number(first + (i - 1) * step);
    c.ylabelcount = uint16_t(count);
}

// The plot of the interval and dispersion charts: 40 pixels above the image's bottom, 20 below
// its top.
void full_height(tcoordinate& c, const platform::canvas& pic)
{
    // For an image 300 pixels high the origin lies at 260 and the plot is 240 high, so its top
    // edge is at 20.
    c.y0 = pic.height() - 40;
    c.height = float(pic.height() - 60);
}

// Relies on the six numbers lying in consecutive fields from red1 on. Each is narrowed to one
// byte, so a value above 255 would wrap.
six_numbers six_of(const tdrawrec& d)
{
    six_numbers s{};
    for (int i = 0; i < 6; ++i)
        s[size_t(i)] = uint8_t(d[tdrawrec::red1 + i]);
    return s;
}

} // namespace

// Builds the three pages from one table, as they differ only in their fields, captions and draw
// method. The combo boxes are filled before their signals are connected, so nothing is drawn while
// the form is still being put together.
void Tf_fxd::build_position_pages()
{
    // A row of the table. The widgets that do not exist yet are given as pointers to members and
    // filled in by the loop; the page and its image must already exist.
    struct page_def {
        QWidget* page;
        platform::image_view* image;
        QScrollBar* Tf_fxd::*bar;
        const char* bar_name;
        QGroupBox* Tf_fxd::*box;
        const char* box_name;
        QComboBox* Tf_fxd::*size;
        const char* size_name;
        std::vector<position_radio> radios;
        void (Tf_fxd::*draw)();
    };
    const page_def pages[] = {
        {ts_jgd, i_jgd, &Tf_fxd::sb_jgd_h, "sb_jgd_h", &Tf_fxd::gb_jgd, "gb_jgd", &Tf_fxd::cb_jgfxqs, "cb_jgfxqs",
         {{&Tf_fxd::rb_hmjgd, "rb_hmjgd", "间距标识"}, {&Tf_fxd::rb_zhflag, "rb_zhflag", "主号标识"}},
         &Tf_fxd::draw_jgd},
        {ts_ysd, i_ysd, &Tf_fxd::sb_ysd_h, "sb_ysd_h", &Tf_fxd::gb_ysd, "gb_ysd", &Tf_fxd::cb_ysdqs, "cb_ysdqs",
         {{&Tf_fxd::rb_three, "rb_three", "除三余数"},
          {&Tf_fxd::rb_four, "rb_four", "除四余数"},
          {&Tf_fxd::rb_five, "rb_five", "除五余数"}},
         &Tf_fxd::draw_checked_ysd},
        {ts_average, i_average, &Tf_fxd::sb_average_h, "sb_average_h", &Tf_fxd::gb_average, "gb_average",
         &Tf_fxd::cb_averageqs, "cb_averageqs",
         {{&Tf_fxd::rb_average, "rb_average", "平均量"},
          {&Tf_fxd::rb_bzc, "rb_bzc", "标准差"},
          {&Tf_fxd::rb_lsxs, "rb_lsxs", "离散系数"}},
         &Tf_fxd::draw_average},
    };
    for (const page_def& d : pages) {
        auto* bar = new QScrollBar(Qt::Horizontal, d.page);
        bar->setObjectName(QString::fromLatin1(d.bar_name));
        auto* box = new QGroupBox(d.page);
        box->setObjectName(QString::fromLatin1(d.box_name));
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(8, 4, 8, 4);
        auto* size = new platform::combo_box(box);
        size->setObjectName(QString::fromLatin1(d.size_name));
        platform::set_editable(size, true, platform::typing::as_typed);
        size->setInsertPolicy(QComboBox::NoInsert);
        size->addItems(chart_page_size_items());
        size->setCurrentIndex(0);
        row->addWidget(size);
        for (size_t i = 0; i < d.radios.size(); ++i) {
            auto* rb = new QRadioButton(QString::fromUtf8(d.radios[i].caption), box);
            rb->setObjectName(QString::fromLatin1(d.radios[i].name));
            // The first choice of each page starts checked. The connection below is to clicked,
            // which setChecked does not emit, so this draws nothing.
            rb->setChecked(i == 0);
            row->addWidget(rb);
            this->*d.radios[i].radio = rb;
            connect(rb, &QRadioButton::clicked, this, d.draw);
        }
        // Only the interval chart can be narrowed to one pair of positions. The list shows 16
        // rows, which is the full view plus the 15 pairs, without scrolling.
        if (d.page == ts_jgd) {
            cb_jjfx_showstyle = new platform::combo_box(box);
            cb_jjfx_showstyle->setObjectName(QStringLiteral("cb_jjfx_showstyle"));
            cb_jjfx_showstyle->addItems(pair_items());
            cb_jjfx_showstyle->setCurrentIndex(0);
            cb_jjfx_showstyle->setMaxVisibleItems(16);
            row->addWidget(cb_jjfx_showstyle);
            connect(cb_jjfx_showstyle, &QComboBox::currentTextChanged, this, d.draw);
        }
        connect(size, &QComboBox::currentTextChanged, this, d.draw);
        // The table is local to this method, so the lambdas copy the pointers out of the row; a
        // captured reference to d would dangle once the method returns.
        connect(bar, &QScrollBar::valueChanged, this,
                [this, bar, image = d.image, draw = d.draw] { position_bar_moved(bar, image, draw); });
        // The chart is drawn to its image's size, so a new size draws it anew.
        connect(d.image, &platform::image_view::resized, this, [this, page = d.page, draw = d.draw] {
            // Pages in the background are skipped, since their show method draws them at their
            // current size when they come to the front.
            if (pc_redfxd->currentWidget() == page)
                (this->*draw)();
        });

        auto* l = new QVBoxLayout(d.page);
        l->setContentsMargins(8, 8, 8, 10);
        l->setSpacing(0);
        l->addWidget(d.image, 1);
        l->addWidget(bar);
        l->addSpacing(10);
        l->addWidget(box, 0, Qt::AlignHCenter);
        // The draw methods read these fields, so they must be set before the first page is shown.
        this->*d.bar = bar;
        this->*d.box = box;
        this->*d.size = size;
    }
}

// ---- page shows and scroll bars ----

void Tf_fxd::position_bar_shown(QScrollBar* bar)
{
    // Setting the range or the value would otherwise emit valueChanged, and position_bar_moved
    // would move the cursor and draw the chart a second time.
    const QSignalBlocker block(bar);
    bar->setPageStep(10);
    // Bar values are record numbers counted from 1. An empty store still gets the range 1 to 1
    // rather than an upper end below the lower one.
    bar->setRange(1, std::max(1, dm.recordcount()));
    bar->setValue(dm.recno());
}

// The cursor is moved first because the draw method takes it as the start of the chart.
void Tf_fxd::position_bar_moved(QScrollBar* bar, platform::image_view* image, void (Tf_fxd::*draw)())
{
    dm.setrecno(bar->value());
    (this->*draw)();
    // Paints at once instead of waiting for the event loop, so the chart keeps up while the bar is
    // dragged.
    image->repaint();
}

// The order matters: the layout is activated so that the image has its final size, the chart is
// drawn to that size, and then the bar is set from the cursor, which position_chart has put back
// to where the chart starts.
void Tf_fxd::ts_jgdShow()
{
    ts_jgd->layout()->activate();
    draw_jgd();
    position_bar_shown(sb_jgd_h);
}

void Tf_fxd::ts_ysdShow()
{
    ts_ysd->layout()->activate();
    draw_checked_ysd();
    position_bar_shown(sb_ysd_h);
}

void Tf_fxd::ts_averageShow()
{
    ts_average->layout()->activate();
    draw_average();
    position_bar_shown(sb_average_h);
}

// The remainder by three is the fallback, so some chart is drawn whatever the state of the
// buttons.
void Tf_fxd::draw_checked_ysd()
{
    if (rb_four->isChecked())
        draw_ysd4();
    else if (rb_five->isChecked())
        draw_ysd5();
    else
        draw_ysd3();
}

// ---- the charts ----

void Tf_fxd::position_chart(platform::image_view* image, QComboBox* page_size,
                            const std::function<void(platform::canvas& pic, int32_t r, int32_t n)>& draw)
{
    // The common frame of the three charts. It sets up the picture and the horizontal axis, lets
    // the callback fill in the vertical axis and draw, and then puts the cursor back. With an
    // empty store the callback is skipped and the picture is shown as begin_picture left it.
    const int32_t n = chart_page_size(page_size->currentText());
    platform::canvas& pic = platform::begin_picture(*image);
    if (!dm.isempty()) {
        // The callbacks step the cursor forward, so the record number and the issue are kept here
        // to find the way back.
        const int32_t r = dm.recno(), home_issue = dm.fieldvalue(tdrawrec::issue);
        // coord is a member shared with the omission series charts; the reset keeps their labels
        // and scales out of this one.
        coord = tcoordinate{};
        coord.x0 = 30;
        coord.width = float(pic.width() - 60);
        coord.xstep = 1;
        coord.xlabelstep = 3;
        coord.ticklen = 5;
        coord.labelticklen = 10;
        coord.xlabelwidth = pic.text_width(QStringLiteral("2006001"));
        coord.xlabelheight = pic.text_height(QStringLiteral("2006001"));
        chart_x_labels(coord, dm, r, n);
        // The axis spans n steps and so has room for n + 1 draws: from record 101 with n = 30 it
        // runs from 101 to 131.
        coord.xmin = r;
        coord.xmax = r + n;
        draw(pic, r, n);
        dm.return_to(r, home_issue);
    }
    image->refresh();
    chart_repainted();
}

// Draws each draw as a column, either as bands whose height is the gap or as links between
// numbered discs, for all neighbouring positions or for one chosen pair. The frame comes last, so
// the scales have to be worked out beforehand.
void Tf_fxd::draw_jgd()
{
    position_chart(i_jgd, cb_jgfxqs, [this](platform::canvas& pic, int32_t r, int32_t n) {
        full_height(coord, pic);
        coord.ymin = 1;
        coord.ymax = red_max;
        coord.ystep = 1;
        coord.ylabelstep = 2;
        // The lowest value, 1, carries no text; the labels begin one label step above it, at 3,
        // and end at 33.
        axis_labels(coord, 3, 2, 16);
        coord.ylabelwidth = pic.text_width(QStringLiteral("33"));
        coord.ylabelheight = pic.text_height(QStringLiteral("33"));
        // The links are placed by the frame before it is drawn.
        coord_fit_ylabels(coord, pic);
        // Sets the scales that level and the column positions read; without it they would work on
        // the freshly reset coord.
        coord_calc(coord);

        const position_pair pair = position_pair_of(cb_jjfx_showstyle->currentText());
        const bool bands = rb_hmjgd->isChecked();
        const int one_height = pic.text_height(QStringLiteral("1"));
        // The height of a number on the image. The value 1 sits on the axis and larger ones lie
        // further up: with y0 = 260 and a scale of 10, the number 5 is at 220.
        const auto level = [this](int32_t v) { return coord_round(coord.y0 - double(v - 1) * coord.yscale); };
        // The gap between two numbers written in white in the middle of the band above `upper`:
        // the band with its white edges is the text's cell (so two figures keep their size, as
        // they always had), and a band too low for even the smallest digits goes without (the
        // neighbouring bands' texts stand there).
        const auto gap_text = [&](int x, int32_t upper, int32_t gap) {
            const QString t = QString::number(gap);
            pic.font.color = Qt::white;
            // Reaches one pixel further to each side than the rectangle drawn, so that its edges
            // count as part of the cell.
            const QRect band = platform::lrtb(x - 9, level(upper), x + 9, level(upper) + coord_round(gap * double(coord.yscale)));
            const int tx = x - pic.text_width(t) / 2;
            // Centres the text in the band: with the top at 100, a gap of 4, a scale of 10 and
            // digits 12 high, the text starts at 100 - 6 + 20 = 114 and its middle is at 120,
            // halfway down to 140.
            const int ty = coord_round(level(upper) - one_height / 2.0 + gap * double(coord.yscale) / 2.0);
            const platform::cell_text_layout fit = platform::fit_cell_text(pic, band, tx, ty, t);
            if (fit.shown.isEmpty())
                return;
            // The fitted size is set just long enough to measure the ink. The old size must be
            // back before cell_text, which is to start from the same font as fit_cell_text did.
            const int size = pic.font.size;
            pic.font.size = fit.size;
            const QRect ink = pic.text_box(fit.at.x(), fit.at.y(), fit.shown);
            pic.font.size = size;
            if (band.contains(ink))
                platform::cell_text(pic, band, tx, ty, t);
        };
        // A 2-pixel line between two numbers with a blue disc and the number beside each end; the
        // numbers are the links' value labels, drawn once the axes are.
        chart_labels::value_labels numbers;
        // Keyed by column and number. In the full view the links 5 to 9 and 9 to 14 of one draw
        // both end at 9, and the second one finds it already labelled.
        std::set<std::pair<int, int32_t>> labelled;
        const auto number_link = [&](int x, int32_t from, int32_t to, const QColor& colour) {
            pic.pen = platform::pen_t{colour, 2};
            pic.move_to(x, level(from));
            pic.line_to(x, level(to));
            // The discs go over the ends of the line, and the clear pen leaves them without an
            // outline.
            pic.pen = platform::pen_t{Qt::black, 1, platform::pen_style::clear};
            pic.brush = platform::brush_t{QColor(0, 0, 255)};
            for (int32_t v : {from, to})
                pic.ellipse(x - 5, level(v) - 5, x + 5, level(v) + 5);
            pic.brush.style = platform::brush_style::clear;
            pic.font.color = Qt::black;
            // A number two links share is labelled once.
            for (int32_t v : {from, to})
                if (labelled.insert({x, v}).second)
                    numbers.add(pic, QPoint(x, level(v)), QPoint(x + 5, level(v)), inttostr2(v), v == to);
            pic.pen = platform::pen_t{};
            pic.brush = platform::brush_t{};
        };

        for (int32_t off = 1; off <= n; ++off) {
            dm.next();
            if (dm.eof())
                break;
            const tdrawrec& d = dm.record(dm.recno());
            const int x = coord.x0 + coord_round(std::abs(dm.recno() - r) * double(coord.xscale));
            // Positions count from 1 here, as in the pair texts, while red1 is the field of
            // position 1.
            const auto num = [&d](int p) { return d[tdrawrec::red1 + p - 1]; };
            if (pair.all() && bands) {
                // Must run from the highest position down. Each rectangle reaches from its number
                // to the axis, and the next one covers its lower part, leaving just the gap
                // visible. For neighbours 3 and 8, the bar from 8 is overpainted below 3, so a
                // band 5 units high remains. This needs the six numbers in ascending order.
                for (int p = 6; p >= 1; --p) {
                    pic.pen = platform::pen_t{Qt::white};
                    pic.brush = platform::brush_t{position_colours[p - 1]};
                    pic.rectangle(x - 8, level(num(p)), x + 8, coord.y0);
                    // Position 1 has no lower neighbour and therefore no gap to write.
                    if (p >= 2)
                        gap_text(x, num(p), std::abs(num(p) - num(p - 1)));
                    pic.brush = platform::brush_t{};
                    pic.font.color = Qt::black;
                }
            } else if (pair.all()) {
                for (int p = 6; p >= 2; --p)
                    number_link(x, num(p - 1), num(p), position_colours[p - 1]);
            } else if (bands) {
                pic.pen = platform::pen_t{Qt::white};
                pic.brush = platform::brush_t{QColor(255, 0, 0)};
                // A single pair has nothing painted over it, so the rectangle is drawn straight
                // from one number to the other.
                pic.rectangle(x - 8, level(num(pair.upper)), x + 8, level(num(pair.lower)));
                gap_text(x, num(pair.upper), std::abs(num(pair.upper) - num(pair.lower)));
                pic.brush = platform::brush_t{};
                pic.font.color = Qt::black;
            } else {
                number_link(x, num(pair.upper), num(pair.lower), QColor(255, 0, 0));
            }
        }
        // The columns leave their own pen, brush and text colour behind; the frame has to be drawn
        // with the plain ones.
        pic.pen = platform::pen_t{};
        pic.brush = platform::brush_t{};
        pic.font.color = Qt::black;
        // Drawn after the columns, as the bands reach down to y0 and would cover the axis. The
        // number labels follow, so that they lie on top of both.
        coord_drawframe(coord, pic, QString());
        coord_drawvalues(coord, pic, numbers);
    });
}

// Stacks six charts, one per position, and walks the same draws once for each. The divisor must be
// at least 2: 0 cannot divide, and 1 would leave an axis without extent.
void Tf_fxd::draw_ysd(int32_t divisor)
{
    position_chart(i_ysd, cb_ysdqs, [this, divisor](platform::canvas& pic, int32_t r, int32_t n) {
        const int32_t home_issue = dm.fieldvalue(tdrawrec::issue);
        const int h = pic.height();
        // Kept aside because the loop sets the count to 0 for the upper five charts and needs it
        // again for the sixth.
        const uint16_t labels = coord.xlabelcount;
        const QString zero = QStringLiteral("0");
        const int zero_width = pic.text_width(zero), zero_height = pic.text_height(zero);
        for (int k = 1; k <= 6; ++k) {
            // Whole-number division gives equal steps: with an image 620 high the origins lie at
            // 100, 200, ... 600 and each plot is 103 - 50 = 53 high, which leaves room for a title
            // and the values between charts.
            coord.y0 = ((h - 20) / 6) * k;
            coord.height = float(h / 6 - 50);
            coord.ymin = 0;
            // A remainder lies between 0 and divisor - 1. The axis texts leave out the zero, so a
            // divisor of 4 gives 1, 2 and 3.
            coord.ymax = divisor - 1;
            coord.ystep = 1;
            coord.ylabelstep = 1;
            axis_labels(coord, 1, 1, divisor - 1);
            coord.ylabelwidth = zero_width;
            coord.ylabelheight = zero_height;
            // Only the lowest chart names the issues.
            coord.xlabelcount = k == 6 ? labels : 0;
            const QString title = QStringLiteral("主号") + QString::number(k);
            coord_drawframe(coord, pic, title);

            // Reads the draw at the cursor, so the result changes with each dm.next(). A 17
            // divided by five gives 2.
            const auto value = [&] { return dm.fieldvalue(tdrawrec::red1 + k - 1) % divisor; };
            QPoint prev = coord_drawpoint(coord, pic, r, value(), 3);
            for (int32_t i = 1; i <= n; ++i) {
                dm.next();
                if (dm.eof())
                    break;
                const int32_t v = value();
                const QPoint p = coord_drawpoint(coord, pic, dm.recno(), v, 3);
                pic.move_to(prev.x(), prev.y());
                pic.line_to(p.x(), p.y());
                coord_drawvalue(coord, pic, title, QPoint(p.x() - zero_width / 2, p.y() - zero_height - 5), p,
                                QString::number(v));
                prev = p;
            }
            coord_drawvalues(coord, pic);
            // Rewinds to the first draw so that the next position's chart covers the same draws.
            dm.return_to(r, home_issue);
        }
    });
}

// Plots one measure of the six numbers per draw, joined by lines. The chosen radio button picks a
// row of the table, and everything that differs between the measures comes from that row.
void Tf_fxd::draw_average()
{
    position_chart(i_average, cb_averageqs, [this](platform::canvas& pic, int32_t r, int32_t n) {
        // ymin to ylabelstep are in plotted units, while first_label and label_step are the
        // figures written beside the axis; the two need not share a scale.
        struct measure_def {
            dispersion_measure measure;
            int32_t ymin, ymax, ystep, ylabelstep;
            int first_label, label_step, labels;
            double reference;  // units above the origin of the dashed line; 0 for none
            const char* sample;
        };
        // The row order is fixed by the index chosen below. The deviation is plotted tenfold: its
        // axis runs from 10 to 210 with a label every 20, so the first label, 3, stands at 30 and
        // the last, 21, at 210.
        static const measure_def measures[] = {
            {dispersion_measure::mean, 4, 32, 1, 4, 8, 4, 7, 13.5, "100"},
            {dispersion_measure::sd, 10, 210, 5, 20, 3, 2, 10, 0, "100"},
            {dispersion_measure::cv, 0, 100, 2, 10, 10, 10, 10, 50, "100%"},
        };
        const measure_def& m = measures[rb_bzc->isChecked() ? 1 : rb_lsxs->isChecked() ? 2 : 0];
        full_height(coord, pic);
        coord.ymin = m.ymin;
        coord.ymax = m.ymax;
        coord.ystep = m.ystep;
        coord.ylabelstep = m.ylabelstep;
        axis_labels(coord, m.first_label, m.label_step, m.labels);
        coord.ylabelwidth = pic.text_width(QStringLiteral("160"));
        coord.ylabelheight = pic.text_height(QStringLiteral("160"));
        coord_drawframe(coord, pic, QString());
        if (m.reference > 0) {
            // The reference counts from the axis origin, not from zero: for the mean, 13.5 above
            // an origin of 4 marks 17.5. This method does not work out yscale itself, so the line
            // has to stay behind coord_drawframe.
            const int y = coord_round(coord.y0 - m.reference * coord.yscale);
            pic.pen = platform::pen_t{QColor(255, 0, 0), 1, platform::pen_style::dash};
            coord_guide_line(coord, pic, y);
            pic.pen = platform::pen_t{};
        }

        const QString sample = QString::fromLatin1(m.sample);
        // The labels are centred by the width of this sample rather than their own, so they all
        // have the same offset from their points.
        const int sample_width = pic.text_width(sample), sample_height = pic.text_height(sample);
        // Gives both the height to plot and the text to write for the draw at the cursor, so the
        // two come from the same calculation.
        const auto point = [&] { return dispersion_of(m.measure, six_of(dm.record(dm.recno()))); };
        QPoint prev = coord_drawpoint(coord, pic, r, point().plotted, 5);
        for (int32_t i = 1; i <= n; ++i) {
            dm.next();
            if (dm.eof())
                break;
            const dispersion_point v = point();
            const QPoint p = coord_drawpoint(coord, pic, dm.recno(), v.plotted, 5);
            pic.move_to(prev.x(), prev.y());
            pic.line_to(p.x(), p.y());
            coord_drawvalue(coord, pic, QString(), QPoint(p.x() - sample_width / 2, p.y() - sample_height - 5), p, v.label);
            prev = p;
        }
        coord_drawvalues(coord, pic);
    });
}
