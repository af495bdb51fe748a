// The values written on the balls of the distribution chart stay on their balls, three figures too.
#include "indicator_fixture.h"

#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/canvas.h"
#include "platform/image_view.h"

#include <QApplication>
#include <QTabWidget>

namespace {

class ball_path_values : public indtest::started_program {};

// Runs once with values of one and two digits and once with three-digit values, which are the
// hardest to fit.
TEST_F(ball_path_values, stay_on_their_balls)
{
    const struct {
        int32_t lo, hi;
    } ranges[] = {{0, 35}, {100, 179}};
    for (const auto& r : ranges) {
        use_draws(80);
        // The values cycle through the range: for 0..35, draw 35 gets 35 and draw 36 gets 0. With
        // 100..179 the 80 draws take each value once.
        for (int32_t n = 1; n <= dm.recordcount(); ++n)
            dm.record(n)[tdrawrec::value] = r.lo + n % (r.hi - r.lo + 1);
        open_zbpxz(r.lo, r.hi, QStringLiteral("测试"), QStringLiteral("z_hz"), QString(), zbpxz_showing::docked);
        // Lets the pending layout and paint events finish before recording starts.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        std::vector<platform::drawn_text> seen;
        platform::record_drawn_texts(&seen);
        f_zbpxz->pc_zbpxz->setCurrentWidget(f_zbpxz->sheet(Tf_zbpxz::pg_mlsjfbd));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        // Recording has to stop before `seen` goes out of scope, as the recorder holds a pointer
        // to it.
        platform::record_drawn_texts(nullptr);
        const void* chart = &f_zbpxz->image(Tf_zbpxz::pg_mlsjfbd)->picture();
        int balls = 0;
        for (const platform::drawn_text& t : seen) {
            // The values on the balls: right of the y axis, not the issues under the x axis.
            if (t.picture != chart || t.box.left() <= f_zbpxz->coord.x0 + 2 || t.text.size() > 3)
                continue;
            ++balls;
            EXPECT_LE(t.box.width(), 18) << t.text.toStdString() << ": wider than its 20-pixel ball less a pixel each side";
            EXPECT_GE(t.glyph_height, 7) << t.text.toStdString();
        }
        // Without a minimum, a chart that drew no values would pass the loop unchecked.
        EXPECT_GT(balls, 20) << r.lo;
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("ball_path_values_%1.png").arg(r.lo),
                                             f_zbpxz->image(Tf_zbpxz::pg_mlsjfbd)->picture().image()));
    }
}

} // namespace
