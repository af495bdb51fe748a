/*
 * Evaluates a formula strictly from left to right, without operator precedence, and builds
 * omission counts and amplitudes on that evaluation. Each parsing step consumes one item, folds it
 * into a running value and calls the step for what follows; brackets save the running value on a
 * stack. Codes are read from the record under the store's cursor, so offsets and backward walks
 * move that shared cursor and must put it back, also when something throws. Functions inside a
 * formula start a fresh evaluator or call the omission and amplitude routines, which in turn
 * evaluate their formula at several records. A helper at the end fills a store with draws for such
 * evaluations.
 */
#pragma once
// A plain reading of the formula language, character by character, kept beside the tests as the
// yardstick of the compiled evaluator: slow and literal, with every field of the evaluator.
// It values codes with the production getzb and has its own omission and amplitude routines,
// so that functions inside formulas are read the plain way too.
#include "core/draw_text.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/u_s_dm.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "platform/platform_error.h"

#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace reference {

// Returns the cursor to a remembered record. Issue and record number must both be read before the
// cursor is moved, since afterwards the store answers for another draw.
inline void back_to(t_s_dm& s, int32_t issue, int32_t rec)
{
    s.setkey();
    s.setfieldvalue(0, issue);
    s.setrecno(rec);
}

// Declared ahead because the evaluator calls them and they call the evaluator. Calls are written
// with reference:: since their argument types are global, and an unqualified call would also
// search the global namespace for the same name.
int32_t getylz(const QString& formula, t_s_dm& s);
int32_t getzf(const QString& formula, t_s_dm& s);
int32_t getylzzf(const QString& formula, t_s_dm& s);

// The steps call each other as their last act, so a failed step ends the evaluation simply by
// calling nothing further. "2+3*4" gives 20: 2 is stored, 3 is added to make 5, and 5 is
// multiplied by 4.
class gs {
public:
    QString text;
    // Counts from 1, so the current character is text[pos - 1] and the end is reached when pos
    // exceeds the length.
    int32_t pos = 1;
    int32_t start = 0;
    QString token;
    QString op;
    int32_t acc = 0;
    int32_t operand = 0;
    // True while an offset such as "[-1]" has moved the cursor for the current item.
    bool offset = false;
    bool ok = false;
    tmystack stack;
    QString error;

    // Returns whether the whole formula was accepted. A failed first check leaves value untouched,
    // but a later failure still stores what was reached: "5+" returns false with value 5.
    bool calc(const QString& formula, int32_t& value, t_s_dm& store)
    {
        s_ = &store;
        stack.clear();
        text = formula;
        if (text.isEmpty())
            return fail_checks(QStringLiteral("你还未输入公式"));
        if (text.contains(u' '))
            return fail_checks(QStringLiteral("不能有空格"));
        if (text.count(u'(') != text.count(u')'))
            return fail_checks(QStringLiteral("\"(\"与\")\"不匹配"));
        if (text.count(u'[') != text.count(u']'))
            return fail_checks(QStringLiteral("\"[\"与\"]\"不匹配"));
        pos = 1;
        acc = operand = 0;
        op.clear();
        token.clear();
        offset = false;
        ok = true;
        start = store.fieldvalue(0);
        start_rec_ = store.recno();
        try {
            const QChar c = ch();
            if (is_digit(c))
                literal();
            else if (c == u'(')
                open();
            else if (c == u'[')
                offs();
            else if (is_letter(c))
                name();
            else
                ok = false;
        } catch (...) {
            // Reading a code, converting a number or dividing can throw while an offset is in
            // force, so the cursor is put back before the exception goes on.
            if (store.recno() != start_rec_)
                back_to(store, start, start_rec_);
            throw;
        }
        if (store.recno() != start_rec_)
            back_to(store, start, start_rec_);
        value = acc;
        return ok;
    }

private:
    bool fail_checks(const QString& m)
    {
        ok = false;
        error = m;
        return false;
    }
    void fail(const QString& m)
    {
        ok = false;
        error = m;
    }
    bool at_end() const { return pos > text.size(); }
    // Past the end this gives a null character, which is no digit, letter, operator or bracket, so
    // the steps fall through to their error branch.
    QChar ch() const { return at_end() ? QChar(0) : text[pos - 1]; }
    static bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }
    static bool is_letter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    static bool is_op(QChar c) { return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'%'; }
    static int32_t code_of(const QString& o)
    {
        if (o == u"+") return 1;
        if (o == u"-") return 2;
        if (o == u"*") return 3;
        if (o == u"/") return 4;
        if (o == u"%") return 5;
        return 0;
    }
    // Works in 64 bits and keeps the low 32, so results wrap: 2147483647 + 1 gives -2147483648.
    // Division truncates toward zero, so -7 / 2 is -3 and -7 % 2 is -1.
    static int32_t compute(int32_t code, int32_t a, int32_t b)
    {
        const int64_t x = a, y = b;
        switch (code) {
        case 1: return int32_t(uint32_t(uint64_t(x + y)));
        case 2: return int32_t(uint32_t(uint64_t(x - y)));
        case 3: return int32_t(uint32_t(uint64_t(x * y)));
        case 4:
            if (y == 0 || x / y > INT32_MAX)
                platform::raise_division_error();
            return int32_t(x / y);
        case 5:
            // The remainder raises under the same test as the quotient, so -2147483648 % -1 is an
            // error although its remainder would be 0.
            if (y == 0 || x / y > INT32_MAX)
                platform::raise_division_error();
            return int32_t(x % y);
        default: return b;
        }
    }
    void apply()
    {
        // With no pending operator the operand becomes the running value. This must run before
        // oper, which overwrites op with the next operator.
        acc = op.isEmpty() ? operand : compute(code_of(op), acc, operand);
        token.clear();
    }

    // An item must start here: digit, "(", "[" or a letter; `bad` otherwise.
    void item_or(const QString& bad)
    {
        const QChar c = ch();
        if (is_digit(c))
            literal();
        else if (c == u'(')
            open();
        else if (c == u'[')
            offs();
        else if (is_letter(c))
            name();
        else
            fail(bad);
    }

    void literal()
    {
        token.clear();
        while (!at_end() && is_digit(ch())) {
            token += ch();
            ++pos;
        }
        if (at_end()) {
            operand = platform::str_to_int(token, false);
            apply();
        } else if (is_op(ch())) {
            operand = platform::str_to_int(token, false);
            apply();
            oper();
        } else if (ch() == u')') {
            operand = platform::str_to_int(token, false);
            apply();
            close();
        } else {
            fail(QStringLiteral("数值型数据不能是字符，或者指标名开头不能是数字"));
        }
    }

    void oper()
    {
        op = ch();
        // An offset covers one item, so the next item starts without one.
        offset = false;
        ++pos;
        item_or(QStringLiteral("运算符号后只能接指标或数据或括号"));
    }

    void open()
    {
        // A bracket takes two stack slots, the running value and the operator before it. In
        // "10-(2+3)" 10 and the code of "-" are saved, the group gives 5, and close computes 10 -
        // 5.
        if (stack.count() + 2 > tmystack::size)
            return fail(QStringLiteral("括号不匹配或位置不当"));
        stack.push(acc);
        stack.push(code_of(op));
        acc = operand = 0;
        op.clear();
        ++pos;
        item_or(QStringLiteral("\"(\"后应接数据或指标"));
    }

    void close()
    {
        if (stack.count() == 0)
            return fail(QStringLiteral("括号不匹配或位置不当"));
        const int32_t group = acc;
        // Popped in the reverse order of open. Code 0 means no operator stood before the bracket,
        // so the group's value is taken as it is.
        const int32_t code = stack.pop();
        const int32_t saved = stack.pop();
        acc = code == 0 ? group : compute(code, saved, group);
        ++pos;
        if (!at_end() && is_op(ch()))
            oper();
        else if (!at_end() && ch() == u')')
            close();
        // anything else: the evaluation ends here with its value
    }

    void read_name()
    {
        token.clear();
        while (!at_end() && !is_op(ch()) && ch() != u'(' && ch() != u')') {
            token += ch();
            ++pos;
        }
    }

    void name()
    {
        read_name();
        if (!at_end() && ch() == u'(')
            return call(token);
        operand = getzb(token, *s_);
        // The code has been read from the offset record, so the cursor returns now and the next
        // item is read from the starting draw again.
        if (offset)
            back_to(*s_, start, start_rec_);
        apply();
        if (at_end())
            return;
        // read_name stops at the end, an operator or a bracket. The end and "(" are already
        // handled, so what remains here is ")".
        if (is_op(ch()))
            oper();
        else
            close();
    }

    void offs()
    {
        ++pos;
        QString n;
        for (;;) {
            if (at_end())
                return fail(QStringLiteral("＂[＂没有＂]＂匹配"));
            const QChar c = ch();
            if (c == u']')
                break;
            if (!is_digit(c) && c != u'+' && c != u'-')
                return fail(QStringLiteral("＂[＂没有＂]＂匹配"));
            n += c;
            ++pos;
        }
        ++pos;
        // The number is relative to the current record, so "[-1]" reads the item one record back.
        // A name or function has to follow, as name() is the sole continuation.
        s_->moveby(platform::str_to_int(n, false));
        offset = true;
        name();
    }

    void call(const QString& fname)
    {
        int32_t result = 0;
        std::vector<int32_t> list;
        // The starting values take part in the comparison: max(-5,-3) gives -1, and min never
        // gives more than 999999.
        if (fname == u"max")
            result = -1;
        else if (fname == u"min")
            result = 999999;
        else if (fname == u"mid" || fname == u"abs" || fname == u"getylz" || fname == u"getzf" ||
                 fname == u"getylzzf" || fname == u"getzb")
            result = 0;
        else
            return fail(fname + QStringLiteral("函数不存在"));
        ++pos;  // past "("
        int32_t v = 0;  // calc leaves it alone when an argument fails its first checks
        for (;;) {
            // An argument ends at the first comma or closing bracket; nested brackets are not
            // counted. In "max(3,12)" pos is 5 and k stops at 6, giving "3"; the next round gives
            // "12".
            int k = pos;
            while (k <= text.size() && text[k - 1] != u',' && text[k - 1] != u')')
                ++k;
            if (k > text.size())
                return fail(QStringLiteral("函数体不正确"));
            const QString arg = text.mid(pos - 1, k - pos);
            const bool last = text[k - 1] == u')';
            pos = k + 1;
            const bool textual = fname == u"getylz" || fname == u"getzf" || fname == u"getylzzf" || fname == u"getzb";
            // These functions need the formula's text, to evaluate it at other records, so their
            // last argument is passed on unevaluated. Arguments before it are evaluated but do not
            // affect the result.
            if (last && textual) {
                if (fname == u"getylz")
                    result = reference::getylz(arg, *s_);
                else if (fname == u"getzf")
                    result = reference::getzf(arg, *s_);
                else if (fname == u"getylzzf")
                    result = reference::getylzzf(arg, *s_);
                else
                    result = getzb(arg, *s_);
                break;
            }
            // A separate evaluator keeps this one's position, running value and stack intact. It
            // starts from the current cursor, offset included. The outcome is not checked, so in
            // "mid(4,,9)" the empty argument repeats the 4.
            gs fresh;
            fresh.calc(arg, v, *s_);
            if (fname == u"max")
                result = std::max(result, v);
            else if (fname == u"min")
                result = std::min(result, v);
            else if (fname == u"mid") {
                if (list.size() == 30)
                    return fail(QStringLiteral("函数体不正确"));
                list.push_back(v);
            } else if (fname == u"abs")
                result = v < 0 ? int32_t(-int64_t(v) > INT32_MAX ? v : -v) : v;
            if (last)
                break;
        }
        if (fname == u"mid") {
            // nearest to the mean rounded to one decimal, halves to even; first wins
            int64_t sum = 0;
            for (int32_t x : list)
                sum += x;
            const int64_t n = int64_t(list.size());
            int64_t q = sum * 10 / n, r = sum * 10 % n;
            // Turns the truncated quotient into a floor so that the rounding works for negative
            // sums. A sum of -1 over 4 values gives -2 remainder -2, then -3 remainder 2, and the
            // tie goes to the even -2.
            if (r < 0) {
                --q;
                r += n;
            }
            if (2 * r > n || (2 * r == n && q % 2 != 0))
                ++q;
            int64_t best = -1;
            for (int32_t x : list) {
                const int64_t d = std::llabs(int64_t(x) * 10 - q);
                // A negative best means nothing has been compared yet. The strict comparison keeps
                // the earlier value on a tie: mid(1,2) has the mean 15 in tenths, both are 5 away,
                // and 1 is returned.
                if (best < 0 || d < best) {
                    best = d;
                    result = x;
                }
            }
        }
        if (offset)
            back_to(*s_, start, start_rec_);
        if (at_end()) {
            operand = result;
            apply();
        } else if (is_op(ch())) {
            operand = result;
            apply();
            oper();
        } else if (ch() == u')') {
            operand = result;
            apply();
            close();
        } else {
            fail(QStringLiteral("函数体后只能接运算符或括号"));
        }
    }

    t_s_dm* s_ = nullptr;
    int32_t start_rec_ = 0;
};

// The value a routine takes for a formula: what the evaluation reached, 0 when it failed its
// first checks.
inline int32_t value_at(const QString& formula, t_s_dm& s)
{
    int32_t v = 0;
    gs g;
    g.calc(formula, v, s);
    return v;
}

// Counts the draws between the current one and the nearest earlier draw with the same value. For
// values 4, 7, 7, 4 with the cursor on the last the result is 2. Without a match the count runs
// until bof() ends the walk.
inline int32_t getylz(const QString& formula, t_s_dm& s)
{
    const int32_t issue = s.fieldvalue(0), rec = s.recno();
    int32_t count = 0;
    try {
        const int32_t start = value_at(formula, s);
        s.prior();
        while (!s.bof()) {
            if (value_at(formula, s) == start)
                break;
            s.prior();
            ++count;
        }
    } catch (...) {
        back_to(s, issue, rec);
        throw;
    }
    back_to(s, issue, rec);
    return count;
}

inline int32_t absdiff(int32_t a, int32_t b)
{
    // Subtracts unsigned so that an overflow wraps instead of being undefined. absdiff(3, 8) gives
    // 5, while a difference of -2147483648 stays negative.
    const int32_t d = int32_t(uint32_t(a) - uint32_t(b));
    return d < 0 ? int32_t(0u - uint32_t(d)) : d;
}

inline int32_t getzf(const QString& formula, t_s_dm& s)
{
    const int32_t rec = s.recno();
    int32_t prev = 0;
    try {
        // moveby returns the distance really moved, so -1 means an earlier draw exists. Otherwise
        // prev stays 0 and the amplitude is the size of the draw's own value.
        if (s.moveby(-1) == -1) {
            prev = value_at(formula, s);
            s.moveby(1);
        }
    } catch (...) {
        s.setrecno(rec);
        throw;
    }
    return absdiff(value_at(formula, s), prev);
}

inline int32_t getylzzf(const QString& formula, t_s_dm& s)
{
    const int32_t rec = s.recno();
    int32_t prev = 0;
    try {
        if (s.moveby(-1) == -1) {
            // Compares omission counts instead of values: counts of 5 at the previous draw and 0
            // at this one give 5.
            prev = reference::getylz(formula, s);
            s.moveby(1);
        }
    } catch (...) {
        s.setrecno(rec);
        throw;
    }
    return absdiff(reference::getylz(formula, s), prev);
}

} // namespace reference

namespace vztest {

// Fills a store in memory with draws: issue, six reds, blue; `value` as given (0 otherwise).
inline void fill_store(t_s_dm& s, const std::vector<draw_numbers>& draws, const std::vector<int32_t>& values = {})
{
    s.setrecordcount(0);
    for (size_t i = 0; i < draws.size(); ++i) {
        s.append();
        s.setfieldvalue(tdrawrec::issue, draws[i].issue);
        for (int k = 0; k < 6; ++k)
            s.setfieldvalue(tdrawrec::red1 + k, draws[i].reds[size_t(k)]);
        s.setfieldvalue(tdrawrec::blue, draws[i].blue);
        for (int f = tdrawrec::mark; f < tdrawrec::field_count; ++f)
            s.setfieldvalue(f, 0);
        // Written after the loop that zeroes the fields from mark on, so that a given value is not
        // wiped. A list shorter than the draws leaves 0 for the rest.
        s.setfieldvalue(tdrawrec::value, i < values.size() ? values[i] : 0);
    }
    s.setkey();
}

} // namespace vztest
