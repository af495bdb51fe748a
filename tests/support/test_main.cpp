// Shared main of every test program: a headless application, the scripted responder installed,
// and the settings store pointed at a throw-away file, so no test touches the user's settings.
#include "test_support.h"
#include "platform/application.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

class responder_reset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { vztest::responder().clear(); }
};

// A test that writes beside its temporary folders fails the program: the tests run in an empty
// working folder of their own, which must still be empty at the end (a file name with no folder,
// such as one under an unset program folder, lands there), and the source tree must not have
// gained an entry in its git status.
class stray_files : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(work_.isValid());
        ASSERT_TRUE(QDir::setCurrent(work_.path()));
        before_ = source_status();
    }
    void TearDown() override
    {
        QStringList stray;
        for (QDirIterator it(work_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            stray << QDir(work_.path()).relativeFilePath(it.next());
        EXPECT_TRUE(stray.isEmpty()) << "written into the working folder: " << stray.join(u", ").toStdString();
        QStringList gained;
        if (before_)
            if (const std::optional<QSet<QString>> after = source_status())
                for (const QString& entry : *after)
                    if (!before_->contains(entry))
                        gained << entry;
        EXPECT_TRUE(gained.isEmpty()) << "written into the source tree: " << gained.join(u", ").toStdString();
        QDir::setCurrent(QDir::tempPath());
        work_.remove();
    }

private:
    // The entries of `git status` for the source tree; none when it is no git work tree.
    static std::optional<QSet<QString>> source_status()
    {
        QProcess git;
        git.start(QStringLiteral("git"), {QStringLiteral("-C"), vztest::source_dir(), QStringLiteral("status"),
                                          QStringLiteral("--porcelain"), QStringLiteral("--untracked-files=all")});
        if (!git.waitForFinished(30000) || git.exitStatus() != QProcess::NormalExit || git.exitCode() != 0)
            return std::nullopt;
        QSet<QString> entries;
        for (const QByteArray& line : git.readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                entries.insert(QString::fromUtf8(line));
        return entries;
    }

    QTemporaryDir work_{QDir::tempPath() + QStringLiteral("/vztest-work-XXXXXX")};
    std::optional<QSet<QString>> before_;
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
    testing::AddGlobalTestEnvironment(new stray_files);
    return RUN_ALL_TESTS();
}
