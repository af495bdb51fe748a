/*
 * Keeps three global lists of user conditions, whose entries count from 1, so entry n sits in
 * nodes[n]. An append first asks for a refusal text, then claims the next entry, copies the values
 * into that entry's own list, fills the remaining fields and last hands the finished line to the
 * sink. That order matters, because the line is built by reading the entry back. Deleting closes
 * the gap by moving later entries down. The remaining functions count hits in a draw and build
 * captions, without touching the lists.
 */
#include "combination/condition_lists.h"

#include "core/formatting.h"
#include "core/u_s_dm.h"
#include "platform/dialogs.h"

#include <QStringEncoder>
#include <algorithm>

namespace {

// One sink serves the three lists. It starts empty, and the lists then change without anyone being
// told.
list_line_sink g_sink;

void emit_line(condition_list which, const QString& line)
{
    // Calling an empty std::function throws, so an append without a registered sink needs this
    // test.
    if (g_sink)
        g_sink(which, line);
}

void copy_list(tseqlist& to, const tseqlist& from)
{
    // A caller may pass an entry's own list as the source. Clearing the target would then empty
    // the source before it is read.
    if (&to == &from)
        return;
    to.clear();
    for (int32_t i = 1; i <= from.count(); ++i)
        to.add(from.get(i));
}

// `count` must not exceed N, as the loop does not test it; store_ascending gives counts that keep
// to this.
template <size_t N>
QString bytes_text(const std::array<uint8_t, N>& bytes, int32_t count)
{
    QString s;
    for (int32_t i = 0; i < count; ++i)
        s += QString::number(bytes[size_t(i)]) + QStringLiteral("  ");
    return s;
}

// Up to 40 numbers ascending into a node's byte array; the count is how many were taken.
template <size_t N>
uint8_t store_ascending(std::array<uint8_t, N>& out, std::vector<int32_t> in)
{
    // Sorting the by-value copy leaves the caller's order alone, and sorting before the cut means
    // that an overlong input loses its largest numbers. Duplicates stay. Values must lie in 0..255
    // to survive the cast to a byte: {12, 3, 7} is stored as 3, 7, 12 with count 3.
    std::sort(in.begin(), in.end());
    uint8_t count = 0;
    for (int32_t v : in)
        if (count < N)
            out[count++] = uint8_t(v);
    return count;
}

QString refusal_if_full(int32_t count, int32_t capacity, const char16_t* what)
{
    // An empty result means there is room for one more entry. With a capacity of 5, a count of 4
    // passes and a count of 5 is refused.
    if (count < capacity)
        return QString();
    return QStringLiteral("%1已有%2个，不能再添加").arg(QString::fromUtf16(what)).arg(capacity);
}

} // namespace

void set_list_line_sink(list_line_sink sink) { g_sink = std::move(sink); }

bool tell_refusal(const QString& why)
{
    if (why.isEmpty())
        return false;
    platform::show_message(why);
    return true;
}

QString list_text(const tseqlist& values, const QString& separator)
{
    QString s;
    for (int32_t i = 1; i <= values.count(); ++i)
        s += QString::number(values.get(i)) + separator;
    return s;
}

int32_t gbk_length(const QString& text)
{
    // GB18030 extends GBK and encodes GBK's characters in the same bytes, so the size is the GBK
    // length: "A+和" gives 1 + 1 + 2 = 4.
    QStringEncoder gbk("GB18030");
    if (gbk.isValid())
        return int32_t(QByteArray(gbk.encode(text)).size());
    // Without the codec: one byte for ASCII, two for anything else, as the text shows in GBK.
    int32_t n = 0;
    for (QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

QString selfzb_refusal(const QString& formula)
{
    // A full list is reported before a long formula, since shortening the text would not help
    // then.
    const QString full = refusal_if_full(selfzb.count, tselfzb::capacity, u"自定义指标条件");
    if (!full.isEmpty())
        return full;
    // Measured trimmed because append_selfzb_entry stores it trimmed; blanks at the ends cost no
    // room. Exactly selfzb_formula_room bytes still fit.
    if (gbk_length(formula.trimmed()) > selfzb_formula_room)
        return QStringLiteral("公式太长：最多%1个字节（一个汉字计两个字节），不能添加").arg(selfzb_formula_room);
    return QString();
}

QString selfcond_refusal() { return refusal_if_full(selfcond.count, tselfcond::capacity, u"自设条件"); }

QString wsset_refusal() { return refusal_if_full(wsset.count, twsset::capacity, u"尾数设置条件"); }

namespace {

// The next entry of `list` with a copy of `values`, or 0 (the user told why) when refused.
template <class List>
int32_t open_entry(List& list, const QString& refusal, const tseqlist& values)
{
    if (tell_refusal(refusal))
        return 0;
    // Claims the entry by raising the count, and fills only its value list. The other fields may
    // still hold what a deleted entry left there, so the caller has to set each of them.
    const int32_t n = ++list.count;
    copy_list(*list.nodes[size_t(n)].qz, values);
    return n;
}

} // namespace

int32_t append_selfzb_entry(const QString& formula, const tseqlist& values, bool tolerated)
{
    const int32_t n = open_entry(selfzb, selfzb_refusal(formula), values);
    if (n == 0)
        return 0;
    tselfzbnode& node = selfzb.nodes[size_t(n)];
    node.gs = formula.trimmed();
    node.rc = tolerated ? 1 : 0;
    // Comes after the fields are set, because selfzb_line reads them from the node.
    emit_line(condition_list::selfzb, selfzb_line(n));
    return n;
}

int32_t add_group_condition(const std::vector<int32_t>& numbers, const tseqlist& counts, bool tolerated)
{
    const int32_t n = open_entry(selfcond, selfcond_refusal(), counts);
    if (n == 0)
        return 0;
    // Works only after open_entry has raised the count, as set_group_condition ignores an entry
    // number above it. The counts are copied a second time here, with the same result.
    set_group_condition(n, numbers, counts, tolerated);
    emit_line(condition_list::selfcond, selfcond_line(n));
    return n;
}

// Sends no line to the sink, so whoever edits an existing entry has to refresh its displayed line.
// A k outside 1..count is ignored silently.
void set_group_condition(int32_t k, const std::vector<int32_t>& numbers, const tseqlist& counts, bool tolerated)
{
    if (k < 1 || k > selfcond.count)
        return;
    tselfcondnode& node = selfcond.nodes[size_t(k)];
    copy_list(*node.qz, counts);
    node.count = store_ascending(node.hm, numbers);
    node.rc = tolerated ? 1 : 0;
}

int32_t add_tail_condition(const std::vector<int32_t>& digits, const tseqlist& counts, bool tolerated, bool onlyone)
{
    const int32_t n = open_entry(wsset, wsset_refusal(), counts);
    if (n == 0)
        return 0;
    twssetnode& node = wsset.nodes[size_t(n)];
    node.count = store_ascending(node.ws, digits);
    node.rc = tolerated ? 1 : 0;
    node.onlyone = onlyone ? 1 : 0;
    emit_line(condition_list::wsset, wsset_line(n));
    return n;
}

namespace {

template <class List>
void delete_entry(List& list, int32_t k)
{
    if (k < 1 || k > int32_t(list.count))
        return;
    // With 4 entries and k = 2, entry 3 goes into 2 and entry 4 into 3, then the count drops to 3.
    // Going upwards reads each entry before it is overwritten.
    for (int32_t i = k; i < int32_t(list.count); ++i) {
        auto& to = list.nodes[size_t(i)];
        const auto& from = list.nodes[size_t(i + 1)];
        // Saved because the assignment below also copies the qz pointer. Without putting it back,
        // two nodes would share one list and a later edit would change both.
        tseqlist* own = to.qz;
        to = from;
        to.qz = own;  // each entry keeps its own value list; the values are copied into it
        copy_list(*own, *from.qz);
    }
    --list.count;
}

} // namespace

void delete_condition(condition_list which, int32_t k)
{
    switch (which) {
    case condition_list::selfzb:
        delete_entry(selfzb, k);
        break;
    case condition_list::selfcond:
        delete_entry(selfcond, k);
        break;
    case condition_list::wsset:
        delete_entry(wsset, k);
        break;
    }
}

// k must be in 1..count; the line functions do not check it.
QString selfzb_line(int32_t k)
{
    const tselfzbnode& node = selfzb.nodes[size_t(k)];
    return node.gs + (node.rc ? QStringLiteral("  容错") : QString()) + QStringLiteral("  取值: ") + list_text(*node.qz);
}

QString selfzb_modify_line(int32_t k)
{
    const tselfzbnode& node = selfzb.nodes[size_t(k)];
    return node.gs + (node.rc ? QStringLiteral(" 容错 取值:") : QStringLiteral(" 取值:")) + list_text(*node.qz);
}

QString selfcond_line(int32_t k)
{
    const tselfcondnode& node = selfcond.nodes[size_t(k)];
    return QStringLiteral("号码组: ") + bytes_text(node.hm, node.count) + QStringLiteral(";出现个数: ") +
           list_text(*node.qz) + (node.rc ? QStringLiteral("容错") : QString());
}

QString wsset_line(int32_t k)
{
    const twssetnode& node = wsset.nodes[size_t(k)];
    return QStringLiteral("尾号组: ") + bytes_text(node.ws, node.count) + QStringLiteral(";出现个数: ") +
           list_text(*node.qz) + (node.rc ? QStringLiteral("容错") : QString()) +
           (node.onlyone ? QStringLiteral("(相同尾数仅计算一次)") : QString());
}

std::vector<QString> list_lines(condition_list which)
{
    struct list_of {
        int32_t count;
        QString (*line)(int32_t);
    };
    // Pairs the count of the chosen list with its line function, so that one loop serves the three
    // kinds.
    const list_of l = which == condition_list::selfzb     ? list_of{selfzb.count, selfzb_line}
                      : which == condition_list::selfcond ? list_of{selfcond.count, selfcond_line}
                                                          : list_of{wsset.count, wsset_line};
    std::vector<QString> out;
    out.reserve(size_t(l.count));
    for (int32_t k = 1; k <= l.count; ++k)
        out.push_back(l.line(k));
    return out;
}

std::vector<int32_t> merge_outside_values(const tseqlist& old, const std::vector<int32_t>& checked, int32_t lo,
                                          int32_t hi)
{
    // Old values inside lo..hi are dropped unless checked again, which is how unchecking removes a
    // value. With lo 0, hi 100, old values 5 and 150 and only 7 checked, the result is 7, 150.
    std::vector<int32_t> out = checked;
    for (int32_t i = 1; i <= old.count(); ++i) {
        const int32_t v = old.get(i);
        if (v < lo || v > hi)
            out.push_back(v);
    }
    std::stable_sort(out.begin(), out.end());
    return out;
}

// ---- the filter assistants' counts ----

int32_t group_hits(const tdrawrec& d, const std::vector<bool>& in_group)
{
    int32_t hits = 0;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i) {
        const int32_t n = d[i];
        // The bounds test comes before the lookup, so a number beyond the vector counts as not in
        // the group.
        if (n >= 0 && size_t(n) < in_group.size() && in_group[size_t(n)])
            ++hits;
    }
    return hits;
}

// For the draw 3, 8, 13, 18, 23, 30 and the tails 3 and 8, the result is 5, or 2 with `onlyone`.
int32_t tail_hits(const tdrawrec& d, const std::vector<bool>& tails, bool onlyone)
{
    std::array<bool, 10> seen{};
    int32_t hits = 0;
    for (int i = tdrawrec::red1; i <= tdrawrec::red6; ++i) {
        const int32_t t = d[i] % 10;
        // A negative field gives a negative remainder and is skipped here, which keeps the index
        // into `seen` within 0..9.
        if (t < 0 || size_t(t) >= tails.size() || !tails[size_t(t)])
            continue;
        if (onlyone && seen[size_t(t)])
            continue;
        seen[size_t(t)] = true;
        ++hits;
    }
    return hits;
}

// Overwrites what the column held before; an empty store is left alone.
void fill_value_column(t_s_dm& store, const std::function<int32_t(const tdrawrec&)>& value)
{
    for (int32_t n = 1; n <= store.recordcount(); ++n)
        store.record(n)[tdrawrec::value] = value(store.record(n));
}

// The comma after the last number stays: 3 and 12 show as "03,12,".
QString group_assistant_caption(const std::vector<int32_t>& numbers)
{
    QString s = QStringLiteral("号码组：");
    for (int32_t n : numbers)
        s += inttostr2(n) + u',';
    return s + QStringLiteral(" 的出现奖号个数走势图（过滤助手）");
}

QString tail_assistant_caption(const std::vector<int32_t>& digits, bool onlyone)
{
    QString s = QStringLiteral("尾号组：");
    for (int32_t d : digits)
        s += QString::number(d) + u',';
    s += QStringLiteral(" 的出现个数走势图（过滤助手）");
    if (onlyone)
        s += QStringLiteral("(相同尾数仅计算一次)");
    return s;
}
