#include "platform/application.h"
#include "platform/convert.h"
#include "platform/platform_error.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An object whose handler of a posted event runs a command that fails.
class failing_receiver : public QObject {
public:
    static QEvent::Type type() { return static_cast<QEvent::Type>(QEvent::User + 17); }
    bool event(QEvent* e) override
    {
        if (e->type() == type()) {
            platform::str_to_int(QStringLiteral("12a"));
            return true;
        }
        return QObject::event(e);
    }
};

// Runs the event loop until `steps` have run, each a queued callback; the last quits.
void run_loop_with(const std::vector<std::function<void()>>& steps, std::vector<int>& reached)
{
    QEventLoop loop;
    int i = 0;
    for (const auto& step : steps) {
        QTimer::singleShot(0, &loop, [&, step, n = i++] {
            reached.push_back(n);
            step();
        });
    }
    QTimer::singleShot(0, &loop, [&] { loop.quit(); });
    QTimer::singleShot(10000, &loop, [&] { loop.quit(); }); // a fault must not hang the suite
    loop.exec();
}

} // namespace

TEST(CentralHandler, ShowsAPlatformErrorFromAnEventHandlerAndGoesOn)
{
    ASSERT_NE(dynamic_cast<platform::application*>(QCoreApplication::instance()), nullptr);
    auto& r = vztest::responder();
    std::vector<int> reached;
    run_loop_with({[] { platform::str_to_int(QStringLiteral("abc")); },
                   [] { platform::raise_division_error(); },
                   [] {}},
                  reached);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2})); // the loop went on after each failure
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].caption, QStringLiteral("vazazer"));
    EXPECT_EQ(r.log[0].text, QStringLiteral("“abc”不是有效的整数。"));
    EXPECT_EQ(r.log[1].text, QStringLiteral("除数为零。"));
    EXPECT_FALSE(r.log[0].question);
}

TEST(CentralHandler, CatchesPostedEventsQueuedCallsAndButtonClicks)
{
    auto& r = vztest::responder();
    failing_receiver receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(failing_receiver::type()));
    QMetaObject::invokeMethod(
        &receiver, [] { throw std::runtime_error("disk full"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QPushButton button(QStringLiteral("确定"));
    QObject::connect(&button, &QPushButton::clicked, [] { platform::str_to_int(QStringLiteral("")); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton); // and once more: nothing was left in a broken state

    EXPECT_EQ(r.texts(), QStringList({QStringLiteral("“12a”不是有效的整数。"), QStringLiteral("disk full"),
                                      QStringLiteral("“”不是有效的整数。"), QStringLiteral("“”不是有效的整数。")}));
}

TEST(CentralHandler, ReportsCommandErrorsOutsideTheLoop)
{
    try {
        platform::str_to_int(QStringLiteral(" 9x "));
    } catch (const std::exception& e) {
        platform::report_command_error(e);
    }
    EXPECT_EQ(vztest::responder().last_text(), QStringLiteral("“ 9x ”不是有效的整数。"));
}

TEST(CentralHandler, AWantOfMemoryIsToldAndTheProgramGoesOn)
{
    auto& r = vztest::responder();
    std::vector<int> reached;
    volatile size_t huge = size_t(1) << 62;
    const std::function<void()> beyond_any_machine = [&] { std::vector<char> no_room(huge); };
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // AddressSanitizer and ThreadSanitizer end the process at a request beyond their largest
    // allocation instead of letting operator new throw, even when told to return null: there the
    // step throws what operator new would, and the real request is left to the other builds.
    const std::function<void()> no_room = [] { throw std::bad_alloc(); };
    (void)beyond_any_machine;
#else
    const std::function<void()> no_room = beyond_any_machine;
#endif
    run_loop_with({[] { throw std::bad_alloc(); }, no_room, [] {}}, reached);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    QPushButton button(QStringLiteral("确定"));
    QObject::connect(&button, &QPushButton::clicked, [] { throw std::bad_alloc(); });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    platform::run_command([] { throw std::bad_alloc(); });
    const QString told = QStringLiteral("内存不足，这个操作没有完成。");
    EXPECT_EQ(r.texts(), (QStringList{told, told, told, told}));
}
