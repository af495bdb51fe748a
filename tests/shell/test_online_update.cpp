/*
 * Checks how a notice page is fetched, taken apart and merged into the draw file, and how its
 * notice is shown and its addresses opened. Most tests start a notice_server on the loopback
 * interface, put its address into the settings, call online_update() and then compare four places:
 * the notice globals, the stored settings, the draws in dm and the draws on disk. Parsing,
 * merging, opening addresses and the notice window are also called directly, with pages built by
 * entry() and year_draw(). The tests share the program's globals (dm, the notice strings,
 * cur_cpstyle, f_informdownload), so the fixtures set these up before a test and undo the shell
 * hook and settings file after it. The last two tests run a complete start-up on a folder of its
 * own.
 */
#include "program_folder.h"

#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "shell/online_update.h"
#include "shell/startup.h"
#include "shell/u_informdownload.h"
#include "shell/u_main.h"
#include "shell/u_showpic.h"
#include "loopback_server.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Pages travel as GBK bytes. GB18030 contains GBK, so this encoder yields the bytes that the
// server's charset header promises.
QByteArray gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

// A notice server: the page as given, a missing page, or a server that never answers.
class notice_server : public vztest::loopback_server {
public:
    // not_found still answers, with a 404 status and a short body of its own; never_answer accepts
    // the connection and stays silent.
    enum class behaviour { answer, never_answer, not_found };

    // The base class knows just answering and not answering, so not_found is expressed through the
    // status line and body. In that case the page passed in is dropped, which lets a test hand
    // over a page full of changes and prove that none of them arrive.
    explicit notice_server(QByteArray page, behaviour b = behaviour::answer)
        : loopback_server(b == behaviour::never_answer ? loopback_server::behaviour::never_answer
                                                       : loopback_server::behaviour::answer,
                          b == behaviour::not_found ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK",
                          b == behaviour::not_found ? QByteArray("gone") : std::move(page),
                          "text/plain; charset=gbk")
    {
    }
};

// The main numbers stay in the order given: entry_body() writes them out as they stand and sorts
// nothing, so ascending order is up to whoever fills this.
struct draw {
    int32_t issue;
    std::array<int32_t, 6> reds;
    int32_t blue;
};

// The 21 characters of an entry: issue, six main numbers and the special number.
QString entry_body(const draw& d)
{
    // Fixed widths of 7 + 6 × 2 + 2 make the 21 characters. year_draw(2019001) gives "2019001"
    // "232425262729" "10". rightJustified() pads but does not cut, so an issue above seven digits
    // or a number above two would lengthen the entry and shift what follows.
    QString s = QString::number(d.issue).rightJustified(7, u'0');
    for (int32_t r : d.reds)
        s += QString::number(r).rightJustified(2, u'0');
    return s + QString::number(d.blue).rightJustified(2, u'0');
}

// The key is seven digits and a colon, so entry 1 of the draw above reads
// "0000001:201900123242526272910". The body is taken as it is, which lets tests put malformed ones
// on a page.
QString entry(int n, const QString& body) { return QString::number(n).rightJustified(7, u'0') + u':' + body; }
QString entry(int n, const draw& d) { return entry(n, entry_body(d)); }

// The numbers follow from the issue alone, so a test can recompute what a stored draw must hold
// instead of keeping a table.
draw year_draw(int32_t issue)
{
    // k runs from 0 to 26, so the main numbers ascend without repeats from at least 1 to at most
    // 26 + 7 = 33, and the special number lies in 1 to 16. Both fit the limits set in SetUp(), so
    // a draw made here is not skipped as unsound.
    const int32_t k = issue % 27;
    return {issue, {k + 1, k + 2, k + 3, k + 4, k + 5, k + 7}, issue % 16 + 1};
}

// Milliseconds read by the notice window once a test installs fake_clock as its tick_source. The
// type is unsigned 32-bit so that the count can wrap in the test as well.
uint32_t fake_now = 0;
uint32_t fake_clock() { return fake_now; }

// Gives a test its own settings file, draw file and notice window, with the globals the update
// reads set to known values.
class OnlineUpdate : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings are redirected into the temporary folder first, so that nothing below reads or
        // writes settings outside it.
        platform::settings_store::instance().set_file(folder.file(QStringLiteral("settings.ini")));
        // Type 0 is the one the update makes a request for; type 3 serves as the counter-example.
        // The limits 33 and 16 are what the unsound entries further down are measured against.
        cur_cpstyle = 0;
        red_max = 33;
        blue_max = 16;
        has_blue = true;
        // The notice window's position is worked out from these two values, so fixed ones make the
        // expected corner independent of the real display.
        screen_width = 1024;
        screen_height = 768;
        notice_openweb.clear();
        notice_runupdate.clear();
        notice_text.clear();
        notice_downloads.clear();
        notice_timeout_ms = notice_default_timeout_ms;
        // Addresses are recorded instead of being opened, as the kind, a blank and the target.
        // Returning true reports success. The lambda holds this, so TearDown() has to remove it
        // before the fixture is destroyed.
        platform::set_shell_hook([this](const QString& kind, const QString& target) {
            opened.push_back(kind + u' ' + target);
            return true;
        });
        f_informdownload = new Tf_informdownload();
        set_store({});
    }

    void TearDown() override
    {
        delete f_informdownload;
        f_informdownload = nullptr;
        platform::set_shell_hook(nullptr);
        platform::settings_store::instance().set_file(QString());
    }

    // dm on a fresh draw file holding exactly `draws`.
    void set_store(const std::vector<draw>& draws)
    {
        // The old file goes first, because a test may call this several times and open() would
        // otherwise find the draws of the call before. A failed ASSERT in this helper returns from
        // the helper alone; a test body that called it would carry on.
        const QString path = folder.file(QStringLiteral("basedata0.rec"));
        QFile::remove(path);
        dm.setfilename(path);
        ASSERT_TRUE(dm.open());
        // Rows are then added from an empty store and written by the single post() at the end. The
        // field values set after append() belong to the row just added.
        dm.setrecordcount(0);
        for (const draw& d : draws) {
            dm.append();
            dm.setfieldvalue(tdrawrec::issue, d.issue);
            for (int k = 0; k < 6; ++k)
                dm.setfieldvalue(tdrawrec::red1 + k, d.reds[size_t(k)]);
            dm.setfieldvalue(tdrawrec::blue, d.blue);
        }
        ASSERT_TRUE(dm.post());
    }

    // Rows count from 1 to recordcount(). The issues come out in store order, so comparing them
    // with a list also checks the sorting and the place of the prediction row.
    static std::vector<int32_t> issues(const t_s_dm& store)
    {
        std::vector<int32_t> out;
        for (int32_t i = 1; i <= store.recordcount(); ++i)
            out.push_back(store.record(i)[tdrawrec::issue]);
        return out;
    }

    // The draw file as a fresh start-up would read it.
    std::vector<int32_t> issues_on_disk() const
    {
        // A second store object reads the file afresh. Comparing this with issues(dm) shows
        // whether memory and disk agree, which dm alone could not tell.
        t_s_dm reread;
        reread.setfilename(dm.getfilename());
        EXPECT_TRUE(reread.open());
        return issues(reread);
    }

    void set_notice_address(const QString& url)
    {
        platform::settings_store::instance().write_string(notice_url_setting, url);
    }

    static QString stored(const char* name)
    {
        return platform::settings_store::instance().read_string(QString::fromLatin1(name), QStringLiteral("<none>"));
    }

    vztest::temp_folder folder;
    QStringList opened;
};

// The page has four marked sections, a version and the heading "中奖数据" at its end, so entries can
// be appended directly. The notice is split over "22提示" and "公共提示", which the update joins.
// version_field is inserted unpadded, so callers pass all four characters.
QString full_notice_page(const QString& version_field)
{
    return QStringLiteral("欢迎\r\n打开网页:是:打开网页\r\n启动时更新:否:启动时更新\r\n"
                          "22提示:新版本已发布，") +
           QStringLiteral(":22提示\r\n公共提示:祝您好运！:公共提示\r\n") +
           QStringLiteral("22下载地址:http://example.com/a$https://example.com/b$:22下载地址\r\n") +
           QStringLiteral("新版本号:") + version_field + QStringLiteral("\r\n中奖数据\r\n");
}

} // namespace

// A section opens with its name and a colon and closes with a colon and its name, each taken at
// its first place on the whole page. That is why a closing marker standing before the opening one
// gives an empty result even though a proper pair follows. In "打开网页:打开网页" both markers use the
// same colon, so the section would end before it begins; the result must be empty, not a negative
// length.
TEST(NoticePage, SectionsAreReadBetweenTheFirstMarkerPair)
{
    struct row {
        const char* page;
        const char* name;
        const char* expected;
    };
    const row rows[] = {
        {"a公共提示:祝您好运:公共提示b", "公共提示", "祝您好运"},
        {"22提示:一\r\n二:22提示", "22提示", "一\r\n二"},
        {"x:打开网页 打开网页:是:打开网页", "打开网页", ""},     // the closing marker stands first
        {"打开网页:是", "打开网页", ""},                            // no closing marker
        {"是:打开网页", "打开网页", ""},                            // no opening marker
        {"别的内容", "打开网页", ""},                               // neither
        {"打开网页::打开网页", "打开网页", ""},                     // empty between the markers
        {"打开网页:打开网页", "打开网页", ""},                      // the two markers share the colon
        {"打开网页:一:打开网页 打开网页:二:打开网页", "打开网页", "一"},
        {"22提示:新:22提示 222提示:旧:222提示", "22提示", "新"},
    };
    for (const row& r : rows)
        EXPECT_EQ(read_tag_section(gbk(QString::fromUtf8(r.page)), QString::fromUtf8(r.name)), QString::fromUtf8(r.expected))
            << r.page;
}

// At most four characters are taken and all of them must make up the number: "123456" gives 1234,
// and "23ab" gives 0 rather than 23. Leading blanks are accepted ("  22" is 22) but trailing ones
// are not ("23  " is 0). A page that ends after two digits still gives 23. Zero stands for no
// readable version.
TEST(NoticePage, TheAnnouncedVersionIsTheFourCharactersAfterItsMarker)
{
    struct row {
        const char* page;
        int32_t expected;
    };
    const row rows[] = {
        {"新版本号:0023", 23},  {"新版本号:0023 更多", 23}, {"前 新版本号:  22后", 22}, {"新版本号:   7", 7},
        {"新版本号:123456", 1234}, {"新版本号:abcd", 0},      {"新版本号:23ab", 0},      {"新版本号:二十三", 0},
        {"新版本号:", 0},       {"版本:0023", 0},           {"新版本号:23", 23},       {"新版本号:0023 新版本号:0099", 23},
        {"新版本号:23  ", 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(read_announced_version(gbk(QString::fromUtf8(r.page))), r.expected) << r.page;
}

// An entry ends at its dollar sign, so text after the last one is no entry: the third address of
// the first row stays unopened. Blanks around an entry are dropped and an empty entry between two
// dollars is passed over. Entries that do not start with a web address do not reach the hook, and
// they do not stop later ones, as the row with C:\setup.exe shows.
TEST_F(OnlineUpdate, DownloadEntriesOpenOnlyWebAddressesBeforeADollar)
{
    struct row {
        const char* downloads;
        QStringList expected;
    };
    const row rows[] = {
        {"http://a.example/1$http://b.example/2$http://c.example/3",
         {"url http://a.example/1", "url http://b.example/2"}},
        {"https://a.example/x$$ http://b.example/y $", {"url https://a.example/x", "url http://b.example/y"}},
        {"file:///etc/passwd$/usr/bin/xterm$xterm -e rm$mailto:a@b.c$javascript:alert(1)$", {}},
        {"C:\\setup.exe$http://ok.example/$", {"url http://ok.example/"}},
        {"", {}},
        {"http://no-dollar.example/", {}},
    };
    for (const row& r : rows) {
        opened.clear();
        notice_downloads = QString::fromUtf8(r.downloads);
        open_download_entries();
        EXPECT_EQ(opened, r.expected) << r.downloads;
        EXPECT_EQ(notice_downloads, QString::fromUtf8(r.downloads));  // only a copy is consumed
    }
}

TEST_F(OnlineUpdate, NoRequestForAnotherTypeOrWithoutAnAddress)
{
    // The server is up and its page would change the notice, the settings and the store, so a
    // request made by mistake would show in more than the connection count.
    notice_server server(gbk(full_notice_page(QStringLiteral("0023")) + entry(1, year_draw(2019001))));
    set_store({year_draw(2018001)});

    cur_cpstyle = 3;
    set_notice_address(server.url());
    online_update();

    cur_cpstyle = 0;
    set_notice_address(QString());
    online_update();
    set_notice_address(QStringLiteral("   "));
    online_update();

    // The server accepts connections through the event loop. Without this pass, a connection still
    // waiting to be accepted would go uncounted and the zero below would prove little.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(stored("inform"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("newbbh"), QStringLiteral("<none>"));
    EXPECT_TRUE(notice_text.isEmpty());
    EXPECT_EQ(issues(dm), std::vector<int32_t>{2018001});
    EXPECT_FALSE(f_informdownload->is_open());
}

TEST_F(OnlineUpdate, ThePageFillsTheNoticeAndItsFourSettings)
{
    notice_server server(gbk(full_notice_page(QStringLiteral("0022"))));
    set_notice_address(server.url());
    online_update();

    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(notice_openweb, QStringLiteral("是"));
    EXPECT_EQ(notice_runupdate, QStringLiteral("否"));
    // The two notice sections are joined without a separator: "新版本已发布，" followed by "祝您好运！".
    EXPECT_EQ(notice_text, QStringLiteral("新版本已发布，祝您好运！"));
    EXPECT_EQ(notice_downloads, QStringLiteral("http://example.com/a$https://example.com/b$"));
    EXPECT_EQ(stored("inform"), QStringLiteral("新版本已发布，祝您好运！"));
    // The version is stored as a number, so "0022" on the page becomes "22".
    EXPECT_EQ(stored("newbbh"), QStringLiteral("22"));
    EXPECT_EQ(stored("readieonrun"), QStringLiteral("否"));
    EXPECT_EQ(stored("downloadie"), QStringLiteral("http://example.com/a$https://example.com/b$"));

    ASSERT_TRUE(f_informdownload->is_open());
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("新版本已发布，祝您好运！"));

    // A clicked notice closes and hands its addresses to the browser.
    f_informdownload->Button1->click();
    EXPECT_FALSE(f_informdownload->is_open());
    EXPECT_EQ(opened, (QStringList{"url http://example.com/a", "url https://example.com/b"}));
}

// A page that was fetched replaces the stored values even where it lacks a section: the old
// "inform" text gives way, and version 22 becomes 0 because the page announces none. The window
// falls back to its welcome text once the notice is empty.
TEST_F(OnlineUpdate, EmptySectionsAreStoredEmptyAndTheWindowWelcomes)
{
    platform::settings_store::instance().write_string(QStringLiteral("inform"), QStringLiteral("上次的提示"));
    platform::settings_store::instance().write_integer(QStringLiteral("newbbh"), 22);
    notice_server server(gbk(QStringLiteral("只有公共提示:大家好:公共提示")));
    set_notice_address(server.url());
    online_update();

    EXPECT_EQ(stored("inform"), QStringLiteral("大家好"));
    EXPECT_EQ(stored("newbbh"), QStringLiteral("0"));
    EXPECT_EQ(stored("readieonrun"), QString());
    EXPECT_EQ(stored("downloadie"), QString());
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("大家好"));

    notice_server blank(QByteArray("nothing here"));
    set_notice_address(blank.url());
    notice_text.clear();
    online_update();
    EXPECT_EQ(stored("inform"), QString());
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("欢迎使用。"));
}

TEST_F(OnlineUpdate, ANewerVersionKeepsItsStoredNoticeOnShow)
{
    notice_server server(gbk(full_notice_page(QStringLiteral("0023"))));
    set_notice_address(server.url());
    online_update();
    EXPECT_EQ(stored("newbbh"), QStringLiteral("23"));
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("新版本已发布，祝您好运！"));

    // The next start cannot reach the page: the stored notice and addresses are shown anyway.
    f_informdownload->close();
    // Clearing the globals imitates a new process, in which just the settings file has survived.
    // What the window shows afterwards must therefore have been read back from the settings.
    notice_text.clear();
    notice_downloads.clear();
    notice_server dead(QByteArray(), notice_server::behaviour::not_found);
    set_notice_address(dead.url());
    online_update();
    EXPECT_EQ(dead.connections(), 1);
    EXPECT_EQ(stored("newbbh"), QStringLiteral("23"));
    EXPECT_FALSE(f_informdownload->is_open());
    show_notice_window();  // as start-up does after every update
    // The stored version 23 is what brings the stored notice back. With a stored version of 0, as
    // in AFailedRequestChangesNothing, the same call shows the welcome text although a notice is
    // stored.
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("新版本已发布，祝您好运！"));
    EXPECT_EQ(notice_downloads, QStringLiteral("http://example.com/a$https://example.com/b$"));
}

// Three ways to fail are tried: a 404 status, a server that stays silent, and an address that is
// not a web address. The checks after them cover all three together, since nothing is reset in
// between.
TEST_F(OnlineUpdate, AFailedRequestChangesNothing)
{
    platform::settings_store& s = platform::settings_store::instance();
    s.write_string(QStringLiteral("inform"), QStringLiteral("旧提示"));
    s.write_integer(QStringLiteral("newbbh"), 0);
    s.write_string(QStringLiteral("downloadie"), QStringLiteral("http://old.example/$"));
    set_store({year_draw(2019001)});
    // This page announces a newer version and carries a new draw, so taking over any part of it
    // would break one of the checks below.
    const QByteArray page = gbk(full_notice_page(QStringLiteral("0023")) + entry(1, year_draw(2019002)));

    {
        notice_server server(page, notice_server::behaviour::not_found);
        set_notice_address(server.url());
        online_update();
        EXPECT_EQ(server.connections(), 1);
    }
    {
        // Accepts and never answers: given up after the time-out.
        notice_server server(page, notice_server::behaviour::never_answer);
        set_notice_address(server.url());
        // The time-out is shortened to 300 ms, while the bound below allows 5000 ms so that a slow
        // machine does not fail the test. It stays short for the rest of this test; SetUp()
        // restores the default for the next one.
        notice_timeout_ms = 300;
        QElapsedTimer clock;
        clock.start();
        online_update();
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(server.connections(), 1);
    }
    set_notice_address(QStringLiteral("file:///etc/passwd"));
    online_update();

    EXPECT_EQ(stored("inform"), QStringLiteral("旧提示"));
    EXPECT_EQ(stored("newbbh"), QStringLiteral("0"));
    EXPECT_EQ(stored("readieonrun"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("downloadie"), QStringLiteral("http://old.example/$"));
    EXPECT_TRUE(notice_text.isEmpty());
    EXPECT_TRUE(notice_openweb.isEmpty());
    EXPECT_EQ(issues(dm), std::vector<int32_t>{2019001});
    EXPECT_FALSE(f_informdownload->is_open());

    show_notice_window();
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("欢迎使用。"));
}

// The first entry is found as the store's row 5, and the newest real draw is row 54, which makes
// 50 draws from one to the other. Entries 1 to 50 are therefore taken as known and reading resumes
// at entry 51.
TEST_F(OnlineUpdate, AStoredFirstEntrySkipsToTheNewestStoredDraw)
{
    // Four draws of the year before, the first 50 of this year, and a stored prediction row.
    std::vector<draw> draws;
    for (int32_t i = 2018150; i <= 2018153; ++i)
        draws.push_back(year_draw(i));
    for (int32_t i = 2019001; i <= 2019050; ++i)
        draws.push_back(year_draw(i));
    draws.push_back({prediction_issue, {1, 2, 3, 4, 5, 6}, 7});
    set_store(draws);

    // Entries 2 to 50 stand for draws the store holds; they carry issues it lacks, so any of
    // them that were looked at would be appended.
    QString page = QStringLiteral("中奖数据\r\n") + entry(1, year_draw(2019001)) + QStringLiteral("\r\n");
    for (int n = 2; n <= 50; ++n)
        page += entry(n, year_draw(2001000 + n)) + QStringLiteral("\r\n");
    for (int n = 51; n <= 60; ++n)
        page += entry(n, year_draw(2019000 + n)) + QStringLiteral("\r\n");

    // Entries 51 to 60 are the ten counted here. Looking at entries 2 to 50 too would add their
    // 2001xxx issues and raise the count. The prediction row at the end of the store must not pass
    // for the newest draw.
    EXPECT_EQ(merge_online_draws(gbk(page)), 10);

    std::vector<int32_t> expected;
    for (const draw& d : draws)
        expected.push_back(d.issue);
    // The prediction row is lifted off and put back after the new draws, because it has to stay
    // last in the store.
    expected.pop_back();
    for (int32_t i = 2019051; i <= 2019060; ++i)
        expected.push_back(i);
    expected.push_back(prediction_issue);
    EXPECT_EQ(issues(dm), expected);
    EXPECT_EQ(issues_on_disk(), expected);

    // A keyed search: after setkey(), the issue assigned next is the value gotokey() looks for,
    // not a change to a row.
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, 2019057);
    ASSERT_TRUE(dm.gotokey());
    const draw want = year_draw(2019057);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(dm.fieldvalue(tdrawrec::red1 + k), want.reds[size_t(k)]);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::blue), want.blue);
    EXPECT_EQ(dm.fieldvalue(tdrawrec::mark), 0);
}

// Issue 2019001 is not stored, so no run of known draws can be skipped and each entry is checked
// by its issue. Entries 2 and 4 are found and left alone. The keys are followed in the order 1, 2,
// 3 and so on wherever they stand on the page, and the walk ends at the first missing key.
TEST_F(OnlineUpdate, AnUnknownFirstEntryMakesEveryEntryLookedUp)
{
    set_store({year_draw(2019002), year_draw(2019004)});
    // Entries need not stand on lines of their own, nor in key order on the page.
    const QString page = QStringLiteral("中奖数据") + entry(3, year_draw(2019003)) + entry(1, year_draw(2019001)) +
                         QStringLiteral(" ") + entry(2, year_draw(2019002)) + entry(4, year_draw(2019004)) +
                         entry(5, year_draw(2019005)) + entry(7, year_draw(2019007));
    EXPECT_EQ(merge_online_draws(gbk(page)), 3);  // 1, 3 and 5; 7 lies beyond the missing key 6
    EXPECT_EQ(issues_on_disk(), (std::vector<int32_t>{2019001, 2019002, 2019003, 2019004, 2019005}));
}

// Since the walk starts at key 1, a page that begins with key 2 yields nothing, however sound its
// entries are.
TEST_F(OnlineUpdate, APageWithoutTheFirstKeyAddsNothing)
{
    set_store({year_draw(2019001)});
    const QString page = QStringLiteral("中奖数据") + entry(2, year_draw(2019002)) + entry(3, year_draw(2019003));
    EXPECT_EQ(merge_online_draws(gbk(page)), 0);
    EXPECT_EQ(issues_on_disk(), std::vector<int32_t>{2019001});

    // The draws are read only after "中奖数据": keys before it are not entries.
    notice_server server(gbk(entry(1, year_draw(2019002)) + QStringLiteral("中奖数据 没有数据")));
    set_notice_address(server.url());
    online_update();
    EXPECT_EQ(issues_on_disk(), std::vector<int32_t>{2019001});
}

// An unsound entry is passed over without ending the walk: entry 2 is bad in each row, yet entries
// 1 and 3 are both added, hence the count of 2. The row with full-width digits still has 21
// characters, so its length does not give it away; only plain digits count.
TEST_F(OnlineUpdate, AnEntryThatIsNoSoundDrawIsSkipped)
{
    struct row {
        const char* body;
        const char* why;
    };
    const row rows[] = {
        {"201900234020304050607", "a main number above 33"},
        {"201900200020304050607", "a main number 0"},
        {"201900201010304050607", "a repeated main number"},
        {"201900201020304050617", "a special number above 16"},
        {"201900201020304050600", "a special number 0"},
        {"20190a201020304050607", "a letter in the issue"},
        {"20190020102030405060x", "a letter in a number"},
        {"2019002010203-4050607", "a sign in a number"},
        {" 20190201020304050607", "an issue of six digits"},
        {"999999901020304050607", "the prediction row's issue"},
        {"999999801020304050607", "the candidate draw's issue"},
        {"2019002010203040506", "an entry cut short by the end of the page"},
        {"２０１９００２01020304050607", "full-width digits"},
    };
    for (const row& r : rows) {
        // The store is rebuilt for each row, because the row before has added 2019001 and 2019003,
        // which would no longer count as new.
        set_store({year_draw(2018001)});
        // The bad entry stands last, so one cut short by the end of the page is the same case.
        const QString page = QStringLiteral("中奖数据") + entry(1, year_draw(2019001)) + entry(3, year_draw(2019003)) +
                             entry(2, QString::fromUtf8(r.body));
        EXPECT_EQ(merge_online_draws(gbk(page)), 2) << r.why;
        EXPECT_EQ(issues_on_disk(), (std::vector<int32_t>{2018001, 2019001, 2019003})) << r.why;
    }

    // A sound entry is stored with its main numbers in ascending order.
    set_store({});
    // The body splits into 2019001, 33, 05, " 7", 12, 01, 20 and 16. A blank in front of a
    // one-digit number is accepted here, while a blank in front of a six-digit issue was refused
    // above. The page has no "中奖数据" heading either: merge_online_draws() reads entries without it.
    EXPECT_EQ(merge_online_draws(gbk(QStringLiteral("0000001:20190013305 712012016"))), 1);
    ASSERT_EQ(dm.recordcount(), 1);
    const tdrawrec& d = dm.record(1);
    // The first eight fields of a row are the issue, the six main numbers and the special number;
    // the remaining ones are left out of the comparison.
    EXPECT_EQ((std::vector<int32_t>(d.f.begin(), d.f.begin() + 8)),
              (std::vector<int32_t>{2019001, 1, 5, 7, 12, 20, 33, 16}));
}

TEST_F(OnlineUpdate, AFailedWriteLeavesTheStoreAsItsFile)
{
    std::vector<draw> draws;
    for (int32_t i = 2019001; i <= 2019010; ++i)
        draws.push_back(year_draw(i));
    set_store(draws);
    const std::vector<int32_t> before = issues(dm);
    QString page = QStringLiteral("中奖数据");
    for (int n = 1; n <= 3; ++n)
        page += entry(n, year_draw(2019010 + n));

    // Ten draws fit the file, an eleventh does not: the first save of the merge fails.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write fails with an error instead, and that is the path under test.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // One byte short of eleven rows. Only the soft limit is lowered, so the process may raise it
    // again afterwards.
    small.rlim_cur = 11 * tdrawrec::byte_size - 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    vztest::responder().clear();
    const int appended = merge_online_draws(gbk(page));
    // The limit holds for the whole process and for any file it writes, so it is lifted before the
    // checks below reopen the store or report a failure.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(appended, 0);
    EXPECT_EQ(issues_on_disk(), before);
    // What the screens show is what is on disk: the draw that could not be saved is not kept.
    EXPECT_EQ(issues(dm), before);
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_TRUE(vztest::responder().last_text().startsWith(QStringLiteral("无法保存数据文件")));
}

// A page whose draws the file refuses: the refusal names them by issue, says the way out for its
// reason and how to finish, and the corner notice does not claim the update the file lacks.
TEST_F(OnlineUpdate, ARefusedMergeNamesThePagesDrawsAndTheNoticeClaimsNoUpdate)
{
    std::vector<draw> draws;
    for (int32_t i = 2019001; i <= 2019010; ++i)
        draws.push_back(year_draw(i));
    // The two rows cover both ways of naming the draws: two issues are listed one by one, seven
    // are given as a range with their total (2019011 to 2019017). The second also announces
    // version 99, to show that the refusal replaces the page's notice even when a newer program is
    // on offer.
    struct row {
        int count;  // of new draws on the page
        const char* named;
        const char* version;  // a newer program announced keeps the page's notice on show
    };
    const row rows[] = {{2, "公告页上第2019011期、第2019012期的开奖数据没有存入", ""},
                        {7, "公告页上第2019011期至第2019017期共7期的开奖数据没有存入", "新版本号:0099\r\n"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.count);
        set_store(draws);
        const std::vector<int32_t> before = issues(dm);
        QString page = QString::fromUtf8(r.version) + QStringLiteral("公共提示:本期开奖数据已更新。:公共提示\r\n中奖数据");
        for (int n = 1; n <= r.count; ++n)
            page += entry(n, year_draw(2019010 + n));
        notice_server server(gbk(page));
        set_notice_address(server.url());
        // A save ends in a rename, which needs rights on the folder and not on the file it
        // replaces. The refusal expected here therefore has to come from the file's own
        // permissions.
        QFile(dm.getfilename()).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        vztest::responder().clear();
        online_update();
        // The file is writable again before the checks reopen it and the next round builds a new
        // one.
        QFile(dm.getfilename()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        EXPECT_EQ(issues(dm), before);
        EXPECT_EQ(issues_on_disk(), before);
        const QString named = QString::fromUtf8(r.named);
        // The whole list is compared, so exactly one message may appear for the merge, no matter
        // how many draws were refused. The corner notice repeats the same naming of the issues.
        EXPECT_EQ(vztest::responder().texts(),
                  QStringList{QStringLiteral("无法保存数据文件“") + dm.getfilename() +
                              QStringLiteral("”：没有写入权限。开奖数据没有改动，") + named +
                              QStringLiteral("。请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序），"
                                             "然后再做一次数据更新，或者重新启动程序。")});
        EXPECT_EQ(f_informdownload->Button1->text(), named + QStringLiteral("数据文件。"));
        f_informdownload->close();
    }
    // Written, the page's own notice is shown.
    set_store(draws);
    notice_server server(gbk(QStringLiteral("公共提示:本期开奖数据已更新。:公共提示\r\n中奖数据") + entry(1, year_draw(2019011))));
    set_notice_address(server.url());
    online_update();
    EXPECT_EQ(issues(dm).back(), 2019011);
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("本期开奖数据已更新。"));
}

// Counts the files renamed into a folder while it lives: every save ends in one such rename.
class rename_counter {
public:
    // The watch begins with construction, so saves made earlier, such as the one in set_store(),
    // are not counted. IN_NONBLOCK makes read() fail once the queue is empty; without it count()
    // would hang when no event is waiting.
    explicit rename_counter(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_MOVED_TO), 0);
    }
    ~rename_counter() { close(fd_); }
    // Reads the events that have come in since the last call and adds them to count_. The result
    // is the total since construction, so an unchanged number means that no further save took
    // place.
    int count(const QString& name)
    {
        // The bytes are read in place as inotify_event records, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char buf[65536];
        for (ssize_t got; (got = read(fd_, buf, sizeof buf)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len > 0 && QFile::decodeName(e->name) == name)
                    ++count_;
                // Records differ in length: a fixed header is followed by len bytes of name and
                // padding. Stepping by the header size alone would land inside the name.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
};

// Of 3,000 keys, entry 7 repeats an issue and entry 8 has a main number of 34, which leaves 2,998
// new draws. One rename for all of them shows that the merge gathers the draws and saves once, not
// draw by draw.
TEST_F(OnlineUpdate, ManyNewDrawsAreSavedOnce)
{
    set_store({year_draw(2018001), {prediction_issue, {1, 2, 3, 4, 5, 6}, 7}});
    // An unknown first entry, a repeated issue, a bad entry and a key given twice, among 3,000.
    QString page = QStringLiteral("中奖数据");
    std::vector<int32_t> expected{2018001};
    for (int n = 1; n <= 3000; ++n) {
        if (n == 7) {
            page += entry(n, year_draw(2019003));  // taken at entry 3 already
        } else if (n == 8) {
            page += entry(n, QStringLiteral("201900834020304050607"));
        } else {
            // Entry 3 has an issue far above its neighbours (1000002 before it, 1000004 after it),
            // so the draws are not in issue order on the page. The expected list has to be sorted,
            // and the store must do the same.
            const int32_t issue = n == 3 ? 2019003 : 1000000 + n;
            page += entry(n, year_draw(issue)) + QStringLiteral("\r\n");
            expected.push_back(issue);
        }
    }
    page += entry(3, year_draw(2019999));  // only the first place of a key counts
    std::sort(expected.begin(), expected.end());
    // Added after the sort, since the prediction row closes the store.
    expected.push_back(prediction_issue);

    rename_counter saves(folder.path());
    EXPECT_EQ(merge_online_draws(gbk(page)), 2998);
    EXPECT_EQ(saves.count(QStringLiteral("basedata0.rec")), 1);
    EXPECT_EQ(issues(dm), expected);
    EXPECT_EQ(issues_on_disk(), expected);
    EXPECT_TRUE(vztest::responder().texts().isEmpty());

    // Nothing new: no save at all.
    EXPECT_EQ(merge_online_draws(gbk(page)), 0);
    EXPECT_EQ(saves.count(QStringLiteral("basedata0.rec")), 1);
}

TEST_F(OnlineUpdate, APageOverTheSizeLimitChangesNothing)
{
    set_store({year_draw(2019001)});
    QByteArray page = gbk(full_notice_page(QStringLiteral("0023")) + entry(1, year_draw(2019002)) + u"\r\n");
    // Blanks fill the page to exactly one byte over the limit, so its size is the one thing wrong
    // with it. The request is made, but nothing of the page is used, not even the sections at its
    // start.
    page += QByteArray(platform::http_max_body + 1 - page.size(), ' ');
    notice_server server(page);
    set_notice_address(server.url());
    online_update();
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(stored("inform"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("newbbh"), QStringLiteral("<none>"));
    EXPECT_TRUE(notice_text.isEmpty());
    EXPECT_EQ(issues_on_disk(), std::vector<int32_t>{2019001});
    EXPECT_EQ(issues(dm), std::vector<int32_t>{2019001});
    EXPECT_FALSE(f_informdownload->is_open());

    // One byte less is a page like any other.
    page.chop(1);
    notice_server fits(page);
    set_notice_address(fits.url());
    online_update();
    EXPECT_EQ(stored("newbbh"), QStringLiteral("23"));
    EXPECT_EQ(issues_on_disk(), (std::vector<int32_t>{2019001, 2019002}));
}

TEST_F(OnlineUpdate, TheRealHistoryCatchesUpFromThePage)
{
    QByteArray bytes;
    ASSERT_TRUE(platform::read_file(vztest::shared_history_path(), bytes));
    const draw_text_read history = read_draw_text(platform::decode_text(bytes), true, 33, 16);
    ASSERT_TRUE(history.ok());
    ASSERT_EQ(history.draws.size(), 2513u);

    // The store lacks the last 7 draws; the page lists the last 40 of the history.
    std::vector<draw> held;
    // The condition i + 7 < size holds back the last seven draws without subtracting from an
    // unsigned size. Of 2,513 draws, 2,506 go into the store.
    for (size_t i = 0; i + 7 < history.draws.size(); ++i) {
        const draw_numbers& d = history.draws[i];
        held.push_back({d.issue, d.reds, d.blue});
    }
    set_store(held);
    QString page = full_notice_page(QStringLiteral("0022"));
    // Entry 1 is the draw at index 2473, which the store holds. Entries 1 to 33 are known and
    // entries 34 to 40 are the seven missing ones.
    for (size_t i = history.draws.size() - 40, n = 1; i < history.draws.size(); ++i, ++n) {
        const draw_numbers& d = history.draws[i];
        page += entry(int(n), draw{d.issue, d.reds, d.blue}) + QStringLiteral("\r\n");
    }
    notice_server server(gbk(page));
    set_notice_address(server.url());
    online_update();

    ASSERT_EQ(dm.recordcount(), 2513);
    // Store rows count from 1 and the history from 0, hence i - 1.
    for (int32_t i = 1; i <= 2513; ++i) {
        const draw_numbers& want = history.draws[size_t(i - 1)];
        const tdrawrec& got = dm.record(i);
        ASSERT_EQ(got[tdrawrec::issue], want.issue);
        for (int k = 0; k < 6; ++k)
            ASSERT_EQ(got[tdrawrec::red1 + k], want.reds[size_t(k)]) << want.issue;
        ASSERT_EQ(got[tdrawrec::blue], want.blue) << want.issue;
    }
    EXPECT_EQ(issues_on_disk().back(), 2020003);
    // The pickers' latest draw is the downloaded one.
    const draw_numbers& newest = history.draws.back();
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{newest.reds[0], newest.reds[1], newest.reds[2], newest.reds[3],
                                                   newest.reds[4], newest.reds[5], newest.blue}));
}

// The button is 201 wide with a margin of 2 on each side, which gives the window its 205. Its
// height is the whole number of times the text's width goes into 201, plus four, in font heights.
// With a font height of 15 and a short text, the button is 60 high and the window 64, placed at x
// = 1024 - 205 = 819 and y = 768 - 64 - 30 = 674.
TEST_F(OnlineUpdate, TheNoticeWindowSitsInTheBottomRightCorner)
{
    Tf_informdownload& w = *f_informdownload;
    EXPECT_EQ(w.Timer1->interval(), 1000);
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    const QFontMetrics fm(w.font());
    const int h = fm.height();

    for (const QString& text : {QString(), QStringLiteral("本期开奖数据已更新。").repeated(12)}) {
        notice_text = text;
        show_notice_window();
        const QString shown = text.isEmpty() ? QStringLiteral("欢迎使用。") : text;
        EXPECT_EQ(w.Button1->text(), shown);
        const int lines = fm.horizontalAdvance(shown) / 201;
        // Makes sure that the two texts really differ in kind: the repeated one must need more
        // than one line, or the growing height would go untested.
        EXPECT_EQ(lines > 1, !text.isEmpty());
        EXPECT_EQ(w.Button1->geometry(), QRect(2, 2, 201, (lines + 4) * h));
        EXPECT_EQ(w.size(), QSize(205, (lines + 4) * h + 4));
        EXPECT_EQ(w.pos(), QPoint(1024 - 205, 768 - ((lines + 4) * h + 4) - 30));
        w.close();
    }
}

TEST_F(OnlineUpdate, TheNoticeWindowClosesByItselfAfterEightSeconds)
{
    Tf_informdownload& w = *f_informdownload;
    // The window reads its time from fake_clock, and the test calls Timer1Timer() itself. No event
    // loop runs here, so the real timer adds no ticks of its own.
    w.tick_source = &fake_clock;
    // The timer runs from creation on, so the first tick after a showing comes any time within
    // the next second; the clock may also wrap while the window is up.
    for (uint32_t base : {100000u, 0xFFFFE000u})
        for (uint32_t phase : {0u, 1u, 500u, 999u}) {
            const uint32_t shown_at = base + phase;
            fake_now = shown_at;
            show_notice_window();
            ASSERT_TRUE(w.is_open());
            uint32_t closed_after = 0;
            // Ticks fall at base + 1000, base + 2000 and so on. With phase 0 the tick at 8000 ms
            // is not yet past the limit and the one at 9000 closes the window; with phase 999 it
            // closes after 8001. The 20000 bound ends the loop should the window stay open.
            for (uint32_t tick = base + 1000; w.is_open() && uint32_t(tick - shown_at) < 20000; tick += 1000) {
                fake_now = tick;
                w.Timer1Timer();
                closed_after = tick - shown_at;
            }
            EXPECT_FALSE(w.is_open()) << base << '+' << phase;
            EXPECT_GT(closed_after, 8000u) << base << '+' << phase;
            EXPECT_LE(closed_after, 9000u) << base << '+' << phase;
        }

    // A second showing restarts the eight seconds.
    fake_now = 500000;
    show_notice_window();
    fake_now = 507000;
    w.Timer1Timer();
    show_notice_window();
    // Fourteen seconds after the first showing but seven after the second, so the window must
    // still be up. At 515001 the second showing is 8001 ms old and the window closes.
    fake_now = 514000;
    w.Timer1Timer();
    EXPECT_TRUE(w.is_open());
    fake_now = 515001;
    w.Timer1Timer();
    EXPECT_FALSE(w.is_open());

    // Ticks of a closed window change nothing.
    fake_now = 600000;
    w.Timer1Timer();
    EXPECT_FALSE(w.is_open());
    EXPECT_TRUE(opened.isEmpty());
}

namespace {

// The whole program started on a folder of its own and closed again.
class StartupWithNotice : public testing::Test {
protected:
    // The notice globals outlive a test, so they are emptied here; otherwise a start could show
    // the text of the test before.
    void SetUp() override
    {
        notice_openweb.clear();
        notice_runupdate.clear();
        notice_text.clear();
        notice_downloads.clear();
        notice_timeout_ms = notice_default_timeout_ms;
        platform::set_shell_hook([this](const QString& kind, const QString& target) {
            opened.push_back(kind + u' ' + target);
            return true;
        });
    }

    void TearDown() override
    {
        // The forms are freed while the hook is still in place, so that an address opened on the
        // way out would be recorded and not handed to the real shell.
        shell::free_forms();
        platform::set_shell_hook(nullptr);
        platform::settings_store::instance().set_file(QString());
    }

    // Creating the forms already runs the online update and shows the notice, so the server
    // address, the settings and the data files have to be in place before this call.
    void start()
    {
        shell::create_forms({pf.path(), false});
        f_main->show();
    }

    shelltest::program_folder pf;
    QStringList opened;
};

} // namespace

TEST_F(StartupWithNotice, StartUpCatchesUpAndShutDownOpensTheAddresses)
{
    const std::vector<tdrawrec>& h = shelltest::history();
    // The last five draws are missing and a prediction row was left behind.
    std::vector<tdrawrec> held(h.begin(), h.end() - 5);
    tdrawrec predicted;
    predicted[tdrawrec::issue] = prediction_issue;
    // Index 0 of a row is the issue, so 1 to 7 are the six main numbers and the special number.
    for (int i = 1; i <= 7; ++i)
        predicted[i] = i;
    held.push_back(predicted);
    pf.write_draws(0, held);

    QString page = full_notice_page(QStringLiteral("0022"));
    // The page lists the last 20 draws, of which the store holds the first 15; entries 16 to 20
    // are the missing five.
    for (size_t i = h.size() - 20, n = 1; i < h.size(); ++i, ++n) {
        const tdrawrec& d = h[i];
        page += entry(int(n), draw{d[0], {d[1], d[2], d[3], d[4], d[5], d[6]}, d[7]});
    }
    notice_server server(gbk(page));
    platform::settings_store::instance().write_string(notice_url_setting, server.url());

    start();
    EXPECT_EQ(server.connections(), 1);
    // 2,508 stored draws and five new ones make 2,513, so the prediction row that was left behind
    // is no longer counted after the start.
    EXPECT_EQ(dm.recordcount(), 2513);
    const std::vector<tdrawrec> on_disk = shelltest::read_draw_file(pf.file("database/basedata0.rec"));
    ASSERT_EQ(on_disk.size(), 2513u);
    // Only the issue and the seven numbers are compared; the other fields of a row are not part of
    // the history.
    EXPECT_TRUE(std::equal(on_disk.begin(), on_disk.end(), h.begin(), [](const tdrawrec& a, const tdrawrec& b) {
        return std::equal(a.f.begin(), a.f.begin() + 8, b.f.begin());
    }));
    EXPECT_EQ(latest_draw, (std::array<int32_t, 7>{9, 17, 26, 29, 30, 32, 3}));
    ASSERT_TRUE(f_informdownload->is_open());
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("新版本已发布，祝您好运！"));
    EXPECT_FALSE(f_showpic->isVisible());
    EXPECT_TRUE(opened.isEmpty());

    // The notice said 打开网页:是, so closing the program opens each address once.
    f_main->close();
    EXPECT_EQ(opened, (QStringList{"url http://example.com/a", "url https://example.com/b"}));
}

TEST_F(StartupWithNotice, AnotherStartTypeMakesNoRequest)
{
    QString text;
    // The first line of this file sets the start type. The other lines are read and written back,
    // so nothing but the type changes.
    platform::read_text_file(pf.file("database/cpstyle.txt"), text);
    QStringList lines = text.split(u'\n');
    lines[0] = QStringLiteral("3");
    pf.write_text(QStringLiteral("database/cpstyle.txt"), lines.join(u'\n'));
    notice_server server(gbk(full_notice_page(QStringLiteral("0023"))));
    platform::settings_store& s = platform::settings_store::instance();
    s.write_string(notice_url_setting, server.url());
    // With version 0 stored, the old notice must not appear, although its text is in the settings.
    s.write_integer(QStringLiteral("newbbh"), 0);
    s.write_string(QStringLiteral("inform"), QStringLiteral("旧提示"));

    start();
    EXPECT_EQ(cur_cpstyle, 3);
    EXPECT_EQ(server.connections(), 0);
    ASSERT_TRUE(f_informdownload->is_open());
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("欢迎使用。"));
    f_main->close();
    EXPECT_TRUE(opened.isEmpty());

    // A stored notice of a newer version is shown even without a request.
    s.write_integer(QStringLiteral("newbbh"), 23);
    s.write_string(QStringLiteral("downloadie"), QStringLiteral("http://new.example/$"));
    // The second start happens in the same process, so the first set of forms has to go before
    // create_forms() runs again. Emptying notice_text as well means that the old text can come
    // from the settings alone.
    shell::free_forms();
    notice_text.clear();
    start();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(f_informdownload->Button1->text(), QStringLiteral("旧提示"));
    f_informdownload->Button1->click();
    // The address was written to the settings only, so the click also shows that the stored
    // download list was read back along with the notice.
    EXPECT_EQ(opened, QStringList{"url http://new.example/"});
}
