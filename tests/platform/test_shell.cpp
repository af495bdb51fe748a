/*
 * Checks how web addresses, files and programs are handed to the desktop, and what happens when
 * the desktop cannot open them. The first group puts a hook in place of the real opening and
 * compares the recorded calls. The next looks programs up on the path and starts a real script.
 * The show_file tests then follow the fallback from the desktop's opener to a list of programs and
 * at last to a message, first with a scripted desktop and then with real child processes driven
 * through the event loop.
 */
#include "platform/files.h"
#include "platform/shell.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The defaulted comparison lets a test compare whole lists of calls, so their order and number are
// checked as well as their contents.
struct call {
    QString kind, target;
    bool operator==(const call&) const = default;
};

// Records what would have been opened, and answers `result`.
class ShellHook : public testing::Test {
protected:
    void SetUp() override
    {
        // The hook captures the fixture and reads `result` at the moment of the call, so a test
        // can change the answer between two calls.
        platform::set_shell_hook([this](const QString& kind, const QString& target) {
            calls.push_back({kind, target});
            return result;
        });
    }
    // The hook holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { platform::set_shell_hook(nullptr); }

    std::vector<call> calls;
    bool result = true;
};

} // namespace

TEST_F(ShellHook, OnlyWebAddressesAreOpened)
{
    // Besides other schemes and plain paths, this holds a web address without a host and one with
    // a blank in its host. An accepted scheme alone is not enough.
    const char* refused[] = {
        "", "   ", "file:///etc/passwd", "FILE:///tmp/x.htm", "javascript:alert(1)", "mailto:a@b.c",
        "ftp://127.0.0.1/x", "help.htm", "/tmp/help.htm", "http://", "http:// spaced.example/", "data:text/html,hi",
    };
    for (const char* url : refused)
        EXPECT_FALSE(platform::shell_open_url(QString::fromLatin1(url))) << url;
    // A refusal comes before the hook is reached, so nothing has been recorded yet.
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(platform::shell_open_url(QStringLiteral("http://127.0.0.1/download/setup.exe")));
    // The outer blanks are dropped and the scheme is put in lower case, as the second expected
    // entry shows; the rest arrives unchanged.
    EXPECT_TRUE(platform::shell_open_url(QStringLiteral(" HTTPS://localhost:8443/page?a=1&b=2 ")));
    // The opener's own failure must come back to the caller. Unlike a refused address, this one is
    // still recorded, as the third entry.
    result = false;
    EXPECT_FALSE(platform::shell_open_url(QStringLiteral("http://127.0.0.1/")));
    const std::vector<call> expected = {
        {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/download/setup.exe")},
        {QStringLiteral("url"), QStringLiteral("https://localhost:8443/page?a=1&b=2")},
        {QStringLiteral("url"), QStringLiteral("http://127.0.0.1/")},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(ShellHook, OnlyExistingFilesAreOpened)
{
    vztest::temp_folder dir;
    const QString report = dir.file(QStringLiteral("showcond.txt"));
    ASSERT_EQ(platform::save_text_file(report, QStringLiteral("正确 和值")), QString());

    EXPECT_FALSE(platform::shell_open_file(dir.file(QStringLiteral("missing.txt"))));
    // The folder exists but is not a file, so it is refused like the missing one.
    EXPECT_FALSE(platform::shell_open_file(dir.path()));
    EXPECT_FALSE(platform::shell_open_file(QString()));
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(platform::shell_open_file(report));
    // A relative path is made absolute against the current folder.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back right after the call,
    // before the temporary folder goes away.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(platform::shell_open_file(QStringLiteral("showcond.txt")));
    QDir::setCurrent(previous);
    const std::vector<call> expected = {
        {QStringLiteral("file"), QFileInfo(report).absoluteFilePath()},
        {QStringLiteral("file"), QFileInfo(report).absoluteFilePath()},
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(ShellHook, ProgramsGetTheirArgumentsAsGiven)
{
    // An empty program name is refused before the hook; the expected list below has no entry for
    // it.
    EXPECT_FALSE(platform::start_program(QString()));
    EXPECT_TRUE(platform::start_program(QStringLiteral("/usr/bin/editor"), {QStringLiteral("/tmp/temppadnote.txt")}));
    EXPECT_TRUE(platform::start_program(QStringLiteral("calc")));
    // The hook gets the program and its arguments as one text joined by a blank.
    const std::vector<call> expected = {
        {QStringLiteral("program"), QStringLiteral("/usr/bin/editor /tmp/temppadnote.txt")},
        {QStringLiteral("program"), QStringLiteral("calc")},
    };
    EXPECT_EQ(calls, expected);
}

TEST(Shell, FindsTheFirstProgramOnThePath)
{
    // The order of the names decides: the unknown one is skipped and "sh" is taken before "ls" is
    // considered.
    EXPECT_EQ(platform::find_program({QStringLiteral("no-such-program-vz1"), QStringLiteral("sh"), QStringLiteral("ls")}),
              QStandardPaths::findExecutable(QStringLiteral("sh")));
    EXPECT_FALSE(platform::find_program({QStringLiteral("sh")}).isEmpty());
    EXPECT_TRUE(platform::find_program({QStringLiteral("no-such-program-vz1"), QString()}).isEmpty());
    EXPECT_TRUE(platform::find_program({}).isEmpty());
}

TEST(Shell, StartsADetachedProgramWithoutAShell)
{
    // The argument is taken literally: a shell would have run the `touch` after the ';'.
    vztest::temp_folder dir;
    const QString marker = dir.file(QStringLiteral("marker"));
    const QString sh = platform::find_program({QStringLiteral("sh")});
    ASSERT_FALSE(sh.isEmpty());
    const QString script = dir.file(QStringLiteral("write.sh"));
    // The script writes its first argument to a side file and renames it to the marker when done.
    // The marker therefore appears with its full contents, and the waiting loop cannot read it
    // half written.
    ASSERT_EQ(platform::save_text_file(script, QStringLiteral("printf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"\n")), QString());
    const QString tricky = QStringLiteral("a b; touch %1.evil").arg(marker);
    ASSERT_TRUE(platform::start_program(sh, {script, tricky, marker}));
    // The program is detached and leaves nothing to wait on, so the marker is polled, for 500 * 10
    // ms = 5 seconds at most.
    for (int i = 0; i < 500 && !QFileInfo::exists(marker); ++i)
        QThread::msleep(10);
    QString written;
    ASSERT_TRUE(platform::read_text_file(marker, written));
    EXPECT_EQ(written, tricky);
    EXPECT_FALSE(QFileInfo::exists(marker + QStringLiteral(".evil")));
}

TEST(ShowFile, FallsBackFromTheDesktopToTheFirstProgramThatStartsAndElseSaysWhereTheFileIs)
{
    vztest::temp_folder dir;
    const QString report = dir.file(QStringLiteral("showcond.txt"));
    ASSERT_EQ(platform::save_text_file(report, QStringLiteral("正确 和值")), QString());
    const QString missing = QStringLiteral("没有找到能打开此文件的程序，请自行打开：") + QDir::toNativeSeparators(report);

    // `on_path` says which programs can be found and `opened` which of them are tried, in order.
    // The two orders differ on purpose: mousepad stands first on the path, yet kate is tried
    // first, because the program list decides.
    struct row {
        const char* what;
        QStringList on_path;
        bool desktop, programs;
        QStringList opened;  // program names after "file"
        bool told;
    };
    const row rows[] = {
        {"the desktop opens it", {QStringLiteral("kate")}, true, true, {}, false},
        {"the first editor of the list", {QStringLiteral("mousepad"), QStringLiteral("kate")}, false, true, {QStringLiteral("kate")}, false},
        {"every editor fails to start", {QStringLiteral("mousepad"), QStringLiteral("kate")}, false, false,
         {QStringLiteral("kate"), QStringLiteral("mousepad")}, true},
        {"no editor at all", {}, false, true, {}, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The responder is shared by all rows, so messages from the row before have to be cleared.
        vztest::responder().clear();
        vztest::scripted_desktop desk(r.on_path);
        desk.files_open = r.desktop;
        desk.programs_start = r.programs;
        // The result is false exactly in the rows where the user is told to open the file himself.
        EXPECT_EQ(platform::show_file(report), !r.told);
        // The desktop is asked first in all four rows; the programs follow if it fails.
        QStringList expected{QStringLiteral("file:") + report};
        for (const QString& p : r.opened)
            expected << QStringLiteral("program:") + desk.program(p) + u' ' + report;
        EXPECT_EQ(desk.calls, expected);
        EXPECT_EQ(vztest::responder().texts(), r.told ? QStringList{missing} : QStringList{});
    }
}

TEST(ShowFile, WhatTheDesktopsOpenerCouldNotOpenGoesToOurProgramsOrIsTold)
{
    // xdg-open as it is found on a desktop: it answers by its exit code once it has looked for a
    // program, 3 when there is none (no browser, no handler) and 4 when the one it ran failed.
    vztest::temp_folder dir;
    const QString page = dir.file(QStringLiteral("help.htm"));
    ASSERT_EQ(platform::save_text_file(page, QStringLiteral("<html></html>")), QString());
    const QString missing = QStringLiteral("没有找到能打开此文件的程序，请自行打开：") + QDir::toNativeSeparators(page);

    struct row {
        const char* what;
        int opener_exit;
        bool editor;  // an editor of ours on PATH
        bool told;
    };
    const row rows[] = {
        {"the opener opens it", 0, true, false},
        {"the opener finds no program and neither do we", 3, false, true},
        {"the opener's program fails and ours takes it", 4, true, false},
    };
    const QByteArray old_path = qgetenv("PATH");
    // Looked up while the real PATH is still in force. The scripts run with a PATH that holds just
    // their own folder, so they need the full path of mv.
    const QByteArray mv = QStandardPaths::findExecutable(QStringLiteral("mv")).toLocal8Bit();
    ASSERT_FALSE(mv.isEmpty());
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        vztest::responder().clear();
        vztest::temp_folder bin;
        // Each script notes what it was given, then answers.
        const auto script = [&](const char* name, int exit_code) {
            const QString file = bin.file(QString::fromLatin1(name));
            // `$0` is the script's own path, so its argument ends up in a file beside it, such as
            // xdg-open.seen. The rename makes that file appear complete.
            const QByteArray text = "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.part\" && " + mv + " \"$0.part\" \"$0.seen\"\nexit " +
                                    QByteArray::number(exit_code) + "\n";
            // A failed ASSERT leaves only this lambda, not the whole test.
            ASSERT_TRUE(platform::save_file(file, text).isEmpty());
            QFile(file).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        };
        script("xdg-open", r.opener_exit);
        if (r.editor)
            script("mousepad", 0);
        // With nothing but the scripts' folder on PATH, the openers and editors installed on the
        // machine cannot affect the outcome.
        qputenv("PATH", bin.path().toLocal8Bit());
        // True in all three rows, even the one that ends in a message: the opener has started, but
        // its exit code is not known yet.
        EXPECT_TRUE(platform::show_file(page));
        const QString opener_seen = bin.file(QStringLiteral("xdg-open.seen"));
        const QString editor_seen = bin.file(QStringLiteral("mousepad.seen"));
        // The outcome comes from the event loop once the opener has exited: the message, the
        // editor's start, or (the opener opened it) nothing at all.
        const auto settled = [&] {
            // Each row waits for its own last visible effect: the message, the editor's note, or
            // the opener's note when it exits with 0.
            if (r.told)
                return !vztest::responder().texts().isEmpty();
            if (r.opener_exit != 0)
                return QFileInfo::exists(editor_seen);
            return QFileInfo::exists(opener_seen);
        };
        for (int i = 0; i < 1000 && !settled(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        // These extra rounds also give an unwanted message or editor start time to appear before
        // the checks below.
        for (int i = 0; i < 20; ++i) {  // the opener's exit, which says nothing in the first row
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        // Plain event processing outside a running loop does not carry out deferred deletions, so
        // they are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // PATH is restored before the results are checked. The checks since it was replaced do not
        // return early, so this line is reached in every row.
        qputenv("PATH", old_path);
        QString given;
        EXPECT_TRUE(platform::read_text_file(opener_seen, given));
        EXPECT_EQ(given, page);
        EXPECT_EQ(vztest::responder().texts(), r.told ? QStringList{missing} : QStringList{});
        // In the first row an editor is available but must stay unused, because the opener exited
        // with 0. With exit code 4 it has to run, and with 3 there is none to run.
        EXPECT_EQ(QFileInfo::exists(editor_seen), r.opener_exit != 0 && r.editor);
    }
}

TEST(ShowFile, APageGoesToABrowserBeforeAnEditor)
{
    vztest::temp_folder dir;
    const QString page = dir.file(QStringLiteral("help.htm"));
    ASSERT_EQ(platform::save_text_file(page, QStringLiteral("<html></html>")), QString());
    // The editor stands before the browser here, while the list passed to show_file puts browsers
    // first. The recorded call shows that the passed list wins.
    vztest::scripted_desktop desk({QStringLiteral("gedit"), QStringLiteral("chromium")});
    desk.files_open = false;
    EXPECT_TRUE(platform::show_file(page, platform::web_browsers() + platform::text_editors()));
    EXPECT_EQ(desk.calls, (QStringList{QStringLiteral("file:") + page,
                                       QStringLiteral("program:") + desk.program(QStringLiteral("chromium")) + u' ' + page}));
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
}
