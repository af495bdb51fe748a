// The red filter, its re-test and the matrix filter run on worker threads while the GUI thread
// keeps painting. The analysis window's signal page, auto-scrolling, moves the store's cursor and
// rewrites a field of every draw at each tick: no tick may come while a run's workers read the
// history, and the scroll goes on once the run is over. A repaint is no tick: a window painted
// during a run may resize the page, which redraws it, rewriting that field of every draw, so the
// workers must read a copy of the history made before, not the store. Run under ThreadSanitizer
// (scripts/sanitize thread), this is also the check that the workers share nothing with the
// GUI thread: without the copy, the resizes race with them; without the held ticks, the ticks do.
#include "test_support.h"

#include "combination/u_xgzh.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/host.h"
#include "platform/image_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window whose every paint calls `step`, and paints again while it answers true.
class pacer : public QWidget {
public:
    explicit pacer(std::function<bool()> step) : step_(std::move(step)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (step_())
            update();
    }

private:
    std::function<bool()> step_;
};

class filter_while_scrolling : public testing::Test {
protected:
    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        exe_dir = folder.path() + QStringLiteral("/");  // the tab keeps its condition snapshots there
        vztest::load_shared_history(dm);
        for (int32_t i = 1; i <= dm.recordcount(); ++i)
            dm.record(i)[tdrawrec::value] = i % 10;
        dm.last();
        f_xgzh = new Tf_xgzh;
        f_zh = new Tf_zh;
        f_zh->show();  // the show handler fills the filter-issue box
        f_zbpxz = new Tf_zbpxz;
        open_zbpxz(0, 9, QStringLiteral("测试"), QStringLiteral("z_hw"), QString(), zbpxz_showing::docked);
        f_zbpxz->pc_zbpxz->setCurrentIndex(Tf_zbpxz::pg_ftc);
        f_zbpxz->mi_zsd_left->trigger();
        f_zbpxz->mi_zsd_start->trigger();
        // As often as the event loop comes round: every chance a tick has to meet a worker.
        scroll()->setInterval(0);
        ASSERT_TRUE(scroll()->isActive());
        QObject::connect(scroll(), &QTimer::timeout, [this] { ++(running ? ticks_during_runs : ticks_after_runs); });
        platform::host().show_wait_notice = [this](const QString&) { running = true; };
        platform::host().hide_wait_notice = [this] { running = false; };

        // A custom indicator makes every worker evaluate a formula on its copy of the history.
        selfzb.count = 1;
        selfzb.nodes[1].gs = QStringLiteral("z_hz%3");
        selfzb.nodes[1].rc = 0;
        selfzb.nodes[1].qz->clear();
        selfzb.nodes[1].qz->add(0);
        f_zh->cb_selfzb->setChecked(true);
        f_zh->cb_notequaldist->setChecked(false);
        f_zh->cb_specnext->setChecked(false);
        f_zh->cb_nothistory->setChecked(false);
        for (int n = 1; n <= 33; ++n)
            f_zh->kxflag[size_t(n)] = n <= 18 ? -1 : 0;
    }
    void TearDown() override
    {
        scroll()->stop();
        platform::host() = platform::host_services{};
        selfzb.count = 0;
        delete f_zbpxz;
        f_zbpxz = nullptr;
        delete f_zh;
        f_zh = nullptr;
        delete f_xgzh;
        f_xgzh = nullptr;
        dm.setrecordcount(0);
        dm_hold.setrecordcount(0);
        exe_dir.clear();
    }
    static QTimer* scroll() { return f_zbpxz->t_ftc_scroll; }

    vztest::temp_folder folder;
    bool running = false;
    int ticks_during_runs = 0;
    int ticks_after_runs = 0;
};

// The three runs, each as its button starts it.
struct filter_run {
    const char* run;
    std::function<void()> start;
    int32_t passed;  // -1: the matrix, whose count is the matrix's own
};

std::vector<filter_run> filter_runs(int32_t passed)
{
    return {
        {"过滤", [] { f_zh->b_filter->click(); }, passed},
        {"再次过滤", [] { f_zh->b_contfilter->click(); }, passed},
        {"过滤后旋转矩阵",
         [] {
             for (int n = 11; n <= 18; ++n)
                 f_zh->kxflag[size_t(n)] = 0;
             f_zh->rb_xzjz->click();
             f_zh->cb_xzjz->setCurrentText(QStringLiteral("中六保五"));
             f_zh->b_xzsgl->click();
         },
         -1},
    };
}

// Of the numbers 1..18, the combinations whose red sum leaves no remainder by 3.
int32_t sums_divisible_by_3()
{
    int32_t n = 0;
    for (int a = 1; a <= 18; ++a)
        for (int b = a + 1; b <= 18; ++b)
            for (int c = b + 1; c <= 18; ++c)
                for (int d = c + 1; d <= 18; ++d)
                    for (int e = d + 1; e <= 18; ++e)
                        for (int g = e + 1; g <= 18; ++g)
                            n += (a + b + c + d + e + g) % 3 == 0;
    return n;
}

TEST_F(filter_while_scrolling, no_tick_comes_while_the_workers_run_and_the_scroll_goes_on_after)
{
    for (const filter_run& r : filter_runs(sums_divisible_by_3())) {
        SCOPED_TRACE(r.run);
        ticks_after_runs = 0;
        r.start();
        EXPECT_FALSE(running);
        EXPECT_EQ(ticks_during_runs, 0);
        EXPECT_GT(f_zh->resultcount, 0);
        if (r.passed >= 0) {
            EXPECT_EQ(f_zh->passcount, r.passed);
        }
        EXPECT_TRUE(scroll()->isActive());
        QTest::qWait(20);
        EXPECT_GT(ticks_after_runs, 0);
    }
}

TEST_F(filter_while_scrolling, the_signal_page_resized_during_a_run_is_redrawn_beside_the_workers)
{
    // Only the resizes touch the store here: from the wait notice on, each one posts the next, so
    // they keep coming for as long as the run lasts.
    scroll()->stop();
    f_zbpxz->show();
    ASSERT_EQ(f_zbpxz->pc_zbpxz->currentIndex(), int(Tf_zbpxz::pg_ftc));
    int redraws_during_runs = 0;
    QObject::connect(f_zbpxz->image(Tf_zbpxz::pg_ftc), &platform::image_view::resized, [this, &redraws_during_runs] {
        redraws_during_runs += running ? 1 : 0;
    });
    // A run delivers its windows' repaints only: each paint of this window resizes the page and
    // asks for the next paint, so the resizes keep coming for as long as the run lasts.
    int step = 0;
    pacer resizer([&] {
        if (!running)
            return false;
        const QSize s = f_zbpxz->size();
        f_zbpxz->resize(s.width() + (++step % 2 != 0 ? 7 : -7), s.height());
        return true;
    });
    resizer.resize(20, 20);
    resizer.show();
    QCoreApplication::processEvents();
    platform::host().show_wait_notice = [&](const QString&) {
        running = true;
        resizer.update();
    };
    const int32_t all_of_them = sums_divisible_by_3();
    for (const filter_run& r : filter_runs(all_of_them)) {
        SCOPED_TRACE(r.run);
        redraws_during_runs = 0;
        r.start();
        EXPECT_FALSE(running);
        EXPECT_GT(redraws_during_runs, 0);
        EXPECT_GT(f_zh->resultcount, 0);
        if (r.passed >= 0) {
            EXPECT_EQ(f_zh->passcount, r.passed);
        }
        QCoreApplication::sendPostedEvents();  // the last paint of the chain, which stops it
    }
}

} // namespace
