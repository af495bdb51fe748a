#pragma once
// The process-wide state every screen shares, filled by the shell at start-up and used from the
// GUI thread only. Units that add shared state declare it here, so it has one home.
#include "core/lists.h"
#include "core/u_s_dm.h"
#include "core/vocabulary.h"
#include "core/zones.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

extern t_s_dm dm;       // the draw store of the current lottery type
extern t_s_dm dm_hold;  // file-less store of the draws after a chosen issue (combination tab)
extern QString exe_dir; // the program folder, with a trailing '/'

// Pools of the current lottery type.
extern int32_t red_min, red_max, blue_min, blue_max;
extern bool has_blue;

// Zone bounds of the main pool 1..red_max for 2 to 15 zones (init_zones).
extern zone_bounds zones2, zones3, zones4, zones5, zones6, zones7, zones8, zones9, zones10, zones11,
    zones12, zones13, zones14, zones15;

// The one value grouping the omission grids share, and which grid built it last
// (0 the trend window's tables, 1 the indicator window's omission distribution).
extern tnumgroups num_groups;
extern uint8_t groups_owner;

// Cold/hot settings (settings store values qs, coldcs, hotcs, f_qs, f_coldcs, f_hotcs).
extern int32_t red_qs, red_coldcs, red_hotcs, blue_qs, blue_coldcs, blue_hotcs;

// Cold, warm and hot numbers of the latest draw (filled after the main window is shown).
extern tseqlist cold_reds, warm_reds, hot_reds, cold_blues, warm_blues, hot_blues;

// The seven numbers of the latest draw: copied at start-up, and again after a type switch, the
// draw database window and a download, so it always describes the current store.
extern std::array<int32_t, 7> latest_draw;

// Copies fields 1..7 of the last real draw of `s` into latest_draw (a trailing prediction or
// candidate row is passed over); zeros when the store holds none. The cursor does not move.
void refresh_latest_draw(const t_s_dm& s = dm);

// The indicator being analysed or value-picked: a built-in code, or a formula with the code empty.
extern QString cur_zb_code;
extern QString cur_zb_formula;

// Name and range of the last indicator code looked up (set_zb_info), or of the last value chart.
extern tsetaccostr zb_info;

// Ball pictures pic\pic1.bmp .. pic\pic4.bmp.
extern QImage pic1, pic2, pic3, pic4;

extern int32_t screen_width, screen_height;

// Determinant arrangements: the cell in row i and column j (from 0) of a c-column layout holds
// the number at index i * c + j. `hns_cells` is the trend window's current order (99 marks an
// empty cell); `hns_filter_cells` is the order every determinant code reads, 1 to 100 from
// start-up on until the trend window exports its order.
extern std::array<uint8_t, 100> hns_cells;
extern std::array<uint8_t, 100> hns_filter_cells;

// The shared formula evaluator most screens use (core/formula.h).
class tgs;
extern tgs main_gs;

// A lottery type: its name, the largest main and special numbers, whether it draws a special one.
struct tcpstyle {
    QString name;
    uint8_t maxred = 0;
    uint8_t maxblue = 0;
    uint8_t hasblue = 0;
};

constexpr int cpstyle_count = 11;  // type 0 is the built-in one, 1..10 the user's
extern std::array<tcpstyle, cpstyle_count> cpstyles;
extern uint8_t cur_cpstyle;    // the current type
extern uint8_t start_cpstyle;  // the type opened at start-up

// One component of the indicator property table: a block of `classes` columns starting after
// grid column `firstcol`.
struct tzj_list_items {
    QString name;
    uint8_t classes = 0;
    uint8_t firstcol = 0;
};

struct tzbpxz_zj1 {
    std::array<tzj_list_items, 50> items;
    uint8_t count = 0;
};

// The components the property table shows, in display order; kept for the program's run.
extern tzbpxz_zj1 zbpxz_zj1;

// Ten schemes of kill or fixed-number formulas, scheme-major and 1-based: formula n (1..P) of
// scheme s (1..10) is element (s - 1) * P + n. Element 0 is not used.
struct tscheme_store {
    static constexpr int32_t schemes = 10;

    explicit tscheme_store(int32_t per_scheme) : per_scheme(per_scheme), items(size_t(schemes * per_scheme + 1)) {}

    int32_t size() const { return schemes * per_scheme; }
    QString& operator[](int32_t i) { return items[size_t(i)]; }
    const QString& operator[](int32_t i) const { return items[size_t(i)]; }
    QString& formula(int32_t scheme, int32_t n) { return items[size_t((scheme - 1) * per_scheme + n)]; }
    const QString& formula(int32_t scheme, int32_t n) const { return items[size_t((scheme - 1) * per_scheme + n)]; }
    void clear() { std::fill(items.begin(), items.end(), QString()); }

    const int32_t per_scheme;
    std::vector<QString> items;
};

// The schemes of the kill and fixed-number page: red kill, special kill, red fixed, special
// fixed (read from the current type's scheme files) and the self-defined kill schemes of the
// last loaded ".scs" file, which outlive a change of lottery type.
extern tscheme_store hmsh_gs, lmsh_gs, hmtd_gs, fqtd_gs, selfsh_gs;
