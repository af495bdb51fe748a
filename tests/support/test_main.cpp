// Shared main of every test program: a headless application, the scripted responder installed,
// and the settings store pointed at a throw-away file, so no test touches the user's settings.
#include "test_support.h"
#include "platform/application.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class responder_reset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { vztest::responder().clear(); }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    platform::application app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("vazazer"));
    platform::set_responder(&vztest::responder());
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new responder_reset);
    return RUN_ALL_TESTS();
}
