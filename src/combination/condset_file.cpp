/*
 * Converts between the condition panel and a fixed-size file of packed records addressed by slot
 * number. Saving lays the panel over an image, whose bytes are then the file. Loading reads the
 * file, checks the raw bytes, and only then copies them into the image and builds a panel from it.
 * Writer, checker and reader share one layout and must change together: a custom-indicator list
 * has a head record of its own, while the number and tail groups keep their switch and count in
 * the record of their first entry. The small ring of positions at the end is independent of this.
 */
#include "combination/condset_file.h"

#include "platform/files.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace condset {

namespace {

// Switches are stored as -1 and 0, but the readers accept any nonzero value as on.
constexpr int32_t on_flag = -1;

int32_t flag(bool on) { return on ? on_flag : 0; }

// A counted array ([0] the count, then the items) from a list; items beyond the count keep what
// they held. The arrays sit unaligned in the packed record, so they are only ever reached as
// bytes.
void put_counted(char* to, int32_t room, const std::vector<int32_t>& items)
{
    // Items beyond the room are dropped, and the stored count is the reduced one, so count and
    // items agree.
    const int32_t n = std::min<int32_t>(int32_t(items.size()), room);
    std::memcpy(to, &n, sizeof n);
    if (n > 0)
        std::memcpy(to + sizeof n, items.data(), size_t(n) * sizeof(int32_t));
}

std::vector<int32_t> get_counted(const char* from, int32_t room)
{
    int32_t n = 0;
    std::memcpy(&n, from, sizeof n);
    // A count from a file can be anything. Clamping turns a negative one into an empty list and
    // keeps a large one from reading past the array.
    std::vector<int32_t> items(size_t(std::clamp(n, 0, room)));
    if (!items.empty())
        std::memcpy(items.data(), from + sizeof n, items.size() * sizeof(int32_t));
    return items;
}

char* field_bytes(tglcondrec& r, size_t offset) { return reinterpret_cast<char*>(&r) + offset; }
const char* field_bytes(const tglcondrec& r, size_t offset) { return reinterpret_cast<const char*>(&r) + offset; }

void put_values(tglcondrec& r, const std::vector<int32_t>& values)
{
    put_counted(field_bytes(r, offsetof(tglcondrec, qz)), max_values, values);
}
std::vector<int32_t> get_values(const tglcondrec& r) { return get_counted(field_bytes(r, offsetof(tglcondrec, qz)), max_values); }
void put_members(tglcondrec& r, const std::vector<int32_t>& members)
{
    put_counted(field_bytes(r, offsetof(tglcondrec, group)), max_members, members);
}
std::vector<int32_t> get_members(const tglcondrec& r)
{
    return get_counted(field_bytes(r, offsetof(tglcondrec, group)), max_members);
}

// NaN and infinities fail the first test. A value such as 3.5 fails the comparison with its floor,
// so only whole numbers within lo..hi pass.
bool whole_in(double v, int32_t lo, int32_t hi)
{
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

// The clamp to ±2e9 keeps the result within int32_t, and a value that is not finite becomes 0.
// Halves round away from zero: 2.5 gives 3.
int32_t rounded(double v) { return std::isfinite(v) ? int32_t(std::llround(std::clamp(v, -2e9, 2e9))) : 0; }

// Without a zero byte this is the full size of the array, which check_file recognises as a missing
// terminator.
size_t formula_length(const tglcondrec& r) { return size_t(std::find(r.gs, r.gs + sizeof r.gs, '\0') - r.gs); }

QString value_list(const std::vector<int32_t>& values)
{
    QString s;
    for (int32_t v : values)
        s += QString::number(v) + QStringLiteral("  ");
    return s;
}

// The kinds of slot whose fields a reader uses, each with its own limits.
QString check_values(const tglcondrec& r, int32_t slot)
{
    if (r.qz[0] < 0 || r.qz[0] > max_values)
        return QStringLiteral("第%1项的取值个数%2超出0..%3").arg(slot).arg(r.qz[0]).arg(max_values);
    return {};
}

QString check_group(const tglcondrec& r, int32_t slot, int32_t lo, int32_t hi)
{
    // Element 0 is the count. It is checked before the loop uses it as a limit, and an empty group
    // is refused.
    const int32_t n = r.group[0];
    if (n < 1 || n > max_members)
        return QStringLiteral("第%1项的号码个数%2超出1..%3").arg(slot).arg(n).arg(max_members);
    for (int32_t j = 1; j <= n; ++j)
        if (r.group[j] < lo || r.group[j] > hi)
            return QStringLiteral("第%1项的号码%2超出%3..%4").arg(slot).arg(r.group[j]).arg(lo).arg(hi);
    return check_values(r, slot);
}

QString check_list_head(const tglcondrec& r, int32_t slot, int32_t most)
{
    // The count of a group list is kept in the floating-point field `lo`, so it has to be tested
    // for being whole as well as for its range.
    if (!whole_in(r.lo, 0, most))
        return QStringLiteral("第%1项的条件个数不是0..%2的整数").arg(slot).arg(most);
    return {};
}

} // namespace

static_assert(std::is_trivial_v<tglcondrec>, "records come as zero bytes, with no constructor to run");

image::image() : recs_(make_zeroed_array<tglcondrec>(size_t(slot_count))) {}

QByteArray image::bytes() const { return QByteArray(reinterpret_cast<const char*>(recs_.get()), qsizetype(file_size)); }

void image::assign(const QByteArray& file)
{
    // Bytes past file_size are ignored. A shorter file would leave the remaining records as they
    // were; load_file refuses such a file beforehand.
    std::memcpy(recs_.get(), file.constData(), size_t(std::min<int64_t>(file.size(), file_size)));
}

QString complete_name(const QString& name)
{
    // The test is case-sensitive and finds ".zh" anywhere in the name: "a" becomes "a.zh", and
    // "a.zh" stays.
    return name.contains(QStringLiteral(".zh")) ? name : name + QStringLiteral(".zh");
}

QByteArray formula_bytes(const QString& formula, bool& fits)
{
    QByteArray b = platform::to_gbk(formula);
    // Tells the caller whether the whole formula fitted; it stays false after the cut below.
    fits = b.size() <= formula_room;
    if (!fits) {
        // Cut at a character boundary so the stored text still decodes.
        QString cut = formula;
        // Characters differ in encoded length, so the text is encoded again after each one removed
        // instead of cutting the bytes.
        while (!cut.isEmpty() && b.size() > formula_room) {
            cut.chop(1);
            b = platform::to_gbk(cut);
        }
    }
    return b;
}

// Lays the panel over whatever the image already holds instead of clearing it first. Values of
// switched-off rows and lists therefore survive from an earlier load, and only their switches are
// sure to be current.
void write_panel(image& img, const panel& p, int32_t red_max)
{
    for (const cond_row& row : cond_row_table()) {
        tglcondrec& r = img.slot(row.slot);
        const row_state& s = p.rows[size_t(row.slot)];
        r.enabled = flag(s.enabled);
        if (!s.enabled)
            continue;
        if (row.is_range()) {
            r.lo = s.lo;
            r.hi = s.hi;
        } else {
            put_values(r, s.values);
        }
        r.rc = flag(s.rc);
    }

    tglcondrec& zb = img.slot(selfzb_head);
    zb.enabled = flag(p.selfzb_on);
    // The count is written even when the list is off, but the readers look at it only when the
    // switch is on.
    zb.zbcount = std::min<int32_t>(int32_t(p.selfzb.size()), max_selfzb);
    if (p.selfzb_on)
        for (int32_t i = 1; i <= zb.zbcount; ++i) {
            const entry_state& e = p.selfzb[size_t(i - 1)];
            tglcondrec& r = img.slot(selfzb_head + i);
            bool fits = true;
            // An overlong formula is stored cut; `fits` is not passed on from here.
            const QByteArray gs = formula_bytes(e.gs, fits);
            std::memcpy(r.gs, gs.constData(), size_t(gs.size()));
            // Ends the text explicitly, because the image may still hold a longer formula whose
            // tail would otherwise be read as part of this one.
            r.gs[gs.size()] = '\0';
            put_values(r, e.values);
            r.rc = flag(e.rc);
        }

    // Keeps the index within the group array whatever pool size is passed. Elements above the pool
    // size are left as they are.
    const int32_t top = std::clamp(red_max, 0, max_members);
    for (int32_t n = 1; n <= top; ++n) {
        // In these two slots element n stands for number n itself, holding n when chosen and 0
        // when not: 7 chosen puts 7 in group[7]. Element 0 is not a count here.
        img.slot(kx_slot).group[n] = p.kx[size_t(n)] ? n : 0;
        img.slot(dm_slot).group[n] = p.dm[size_t(n)] ? n : 0;
    }
    img.slot(nothistory_slot).enabled = flag(p.nothistory);
    img.slot(notequaldist_slot).enabled = flag(p.notequaldist);
    img.slot(specnext_slot).enabled = flag(p.specnext);
    tglcondrec& total = img.slot(rcnum_slot);
    total.enabled = flag(p.rcnumlimit);
    // The two limits are saved even when the switch is off, so they come back on the next load.
    total.group[1] = p.rc_from;
    total.group[2] = p.rc_to;

    struct list_spec {
        int32_t head;
        bool on;
        const std::vector<entry_state>& entries;
        int32_t most;
        bool tails;
    };
    for (const list_spec& l : {list_spec{selfcond_head, p.selfcond_on, p.selfcond, max_selfcond, false},
                               list_spec{wsset_head, p.wsset_on, p.wsset, max_wsset, true}}) {
        // This record is both the head of the list and its first entry. `lo` can hold the count
        // because the entry loop below writes group, qz, rc and, for tails, hi, but not lo.
        tglcondrec& first = img.slot(l.head + 1);
        const int32_t count = std::min<int32_t>(int32_t(l.entries.size()), l.most);
        first.enabled = flag(l.on);
        first.lo = count;
        if (!l.on)
            continue;
        for (int32_t i = 1; i <= count; ++i) {
            const entry_state& e = l.entries[size_t(i - 1)];
            tglcondrec& r = img.slot(l.head + i);
            put_members(r, e.members);
            put_values(r, e.values);
            r.rc = flag(e.rc);
            // Only the tail list uses `hi`, as the flag for counting equal tails once; in a number
            // group it is left untouched.
            if (l.tails)
                r.hi = e.onlyone ? 1.0 : 0.0;
        }
    }
}

// Returns the first problem found, or an empty string. Parts that are switched off are not
// checked, matching read_panel, which does not read them either.
QString check_file(const QByteArray& file)
{
    // A longer file passes, since assign takes only the first file_size bytes.
    if (file.size() < file_size)
        return QStringLiteral("文件只有%1字节，完整的条件文件有%2字节").arg(file.size()).arg(file_size);
    // One record at a time out of the bytes: the file's own buffer has no alignment to rely on.
    tglcondrec r;
    // Each call overwrites the same buffer `r`, and the returned reference is that buffer.
    // Whatever is needed after the next call has to be copied out first.
    auto at = [&](int32_t slot) -> const tglcondrec& {
        std::memcpy(&r, file.constData() + int64_t(slot - 1) * int64_t(sizeof r), sizeof r);
        return r;
    };
    for (const cond_row& row : cond_row_table()) {
        if (!at(row.slot).enabled)
            continue;
        // `r` holds this row's record, loaded by the test of its switch above.
        if (row.is_range()) {
            if (!whole_in(r.lo, 0, 99) || !whole_in(r.hi, 0, 99))
                return QStringLiteral("第%1项的范围不是0..99的整数").arg(row.slot);
        } else if (QString why = check_values(r, row.slot); !why.isEmpty()) {
            return why;
        }
    }
    if (at(selfzb_head).enabled) {
        // Copied out because the loop below loads the entries into the same buffer.
        const int32_t count = r.zbcount;
        if (count < 0 || count > max_selfzb)
            return QStringLiteral("自定义指标个数%1超出0..%2").arg(count).arg(max_selfzb);
        for (int32_t i = 1; i <= count; ++i) {
            const tglcondrec& e = at(selfzb_head + i);
            if (formula_length(e) > size_t(formula_room))
                return QStringLiteral("第%1项的公式没有结束符").arg(selfzb_head + i);
            if (QString why = check_values(e, selfzb_head + i); !why.isEmpty())
                return why;
        }
    }
    struct list_spec {
        int32_t head, most, member_lo, member_hi;
    };
    // Number groups may hold 1..max_members, tail groups the digits 0..9.
    for (const list_spec& l : {list_spec{selfcond_head, max_selfcond, 1, max_members}, list_spec{wsset_head, max_wsset, 0, 9}}) {
        if (!at(l.head + 1).enabled)
            continue;
        // `r` is still the head record read by the test above. The count is taken from it before
        // the loop reloads the buffer, starting with this very record as entry 1.
        if (QString why = check_list_head(r, l.head + 1, l.most); !why.isEmpty())
            return why;
        const int32_t count = rounded(r.lo);
        for (int32_t i = 1; i <= count; ++i)
            if (QString why = check_group(at(l.head + i), l.head + i, l.member_lo, l.member_hi); !why.isEmpty())
                return why;
    }
    return {};
}

// Starts from a default panel, so rows that are switched off come out with default values even if
// the image holds some. Counts are clamped again here, which keeps the loops within the slots
// without relying on check_file.
panel read_panel(const image& img, int32_t red_max)
{
    panel p;
    for (const cond_row& row : cond_row_table()) {
        const tglcondrec& r = img.slot(row.slot);
        row_state& s = p.rows[size_t(row.slot)];
        if (!r.enabled)
            continue;
        s.enabled = true;
        s.rc = r.rc != 0;
        if (row.is_range()) {
            s.lo = rounded(r.lo);
            s.hi = rounded(r.hi);
        } else {
            s.values = get_values(r);
        }
    }

    const tglcondrec& zb = img.slot(selfzb_head);
    p.selfzb_on = zb.enabled != 0;
    if (p.selfzb_on)
        for (int32_t i = 1; i <= std::clamp(zb.zbcount, 0, max_selfzb); ++i) {
            const tglcondrec& r = img.slot(selfzb_head + i);
            entry_state e;
            // The text ends at the first zero byte; bytes after it are leftovers and are not
            // decoded.
            e.gs = platform::from_gbk(QByteArrayView(r.gs, qsizetype(formula_length(r))));
            e.values = get_values(r);
            e.rc = r.rc != 0;
            p.selfzb.push_back(std::move(e));
        }

    const int32_t top = std::clamp(red_max, 0, max_members);
    for (int32_t n = 1; n <= top; ++n) {
        // The two slots are read differently: any nonzero element sets kx, while dm needs the
        // number itself. A 1 in element 7 sets kx[7] but not dm[7].
        p.kx[size_t(n)] = img.slot(kx_slot).group[n] != 0;
        p.dm[size_t(n)] = img.slot(dm_slot).group[n] == n;
    }
    p.nothistory = img.slot(nothistory_slot).enabled != 0;
    p.notequaldist = img.slot(notequaldist_slot).enabled != 0;
    p.specnext = img.slot(specnext_slot).enabled != 0;
    p.rcnumlimit = img.slot(rcnum_slot).enabled != 0;
    p.rc_from = img.slot(rcnum_slot).group[1];
    p.rc_to = img.slot(rcnum_slot).group[2];

    struct list_spec {
        int32_t head, most;
        // References into the panel, so the loop below fills `p` directly, even though each
        // list_spec is const.
        bool& on;
        std::vector<entry_state>& entries;
        bool tails;
    };
    for (const list_spec& l : {list_spec{selfcond_head, max_selfcond, p.selfcond_on, p.selfcond, false},
                               list_spec{wsset_head, max_wsset, p.wsset_on, p.wsset, true}}) {
        const tglcondrec& first = img.slot(l.head + 1);
        l.on = first.enabled != 0;
        if (!l.on)
            continue;
        // The count comes from the first entry's record, which the loop then reads again as entry
        // 1.
        const int32_t count = std::clamp(rounded(first.lo), 0, l.most);
        for (int32_t i = 1; i <= count; ++i) {
            const tglcondrec& r = img.slot(l.head + i);
            entry_state e;
            e.members = get_members(r);
            e.values = get_values(r);
            e.rc = r.rc != 0;
            // The flag is taken for tail groups only; a number group's `hi` has no meaning here
            // and is ignored.
            e.onlyone = l.tails && rounded(r.hi) == 1;
            l.entries.push_back(std::move(e));
        }
    }
    return p;
}

// The image and the panel change only after the file has been read and has passed the check, so a
// refusal leaves the caller's state intact. An empty result means success.
QString load_file(const QString& path, image& img, panel& out, int32_t red_max)
{
    const QString shown = QFileInfo(path).fileName();
    QByteArray file;
    if (!platform::read_file(path, file, platform::own_file_max_bytes))
        return QStringLiteral("条件文件“%1”不存在或无法读取").arg(shown);
    if (const QString why = check_file(file); !why.isEmpty())
        return QStringLiteral("“%1”不是有效的条件文件：%2").arg(shown, why);
    img.assign(file);
    out = read_panel(img, red_max);
    return {};
}

// These lines are worded differently from those the appends produce in condition_lists.cpp, so the
// two sets are not interchangeable as text.
QString selfzb_read_line(const entry_state& e)
{
    return e.gs + (e.rc ? QStringLiteral("  容错") : QString()) + QStringLiteral("  取值：") + value_list(e.values);
}

QString selfcond_read_line(const entry_state& e)
{
    return QStringLiteral("号码组合:") + value_list(e.members) + QStringLiteral("  出现个数") + value_list(e.values) +
           (e.rc ? QStringLiteral("容错") : QString());
}

QString wsset_read_line(const entry_state& e)
{
    return QStringLiteral("尾号组:") + value_list(e.members) + QStringLiteral("  出现个数") + value_list(e.values) +
           (e.rc ? QStringLiteral("容错") : QString()) + (e.onlyone ? QStringLiteral("(相同尾数仅计算一次)") : QString());
}

} // namespace condset

// A ring of 5 places: `cur` is the newest, `head` the oldest, and `steps` how often back() can go.
// The first push only sets the start and adds no step.
void tjlq::push()
{
    if (head == -1) {
        head = 0;
        cur = 0;
        return;
    }
    cur = (cur + 1) % 5;
    // The ring is full, so the oldest place is given up. After pushes into 0..4 the next one lands
    // on 0, head moves to 1, and steps stays at 4.
    if (cur == head)
        head = (cur + 1) % 5;
    if (steps < 4)
        ++steps;
}

// Expects steps to be above 0, as it does not test it. Stepping back from place 0 wraps round to
// 4.
void tjlq::back()
{
    --steps;
    --cur;
    if (cur == -1)
        cur = 4;
}
