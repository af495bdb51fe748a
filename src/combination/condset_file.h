#pragma once
// The condition-set file (".zh"): 1200 fixed records of 8401 bytes, one per condition slot, no
// header. The combination tab keeps an image of the whole file for its lifetime; a save updates
// the fields of each slot that the slot's kind uses and writes the whole image, a load checks a
// file whole, copies it into the image and hands back what the panel is to show. Fields a save
// does not touch keep what the image last held, so loading a file and saving it unchanged gives
// the same bytes.
//
// No widgets: the tab turns its controls into a `condset_panel` and back.
#include "combination/cond_rows.h"
#include "core/zeroed_array.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the record layout is little-endian");

#pragma pack(push, 1)
struct tglcondrec {
    char gs[201];         // GBK formula of a custom-indicator entry, NUL-terminated
    int32_t zbcount;      // slot 800: number of custom-indicator entries
    int32_t enabled;      // 0 off, -1 on
    int32_t group[41];    // [0] count, [1..40] members; flags of 940/941; total tolerance of 945
    int32_t qz[2002];     // [0] count, [1..] values
    double lo;            // range low end; list count of slots 951 and 1151
    double hi;            // range high end; same-tail-once flag of a tail condition
    int32_t rc;           // tolerance: 0 off, -1 on
};
#pragma pack(pop)
static_assert(sizeof(tglcondrec) == 8401);

namespace condset {

constexpr int32_t slot_count = 1200;
constexpr int64_t file_size = int64_t(slot_count) * int64_t(sizeof(tglcondrec));  // 10,081,200

constexpr int32_t selfzb_head = 800;   // custom-indicator entries at 801..900
constexpr int32_t kx_slot = 940;
constexpr int32_t dm_slot = 941;
constexpr int32_t nothistory_slot = 942;
constexpr int32_t notequaldist_slot = 943;
constexpr int32_t specnext_slot = 944;
constexpr int32_t rcnum_slot = 945;
constexpr int32_t selfcond_head = 950;  // number groups at 951..1150
constexpr int32_t wsset_head = 1150;    // tail groups at 1151..1170
constexpr int32_t max_selfzb = 100;
constexpr int32_t max_selfcond = 200;
constexpr int32_t max_wsset = 20;
constexpr int32_t max_members = 40;
constexpr int32_t max_values = 2001;
constexpr int32_t formula_room = 200;  // bytes of GBK text before the NUL
constexpr int32_t main_room = 80;

// One standard row (slots 1..121) as the panel shows it.
struct row_state {
    bool enabled = false;
    bool rc = false;
    std::vector<int32_t> values;  // list rows
    int32_t lo = 0, hi = 0;       // the range rows 35 and 36
    bool operator==(const row_state&) const = default;
};

// An entry of one of the three user lists: a custom indicator (formula, values), a number group
// (members, allowed hit counts) or a tail group (digits, allowed counts, once-per-tail flag).
struct entry_state {
    QString gs;
    std::vector<int32_t> members;
    std::vector<int32_t> values;
    bool rc = false;
    bool onlyone = false;
    bool operator==(const entry_state&) const = default;
};

// Everything of the red panel that a condition-set file holds.
struct panel {
    std::array<row_state, cond_slot_limit> rows{};
    bool selfzb_on = false, selfcond_on = false, wsset_on = false;
    std::vector<entry_state> selfzb, selfcond, wsset;
    std::array<bool, main_room + 1> kx{}, dm{};  // 1..red_max
    bool nothistory = false, notequaldist = false, specnext = false;
    bool rcnumlimit = false;
    int32_t rc_from = 0, rc_to = 0;
    bool operator==(const panel&) const = default;
};

// The 1200 records, zero when made.
class image {
public:
    image();
    tglcondrec& slot(int32_t k) { return recs_[size_t(k - 1)]; }
    const tglcondrec& slot(int32_t k) const { return recs_[size_t(k - 1)]; }
    QByteArray bytes() const;
    // The first 1200 records of `file` (bytes after them ignored); the caller has checked it.
    void assign(const QByteArray& file);

private:
    // Ten megabytes the system zeroes as they are first touched: the combination tab holds one
    // image from start-up on, and most of its records are never written.
    zeroed_array<tglcondrec> recs_;
};

// ".zh" appended unless the name holds ".zh" anywhere (case-sensitive): "a.ZH" -> "a.ZH.zh".
QString complete_name(const QString& name);

// The GBK bytes of a formula; empty with `fits` false when it needs more than 200 bytes.
QByteArray formula_bytes(const QString& formula, bool& fits);

// Updates every slot's fields from the panel, as its kind asks (`red_max` main numbers in
// 940/941). A formula longer than 200 GBK bytes is cut to fit (the lists refuse longer ones).
void write_panel(image& img, const panel& p, int32_t red_max);

// Why `file` is no condition-set file this program can apply, or empty when every field the
// reader uses is within the format's limits. Only the first 1200 records are looked at.
QString check_file(const QByteArray& file);

// What the panel shows after reading an image (`red_max` main numbers from 940/941).
// `notequaldist` / `specnext` follow their slots; everything the file does not enable is off.
panel read_panel(const image& img, int32_t red_max);

// Loads `path` whole and checks it; on success the image takes it and `out` receives the panel.
// Otherwise a message naming the file, and neither the image nor `out` changes.
QString load_file(const QString& path, image& img, panel& out, int32_t red_max);

// The list-box lines the reader writes for its entries.
QString selfzb_read_line(const entry_state& e);
QString selfcond_read_line(const entry_state& e);
QString wsset_read_line(const entry_state& e);

} // namespace condset

// The ring of the last five condition snapshots: which of the files "hfset0.zh".."hfset4.zh" is
// current and how many steps back remain.
class tjlq {
public:
    int32_t head = -1;  // slot of the oldest snapshot, -1 before the first
    int32_t cur = -1;   // slot of the current snapshot, -1 before the first
    int32_t steps = 0;  // 0..4 steps back available

    // A new snapshot slot; the caller then writes the file of `cur`.
    void push();
    // One step back; the caller tests isempty first, then reads the file of `cur`.
    void back();
    bool isempty() const { return steps == 0; }
};
