#pragma once
#include "platform/file_store.h"

#include <QString>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// One draw: 21 signed 32-bit fields addressed by index. The draw file stores them as
// 84-byte little-endian records, no header.
struct tdrawrec {
    static constexpr int issue = 0;
    static constexpr int red1 = 1;   // red1..red6 are indexes 1..6, ascending numbers
    static constexpr int red6 = 6;
    static constexpr int blue = 7;
    static constexpr int mark = 8;
    static constexpr int spare9 = 9;
    static constexpr int value = 10;
    static constexpr int value2 = 11;
    static constexpr int value_yl = 12;
    static constexpr int value_ylzf = 13;
    static constexpr int field_count = 21;
    static constexpr int byte_size = 84;

    std::array<int32_t, field_count> f{};

    int32_t& operator[](int i) { return f[size_t(i)]; }
    int32_t operator[](int i) const { return f[size_t(i)]; }
    bool operator==(const tdrawrec&) const = default;
};
static_assert(sizeof(tdrawrec) == tdrawrec::byte_size, "a draw record is 84 bytes in memory and on disk");

// Reserved issues of pseudo draws.
constexpr int32_t prediction_issue = 9999999;
constexpr int32_t candidate_issue = 9999998;
constexpr bool is_pseudo_issue(int32_t issue) { return issue == prediction_issue || issue == candidate_issue; }

// The record a new draw file starts with: issue 2008001, fields 1..10 holding 1..10.
tdrawrec default_drawrec();

class store_undo;

// What a save that does not happen leaves undone, in words for the refusal the user reads.
struct unsaved_change {
    QString what;   // what stays as the file has it ("预测区没有清除，它仍留在数据文件中")
    QString again;  // how the user gets it done once the way out is taken ("重新启动程序")
};

// The draw history of one lottery type in memory, in issue order, with one shared cursor.
//
// Slots beyond the count keep what they last held (the combination tab relies on that when it
// appends and drops its candidate draw). The capacity is a multiple of 1000 that grows by steps
// of 1000 and shrinks one step per change of count; a slot a shrink drops reads as zero when the
// count grows over it again. The memory behind the slots is never given back, so an append/drop
// cycle costs nothing at any count.
class t_s_dm {
public:
    enum : uint8_t { st_edit = 0, st_key = 1, st_browse = 2 };
    static constexpr int32_t capacity_step = 1000;

    t_s_dm();
    // A store holding the draws of `from` (every slot below its capacity, and its count) and
    // nothing else: no file, no undo record, the cursor on nothing. It reads only those slots and
    // the count and capacity of `from`, so another thread may go on moving the cursor of `from`
    // meanwhile, as long as nothing changes its draws.
    static t_s_dm copy_of_draws(const t_s_dm& from);

    void setfilename(const QString& name) { filename = name; }
    QString getfilename() const { return filename; }
    // Loads the draw file in file order (a missing file is first created with the default
    // record). False, with the store unchanged, when the file can neither be found nor
    // created, or cannot be read: among others when it is larger than file_max_bytes, or there
    // is no memory for its records. The file is read straight into the records, so it is held
    // in memory once. It shows nothing: a file it could not create leaves why in create_refused.
    bool open();
    // Why the last open could not create the missing file (ok: it did not try, or it made it).
    platform::save_result create_refused;
    // The largest draw file taken: some 12.7 million draws, far beyond any history, and memory
    // a small machine has to spare.
    static constexpr qint64 file_max_bytes = qint64(1) << 30;
    // Why the store may not be saved: its file exists but could not be read at an open and has
    // not been read since. Writing the store then would put what memory holds in place of a
    // history nobody has seen, so post and del refuse. Empty otherwise (and for a store without
    // a file).
    QString unread_reason() const;
    // Whether the store may be saved (file_store::before_save). A file known unreadable, or one
    // changed by another program since the store read it, is read again first: the store takes
    // what it holds, every window is told to count anew, the user hears once that the history was
    // read again, and the answer is no, so the command is not carried out on what memory held.
    // While it cannot be read the user is told which file, why, and the way out for that reason.
    // A file gone since it was read is no reason to stop: the save writes the history anew from
    // memory. A command asks before it changes anything (save_change does it for the command).
    bool check_writable();

    int32_t recordcount() const { return count; }
    void setrecordcount(int32_t n);
    int32_t recno() const { return current; }
    void setrecno(int32_t n)
    {
        if (n >= 1 && n <= count) {
            current = n;
            bofflag = false;
            eofflag = false;
        }
    }
    bool isempty() const { return count == 0; }
    // Goes up with every open, post, delete and change of count, so a window that counted from
    // the store can tell on its next showing whether what it shows is still the store's.
    uint64_t changes() const { return changes_; }

    // Field i of the current record; no bounds checks on the hot path beyond the index.
    int32_t fieldvalue(int i) const { return records[size_t(current)][i]; }
    // Edit state writes the current record, key state sets the search key, browse state
    // refuses with a message and changes nothing.
    void setfieldvalue(int i, int32_t v)
    {
        // A slot below the undo floor is first kept by the command's undo record (slow path).
        if (state == st_edit && current < capacity_ && current >= undo_.floor)
            records[size_t(current)][i] = v;
        else
            setfieldvalue_slow(i, v);
    }

    void edit() { state = st_edit; }
    void setkey() { state = st_key; }
    // Binary search on the key field (key state only). When the current record already holds
    // the key the cursor stays on it, else it goes to the last record holding it, so a forward
    // scan over repeated issues is never sent back to a record it has passed.
    bool gotokey();
    void append();
    // Sorts by issue and rewrites the file; false (and the user told) when the write failed or
    // was refused (check_writable). Inside a store_undo scope a false answer also puts the store
    // back as it was when the scope began (or at its last successful save), so memory never holds
    // a change the file lacks.
    bool post();
    // Removes the current record, then posts; refused like post, before anything is removed.
    bool del();

    // Back on a remembered draw, leaving the store as the remember/restore idiom does (key state,
    // the key on that issue, both flags clear), but by record number, so a repeated issue cannot
    // put the cursor on its twin.
    void return_to(int32_t recno, int32_t issue)
    {
        state = st_key;
        keyfield = tdrawrec::issue;
        keyvalue = issue;
        setrecno(recno);
    }

    void first()
    {
        setrecno(1);
        bofflag = true;
        eofflag = false;
    }
    void last()
    {
        setrecno(count);
        eofflag = true;
        bofflag = false;
    }
    void next()
    {
        if (current < count) {
            ++current;
            eofflag = false;
        } else {
            eofflag = true;
        }
        bofflag = false;
    }
    void prior()
    {
        if (current >= 2) {
            --current;
            bofflag = false;
        } else {
            bofflag = true;
        }
        eofflag = false;
    }
    // Moves n records, clamped to the first and last; returns the distance actually moved
    // (moveby(-1) returns -1 exactly when there is a previous record).
    int32_t moveby(int32_t n)
    {
        bofflag = false;
        eofflag = false;
        const int32_t old = current;
        const int64_t target = int64_t(current) + n;
        if (target <= 0) {
            setrecno(1);
            bofflag = true;
            return 1 - old;
        }
        if (target > count) {
            setrecno(count);
            eofflag = true;
            return count - old;
        }
        current = int32_t(target);
        return n;
    }
    bool bof() const { return bofflag; }
    bool eof() const { return eofflag; }

    // Direct record access for readers that walk many draws (1-based, 1..count).
    const tdrawrec& record(int32_t n) const { return records[size_t(n)]; }
    tdrawrec& record(int32_t n) { return records[size_t(n)]; }
    int32_t capacity() const { return capacity_; }

    // The data members the rest of the system reads by name.
    std::vector<tdrawrec> records;  // slot 0 unused; never shorter than capacity()
    uint8_t state = st_browse;
    bool bofflag = true;
    bool eofflag = true;
    QString filename;
    // Set for the length of a command by unsaved_change_scope; empty, a refusal says that the
    // change was not saved and asks for the command again.
    unsaved_change unsaved;
    int32_t count = 0;
    int32_t current = 0;
    int32_t keyfield = 0;
    int32_t keyvalue = 0;

private:
    friend class store_undo;
    struct without_slots {};
    explicit t_s_dm(without_slots) {}
    void setfieldvalue_slow(int i, int32_t v);
    bool write_file();
    // Slots from `slot` on are about to be written by something other than setfieldvalue.
    void keep_from(int32_t slot);
    // The undo record's answer to a save that did not happen (restore) or did (a new base).
    void save_failed();
    void save_done();
    // The rules every change of the records keeps (see checks.h; nothing in a Release build).
    void check_invariants() const;

    // The undo record of the command in progress, and the lowest slot it has kept (slots from
    // there on may be written freely). Not copied with the store: a copy is no command's store.
    struct undo_link {
        store_undo* active = nullptr;
        int32_t floor = 0;
        undo_link() = default;
        undo_link(const undo_link&) {}
        undo_link& operator=(const undo_link&) { return *this; }
    };

    int32_t capacity_ = capacity_step;
    uint64_t changes_ = 0;
    undo_link undo_;
};

// Where the cursor of a store stands: the record, both flags, the state and a pending key.
struct cursor_state {
    int32_t current = 0, keyfield = 0, keyvalue = 0;
    bool bof = true, eof = true;
    uint8_t state = t_s_dm::st_browse;

    static cursor_state of(const t_s_dm& s) { return {s.current, s.keyfield, s.keyvalue, s.bofflag, s.eofflag, s.state}; }
    void put(t_s_dm& s) const
    {
        s.current = current;
        s.keyfield = keyfield;
        s.keyvalue = keyvalue;
        s.bofflag = bof;
        s.eofflag = eof;
        s.state = state;
    }
};

// The undo record of one command on a store: taken before the command changes anything, it keeps
// the cursor, the state, the count and, as the command goes, the old content of every slot the
// command is about to overwrite (from the lowest such slot to the capacity: an append keeps
// only the slots behind the count, a sort only from the first record it moves). A save that is
// refused or fails puts all of it back, so memory holds what the file holds; a save that succeeds
// starts a new record. An error passing out of the scope puts the store back as well. Dropped
// with the scope: no second copy of the history outlives a command. The changes counter still
// goes up on a putting back, so a window that counted meanwhile counts again.
class store_undo {
public:
    explicit store_undo(t_s_dm& s);
    ~store_undo();
    store_undo(const store_undo&) = delete;
    store_undo& operator=(const store_undo&) = delete;

private:
    friend class t_s_dm;
    void take_base();
    void keep_from(int32_t slot);
    void restore();

    t_s_dm& s_;
    bool owner_;
    int uncaught_;
    std::vector<tdrawrec> kept_;  // slots floor .. capacity_-1 as they were
    int32_t capacity_ = 0, count_ = 0;
    cursor_state cursor_;
};

// Names, for the length of a scope, what the command in progress would save, so its refusal says
// what stays undone; a command run inside another's keeps the outer words, which know more.
class unsaved_change_scope {
public:
    unsaved_change_scope(t_s_dm& s, unsaved_change words) : s_(s), set_(s.unsaved.what.isEmpty())
    {
        if (set_)
            s_.unsaved = std::move(words);
    }
    ~unsaved_change_scope()
    {
        if (set_)
            s_.unsaved = {};
    }
    unsaved_change_scope(const unsaved_change_scope&) = delete;
    unsaved_change_scope& operator=(const unsaved_change_scope&) = delete;

private:
    t_s_dm& s_;
    bool set_;
};

// Position of the newest real draw (0 when there is none): the pseudo draws sort after every
// real one.
inline int32_t newest_real_draw(const t_s_dm& store)
{
    int32_t p = store.recordcount();
    while (p >= 1 && is_pseudo_issue(store.record(p)[tdrawrec::issue]))
        --p;
    return p;
}

// Leaves the store exactly as it was found when the scope ends, also when a platform error
// passes through: the record, both flags, the state and a pending key. Restoring by record
// number rather than by a key search also finds a candidate draw that stands behind the
// prediction row, and a repeated issue cannot put the cursor on its twin.
class cursor_keeper {
public:
    explicit cursor_keeper(t_s_dm& s) : s_(s), cursor_(cursor_state::of(s)) {}
    ~cursor_keeper() { cursor_.put(s_); }
    cursor_keeper(const cursor_keeper&) = delete;
    cursor_keeper& operator=(const cursor_keeper&) = delete;

private:
    t_s_dm& s_;
    cursor_state cursor_;
};
