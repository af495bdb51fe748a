/*
 * Checks the key and value store that keeps the program's settings in an ini file. The fixture
 * points the one shared store at a file in a temporary folder, and the tests write through it, set
 * the same file again to stand for a restart, and read back. Some also open the file with a
 * separate QSettings or rewrite it from outside, so that what is on disk is checked apart from
 * what the store answers. The last test looks at a freshly made store and its default location.
 */
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/test_support.h"

#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

using platform::settings_store;

namespace {

// Points the shared store at a file of its own for one test and back at the default after.
class SettingsStore : public testing::Test {
protected:
    void SetUp() override { store().set_file(path()); }
    // The store outlives the test, so it has to let go of the file here. TearDown runs before the
    // fixture's members are destroyed, so `dir` still exists at this point.
    void TearDown() override { store().set_file(QString()); }

    static settings_store& store() { return settings_store::instance(); }
    QString path() const { return dir.file(QStringLiteral("vuvorururoz.ini")); }

    vztest::temp_folder dir;
};

struct setting_default {
    const char* name;
    int32_t value;
};

// What start-up does for each threshold: write the default only when missing, then read.
const setting_default startup_defaults[] = {
    {"qs", 30}, {"coldcs", 2}, {"hotcs", 8}, {"f_qs", 16}, {"f_coldcs", 0}, {"f_hotcs", 2},
};

// Presence decides, not the value: a stored 0 or -3 counts as set and is left alone. Running it
// again on a complete file therefore changes nothing.
void apply_defaults(settings_store& s)
{
    for (const auto& d : startup_defaults)
        if (!s.value_exists(QString::fromLatin1(d.name)))
            s.write_integer(QString::fromLatin1(d.name), d.value);
}

} // namespace

TEST_F(SettingsStore, DefaultsAreWrittenOnlyWhenMissing)
{
    // Two thresholds are set beforehand, one of them negative. They must come through as 5 and -3,
    // while the other four take their defaults.
    store().write_integer(QStringLiteral("coldcs"), 5);
    store().write_integer(QStringLiteral("f_qs"), -3);
    apply_defaults(store());

    const setting_default expected[] = {
        {"qs", 30}, {"coldcs", 5}, {"hotcs", 8}, {"f_qs", -3}, {"f_coldcs", 0}, {"f_hotcs", 2},
    };
    // A second reader on the same path shows that the writes have reached the disk without any
    // explicit save by the test.
    QSettings on_disk(path(), QSettings::IniFormat);
    for (const auto& e : expected) {
        const QString name = QString::fromLatin1(e.name);
        // The fallback 999 matches no expected value, so a missing name cannot pass for a stored
        // one.
        EXPECT_EQ(store().read_integer(name, 999), e.value) << e.name;
        EXPECT_EQ(on_disk.value(name).toInt(), e.value) << e.name;
    }
}

TEST_F(SettingsStore, ChangedValuesSurviveAReload)
{
    apply_defaults(store());
    store().write_integer(QStringLiteral("hotcs"), 11);
    store().write_string(QStringLiteral("inform"), QStringLiteral("欢迎使用。"));

    store().set_file(path()); // a new start of the program
    apply_defaults(store());
    EXPECT_EQ(store().read_integer(QStringLiteral("hotcs")), 11);
    EXPECT_EQ(store().read_integer(QStringLiteral("qs")), 30);
    EXPECT_EQ(store().read_string(QStringLiteral("inform")), QStringLiteral("欢迎使用。"));
    EXPECT_EQ(store().file(), path());
}

TEST_F(SettingsStore, WhatAnotherProgramWritesMeanwhileIsReadAnew)
{
    apply_defaults(store());
    EXPECT_FALSE(store().value_exists(QStringLiteral("notice_url")));
    // An editor rewrites the file while the program runs: a value changed, one added, one gone.
    ASSERT_TRUE(platform::save_file(path(), "[General]\nqs=30\ncoldcs=4\nhotcs=8\nf_qs=16\nf_coldcs=0\n"
                                            "notice_url=http://127.0.0.1/notice.txt\n").isEmpty());
    // The file is not set again after the outside change, so the store has to notice it by itself.
    // The stored coldcs was 2 until now.
    EXPECT_EQ(store().read_integer(QStringLiteral("coldcs")), 4);
    EXPECT_TRUE(store().value_exists(QStringLiteral("notice_url")));
    EXPECT_EQ(store().read_string(QStringLiteral("notice_url")), QStringLiteral("http://127.0.0.1/notice.txt"));
    EXPECT_FALSE(store().value_exists(QStringLiteral("f_hotcs")));
    // The rewritten file has no f_hotcs, so the earlier default of 2 must be gone and the caller's
    // fallback returned.
    EXPECT_EQ(store().read_integer(QStringLiteral("f_hotcs"), -1), -1);
    // The program's own writes keep the editor's lines.
    store().write_integer(QStringLiteral("f_hotcs"), 3);
    // Writing one value must not put back a stale copy of the rest: coldcs would then be 2 again
    // and notice_url would be lost.
    QSettings on_disk(path(), QSettings::IniFormat);
    EXPECT_EQ(on_disk.value(QStringLiteral("coldcs")).toInt(), 4);
    EXPECT_EQ(on_disk.value(QStringLiteral("f_hotcs")).toInt(), 3);
    EXPECT_EQ(on_disk.value(QStringLiteral("notice_url")).toString(), QStringLiteral("http://127.0.0.1/notice.txt"));
}

TEST_F(SettingsStore, StringsRoundTripUnchanged)
{
    // The texts hold what ini files and QSettings treat specially: commas that split a value into
    // a list, line breaks, outer blanks, the signs = ; # [ ], a leading "@" form, quotes and
    // backslashes. The null string must still count as an existing value.
    const QString texts[] = {
        QStringLiteral("双色球开奖公告：第2020003期"),
        QStringLiteral("http://127.0.0.1/a.exe,http://127.0.0.1/b.exe"),
        QStringLiteral("第一行\n第二行\r\n第三行"),
        QStringLiteral("  blanks kept  "),
        QStringLiteral("a=b;c#d[e]"),
        QStringLiteral("@Variant(not one)"),
        QStringLiteral("\"quoted\" \\ backslash"),
        QString(),
    };
    int i = 0;
    for (const QString& t : texts) {
        const QString name = QStringLiteral("s%1").arg(i++);
        store().write_string(name, t);
        store().set_file(path());
        EXPECT_TRUE(store().value_exists(name)) << name.toStdString();
        // The fallback "missing" tells an empty stored text from an absent one.
        EXPECT_EQ(store().read_string(name, QStringLiteral("missing")), t) << name.toStdString();
    }
    QByteArray bytes;
    ASSERT_TRUE(platform::read_file(path(), bytes));
    EXPECT_TRUE(bytes.contains(QStringLiteral("双色球").toUtf8())); // UTF-8 on disk
}

TEST_F(SettingsStore, IntegersAndTheirDefaults)
{
    // Both ends of the 32-bit range are included, so a narrower type or a lost sign on the way
    // through the file would show.
    const int32_t values[] = {0, -1, 123456, INT32_MAX, INT32_MIN};
    for (int32_t v : values) {
        store().write_integer(QStringLiteral("newbbh"), v);
        store().set_file(path());
        EXPECT_EQ(store().read_integer(QStringLiteral("newbbh"), 77), v);
    }
    EXPECT_FALSE(store().value_exists(QStringLiteral("nothing")));
    EXPECT_EQ(store().read_integer(QStringLiteral("nothing"), 77), 77);
    EXPECT_EQ(store().read_string(QStringLiteral("nothing"), QStringLiteral("d")), QStringLiteral("d"));

    store().write_string(QStringLiteral("readieonrun"), QStringLiteral("是"));
    // A text that is no number gives the caller's fallback, while "42" below is converted. The
    // opposite way works too: the integer 16 reads back as "16".
    EXPECT_EQ(store().read_integer(QStringLiteral("readieonrun"), 4), 4);
    store().write_string(QStringLiteral("text_number"), QStringLiteral("42"));
    EXPECT_EQ(store().read_integer(QStringLiteral("text_number"), 4), 42);
    store().write_integer(QStringLiteral("number_text"), 16);
    EXPECT_EQ(store().read_string(QStringLiteral("number_text")), QStringLiteral("16"));
    EXPECT_FALSE(store().value_exists(QStringLiteral("QS"))); // names are case-sensitive
}

TEST_F(SettingsStore, MissingFoldersAreCreated)
{
    // None of the folders a, b and c exists yet; the first write has to make them all.
    const QString deep = dir.file(QStringLiteral("a/b/c/settings.ini"));
    store().set_file(deep);
    store().write_integer(QStringLiteral("qs"), 45);
    EXPECT_TRUE(QFileInfo::exists(deep));
    store().set_file(deep);
    EXPECT_EQ(store().read_integer(QStringLiteral("qs")), 45);
}

TEST(SettingsStoreDefault, LivesInTheUsersConfigurationFolder)
{
    // A separate object is used, so the paths the other tests give the shared store have no
    // bearing on the result.
    settings_store fresh;
    EXPECT_EQ(fresh.file(), QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                QStringLiteral("/vuvorururoz.ini"));
    EXPECT_TRUE(QStandardPaths::isTestModeEnabled()); // never the real user's file
}
