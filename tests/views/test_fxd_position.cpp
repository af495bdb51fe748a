// The position charts of the trend window: page sizes, pair items, dispersion values and their
// texts, the issue labels, and the drawn charts checked by their pixels on small stores, with
// screenshots over the real history.
#include "core/chart_fixture.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "platform/image_view.h"
#include "views/cgd_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace fxdtest;

namespace {

TEST(position_rules, page_sizes_and_pair_items)
{
    // A text is matched against the known page sizes, not read for its digits: 99 looks like a
    // size but gives 36, the same fallback as an empty text or one without a number.
    const struct {
        const char* text;
        int32_t n;
    } sizes[] = {{"显示36期", 36}, {"显示45期", 45}, {"显示54期", 54}, {"显示60期", 60}, {"显示66期", 66},
                 {"显示99期", 36}, {"", 36}, {"abc", 36}};
    for (const auto& c : sizes)
        EXPECT_EQ(chart_page_size(QString::fromUtf8(c.text)), c.n) << c.text;

    // The texts carry the upper position first, so "5_2显示" gives upper 5 and lower 2. Spaces
    // around the text are ignored. The pair 0 and 0 means the full display, and it is also the
    // result for letters or for a position above 6, as in "7_1显示".
    const struct {
        const char* text;
        int upper, lower;
    } pairs[] = {{"全部显示", 0, 0}, {" 全部显示 ", 0, 0}, {"2_1显示", 2, 1}, {"5_2显示", 5, 2},
                 {"6_1显示", 6, 1},  {" 4_3显示", 4, 3},  {"x_y显示", 0, 0}, {"7_1显示", 0, 0}};
    for (const auto& c : pairs) {
        const position_pair p = position_pair_of(QString::fromUtf8(c.text));
        EXPECT_EQ(p.upper, c.upper) << c.text;
        EXPECT_EQ(p.lower, c.lower) << c.text;
    }
}

TEST(position_rules, dispersion_values_round_halves_to_even_and_texts_are_shortest)
{
    // The standard deviation divides by six, not five: for 1 to 6 the squared deviations add to
    // 17.5, 17.5 / 6 is 2.917 and its root 1.708, where five would give 1.87. It is plotted at ten
    // times its value, so 1.708 becomes 17. The mean and the percentage are plotted in whole
    // units, and an exact half goes to the even neighbour: 16.5 to 16, 17.5 to 18. The label is
    // made from the unrounded value, so it can differ from the plotted level.
    const struct {
        six_numbers numbers;
        dispersion_measure m;
        int32_t plotted;
        const char* label;
    } cases[] = {
        {{1, 2, 3, 30, 31, 32}, dispersion_measure::mean, 16, "16.5"},
        {{2, 3, 4, 31, 32, 33}, dispersion_measure::mean, 18, "17.5"},
        {{1, 2, 3, 31, 32, 33}, dispersion_measure::mean, 17, "17"},
        {{1, 2, 3, 4, 5, 6}, dispersion_measure::mean, 4, "3.5"},
        {{1, 2, 3, 4, 5, 6}, dispersion_measure::sd, 17, "1.7"},
        {{1, 2, 3, 31, 32, 33}, dispersion_measure::sd, 150, "15"},
        {{1, 2, 3, 4, 5, 6}, dispersion_measure::cv, 49, "48.8%"},
        {{10, 11, 12, 13, 14, 15}, dispersion_measure::cv, 14, "13.7%"},
        {{1, 2, 3, 31, 32, 33}, dispersion_measure::cv, 88, "88.4%"},
    };
    for (const auto& c : cases) {
        const dispersion_point p = dispersion_of(c.m, c.numbers);
        EXPECT_EQ(p.plotted, c.plotted) << c.label;
        EXPECT_EQ(p.label, QString::fromUtf8(c.label));
    }
    // Halves go to even here as well, so 12.25 gives 12.2. A zero decimal is dropped after
    // rounding, which turns 99.96 into "100" and 0.04 into "0".
    const struct {
        long double v;
        const char* text;
    } decimals[] = {{17.0L, "17"}, {16.5L, "16.5"}, {12.25L, "12.2"}, {0.04L, "0"}, {99.96L, "100"}};
    for (const auto& c : decimals)
        EXPECT_EQ(one_decimal_text(c.v), QString::fromUtf8(c.text));
}

TEST(position_rules, issue_labels_only_where_three_steps_exist)
{
    t_s_dm s;
    fill_store(s, plain_draws(20));
    // Labels stand on records r + 3, r + 6 and so on, while the step is at most n and the record
    // exists. From record 12 of 20 that gives 15 and 18, as 21 is past the end; from 18 the first
    // candidate is already 21, so there is none. With n = 8 the step 9 is too far, which leaves
    // the same two labels as n = 6.
    const struct {
        int32_t r, n;
        std::vector<int32_t> labels;  // records
    } cases[] = {
        {1, 36, {4, 7, 10, 13, 16, 19}}, {12, 36, {15, 18}}, {18, 36, {}}, {1, 6, {4, 7}}, {1, 8, {4, 7}},
    };
    for (const auto& c : cases) {
        tcoordinate f;
        chart_x_labels(f, s, c.r, c.n);
        // The count must hold before the loop reads the labels, which are numbered from 1.
        ASSERT_EQ(f.xlabelcount, c.labels.size()) << c.r << " " << c.n;
        for (size_t k = 0; k < c.labels.size(); ++k)
            EXPECT_EQ(f.xlabels[k + 1], QString::number(s.record(c.labels[k])[tdrawrec::issue]));
    }
}

// Each test fills the shared store dm, opens a real window over it, selects a chart page and then
// compares pixels at places computed from the window's own coord. The helpers px, py and disc read
// the chart drawn last, so they are valid only after a page has been shown.
class position_charts : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        init_zones();
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        // The trailing slash lets file names be appended directly. The folder is set here because
        // the window is built later, in open or open_real.
        exe_dir = folder.path() + u'/';
    }
    void TearDown() override
    {
        // The window goes first, so it is not left alive over a store that has been emptied under
        // it.
        form.reset();
        dm = t_s_dm();
    }
    void open(const std::vector<draw>& draws, int32_t recno)
    {
        // The store is filled before the window is built, so the window already finds the draws
        // when it is first shown.
        fill_store(dm, draws);
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        // The page the window opens on may move the cursor; the charts start where it is.
        dm.setrecno(recno);
    }
    void open_real(int32_t back)
    {
        vztest::load_shared_history(dm);
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        // The cursor lands `back` draws before the newest one, which leaves that many draws to
        // chart after it.
        dm.setrecno(dm.recordcount() - back);
    }
    // Tests read the picture and coord straight after this call, so the page change itself has to
    // draw the chart. Qt sends no change signal when the page is already the current one.
    void show(QWidget* page) { form->pc_redfxd->setCurrentWidget(page); }
    // This is a reference to the view's image, not a copy. Tests keep it across a redraw, for
    // example after another pair item is chosen, and expect to see the new pixels through it.
    const QImage& image(platform::image_view* v) { return v->picture().image(); }
    // The area is clipped to the image, so one lying wholly outside gives false. Colours must
    // match exactly; a pixel blended at a smoothed edge does not count.
    static bool has_colour(const QImage& img, const QRect& r, const QColor& c)
    {
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x)
                if (img.pixelColor(x, y) == c)
                    return true;
        return false;
    }
    // Pixels of a colour right of column `x`.
    static int count_right_of(const QImage& img, int x, const QColor& c)
    {
        int n = 0;
        // Column x itself is included, so callers step past the radius of the last disc first, as
        // in px(0) + 4 for a disc of radius 3.
        for (int y = 0; y < img.height(); ++y)
            for (int i = std::max(0, x); i < img.width(); ++i)
                n += img.pixelColor(i, y) == c ? 1 : 0;
        return n;
    }
    // The offset counts draws from the cursor draw, which stands at 0 on the left axis.
    int px(int32_t offset) const { return form->coord.x0 + coord_round(offset * double(form->coord.xscale)); }
    int py(int32_t value) const
    {
        // Image rows grow downwards, so a larger value is subtracted from y0. The distance is
        // taken from ymin because the scale need not start at zero.
        return form->coord.y0 - coord_round(std::abs(value - form->coord.ymin) * double(form->coord.yscale));
    }
    // A square kept just inside a disc of radius r: for r = 5 it runs from 4 pixels before the
    // centre to 3 after it, in both directions.
    QRect disc(int32_t offset, int32_t value, int r) const { return QRect(px(offset) - r + 1, py(value) - r + 1, 2 * r - 2, 2 * r - 2); }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

const QColor blue(0, 0, 255), red(255, 0, 0);

// The expected level comes from dispersion_of itself, so the chart tests check where a point is
// drawn, while the arithmetic is checked by the table of dispersion values above.
int32_t mean_plotted(const tdrawrec& d)
{
    six_numbers six{};
    for (int i = 0; i < 6; ++i)
        six[size_t(i)] = uint8_t(d[tdrawrec::red1 + i]);
    return dispersion_of(dispersion_measure::mean, six).plotted;
}

TEST_F(position_charts, on_the_last_draw_axes_only_and_one_point)
{
    // The cursor is on the newest draw, so nothing follows it. The interval chart starts with the
    // draw after the cursor and stays empty, while the remainder and mean charts include the
    // cursor draw and show one point.
    open(plain_draws(30), 30);
    show(form->ts_jgd);
    const QImage& jgd = image(form->i_jgd);
    for (const QColor& c : {red, blue, QColor(51, 138, 140), QColor(0, 128, 0)})
        EXPECT_EQ(count_right_of(jgd, 0, c), 0) << "axes only";
    EXPECT_EQ(dm.recno(), 30);

    show(form->ts_ysd);
    // The remainder chart starts with divisor 3 and uses the sixth number of the draw.
    EXPECT_TRUE(has_colour(image(form->i_ysd), disc(0, dm.record(30)[6] % 3, 3), blue));
    EXPECT_EQ(count_right_of(image(form->i_ysd), px(0) + 4, blue), 0) << "one point";
    show(form->ts_average);
    EXPECT_TRUE(has_colour(image(form->i_average), disc(0, mean_plotted(dm.record(30)), 5), blue));
    EXPECT_EQ(count_right_of(image(form->i_average), px(0) + 6, blue), 0);
    EXPECT_EQ(dm.recno(), 30);
}

TEST_F(position_charts, the_remainder_and_dispersion_charts_show_the_cursor_draw_and_a_page)
{
    open(plain_draws(80), 5);
    show(form->ts_ysd);
    form->rb_four->click();
    // With divisor 4 the largest remainder is 3, which becomes the top of the scale. The assertion
    // stops the test early, since the disc positions below depend on that scale.
    ASSERT_EQ(form->coord.ymax, 3);
    const QImage& ysd = image(form->i_ysd);
    // A page of 36 means 36 draws after the cursor draw, hence 37 points, for records 5 to 41.
    for (int32_t k = 0; k <= 36; ++k)
        EXPECT_TRUE(has_colour(ysd, disc(k, dm.record(5 + k)[6] % 4, 3), blue)) << k;
    EXPECT_EQ(count_right_of(ysd, px(36) + 4, blue), 0);
    // One label for each third draw: 36 / 3 = 12, the last on record 5 + 36 = 41.
    EXPECT_EQ(form->coord.xlabelcount, 12);
    EXPECT_EQ(form->coord.xlabels[12], QString::number(dm.record(41)[tdrawrec::issue]));

    show(form->ts_average);
    form->cb_averageqs->setCurrentText(QStringLiteral("显示45期"));
    const QImage& avg = image(form->i_average);
    for (int32_t k = 0; k <= 45; ++k) {
        EXPECT_TRUE(has_colour(avg, disc(k, mean_plotted(dm.record(5 + k)), 5), blue)) << k;
    }
    EXPECT_EQ(count_right_of(avg, px(45) + 6, blue), 0);
    EXPECT_EQ(dm.recno(), 5);
    EXPECT_EQ(form->crosshair_x, -1);
}

TEST_F(position_charts, a_pair_item_draws_one_red_bar_per_draw)
{
    open(plain_draws(40), 3);
    show(form->ts_jgd);
    form->cb_jjfx_showstyle->setCurrentText(QStringLiteral("5_2显示"));
    const QImage& img = image(form->i_jgd);
    // Number 1 lies on the base line, so a number v stands v - 1 steps above it.
    const auto level = [this](int32_t v) { return coord_round(form->coord.y0 - (v - 1) * double(form->coord.yscale)); };
    EXPECT_EQ(count_right_of(img, 0, QColor(51, 138, 140)), 0) << "no other position's colour";
    for (int32_t k = 1; k <= 36; ++k) {
        const tdrawrec& d = dm.record(3 + k);
        // The bar lies to the left of its draw's column, so it is sampled 6 pixels before it. The
        // fifth number is the larger one and therefore the upper end.
        const int x = px(k) - 6, top = level(d[5]), bottom = level(d[2]);
        // The samples 2 pixels inside each end need a bar taller than this to be meaningful.
        ASSERT_GT(bottom - top, 8);
        EXPECT_EQ(img.pixelColor(x, top + 2), red) << k;
        EXPECT_EQ(img.pixelColor(x, bottom - 2), red) << k;
        EXPECT_EQ(img.pixelColor(x, top - 3), QColor(Qt::white)) << k;
        EXPECT_EQ(img.pixelColor(x, bottom + 3), QColor(Qt::white)) << k;
    }
    EXPECT_EQ(img.pixelColor(px(0) - 6, level(dm.record(3)[5]) + 2), QColor(Qt::white)) << "not the cursor draw";

    // 全部显示: the band under each position in its colour, white under the first.
    form->cb_jjfx_showstyle->setCurrentIndex(0);
    const tdrawrec& d = dm.record(4);
    // Entry p - 2 belongs to position p: red for the second position, up to blue for the sixth.
    const QColor colours[] = {QColor(255, 0, 0), QColor(51, 138, 140), QColor(128, 0, 128), QColor(0, 128, 0), blue};
    for (int p = 2; p <= 6; ++p)
        EXPECT_EQ(img.pixelColor(px(1) - 6, level(d[p]) + 2), colours[p - 2]) << p;
    EXPECT_EQ(img.pixelColor(px(1) - 6, level(d[1]) + 2), QColor(Qt::white));

    // 主号标识: a line in each position's colour from the number below, a blue disc at each end.
    form->rb_zhflag->click();
    for (int p = 2; p <= 6; ++p) {
        // Halfway between the two numbers the sample stays clear of the discs at both ends. This
        // matters for position 6, whose line is blue like the discs.
        const int mid = (level(d[p]) + level(d[p - 1])) / 2;
        EXPECT_TRUE(has_colour(img, QRect(px(1) - 1, mid, 3, 1), colours[p - 2])) << p;
        EXPECT_EQ(img.pixelColor(px(1) + 2, level(d[p]) + 2), blue) << p;
    }
    EXPECT_EQ(dm.recno(), 3);
}

TEST_F(position_charts, dispersion_reference_lines_and_labels)
{
    std::vector<draw> draws;
    // The means are 16.5, 17.5 and 17, plotted at 16, 18 and 17, so the points lie on both sides
    // of the reference line.
    const std::array<int32_t, 6> sets[] = {{1, 2, 3, 30, 31, 32}, {2, 3, 4, 31, 32, 33}, {1, 2, 3, 31, 32, 33}};
    for (int i = 0; i < 12; ++i)
        draws.push_back({2015001 + i, sets[i % 3], 1});
    open(draws, 1);
    show(form->ts_average);
    const QImage& img = image(form->i_average);
    EXPECT_TRUE(has_colour(img, disc(0, 16, 5), blue));
    EXPECT_TRUE(has_colour(img, disc(1, 18, 5), blue));
    EXPECT_TRUE(has_colour(img, disc(2, 17, 5), blue));
    // The dashed line at the level of 17.5.
    const int y = coord_round(form->coord.y0 - 13.5 * form->coord.yscale);
    // Rounding the finished row and rounding the distance first can differ by one pixel on a half;
    // here they must agree, or the scan could miss the line. The distance 13.5 is 17.5 less a
    // scale start of 4.
    EXPECT_EQ(y, form->coord.y0 - coord_round(13.5 * form->coord.yscale));
    // The second counter takes each pixel that is not red, including chart marks that cross the
    // line, so both limits are loose lower bounds.
    int reds = 0, gaps = 0;
    for (int x = form->coord.x0 + 1; x < form->coord.x0 + int(form->coord.width); ++x)
        (img.pixelColor(x, y) == red ? reds : gaps) += 1;
    EXPECT_GT(reds, 200);
    EXPECT_GT(gaps, 50) << "dashed";

    form->rb_lsxs->click();
    // This chart runs to 100 and has its reference line at 50. A stretch of 100 pixels is long
    // enough to meet a dash.
    const int y50 = coord_round(form->coord.y0 - 50 * form->coord.yscale);
    EXPECT_EQ(form->coord.ymax, 100);
    EXPECT_TRUE(has_colour(img, QRect(form->coord.x0 + 1, y50, 100, 1), red));
    form->rb_bzc->click();
    EXPECT_FALSE(has_colour(img, QRect(form->coord.x0 + 1, 0, 800, img.height()), red)) << "no line for 标准差";
}

TEST_F(position_charts, the_cursor_stays_and_the_scroll_bars_move_it)
{
    open(plain_draws(100), 40);
    for (QWidget* page : {form->ts_jgd, form->ts_ysd, form->ts_average}) {
        show(page);
        EXPECT_EQ(dm.recno(), 40);
    }
    show(form->ts_jgd);
    // The bar counts records from 1 to the number of draws, and its value is the cursor's record.
    EXPECT_EQ(form->sb_jgd_h->maximum(), 100);
    EXPECT_EQ(form->sb_jgd_h->value(), 40);
    EXPECT_EQ(form->sb_jgd_h->pageStep(), 10);
    form->sb_jgd_h->setValue(70);
    EXPECT_EQ(dm.recno(), 70);
    EXPECT_EQ(form->coord.xmin, 70);
    // The axis keeps its full page of 36 draws even though the store ends at record 100.
    EXPECT_EQ(form->coord.xmax, 106);
    form->rb_zhflag->click();
    EXPECT_EQ(dm.recno(), 70);
    show(form->ts_ysd);
    EXPECT_EQ(form->sb_ysd_h->value(), 70);
    // The pages share one cursor, so a move made with this bar shows up on the next page's bar as
    // well.
    form->sb_ysd_h->setValue(12);
    show(form->ts_average);
    EXPECT_EQ(dm.recno(), 12);
    EXPECT_EQ(form->sb_average_h->value(), 12);
    // A text that names no page size gives 36 draws.
    form->cb_averageqs->setCurrentText(QStringLiteral("乱写"));
    EXPECT_EQ(form->coord.xmax, 12 + 36);
}

TEST_F(position_charts, a_new_show_of_the_window_redraws_the_active_chart_at_the_cursor)
{
    open(plain_draws(100), 40);
    show(form->ts_ysd);
    EXPECT_EQ(form->coord.xmin, 40);
    // Closing leaves the form object and its current page in place. Showing it again changes no
    // page, so the show itself has to redraw the chart at the moved cursor.
    form->close();
    dm.setrecno(60);
    form->show();
    EXPECT_EQ(form->coord.xmin, 60);
    EXPECT_EQ(form->sb_ysd_h->value(), 60);
    EXPECT_EQ(dm.recno(), 60);
}

TEST_F(position_charts, screenshots_over_the_real_history)
{
    // Sixty draws after the cursor are enough for a full page of 36. The test checks that the
    // pictures are written and the cursor stays; it compares no pixels.
    open_real(60);
    show(form->ts_jgd);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_interval_bands.png"), form->grab().toImage()));
    form->rb_zhflag->click();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_interval_numbers.png"), form->grab().toImage()));
    show(form->ts_ysd);
    form->rb_four->click();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_remainder4.png"), form->grab().toImage()));
    show(form->ts_average);
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_dispersion_mean.png"), form->grab().toImage()));
    form->rb_lsxs->click();
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("fxd_dispersion_cv.png"), form->grab().toImage()));
    EXPECT_EQ(dm.recno(), dm.recordcount() - 60);
}

} // namespace
