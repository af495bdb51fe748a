// The draw database window driven headless: commands clicked by name, boxes and file dialogs
// answered by the scripted responder, results read from the store, the draw file and the log.
#include "combination/u_xgzh.h"
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/string_grid.h"
#include "shell/online_update.h"
#include "shell/u_addsj.h"
#include "shell/u_gxsjq.h"
#include "shell/u_showpic.h"
#include "core/prediction.h"
#include "loopback_server.h"
#include "program_folder.h"
#include "platform/file_errors.h"
#include "test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using platform::answer;

// GoogleTest looks for PrintTo through argument-dependent lookup, so the overload has to sit in
// the namespace of QString, which these macros open when Qt is built inside one. With it a failed
// comparison prints the text as UTF-8 in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The six numbers are kept in the order given. A draw written here as an expected result therefore
// has to list them ascending, because the comparisons go position by position.
draw_numbers dn(int32_t issue, std::array<int32_t, 6> reds, int32_t blue)
{
    draw_numbers d;
    d.issue = issue;
    d.reds = reds;
    d.blue = blue;
    return d;
}

// Issue, six numbers and the special number of every stored draw, in store order.
std::vector<std::array<int32_t, 8>> contents(const t_s_dm& store)
{
    // Records count from 1, so the loop includes recordcount() itself. Fields 0 to 7 are copied
    // and the record's further fields are left out, so two stores that differ there still compare
    // equal.
    std::vector<std::array<int32_t, 8>> out;
    for (int32_t r = 1; r <= store.recordcount(); ++r) {
        std::array<int32_t, 8> a{};
        for (int i = 0; i < 8; ++i)
            a[size_t(i)] = store.record(r)[i];
        out.push_back(a);
    }
    return out;
}

// Gives literal draws the same eight-column shape as the store overload, so both sides can be
// compared with ==. Nothing is sorted here: a wrong order of draws, or of numbers within a draw,
// makes the comparison fail.
std::vector<std::array<int32_t, 8>> contents(const std::vector<draw_numbers>& draws)
{
    std::vector<std::array<int32_t, 8>> out;
    for (const draw_numbers& d : draws)
        out.push_back({d.issue, d.reds[0], d.reds[1], d.reds[2], d.reds[3], d.reds[4], d.reds[5], d.blue});
    return out;
}

// The shared history is read and parsed on the first call and kept for the rest of the process.
// The limits 33 and 16 match the red_max and blue_max of SetUp. A read failure is reported in
// whichever test calls first and leaves later callers with the same poor result, so the append
// test asserts the size before using it.
const std::vector<draw_numbers>& history()
{
    static const std::vector<draw_numbers> h = [] {
        QString text;
        EXPECT_TRUE(platform::read_text_file(vztest::shared_history_path(), text));
        return read_draw_text(text, true, 33, 16).draws;
    }();
    return h;
}

using vztest::file_bytes;

// Each test runs the real windows against the process-wide store dm. The usual course is
// open_store, then replies queued in the responder, then a click, then checks of dm, of the draw
// file through on_disk, and of the grid. Replies must be queued before the click, because the
// command runs to its end inside it.
class gxsjq_test : public testing::Test {
protected:
    vztest::temp_folder tmp;
    // Path of the file behind dm, inside the test's own temporary folder. SetUp fills it in and
    // open_store attaches the store to it.
    QString draw_file;

    void SetUp() override
    {
        // These are globals shared by the whole process. Some tests set has_blue to false and
        // TearDown does not put it back, so SetUp has to give the values again before the windows
        // are built.
        red_max = 33;
        blue_max = 16;
        has_blue = true;
        screen_width = 1280;
        screen_height = 1024;
        draw_file = tmp.file(QStringLiteral("basedata0.rec"));
        f_xgzh = new Tf_xgzh;
        f_addsj = new Tf_addsj;
        f_showpic = new Tf_showpic;
        // The draw window comes last here and goes first in TearDown, so the dialogs its buttons
        // open exist for as long as it does.
        f_gxsjq = new Tf_gxsjq;
    }

    void TearDown() override
    {
        // Deleting through QWidget* lets four window types share one loop. The global pointers are
        // cleared afterwards so that none of them still points at a deleted window.
        for (QWidget* w : std::initializer_list<QWidget*>{f_gxsjq, f_showpic, f_addsj, f_xgzh})
            delete w;
        f_gxsjq = nullptr;
        f_showpic = nullptr;
        f_addsj = nullptr;
        f_xgzh = nullptr;
        // The store outlives the fixture. It is detached from the temporary file first and emptied
        // after that, so the next test does not start with this one's path or draws.
        dm.setfilename(QString());
        dm.setrecordcount(0);
    }

    // The store as the shell leaves it: opened on its file, written through the store itself.
    void open_store(const std::vector<draw_numbers>& draws)
    {
        dm.setfilename(draw_file);
        dm.setrecordcount(0);
        // Field 0 takes the issue, fields 1 to 6 the numbers and field 7 the special number. The
        // draws are appended in the order of the list, which one test uses to start from a store
        // that is out of order.
        for (const draw_numbers& d : draws) {
            dm.append();
            dm.setfieldvalue(0, d.issue);
            for (int i = 0; i < 6; ++i)
                dm.setfieldvalue(1 + i, d.reds[size_t(i)]);
            dm.setfieldvalue(7, d.blue);
        }
        // One post after the loop writes the whole list, and open then reads it back, so a test
        // starts from what the file holds. Posting comes first because the temporary folder has no
        // draw file yet. With an empty list the post must succeed as well. An ASSERT in a helper
        // leaves just the helper, so the test body would still go on.
        ASSERT_TRUE(dm.post());
        ASSERT_TRUE(dm.open());
        f_gxsjq->show();
    }

    // Three draws in ascending issue order. The special numbers 16 and 1 are the two ends of the
    // allowed range, and the one-digit values let the grid and export tests see the leading zeros.
    std::vector<draw_numbers> small_history() const
    {
        return {dn(2009001, {5, 10, 15, 20, 25, 30}, 16), dn(2009002, {1, 2, 3, 4, 5, 6}, 7),
                dn(2009003, {3, 9, 18, 22, 31, 33}, 1)};
    }

    // The draw file as a fresh store reads it.
    static std::vector<std::array<int32_t, 8>> on_disk(const QString& path)
    {
        // A separate store is used so that the check depends on the file alone and leaves the
        // records and the cursor of dm as the command left them.
        t_s_dm s;
        s.setfilename(path);
        EXPECT_TRUE(s.open());
        return contents(s);
    }

    // Finds a child by object name, not by caption. A miss is reported but does not stop the test,
    // and null is returned, so a caller that goes on to dereference the result should assert on it
    // first.
    template <class W = QPushButton>
    W* control(const char* name)
    {
        W* w = f_gxsjq->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The mouse event is delivered synchronously. When this returns, the command and the dialogs
    // it opened are over, and the results can be checked at once.
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    platform::string_grid* grid() { return f_gxsjq->sg_sjk; }

    QString write_text(const char* name, const QByteArray& bytes)
    {
        const QString path = tmp.file(QString::fromLatin1(name));
        // save_file returns an error text, so an empty string means the bytes were written.
        EXPECT_TRUE(platform::save_file(path, bytes).isEmpty());
        return path;
    }

    // One import command answered with the file and the special-number question.
    void import(const char* button, const QString& path, bool with_blue)
    {
        auto& r = vztest::responder();
        // The file dialog comes before the question, and both replies have to be waiting before
        // the click. The question is asked even when the file turns out to be missing or unusable,
        // so the bad-file tests can use this helper too.
        r.files.push_back(path);
        r.answers.push_back(with_blue ? answer::yes : answer::no);
        click(button);
        // Stays zero as long as the command asks no question beyond the one queued above.
        EXPECT_EQ(r.unanswered, 0);
    }

    // Runs 导出 with a chosen name and returns the name export_file_name makes of it. That name is
    // computed, not observed, so a caller still has to check that the file exists.
    QString do_export(const QString& chosen, bool with_blue)
    {
        auto& r = vztest::responder();
        r.files.push_back(chosen);
        r.answers.push_back(with_blue ? answer::yes : answer::no);
        click("b_dc");
        EXPECT_EQ(r.unanswered, 0);
        return export_file_name(chosen);
    }
};

// Compared character by character with the box, so the mix of full-width and ASCII punctuation
// matters. The export command asks a shorter question of its own.
const QString import_question = QStringLiteral("是否有蓝号，如果有蓝号请选yes,如果没有请选no.");

// ---- the window and its grid ----

TEST_F(gxsjq_test, WindowControlsAndGrid)
{
    open_store(small_history());
    EXPECT_EQ(f_gxsjq->windowTitle(), QStringLiteral("更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）"));
    EXPECT_EQ(f_gxsjq->size(), QSize(792, 550));

    struct row {
        const char* name;
        const char* caption;
        bool lime;
    };
    const row buttons[] = {
        {"b_modify", "修改", true},   {"b_delete", "删除", true},     {"Button4", "清空", true},
        {"b_adddr", "追加导入", false}, {"b_overlapdr", "覆盖导入", false}, {"b_dc", "导出", false},
        {"Button1", "在线更新", true}, {"Button2", "添加", false},      {"Button3", "图形化添加", false},
    };
    for (const row& b : buttons) {
        QPushButton* p = control(b.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->text(), QString::fromUtf8(b.caption)) << b.name;
        // The comparison works in both directions: a button that should be lime and is not fails,
        // and so does an ordinary button that has turned lime.
        EXPECT_EQ(p->palette().color(QPalette::ButtonText) == QColor(0, 255, 0), b.lime) << b.name;
    }
    // In a Qt input mask 0 allows a digit without requiring one. The edits therefore accept short
    // or partly blank entries, and the add command has to check length and content itself.
    EXPECT_EQ(control<QLineEdit>("e_qs")->inputMask(), QStringLiteral("0000000"));
    EXPECT_EQ(control<QLineEdit>("e_zh")->inputMask(), QStringLiteral("00-00-00-00-00-00"));
    EXPECT_EQ(control<QLineEdit>("e_spec")->inputMask(), QStringLiteral("00"));

    platform::string_grid* g = grid();
    // The member pointer and the named child must be the same widget, because the other tests
    // reach the grid through the member.
    ASSERT_EQ(g, f_gxsjq->findChild<platform::string_grid*>(QStringLiteral("sg_sjk")));
    EXPECT_EQ(g->col_count(), 8);
    // One header row plus three draws.
    EXPECT_EQ(g->row_count(), 4);
    EXPECT_EQ(g->row_texts(0), QStringList({"期数", "红号一", "红号二", "红号三", "红号四", "红号五", "红号六", "蓝号"}));
    EXPECT_EQ(g->row_texts(1), QStringList({"2009001", "05", "10", "15", "20", "25", "30", "16"}));
    EXPECT_EQ(g->row_texts(3), QStringList({"2009003", "03", "09", "18", "22", "31", "33", "01"}));
    // The tiny canvas is there just to measure text in the grid's own font. The expected width is
    // that of the padded caption, so the check holds for whatever font the machine supplies.
    // Column 0 is left out of the loop.
    platform::canvas measure(1, 1);
    measure.font = g->cell_font();
    for (int c = 1; c < 8; ++c)
        EXPECT_EQ(g->col_width(c), measure.text_width(QStringLiteral(" 红号一 "))) << c;
    // The last draw is current, in column 1.
    EXPECT_EQ(g->col(), 1);
    // With the header in row 0, a draw's record number equals its grid row, so record 3 is row 3.
    EXPECT_EQ(g->row(), 3);
}

TEST_F(gxsjq_test, GridColoursAndCentredText)
{
    open_store(small_history());
    platform::string_grid* g = grid();
    const QImage img = g->render_to_image();
    struct cell_colour {
        int col, row;
        QColor back;
        bool blue_text;
    };
    // Three backgrounds are expected: the header row, the issue column with its blue text, and the
    // number cells. Row 0 belongs to the header even in column 0.
    const cell_colour cells[] = {
        {0, 0, QColor(255, 203, 179), false}, {3, 0, QColor(255, 203, 179), false},
        {0, 2, QColor(251, 232, 210), true},  {4, 2, QColor(206, 255, 255), false},
        {7, 1, QColor(206, 255, 255), false},
    };
    for (const cell_colour& c : cells) {
        const QRect r = g->cell_rect(c.col, c.row);
        ASSERT_FALSE(r.isEmpty());
        // The bottom left corner, one pixel inside the cell, lies clear of the centred text and so
        // shows the plain background.
        EXPECT_EQ(QColor(img.pixel(r.left() + 1, r.bottom() - 1)), c.back) << c.col << "," << c.row;
        // The text's ink: its colour, centred (equal margins within a pixel), 4 pixels down at least.
        int left = r.right(), right = r.left(), top = r.bottom();
        QColor ink;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor p(img.pixel(x, y));
                if (p == c.back)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                // Smoothed glyph edges blend into the background, so the darkest pixel found is
                // taken as the true text colour.
                if (!ink.isValid() || p.lightness() < ink.lightness())
                    ink = p;
            }
        ASSERT_LT(left, right) << c.col << "," << c.row;
        // Text that sits one pixel off centre gains a pixel on one side and loses one on the
        // other, so the two margins may differ by 2.
        EXPECT_LE(std::abs((left - r.left()) - (r.right() - right)), 2) << c.col << "," << c.row;
        EXPECT_GE(top, r.top() + 4);
        // Even pure blue has a lightness of about 127, so the limit of 60 used for dark text would
        // not fit it. Blue text is recognised by how far its blue part exceeds the red.
        if (c.blue_text)
            EXPECT_GT(ink.blue(), ink.red() + 100) << c.col << "," << c.row;
        else
            EXPECT_LT(ink.lightness(), 60) << c.col << "," << c.row;
    }
}

TEST_F(gxsjq_test, RefreshLeavesTheCursorWhereItWas)
{
    open_store(small_history());
    // Record 2 of 3 is neither the first nor the last, so a refresh that walks the store and
    // leaves the cursor at either end is noticed.
    dm.setrecno(2);
    f_gxsjq->refresh_grid();
    EXPECT_EQ(dm.recno(), 2);
}

// ---- export and import ----

TEST_F(gxsjq_test, ExportFormatAndNames)
{
    open_store(small_history());
    const QString base = tmp.file(QStringLiteral("out"));
    struct name_case {
        QString chosen, written;
    };
    // The rule is that .txt is added unless the name already contains it in lower case, at any
    // place. So ghi.TXT gains a second ending, while my.txt.bak stays as it is.
    const name_case names[] = {
        {base + "abc", base + "abc.txt"},
        {base + "def.txt", base + "def.txt"},
        {base + "ghi.TXT", base + "ghi.TXT.txt"},
        {base + "my.txt.bak", base + "my.txt.bak"},
    };
    for (const name_case& n : names) {
        EXPECT_EQ(do_export(n.chosen, true), n.written);
        EXPECT_TRUE(QFile::exists(n.written)) << n.written.toStdString();
    }
    // The name as typed must not appear on disk next to the extended one.
    EXPECT_FALSE(QFile::exists(base + "ghi.TXT"));
    // Numbers are padded to two digits and each is followed by a blank, the last one included, so
    // every line ends in a blank before the newline. With the answer no, the special number is
    // dropped and that blank stays.
    EXPECT_EQ(file_bytes(base + "abc.txt"), QByteArray("2009001 05 10 15 20 25 30 16 \n"
                                                      "2009002 01 02 03 04 05 06 07 \n"
                                                      "2009003 03 09 18 22 31 33 01 \n"));
    do_export(base + "noblue", false);
    EXPECT_EQ(file_bytes(base + "noblue.txt"), QByteArray("2009001 05 10 15 20 25 30 \n"
                                                         "2009002 01 02 03 04 05 06 \n"
                                                         "2009003 03 09 18 22 31 33 \n"));
    const auto& r = vztest::responder();
    ASSERT_FALSE(r.file_requests.empty());
    EXPECT_TRUE(r.file_requests.back().save);
    EXPECT_EQ(r.file_requests.back().title, QStringLiteral("导出到文本文件"));
    EXPECT_EQ(r.file_requests.back().filter, QStringLiteral("文本文件(*.txt)"));
    EXPECT_EQ(r.log.back().caption, QStringLiteral("选择"));
    EXPECT_EQ(r.log.back().text, QStringLiteral("是否有蓝号？"));

    // A cancelled dialog asks nothing and writes nothing.
    vztest::responder().clear();
    // An empty path in the queue plays a dialog that was cancelled. File dialogs are recorded in
    // file_requests and message boxes in log, so an empty log means that no question followed.
    vztest::responder().files.push_back(QString());
    click("b_dc");
    EXPECT_TRUE(vztest::responder().log.empty());
}

TEST_F(gxsjq_test, ExportOfAnEmptyStoreIsAnEmptyFile)
{
    open_store({});
    // Just the header row is left when the store has no draws.
    EXPECT_EQ(grid()->row_count(), 1);
    const QString path = do_export(tmp.file(QStringLiteral("empty")), true);
    ASSERT_TRUE(QFile::exists(path));
    // No heading and no lone newline is written: zero draws give zero bytes.
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST_F(gxsjq_test, ExportThenAppendImportAddsNothing)
{
    open_store(small_history());
    const QString path = do_export(tmp.file(QStringLiteral("round")), true);
    // Bytes and records are both taken before the import. Every issue in the exported file is
    // already stored, so the append has to skip all three and leave the file identical down to the
    // byte.
    const QByteArray before = file_bytes(draw_file);
    const auto stored = contents(dm);
    import("b_adddr", path, true);
    EXPECT_EQ(contents(dm), stored);
    EXPECT_EQ(file_bytes(draw_file), before);
    const auto& r = vztest::responder();
    // The leading blank in this title and in the filter below belongs to the expected text.
    EXPECT_EQ(r.file_requests.back().title, QStringLiteral(" 追加方式导入文件"));
    EXPECT_EQ(r.file_requests.back().filter, QStringLiteral(" 所要导入的文件(*.txt)"));
    EXPECT_FALSE(r.file_requests.back().save);
    // The two questions, one from the export and one from the import, are the whole log. An append
    // that finds nothing new therefore ends without a message.
    EXPECT_EQ(r.texts(), QStringList({"是否有蓝号？", import_question}));
}

TEST_F(gxsjq_test, OverwriteImportOfTheExportRebuildsTheSameStore)
{
    open_store(small_history());
    const QString path = do_export(tmp.file(QStringLiteral("round")), true);
    const auto stored = contents(dm);
    // Replacing the draws by the same draws must give the same bytes, so the rebuilt records may
    // not differ in any field, including those that contents() does not look at.
    const QByteArray before = file_bytes(draw_file);
    import("b_overlapdr", path, true);
    EXPECT_EQ(contents(dm), stored);
    EXPECT_EQ(on_disk(draw_file), stored);
    EXPECT_EQ(file_bytes(draw_file), before);
    EXPECT_EQ(vztest::responder().file_requests.back().title, QStringLiteral(" 覆盖方式导入文件"));
    EXPECT_EQ(grid()->row_count(), 4);
}

TEST_F(gxsjq_test, OverwriteImportReplacesTheStore)
{
    open_store(small_history());
    // Both orders are wrong on purpose: the later issue stands first, and its 33 stands before the
    // smaller numbers. The import has to sort the draws by issue and the six numbers within a
    // draw, while the eighth value stays the special number.
    const QString path = write_text("other.txt", "2010005 33 01 02 03 04 05 09\n2010004 06 07 08 09 10 11 12\n");
    import("b_overlapdr", path, true);
    const auto expected = contents({dn(2010004, {6, 7, 8, 9, 10, 11}, 12), dn(2010005, {1, 2, 3, 4, 5, 33}, 9)});
    EXPECT_EQ(contents(dm), expected);
    EXPECT_EQ(on_disk(draw_file), expected);
    EXPECT_EQ(grid()->row_texts(2), QStringList({"2010005", "01", "02", "03", "04", "05", "33", "09"}));
}

TEST_F(gxsjq_test, DescendingFileImportsAscending)
{
    open_store({});
    const QString path = write_text("desc.txt", "2009003 03 09 18 22 31 33 01\n"
                                                "2009002 01 02 03 04 05 06 07\n"
                                                "2009001 05 10 15 20 25 30 16\n");
    import("b_adddr", path, true);
    // The file runs from 2009003 down to 2009001, and the store must end up ascending both in
    // memory and on disk.
    EXPECT_EQ(contents(dm), contents(small_history()));
    EXPECT_EQ(on_disk(draw_file), contents(small_history()));
}

TEST_F(gxsjq_test, FileWithSpecialNumbersImportedWithNoGetsOne)
{
    open_store({});
    const QString file = write_text("yes.txt", "2009001 05 10 15 20 25 30 16\n2009002 01 02 03 04 05 06 07\n");
    import("b_adddr", file, false);
    // With the answer no, reading a draw stops after its six numbers. The 16 and the 07 are
    // skipped as the rest of their lines, and 1 is stored as the special number.
    EXPECT_EQ(contents(dm), contents({dn(2009001, {5, 10, 15, 20, 25, 30}, 1), dn(2009002, {1, 2, 3, 4, 5, 6}, 1)}));
}

TEST_F(gxsjq_test, TypeWithoutSpecialNumberImportsOneWhateverTheFileCarries)
{
    // The file's eighth number is read as its special number, but a type that draws none keeps 1.
    has_blue = false;
    open_store({});
    const QString file = write_text("yes.txt", "2009001 05 10 15 20 25 30 16\n2009002 01 02 03 04 05 06 07\n");
    import("b_adddr", file, true);
    // The filter looks for a piece of the rejection message, so this fails if the import treats
    // the file as bad data.
    EXPECT_TRUE(vztest::responder().texts().filter(QStringLiteral("不正确")).isEmpty());
    EXPECT_EQ(contents(dm), contents({dn(2009001, {5, 10, 15, 20, 25, 30}, 1), dn(2009002, {1, 2, 3, 4, 5, 6}, 1)}));
}

TEST_F(gxsjq_test, FreeFormatReading)
{
    open_store({});
    // Numbers of one draw over several lines, the rest of a line skipped, unsorted numbers, and
    // an issue of 0 ending the file before a bad line.
    const QString path = write_text("free.txt", "2009001 30 25\n 20 15\n10 05 16 trailing words\n"
                                                "2009002 06 05 04 03 02 01 07 08 09\n"
                                                "0\n"
                                                "garbage 99\n");
    import("b_adddr", path, true);
    // The first draw is gathered from 30 25, then 20 15, then 10 05 16, and the words after it are
    // dropped. The second is complete at 07, so 08 and 09 are ignored. The 0 stands where an issue
    // is expected and ends the reading. Without that stop, the last line would be refused as not
    // being a number.
    EXPECT_EQ(contents(dm), contents({dn(2009001, {5, 10, 15, 20, 25, 30}, 16), dn(2009002, {1, 2, 3, 4, 5, 6}, 7)}));
}

TEST_F(gxsjq_test, AppendOfTheFullHistoryIntoItsLastHundred)
{
    const std::vector<draw_numbers>& h = history();
    ASSERT_EQ(h.size(), 2513u);
    // The store begins with the newest 100 draws, so the import has to add the 2413 older ones in
    // front of them and skip the 100 it already has.
    open_store(std::vector<draw_numbers>(h.end() - 100, h.end()));
    import("b_adddr", vztest::shared_history_path(), true);
    ASSERT_EQ(dm.recordcount(), 2513);
    // The count alone could be right with one issue doubled and another lost. A set of the issues
    // shows that the 2513 are distinct.
    QSet<int32_t> issues;
    for (int32_t r = 1; r <= dm.recordcount(); ++r)
        issues.insert(dm.record(r)[0]);
    EXPECT_EQ(issues.size(), 2513);
    EXPECT_EQ(contents(dm), contents(h));
    EXPECT_EQ(on_disk(draw_file), contents(h));
    EXPECT_EQ(grid()->row_count(), 2514);
    EXPECT_TRUE(vztest::responder().log.size() == 1);  // the question, nothing else
}

TEST_F(gxsjq_test, AppendSkipsStoredIssuesWhateverTheOrderAndRepeatsInTheFile)
{
    // The store starts in descending order, so looking up an issue may not rely on the records
    // being sorted already.
    open_store({dn(2009005, {1, 2, 3, 4, 5, 6}, 1), dn(2009002, {1, 2, 3, 4, 5, 7}, 2)});
    // Stored issues come after new ones, new ones repeat; the first of a repeat wins.
    const QString path = write_text("mixed.txt", "2009009 11 12 13 14 15 16 03\n"
                                                 "2009001 21 22 23 24 25 26 04\n"
                                                 "2009005 31 32 33 01 02 03 05\n"
                                                 "2009009 01 02 03 04 05 06 06\n"
                                                 "2009002 01 02 03 04 05 06 07\n");
    import("b_adddr", path, true);
    // Draws 2009002 and 2009005 keep their stored numbers although the file offers others. Draw
    // 2009009 takes the numbers of its first appearance, 11 to 16 with 3. The result is ascending
    // although neither the store nor the file was.
    const auto expected = contents({dn(2009001, {21, 22, 23, 24, 25, 26}, 4), dn(2009002, {1, 2, 3, 4, 5, 7}, 2),
                                    dn(2009005, {1, 2, 3, 4, 5, 6}, 1), dn(2009009, {11, 12, 13, 14, 15, 16}, 3)});
    EXPECT_EQ(contents(dm), expected);
    EXPECT_EQ(on_disk(draw_file), expected);
}

TEST_F(gxsjq_test, BadOrUnreadableFilesChangeNothing)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    const auto stored = contents(dm);
    struct bad_case {
        const char* file;
        QByteArray bytes;  // empty: no such file
        bool with_blue;
        QString message;
    };
    const bad_case cases[] = {
        {"missing.txt", QByteArray(), true,
         QStringLiteral("无法读取文件“%1”，没有导入任何开奖数据。")},
        {"range.txt", "2010001 01 02 03 04 05 06 07\n2010002 01 02 03 04 05 34 07\n2010003 01 02 03 04 05 06 17\n", true,
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第2行：红号必须在1到33之间\n第3行：蓝号必须在1到16之间")},
        {"repeat.txt", "2010001 01 02 03 04 05 05 07\n", true,
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第1行：六个红号不能重复")},
        {"token.txt", "2010001 01 02 03 04 05 06 07\n2010002 01 x2 03 04 05 06 07\n", true,
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第2行：“x2”不是数字")},
        {"seven.txt", "2010001 01 02 03 04 05 06\n2010002 01 02 03 04 05 06\n", true,
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第1行：蓝号必须在1到16之间")},
        {"nodraws.txt", "\n\n", false, QStringLiteral("文件中没有开奖数据，数据库没有改变。")},
    };
    for (const bad_case& c : cases) {
        // Both import commands have to refuse a bad file in the same way, without touching the
        // store or its file.
        for (const char* button : {"b_overlapdr", "b_adddr"}) {
            if (c.bytes.isEmpty() && QByteArray(c.file) == "nodraws.txt")
                continue;
            vztest::responder().clear();
            // For a case without bytes the path is formed but no file is written, which makes it
            // the unreadable one.
            const QString path =
                c.bytes.isEmpty() ? tmp.file(QString::fromLatin1(c.file)) : write_text(c.file, c.bytes);
            import(button, path, c.with_blue);
            EXPECT_EQ(contents(dm), stored) << c.file << " " << button;
            EXPECT_EQ(file_bytes(draw_file), before) << c.file << " " << button;
            // The two commands differ here. Overwriting with no draws would empty the store, so it
            // is refused with a message, while appending none leaves nothing to report.
            const bool empty_append = QByteArray(c.file) == "nodraws.txt" && QByteArray(button) == "b_adddr";
            if (empty_append) {
                EXPECT_EQ(vztest::responder().log.size(), 1u);  // appending nothing needs no word
                continue;
            }
            // The missing-file message alone has a place for the path. Calling arg on the others
            // would make Qt warn about a missing placeholder.
            const QString expected = c.message.contains(u'%') ? c.message.arg(path) : c.message;
            EXPECT_EQ(vztest::responder().last_text(), expected) << c.file << " " << button;
        }
    }
}

TEST_F(gxsjq_test, CancelledImportAsksNothing)
{
    open_store(small_history());
    vztest::responder().files.push_back(QString());
    click("b_overlapdr");
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_EQ(dm.recordcount(), 3);
}

TEST_F(gxsjq_test, FailedWriteOfAnOverwriteKeepsTheHistory)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error instead, and the program can handle it.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit is kept, so the process may raise the soft one again afterwards.
    rlimit small = old;
    // At 211092 bytes for 2513 draws a record takes 84 bytes. The three draws already stored need
    // 252 and fit under the limit, while the imported history does not.
    small.rlim_cur = 4096;  // the history's draw file is 211 092 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    import("b_overlapdr", vztest::shared_history_path(), true);
    // Limit and handler are put back before the checks, so the cap applies to the import and not
    // to what the test writes later.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(file_bytes(draw_file), before);
    // The replacement was taken back in memory: memory and screen show what is on disk, so the
    // next save cannot write the unsaved replacement over the history.
    EXPECT_EQ(contents(dm), contents(small_history()));
    EXPECT_EQ(grid()->row_count(), 4);
    EXPECT_TRUE(vztest::responder().last_text().startsWith(QStringLiteral("无法保存数据文件")));
}

// ---- 清空, 删除 ----

TEST_F(gxsjq_test, ClearLeavesAnEmptyFile)
{
    open_store(history());
    auto& r = vztest::responder();
    r.answers.push_back(answer::no);
    click("Button4");
    // The answer no must leave the full history in place. The same click with yes then empties it.
    EXPECT_EQ(dm.recordcount(), 2513);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].caption, QStringLiteral("确认"));
    EXPECT_EQ(r.log[0].text, QStringLiteral("清空数据库后，数据库里的数据都将被删除，是否继续?"));

    r.answers.push_back(answer::yes);
    click("Button4");
    EXPECT_EQ(dm.recordcount(), 0);
    // Cleared means a draw file of zero bytes. on_disk adds that such a file still opens without
    // an error and gives no draws.
    EXPECT_EQ(QFileInfo(draw_file).size(), 0);
    EXPECT_TRUE(on_disk(draw_file).empty());
    EXPECT_EQ(grid()->row_count(), 1);

    // With only the header row, 修改 and 删除 ask for a row first.
    click("b_modify");
    EXPECT_EQ(r.last_text(), QStringLiteral("请先在上边的列表中选择一期需要修改的号码"));
    click("b_delete");
    EXPECT_EQ(r.last_text(), QStringLiteral("请先在上边的列表中选择一期需要删除的号码"));
    EXPECT_EQ(r.unanswered, 0);
}

TEST_F(gxsjq_test, DeleteTheSelectedDraw)
{
    open_store(small_history());
    auto& r = vztest::responder();
    // set_current takes the column first and the row second. Row 2 is the second draw, 2009002.
    grid()->set_current(1, 2);
    r.answers.push_back(answer::no);
    click("b_delete");
    EXPECT_EQ(dm.recordcount(), 3);
    EXPECT_EQ(r.log.back().caption, QStringLiteral("删除"));
    EXPECT_EQ(r.log.back().text, QStringLiteral("是否删除当前记录？"));

    // The row is chosen again so that the second click does not depend on where the refused one
    // left the selection.
    grid()->set_current(1, 2);
    r.answers.push_back(answer::yes);
    click("b_delete");
    // The middle draw goes and its neighbours close up in memory and in the file, with no gap left
    // behind.
    const auto expected = contents({small_history()[0], small_history()[2]});
    EXPECT_EQ(contents(dm), expected);
    EXPECT_EQ(on_disk(draw_file), expected);
    EXPECT_EQ(grid()->row_count(), 3);
}

// ---- 添加 ----

class gxsjq_add : public gxsjq_test {
protected:
    // Sets the three edits directly, without key events. The texts still pass through the input
    // masks, so a blank typed into the middle of an issue stays in its place.
    void type(const QString& qs, const QString& zh, const QString& blue)
    {
        f_gxsjq->e_qs->setText(qs);
        f_gxsjq->e_zh->setText(zh);
        f_gxsjq->e_spec->setText(blue);
    }
    // The masked edit reports its five separators even when no digit is entered, so an empty e_zh
    // reads as five dashes. The masks of the other two have no separators and give an empty text.
    bool edits_cleared() const
    {
        return f_gxsjq->e_qs->text().isEmpty() && f_gxsjq->e_zh->text() == QStringLiteral("-----") &&
               f_gxsjq->e_spec->text().isEmpty();
    }
};

TEST_F(gxsjq_add, NewDrawIsCheckedSortedAndSaved)
{
    open_store(small_history());
    // The numbers are out of order on purpose. The stored draw must read 1, 3, 5, 12, 20, 31, with
    // the special number 9 kept apart from the sorting.
    type("2009004", "05-03-12-20-31-01", "09");
    click("Button2");
    EXPECT_TRUE(vztest::responder().log.empty());
    ASSERT_EQ(dm.recordcount(), 4);
    EXPECT_EQ(contents(dm).back(), (std::array<int32_t, 8>{2009004, 1, 3, 5, 12, 20, 31, 9}));
    EXPECT_EQ(on_disk(draw_file), contents(dm));
    EXPECT_TRUE(edits_cleared());
    EXPECT_EQ(grid()->row_texts(4), QStringList({"2009004", "01", "03", "05", "12", "20", "31", "09"}));
    // The added draw becomes the current row, so the user sees it selected.
    EXPECT_EQ(grid()->row(), 4);
}

TEST_F(gxsjq_add, AnExistingIssueIsRefusedAndTheEditsCleared)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    // The numbers differ from those stored for 2009001. The issue alone decides that the entry is
    // a repeat, and the stored draw is not changed.
    type("2009001", "01-02-03-04-05-06", "07");
    click("Button2");
    EXPECT_EQ(vztest::responder().texts(), QStringList({"数据库中已经存在此期的记录"}));
    EXPECT_EQ(contents(dm), contents(small_history()));
    EXPECT_EQ(file_bytes(draw_file), before);
    EXPECT_TRUE(edits_cleared());
}

TEST_F(gxsjq_add, BadEntriesStoreNothingAndKeepTheEdits)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    struct bad {
        QString qs, zh, blue, message;
    };
    // The last case has seven digits but counts as 9004, so the leading zeros do not make it a
    // valid issue. An empty special number has a message of its own, while 00 and 17 fall under
    // the range check.
    const bad cases[] = {
        {"200900", "01-02-03-04-05-06", "07", "期数必须是七位比如2009001"},
        {"", "01-02-03-04-05-06", "07", "期数必须是七位比如2009001"},
        {"2009004", "01-02-03-04-05-06", "", "请输入蓝号"},
        {"2009004", "01-02-03-04-05-34", "07", "红号必须在1到33之间"},
        {"2009004", "00-02-03-04-05-06", "07", "红号必须在1到33之间"},
        {"2009004", "01-02-03-04-06-06", "07", "六个红号不能重复"},
        {"2009004", "01-02-03-04-05-06", "17", "蓝号必须在1到16之间"},
        {"2009004", "01-02-03-04-05-06", "00", "蓝号必须在1到16之间"},
        {"0009004", "01-02-03-04-05-06", "07", "期数必须是七位比如2009001"},
    };
    for (const bad& c : cases) {
        vztest::responder().clear();
        type(c.qs, c.zh, c.blue);
        click("Button2");
        // Exactly one message is allowed per attempt, so a refused entry must not go on to a
        // second complaint.
        EXPECT_EQ(vztest::responder().texts(), QStringList({c.message})) << c.zh.toStdString();
        EXPECT_EQ(f_gxsjq->e_qs->text(), c.qs);
        EXPECT_EQ(contents(dm), contents(small_history()));
        EXPECT_EQ(file_bytes(draw_file), before);
    }
}

TEST_F(gxsjq_add, NonNumericFieldsStopWithTheConversionError)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    struct bad {
        QString qs, zh, message;
    };
    // Empty places of a mask reach the conversion as blanks. In the second case the third field is
    // two blanks, and with nothing entered the first field already is, so both give the same
    // message.
    const bad cases[] = {
        {"2009 04", "01-02-03-04-05-06", "“2009 04”不是有效的整数。"},  // a blank inside the issue
        {"2009004", "01-02-  -04-05-06", "“  ”不是有效的整数。"},        // an empty field of the mask
        {"2009004", "", "“  ”不是有效的整数。"},
    };
    for (const bad& c : cases) {
        vztest::responder().clear();
        type(c.qs, c.zh, QStringLiteral("07"));
        click("Button2");
        EXPECT_EQ(vztest::responder().texts(), QStringList({c.message})) << c.qs.toStdString() << c.zh.toStdString();
        EXPECT_EQ(contents(dm), contents(small_history()));
        EXPECT_EQ(file_bytes(draw_file), before);
    }
}

TEST_F(gxsjq_add, TypeWithoutSpecialNumberStoresOne)
{
    // Set before the store is opened and the window shown, so the command works for a type without
    // a special number from the start.
    has_blue = false;
    open_store(small_history());
    // An empty special number is accepted here, although the same entry is refused when has_blue
    // is true. The second entry shows that a typed 09 is ignored as well: both draws store 1.
    type("2009004", "01-02-03-04-05-06", "");
    click("Button2");
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_EQ(contents(dm).back(), (std::array<int32_t, 8>{2009004, 1, 2, 3, 4, 5, 6, 1}));
    type("2009005", "01-02-03-04-05-06", "09");
    click("Button2");
    EXPECT_EQ(contents(dm).back(), (std::array<int32_t, 8>{2009005, 1, 2, 3, 4, 5, 6, 1}));
}

// ---- 修改 ----

TEST_F(gxsjq_test, ModifyThroughTheNumberDialog)
{
    open_store(small_history());
    auto& r = vztest::responder();
    // The row chooses the draw to change and the column plays no part: row 2 is 2009002.
    grid()->set_current(3, 2);
    QStringList shown;
    QString caption;
    // The hook stands in for the user while the dialog is modal, and the value it returns is what
    // the command sees as the dialog's result. It fills variables outside itself, because the
    // checks come after the click has returned.
    r.modal_hooks.push_back([&](QDialog& form) {
        auto& x = static_cast<Tf_xgzh&>(form);
        // The command is expected to reuse the global dialog and not to build one, and to give it
        // the caption for this task, since the dialog starts out with another title.
        EXPECT_EQ(&x, f_xgzh);
        caption = x.windowTitle();
        for (const char* name : {"me_red1", "me_red2", "me_red3", "me_red4", "me_red5", "me_red6", "me_blue"})
            shown << x.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        const char* typed[] = {"33", "2", "30", "4", "5", "6", "12"};
        int i = 0;
        for (const char* name : {"me_red1", "me_red2", "me_red3", "me_red4", "me_red5", "me_red6", "me_blue"})
            x.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromLatin1(typed[i++]));
        QTest::mouseClick(x.findChild<QPushButton*>(QStringLiteral("b_ok")), Qt::LeftButton);
        return x.result();
    });
    click("b_modify");
    EXPECT_EQ(caption, QStringLiteral("修改开奖号"));
    // The dialog is filled from the record without leading zeros, unlike the grid.
    EXPECT_EQ(shown, QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_TRUE(r.log.empty());
    // The entries 33, 2, 30, 4, 5, 6 come back sorted. The issue cannot be edited in the dialog
    // and stays 2009002.
    EXPECT_EQ(contents(dm)[1], (std::array<int32_t, 8>{2009002, 2, 4, 5, 6, 30, 33, 12}));
    EXPECT_EQ(on_disk(draw_file), contents(dm));
    EXPECT_EQ(grid()->row_texts(2), QStringList({"2009002", "02", "04", "05", "06", "30", "33", "12"}));
}

TEST_F(gxsjq_test, ModifyCancelledOrBadChangesNothing)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    auto& r = vztest::responder();
    // Builds a hook that types seven values, the six numbers and then the special one, and presses
    // one of the two buttons. The inner lambda copies its captures because it runs later, inside
    // the click, when the parameters of fill are gone.
    auto fill = [](const QStringList& values, bool ok) {
        return [values, ok](QDialog& form) {
            auto& x = static_cast<Tf_xgzh&>(form);
            for (int i = 0; i < 6; ++i)
                x.red_edit(i)->setText(values[i]);
            x.me_blue->setText(values[6]);
            QTest::mouseClick(ok ? x.b_ok : x.b_cancel, Qt::LeftButton);
            return x.result();
        };
    };
    struct modify_case {
        QStringList values;
        bool ok;
        QString message;  // empty: nothing shown
    };
    // The first case has valid numbers but presses cancel, so nothing may be stored and no message
    // appears. The others press OK and are refused for a number over 33, a repeat, a special
    // number of 0 and an empty box.
    const modify_case cases[] = {
        {{"9", "8", "7", "6", "5", "4", "3"}, false, QString()},
        {{"1", "2", "3", "4", "5", "34", "7"}, true, QStringLiteral("红号必须在1到33之间")},
        {{"1", "2", "3", "4", "4", "6", "7"}, true, QStringLiteral("六个红号不能重复")},
        {{"1", "2", "3", "4", "5", "6", "0"}, true, QStringLiteral("蓝号必须在1到16之间")},
        {{"1", "2", "", "4", "5", "6", "7"}, true, QStringLiteral("“  ”不是有效的整数。")},
    };
    for (const modify_case& c : cases) {
        // Clears what the last case left in the responder, so that the texts checked below belong
        // to this case.
        r.clear();
        grid()->set_current(1, 1);
        r.modal_hooks.push_back(fill(c.values, c.ok));
        click("b_modify");
        if (c.message.isEmpty())
            EXPECT_TRUE(r.log.empty());
        else
            EXPECT_EQ(r.texts(), QStringList({c.message}));
        EXPECT_EQ(contents(dm), contents(small_history()));
        EXPECT_EQ(file_bytes(draw_file), before);
    }
}

// ---- 图形化添加 and 在线更新 ----

TEST_F(gxsjq_test, GraphicalEntryAddsAndTheGridFollows)
{
    open_store(small_history());
    // Leaves the dialog as an earlier use might have: another mode and an old issue. The hook then
    // checks that the command has reset both before showing it.
    f_addsj->addmode = 1;
    f_addsj->e_qs->setText(QStringLiteral("9999999"));
    auto& r = vztest::responder();
    r.modal_hooks.push_back([](QDialog& form) {
        auto& a = static_cast<Tf_addsj&>(form);
        EXPECT_EQ(a.windowTitle(), QStringLiteral("添加开奖数据"));
        EXPECT_EQ(a.addmode, 0);
        EXPECT_TRUE(a.e_qs->text().isEmpty());
        a.e_qs->setText(QStringLiteral("2009004"));
        // The first six boxes clicked become the numbers and the seventh the special number. So 5
        // is stored in the last field, and the other six are sorted.
        for (int n : {15, 3, 27, 8, 33, 1, 5})
            QTest::mouseClick(a.findChild<QLabel*>(QStringLiteral("number_box%1").arg(n)), Qt::LeftButton);
        QTest::mouseClick(a.b_add, Qt::LeftButton);
        return a.result();
    });
    click("Button3");
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(contents(dm).back(), (std::array<int32_t, 8>{2009004, 1, 3, 8, 15, 27, 33, 5}));
    EXPECT_EQ(grid()->row_texts(4), QStringList({"2009004", "01", "03", "08", "15", "27", "33", "05"}));

    // Cancelled: nothing stored, the grid rebuilt all the same.
    r.modal_hooks.push_back([](QDialog& form) { return static_cast<Tf_addsj&>(form).result(); });
    click("Button3");
    EXPECT_EQ(dm.recordcount(), 4);
}

TEST_F(gxsjq_test, OnlineUpdateShowsTheWaitWindowAndRefreshes)
{
    // An address that refuses at once: the update fails silently, and the window still shows
    // the wait notice and rebuilds.
    platform::settings_store::instance().set_file(tmp.file(QStringLiteral("settings.ini")));
    platform::settings_store::instance().write_string(notice_url_setting, QStringLiteral("http://127.0.0.1:9/notice.txt"));
    open_store(small_history());
    // A draw that reached the store behind the window's back appears after the update.
    dm.append();
    // The draw is stored without telling the window, so the grid still shows three. Five rows
    // after the click, header included, prove that the grid was rebuilt although the update itself
    // brought nothing.
    dm.setfieldvalue(0, 2009004);
    for (int i = 1; i <= 7; ++i)
        dm.setfieldvalue(i, i);
    dm.post();
    click("Button1");
    // The label keeps its text after the window is hidden, so the notice can still be checked when
    // the command is over.
    EXPECT_EQ(f_showpic->l_showpic->text(), QStringLiteral("在线更新中，请稍候."));
    EXPECT_FALSE(f_showpic->isVisible());
    EXPECT_EQ(grid()->row_count(), 5);
    EXPECT_TRUE(vztest::responder().log.empty());
    // The settings store is shared by the process. It is released from the temporary file before
    // that file's folder goes away.
    platform::settings_store::instance().set_file(QString());
}

// ---- a save that fails ----

// Everything of the store a command could leave changed: every slot up to the capacity (the
// ones behind the count included), the cursor, both flags, the state and the key.
struct store_picture {
    std::vector<tdrawrec> slots;
    int32_t count, recno, keyfield, keyvalue;
    bool bof, eof;
    uint8_t state;
    bool operator==(const store_picture&) const = default;
};

// Copies up to capacity() and not up to recordcount(). A command that fails halfway may have
// written into a slot behind the count, which a comparison of the visible records would miss.
store_picture picture(const t_s_dm& s)
{
    return {std::vector<tdrawrec>(s.records.begin(), s.records.begin() + s.capacity()),
            s.recordcount(), s.recno(), s.keyfield, s.keyvalue, s.bof(), s.eof(), s.state};
}

QByteArray notice_page_with(const char* entries)
{
    // The heading part is encoded as GBK, matching the charset the test servers announce. The
    // entries are plain ASCII and are appended unchanged.
    return platform::to_gbk(QStringLiteral("22提示:公告:22提示\r\n中奖数据\r\n")) + QByteArray(entries);
}

TEST_F(gxsjq_test, AWriteThatFailsInAnyCommandLeavesTheStoreAsItWas)
{
    platform::settings_store::instance().set_file(tmp.file(QStringLiteral("settings.ini")));
    // A server on the local machine answers with one entry to store, so the online update gets as
    // far as writing and can fail there like the other commands.
    vztest::loopback_server server(vztest::loopback_server::behaviour::answer, "HTTP/1.1 200 OK",
                                   notice_page_with("0000001:20090040102030405060708"), "text/plain; charset=gbk");
    platform::settings_store::instance().write_string(notice_url_setting, server.url());
    // One issue is later than the stored three and one is earlier, so the append has records to
    // add at both ends before its write fails.
    const QString import_file = write_text("more.txt", "2009004 01 02 03 04 05 06 07\n2008001 01 02 03 04 05 06 07\n");
    // Calls the dialog's handlers directly, without mouse events, so it also works in the
    // prediction case, where the dialog is never shown. Six numbers and the special one are
    // picked, in that order.
    auto pick = [](Tf_addsj& a, std::initializer_list<int> numbers) {
        for (int n : numbers)
            a.label1Click(n);
        a.b_addClick();
        return a.result();
    };
    auto& r = vztest::responder();
    struct command {
        const char* name;
        std::function<void()> run;
    };
    // Each entry brings its own edits, replies and hooks, because the responder is cleared before
    // every run. The names go into the trace, so a failure says which command caused it.
    const command commands[] = {
        {"添加", [&] {
             f_gxsjq->e_qs->setText(QStringLiteral("2008002"));
             f_gxsjq->e_zh->setText(QStringLiteral("01-02-03-04-05-06"));
             f_gxsjq->e_spec->setText(QStringLiteral("07"));
             click("Button2");
         }},
        {"图形化添加", [&] {
             r.modal_hooks.push_back([&](QDialog& form) {
                 auto& a = static_cast<Tf_addsj&>(form);
                 a.e_qs->setText(QStringLiteral("2008002"));
                 return pick(a, {15, 3, 27, 8, 33, 1, 5});
             });
             click("Button3");
         }},
        {"预测区 图形化添加", [&] {
             // Mode 1 with the prediction issue sends the entry to the prediction draw. The mode
             // has to be set by hand here, since no button of the draw window opens the dialog.
             f_addsj->addmode = 1;
             f_addsj->e_qs->setText(QString::number(prediction_issue));
             f_addsj->b_resetClick();
             pick(*f_addsj, {15, 3, 27, 8, 33, 1, 5});
         }},
        {"修改", [&] {
             grid()->set_current(3, 1);
             r.modal_hooks.push_back([](QDialog& form) {
                 auto& x = static_cast<Tf_xgzh&>(form);
                 x.red_edit(0)->setText(QStringLiteral("33"));
                 QTest::mouseClick(x.findChild<QPushButton*>(QStringLiteral("b_ok")), Qt::LeftButton);
                 return x.result();
             });
             click("b_modify");
         }},
        {"删除", [&] {
             grid()->set_current(1, 1);
             r.answers.push_back(answer::yes);
             click("b_delete");
         }},
        {"清空", [&] {
             r.answers.push_back(answer::yes);
             click("Button4");
         }},
        {"追加导入", [&] { import("b_adddr", import_file, true); }},
        {"覆盖导入", [&] { import("b_overlapdr", import_file, true); }},
        {"在线更新", [&] { click("Button1"); }},
        {"put_prediction_draw", [&] { EXPECT_FALSE(put_prediction_draw({2, 4, 6, 8, 10, 12})); }},
        {"clear_prediction_draw", [&] { clear_prediction_draw(); }},
    };
    open_store(small_history());
    // A prediction draw is stored first, so that replacing and clearing it both have something to
    // change. It also accounts for the fifth grid row expected after each command.
    ASSERT_TRUE(put_prediction_draw({1, 2, 3, 4, 5, 6}));
    for (const command& c : commands) {
        SCOPED_TRACE(c.name);
        // A cursor somewhere in the middle, in key state, as a chart would leave it.
        dm.setrecno(2);
        dm.setkey();
        // Taken after the cursor and key state are set up, so the comparison covers these too.
        // Every command starts from what the previous one left, and the chain works because each
        // failed write must bring the store back completely.
        const store_picture before = picture(dm);
        const QByteArray bytes = file_bytes(draw_file);
        r.clear();
        // The simulated error is switched on just for the command itself and off again before the
        // checks.
        platform::simulate_write_error(ENOSPC);
        c.run();
        platform::simulate_write_error(0);
        // Exactly one message must name the file and the reason. None would hide the failure, and
        // two would mean that it was reported at more than one level.
        EXPECT_EQ(r.texts().filter(QStringLiteral("无法保存数据文件“") + draw_file + QStringLiteral("”：磁盘空间已满")).size(), 1)
            << r.texts().join(u'\n').toStdString();
        EXPECT_TRUE(picture(dm) == before);
        EXPECT_EQ(file_bytes(draw_file), bytes);
        EXPECT_EQ(grid()->row_count(), 5);
        // A disk that was full is no reason to read the file again.
        EXPECT_TRUE(dm.unread_reason().isEmpty());
        // The prediction entry sets mode 1, so the dialog is put back to adding ordinary draws
        // before the next command.
        f_addsj->addmode = 0;
    }
    platform::settings_store::instance().set_file(QString());
}

TEST_F(gxsjq_test, TheWaitWindowIsGoneBeforeTheUpdateSaysAnything)
{
    platform::settings_store::instance().set_file(tmp.file(QStringLiteral("settings.ini")));
    vztest::loopback_server server(vztest::loopback_server::behaviour::answer, "HTTP/1.1 200 OK",
                                   notice_page_with("0000001:20090040102030405060708"), "text/plain; charset=gbk");
    platform::settings_store::instance().write_string(notice_url_setting, server.url());
    open_store(small_history());
    // The watch takes the place of the shared responder for the rest of the scope. It notes for
    // each message whether the wait window was still showing, so the texts are read from the watch
    // and not from vztest::responder().
    shelltest::wait_window_watch watch;
    const platform::scoped_responder scope(watch);
    platform::simulate_write_error(EIO);
    click("Button1");
    platform::simulate_write_error(0);
    ASSERT_EQ(watch.texts().size(), 1) << watch.texts().join(u'\n').toStdString();
    EXPECT_TRUE(watch.texts()[0].startsWith(QStringLiteral("无法保存数据文件")));
    // One message and one false: the wait window was already hidden when the box came up, so it
    // could not stand in front of it.
    EXPECT_EQ(watch.waiting, std::vector<bool>{false});
    EXPECT_EQ(f_showpic->l_showpic->text(), QStringLiteral("在线更新中，请稍候."));
    EXPECT_EQ(contents(dm), contents(small_history()));
    platform::settings_store::instance().set_file(QString());
}

TEST_F(gxsjq_test, OnlineUpdateWithoutAnAddressSaysWhereToSetOne)
{
    const QString settings = tmp.file(QStringLiteral("settings.ini"));
    platform::settings_store::instance().set_file(settings);
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    // Emptied beforehand, so that a text found there after the click could only come from the wait
    // notice.
    f_showpic->l_showpic->setText(QString());
    click("Button1");
    const QStringList texts = vztest::responder().texts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("没有设置在线更新的公告地址，数据库没有改变。"))) << texts[0].toStdString();
    // The message must give the full path of the settings file and the key to write, so the user
    // can act on it without further help.
    EXPECT_TRUE(texts[0].contains(settings));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("notice_url=")));
    EXPECT_TRUE(f_showpic->l_showpic->text().isEmpty());  // no wait window either
    EXPECT_EQ(file_bytes(draw_file), before);
    // Looking for the address must not create the settings file.
    EXPECT_FALSE(QFile::exists(settings));
    platform::settings_store::instance().set_file(QString());
}

TEST_F(gxsjq_test, AnAddressWrittenAsTheMessageSaysIsTakenAtTheNextClick)
{
    // The user does what the message says while the program runs: an editor writes the line into
    // the settings file, and the next 在线更新 fetches from that address.
    const QString settings = tmp.file(QStringLiteral("settings.ini"));
    platform::settings_store::instance().set_file(settings);
    // Stores an empty address first, so the settings store has already worked with this file
    // before it is changed from outside.
    platform::settings_store::instance().write_string(notice_url_setting, QString());
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    click("Button1");
    ASSERT_EQ(vztest::responder().texts().size(), 1);
    EXPECT_TRUE(vztest::responder().texts()[0].startsWith(QStringLiteral("没有设置在线更新的公告地址")));

    vztest::loopback_server server(vztest::loopback_server::behaviour::answer, "HTTP/1.1 200 OK",
                                   notice_page_with("0000001:20090040102030405060708"), "text/plain; charset=gbk");
    // Written straight to disk, past the settings store. The second click can reach the server
    // just if the command reads the file again and does not rely on the value it saw before.
    ASSERT_TRUE(platform::save_file(settings, "[General]\nnotice_url=" + server.url().toUtf8() + "\n").isEmpty());
    vztest::responder().clear();
    click("Button1");
    EXPECT_EQ(server.connections(), 1);
    EXPECT_TRUE(vztest::responder().texts().isEmpty()) << vztest::responder().texts().join(u'\n').toStdString();
    // The fetched entry was stored, so the draw file has changed. Together with the single
    // connection this shows that the new address was used.
    EXPECT_NE(file_bytes(draw_file), before);
    platform::settings_store::instance().set_file(QString());
}

TEST_F(gxsjq_test, NumberDialogControls)
{
    EXPECT_EQ(f_xgzh->windowTitle(), QStringLiteral("修改组号"));
    const char* names[] = {"me_red1", "me_red2", "me_red3", "me_red4", "me_red5", "me_red6", "me_red7", "me_blue"};
    for (const char* name : names) {
        auto* e = f_xgzh->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->inputMask(), QStringLiteral("00")) << name;
        // isHidden() tells whether a widget was hidden explicitly, so it works although the dialog
        // has not been shown. isVisible() would be false for all the edits here. The seventh
        // number edit is the hidden one.
        EXPECT_EQ(e->isHidden(), QByteArray(name) == "me_red7") << name;
    }
    // red_edit counts from 0 and the object names from 1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f_xgzh->red_edit(i)->objectName(), QStringLiteral("me_red%1").arg(i + 1));
    EXPECT_EQ(f_xgzh->b_ok->text(), QStringLiteral("确定"));
    EXPECT_EQ(f_xgzh->b_cancel->text(), QStringLiteral("取消"));
    f_xgzh->show();
    // No accept_check is installed here, so OK closes the dialog with Accepted without looking at
    // the boxes.
    QTest::mouseClick(f_xgzh->b_ok, Qt::LeftButton);
    EXPECT_EQ(f_xgzh->result(), QDialog::Accepted);
    f_xgzh->show();
    QTest::mouseClick(f_xgzh->b_cancel, Qt::LeftButton);
    EXPECT_EQ(f_xgzh->result(), QDialog::Rejected);
}

// ---- what a new user met ----

// A click into the empty middle of a masked edit, then typed keys: every key is kept.
void click_middle_and_type(QLineEdit* e, const char* keys)
{
    // A masked edit has positions even where nothing is typed, so a click in the middle can put
    // the cursor behind blanks. Digits typed from there would leave the front empty and run out of
    // room at the end.
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(e->width() / 2, e->height() / 2));
    QTest::keyClicks(e, QString::fromLatin1(keys));
}

TEST_F(gxsjq_test, TypingIntoMaskedEditsAfterAClickInTheMiddleKeepsEveryDigit)
{
    open_store(small_history());
    struct row {
        const char* edit;
        const char* keys;
        const char* text;
    };
    // The twelve digits for e_zh are typed without dashes, since the mask supplies them and the
    // cursor has to step over them.
    const row rows[] = {
        {"e_qs", "2026098", "2026098"},
        {"e_zh", "050312203101", "05-03-12-20-31-01"},
        {"e_spec", "09", "09"},
    };
    for (const row& r : rows) {
        QLineEdit* e = control<QLineEdit>(r.edit);
        click_middle_and_type(e, r.keys);
        EXPECT_EQ(masked_text(e), QString::fromLatin1(r.text)) << r.edit;
    }
    // What was typed is a draw like any other.
    click("Button2");
    EXPECT_TRUE(vztest::responder().log.empty());
    EXPECT_EQ(contents(dm).back(), (std::array<int32_t, 8>{2026098, 1, 3, 5, 12, 20, 31, 9}));

    // A partly typed box: a click past the typed digits continues after them.
    QLineEdit* qs = control<QLineEdit>("e_qs");
    // The draw just saved left the box empty. The 20 fills the first two places, and after a click
    // further right 26099 must continue in the third, which makes seven digits without a gap.
    QTest::keyClicks(qs, QStringLiteral("20"));
    click_middle_and_type(qs, "26099");
    EXPECT_EQ(masked_text(qs), QStringLiteral("2026099"));

    // The graphical entry's issue box and the edits of 修改开奖号 follow the same rule.
    f_addsj->show();
    click_middle_and_type(f_addsj->e_qs, "2026100");
    EXPECT_EQ(masked_text(f_addsj->e_qs), QStringLiteral("2026100"));
    f_addsj->hide();
    f_xgzh->show();
    for (int i = 0; i < 6; ++i) {
        // Old content is removed first, so that the click lands in an empty box as it does in the
        // cases above.
        f_xgzh->red_edit(i)->clear();
        click_middle_and_type(f_xgzh->red_edit(i), "12");
        EXPECT_EQ(masked_text(f_xgzh->red_edit(i)), QStringLiteral("12")) << i;
    }
    f_xgzh->me_blue->clear();
    click_middle_and_type(f_xgzh->me_blue, "7");
    EXPECT_EQ(f_xgzh->me_blue->text(), QStringLiteral("7"));
    f_xgzh->hide();
}

TEST_F(gxsjq_test, TheSelectedDrawStaysLitWhenAButtonHasTheFocus)
{
    open_store(small_history());
    grid()->set_current(1, 2);
    // The focus is moved off the grid on purpose: the user has to see which draw 删除 will act on
    // while the button has the focus.
    f_gxsjq->b_delete->setFocus();
    const QImage shot = grid()->render_to_image();
    // Taken from the grid class, so a change of the highlight colour needs no change here. The
    // colours of the other rows are written out.
    const QColor lit = platform::string_grid::highlight_colour();
    for (int col = 0; col < 8; ++col) {
        const QRect cell = grid()->cell_rect(col, 2);
        // Left of the centred text, inside the cell.
        EXPECT_EQ(QColor(shot.pixel(cell.left() + 2, cell.center().y())), lit) << col;
    }
    // Other rows keep their own colours.
    EXPECT_EQ(QColor(shot.pixel(grid()->cell_rect(3, 1).left() + 2, grid()->cell_rect(3, 1).center().y())),
              QColor(206, 255, 255));
    EXPECT_EQ(QColor(shot.pixel(grid()->cell_rect(0, 3).left() + 2, grid()->cell_rect(0, 3).center().y())),
              QColor(251, 232, 210));

    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // The picture is kept for people to look at and is not compared with anything. It is encoded
    // in memory first and then written through save_file, whose empty result means success.
    f_gxsjq->grab().save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/gxsjq_selected_row.png"), bytes),
              QString());
}

TEST_F(gxsjq_test, EnterOnTheDestructiveQuestionsKeepsTheDraws)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    auto& r = vztest::responder();
    for (const char* button : {"Button4", "b_delete"}) {
        r.clear();
        // 删除 needs a selected draw, or it would ask for one and never reach its question.
        grid()->set_current(1, 2);
        // Enter presses the default button of the box. The kind checked below has no as its
        // default, so the draws must survive.
        r.answers.push_back(answer::enter);
        click(button);
        ASSERT_EQ(r.log.size(), 1u) << button;
        EXPECT_EQ(r.log[0].kind, platform::buttons::yes_no_default_no) << button;
        EXPECT_EQ(dm.recordcount(), 3) << button;
        EXPECT_EQ(file_bytes(draw_file), before) << button;
    }
}

TEST_F(gxsjq_test, ARefusedModificationKeepsTheDialogOpenWithEverythingTyped)
{
    open_store(small_history());
    auto& r = vztest::responder();
    grid()->set_current(1, 2);
    bool stayed_open = false;
    QStringList kept;
    QStringList messages;
    r.modal_hooks.push_back([&](QDialog& form) {
        auto& x = static_cast<Tf_xgzh&>(form);
        // The third box is left empty, so the first OK is refused by the number conversion.
        const char* typed[] = {"33", "2", "", "4", "5", "6", "12"};
        for (int i = 0; i < 6; ++i)
            x.red_edit(i)->setText(QString::fromLatin1(typed[i]));
        x.me_blue->setText(QString::fromLatin1(typed[6]));
        QTest::mouseClick(x.b_ok, Qt::LeftButton);
        // Recorded while the dialog is still up, because by the time the click returns it has been
        // closed by the second OK.
        stayed_open = x.isVisible() && x.result() != QDialog::Accepted;
        messages = vztest::responder().texts();
        for (int i = 0; i < 6; ++i)
            kept << x.red_edit(i)->text();
        kept << x.me_blue->text();
        // The user mends the one box and confirms.
        x.red_edit(2)->setText(QStringLiteral("30"));
        // The second OK passes the check and closes the dialog. The stored draw has 30 from the
        // mended box, and the other values were not typed again.
        QTest::mouseClick(x.b_ok, Qt::LeftButton);
        return x.result();
    });
    click("b_modify");
    EXPECT_TRUE(stayed_open);
    EXPECT_EQ(messages, QStringList{QStringLiteral("“  ”不是有效的整数。")});
    EXPECT_EQ(kept, QStringList({"33", "2", "", "4", "5", "6", "12"}));
    EXPECT_EQ(contents(dm)[1], (std::array<int32_t, 8>{2009002, 2, 4, 5, 6, 30, 33, 12}));
    EXPECT_EQ(on_disk(draw_file), contents(dm));
    // The check belongs to this one use of the shared dialog. It has to be gone afterwards, or a
    // later user of the dialog would run it too.
    EXPECT_EQ(f_xgzh->accept_check, nullptr);
}

TEST_F(gxsjq_test, AFileThatIsNoTextOrHasALongBadLineGivesAShortMessage)
{
    open_store(small_history());
    const QByteArray before = file_bytes(draw_file);
    const QString not_text = QStringLiteral("所选文件不是开奖数据文本文件，没有导入任何开奖数据。");
    // The first line is valid and the second has a word of 300 letters where a number belongs. The
    // message must quote its first 40 letters and an ellipsis, so the box stays small.
    QByteArray long_junk = "2009005 01 02 03 04 05 06 07\n2009006 ";
    long_junk += QByteArray(300, 'x') + " 02 03 04 05 06 07\n";
    struct row {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    const row rows[] = {
        {"draws.txt", file_bytes(draw_file), not_text},                                   // a draw file: NUL bytes
        {"png.txt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), not_text},          // a picture
        {"noise.txt", QByteArray("2009005 \x80\xff\xfe\x80\xff 01"), not_text},           // neither UTF-8 nor GBK
        {"long.txt", long_junk,
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第2行：“") + QString(40, u'x') +
             QStringLiteral("…”不是数字")},
        {"control.txt", QByteArray("2009005 01\x01\x02 02 03 04 05 06 07\n"),
         QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n第1行：“01??”不是数字")},
    };
    for (const row& c : rows) {
        vztest::responder().clear();
        import("b_overlapdr", write_text(c.name, c.bytes), true);
        EXPECT_EQ(vztest::responder().texts().size(), 2) << c.name;  // the special-number question, the message
        EXPECT_EQ(vztest::responder().last_text(), c.message) << c.name;
        EXPECT_LE(vztest::responder().last_text().count(u'\n'), 5) << c.name;
        EXPECT_EQ(contents(dm), contents(small_history())) << c.name;
        EXPECT_EQ(file_bytes(draw_file), before) << c.name;
    }
}

// ---- the rules without the window ----

TEST(gxsjq_rules, ExportFileNames)
{
    // An empty name also lacks the ending and becomes .txt. The search for it is case-sensitive
    // and not tied to the end of the name.
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "abc.txt"}, {"abc.txt", "abc.txt"}, {"abc.TXT", "abc.TXT.txt"}, {"a.txt.b", "a.txt.b"}, {"", ".txt"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(export_file_name(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(gxsjq_rules, AppendedDrawsStartClean)
{
    t_s_dm s;
    s.append();
    // Fills every field of the first slot with a value other than zero, from 50 upwards.
    for (int i = 0; i < tdrawrec::field_count; ++i)
        s.setfieldvalue(i, 50 + i);
    s.post();
    // Lowering the count is meant to leave the old values in the slot. The next append reuses it,
    // so append_draw has to clear the fields behind the eight it sets, and the loop at the end
    // checks those for zero.
    s.setrecordcount(0);
    append_draw(s, dn(2009001, {1, 2, 3, 4, 5, 6}, 7));
    s.post();
    const tdrawrec& r = s.record(1);
    EXPECT_EQ(r[0], 2009001);
    EXPECT_EQ(r[7], 7);
    for (int i = 8; i < tdrawrec::field_count; ++i)
        EXPECT_EQ(r[i], 0) << i;
}

} // namespace
