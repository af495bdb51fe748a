// The omission series pages of the trend window: for one number, a point per draw that holds it
// valued by the draws it stayed away before, charted 36 points a page with the change from point
// to point below; the main-number page hands the series to the analysis window through the
// scratch draw file, the special-number page (its tab hidden) through the live draws.
#include "core/chart_frame.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/application.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/scratch_handoff.h"
#include "views/u_fxd.h"
#include "views/zbzs_rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// An editable box offering 1 to hi. It takes any typed text as it stands, so the callers convert
// the text and must cope with one that is no number. The items are in place before a caller
// connects anything, so filling the box triggers no work.
QComboBox* number_combo(const char* name, int hi, QWidget* parent)
{
    auto* cb = new platform::combo_box(parent);
    cb->setObjectName(QString::fromLatin1(name));
    platform::set_editable(cb, true, platform::typing::as_typed);
    cb->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= hi; ++i)
        cb->addItem(QString::number(i));
    cb->setCurrentIndex(0);
    return cb;
}

} // namespace

// Sets up two pages that share one series and one drawing routine. The main-number page is held by
// a layout and moved by a scroll bar; the special-number page is placed by hand and moved by four
// buttons.
void Tf_fxd::build_series_pages()
{
    // 主号遗漏走势: the image over the scroll bar, the number choice below.
    sb_dgqzylzs_h = new QScrollBar(Qt::Horizontal, ts_dgqzylzs);
    sb_dgqzylzs_h->setObjectName(QStringLiteral("sb_dgqzylzs_h"));
    gb_dgqzylzs = new QGroupBox(QStringLiteral("主区号码选择"), ts_dgqzylzs);
    gb_dgqzylzs->setObjectName(QStringLiteral("gb_dgqzylzs"));
    {
        auto* row = new QHBoxLayout(gb_dgqzylzs);
        row->setContentsMargins(8, 4, 8, 4);
        cb_dgqzylzs = number_combo("cb_dgqzylzs", 40, gb_dgqzylzs);
        Button42 = fxd_button("Button42", "指标剖析", gb_dgqzylzs);
        row->addWidget(cb_dgqzylzs);
        row->addWidget(Button42);
    }
    auto* l = new QVBoxLayout(ts_dgqzylzs);
    l->setContentsMargins(8, 8, 8, 10);
    l->setSpacing(0);
    l->addWidget(i_dgqzylzs, 1);
    l->addWidget(sb_dgqzylzs_h);
    l->addSpacing(10);
    l->addWidget(gb_dgqzylzs, 0, Qt::AlignHCenter);
    // The number is read strictly: typed, it is read when the user is done with it.
    platform::on_change_committed(cb_dgqzylzs, this, [this] { platform::run_command([this] { cb_dgqzylzsChange(); }); });
    connect(sb_dgqzylzs_h, &QScrollBar::valueChanged, this, [this] { sb_dgqzylzs_hChange(); });
    connect(Button42, &QPushButton::clicked, this, [this] { platform::run_command([this] { Button42Click(); }); });
    // Redraws from the stored series without building it again, and only while the page is in
    // front.
    connect(i_dgqzylzs, &platform::image_view::resized, this, [this] {
        if (pc_redfxd->currentWidget() == ts_dgqzylzs)
            draw_dgqzylzs();
    });

    // 副号遗漏走势: laid out by its page show.
    gb_fhylzs = new QGroupBox(QStringLiteral("副区号码选择"), ts_fhylzs);
    gb_fhylzs->setObjectName(QStringLiteral("gb_fhylzs"));
    {
        auto* row = new QHBoxLayout(gb_fhylzs);
        row->setContentsMargins(8, 4, 8, 4);
        Button19 = fxd_button("Button19", "上一页", gb_fhylzs);
        Button20 = fxd_button("Button20", "下一页", gb_fhylzs);
        Button21 = fxd_button("Button21", "上一条", gb_fhylzs);
        Button43 = fxd_button("Button43", "下一条", gb_fhylzs);
        cb_fhylzs = number_combo("cb_fhylzs", 12, gb_fhylzs);
        Button44 = fxd_button("Button44", "指标剖析", gb_fhylzs);
        for (QWidget* w : std::initializer_list<QWidget*>{Button19, Button20, Button21, Button43, cb_fhylzs, Button44})
            row->addWidget(w);
        // No layout places this box on the page, so it needs its own size here; ts_fhylzsShow
        // reads its width to centre it and its height to size the image.
        gb_fhylzs->adjustSize();
    }
    // The 8 pixels are also the margin that ts_fhylzsShow reads back from the image's position.
    i_fhylzs->move(8, 8);
    platform::on_change_committed(cb_fhylzs, this, [this] { platform::run_command([this] { cb_fhylzsChange(); }); });
    // Each rule takes the first point shown and the number of points and returns the new first
    // point. Going back needs no count, so those two are wrapped to fit the common signature.
    const std::pair<QPushButton*, int32_t (*)(int32_t, int32_t)> paging[] = {
        {Button19, [](int32_t first, int32_t) { return yl_prior_page(first); }},
        {Button20, &yl_next_page},
        {Button21, [](int32_t first, int32_t) { return yl_prior_point(first); }},
        {Button43, &yl_next_point},
    };
    for (const auto& [b, move] : paging)
        connect(b, &QPushButton::clicked, this, [this, move = move] {
            omission_series_first = move(omission_series_first, omission_series_count);
            draw_fhylzs();
        });
    connect(Button44, &QPushButton::clicked, this, [this] { platform::run_command([this] { Button44Click(); }); });
}

// ---- main-number page ----

void Tf_fxd::ts_dgqzylzsShow()
{
    ts_dgqzylzs->layout()->activate();
    // Stays false if calc_dgqzyl does not reach its end, for instance on a text that is no number.
    // The page then keeps its former picture and bar position.
    bool built = false;
    platform::run_command([&] {
        calc_dgqzyl();
        built = true;
    });
    if (!built)
        return;
    draw_dgqzylzs();
    // Without the block, setting the range or value would run sb_dgqzylzs_hChange, which
    // overwrites omission_series_first and draws again.
    const QSignalBlocker block(sb_dgqzylzs_h);
    sb_dgqzylzs_h->setPageStep(10);
    // Counts points of the series, not draws of the store. An empty series still gets the valid
    // range 1 to 1.
    sb_dgqzylzs_h->setRange(1, std::max(1, omission_series_count));
    sb_dgqzylzs_h->setValue(omission_series_first);
}

void Tf_fxd::cb_dgqzylzsChange() { ts_dgqzylzsShow(); }

void Tf_fxd::sb_dgqzylzs_hChange()
{
    // The bar's value is the number, counted from 1, of the first point on the page.
    omission_series_first = sb_dgqzylzs_h->value();
    draw_dgqzylzs();
    i_dgqzylzs->repaint();
}

// Copies a series into the fields that both pages, the paging buttons and the analysis buttons
// read. Whichever page built last owns the contents, so a page has to build its series before
// drawing.
void Tf_fxd::set_omission_series(const yl_series_t& s)
{
    // The vector is enlarged but not shrunk, so after a shorter series it still holds old points
    // at its end. The count, not the vector's size, tells how many are valid.
    omission_series_count = int32_t(s.points.size());
    // The series has no fixed limit: a longer history only takes more room.
    if (omission_series.size() < s.points.size())
        omission_series.resize(s.points.size());
    for (size_t i = 0; i < s.points.size(); ++i)
        omission_series[i] = {s.points[i].issue, s.points[i].yl};
    omission_series_maximum = s.max;
    omission_series_first = s.first;
}

void Tf_fxd::calc_dgqzyl()
{
    // The number is converted first: a text that is none rebuilds nothing.
    const int32_t n = platform::str_to_int(cb_dgqzylzs->currentText());
    set_omission_series(build_main_yl_series(dm, n));
}

void Tf_fxd::draw_dgqzylzs() { draw_yl_series(i_dgqzylzs, cb_dgqzylzs->currentText()); }

// Draws two charts of the same page of points, the omissions above and their amplitude below. It
// reads the stored series and leaves it unchanged, so paging, scrolling and resizing can call it
// freely.
void Tf_fxd::draw_yl_series(platform::image_view* image, const QString& number)
{
    platform::canvas& pic = platform::begin_picture(*image);
    const int cw = pic.width(), ch = pic.height();
    // One step serves both charts and is taken from the maximum of the whole series, so the scale
    // stays the same from page to page.
    const int32_t step = yl_label_step(omission_series_maximum);
    const QString sample = QStringLiteral("100");
    const int sample_height = pic.text_height(sample);
    // Only the points are filled in, which is the form yl_amplitude takes them in; the maximum and
    // the first point are read from the fields instead.
    yl_series_t series;  // the points shown, as the rules see them
    series.points.reserve(size_t(omission_series_count));
    for (int32_t i = 0; i < omission_series_count; ++i)
        series.points.push_back({omission_series[size_t(i)].issue, omission_series[size_t(i)].omission});

    struct chart_def {
        int y0;
        const char* title;
        bool amplitude;
    };
    // With an image 600 high the origins are at 265 and 565 and each plot is 240 high, so the
    // upper chart spans 25 to 265 and the lower 325 to 565. The 60 pixels between them take the
    // issue numbers and the lower title.
    const chart_def charts[] = {{ch / 2 - 35, "的遗漏走势", false}, {ch - 35, "的遗漏振幅走势", true}};
    for (const chart_def& d : charts) {
        coord = tcoordinate{};
        coord.x0 = 30;
        coord.y0 = d.y0;
        coord.width = float(cw - 60);
        coord.height = float(ch / 2 - 60);
        coord.xstep = coord.xlabelstep = 1;
        // The horizontal axis counts places on the page, not records, so it is the same for each
        // page.
        coord.xmin = 1;
        coord.xmax = yl_page_points;
        coord.ystep = coord.ylabelstep = step;
        for (int k = 1; k <= 10; ++k)
            coord.ylabels[size_t(k)] = QString::number(k * step);
        coord.ylabelcount = 10;
        // The frame gets no issue texts, as the loop below writes them itself in two lines.
        coord.xlabelcount = 0;
        coord.ymin = 0;
        // Ten label steps make up the axis: a step of 5 gives labels 5 to 50 and puts the dashed
        // middle line at 25.
        coord.ymax = 10 * step;
        coord.xlabelwidth = pic.text_width(QStringLiteral("2006001"));
        coord.xlabelheight = pic.text_height(QStringLiteral("2006001"));
        coord.ylabelwidth = pic.text_width(QStringLiteral("160"));
        coord.ylabelheight = pic.text_height(QStringLiteral("160"));
        coord.ticklen = 5;
        coord.labelticklen = 10;
        coord_calc(coord);
        pic.pen = platform::pen_t{};
        const QString title = number + QString::fromUtf8(d.title);
        coord_drawframe(coord, pic, title);

        const int middle = coord.y0 - coord_round(5.0 * step * coord.yscale);
        pic.pen = platform::pen_t{QColor(128, 0, 128), 1, platform::pen_style::dash};
        coord_guide_line(coord, pic, middle);
        pic.pen = platform::pen_t{};

        QPoint prev;
        chart_labels::label_row issues(pic, &coord.texts);
        for (int32_t k = 1; k <= yl_page_points; ++k) {
            const int32_t i = omission_series_first + k - 1;
            // Ends the page at the last point of the series. With an empty series it stops at
            // once, leaving just the frame and the middle line.
            if (i < 1 || i > omission_series_count)
                break;
            const int32_t v = d.amplitude ? yl_amplitude(series, i) : series.points[size_t(i - 1)].yl;
            const QPoint p = coord_drawpoint(coord, pic, k, v, 5);
            // The first point on the page has no predecessor here to be joined to, even if the
            // series has earlier points.
            if (k > 1) {
                pic.move_to(prev.x(), prev.y());
                pic.line_to(p.x(), p.y());
            }
            prev = p;
            const QString t = QString::number(v);
            pic.brush.style = platform::brush_style::clear;
            pic.font.color = Qt::black;
            coord_drawvalue(coord, pic, title, QPoint(p.x() - pic.text_width(t) / 2, p.y() - sample_height - 5), p, t);

            const QString issue = QString::number(series.points[size_t(i - 1)].issue);
            // Place k lies k - 1 label steps from the left edge, which matches the axis starting
            // at 1.
            const int x = coord.x0 + coord_round((k - 1) * double(coord.xlabelstep_px));
            issues.begin();
            // Splits the issue after four characters: 2006001 becomes 2006, 5 pixels below the
            // axis, and 001, 20 pixels below it. Each part is centred on its own width.
            for (const auto& [part, below] : {std::pair{issue.left(4), 5}, std::pair{issue.mid(4, 7), 20}})
                issues.add(x - pic.text_width(part) / 2, coord.y0 + below, part);
            // The brush was cleared for the texts; this restores it before the next point is
            // drawn.
            pic.brush = platform::brush_t{};
        }
        pic.brush.style = platform::brush_style::clear;
        issues.draw();
        coord_drawvalues(coord, pic);
        pic.brush = platform::brush_t{};
    }
    image->refresh();
    chart_repainted();
}

// Hands the whole series over, not just the page shown. Each point becomes a record holding its
// issue and omission, with the other fields zero, and the live draws are not written to.
void Tf_fxd::Button42Click()
{
    std::vector<tdrawrec> points;
    points.reserve(size_t(omission_series_count));
    for (int32_t i = 0; i < omission_series_count; ++i) {
        tdrawrec r{};
        r[tdrawrec::issue] = omission_series[size_t(i)].issue;
        r[tdrawrec::value] = omission_series[size_t(i)].omission;
        points.push_back(r);
    }
    open_zbpxz_on_scratch(points, 0, omission_series_maximum,
                          QStringLiteral("主区号码") + cb_dgqzylzs->currentText() + QStringLiteral("的遗漏"), false);
}

// ---- special-number page ----

void Tf_fxd::ts_fhylzsShow()
{
    const int left = i_fhylzs->x();
    // A page of 800 by 600 with a box 60 high gives an image of 784 by 490 at 8, 8 and puts the
    // box at 508. The lower bound of 1 keeps the size positive on a very small page.
    i_fhylzs->resize(std::max(1, ts_fhylzs->width() - 2 * left), std::max(1, ts_fhylzs->height() - gb_fhylzs->height() - 50));
    gb_fhylzs->move((ts_fhylzs->width() - gb_fhylzs->width()) / 2, i_fhylzs->y() + i_fhylzs->height() + 10);
    cb_fhylzsChange();
}

void Tf_fxd::cb_fhylzsChange()
{
    // Both steps run as one command, so if the text cannot be converted the drawing is skipped too
    // and the old picture stays.
    platform::run_command([this] {
        calc_fhyl();
        draw_fhylzs();
    });
}

void Tf_fxd::calc_fhyl()
{
    const int32_t n = platform::str_to_int(cb_fhylzs->currentText());
    set_omission_series(build_special_yl_series(dm, n));
}

void Tf_fxd::draw_fhylzs() { draw_yl_series(i_fhylzs, cb_fhylzs->currentText()); }

// Writes the series into the value field of the live draws, replacing what stood there, and opens
// the analysis window on them.
void Tf_fxd::Button44Click()
{
    // The newest draws take the newest points; older draws than the series reaches get 0.
    for (int32_t k = 1; k <= dm.recordcount(); ++k) {
        dm.setrecno(dm.recordcount() - k + 1);
        // Both ends are matched from the newest backwards. With 100 draws and 30 points, k = 1
        // gives draw 100 the point at index 29, k = 30 gives draw 71 the one at index 0, and from
        // k = 31 on the index is negative and the draw gets 0.
        const int32_t i = omission_series_count - k;
        dm.edit();
        dm.setfieldvalue(tdrawrec::value, i >= 0 ? omission_series[size_t(i)].omission : 0);
        dm.setkey();
    }
    // The floating way of showing leaves the cursor and the codes to the caller.
    dm.last();
    // Steps back from the newest draw by the same 36 that a page of the series holds; the loop
    // above had left the cursor on the oldest draw.
    dm.moveby(-36);
    // Cleared before the window opens, so that an indicator chosen earlier is not carried over to
    // this series.
    cur_zb_code.clear();
    cur_zb_formula.clear();
    open_zbpxz(0, omission_series_maximum, QStringLiteral("副区号码") + cb_fhylzs->currentText() + QStringLiteral("的遗漏"),
               QString(), QString(), zbpxz_showing::floating);
}
