#include "core/u_s_dm.h"

#include "core/checks.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/host.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

tdrawrec default_drawrec()
{
    tdrawrec r;
    r[tdrawrec::issue] = 2008001;
    for (int i = 1; i <= 10; ++i)
        r[i] = i;
    return r;
}

static_assert(t_s_dm::file_max_bytes == platform::limit_of(platform::file_kind::draws));

namespace {

// The rules of a store backed by a file, for a draw file.
platform::file_store draw_file(const QString& path)
{
    return platform::file_store(path, platform::file_kind::draws, QStringLiteral("数据文件"), QStringLiteral("开奖数据"),
                                QStringLiteral("数据"));
}

QByteArray encode_records(const tdrawrec* from, int32_t n)
{
    QByteArray out(qsizetype(n) * tdrawrec::byte_size, Qt::Uninitialized);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        if (n > 0)
            std::memcpy(out.data(), from, size_t(out.size()));
    } else {
        char* p = out.data();
        for (int32_t k = 0; k < n; ++k)
            for (int32_t v : from[k].f) {
                qToLittleEndian(v, p);
                p += 4;
            }
    }
    return out;
}

// The records as the file has them (little-endian fields) in place as this machine's numbers.
void decode_records(tdrawrec* records, int32_t n)
{
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        for (int32_t k = 0; k < n; ++k)
            for (int32_t& v : records[k].f)
                v = qFromLittleEndian(v);
}

// The capacity after the count changes from `count` to `n`: one step down per change, only from a
// count well below the capacity, and never so far that the new count loses its spare slot; up
// as far as the new count and its spare slot need.
int32_t next_capacity(int32_t count, int32_t capacity, int32_t n)
{
    if (count < capacity - t_s_dm::capacity_step && capacity - t_s_dm::capacity_step >= n + 1)
        capacity -= t_s_dm::capacity_step;
    while (n + 1 > capacity)
        capacity += t_s_dm::capacity_step;
    return capacity;
}

} // namespace

t_s_dm::t_s_dm() : records(size_t(capacity_step)) {}

t_s_dm t_s_dm::copy_of_draws(const t_s_dm& from)
{
    // The slots are copied straight into fresh memory, not cleared first.
    t_s_dm copy{without_slots{}};
    copy.records.assign(from.records.begin(), from.records.begin() + from.capacity_);
    copy.capacity_ = from.capacity_;
    copy.count = from.count;
    copy.check_invariants();
    return copy;
}

void t_s_dm::setrecordcount(int32_t n)
{
    if (n < 0)
        n = 0;
    ++changes_;
    // The slots a shrink drops are cleared here, so they read as zero if the count grows over
    // them again; the memory itself is kept.
    const int32_t old = capacity_;
    const int32_t next = next_capacity(count, capacity_, n);
    if (next < old)
        keep_from(next);
    capacity_ = next;
    if (capacity_ < old)
        std::fill(records.begin() + capacity_, records.begin() + old, tdrawrec{});
    // Slots at or above the capacity are always zero, so growing only needs memory when the
    // store has never been this large.
    if (records.size() < size_t(capacity_))
        records.resize(size_t(capacity_));
    if (n < current)
        setrecno(n);
    count = n;
    check_invariants();
}

void t_s_dm::setfieldvalue_slow(int i, int32_t v)
{
    if (state == st_edit && current < capacity_) {
        keep_from(current);
        records[size_t(current)][i] = v;
        return;
    }
    if (state == st_key) {
        keyfield = i;
        keyvalue = v;
    } else if (state == st_browse) {
        platform::show_message(QStringLiteral("现在不是修改状态，不能修改字段值"));
    }
    // Edit state lands here only on an empty store whose cursor names no slot: nothing to write.
}

bool t_s_dm::open()
{
    // The capacity the count leaves when it rises one record at a time from none, as if each
    // record were appended.
    const auto capacity_for = [this](int32_t n) {
        int32_t capacity = next_capacity(count, capacity_, 0);
        for (int32_t k = 1; k <= n; ++k)
            capacity = next_capacity(k - 1, capacity, k);
        return capacity;
    };
    // The file goes straight into the records of a new history; the one in memory stays until
    // the whole file is read.
    std::vector<tdrawrec> fresh;
    const auto room = [&](qint64 bytes) {
        const int32_t n = int32_t((bytes + tdrawrec::byte_size - 1) / tdrawrec::byte_size);
        fresh.resize(std::max(size_t(n) + size_t(capacity_step), size_t(capacity_for(n))));
        return reinterpret_cast<char*>(fresh.data() + 1);
    };
    qint64 size = 0;
    const platform::file_store store = draw_file(filename);
    platform::read_status read = store.read_into(room, size);
    // Only an open creates a missing file: a save never puts the placeholder in place of a
    // history that was read.
    if (read.is_missing()) {
        const tdrawrec def = default_drawrec();
        platform::save_file(filename, encode_records(&def, 1));
        read = store.read_into(room, size);
    }
    // Unreadable: the store keeps what it held, and unread_reason now stops every write.
    if (!read.ok())
        return false;
    // A trailing partial record is left out; the next rewrite drops it from the file.
    const int32_t n = int32_t(size / tdrawrec::byte_size);
    fresh[size_t(n) + 1] = tdrawrec{};
    decode_records(fresh.data() + 1, n);
    const int32_t capacity = capacity_for(n);
    // Only when the file shrank while it was read.
    if (fresh.size() < size_t(capacity))
        fresh.resize(size_t(capacity));
    // The slots above the count keep what they held, as at every change of count; those at or
    // above the capacity stay zero.
    const size_t kept_to = std::min(records.size(), size_t(capacity));
    if (kept_to > size_t(n) + 1)
        std::copy(records.begin() + n + 1, records.begin() + ptrdiff_t(kept_to), fresh.begin() + n + 1);
    records = std::move(fresh);
    capacity_ = capacity;
    count = n;
    ++changes_;
    setrecno(count);
    check_invariants();
    return true;
}

bool t_s_dm::gotokey()
{
    if (state != st_key || keyfield < 0 || keyfield >= tdrawrec::field_count)
        return false;
    const size_t f = size_t(keyfield);
    // A scan that restores its place by key after each step would be thrown back to the first
    // of two equal issues and loop for ever; staying on a record that already matches keeps
    // such scans moving, and changes nothing while issues are unique.
    if (current >= 1 && current <= count && records[size_t(current)].f[f] == keyvalue) {
        setrecno(current);
        return true;
    }
    int32_t lo = 1, hi = count;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const int32_t v = records[size_t(mid)].f[f];
        if (v == keyvalue) {
            // Among equal keys take the last: a forward scan whose steps wander off and come
            // back by key then always moves on instead of being sent back to an earlier twin.
            while (mid < count && records[size_t(mid) + 1].f[f] == keyvalue)
                ++mid;
            setrecno(mid);
            return true;
        }
        if (keyvalue < v)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return false;
}

void t_s_dm::append()
{
    setrecordcount(count + 1);
    setrecno(count);
    state = st_edit;
}

QString t_s_dm::unread_reason() const { return filename.isEmpty() ? QString() : platform::unread_reason(filename); }


bool t_s_dm::check_writable()
{
    if (filename.isEmpty())
        return true;
    const platform::file_store store = draw_file(filename);
    // Read again, the file's history replaces memory, and every window counts it anew.
    const auto verdict = store.before_save([this] {
        if (open()) {
            save_done();
            platform::history_changed();
        }
    });
    if (verdict == platform::file_store::verdict::carry_on)
        return true;
    if (verdict == platform::file_store::verdict::unreadable)
        platform::show_message(QStringLiteral("无法保存数据文件“") + filename + QStringLiteral("”：") +
                               platform::unread_refusal(unread_reason()) + QStringLiteral("，开奖数据没有改动") +
                               (unsaved.what.isEmpty() ? QString() : QStringLiteral("，") + unsaved.what) +
                               QStringLiteral("。") + store.way_out() + QStringLiteral("，然后重新选择彩种或重新启动程序。"));
    return false;
}

namespace {

// What the user does about a write the system refused, by the system's reason.
QString write_way_out(int error)
{
    struct way {
        int error;
        const char* text;
    };
    static const way ways[] = {
        {EACCES, "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EPERM, "请先让当前用户可以写入这个文件（给它加上写入权限，或者用能写入它的用户运行程序）"},
        {EROFS, "请先把这个磁盘重新挂载为可写的，或者把程序文件夹复制到可以写入的磁盘上再运行程序"},
        {ENOSPC, "请先在这个磁盘上腾出一些空间"},
#ifdef EDQUOT
        {EDQUOT, "请先删除一些自己的文件，或者请管理员提高你的磁盘配额"},
#endif
        {EIO, "请先检查这个磁盘是否有故障"},
        // The file's lock: another copy of the program is saving it.
        {EWOULDBLOCK, "请等另一个程序保存完这个文件"},
    };
    for (const way& w : ways)
        if (error == w.error)
            return QString::fromUtf8(w.text);
    return QStringLiteral("请先检查这个文件和它所在的文件夹");
}

} // namespace

namespace {

// The first slot a stable sort by issue would move, or n + 1 when the records are in order. The
// records before the first descent are in order; of them, those not above the smallest issue
// after it keep their places.
int32_t first_moved_by_sort(const std::vector<tdrawrec>& records, int32_t n)
{
    int32_t descent = 1;
    while (descent < n && records[size_t(descent)].f[0] <= records[size_t(descent) + 1].f[0])
        ++descent;
    if (descent >= n)
        return n + 1;
    int32_t smallest = records[size_t(descent) + 1].f[0];
    for (int32_t k = descent + 2; k <= n; ++k)
        smallest = std::min(smallest, records[size_t(k)].f[0]);
    int32_t first = 1;
    while (records[size_t(first)].f[0] <= smallest)
        ++first;
    return first;
}

} // namespace

bool t_s_dm::post()
{
    if (!check_writable()) {
        save_failed();
        return false;
    }
    ++changes_;
    if (undo_.active)
        keep_from(first_moved_by_sort(records, count));
    // Stable: draws of equal issue keep the order in which they were stored.
    std::stable_sort(records.begin() + 1, records.begin() + 1 + count,
                     [](const tdrawrec& a, const tdrawrec& b) { return a.f[0] < b.f[0]; });
    state = st_browse;
    if (!write_file()) {
        save_failed();
        return false;
    }
    save_done();
    return true;
}

bool t_s_dm::write_file()
{
    // A store without a file (the combination tab's holding store) lives in memory only.
    if (filename.isEmpty())
        return true;
    // Written beside the old file and renamed over it, so a failed write keeps the history; and
    // never over a file that could not be read, whichever command got this far.
    const platform::save_result saved = draw_file(filename).save(encode_records(records.data() + 1, count));
    if (saved.ok())
        return true;
    const QString refusal = QStringLiteral("无法保存数据文件“") + filename + QStringLiteral("”：") + saved.text;
    // The other faults say themselves what was kept and what to do.
    if (saved.fault != platform::save_fault::write_failed) {
        platform::show_message(unsaved.what.isEmpty() ? refusal : refusal + QStringLiteral("。") + unsaved.what + u'。');
        return false;
    }
    platform::show_message(refusal + QStringLiteral("。开奖数据没有改动，") +
                           (unsaved.what.isEmpty() ? QStringLiteral("这次的改动没有保存") : unsaved.what) +
                           QStringLiteral("。") + write_way_out(saved.error) + QStringLiteral("，然后") +
                           (unsaved.again.isEmpty() ? QStringLiteral("再做一次这个操作") : unsaved.again) +
                           QStringLiteral("。"));
    return false;
}

bool t_s_dm::del()
{
    if (!check_writable()) {
        save_failed();
        return false;
    }
    if (count == 0 || current < 1 || current > count) {
        state = st_browse;
        return true;
    }
    if (count == 1) {
        setrecordcount(0);
        bofflag = true;
        eofflag = true;
    } else if (current == count) {
        setrecordcount(count - 1);  // moves the cursor onto the new last record
    } else {
        // The slot of the old last record keeps its copy: slots beyond the count keep what they held.
        keep_from(current);
        std::copy(records.begin() + current + 1, records.begin() + count + 1, records.begin() + current);
        setrecordcount(count - 1);
    }
    return post();
}

void t_s_dm::keep_from(int32_t slot)
{
    if (undo_.active && slot < undo_.floor)
        undo_.active->keep_from(slot);
}

void t_s_dm::save_failed()
{
    if (undo_.active)
        undo_.active->restore();
}

void t_s_dm::save_done()
{
    if (undo_.active)
        undo_.active->take_base();
}

store_undo::store_undo(t_s_dm& s) : s_(s), owner_(s.undo_.active == nullptr), uncaught_(std::uncaught_exceptions())
{
    // A command run inside another's is covered by the outer record.
    if (!owner_)
        return;
    s_.undo_.active = this;
    take_base();
}

store_undo::~store_undo()
{
    if (!owner_)
        return;
    if (std::uncaught_exceptions() > uncaught_)
        restore();
    s_.undo_.active = nullptr;
    s_.undo_.floor = 0;
}

void store_undo::take_base()
{
    kept_.clear();
    capacity_ = s_.capacity_;
    count_ = s_.count;
    cursor_ = cursor_state::of(s_);
    // Slots at or above the capacity are zero: nothing to keep of them.
    s_.undo_.floor = capacity_;
    s_.check_invariants();
}

void store_undo::keep_from(int32_t slot)
{
    slot = std::max(slot, 0);
    const int32_t floor = s_.undo_.floor;
    if (slot >= floor)
        return;
    kept_.insert(kept_.begin(), s_.records.begin() + slot, s_.records.begin() + floor);
    s_.undo_.floor = slot;
    VZ_CHECK(kept_.size() == size_t(capacity_ - slot), "the undo record keeps every slot from its floor to the capacity it began with");
}

void store_undo::restore()
{
    // Whatever the command wrote at or above the old capacity was zero before it.
    if (s_.capacity_ > capacity_)
        std::fill(s_.records.begin() + capacity_, s_.records.begin() + s_.capacity_, tdrawrec{});
    std::copy(kept_.begin(), kept_.end(), s_.records.begin() + s_.undo_.floor);
    s_.capacity_ = capacity_;
    s_.count = count_;
    cursor_.put(s_);
    ++s_.changes_;
    s_.check_invariants();
}

void t_s_dm::check_invariants() const
{
    VZ_CHECK(capacity_ >= capacity_step && capacity_ % capacity_step == 0, "the capacity is a whole number of steps");
    VZ_CHECK(count >= 0 && count + 1 <= capacity_, "the capacity leaves the last record its spare slot");
    VZ_CHECK(records.size() >= size_t(capacity_), "the records are never shorter than the capacity");
    VZ_CHECK(std::all_of(records.begin() + capacity_, records.end(), [](const tdrawrec& r) { return r == tdrawrec{}; }),
             "the slots at or above the capacity are zero, so growing over them needs no clearing");
    VZ_CHECK(undo_.active ? undo_.floor >= 0 && undo_.floor <= capacity_ : undo_.floor == 0,
             "the undo floor lies within the capacity while a command runs, at zero otherwise");
}
