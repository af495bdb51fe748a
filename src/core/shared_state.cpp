/*
 * Gives the shared globals their storage and start values, which suit a main pool of 1 to 33 until
 * other code overwrites them. The one function here recopies the newest real draw and has to be
 * called again whenever the store's draws change.
 */
#include "core/shared_state.h"
#include "core/formula.h"

t_s_dm dm;
t_s_dm dm_hold;
QString exe_dir;

// The zone bounds below are split over the same 1 to 33, so change both together.
int32_t red_min = 1, red_max = 33, blue_min = 1, blue_max = 16;
bool has_blue = true;

// Ready for the built-in pool before init_zones runs, so nothing reads empty zones.
zone_bounds zones2 = zone_split(2, 1, 33), zones3 = zone_split(3, 1, 33), zones4 = zone_split(4, 1, 33),
            zones5 = zone_split(5, 1, 33), zones6 = zone_split(6, 1, 33), zones7 = zone_split(7, 1, 33),
            zones8 = zone_split(8, 1, 33), zones9 = zone_split(9, 1, 33), zones10 = zone_split(10, 1, 33),
            zones11 = zone_split(11, 1, 33), zones12 = zone_split(12, 1, 33), zones13 = zone_split(13, 1, 33),
            zones14 = zone_split(14, 1, 33), zones15 = zone_split(15, 1, 33);

tnumgroups num_groups;
uint8_t groups_owner = 0;

int32_t red_qs = 30, red_coldcs = 2, red_hotcs = 8, blue_qs = 16, blue_coldcs = 0, blue_hotcs = 2;

tseqlist cold_reds, warm_reds, hot_reds, cold_blues, warm_blues, hot_blues;

std::array<int32_t, 7> latest_draw{};

void refresh_latest_draw(const t_s_dm& s)
{
    // Cleared before the early return, so a store without real draws doesn't leave the previous
    // numbers standing.
    latest_draw.fill(0);
    const int32_t r = newest_real_draw(s);
    if (r < 1)
        return;
    // One byte each, as the pickers have always read them.
    for (int i = 0; i < 7; ++i)
        latest_draw[size_t(i)] = uint8_t(s.record(r)[tdrawrec::red1 + i]);
}

QString cur_zb_code;
QString cur_zb_formula;
tsetaccostr zb_info;

QImage pic1, pic2, pic3, pic4;

int32_t screen_width = 1024, screen_height = 768;

std::array<uint8_t, 100> hns_cells{};
std::array<uint8_t, 100> hns_filter_cells = [] {
    std::array<uint8_t, 100> cells{};
    // Index 23 gets 24, for example.
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = uint8_t(i + 1);
    return cells;
}();

tgs main_gs;

std::array<tcpstyle, cpstyle_count> cpstyles;
uint8_t cur_cpstyle = 0;
uint8_t start_cpstyle = 0;

tzbpxz_zj1 zbpxz_zj1;

// The argument is formulas per scheme: 60 gives 600 usable elements, with scheme 2 starting at 61.
tscheme_store hmsh_gs(60), lmsh_gs(60), hmtd_gs(15), fqtd_gs(10), selfsh_gs(100);
