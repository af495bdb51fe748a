/*
 * Holds a fixed table of codes, each with a display name, a lower limit and an upper limit that
 * may scale with red_max or blue_max, and answers lookups in it. The table stays in its written
 * order, which is what zb_vocabulary hands out; a separate array of row numbers, sorted by code on
 * first use, serves find_zb_code. set_zb_info goes through that lookup and copies the row it finds
 * into the shared zb_info. Upper limits are stored as the parts of a formula, so they are read
 * through zb_code_row::max and not from a single field.
 */
#include "core/vocabulary.h"

#include "core/shared_state.h"

#include <algorithm>
#include <array>

namespace {

// code, name, min, max = fixed + per_red * red_max + per_blue * blue_max [, evaluated]
constexpr zb_code_row vocabulary_rows[] = {
    // Line sums and differences of two positions.
    {u"xh21",           u"线和2_1", 3, 65, 0, 0},
    {u"xh32",           u"线和3_2", 3, 65, 0, 0},
    {u"xh43",           u"线和4_3", 3, 65, 0, 0},
    {u"xh54",           u"线和5_4", 3, 65, 0, 0},
    {u"xh65",           u"线和6_5", 3, 65, 0, 0},
    {u"xh31",           u"线和3_1", 3, 65, 0, 0},
    {u"xh42",           u"线和4_2", 3, 65, 0, 0},
    {u"xh53",           u"线和5_3", 3, 65, 0, 0},
    {u"xh64",           u"线和6_4", 3, 65, 0, 0},
    {u"xh41",           u"线和4_1", 3, 65, 0, 0},
    {u"xh52",           u"线和5_2", 3, 65, 0, 0},
    {u"xh63",           u"线和6_3", 3, 65, 0, 0},
    {u"xh51",           u"线和5_1", 3, 65, 0, 0},
    {u"xh62",           u"线和6_2", 3, 65, 0, 0},
    {u"xh61",           u"线和6_1(极和)", 3, 65, 0, 0},
    {u"xc21",           u"线差2_1", 1, 32, 0, 0},
    {u"xc32",           u"线差3_2", 1, 32, 0, 0},
    {u"xc43",           u"线差4_3", 1, 32, 0, 0},
    {u"xc54",           u"线差5_4", 1, 32, 0, 0},
    {u"xc65",           u"线差6_5", 1, 32, 0, 0},
    {u"xc31",           u"线差3_1", 1, 32, 0, 0},
    {u"xc42",           u"线差4_2", 1, 32, 0, 0},
    {u"xc53",           u"线差5_3", 1, 32, 0, 0},
    {u"xc64",           u"线差6_4", 1, 32, 0, 0},
    {u"xc41",           u"线差4_1", 1, 32, 0, 0},
    {u"xc52",           u"线差5_2", 1, 32, 0, 0},
    {u"xc63",           u"线差6_3", 1, 32, 0, 0},
    {u"xc51",           u"线差5_1", 1, 32, 0, 0},
    {u"xc62",           u"线差6_2", 1, 32, 0, 0},
    {u"xc61",           u"线差6_1(极差)", 1, 32, 0, 0},
    // Special-area shapes.
    {u"f_hz",           u"副区和值", 3, 23, 0, 0, false},
    {u"f_cz",           u"副区差值", 1, 11, 0, 0, false},
    // Their amplitudes.
    {u"xh21zf",         u"线和2_1振幅", 0, 65, 0, 0},
    {u"xh32zf",         u"线和3_2振幅", 0, 65, 0, 0},
    {u"xh43zf",         u"线和4_3振幅", 0, 65, 0, 0},
    {u"xh54zf",         u"线和5_4振幅", 0, 65, 0, 0},
    {u"xh65zf",         u"线和6_5振幅", 0, 65, 0, 0},
    {u"xh31zf",         u"线和3_1振幅", 0, 65, 0, 0},
    {u"xh42zf",         u"线和4_2振幅", 0, 65, 0, 0},
    {u"xh53zf",         u"线和5_3振幅", 0, 65, 0, 0},
    {u"xh64zf",         u"线和6_4振幅", 0, 65, 0, 0},
    {u"xh41zf",         u"线和4_1振幅", 0, 65, 0, 0},
    {u"xh52zf",         u"线和5_2振幅", 0, 65, 0, 0},
    {u"xh63zf",         u"线和6_3振幅", 0, 65, 0, 0},
    {u"xh51zf",         u"线和5_1振幅", 0, 65, 0, 0},
    {u"xh62zf",         u"线和6_2振幅", 0, 65, 0, 0},
    {u"xh61zf",         u"线和6_1(极和)振幅", 0, 65, 0, 0},
    {u"xc21zf",         u"线差2_1振幅", 0, 32, 0, 0},
    {u"xc32zf",         u"线差3_2振幅", 0, 32, 0, 0},
    {u"xc43zf",         u"线差4_3振幅", 0, 32, 0, 0},
    {u"xc54zf",         u"线差5_4振幅", 0, 32, 0, 0},
    {u"xc65zf",         u"线差6_5振幅", 0, 32, 0, 0},
    {u"xc31zf",         u"线差3_1振幅", 0, 32, 0, 0},
    {u"xc42zf",         u"线差4_2振幅", 0, 32, 0, 0},
    {u"xc53zf",         u"线差5_3振幅", 0, 32, 0, 0},
    {u"xc64zf",         u"线差6_4振幅", 0, 32, 0, 0},
    {u"xc41zf",         u"线差4_1振幅", 0, 32, 0, 0},
    {u"xc52zf",         u"线差5_2振幅", 0, 32, 0, 0},
    {u"xc63zf",         u"线差6_3振幅", 0, 32, 0, 0},
    {u"xc51zf",         u"线差5_1振幅", 0, 32, 0, 0},
    {u"xc62zf",         u"线差6_2振幅", 0, 32, 0, 0},
    {u"xc61zf",         u"线差6_1(极差)振幅", 0, 32, 0, 0},
    {u"f_hzzf",         u"副区和值振幅", 0, 23, 0, 0, false},
    {u"f_czzf",         u"副区差值振幅", 0, 11, 0, 0, false},
    // Sums of the main numbers.
    {u"z_hz",           u"主区和值", 30, 180, 0, 0},
    {u"z_hw",           u"主区和尾", 0, 9, 0, 0},
    {u"z_wh",           u"主区尾和", 5, 60, 0, 0},
    {u"z_jshe",         u"主区奇数和", 0, 150, 0, 0},
    {u"z_oshe",         u"主区偶数和", 0, 140, 0, 0},
    {u"z_zshe",         u"主区质数和", 0, 150, 0, 0},
    {u"z_hshe",         u"主区合数和", 0, 160, 0, 0},
    {u"z_dxqdshe",      u"主区大小区大数和", 0, 150, 0, 0},
    {u"z_dxqxshe",      u"主区大小区小数和", 0, 80, 0, 0},
    {u"z_dzxqdshe",     u"主区大中小区大数和", 0, 150, 0, 0},
    {u"z_dzxqzshe",     u"主区大中小区中数和", 0, 120, 0, 0},
    {u"z_dzxqxshe",     u"主区大中小区小数和", 0, 80, 0, 0},
    {u"z_c3yshe",       u"主区除三余数和", 0, 14, 0, 0},
    {u"z_c4yshe",       u"主区除四余数和", 0, 21, 0, 0},
    {u"z_c5yshe",       u"主区除五余数和", 0, 28, 0, 0},
    {u"z_0lhe",         u"主区0路和", 0, 160, 0, 0},
    {u"z_1lhe",         u"主区1路和", 0, 160, 0, 0},
    {u"z_2lhe",         u"主区2路和", 0, 160, 0, 0},
    {u"z_gwhe",         u"高尾和", 0, 50, 0, 0},
    // Sums by size class: small is 1 to red_max div 2.
    {u"z_xjhe",         u"小奇数和值", 0, 0, 6, 0},
    {u"z_djhe",         u"大奇数和值", 0, 0, 6, 0},
    {u"z_xohe",         u"小偶数和值", 0, 0, 6, 0},
    {u"z_dohe",         u"大偶数和值", 0, 0, 6, 0},
    {u"z_xzhe",         u"小质数和值", 0, 0, 6, 0},
    {u"z_dzhe",         u"大质数和值", 0, 0, 6, 0},
    {u"z_xhhe",         u"小合数和值", 0, 0, 6, 0},
    {u"z_dhhe",         u"大合数和值", 0, 0, 6, 0},
    // Amplitudes of the sums.
    {u"z_hzzf",         u"主区和值振幅", 0, 180, 0, 0},
    {u"z_hwzf",         u"主区和尾振幅", 0, 9, 0, 0},
    {u"z_gwgszf",       u"主区高尾个数振幅", 0, 6, 0, 0},
    {u"z_whzf",         u"主区尾和振幅", 0, 60, 0, 0},
    {u"z_jshezf",       u"主区奇数和振幅", 0, 150, 0, 0},
    {u"z_oshezf",       u"主区偶数和振幅", 0, 140, 0, 0},
    {u"z_zshezf",       u"主区质数和振幅", 0, 150, 0, 0},
    {u"z_hshezf",       u"主区合数和振幅", 0, 160, 0, 0},
    {u"z_dxqdshezf",    u"主区大小区大数和振幅", 0, 150, 0, 0},
    {u"z_dxqxshezf",    u"主区大小区小数和振幅", 0, 80, 0, 0},
    {u"z_dzxqdshezf",   u"主区大中小区大数和振幅", 0, 150, 0, 0},
    {u"z_dzxqzshezf",   u"主区大中小区中数和振幅", 0, 120, 0, 0},
    {u"z_dzxqxshezf",   u"主区大中小区小数和振幅", 0, 80, 0, 0},
    {u"z_c3yshezf",     u"主区除三余数和振幅", 0, 14, 0, 0},
    {u"z_c4yshezf",     u"主区除四余数和振幅", 0, 21, 0, 0},
    {u"z_c5yshezf",     u"主区除五余数和振幅", 0, 28, 0, 0},
    {u"z_0lhezf",       u"主区0路和振幅", 0, 160, 0, 0},
    {u"z_1lhezf",       u"主区1路和振幅", 0, 160, 0, 0},
    {u"z_2lhezf",       u"主区2路和振幅", 0, 160, 0, 0},
    // Positions and their last digits.
    {u"z_num1",         u"红号一", 1, 0, 1, 0},
    {u"z_num2",         u"红号二", 1, 0, 1, 0},
    {u"z_num3",         u"红号三", 1, 0, 1, 0},
    {u"z_num4",         u"红号四", 1, 0, 1, 0},
    {u"z_num5",         u"红号五", 1, 0, 1, 0},
    {u"z_num6",         u"红号六", 1, 0, 1, 0},
    {u"z_num7",         u"红号七", 1, 0, 1, 0},
    {u"z_num1_w",       u"红号一尾数", 0, 9, 0, 0},
    {u"z_num2_w",       u"红号二尾数", 0, 9, 0, 0},
    {u"z_num3_w",       u"红号三尾数", 0, 9, 0, 0},
    {u"z_num4_w",       u"红号四尾数", 0, 9, 0, 0},
    {u"z_num5_w",       u"红号五尾数", 0, 9, 0, 0},
    {u"z_num6_w",       u"红号六尾数", 0, 9, 0, 0},
    // Special number and shape counts.
    {u"f_num1",         u"蓝号", 1, 0, 0, 1},
    {u"f_num2",         u"副号二", 2, 12, 0, 0, false},
    {u"z_pd",           u"主区偏度", 0, 24, 0, 0},
    {u"z_sd",           u"主区散度", 0, 25, 0, 0},
    {u"z_aver",         u"主区平均值", 3, -3, 1, 0},
    {u"z_dsgs",         u"主区大数个数", 0, 6, 0, 0},
    {u"z_jsgs",         u"主区奇数个数", 0, 6, 0, 0},
    {u"z_zsgs",         u"主区质数个数", 0, 6, 0, 0},
    {u"z_cmgs",         u"主区重码个数", 0, 6, 0, 0},
    {u"z_wzgs",         u"主区尾组个数", 2, 6, 0, 0},
    {u"z_lmzs",         u"主区连码组数", 0, 5, 0, 0},
    {u"z_nmzs",         u"主区邻码组数", 0, 6, 0, 0},
    {u"z_ac",           u"主区AC值", 0, 14, 0, 0},
    {u"z_zdjj",         u"主区最大邻位间距", 1, -1, 1, 0},
    {u"z_zxjj",         u"主区最小邻位间距", 1, 5, 0, 0},
    {u"z_jjgs",         u"主区邻位间距个数", 1, 5, 0, 0},
    {u"z_gwgs",         u"高尾个数", 0, 6, 0, 0},
    {u"z_jhlx",         u"奇号连续", 0, 5, 0, 0},
    {u"z_ohlx",         u"偶号连续", 0, 5, 0, 0},
    {u"z_zhlx",         u"质号连续", 0, 5, 0, 0},
    {u"z_hhlx",         u"合号连续", 0, 5, 0, 0},
    {u"z_maxlh",        u"最大升序连号", 1, 6, 0, 0},
    {u"z_c3y0",         u"除3余0个数", 0, 6, 0, 0},
    {u"z_c3y1",         u"除3余1个数", 0, 6, 0, 0},
    {u"z_c3y2",         u"除3余2个数", 0, 6, 0, 0},
    {u"z_c4y0",         u"除4余0个数", 0, 6, 0, 0},
    {u"z_c4y1",         u"除4余1个数", 0, 6, 0, 0},
    {u"z_c4y2",         u"除4余2个数", 0, 6, 0, 0},
    {u"z_c4y3",         u"除4余3个数", 0, 6, 0, 0},
    {u"z_c5y0",         u"除5余0个数", 0, 6, 0, 0},
    {u"z_c5y1",         u"除5余1个数", 0, 6, 0, 0},
    {u"z_c5y2",         u"除5余2个数", 0, 6, 0, 0},
    {u"z_c5y3",         u"除5余3个数", 0, 6, 0, 0},
    {u"z_c5y4",         u"除5余4个数", 0, 6, 0, 0},
    {u"z_3fq_1qgs",     u"三分区的一区个数", 0, 6, 0, 0},
    {u"z_3fq_2qgs",     u"三分区的二区个数", 0, 6, 0, 0},
    {u"z_3fq_3qgs",     u"三分区的三区个数", 0, 6, 0, 0},
    {u"z_lwr_lmgs",     u"冷码个数", 0, 6, 0, 0},
    {u"z_lwr_wmgs",     u"温码个数", 0, 6, 0, 0},
    {u"z_lwr_rmgs",     u"热码个数", 0, 6, 0, 0},
    {u"f_aver",         u"副区平均值", 1, 12, 0, 0, false},
    {u"f_pd",           u"副区偏度", 0, 15, 0, 0, false},
    {u"f_sd",           u"副区散度", 0, 16, 0, 0, false},
    // Amplitudes of positions and shapes.
    {u"z_num1zf",       u"红号一振幅", 0, 0, 1, 0},
    {u"z_num2zf",       u"红号二振幅", 0, 0, 1, 0},
    {u"z_num3zf",       u"红号三振幅", 0, 0, 1, 0},
    {u"z_num4zf",       u"红号四振幅", 0, 0, 1, 0},
    {u"z_num5zf",       u"红号五振幅", 0, 0, 1, 0},
    {u"z_num6zf",       u"红号六振幅", 0, 0, 1, 0},
    {u"z_num7zf",       u"红号七振幅", 0, 0, 1, 0},
    {u"f_num1zf",       u"蓝号振幅", 0, 0, 0, 1},
    {u"f_num2zf",       u"副号二振幅", 0, 12, 0, 0, false},
    {u"z_pdzf",         u"主区偏度振幅", 0, 24, 0, 0},
    {u"z_sdzf",         u"主区散度振幅", 0, 25, 0, 0},
    {u"z_averzf",       u"主区平均值振幅", 0, 33, 0, 0},
    {u"z_dsgszf",       u"主区大数个数振幅", 0, 6, 0, 0},
    {u"z_jsgszf",       u"主区奇数个数振幅", 0, 6, 0, 0},
    {u"z_zsgszf",       u"主区质数个数振幅", 0, 6, 0, 0},
    {u"z_cmgszf",       u"主区重码个数振幅", 0, 6, 0, 0},
    {u"z_wzgszf",       u"主区尾组个数振幅", 0, 6, 0, 0},
    {u"z_lmzszf",       u"主区连码组数振幅", 0, 5, 0, 0},
    {u"z_nmzszf",       u"主区邻码组数振幅", 0, 6, 0, 0},
    {u"z_aczf",         u"主区AC值振幅", 0, 6, 0, 0},
    {u"f_averzf",       u"副区平均值振幅", 0, 12, 0, 0, false},
    {u"f_pdzf",         u"副区偏度振幅", 0, 15, 0, 0, false},
    {u"f_sdzf",         u"副区散度振幅", 0, 16, 0, 0, false},
    // Omissions.
    {u"z_num1yl",       u"红号一遗漏", 0, 150, 0, 0},
    {u"z_num2yl",       u"红号二遗漏", 0, 150, 0, 0},
    {u"z_num3yl",       u"红号三遗漏", 0, 150, 0, 0},
    {u"z_num4yl",       u"红号四遗漏", 0, 150, 0, 0},
    {u"z_num5yl",       u"红号五遗漏", 0, 150, 0, 0},
    {u"z_num6yl",       u"红号六遗漏", 0, 150, 0, 0},
    {u"z_num1yl_toall", u"红号一全局遗漏", 0, 150, 0, 0},
    {u"z_num2yl_toall", u"红号二全局遗漏", 0, 150, 0, 0},
    {u"z_num3yl_toall", u"红号三全局遗漏", 0, 150, 0, 0},
    {u"z_num4yl_toall", u"红号四全局遗漏", 0, 150, 0, 0},
    {u"z_num5yl_toall", u"红号五全局遗漏", 0, 150, 0, 0},
    {u"z_num6yl_toall", u"红号六全局遗漏", 0, 150, 0, 0},
    {u"z_pdyl",         u"主区偏度遗漏", 0, 150, 0, 0},
    {u"z_sdyl",         u"主区散度遗漏", 0, 150, 0, 0},
    {u"z_averyl",       u"主区均值遗漏", 0, 150, 0, 0},
    {u"z_hzyl",         u"主区和值遗漏", 0, 500, 0, 0},
    {u"z_whyl",         u"主区尾和遗漏", 0, 150, 0, 0},
    {u"z_hwyl",         u"主区和尾遗漏", 0, 50, 0, 0},
    {u"z_ylhz",         u"主区遗漏和值", 0, 100, 0, 0},
    {u"f_num1yl",       u"蓝号遗漏", 0, 150, 0, 0},
    {u"f_num2yl",       u"副号二遗漏", 0, 150, 0, 0, false},
    // Omission amplitudes.
    {u"z_num1ylzf",     u"红号一遗漏振幅", 0, 150, 0, 0},
    {u"z_num2ylzf",     u"红号二遗漏振幅", 0, 150, 0, 0},
    {u"z_num3ylzf",     u"红号三遗漏振幅", 0, 150, 0, 0},
    {u"z_num4ylzf",     u"红号四遗漏振幅", 0, 150, 0, 0},
    {u"z_num5ylzf",     u"红号五遗漏振幅", 0, 150, 0, 0},
    {u"z_pdylzf",       u"主区偏度遗漏振幅", 0, 150, 0, 0},
    {u"z_sdylzf",       u"主区散度遗漏振幅", 0, 150, 0, 0},
    {u"z_averylzf",     u"主区均值遗漏振幅", 0, 150, 0, 0},
    {u"z_whylzf",       u"主区尾和遗漏振幅", 0, 150, 0, 0},
    {u"f_num1ylzf",     u"蓝号遗漏振幅", 0, 150, 0, 0},
    {u"f_num2ylzf",     u"副号二遗漏振幅", 0, 150, 0, 0, false},
    {u"z_hzylzf",       u"主区和值遗漏振幅", 0, 500, 0, 0},
    {u"z_hwylzf",       u"主区和尾遗漏振幅", 0, 50, 0, 0},
    {u"z_ylhzzf",       u"遗漏和值振幅", 0, 100, 0, 0},
};

// Taken from the table itself, so the order array below has exactly one slot for each row. Row
// numbers are held as uint16_t, which is ample for this size.
constexpr size_t vocabulary_size = std::size(vocabulary_rows);
// Stops the build when a row is added or dropped without this number being changed too, which
// catches a line lost or doubled while the long table is edited. It checks the count alone: a
// repeated code that takes the place of another one still compiles.
static_assert(vocabulary_size == 224);

// Row numbers ordered by code, so a lookup is a binary search instead of 224 compares.
const std::array<uint16_t, vocabulary_size>& rows_by_code()
{
    // The lambda runs once, on the first call, and later calls return the same array. The language
    // makes this initialisation of a local static thread-safe, and the array is const afterwards,
    // so concurrent lookups need no lock.
    static const std::array<uint16_t, vocabulary_size> order = [] {
        std::array<uint16_t, vocabulary_size> o{};
        // The array starts as 0, 1, 2 and so on, and the sort moves these numbers instead of the
        // rows. The table therefore keeps its grouping by subject, and each sorted entry still
        // leads straight to its row.
        for (size_t i = 0; i < o.size(); ++i)
            o[i] = uint16_t(i);
        // The comparison is case-sensitive and goes by UTF-16 code unit, so the underscore sorts
        // before small letters: z_num1, z_num1_w, z_num1yl, z_num1yl_toall, z_num1ylzf, z_num1zf.
        // Codes have to be unique, because std::sort promises no order among equal keys and a
        // lookup of a repeated code could then return either row.
        std::sort(o.begin(), o.end(), [](uint16_t a, uint16_t b) {
            return vocabulary_rows[a].code.compare(vocabulary_rows[b].code) < 0;
        });
        return o;
    }();
    return order;
}

} // namespace

// A row with both factors 0 has a plain constant limit, such as 180 for z_hz. The others follow
// the ball counts: z_num1 gives red_max itself, and z_aver, with -3 fixed and 1 per red, gives 30
// if red_max is 33. A negative fixed part is thus an offset and not a limit. The sum is formed on
// each call, so it uses red_max and blue_max as they are at that moment.
int32_t zb_code_row::max() const { return max_fixed + max_per_red * red_max + max_per_blue * blue_max; }

// The span covers the whole table in written order, including the rows whose last field is false;
// a caller that wants to leave those out has to filter them itself. It points at static storage,
// so it can be kept without copying the rows.
std::span<const zb_code_row> zb_vocabulary() { return vocabulary_rows; }

// Finds a row by its exact code, with case counting, and returns null when there is none. The
// pointer leads into the static table: it stays valid for the whole run, and the caller must not
// delete it.
const zb_code_row* find_zb_code(QStringView code)
{
    const auto& order = rows_by_code();
    // The searched elements are row numbers while the key is a text, so the comparator takes the
    // two kinds in this order, element first, as std::lower_bound requires. It has to order codes
    // the same way as the sort in rows_by_code; if one of them changed, say to ignore case, the
    // search could miss codes that are in the table.
    auto it = std::lower_bound(order.begin(), order.end(), code, [](uint16_t row, QStringView c) {
        return vocabulary_rows[row].code.compare(c) < 0;
    });
    // lower_bound gives the first code not below the one asked for, which need not be equal to it:
    // "z_hy" lands on z_hz and is turned down by the second test. The end test has to come first,
    // since a code after all others, such as "zz", leaves no element to read.
    if (it == order.end() || vocabulary_rows[*it].code != code)
        return nullptr;
    return &vocabulary_rows[*it];
}

// Makes a code the current one in the shared zb_info. Nothing is returned, so a caller that needs
// to know whether the code exists has to ask find_zb_code itself.
void set_zb_info(QStringView code)
{
    // Stored before the lookup and whatever its outcome. For a code that is not in the table,
    // zb_info.code changes while name, min and max keep the values they had.
    zb_info.code = code.toString();
    if (const zb_code_row* row = find_zb_code(code)) {
        // toString makes a QString with its own copy of the characters, so zb_info does not depend
        // on the view held in the row.
        zb_info.name = row->name.toString();
        zb_info.min = row->min;
        // The formula is resolved here and its result stored, so zb_info.max is a snapshot: if
        // red_max or blue_max changes later, it keeps the old limit until this function is called
        // again. For z_num1 the stored range is 1 to red_max.
        zb_info.max = row->max();
    }
}
