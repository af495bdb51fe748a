#include "core/formula.h"
#include "core/evaluation.h"
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <QHash>
#include <climits>
#include <mutex>

namespace {

// What the reading of a text ended with. The reading never depends on a value, so it is decided
// once, when the text is compiled; only the numbers (and the raises) are left to the run.
enum class ending : uint8_t {
    ok,         // read to the end, or stopped early by a closing parenthesis
    failed,     // a fault with a message
    silent,     // the first character starts no item: no message of its own
    unchecked,  // failed the checks before reading
};

enum : uint8_t {
    i_lit,      // operand = n, then applied by op
    i_code,     // operand = a code's value, then applied by op
    i_call,     // operand = a function call's value, then applied by op
    i_apply,    // acc = acc (op) operand
    i_move,     // an offset: the cursor moves n draws
    i_return,   // back to the draw the evaluation started on
    i_open,     // push the accumulator and the pending operator
    i_close,    // pop them and combine with the group's value
    i_raise,    // a literal or an offset that does not convert
};
constexpr uint8_t apply_skip = 0xff;  // evaluated for its effects only, never applied

struct instr {
    uint8_t kind;
    uint8_t op;
    int32_t n;  // literal, distance, or index into the form's side tables
};

enum class fn_kind : uint8_t { max, min, mid, abs, getylz, getzf, getylzzf, getzb };

const QString msg_empty = QStringLiteral("你还未输入公式");
const QString msg_blank = QStringLiteral("不能有空格");
const QString msg_parens = QStringLiteral("\"(\"与\")\"不匹配");
const QString msg_brackets = QStringLiteral("\"[\"与\"]\"不匹配");
const QString msg_literal = QStringLiteral("数值型数据不能是字符，或者指标名开头不能是数字");
const QString msg_open = QStringLiteral("\"(\"后应接数据或指标");
const QString msg_operator = QStringLiteral("运算符号后只能接指标或数据或括号");
const QString msg_nesting = QStringLiteral("括号不匹配或位置不当");
const QString msg_offset = QStringLiteral("＂[＂没有＂]＂匹配");
const QString msg_no_function = QStringLiteral("函数不存在");
const QString msg_body = QStringLiteral("函数体不正确");
const QString msg_after_call = QStringLiteral("函数体后只能接运算符或括号");

// A value list of mid has room for this many values.
constexpr int mid_capacity = 30;
// Five open parentheses fill the eleven stack slots.
constexpr int max_open = 5;

} // namespace

struct call_data;

class compiled_formula {
public:
    ending end = ending::ok;
    QString message;  // when end is failed or unchecked
    std::vector<instr> code;
    std::vector<zb_ref> codes;
    std::vector<call_data> calls;
    std::vector<QString> raise_texts;
    // Whether a value of this form at a draw may read a later draw: a forward offset, or a
    // pattern code, whose own formulas are not looked into.
    bool reads_ahead = false;
};

struct call_data {
    fn_kind kind = fn_kind::max;
    // Arguments evaluated as formulas, in order: all of them for max, min, mid and abs, all but
    // the last for the other functions, whose last argument is taken as text.
    std::vector<std::unique_ptr<compiled_formula>> args;
    std::unique_ptr<compiled_formula> target;  // getylz, getzf, getylzzf
    zb_ref code;                               // getzb
    bool broken = false;                       // the call fails after evaluating `args`
};

namespace {

bool is_digit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
bool is_letter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}
int32_t op_code(QChar c)
{
    switch (c.unicode()) {
    case u'+': return op_add;
    case u'-': return op_sub;
    case u'*': return op_mul;
    case u'/': return op_div;
    case u'%': return op_mod;
    default: return -1;
    }
}
bool is_operator(QChar c) { return op_code(c) >= 0; }
bool ends_name(QChar c) { return is_operator(c) || c == u'(' || c == u')'; }

// 32-bit arithmetic of the language: sums and products wrap; a division that has no 32-bit
// result (by zero, or the smallest value by -1) raises like a division by zero.
inline int32_t apply_op(int32_t op, int32_t a, int32_t b)
{
    switch (op) {
    case op_add: return int32_t(uint32_t(a) + uint32_t(b));
    case op_sub: return int32_t(uint32_t(a) - uint32_t(b));
    case op_mul: return int32_t(uint32_t(a) * uint32_t(b));
    case op_div:
        if (b == 0 || (b == -1 && a == INT32_MIN))
            platform::raise_division_error();
        return a / b;
    case op_mod:
        if (b == 0 || (b == -1 && a == INT32_MIN))
            platform::raise_division_error();
        return a % b;
    default: return b;
    }
}

inline int32_t wrap_abs(int32_t v) { return v < 0 ? int32_t(0u - uint32_t(v)) : v; }

// The reading of one text, left to right, emitting what each item does at run time.
class compiler {
public:
    compiler(const QString& text, compiled_formula& f) : t_(text), n_(int(text.size())), f_(f) {}

    void compile()
    {
        if (n_ == 0)
            return unchecked(msg_empty);
        if (t_.contains(u' '))
            return unchecked(msg_blank);
        if (t_.count(u'(') != t_.count(u')'))
            return unchecked(msg_parens);
        if (t_.count(u'[') != t_.count(u']'))
            return unchecked(msg_brackets);
        const QChar c = t_[0];
        if (is_digit(c) || c == u'(' || c == u'[' || is_letter(c))
            item();
        else
            f_.end = ending::silent;
    }

private:
    enum class step { item, op, close, done };

    void unchecked(const QString& m)
    {
        f_.end = ending::unchecked;
        f_.message = m;
    }
    step fail(const QString& m)
    {
        f_.end = ending::failed;
        f_.message = m;
        return step::done;
    }
    void emit(uint8_t kind, uint8_t op, int32_t n) { f_.code.push_back(instr{kind, op, n}); }
    step raise(const QString& text)
    {
        f_.raise_texts.push_back(text);
        emit(i_raise, 0, int32_t(f_.raise_texts.size() - 1));
        // Nothing after an unconditional raise ever runs.
        return step::done;
    }

    // Reads items until the reading ends; each item says which kind of item may follow.
    void item()
    {
        step s = step::item;
        while (s != step::done) {
            switch (s) {
            case step::item: s = read_item(); break;
            case step::op: s = read_operator(); break;
            case step::close: s = read_close(); break;
            case step::done: break;
            }
        }
    }

    // At a character known to start an item: digit, "(", "[" or a letter.
    step read_item()
    {
        const QChar c = t_[i_];
        if (is_digit(c))
            return read_literal();
        if (c == u'(')
            return read_open();
        if (c == u'[')
            return read_offset();
        return read_name();
    }

    bool starts_item(int at) const
    {
        if (at >= n_)
            return false;
        const QChar c = t_[at];
        return is_digit(c) || c == u'(' || c == u'[' || is_letter(c);
    }

    // After an operand: the end, an operator or ")" go on; the caller handles anything else.
    step after_operand()
    {
        if (i_ >= n_)
            return step::done;
        if (is_operator(t_[i_]))
            return step::op;
        return step::close;  // callers only come here at ")"
    }

    step read_literal()
    {
        int j = i_;
        while (j < n_ && is_digit(t_[j]))
            ++j;
        const QString token = t_.mid(i_, j - i_);
        i_ = j;
        if (i_ < n_ && !is_operator(t_[i_]) && t_[i_] != u')')
            return fail(msg_literal);
        // The literal is converted only now that it is applied.
        int32_t v = 0;
        if (!platform::try_str_to_int(token, v))
            return raise(token);
        emit(i_lit, uint8_t(pending_), v);
        return after_operand();
    }

    step read_operator()
    {
        pending_ = op_code(t_[i_]);
        ++i_;
        if (!starts_item(i_))
            return fail(msg_operator);
        return step::item;
    }

    step read_open()
    {
        if (depth_ == max_open)
            return fail(msg_nesting);
        emit(i_open, uint8_t(pending_), 0);
        ++depth_;
        pending_ = op_none;
        ++i_;
        if (!starts_item(i_))
            return fail(msg_open);
        return step::item;
    }

    step read_close()
    {
        if (depth_ == 0)
            return fail(msg_nesting);
        emit(i_close, 0, 0);
        --depth_;
        ++i_;
        if (i_ < n_ && is_operator(t_[i_]))
            return step::op;
        if (i_ < n_ && t_[i_] == u')')
            return step::close;
        // Anything else ends the reading with the value so far: "(1+2)3" is 3.
        return step::done;
    }

    step read_offset()
    {
        ++i_;
        int j = i_;
        while (j < n_ && (is_digit(t_[j]) || t_[j] == u'+' || t_[j] == u'-'))
            ++j;
        if (j >= n_ || t_[j] != u']')
            return fail(msg_offset);
        const QString distance = t_.mid(i_, j - i_);
        i_ = j + 1;
        int32_t v = 0;
        if (!platform::try_str_to_int(distance, v))
            return raise(distance);
        emit(i_move, 0, v);
        offset_ = true;
        // What follows "]" is always read as a name, even when it is empty or starts with a digit.
        return read_name();
    }

    step read_name()
    {
        int j = i_;
        while (j < n_ && !ends_name(t_[j]))
            ++j;
        const QString name = t_.mid(i_, j - i_);
        i_ = j;
        if (i_ < n_ && t_[i_] == u'(')
            return read_call(name);
        f_.codes.push_back(resolve_zb(name));
        const auto index = int32_t(f_.codes.size() - 1);
        if (offset_) {
            emit(i_code, apply_skip, index);
            emit(i_return, 0, 0);
            emit(i_apply, uint8_t(pending_), 0);
            offset_ = false;
        } else {
            emit(i_code, uint8_t(pending_), index);
        }
        return after_operand();
    }

    step read_call(const QString& name)
    {
        call_data c;
        if (name == u"max")
            c.kind = fn_kind::max;
        else if (name == u"min")
            c.kind = fn_kind::min;
        else if (name == u"mid")
            c.kind = fn_kind::mid;
        else if (name == u"abs")
            c.kind = fn_kind::abs;
        else if (name == u"getylz")
            c.kind = fn_kind::getylz;
        else if (name == u"getzf")
            c.kind = fn_kind::getzf;
        else if (name == u"getylzzf")
            c.kind = fn_kind::getylzzf;
        else if (name == u"getzb")
            c.kind = fn_kind::getzb;
        else
            return fail(name + msg_no_function);

        const bool evaluates_last = c.kind == fn_kind::max || c.kind == fn_kind::min || c.kind == fn_kind::mid ||
                                    c.kind == fn_kind::abs;
        ++i_;  // past "("
        int values = 0;
        bool broken_body = false;
        for (;;) {
            int k = i_;
            while (k < n_ && t_[k] != u',' && t_[k] != u')')
                ++k;
            if (k >= n_) {
                broken_body = true;
                break;
            }
            const QString arg = t_.mid(i_, k - i_);
            const bool last = t_[k] == u')';
            i_ = k + 1;
            if (!last || evaluates_last) {
                c.args.push_back(compile_part(arg));
                if (c.kind == fn_kind::mid && ++values > mid_capacity) {
                    broken_body = true;
                    break;
                }
            } else if (c.kind == fn_kind::getzb) {
                c.code = resolve_zb(arg);
            } else {
                c.target = compile_part(arg);
            }
            if (last)
                break;
        }
        c.broken = broken_body;
        f_.calls.push_back(std::move(c));
        const auto index = int32_t(f_.calls.size() - 1);
        emit(i_call, apply_skip, index);
        if (broken_body)
            return fail(msg_body);
        if (offset_) {
            emit(i_return, 0, 0);
            offset_ = false;
        }
        if (i_ < n_ && !is_operator(t_[i_]) && t_[i_] != u')')
            return fail(msg_after_call);
        emit(i_apply, uint8_t(pending_), 0);
        return after_operand();
    }

    static std::unique_ptr<compiled_formula> compile_part(const QString& text)
    {
        auto part = std::make_unique<compiled_formula>();
        compiler(text, *part).compile();
        return part;
    }

    const QString& t_;
    const int n_;
    compiled_formula& f_;
    int i_ = 0;
    int depth_ = 0;
    int32_t pending_ = op_none;
    bool offset_ = false;
};

int32_t run(const compiled_formula& f, t_s_dm& s, tmystack& stack);

// An argument's value: what its evaluation reached, or the previous argument's value when it
// failed the checks before reading.
inline int32_t argument_value(const compiled_formula& a, int32_t previous, t_s_dm& s)
{
    if (a.end == ending::unchecked)
        return previous;
    tmystack stack;
    return run(a, s, stack);
}

// mid: the listed value nearest to the mean, the mean rounded to one decimal (halves to even);
// the first of equally near values wins.
int32_t middle_value(const int32_t* values, int count)
{
    int64_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    const int64_t mean10 = round_half_even(sum * 10, count);
    int32_t best = values[0];
    int64_t best_distance = INT64_MAX;
    for (int i = 0; i < count; ++i) {
        const int64_t d = values[i] * int64_t(10) - mean10;
        const int64_t distance = d < 0 ? -d : d;
        if (distance < best_distance) {
            best_distance = distance;
            best = values[i];
        }
    }
    return best;
}

int32_t run_call(const call_data& c, t_s_dm& s)
{
    int32_t previous = 0;
    int32_t running = 0;
    switch (c.kind) {
    case fn_kind::max: running = -1; break;
    case fn_kind::min: running = 999999; break;
    default: break;
    }
    std::array<int32_t, mid_capacity> list;
    int listed = 0;
    for (const auto& a : c.args) {
        const int32_t v = argument_value(*a, previous, s);
        previous = v;
        switch (c.kind) {
        case fn_kind::max: running = std::max(running, v); break;
        case fn_kind::min: running = std::min(running, v); break;
        case fn_kind::mid:
            if (listed < mid_capacity)
                list[size_t(listed++)] = v;
            break;
        case fn_kind::abs: running = wrap_abs(v); break;
        default: break;
        }
    }
    if (c.broken)
        return 0;
    switch (c.kind) {
    case fn_kind::mid: return middle_value(list.data(), listed);
    case fn_kind::getylz: return getylz(*c.target, s);
    case fn_kind::getzf: return getzf(*c.target, s);
    case fn_kind::getylzzf: return getylzzf(*c.target, s);
    case fn_kind::getzb: return zb_value(c.code, s);
    default: return running;
    }
}

int32_t run(const compiled_formula& f, t_s_dm& s, tmystack& stack)
{
    const int32_t start_issue = s.fieldvalue(0);
    const int32_t start_rec = s.recno();
    int32_t acc = 0;
    int32_t operand = 0;
    stack.clear();
    for (const instr& in : f.code) {
        switch (in.kind) {
        case i_lit: operand = in.n; break;
        case i_code: operand = zb_value(f.codes[size_t(in.n)], s); break;
        case i_call: operand = run_call(f.calls[size_t(in.n)], s); break;
        case i_apply: break;
        case i_move: s.moveby(in.n); continue;
        case i_return: s.return_to(start_rec, start_issue); continue;
        case i_open:
            stack.push(acc);
            stack.push(in.op);
            acc = 0;
            continue;
        case i_close: {
            const int32_t op = stack.pop();
            const int32_t saved = stack.pop();
            acc = apply_op(op, saved, acc);
            continue;
        }
        case i_raise: platform::raise_conversion_error(f.raise_texts[size_t(in.n)]);
        }
        if (in.op != apply_skip)
            acc = apply_op(in.op, acc, operand);
    }
    if (s.recno() != start_rec)
        s.return_to(start_rec, start_issue);
    return acc;
}

struct formula_cache {
    std::mutex lock;
    QHash<QString, formula_ptr> forms;
    size_t bytes = 0;  // what the held forms and their texts take, roughly
};

formula_cache& cache()
{
    static formula_cache c;
    return c;
}

// Formula searches compile a new text at every candidate; past this many, or once the forms
// take this much memory (a search without 加速 compiles texts of thousands of terms), the cache
// starts over (forms in use live on in their holders).
constexpr qsizetype cache_limit = 4096;
constexpr size_t cache_byte_limit = size_t(32) << 20;

size_t text_bytes(const QString& t) { return sizeof(QString) + size_t(t.capacity()) * sizeof(QChar); }

// The memory a compiled form holds, its inner forms included.
size_t form_bytes(const compiled_formula& f)
{
    size_t n = sizeof f + text_bytes(f.message) + f.code.capacity() * sizeof(instr) +
               f.codes.capacity() * sizeof(zb_ref) + f.calls.capacity() * sizeof(call_data) +
               f.raise_texts.capacity() * sizeof(QString);
    for (const zb_ref& r : f.codes)
        n += size_t(r.custom.capacity()) * sizeof(QChar);
    for (const QString& t : f.raise_texts)
        n += size_t(t.capacity()) * sizeof(QChar);
    for (const call_data& c : f.calls) {
        n += c.args.capacity() * sizeof(c.args[0]) + size_t(c.code.custom.capacity()) * sizeof(QChar);
        for (const auto& a : c.args)
            n += form_bytes(*a);
        if (c.target)
            n += form_bytes(*c.target);
    }
    return n;
}

// Runs a top-level evaluation so that a raise leaves the cursor where the evaluation began.
int32_t run_guarded(const compiled_formula& f, t_s_dm& s, tmystack& stack)
{
    const int32_t start_issue = s.fieldvalue(0);
    const int32_t start_rec = s.recno();
    try {
        return run(f, s, stack);
    } catch (...) {
        if (s.recno() != start_rec)
            s.return_to(start_rec, start_issue);
        throw;
    }
}

} // namespace

namespace {

bool code_reads_ahead(const zb_ref& r)
{
    return !r.entry && (r.custom.startsWith(u"c_2zbzh") || r.custom.startsWith(u"c_3zbzh"));
}

// Sets reads_ahead on the form and on every form inside it; true when the form's is set.
bool mark_reads_ahead(compiled_formula& f)
{
    bool ahead = std::any_of(f.code.begin(), f.code.end(), [](const instr& in) { return in.kind == i_move && in.n > 0; }) ||
                 std::any_of(f.codes.begin(), f.codes.end(), code_reads_ahead);
    for (call_data& c : f.calls) {
        for (auto& a : c.args)
            ahead = mark_reads_ahead(*a) || ahead;
        if (c.target)
            ahead = mark_reads_ahead(*c.target) || ahead;
        ahead = (c.kind == fn_kind::getzb && code_reads_ahead(c.code)) || ahead;
    }
    f.reads_ahead = ahead;
    return ahead;
}

} // namespace

bool formula_reads_ahead(const compiled_formula& f) { return f.reads_ahead; }

formula_ptr compile_formula(const QString& text)
{
    formula_cache& c = cache();
    {
        std::lock_guard<std::mutex> g(c.lock);
        const auto it = c.forms.constFind(text);
        if (it != c.forms.constEnd())
            return it.value();
    }
    auto f = std::make_shared<compiled_formula>();
    compiler(text, *f).compile();
    mark_reads_ahead(*f);
    const size_t bytes = form_bytes(*f) + text_bytes(text);
    std::lock_guard<std::mutex> g(c.lock);
    // Another thread may have compiled the same text meanwhile: one entry, counted once.
    if (const auto it = c.forms.constFind(text); it != c.forms.constEnd())
        return it.value();
    if (c.forms.size() >= cache_limit || c.bytes + bytes > cache_byte_limit) {
        c.forms.clear();
        c.bytes = 0;
    }
    c.forms.insert(text, f);
    c.bytes += bytes;
    return f;
}

formula_outcome run_formula(const compiled_formula& f, t_s_dm& s)
{
    formula_outcome r;
    if (f.end == ending::unchecked) {
        r.message = &f.message;
        return r;
    }
    tmystack stack;
    r.read = true;
    r.value = run_guarded(f, s, stack);
    r.ok = f.end == ending::ok;
    if (f.end == ending::failed)
        r.message = &f.message;
    return r;
}

int32_t formula_value(const compiled_formula& f, t_s_dm& s)
{
    if (f.end == ending::unchecked)
        return 0;
    tmystack stack;
    return run_guarded(f, s, stack);
}

bool formula_is_well_formed(const compiled_formula& f) { return f.end == ending::ok; }

bool tgs::calc(const QString& formula, int32_t& value, t_s_dm& s)
{
    // The same text as last time is the common case (a screen walking the history); comparing
    // reads the caller's string without touching its reference count.
    if (!last_ || formula != last_text_) {
        last_ = compile_formula(formula);
        last_text_ = formula;
    }
    if (text != formula)
        text = formula;
    return calc(*last_, value, s);
}

bool tgs::calc(const compiled_formula& f, int32_t& value, t_s_dm& s)
{
    stack.clear();
    if (f.end == ending::unchecked) {
        error = f.message;
        ok = false;
        return false;
    }
    start = s.fieldvalue(0);
    acc = run_guarded(f, s, stack);
    value = acc;
    ok = f.end == ending::ok;
    if (f.end == ending::failed)
        error = f.message;
    return ok;
}
