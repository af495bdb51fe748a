#pragma once
// Features of one draw: each routine values its indicator code at the current draw of the store
// it is given. They read only the store and the shared settings (red_max, the zones, the cold/hot
// settings), so several stores can be evaluated at once on copies of the history. Routines that
// look at earlier draws leave the cursor on the draw it was on.
#include "core/shared_state.h"
#include "core/u_s_dm.h"

#include <QString>
#include <QStringView>
#include <span>

// A draw feature evaluated at the current draw of the store it is given.
using feature_fn = int32_t (*)(t_s_dm& s);

// The routine of a built-in feature code ("z_hz" …), or nullptr when the code has none.
feature_fn find_feature(QStringView code);

struct feature_entry {
    QStringView code;
    feature_fn fn;
};
// Every feature routine with its code.
std::span<const feature_entry> feature_table();

// 1 counts as prime, 0 and negative numbers do not.
bool is_prime(int32_t n);

// Positions and the special number.
int32_t zb_z_num1(t_s_dm& s = dm);
int32_t zb_z_num2(t_s_dm& s = dm);
int32_t zb_z_num3(t_s_dm& s = dm);
int32_t zb_z_num4(t_s_dm& s = dm);
int32_t zb_z_num5(t_s_dm& s = dm);
int32_t zb_z_num6(t_s_dm& s = dm);
int32_t zb_z_num7(t_s_dm& s = dm);  // the seventh drawn number lives in the special-number field
int32_t zb_f_num1(t_s_dm& s = dm);

// Sums.
int32_t zb_z_hz(t_s_dm& s = dm);
int32_t zb_z_hw(t_s_dm& s = dm);
int32_t zb_z_wh(t_s_dm& s = dm);
int32_t zb_z_jshe(t_s_dm& s = dm);
int32_t zb_z_oshe(t_s_dm& s = dm);
int32_t zb_z_zshe(t_s_dm& s = dm);
int32_t zb_z_hshe(t_s_dm& s = dm);
int32_t zb_z_dxqdshe(t_s_dm& s = dm);
int32_t zb_z_dxqxshe(t_s_dm& s = dm);
int32_t zb_z_dzxqxshe(t_s_dm& s = dm);
int32_t zb_z_dzxqzshe(t_s_dm& s = dm);
int32_t zb_z_dzxqdshe(t_s_dm& s = dm);
int32_t zb_z_c3yshe(t_s_dm& s = dm);
int32_t zb_z_c4yshe(t_s_dm& s = dm);
int32_t zb_z_c5yshe(t_s_dm& s = dm);
int32_t zb_z_0lhe(t_s_dm& s = dm);
int32_t zb_z_1lhe(t_s_dm& s = dm);
int32_t zb_z_2lhe(t_s_dm& s = dm);
int32_t zb_z_gwhe(t_s_dm& s = dm);

// Sums by size class: small is 1 .. red_max div 2, big the rest of the pool.
int32_t zb_z_xjhe(t_s_dm& s = dm);
int32_t zb_z_djhe(t_s_dm& s = dm);
int32_t zb_z_xohe(t_s_dm& s = dm);
int32_t zb_z_dohe(t_s_dm& s = dm);
int32_t zb_z_xzhe(t_s_dm& s = dm);
int32_t zb_z_dzhe(t_s_dm& s = dm);
int32_t zb_z_xhhe(t_s_dm& s = dm);
int32_t zb_z_dhhe(t_s_dm& s = dm);

// Shapes.
int32_t zb_z_aver(t_s_dm& s = dm);
int32_t zb_z_dsgs(t_s_dm& s = dm);
int32_t zb_z_jsgs(t_s_dm& s = dm);
int32_t zb_z_zsgs(t_s_dm& s = dm);
int32_t zb_z_cmgs(t_s_dm& s = dm);
int32_t zb_z_wzgs(t_s_dm& s = dm);
int32_t zb_z_lmzs(t_s_dm& s = dm);
int32_t zb_z_nmzs(t_s_dm& s = dm);
int32_t zb_z_ac(t_s_dm& s = dm);
int32_t zb_z_zdjj(t_s_dm& s = dm);
int32_t zb_z_zxjj(t_s_dm& s = dm);
int32_t zb_z_jjgs(t_s_dm& s = dm);
int32_t zb_z_gwgs(t_s_dm& s = dm);
int32_t zb_z_jhlx(t_s_dm& s = dm);
int32_t zb_z_ohlx(t_s_dm& s = dm);
int32_t zb_z_zhlx(t_s_dm& s = dm);
int32_t zb_z_hhlx(t_s_dm& s = dm);
int32_t zb_z_maxlh(t_s_dm& s = dm);
int32_t zb_z_pd(t_s_dm& s = dm);
int32_t zb_z_sd(t_s_dm& s = dm);

// Remainder counts.
int32_t zb_z_c3y0(t_s_dm& s = dm);
int32_t zb_z_c3y1(t_s_dm& s = dm);
int32_t zb_z_c3y2(t_s_dm& s = dm);
int32_t zb_z_c4y0(t_s_dm& s = dm);
int32_t zb_z_c4y1(t_s_dm& s = dm);
int32_t zb_z_c4y2(t_s_dm& s = dm);
int32_t zb_z_c4y3(t_s_dm& s = dm);
int32_t zb_z_c5y0(t_s_dm& s = dm);
int32_t zb_z_c5y1(t_s_dm& s = dm);
int32_t zb_z_c5y2(t_s_dm& s = dm);
int32_t zb_z_c5y3(t_s_dm& s = dm);
int32_t zb_z_c5y4(t_s_dm& s = dm);

// Counts in the three zones of zones3.
int32_t zb_z_3fq_1qgs(t_s_dm& s = dm);
int32_t zb_z_3fq_2qgs(t_s_dm& s = dm);
int32_t zb_z_3fq_3qgs(t_s_dm& s = dm);

// Cold, warm and hot numbers of the draw, counted over the red_qs draws before it.
int32_t zb_z_lwr_lmgs(t_s_dm& s = dm);
int32_t zb_z_lwr_wmgs(t_s_dm& s = dm);
int32_t zb_z_lwr_rmgs(t_s_dm& s = dm);

// Omissions: draws back to the number's previous appearance in any position.
int32_t zb_z_ylhz(t_s_dm& s = dm);
int32_t zb_z_num1yl_toall(t_s_dm& s = dm);
int32_t zb_z_num2yl_toall(t_s_dm& s = dm);
int32_t zb_z_num3yl_toall(t_s_dm& s = dm);
int32_t zb_z_num4yl_toall(t_s_dm& s = dm);
int32_t zb_z_num5yl_toall(t_s_dm& s = dm);
int32_t zb_z_num6yl_toall(t_s_dm& s = dm);

// The current draw described for the trend tables, numbers as two digits.
// Runs of consecutive numbers: "01,02,03 | 15,16"; empty without a run.
QString lh_text(t_s_dm& s = dm);
// Numbers one away from a number of the previous draw (the draw itself at the first draw),
// each followed by ",".
QString nh_text(t_s_dm& s = dm);
// Groups sharing a last digit, each headed by its smallest number: "03,13,23 | 24,34".
QString tw_text(t_s_dm& s = dm);
