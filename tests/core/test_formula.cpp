/*
 * Checks the formula evaluator: values, messages, raised errors, offsets to other draws, the cache
 * of compiled forms and allocation. The fixture keeps five small draws with the cursor on the
 * third, and a formula is read from left to right against the current draw. An evaluation can end
 * in three ways, namely a value, a failure with or without a message, or a raised platform error,
 * and in each the cursor has to return to the starting draw. The last test feeds random texts to
 * this evaluator and to a plain reference reader and requires the same outcome from both.
 */
#include "core/evaluation.h"
#include "core/formula.h"
#include "formula_reference.h"
#include "platform/platform_error.h"
#include "allocation_counter.h"
#include "test_support.h"

#include <QRandomGenerator>
#include <atomic>
#include <gtest/gtest.h>
#include <optional>


namespace {

const QString msg_empty = QStringLiteral("你还未输入公式");
const QString msg_blank = QStringLiteral("不能有空格");
const QString msg_parens = QStringLiteral("\"(\"与\")\"不匹配");
const QString msg_brackets = QStringLiteral("\"[\"与\"]\"不匹配");
const QString msg_literal = QStringLiteral("数值型数据不能是字符，或者指标名开头不能是数字");
const QString msg_open = QStringLiteral("\"(\"后应接数据或指标");
const QString msg_operator = QStringLiteral("运算符号后只能接指标或数据或括号");
const QString msg_nesting = QStringLiteral("括号不匹配或位置不当");
// This text has full-width quotation marks where msg_brackets has plain ones, so the two are not
// interchangeable in a comparison.
const QString msg_offset = QStringLiteral("＂[＂没有＂]＂匹配");
const QString msg_body = QStringLiteral("函数体不正确");
const QString msg_after_call = QStringLiteral("函数体后只能接运算符或括号");
// Put into the error text before an evaluation. If it is still there afterwards, the evaluator
// wrote no message, which an empty string could not show as clearly.
const QString no_message = QStringLiteral("<unchanged>");

// Five draws whose line sums and differences are easy to follow; `value` 10, 20, 30, 40, 50.
class small_store : public testing::Test {
protected:
    void SetUp() override
    {
        std::vector<draw_numbers> d(5);
        const int32_t reds[5][6] = {{1, 2, 3, 4, 5, 6},
                                    {1, 5, 12, 20, 28, 33},
                                    {2, 4, 6, 8, 10, 12},
                                    {3, 9, 15, 21, 27, 31},
                                    {7, 8, 9, 10, 11, 12}};
        for (int i = 0; i < 5; ++i) {
            d[size_t(i)].issue = 2009001 + i;
            for (int k = 0; k < 6; ++k)
                d[size_t(i)].reds[size_t(k)] = reds[i][k];
            d[size_t(i)].blue = 1 + i;
        }
        vztest::fill_store(s, d, {10, 20, 30, 40, 50});
        // The middle draw leaves room for offsets of up to two draws in both directions.
        s.setrecno(3);
    }

    // Evaluates with a fresh evaluator whose error text is marked, so "no message" shows.
    struct result {
        bool ok;
        int32_t value;
        QString error;
    };
    result eval(const QString& f)
    {
        tgs g;
        g.error = no_message;
        // A marker that shows when a formula failed so early that the caller's variable was not
        // written.
        int32_t v = 12345;
        const bool ok = g.calc(f, v, s);
        return {ok, v, g.error};
    }

    t_s_dm s;
};

struct value_case {
    const char* formula;
    int32_t value;
};

TEST_F(small_store, ValuesReadLeftToRightWithoutPrecedence)
{
    // At draw 3 (02 04 06 08 10 12, value 30): xh21 = 6, xc61 = 10, z_num6_w = 2, test = 30.
    const value_case cases[] = {
        {"2+3*4", 20},        {"2+(3*4)", 14},       {"10/3", 3},          {"0-7/2", -3},
        {"(0-7)%3", -1},      {"7%(0-3)", 1},        {"(1+2)3", 3},        {"(1)(2)", 1},
        {"(1+2)*(3+4)", 21},  {"((1))", 1},          {"(((((1)))))", 1},   {"2*(3+(4*(5)))", 46},
        {"007", 7},           {"abc", -999},         {"abc+1000", 1},      {"xh21", 6},
        {"xc61*2", 20},       {"z_num6_w", 2},       {"test/7", 4},        {"[1]+2", -997},
        {"[1]5", -999},       {"z_hz[1]", -999},     {"max(1,5,3)", 5},    {"min(4,2)", 2},
        {"mid(1,2,4)", 2},    {"mid(1,2)", 1},       {"mid(1,1,1,1,1,1,1,1,1,0,0,0,0,0,0,0,0,0,0,0)", 0},       {"mid(3,1,2,2)", 2},  {"mid(0-1,0-2)", -1},
        {"abs(0-5)", 5},      {"max(0-5)", -1},      {"min(1000000)", 999999},
        {"max(2+,1)", 2},     {"max(5,)", 5},        {"min(,3)", 0},       {"abs(0-5,)", 5},
        {"mid(1,2a)", 1},     {"max()", 0},          {"getzb(xh21)", 6},   {"getzb(abc)", -999},
        {"getzb(1+1)", -999}, {"getzb(5/1,xh21)+1", 7}, {"2147483647+1", INT32_MIN},
        {"65536*65536", 0},   {"(0-2147483647-1)/1", INT32_MIN}, {"abs(0-2147483647-1)", INT32_MIN},
        {"[-1]test+test", 50}, {"[+1]test", 40},     {"[-9]test", 10},     {"[9]test", 50},
        {"[0]test", 30},      {"[-1]max(test,xh21)+test", 50}, {"getzb([1]test)", -999},
        // Seven groups one after the other: only five may be open at once.
        {"(1)+(2)+(3)+(4)+(5)+(6)+(7)", 28}, {"10-(2-(3-(4-(5-6))))", 6},
        // Thirty values fill the list of mid.
        {"mid(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3)", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // Set again for each formula, so a cursor misplaced by one case does not change the value
        // of the next.
        s.setrecno(3);
        const auto r = eval(QString::fromUtf8(c.formula));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.error, no_message);
        EXPECT_EQ(s.recno(), 3);
    }
}

struct message_case {
    const char* formula;
    QString message;
};

TEST_F(small_store, FaultsGiveTheirMessagesInDetectionOrder)
{
    // Builds a call with 31 values, one more than the list of mid holds.
    QString mid31 = QStringLiteral("mid(1");
    for (int i = 0; i < 30; ++i)
        mid31 += QStringLiteral(",1");
    mid31 += u')';
    // The table stores a bare pointer into this array, so it must outlive the loop; a temporary
    // would leave the pointer dangling.
    const QByteArray mid31_text = mid31.toUtf8();
    // Where a text has several faults, the row fixes which one is reported: "a b(" has a blank and
    // an open parenthesis, and the blank wins. "1)+(2" passes the count of parentheses and fails
    // on their order, and six nested pairs exceed the five allowed. Names are case-sensitive, so
    // "Max" is unknown. A bad first character fails without writing a message.
    const message_case cases[] = {
        {"", msg_empty},
        {"1 ", msg_blank},
        {"a b(", msg_blank},
        {"(1+2", msg_parens},
        {"(1))", msg_parens},
        {"[1]]z", msg_brackets},
        {"[[1]z", msg_brackets},
        {"-1", no_message},
        {")1(", no_message},
        {",1", no_message},
        {"]1[", no_message},
        {"中+1", no_message},
        {"2a", msg_literal},
        {"1(2)", msg_literal},
        {"1[2]a", msg_literal},
        {"1,2", msg_literal},
        {"(+1)", msg_open},
        {"(,1)", msg_open},
        {"2+", msg_operator},
        {"(1+)", msg_operator},
        {"1*-2", msg_operator},
        {"1)+(2", msg_nesting},
        {"((((((1))))))", msg_nesting},
        {"a]+[1", msg_offset},
        {"[1,]z_hz", msg_offset},
        {"[a]x", msg_offset},
        {"foo(1)", QStringLiteral("foo函数不存在")},
        {"Max(1)", QStringLiteral("Max函数不存在")},
        {"[1](2)", QStringLiteral("函数不存在")},
        {mid31_text.constData(), msg_body},
        {"max(abs(z_hz),1)", msg_after_call},
        {"max(1)2", msg_after_call},
        {"max(1)[1]x", msg_after_call},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        s.setrecno(3);
        const auto r = eval(QString::fromUtf8(c.formula));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.message);
        EXPECT_EQ(s.recno(), 3);
    }
    // Thirty values are still fine.
    EXPECT_TRUE(eval(QStringLiteral("mid(1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,5)")).ok);
}

TEST_F(small_store, FailedReadingReachesAValue)
{
    // The accumulator reached is the value of a failed formula; failing the first checks
    // leaves the caller's variable alone.
    struct reach {
        const char* formula;
        int32_t value;
    };
    // In "3+2a" the fault is in the second operand, so the 3 read before it is the result. "(1 "
    // and the empty text fail the first checks, before anything is stored, so 12345 remains.
    const reach cases[] = {{"2+", 2}, {"3+2a", 3}, {"(3+2a)", 3}, {"-1", 0}, {"4+foo(1)", 4},
                           {"1+max(1)2", 1}, {"(1 ", 12345}, {"", 12345}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(eval(QString::fromUtf8(c.formula)).value, c.value);
    }
}

TEST_F(small_store, ErrorTextIsNeverCleared)
{
    tgs g;
    int32_t v = 0;
    EXPECT_FALSE(g.calc(QStringLiteral("2+"), v, s));
    EXPECT_EQ(g.error, msg_operator);
    EXPECT_TRUE(g.calc(QStringLiteral("1+1"), v, s));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(g.ok);
    // After a success the message of an earlier failure is still there, so a caller has to judge
    // by ok or the returned value and not by whether error is empty.
    EXPECT_EQ(g.error, msg_operator);
    // A bad first character fails without a message of its own.
    EXPECT_FALSE(g.calc(QStringLiteral("-1"), v, s));
    EXPECT_FALSE(g.ok);
    EXPECT_EQ(g.error, msg_operator);
    EXPECT_FALSE(g.calc(QString(), v, s));
    EXPECT_EQ(g.error, msg_empty);
    EXPECT_EQ(g.text, QString());
    EXPECT_TRUE(g.calc(QStringLiteral("test"), v, s));
    // start holds the issue of the draw the evaluation began on, here the third.
    EXPECT_EQ(g.start, 2009003);
    EXPECT_EQ(g.text, QStringLiteral("test"));
}

TEST_F(small_store, OffsetsAreClampedAndReturnToTheStartDraw)
{
    // At the first and the last draw an offset beyond the history values the draw itself.
    s.first();
    // There is no draw before the first, so the offset stays on it: 1+2 = 3. The mirrored case at
    // the last draw gives 7+8 = 15.
    EXPECT_EQ(eval(QStringLiteral("[-1]xh21")).value, 3);
    EXPECT_EQ(s.recno(), 1);
    s.last();
    EXPECT_EQ(eval(QStringLiteral("[1]xh21")).value, 15);
    EXPECT_EQ(s.recno(), 5);
    // The call's arguments are valued at the previous draw, the last code at the start draw.
    s.setrecno(3);
    // At draw 2 the arguments are 1+5 = 6 and 33-1 = 32, so max gives 32. The xh21 after the call
    // is read at draw 3 again and adds 2+4 = 6.
    EXPECT_EQ(eval(QStringLiteral("[-1]max(xh21,xc61)+xh21")).value, 32 + 6);
    EXPECT_EQ(s.recno(), 3);
    // The return to the start draw leaves the store as a search by key would, with the issue of
    // that draw as the key.
    EXPECT_EQ(s.state, t_s_dm::st_key);
    EXPECT_EQ(s.keyvalue, 2009003);
    // Two offsets in one formula both count from the start draw: draw 1 has 10 and draw 5 has 50.
    // If the second counted from where the first had landed, it would read draw 3.
    EXPECT_EQ(eval(QStringLiteral("[-2]getzb(test)*[2]test")).value, 10 * 50);
    // A failure after an offset still puts the cursor back.
    EXPECT_FALSE(eval(QStringLiteral("[1]foo(1)")).ok);
    EXPECT_EQ(s.recno(), 3);
}

TEST_F(small_store, ArithmeticAndConversionFaultsRaise)
{
    struct raise_case {
        const char* formula;
        QString message;
    };
    // The same text is also expected for the smallest int32_t divided by -1. That quotient,
    // 2147483648, does not fit in 32 bits, so the case is reported like a zero divisor, for / and
    // % alike.
    const QString division = QStringLiteral("除数为零。");
    const raise_case cases[] = {
        {"5/0", division},
        {"5%0", division},
        {"5/(1-1)", division},
        {"(0-2147483647-1)/(0-1)", division},
        {"(0-2147483647-1)%(0-1)", division},
        {"[-1]test%0", division},
        {"max(1,5/0)", division},
        {"abs(5/0,1)", division},
        {"getzb(5/0,xh21)", division},  // the arguments before the code are evaluated
        {"[]z_hz", QStringLiteral("“”不是有效的整数。")},
        {"[1-2]z_hz", QStringLiteral("“1-2”不是有效的整数。")},
        {"[99999999999]z_hz", QStringLiteral("“99999999999”不是有效的整数。")},
        {"99999999999", QStringLiteral("“99999999999”不是有效的整数。")},
        {"1+2147483648", QStringLiteral("“2147483648”不是有效的整数。")},
        {"getylz(1/0)", division},
        {"getzf(test%0)", division},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        s.setrecno(3);
        tgs g;
        int32_t v = 0;
        try {
            g.calc(QString::fromUtf8(c.formula), v, s);
            ADD_FAILURE() << "no raise";
        } catch (const platform::platform_error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
        EXPECT_EQ(s.recno(), 3);
    }
    // The character fault of a literal is found before the literal is converted.
    EXPECT_EQ(eval(QStringLiteral("99999999999a")).error, msg_literal);
}

TEST_F(small_store, FunctionsOfOmissionAndAmplitudeTakeTheirArgumentAsText)
{
    // value 10, 20, 30, 40, 50: every value is new, so the omission counts all earlier draws.
    s.setrecno(4);
    // At draw 4 the value 40 is new, so all 3 earlier draws count. The amplitude is 40-30 = 10,
    // and the omission went from 2 to 3, an amplitude of 1. With test%20 the values are 10, 0, 10,
    // 0: the 0 last came at draw 2, leaving one draw between.
    EXPECT_EQ(eval(QStringLiteral("getylz(test)")).value, 3);
    EXPECT_EQ(eval(QStringLiteral("getzf(test)")).value, 10);
    EXPECT_EQ(eval(QStringLiteral("getylzzf(test)")).value, 1);
    EXPECT_EQ(eval(QStringLiteral("getylz(test%20)")).value, 1);
    EXPECT_EQ(eval(QStringLiteral("[-1]getylz(test)+1")).value, 3);
    EXPECT_EQ(eval(QStringLiteral("getylz(,test)")).value, 3);
    // A formula that fails its first checks is 0 at every draw.
    EXPECT_EQ(eval(QStringLiteral("getylz()")).value, 0);
    EXPECT_EQ(eval(QStringLiteral("getzf()")).value, 0);
    EXPECT_EQ(s.recno(), 4);
}

TEST_F(small_store, CompiledFormsAreSharedByText)
{
    const formula_ptr a = compile_formula(QStringLiteral("[-1]xh21+3"));
    const formula_ptr b = compile_formula(QStringLiteral("[-1]xh21+3"));
    // Compares addresses and not contents: the second request for the same text has to return the
    // form already held.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(formula_is_well_formed(*a));
    EXPECT_FALSE(formula_is_well_formed(*compile_formula(QStringLiteral("2+"))));
    const formula_outcome r = run_formula(*a, s);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.value, 6 + 3);  // draw 2: 01 05 …
    EXPECT_EQ(r.message, nullptr);
    const formula_outcome f = run_formula(*compile_formula(QStringLiteral("(1")), s);
    // read tells a formula that failed the first checks from one that was read and failed on the
    // way.
    EXPECT_FALSE(f.read);
    ASSERT_NE(f.message, nullptr);
    EXPECT_EQ(*f.message, msg_parens);
    int32_t v = 0;
    // calc() also takes a compiled form in place of the text, and gives the same 6+3.
    EXPECT_TRUE(main_gs.calc(*a, v, s));
    EXPECT_EQ(v, 9);
}

TEST_F(small_store, LongFormsLeaveTheCacheByTheirSizeLongBeforeItsCount)
{
    // The shape a formula search without 加速 builds at N = 2000, a new text per candidate.
    const auto text = [](int seed) -> QString {
        QString t = QStringLiteral("(");
        // Coefficients repeat every 97 seeds, so seeds 0 and 97 build the same terms; the seed
        // written after the loop keeps the texts distinct. The store has five draws and the cursor
        // is on the third, so from k = 2 on the offsets all end at draw 1.
        for (int k = 1; k <= 2000; ++k)
            t += u'(' + QString::number((seed + k) % 97) + QStringLiteral("*[-") + QString::number(k) +
                 QStringLiteral("]xh21)+");
        return t + QString::number(seed) + QStringLiteral(")%16+1");
    };
    const formula_ptr first = compile_formula(text(0));
    const formula_outcome before = run_formula(*first, s);
    ASSERT_TRUE(before.ok);
    EXPECT_EQ(compile_formula(text(0)).get(), first.get());
    // With the first form this makes 600 long texts of up to about 33,000 characters, enough to
    // push the first one out.
    for (int k = 1; k < 600; ++k)
        compile_formula(text(k));
    const formula_ptr again = compile_formula(text(0));
    EXPECT_NE(again.get(), first.get()) << "600 such forms are held at once";
    // The form was compiled anew, so equal values show that dropping it from the cache changes
    // cost and not results.
    EXPECT_EQ(run_formula(*again, s).value, before.value);
}

TEST_F(small_store, EvaluatingACompiledFormulaAllocatesNothing)
{
    if (!vztest::heap_allocations_counted)
        GTEST_SKIP() << "allocations are not counted under a sanitizer";
    // The failing formulas belong here as well: handing over a message or reporting a silent
    // failure must not allocate either.
    const QString formulas[] = {
        QStringLiteral("[-1]z_hw"), QStringLiteral("(z_hz+[-2]z_num1)%10"), QStringLiteral("max(z_num1,z_num2,z_num3)"),
        QStringLiteral("mid(xh21,xc61,test)*[1]z_num6_w"), QStringLiteral("getylz(xh21)+getzf(test)"),
        QStringLiteral("getylzzf([-1]test)"), QStringLiteral("getzb(xh21)"), QStringLiteral("2+"), QStringLiteral("-1"),
        QStringLiteral("(1"), QStringLiteral("abc+1000"),
    };
    tgs g;
    int32_t v = 0;
    // This first pass may allocate, because compiling and caching do. The counter is read after
    // it, so the loops below measure evaluation alone.
    for (const QString& f : formulas)
        g.calc(f, v, s);  // compiled and cached here
    const long before = vztest::heap_allocations.load();
    // Three rounds over five draws and eleven formulas make 165 evaluations, and one allocation in
    // any of them fails the check.
    for (int round = 0; round < 3; ++round)
        for (int32_t j = 1; j <= s.recordcount(); ++j)
            for (const QString& f : formulas) {
                s.setrecno(j);
                g.calc(f, v, s);
            }
    EXPECT_EQ(vztest::heap_allocations.load() - before, 0);
}

// ---- Equivalence with the plain reading, on the real history ----


QString pick(QRandomGenerator& rng, std::initializer_list<const char*> words)
{
    // bounded(n) gives 0 to n-1, so the index stays inside the list. The words have to be Latin-1,
    // as fromLatin1 turns each byte into one character.
    return QString::fromLatin1(words.begin()[rng.bounded(int(words.size()))]);
}

// A flat formula of the kind function arguments hold: operands and operators, no parentheses.
QString random_flat(QRandomGenerator& rng)
{
    // Arguments that fail: silently, with the value reached or the previous argument's value.
    if (rng.bounded(6) == 0)
        return pick(rng, {"", "2+", "3a", "-1", "+", "7*"});
    QString t;
    const int n = 1 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            t += pick(rng, {"+", "-", "*", "/", "%"});
        // The offset may also land before a plain number, as in "[1]5", which is valued as an
        // unknown code, so that case is generated too.
        if (rng.bounded(4) == 0)
            t += pick(rng, {"[-1]", "[1]", "[-3]", "[+2]"});
        t += rng.bounded(3) == 0 ? pick(rng, {"1", "2", "3", "7", "10", "33"})
                                 : pick(rng, {"xh21", "xc61", "test", "z_num1_w", "z_hz", "z_hw", "z_num1", "abc"});
    }
    return t;
}

// A well-formed formula from the language's grammar.
QString random_grammar(QRandomGenerator& rng, int depth)
{
    QString t;
    const int n = 1 + int(rng.bounded(3));
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            t += pick(rng, {"+", "-", "*", "/", "%", "+", "-", "*"});
        // A parenthesis opens just below depth 5. Starting from depth 0 that allows five open at
        // once, the limit of the language. At depth 5 this kind falls through to a plain operand,
        // which also ends the recursion.
        const int kind = int(rng.bounded(6));
        if (kind == 0 && depth < 5) {
            t += u'(' + random_grammar(rng, depth + 1) + u')';
        } else if (kind == 1) {
            if (rng.bounded(3) == 0)
                t += pick(rng, {"[-1]", "[1]", "[-2]"});
            t += pick(rng, {"max(", "min(", "mid(", "abs(", "getzb(", "getylz(", "getzf(", "getylzzf("});
            const int args = 1 + int(rng.bounded(5));
            for (int a = 0; a < args; ++a) {
                if (a > 0)
                    t += u',';
                // Arguments come from random_flat and so hold no parentheses, because a call
                // inside a call is a fault.
                t += random_flat(rng);
            }
            t += u')';
        } else {
            // random_flat can also return one of its failing texts here, so a formula from this
            // grammar does not have to evaluate. The comparison takes whatever outcome both
            // readers reach.
            t += random_flat(rng);
        }
    }
    return t;
}

// Pieces of ill-formed texts: the language's characters and words, some of them ill-placed.
const char* const pieces[] = {
    "1", "2", "7", "0", "10", "33", "007", "2147483647", "99999999999",
    "+", "-", "*", "/", "%", "+", "-", "*", "/", "%",
    "(", ")", "(", ")", "[", "]", ",", " ", "[-1]", "[1]", "[-2]", "[+3]", "[]", "[1-2]", "[-9999]",
    "xh21", "xc61", "xh43", "z_num1_w", "z_num6_w", "test", "abc", "z_hz", "z_hw", "z_num1", "z_hzyl",
    "xh21zf", "z_num1ylzf", "c_cz_3", "a", "Z",
    "max(", "min(", "mid(", "abs(", "getzb(", "getylz(", "getzf(", "getylzzf(", "foo(",
};

QString random_formula(QRandomGenerator& rng)
{
    // Kinds 0 and 1 start from the grammar, and 1 then damages a single character. Kinds 2 and 3
    // string loose pieces together, and 2 then evens out the brackets.
    const int kind = int(rng.bounded(4));
    if (kind <= 1) {
        QString t = random_grammar(rng, 0);
        // The grammar can yield an empty text, which has no position to change.
        if (kind == 1 && !t.isEmpty()) {
            // One character inserted, dropped or replaced.
            const QString alphabet = QStringLiteral("0123456789+-*/%()[],az_ ");
            const int at = int(rng.bounded(int(t.size())));
            const QChar c = alphabet[rng.bounded(int(alphabet.size()))];
            switch (rng.bounded(3)) {
            case 0: t.insert(at, c); break;
            case 1: t.remove(at, 1); break;
            default: t[at] = c; break;
            }
        }
        return t;
    }
    QString t;
    const int n = 1 + int(rng.bounded(9));
    for (int i = 0; i < n; ++i)
        t += QString::fromLatin1(pieces[rng.bounded(int(std::size(pieces)))]);
    if (kind == 2) {
        // Adds closing signs until the counts match, so the text gets past the counting checks and
        // reaches the later ones. It does not look at the order, and a surplus of closing signs is
        // left alone, since the loop then has a negative bound.
        const auto open = t.count(u'(') - t.count(u')');
        for (qsizetype k = 0; k < open; ++k)
            t += u')';
        const auto brackets = t.count(u'[') - t.count(u']');
        for (qsizetype k = 0; k < brackets; ++k)
            t += u']';
    }
    return t;
}

struct outcome {
    bool ok = false;
    int32_t value = 0;
    QString error;
    // Empty when the evaluation returned normally, so a raise with an empty message would still
    // differ from no raise.
    std::optional<QString> raised;
    int32_t recno = 0;
    uint8_t state = 0;
    int32_t keyvalue = 0;
};

template <class Eval>
outcome observe(t_s_dm& s, Eval&& eval)
{
    outcome o;
    o.error = no_message;
    o.value = 777;
    try {
        // The callable writes through references into o, so a value stored before an exception is
        // kept, while the error text, copied last by the callers, is not.
        o.ok = eval(o.value, o.error);
    } catch (const platform::platform_error& e) {
        o.raised = e.message();
    }
    // Read after the catch, so the position is known on the raising path as well.
    o.recno = s.recno();
    o.state = s.state;
    o.keyvalue = s.keyvalue;
    return o;
}

TEST(FormulaEquivalence, CompiledAgreesWithThePlainReadingOnTheRealHistory)
{
    t_s_dm s;
    vztest::load_shared_history(s);
    ASSERT_GT(s.recordcount(), 2000);
    // The fixed seed repeats the same texts and positions on each run, so a failing case can be
    // reproduced.
    QRandomGenerator rng(20240611);
    // Just twelve different values spread over the history make repeats frequent, so omissions and
    // amplitudes of test have earlier draws to find.
    for (int32_t j = 1; j <= s.recordcount(); ++j)
        s.record(j)[tdrawrec::value] = int32_t(rng.bounded(12));

    int well_formed = 0, raised = 0;
    const int cases = 4000;
    for (int i = 0; i < cases; ++i) {
        const QString f = random_formula(rng);
        // Near both ends of the history as well as anywhere.
        const int pick = int(rng.bounded(10));
        // One case in ten falls on the first three draws and one in ten on the last three, where
        // offsets are clamped. Uniform choice over more than 2000 draws would seldom reach them.
        const int32_t at = pick == 0 ? 1 + int32_t(rng.bounded(3))
                         : pick == 1 ? s.recordcount() - int32_t(rng.bounded(3))
                                     : 1 + int32_t(rng.bounded(s.recordcount()));
        SCOPED_TRACE(f.toStdString() + " at " + std::to_string(at));
        s.setrecno(at);
        // Both readers start from the same position and state, otherwise what the first run left
        // behind would show up as a difference in the second.
        s.state = t_s_dm::st_browse;
        const outcome want = observe(s, [&](int32_t& v, QString& e) {
            reference::gs g;
            g.error = e;
            const bool ok = g.calc(f, v, s);
            e = g.error;
            return ok;
        });
        EXPECT_EQ(want.recno, at);
        s.setrecno(at);
        s.state = t_s_dm::st_browse;
        const outcome got = observe(s, [&](int32_t& v, QString& e) {
            tgs g;
            g.error = e;
            const bool ok = g.calc(f, v, s);
            e = g.error;
            return ok;
        });
        // A mismatch here ends the test, because the comparisons below assume that both readers
        // raised or both returned.
        ASSERT_EQ(got.raised, want.raised);
        EXPECT_EQ(got.recno, at);
        // After a raise just the raised text and the cursor position are compared; the value and
        // message left at that point are not part of the agreement.
        if (!want.raised) {
            EXPECT_EQ(got.ok, want.ok);
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(got.error, want.error);
            EXPECT_EQ(got.state, want.state);
            // The key is compared in the key state alone, where it was set by the search.
            if (want.state == t_s_dm::st_key) {
                EXPECT_EQ(got.keyvalue, want.keyvalue);
            }
            well_formed += want.ok;
        } else {
            ++raised;
        }
    }
    // The generator must reach every kind of outcome in quantity.
    EXPECT_GT(well_formed, cases / 5);
    EXPECT_GT(raised, cases / 50);
    EXPECT_GT(cases - well_formed - raised, cases / 5);
}

} // namespace
