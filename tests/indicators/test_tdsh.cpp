// The rules of the kill and fixed-number page without a window: scoring, the back-test tables on
// small stores built here (and once on the shipped history), the prediction row's life, the
// scheme files and the self-defined kill scheme files, and the intersection statistics.
#include "core/draw_text.h"
#include "core/shared_state.h"
#include "indicators/tdsh_backtest.h"
#include "indicators/tdsh_schemes.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "tdsh_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

tdrawrec draw_of(std::array<int32_t, 6> reds, int32_t blue)
{
    tdrawrec d;
    for (int i = 0; i < 6; ++i)
        d[1 + i] = reds[size_t(i)];
    d[tdrawrec::blue] = blue;
    return d;
}

class tdsh_rules : public testing::Test {
protected:
    vztest::temp_folder tmp;
    QString draw_file;

    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        exe_dir = tmp.path() + u'/';
        draw_file = tmp.file(QStringLiteral("basedata0.rec"));
    }
    void TearDown() override
    {
        dm.setfilename(QString());
        dm.setrecordcount(0);
        tdsh_test::clear_schemes();
    }

    void open_store(int n, int at = 5, bool stored_prediction = false)
    {
        tdsh_test::open_small_store(draw_file, n, at, stored_prediction);
    }
    static QByteArray bytes(const QString& path) { return tdsh_test::file_bytes(path); }
    static void set_scheme(tscheme_store& store, int scheme, const QStringList& formulas)
    {
        tdsh_test::set_scheme(store, scheme, formulas);
    }

    static tdsh_run_result run(tdsh_kind kind, int32_t start, int32_t k, uint8_t mode = 0, int scheme = 1,
                               const QString& zb = QString())
    {
        tdsh_run_input in;
        in.kind = kind;
        in.start_issue = start;
        in.k = k;
        in.scheme = scheme;
        in.list_mode = mode;
        in.selfsh_zb = zb;
        return run_tdsh_backtest(in, *tdsh_info(kind).store, dm);
    }
};

// ---- scoring ----

TEST(tdsh_scoring, RightAndWrongPerTab)
{
    const tdrawrec d = draw_of({1, 5, 12, 20, 28, 33}, 7);
    struct row {
        tdsh_kind kind;
        int32_t value;
        std::optional<int32_t> indicator;
        bool right;
    };
    const row rows[] = {
        {tdsh_kind::hmsh, 5, {}, false},   {tdsh_kind::hmsh, 1, {}, false},   {tdsh_kind::hmsh, 34, {}, true},
        {tdsh_kind::hmsh, 0, {}, true},    {tdsh_kind::hmsh, -5, {}, true},   {tdsh_kind::hmsh, 105, {}, true},
        {tdsh_kind::hmsh, 7, {}, true},    {tdsh_kind::lmsh, 7, {}, false},   {tdsh_kind::lmsh, 5, {}, true},
        {tdsh_kind::lmsh, 70, {}, true},   {tdsh_kind::hmtd, 12, {}, true},   {tdsh_kind::hmtd, 7, {}, false},
        {tdsh_kind::hmtd, -1, {}, false},  {tdsh_kind::fqtd, 7, {}, true},    {tdsh_kind::fqtd, 17, {}, false},
        {tdsh_kind::fqtd, 5, {}, false},   {tdsh_kind::selfsh, 3, 3, false},  {tdsh_kind::selfsh, 3, 4, true},
        {tdsh_kind::selfsh, 3, {}, false}, {tdsh_kind::selfsh, -1, -1, false}, {tdsh_kind::selfsh, -1, 0, true},
    };
    for (const row& r : rows)
        EXPECT_EQ(tdsh_right(r.kind, r.value, d, r.indicator), r.right) << int(r.kind) << " " << r.value;
    // A stored number beyond two digits is found as text: 05 in 105.
    EXPECT_FALSE(tdsh_right(tdsh_kind::lmsh, 5, draw_of({1, 2, 3, 4, 5, 6}, 105)));
}

TEST(tdsh_scoring, AccuracyTexts)
{
    struct row {
        int32_t right, d;
        const char* text;
    };
    const row rows[] = {{33, 50, "66"},  {2, 3, "66.7"}, {29, 50, "58"},  {1, 16, "6.2"},  {50, 50, "100"},
                        {0, 50, "0"},    {1, 8, "12.5"}, {1, 2000, "0"},  {3, 2000, "0.2"}, {0, 0, "0"},
                        {41, 50, "82"},  {1, 3, "33.3"}};
    for (const row& r : rows)
        EXPECT_EQ(accuracy_text(r.right, r.d), QString::fromLatin1(r.text)) << r.right << "/" << r.d;
}

TEST(tdsh_scoring, ListTexts)
{
    struct row {
        tdsh_kind kind;
        std::vector<int32_t> values;
        uint8_t mode;
        const char* text;
    };
    const row rows[] = {
        {tdsh_kind::hmsh, {5, 5, 3, 12, 3, 5}, 2, "05 03 12 "},
        {tdsh_kind::hmsh, {5, 5, 3, 12, 3, 5}, 1, "12 03 05 "},
        {tdsh_kind::hmsh, {5, 5, 3, 12, 3, 5}, 0, " 03 05 12"},
        {tdsh_kind::hmsh, {34, -1, 41, 0, 40}, 0, " 34 40"},
        {tdsh_kind::hmsh, {34, -1, 41, 0}, 2, "00 34 41 "},
        {tdsh_kind::fqtd, {5, 5}, 2, " 05"},
        {tdsh_kind::selfsh, {12, 5, -1, 999, 1000}, 0, "  5  12 999 "},
        {tdsh_kind::selfsh, {12, 5, 12}, 2, " 12   5 "},
    };
    for (const row& r : rows)
        EXPECT_EQ(tdsh_list_text(r.kind, r.values, r.mode), QString::fromLatin1(r.text)) << r.text;
}

TEST(tdsh_scoring, RowValuesClickLineAndIntersections)
{
    const QStringList cells = {"25    正确", "03", " 17 ", "abc", "", "-1", "03    正确", "40"};
    const std::vector<int32_t> values = tdsh_row_values(cells);
    EXPECT_EQ(values, (std::vector<int32_t>{25, 3, 17, -1, 3, 40}));
    EXPECT_EQ(tdsh_click_line(values, 1, 33), QStringLiteral("3  17  25  "));

    const tdsh_intersection red = tdsh_intersection_texts({5, 5, 12, 40}, 1, 33);
    EXPECT_TRUE(red.by_value.startsWith(QStringLiteral("1（0）；2（0）；3（0）；4（0）；5（2）；"))) << red.by_value.toStdString();
    EXPECT_TRUE(red.by_value.endsWith(QStringLiteral("33（0）；")));
    EXPECT_TRUE(red.by_count.startsWith(QStringLiteral("5（2）；12（1）；1（0）；2（0）；3（0）；4（0）；6（0）；")))
        << red.by_count.toStdString();
    EXPECT_FALSE(red.by_count.contains(QStringLiteral("40（")));

    const tdsh_intersection self = tdsh_intersection_texts({3, 3, 15}, 0, 4);
    EXPECT_EQ(self.by_value, QStringLiteral("0（0）；1（0）；2（0）；3（2）；4（0）；"));
    EXPECT_EQ(self.by_count, QStringLiteral("3（2）；0（0）；1（0）；2（0）；4（0）；"));
}

// ---- the back-test tables ----

TEST_F(tdsh_rules, RedKillTableOfFiftyDrawsAndTenFormulas)
{
    open_store(60);
    set_scheme(hmsh_gs, 2, {"5", "34", "5", "34", "17", "34", "34", "34", "34", "34"});
    const tdsh_run_result res = run(tdsh_kind::hmsh, 2010011, 10, 0, 2);
    const tdsh_table& t = res.table;
    ASSERT_TRUE(res.refusal.isEmpty());
    EXPECT_EQ(t.rows, 54);
    EXPECT_EQ(t.cols, 18);
    EXPECT_EQ(t.d, 50);
    EXPECT_EQ(res.failed_formula, 0);

    const QStringList titles = {"序号", "期号", "主区号码", "公式1", "公式2", "公式3", "公式4", "公式5", "公式6",
                                "公式7", "公式8", "公式9", "公式10", "杀号列表", "杀错的公式个数", "杀错的公式序号",
                                "杀错的号码个数", "杀错的号码"};
    EXPECT_EQ(t.row_texts(0), titles);
    EXPECT_EQ(t.row_texts(52), titles);

    // Row 1 is draw 10 (05 and 17 drawn): formulas 1, 3 and 5 killed wrongly.
    const QString r = QStringLiteral("    正确");
    EXPECT_EQ(t.row_texts(1), QStringList({"1", "2010011", "05 11 17 23 29 33 ", "05", "34" + r, "05", "34" + r, "17",
                                           "34" + r, "34" + r, "34" + r, "34" + r, "34" + r, " 05 17 34", "3",
                                           "01 03 05 ", "2", "05 17 "}));
    // Row 2 (draw 11) has all right; a 34 on a 33-number pool is right and listed everywhere.
    EXPECT_EQ(t.row_texts(2), QStringList({"2", "2010012", "06 12 18 24 30 33 ", "05" + r, "34" + r, "05" + r,
                                           "34" + r, "17" + r, "34" + r, "34" + r, "34" + r, "34" + r, "34" + r,
                                           " 05 17 34", "0", "", "0", ""}));
    for (int row = 1; row <= 51; ++row)
        EXPECT_TRUE(t.cell(13, row).contains(QStringLiteral("34"))) << row;

    QStringList prediction(18);
    prediction[1] = QStringLiteral("预测期");
    for (int i = 0; i < 10; ++i)
        prediction[3 + i] = i == 0 || i == 2 ? "05" : i == 4 ? "17" : "34";
    prediction[13] = QStringLiteral(" 05 17 34");
    EXPECT_EQ(t.row_texts(51), prediction);

    // Nine of the fifty draws hold 05 and 17.
    QStringList accuracy(18);
    accuracy[1] = QStringLiteral("正确率");
    for (int i = 0; i < 10; ++i)
        accuracy[3 + i] = i == 0 || i == 2 || i == 4 ? "82" : "100";
    EXPECT_EQ(t.row_texts(53), accuracy);
}

TEST_F(tdsh_rules, FrequencyListsOnEveryRow)
{
    open_store(20);
    set_scheme(hmsh_gs, 1, {"5", "5", "3", "12", "3", "5"});
    for (uint8_t mode : {uint8_t(1), uint8_t(2)}) {
        const tdsh_table t = run(tdsh_kind::hmsh, 2010011, 6, mode).table;
        for (int row = 1; row <= t.d + 1; ++row)
            EXPECT_EQ(t.cell(9, row), mode == 2 ? QStringLiteral("05 03 12 ") : QStringLiteral("12 03 05 ")) << row;
    }
}

TEST_F(tdsh_rules, OtherTabsColumnsAndSummaries)
{
    open_store(20);
    set_scheme(lmsh_gs, 1, {"5", "9"});
    set_scheme(fqtd_gs, 1, {"5", "5"});
    set_scheme(hmtd_gs, 1, {"5", "17", "6"});
    const QString r = QStringLiteral("    正确");

    // Draw 4 (row 1 from 2010005): 05 11 17 23 29 33, special 05.
    const tdsh_table l = run(tdsh_kind::lmsh, 2010005, 2).table;
    EXPECT_EQ(l.cols, 8);
    EXPECT_EQ(l.row_texts(0), QStringList({"序号", "期号", "副区号码", "公式1", "公式2", "杀号列表", "杀错的公式个数", "杀错的公式序号"}));
    EXPECT_EQ(l.row_texts(1), QStringList({"1", "2010005", "05 ", "05", "09" + r, " 05 09", "1", "01 "}));
    EXPECT_EQ(l.row_texts(2), QStringList({"2", "2010006", "06 ", "05" + r, "09" + r, " 05 09", "0", ""}));

    const tdsh_table f = run(tdsh_kind::fqtd, 2010005, 2).table;
    EXPECT_EQ(f.cols, 7);
    EXPECT_EQ(f.row_texts(0), QStringList({"序号", "期号", "副区号码", "公式1", "公式2", "提胆列表", "是否全对"}));
    EXPECT_EQ(f.row_texts(1), QStringList({"1", "2010005", "05 ", "05" + r, "05" + r, " 05", "是"}));
    EXPECT_EQ(f.row_texts(2), QStringList({"2", "2010006", "06 ", "05", "05", " 05", "否"}));

    const tdsh_table h = run(tdsh_kind::hmtd, 2010005, 3).table;
    EXPECT_EQ(h.cols, 11);
    EXPECT_EQ(h.row_texts(0), QStringList({"序号", "期号", "主区号码", "公式1", "公式2", "公式3", "提胆列表", "提对的公式个数",
                                           "提对的公式序号", "提对的号码个数", "提对的号码"}));
    EXPECT_EQ(h.row_texts(1), QStringList({"1", "2010005", "05 11 17 23 29 33 ", "05" + r, "17" + r, "06", " 05 06 17",
                                           "2", "01 02 ", "2", "05 17 "}));
    EXPECT_EQ(h.row_texts(2), QStringList({"2", "2010006", "06 12 18 24 30 33 ", "05", "17", "06" + r, " 05 06 17", "1",
                                           "03 ", "1", "06 "}));
}

TEST_F(tdsh_rules, SelfDefinedKillOnAnIndicator)
{
    open_store(20);
    set_scheme(selfsh_gs, 3, {"3", "3", "15", "z_hw"});
    // Draw 4: 05 11 17 23 29 33 sums to 118, tail 8; draw 5: 6+12+18+24+30+33 = 123, tail 3.
    const tdsh_table t = run(tdsh_kind::selfsh, 2010005, 4, 0, 3, QStringLiteral("z_hw")).table;
    EXPECT_EQ(t.cols, 11);
    EXPECT_EQ(t.row_texts(0), QStringList({"序号", "期号", "开奖号码", "指标z_hw", "公式1", "公式2", "公式3", "公式4",
                                           "杀z_hw列表", "杀错的公式个数", "杀错的公式序号"}));
    const QString r = QStringLiteral("    正确");
    EXPECT_EQ(t.row_texts(1), QStringList({"1", "2010005", "05  11  17  23  29  33  :05  ", "8", "3" + r, "3" + r,
                                           "15" + r, "8", "  3   8  15 ", "1", "04 "}));
    EXPECT_EQ(t.row_texts(2), QStringList({"2", "2010006", "06  12  18  24  30  33  :06  ", "3", "3", "3", "15" + r,
                                           "3", "  3  15 ", "3", "01 02 04 "}));
    EXPECT_EQ(t.cell(3, t.d + 1), QString());

    // An indicator that cannot be evaluated leaves its cell empty and no prediction right.
    const tdsh_table blind = run(tdsh_kind::selfsh, 2010005, 4, 0, 3, QStringLiteral("(z_hw")).table;
    EXPECT_EQ(blind.cell(3, 1), QString());
    EXPECT_EQ(blind.cell(9, 1), QStringLiteral("4"));
    EXPECT_EQ(blind.cell(4, blind.d + 3), QStringLiteral("0"));
}

TEST_F(tdsh_rules, FailingFormulaCountsWrongAndIsReported)
{
    open_store(20);
    set_scheme(hmsh_gs, 1, {"34", "", "34"});
    const tdsh_run_result res = run(tdsh_kind::hmsh, 2010011, 3);
    const tdsh_table& t = res.table;
    for (int row = 1; row <= t.d; ++row) {
        EXPECT_EQ(t.cell(4, row), QStringLiteral("-1")) << row;
        EXPECT_EQ(t.cell(7, row), QStringLiteral("1")) << row;
        EXPECT_EQ(t.cell(8, row), QStringLiteral("02 ")) << row;
        EXPECT_EQ(t.cell(9, row), QStringLiteral("0")) << row;
        EXPECT_EQ(t.cell(6, row), QStringLiteral(" 34")) << row;
    }
    EXPECT_EQ(t.cell(4, t.d + 3), QStringLiteral("0"));
    EXPECT_EQ(t.cell(3, t.d + 3), QStringLiteral("100"));
    EXPECT_EQ(res.failure_text(tdsh_kind::hmsh), QStringLiteral("第2条公式有误：你还未输入公式"));
    EXPECT_EQ(res.failure_text(tdsh_kind::fqtd), QStringLiteral("第2条公式有误:你还未输入公式"));

    // An empty self-defined store fails its last formula; on its tab a failed cell stays empty.
    const tdsh_run_result self = run(tdsh_kind::selfsh, 2010011, 10);
    EXPECT_EQ(self.failure_text(tdsh_kind::selfsh), QStringLiteral("第10条公式有误：你还未输入公式"));
    EXPECT_EQ(self.table.cell(4, 1), QString());
    EXPECT_EQ(self.table.cell(15, 1), QStringLiteral("10"));

    // A formula failing without a message of its own ("-1") reports the evaluator's last message:
    // that of an indicator that cannot be evaluated, met on the last draw row.
    set_scheme(selfsh_gs, 1, {"-1"});
    main_gs.error.clear();
    const tdsh_run_result blind = run(tdsh_kind::selfsh, 2010011, 1, 0, 1, QStringLiteral("foo(1)"));
    EXPECT_EQ(blind.failure_text(tdsh_kind::selfsh), QStringLiteral("第1条公式有误：foo函数不存在"));
    // With an indicator that can be evaluated, the message is the one the evaluator held before.
    main_gs.error.clear();
    const tdsh_run_result plain = run(tdsh_kind::selfsh, 2010011, 1, 0, 1, QStringLiteral("z_hw"));
    EXPECT_EQ(plain.failure_text(tdsh_kind::selfsh), QStringLiteral("第1条公式有误："));
}

TEST_F(tdsh_rules, PredictionRowNeverOutlivesARun)
{
    struct row {
        bool stored_prediction;
        QString second;  // formula 2
        bool raises;
    };
    const row rows[] = {{false, QStringLiteral("[-1]z_hw"), false},
                        {true, QStringLiteral("[-1]z_hw"), false},
                        {false, QStringLiteral("5/(z_hw-z_hw)"), true},
                        {true, QStringLiteral("5/(z_hw-z_hw)"), true}};
    for (const row& r : rows) {
        open_store(30, 0, false);
        const QByteArray clean = bytes(draw_file);
        open_store(30, 7, r.stored_prediction);
        set_scheme(hmsh_gs, 1, {"z_hw", r.second});
        if (r.raises)
            EXPECT_THROW(run(tdsh_kind::hmsh, 2010021, 2), platform::platform_error);
        else
            EXPECT_EQ(run(tdsh_kind::hmsh, 2010021, 2).table.d, 10);
        EXPECT_EQ(bytes(draw_file), clean) << r.stored_prediction << r.raises;
        EXPECT_EQ(dm.recordcount(), 30);
        EXPECT_EQ(dm.recno(), 7);
        EXPECT_EQ(dm.fieldvalue(tdrawrec::issue), 2010007);
    }
}

// A run on a draw file the user may not write: the removal of a stored prediction row is refused
// and told once, the row stays in memory as the file holds it, and the run tests the real draws
// only, exactly as a writable file's run after the row's removal.
TEST_F(tdsh_rules, APredictionRowTheFileKeepsIsNeverTestedAsADraw)
{
    // The formulas read the row they stand on and the one before: a stored row taken for a draw
    // would add a draw row, and change the 预测期 row and the accuracies.
    const QStringList formulas = {"z_hw", "[-1]z_hw", "[-1]z_num1+1"};
    open_store(30, 7, false);
    set_scheme(hmsh_gs, 1, formulas);
    const tdsh_table reference = run(tdsh_kind::hmsh, 2010021, 3).table;
    ASSERT_EQ(reference.d, 10);

    struct row {
        bool read_only, stored_prediction;
        int32_t count_after;  // in memory and in the file
        int told;
    };
    const row rows[] = {{false, true, 30, 0}, {true, false, 30, 0}, {true, true, 31, 1}};
    for (const row& r : rows) {
        open_store(30, 7, r.stored_prediction);
        set_scheme(hmsh_gs, 1, formulas);
        if (r.read_only)
            QFile(draw_file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        const QByteArray before = bytes(draw_file);
        vztest::responder().clear();
        const tdsh_table t = run(tdsh_kind::hmsh, 2010021, 3).table;
        const std::string at = std::to_string(r.read_only) + " " + std::to_string(r.stored_prediction);
        EXPECT_EQ(t.cells, reference.cells) << at;
        EXPECT_EQ(int(vztest::responder().texts().size()), r.told) << at;
        EXPECT_EQ(dm.recordcount(), r.count_after) << at;
        if (r.read_only)
            EXPECT_EQ(bytes(draw_file), before) << at;
        EXPECT_EQ(bytes(draw_file).size(), r.count_after * tdrawrec::byte_size) << at;
        for (int32_t rec = 1; rec <= dm.recordcount(); ++rec)
            ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(&dm.record(rec)), tdrawrec::byte_size),
                      bytes(draw_file).mid((rec - 1) * tdrawrec::byte_size, tdrawrec::byte_size))
                << at << " record " << rec;
        EXPECT_EQ(dm.recno(), 7) << at;
        QFile(draw_file).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

TEST_F(tdsh_rules, PredictionRowHoldsZerosAndFormulasSeeTheLastDraw)
{
    open_store(12);
    // Slot 13 held a draw before; the prediction row must not show its numbers.
    dm.append();
    for (int i = 0; i < 8; ++i)
        dm.setfieldvalue(i, 2020001 - 2020000 * (i > 0) + 3 * i);
    dm.setrecordcount(12);
    set_scheme(hmsh_gs, 1, {"z_num1", "[-1]z_num1", "z_hz"});
    const tdsh_table t = run(tdsh_kind::hmsh, 2010012, 3).table;
    EXPECT_EQ(t.cell(3, 2), QStringLiteral("00"));
    EXPECT_EQ(t.cell(4, 2), QStringLiteral("06"));  // draw 11's first number
    EXPECT_EQ(t.cell(5, 2), QStringLiteral("00"));
}

TEST_F(tdsh_rules, RefusedInputsChangeNothing)
{
    open_store(20, 3, true);
    const QByteArray before = bytes(draw_file);
    struct row {
        int32_t start, k;
        const char* refusal;
    };
    const row rows[] = {{2019999, 5, "起始期2019999不在开奖数据中。"},
                        {prediction_issue, 5, "起始期9999999不在开奖数据中。"},
                        {2010002, 61, "公式个数须在1到60之间。"},
                        {2010002, 0, "公式个数须在1到60之间。"}};
    for (const row& r : rows) {
        const tdsh_run_result res = run(tdsh_kind::hmsh, r.start, r.k);
        EXPECT_EQ(res.refusal, QString::fromUtf8(r.refusal));
        EXPECT_EQ(bytes(draw_file), before);
        EXPECT_EQ(dm.recordcount(), 21);
        EXPECT_EQ(dm.recno(), 3);
    }
}

// The default scheme on the shipped history against a count made here from the draws.
TEST_F(tdsh_rules, DefaultSchemeOnTheShippedHistory)
{
    vztest::load_shared_history(dm);
    ASSERT_EQ(dm.recordcount(), 2513);
    set_scheme(hmsh_gs, 1, QStringList(10, QStringLiteral("[-1]z_hw")));
    const int32_t first = dm.recordcount() - 49;
    const tdsh_table t = run(tdsh_kind::hmsh, dm.record(first)[0], 10).table;
    ASSERT_EQ(t.d, 50);
    int right = 0;
    for (int32_t j = first; j <= dm.recordcount(); ++j) {
        const tdrawrec& prev = dm.record(j - 1);
        int32_t sum = 0;
        for (int i = 1; i <= 6; ++i)
            sum += prev[i];
        bool drawn = false;
        for (int i = 1; i <= 6; ++i)
            drawn = drawn || dm.record(j)[i] == sum % 10;
        right += drawn ? 0 : 1;
        EXPECT_EQ(t.cell(14, j - first + 1), drawn ? "10" : "0") << j;
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.cell(3 + i, 53), accuracy_text(right, 50));
    EXPECT_EQ(dm.recordcount(), 2513);
}

// A long run spreads its formulas over threads; each row's values, the failures and the first raise
// are those of the evaluation in row order.
TEST_F(tdsh_rules, ThreadedEvaluationMatchesTheRowOrder)
{
    vztest::load_shared_history(dm);
    QStringList scheme;
    for (int i = 0; i < 60; ++i)
        scheme << QStringLiteral("((%1*[-1]z_hw)+(%2*[-3]z_num2)+%3)%33+1").arg(i % 7 + 1).arg(i % 5).arg(i);
    scheme[17] = QStringLiteral("z_hw+");
    scheme[41] = QString();
    set_scheme(hmsh_gs, 1, scheme);
    tdsh_run_input in;
    in.start_issue = dm.record(dm.recordcount() - 499)[0];
    in.k = 60;
    in.list_mode = 2;
    in.max_threads = 1;
    const tdsh_run_result one = run_tdsh_backtest(in, hmsh_gs, dm);
    in.max_threads = 4;
    const tdsh_run_result four = run_tdsh_backtest(in, hmsh_gs, dm);
    EXPECT_EQ(one.table.cells, four.table.cells);
    EXPECT_EQ(one.failed_formula, 42);
    EXPECT_EQ(four.failed_formula, 42);
    EXPECT_EQ(four.failure_message, one.failure_message);

    // Formulas that divide by zero at some draws abandon the run either way, leaving the store.
    scheme[1] = QStringLiteral("100/([-1]z_hw-7)");
    scheme[2] = QStringLiteral("100/(z_num1-z_num1+[-1]z_hw-z_hw)");
    set_scheme(hmsh_gs, 1, scheme);
    for (int threads : {1, 4}) {
        in.max_threads = threads;
        EXPECT_THROW(run_tdsh_backtest(in, hmsh_gs, dm), platform::platform_error) << threads;
        EXPECT_EQ(dm.recordcount(), 2513);
    }
}

// The evaluation alone over the whole shipped history: four threads give every value and every
// failure of the one-thread run, and raise what the run in row order meets first, also where
// that comes from the block of the first rows while the other blocks raise something else.
TEST_F(tdsh_rules, ThreadedEvaluationOfTheWholeHistoryMatchesTheRowOrder)
{
    vztest::load_shared_history(dm);
    std::vector<QString> texts;
    for (int i = 0; i < 60; ++i)
        texts.push_back(QStringLiteral("((%1*[-1]z_hw)+(%2*[-2]z_hz)+%3)%33+1").arg(i % 7 + 1).arg(i % 4).arg(i));
    texts[9] = QStringLiteral("z_hw+");
    texts[33] = QString();
    const auto compiled = [&texts] {
        std::vector<formula_ptr> forms;
        for (const QString& t : texts)
            forms.push_back(compile_formula(t));
        return forms;
    };
    const int32_t n = dm.recordcount();
    const tdsh_values one = tdsh_evaluate(compiled(), dm, 1, n, 1);
    const tdsh_values four = tdsh_evaluate(compiled(), dm, 1, n, 4);
    EXPECT_EQ(four.values, one.values);
    EXPECT_EQ(four.ok, one.ok);
    EXPECT_EQ(one.ok[9], 0);
    EXPECT_EQ(one.ok[33], 0);
    EXPECT_EQ(one.ok[10], 1);

    // The raise the one-thread run meets, and the four-thread one.
    const auto raised = [&](int32_t start, int threads) -> QString {
        try {
            tdsh_evaluate(compiled(), dm, start, n - start + 1, threads);
        } catch (const platform::platform_error& e) {
            return e.message();
        }
        return QStringLiteral("no raise");
    };
    const auto red_sum = [](const tdrawrec& d) {
        int32_t t = 0;
        for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i)
            t += d[i];
        return t;
    };
    // A draw whose reds do not sum to 100, and the next one whose reds do, with more rows after
    // it than one thread takes.
    int32_t plain = 1;
    while (plain <= n && red_sum(dm.record(plain)) == 100)
        ++plain;
    int32_t hundred = plain;
    while (hundred <= n && red_sum(dm.record(hundred)) != 100)
        ++hundred;
    ASSERT_LT(hundred, n - 2000);
    const QString division = QStringLiteral("除数为零。");
    const QString conversion = QStringLiteral("“99999999999”不是有效的整数。");

    // A division by zero at the draws summing to 100 only, and a literal beyond 32 bits.
    texts[7] = QStringLiteral("100/(z_hz-100)");
    texts[50] = QStringLiteral("99999999999+z_hw");
    // From a draw not summing to 100 the literal comes first; from one summing to 100 the
    // division, on the first row only: every later block starts with the literal's raise.
    struct raise_case {
        int32_t start;
        QString first;
    };
    for (const raise_case& c : {raise_case{plain, conversion}, raise_case{hundred, division}}) {
        EXPECT_EQ(raised(c.start, 1), c.first) << c.start;
        EXPECT_EQ(raised(c.start, 4), c.first) << c.start;
    }
    // The division after the literal in the row: the literal first, from any draw.
    std::swap(texts[7], texts[50]);
    EXPECT_EQ(raised(hundred, 1), conversion);
    EXPECT_EQ(raised(hundred, 4), conversion);
    // The division alone, from a draw before those summing to 100.
    texts[7] = QStringLiteral("z_hw");
    EXPECT_EQ(raised(plain, 1), division);
    EXPECT_EQ(raised(plain, 4), division);
    EXPECT_EQ(dm.recordcount(), n);
}

// ---- scheme files ----

TEST_F(tdsh_rules, MissingSchemeFileIsCreatedWithTheDefault)
{
    const QString path = scheme_file_path(QStringLiteral("hmtd"), 3);
    EXPECT_EQ(path, exe_dir + QStringLiteral("save/hmtd3.txt"));
    EXPECT_EQ(scheme_file_path(QStringLiteral("fqtd"), 10), exe_dir + QStringLiteral("save/fqtd10.txt"));
    EXPECT_EQ(load_scheme_store(hmtd_gs, path), QString());
    QByteArray expected;
    for (int i = 0; i < 150; ++i)
        expected += "[-1]z_hw\r\n";
    EXPECT_EQ(bytes(path), expected);
    for (int32_t i = 1; i <= 150; ++i)
        EXPECT_EQ(hmtd_gs[i], QStringLiteral("[-1]z_hw")) << i;
}

TEST_F(tdsh_rules, SchemeFilesAreReadAsTheyStand)
{
    QDir().mkpath(exe_dir + QStringLiteral("save"));
    const QString path = scheme_file_path(QStringLiteral("fqtd"), 0);
    QStringEncoder gbk("GB18030");
    struct row {
        QByteArray file;
        std::vector<std::pair<int, QString>> expect;
    };
    QByteArray long_file;
    for (int i = 1; i <= 103; ++i)
        long_file += "f" + QByteArray::number(i) + "\n";
    const row rows[] = {
        {"a\nb \r\n c\r\n", {{1, "a"}, {2, "b "}, {3, " c"}, {4, ""}, {100, ""}}},
        {"x\r\n\r\ny", {{1, "x"}, {2, ""}, {3, "y"}, {4, ""}}},
        {long_file, {{1, "f1"}, {100, "f100"}}},
        {QByteArray(gbk.encode(QStringLiteral("红\r\nz_hw"))), {{1, "红"}, {2, "z_hw"}}},
    };
    for (const row& r : rows) {
        ASSERT_EQ(platform::save_file(path, r.file), QString());
        fqtd_gs[5] = QStringLiteral("stale");
        EXPECT_EQ(load_scheme_store(fqtd_gs, path), QString());
        for (const auto& [i, text] : r.expect)
            EXPECT_EQ(fqtd_gs[i], text) << i;
        EXPECT_EQ(bytes(path), r.file);
    }
}

TEST_F(tdsh_rules, UnreadableSchemeFileIsNeverReplaced)
{
    // A folder where the file should be: it exists and cannot be read as a file.
    const QString path = scheme_file_path(QStringLiteral("lmsh"), 2);
    ASSERT_TRUE(QDir().mkpath(path));
    lmsh_gs[1] = QStringLiteral("old");
    const QString why = load_scheme_store(lmsh_gs, path);
    EXPECT_TRUE(why.contains(path)) << why.toStdString();
    EXPECT_EQ(lmsh_gs[1], QString());
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Nor can it be written: the store keeps the formula and the message gives the reason.
    lmsh_gs[1] = QStringLiteral("z_hw");
    EXPECT_TRUE(save_scheme_store(lmsh_gs, path).startsWith(QStringLiteral("无法保存方案文件“") + path));
    EXPECT_EQ(lmsh_gs[1], QStringLiteral("z_hw"));
}

TEST_F(tdsh_rules, SavingRewritesTheWholeStore)
{
    const QString path = scheme_file_path(QStringLiteral("hmsh"), 0);
    ASSERT_EQ(load_scheme_store(hmsh_gs, path), QString());
    const QByteArray before = bytes(path);
    hmsh_gs.formula(3, 7) = QStringLiteral("([-2]z_hw+1)%33");
    EXPECT_EQ(save_scheme_store(hmsh_gs, path), QString());
    const QList<QByteArray> a = before.split('\n'), b = bytes(path).split('\n');
    ASSERT_EQ(b.size(), 601);
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(b[i], i == 126 ? QByteArray("([-2]z_hw+1)%33\r") : a[i]) << i;
}

// ---- self-defined kill scheme files ----

TEST(tdsh_selfsh_files, WholeFileIsCheckedFirst)
{
    struct row {
        QString text;
        QString fault;  // part of the message; empty: accepted
        int32_t from, to;
    };
    const QString p = QStringLiteral("/x/a.scs");
    const QString head = QStringLiteral("自定义杀号文件“/x/a.scs”第");
    const row rows[] = {
        {"z_hw\n 5 \n9\nf1\n", "", 5, 9},
        {"z_hw\r\n-2\r\n 2\r\nf1\r\n", "", -2, 2},
        {"z_hw\n0\n999\nf1", "", 0, 999},
        {"z_hw\n5\nx\nf1\n", head + "3行应为一个整数，现为“x”。", 0, 0},
        {"z_hw\n\n9\n", head + "2行应为一个整数，现为“”。", 0, 0},
        {"z_hw\n5.5\n9\n", head + "2行应为一个整数，现为“5.5”。", 0, 0},
        {"z_hw\n5", head + "3行应为一个整数，现为“”。", 0, 0},
        {"z_hw\n9\n5\n", head + "3行的上限小于第2行的下限。", 0, 0},
        {"z_hw\n0\n1000\n", head + "3行与第2行给出的取值范围超过1000个值。", 0, 0},
    };
    for (const row& r : rows) {
        selfsh_scheme s;
        const QString why = parse_selfsh_text(r.text, p, s);
        EXPECT_EQ(why, r.fault) << r.text.toStdString();
        if (!r.fault.isEmpty())
            continue;
        EXPECT_EQ(s.zb, QStringLiteral("z_hw"));
        EXPECT_EQ(s.qzfrom, r.from);
        EXPECT_EQ(s.qzto, r.to);
        ASSERT_EQ(s.formulas.size(), 1000u);
        EXPECT_EQ(s.formulas[0], QStringLiteral("f1"));
        EXPECT_EQ(s.formulas[1], QString());
    }
    QString big = QStringLiteral(" z_hw \n0\n9\n");
    for (int i = 1; i <= 1005; ++i)
        big += QStringLiteral("g") + QString::number(i) + u'\n';
    selfsh_scheme s;
    EXPECT_EQ(parse_selfsh_text(big, p, s), QString());
    EXPECT_EQ(s.zb, QStringLiteral(" z_hw "));
    EXPECT_EQ(s.formulas[999], QStringLiteral("g1000"));
    EXPECT_TRUE(read_selfsh_file(QStringLiteral("/no/such/file.scs"), s).contains(QStringLiteral("无法读取")));
}

} // namespace
