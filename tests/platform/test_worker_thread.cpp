#include "platform/worker_thread.h"
#include "support/test_support.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

enum kind { queued_call, queued_from_work, single_shot_zero, single_shot_delayed, repeating_timer, basic_timer,
            posted_event, process_end, deferred_delete, kind_count };
const char* const kind_names[kind_count] = {"queued call",  "queued call posted by the work", "singleShot(0)",
                                            "singleShot(20)", "QTimer",                        "QBasicTimer",
                                            "posted event",  "QProcess::finished",            "deleteLater"};

std::array<std::atomic<bool>, kind_count> ran{};
std::atomic<bool> running{false};
std::atomic<int> paints_during_run{0};

class receiver : public QObject {
public:
    QBasicTimer basic;

protected:
    void timerEvent(QTimerEvent* e) override
    {
        if (e->timerId() == basic.timerId()) {
            basic.stop();
            ran[basic_timer] = true;
        }
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ran[posted_event] = true;
            return true;
        }
        return QObject::event(e);
    }
};

class painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (running)
            ++paints_during_run;
    }
};

class counted : public QWidget {
public:
    std::atomic<int> paints{0};

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        ++paints;
    }
};

} // namespace

// A window shown just before a run is on the screen, painted, when the run begins, though the
// window manager exposes it only a while after show(); one that never exposes it holds the run
// back a second, not for good.
TEST(ShowPainted, PaintsTheWindowBeforeTheRunOrGivesUpAfterASecond)
{
    using ms = std::chrono::milliseconds;
    struct expose_case {
        const char* what;
        std::optional<ms> exposed_after;
        bool painted;
        ms at_least;  // a busy machine only makes it later
    };
    const expose_case cases[] = {
        {"exposed at once", ms(0), true, ms(0)},
        {"exposed 200 ms after show()", ms(200), true, ms(150)},
        {"never exposed", std::nullopt, false, ms(950)},
    };
    for (const expose_case& c : cases) {
        SCOPED_TRACE(c.what);
        counted window;
        window.resize(120, 80);
        const vztest::late_expose window_manager(&window, c.exposed_after);
        QElapsedTimer clock;
        clock.start();
        platform::show_painted(&window);
        const ms took(clock.elapsed());
        int at_first_step = -1;
        platform::run_off_gui_thread([&] { at_first_step = window.paints; });
        EXPECT_EQ(at_first_step > 0, c.painted);
        EXPECT_GE(took, c.at_least);
        // Shown again while on the screen, it is painted at once: without a wait, in which a
        // call queued before it would run.
        if (c.painted) {
            const int before = window.paints;
            bool waited = false;
            QObject context;
            QMetaObject::invokeMethod(&context, [&] { waited = true; }, Qt::QueuedConnection);
            platform::show_painted(&window);
            EXPECT_GT(window.paints, before);
            EXPECT_FALSE(waited);
            QCoreApplication::processEvents();
            EXPECT_TRUE(waited);
        }
    }
}

// A run hands the event loop nothing but its windows' repaints: a call queued, a timer falling
// due or a process ending meanwhile (a viewer that exits and would show a box) waits for the run
// to end, and then each comes, none lost.
TEST(RunOffGuiThread, HoldsEveryPostedCallAndTimerUntilTheRunEnds)
{
    for (auto& r : ran)
        r = false;
    paints_during_run = 0;
    receiver context;
    painted window;
    window.resize(120, 80);
    window.show();
    QCoreApplication::processEvents();

    QMetaObject::invokeMethod(&context, [] { ran[queued_call] = true; }, Qt::QueuedConnection);
    QTimer::singleShot(0, &context, [] { ran[single_shot_zero] = true; });
    QTimer::singleShot(20, &context, [] { ran[single_shot_delayed] = true; });
    QTimer repeating;
    QObject::connect(&repeating, &QTimer::timeout, &context, [&] {
        ran[repeating_timer] = true;
        repeating.stop();
    });
    repeating.start(5);
    context.basic.start(5, &context);
    QCoreApplication::postEvent(&context, new QEvent(QEvent::User));
    QProcess process;
    QObject::connect(&process, &QProcess::finished, &context, [] { ran[process_end] = true; });
    process.start(QStringLiteral("true"), {});
    ASSERT_TRUE(process.waitForStarted());
    auto* doomed = new QObject;
    QObject::connect(doomed, &QObject::destroyed, [] { ran[deferred_delete] = true; });
    window.update();

    std::array<bool, kind_count> ran_during{};
    running = true;
    platform::run_off_gui_thread([&] {
        QMetaObject::invokeMethod(&context, [] { ran[queued_from_work] = true; }, Qt::QueuedConnection);
        doomed->deleteLater();
        // Long enough for every timer to fall due, the process to end and the repaint to come.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        for (int k = 0; k < kind_count; ++k)
            ran_during[size_t(k)] = ran[size_t(k)];
    });
    running = false;
    for (int k = 0; k < kind_count; ++k) {
        EXPECT_FALSE(ran_during[size_t(k)]) << kind_names[k] << " ran during the run";
        EXPECT_FALSE(ran[size_t(k)]) << kind_names[k] << " ran before the run returned";
    }
    EXPECT_GT(paints_during_run.load(), 0) << "the window was not repainted during the run";

    QElapsedTimer clock;
    clock.start();
    auto all_ran = [] {
        for (const auto& r : ran)
            if (!r)
                return false;
        return true;
    };
    while (!all_ran() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside any event loop (a test body) deferred deletes go out only when asked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (int k = 0; k < kind_count; ++k)
        EXPECT_TRUE(ran[size_t(k)]) << kind_names[k] << " never ran after the run";
}

// The work's exception is the caller's, after the run.
TEST(RunOffGuiThread, RaisesTheWorksExceptionAfterTheRun)
{
    EXPECT_THROW(platform::run_off_gui_thread([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(platform::off_gui_thread([] { return 7; }), 7);
}
