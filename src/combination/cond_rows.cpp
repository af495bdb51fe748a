/*
 * Describes the conditions that can be set on the six main numbers of a draw and computes the
 * value each one tests. The rows are built at compile time and found by slot or by name;
 * literal_row_value then evaluates a row on the record the store's cursor stands on. To judge
 * numbers that were not drawn, candidate_draw places them in the store as a temporary last record,
 * and literal_candidate_values collects the row values by slot. The two range rows have no integer
 * value and are tested by range_row_met from mean and deviation. Since evaluation depends on the
 * cursor, callers must position it first and restore it where it matters.
 */
#include "combination/cond_rows.h"

#include "core/evaluation.h"
#include "core/shared_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A bound is a number with a flag: fix stores the number as it stands, pool marks it as an offset.
// The cast narrows to 16 bits, so a bound has to fit int16_t; the largest in the table is 700.
constexpr row_bound fix(int v) { return {int16_t(v), false}; }
constexpr row_bound pool(int offset) { return {int16_t(offset), true}; }

constexpr row_picker A = row_picker::plain;
constexpr row_picker B = row_picker::value;
constexpr row_picker C = row_picker::extended;

using src = row_source;

// The filter's bound of a row that reads the numbers' positions follows from its rule and
// fields; every other row names its own (`prune`).
constexpr row_prune prune_of(row_rule rule, int a, bool seventh, row_prune prune)
{
    // A bound named by the row wins over the derived one. A row on the seventh number gets no
    // derived bound, because the positions derived below are those of the six main numbers.
    if (prune.kind != prune_kind::none || seventh)
        return prune;
    switch (rule) {
    case row_rule::position: return {prune_kind::position};
    case row_rule::line_sum: return {prune_kind::pos_sum};
    case row_rule::line_diff: return {prune_kind::pos_diff};
    // Only an amplitude of one of the six positions can be bounded by position. The amplitudes of
    // a sum pass a = 0 and name their own bound, so they have already returned above.
    case row_rule::amplitude: return a >= 1 && a <= 6 ? row_prune{prune_kind::pos_abs} : prune;
    default: return prune;
    }
}

// Every row is built through here, so the derived bound cannot be forgotten. The meaning of a and
// b depends on the rule: one position for position and amplitude rows, two for sums and
// differences, and 0 where the rule reads neither. The order of the arguments is that of the
// columns in the table below.
constexpr cond_row make(int slot, int list, QStringView page, QStringView caption, QStringView name,
                        QStringView code, row_picker picker, row_bound lo, row_bound hi, row_source source,
                        QStringView label, row_rule rule, feature_fn fn, int a = 0, int b = 0,
                        bool seventh = false, row_prune prune = {})
{
    return {slot, list, page, caption, name, code, picker, lo, hi, source, label, rule, fn,
            uint8_t(a), uint8_t(b), prune_of(rule, a, seventh, prune), seventh};
}

// A row testing one feature of the draw.
constexpr cond_row feat(int slot, int list, QStringView page, QStringView caption, QStringView name,
                        QStringView code, row_picker picker, row_bound lo, row_bound hi, row_source source,
                        QStringView label, feature_fn fn, row_prune prune = {})
{
    // The positions are 0 and the rule is feature, so prune_of hands the given bound through
    // unchanged. A row that gives none, such as slot 39, stays without one.
    return make(slot, list, page, caption, name, code, picker, lo, hi, source, label, row_rule::feature, fn, 0, 0,
                false, prune);
}

// The filter's bounds of the feature rows.
using ln = row_lanes;
// These four keep the last column of a row short. The lane named must add up to the same quantity
// that the row's function computes, or the filter's bound and the row's value would speak of
// different things.
constexpr row_prune sum_of(ln::lane l) { return {prune_kind::lane, l}; }
// For a sum that has no lane of its own: the even sum, for example, is given as the sum of the
// numbers less the odd sum.
constexpr row_prune sum_less(ln::lane l, ln::lane minus) { return {prune_kind::lane, l, minus}; }
// The lane defaults to l_value, which is what rows naming a kind alone receive, the average and
// the tail of the sum among them.
constexpr row_prune bound_of(prune_kind k, ln::lane l = ln::l_value) { return {k, l}; }
// With outside set, the pairs are those of numbers not in the class. That is how the rows for
// consecutive even numbers use the odd lane, and the rows for composites the prime lane.
constexpr row_prune class_pairs(ln::lane l, bool outside) { return {prune_kind::class_pairs, l, ln::lane_count, outside}; }
constexpr prune_kind abs_of = prune_kind::lane_abs;

// 和值i_j and 差值i_j: pickers B over lo..hi with the pair of latest_draw as current value.
constexpr cond_row line(int slot, int list, QStringView page, QStringView caption, QStringView name,
                        QStringView code, row_bound lo, row_bound hi, QStringView label, row_rule rule,
                        int a, int b)
{
    // No function is passed, because literal_row_value works out sums and differences straight
    // from the two positions. The rows name the higher position first, as in 2_1.
    return make(slot, list, page, caption, name, code, B, lo, hi, src::pair, label, rule, nullptr, a, b);
}

constexpr cond_row range(int slot, QStringView caption, QStringView name, QStringView label, row_rule rule)
{
    // List -1 stands for no list, and the 0..0 bounds go with the absent picker. Neither a
    // function nor a position is given, since range_row_met recognises these rows by their slot,
    // 35 or 36; changing a slot here means changing it there.
    return make(slot, -1, u"常规2", caption, name, {}, row_picker::none, fix(0), fix(0), src::none, label,
                rule, nullptr);
}

// Rows of one page share its constant, so a page is renamed in one place. A slash divides the name
// of a page from that of its sub-page. The range helper above spells out its page itself and must
// be kept equal to cg2.
constexpr QStringView cg1 = u"常规1", cg2 = u"常规2", cg3 = u"常规3", cg4 = u"常规4";
constexpr QStringView zf1 = u"振幅系列/振幅系列一", zf2 = u"振幅系列/振幅系列二";
constexpr QStringView xh1 = u"线和/间隔一", xh2 = u"线和/间隔二", xh3 = u"线和/间隔三", xh4 = u"线和/间隔四";
constexpr QStringView xc1 = u"线差/间隔一", xc2 = u"线差/间隔二", xc3 = u"线差/间隔三",
                      xc4 = u"线差/间隔四(极差)";
constexpr QStringView ys3 = u"余数/除三余数", ys4 = u"余数/除四余数", ys5 = u"余数/除五余数";
constexpr QStringView hz1 = u"和值系列/和值系列一", hz2 = u"和值系列/和值系列二", hz3 = u"和值系列/和值系列三";
constexpr QStringView yl1 = u"遗漏系列/遗漏系列一", yl2 = u"遗漏系列/遗漏系列二";

// Short names for the rules, so that a row of the table fits on one line.
constexpr row_rule diff = row_rule::line_diff, sum = row_rule::line_sum;
constexpr row_rule amplitude = row_rule::amplitude, omission = row_rule::omission;

// Page after page, top to bottom, as the sub-tabs show them.
constexpr cond_row rows[] = {
    feat(1, 0, cg1, u"大数个数", u"dsgs", u"z_dsgs", A, fix(0), fix(6), src::none, u"大数个数：", zb_z_dsgs, sum_of(ln::l_big)),
    feat(2, 1, cg1, u"奇数个数", u"jsgs", u"z_jsgs", A, fix(0), fix(6), src::none, u"奇数个数：", zb_z_jsgs, sum_of(ln::l_odd)),
    feat(3, 2, cg1, u"质数个数", u"zsgs", u"z_zsgs", A, fix(0), fix(6), src::none, u"质数个数：", zb_z_zsgs, sum_of(ln::l_prime)),
    feat(4, 3, cg1, u"尾组个数", u"wsgs", u"z_wzgs", A, fix(1), fix(6), src::none, u"尾组个数：", zb_z_wzgs, bound_of(prune_kind::tails)),
    feat(5, 4, cg1, u"连号组数", u"contzs", u"z_lmzs", A, fix(0), fix(5), src::none, u"连号组数：", zb_z_lmzs, bound_of(prune_kind::pairs)),
    feat(6, 5, cg1, u"重号个数", u"repeatgs", u"z_cmgs", A, fix(0), fix(6), src::none, u"重号个数：", zb_z_cmgs, sum_of(ln::l_repeat)),
    feat(7, 6, cg1, u"邻号个数", u"nextgs", u"z_nmzs", A, fix(0), fix(6), src::none, u"邻号个数：", zb_z_nmzs, sum_of(ln::l_neighbour)),
    feat(8, 7, cg1, u"一区个数", u"yqgs", u"z_3fq_1qgs", A, fix(0), fix(6), src::none, u"三分区的一区个数：", zb_z_3fq_1qgs, sum_of(ln::l_zone1)),
    feat(9, 8, cg1, u"二区个数", u"eqgs", u"z_3fq_2qgs", A, fix(0), fix(6), src::none, u"三分区的二区个数：", zb_z_3fq_2qgs, sum_of(ln::l_zone2)),
    feat(10, 9, cg1, u"三区个数", u"sqgs", u"z_3fq_3qgs", A, fix(0), fix(6), src::none, u"三分区的三区个数：", zb_z_3fq_3qgs, sum_of(ln::l_zone3)),

    feat(14, 22, cg2, u"不同间距个数", u"notsamejjgs", u"z_jjgs", A, fix(1), fix(5), src::none, u"不同间距个数：", zb_z_jjgs, bound_of(prune_kind::gap_kinds)),
    feat(15, 23, cg2, u"AC值", u"ac", u"z_ac", A, fix(0), fix(10), src::none, u"ac值：", zb_z_ac, bound_of(prune_kind::ac)),
    feat(40, 41, cg2, u"冷号个数", u"coldgs", u"z_lwr_lmgs", A, fix(0), fix(6), src::none, u"冷号个数：", zb_z_lwr_lmgs, sum_of(ln::l_cold)),
    feat(42, 43, cg2, u"热号个数", u"hotgs", u"z_lwr_rmgs", A, fix(0), fix(6), src::none, u"热号个数：", zb_z_lwr_rmgs, sum_of(ln::l_hot)),
    feat(41, 42, cg2, u"温号个数", u"wengs", u"z_lwr_wmgs", A, fix(0), fix(6), src::none, u"温号个数：", zb_z_lwr_wmgs, sum_of(ln::l_warm)),
    feat(99, 111, cg2, u"平均值", u"aver", u"z_aver", B, fix(1), fix(33), src::latest, u"平数值：", zb_z_aver, bound_of(prune_kind::lane_aver)),
    feat(38, 39, cg2, u"偏度", u"pd", u"z_pd", B, fix(0), fix(24), src::latest, u"偏度：", zb_z_pd, bound_of(prune_kind::distance)),
    feat(39, 40, cg2, u"散度", u"sd", u"z_sd", B, fix(1), fix(25), src::latest, u"散度：", zb_z_sd),
    range(35, u"标准差", u"bzc", u"标准差：", row_rule::sd_range),
    range(36, u"离散系数(%)", u"lsxs", u"离散系数：", row_rule::cv_range),

    make(76, 88, cg3, u"红号一", u"red1", u"z_num1", B, fix(1), pool(-4), src::latest, u"红号一：", row_rule::position, nullptr, 1),
    make(77, 89, cg3, u"红号二", u"red2", u"z_num2", B, fix(1), pool(-3), src::latest, u"红号二：", row_rule::position, nullptr, 2),
    make(78, 90, cg3, u"红号三", u"red3", u"z_num3", B, fix(1), pool(-2), src::latest, u"红号三：", row_rule::position, nullptr, 3),
    make(79, 91, cg3, u"红号四", u"red4", u"z_num4", B, fix(1), pool(-1), src::latest, u"红号四：", row_rule::position, nullptr, 4),
    make(80, 92, cg3, u"红号五", u"red5", u"z_num5", B, fix(1), pool(0), src::latest, u"红号五：", row_rule::position, nullptr, 5),
    make(81, 93, cg3, u"红号六", u"red6", u"z_num6", B, fix(1), pool(0), src::latest, u"红号六：", row_rule::position, nullptr, 6),
    make(82, 94, cg3, u"主号七", u"red7", {}, B, fix(1), pool(0), src::latest, u"红号七：", row_rule::position, nullptr, 7, 0, true),

    feat(16, 24, cg4, u"最大间距", u"zdjj", u"z_zdjj", B, fix(1), pool(-5), src::latest, u"最大间距：", zb_z_zdjj, bound_of(prune_kind::widest)),
    feat(17, 25, cg4, u"最小间距", u"zxjj", u"z_zxjj", A, fix(1), fix(5), src::none, u"最小间距：", zb_z_zxjj, bound_of(prune_kind::narrowest)),
    feat(18, 26, cg4, u"高尾个数", u"gwgs", u"z_gwgs", A, fix(0), fix(6), src::none, u"高尾个数：", zb_z_gwgs, sum_of(ln::l_high_tail)),
    feat(19, 27, cg4, u"奇号连续", u"jhlx", u"z_jhlx", A, fix(0), fix(5), src::none, u"奇号连续：", zb_z_jhlx, class_pairs(ln::l_odd, false)),
    feat(20, 28, cg4, u"偶号连续", u"ohlx", u"z_ohlx", A, fix(0), fix(5), src::none, u"偶号连续：", zb_z_ohlx, class_pairs(ln::l_odd, true)),
    feat(21, 29, cg4, u"质号连续", u"zhlx", u"z_zhlx", A, fix(0), fix(5), src::none, u"质号连续：", zb_z_zhlx, class_pairs(ln::l_prime, false)),
    feat(22, 30, cg4, u"合号连续", u"hhlx", u"z_hhlx", A, fix(0), fix(5), src::none, u"合号连续：", zb_z_hhlx, class_pairs(ln::l_prime, true)),
    feat(23, 31, cg4, u"最大升序连号", u"maxlh", u"z_maxlh", A, fix(1), fix(6), src::none, u"最大升序连号：", zb_z_maxlh, bound_of(prune_kind::run)),

    make(43, 51, zf1, u"红号一振幅", u"red1zf", u"z_num1zf", B, fix(0), fix(27), src::step, u"红号一振幅：", amplitude, zb_z_num1, 1),
    make(44, 52, zf1, u"红号二振幅", u"red2zf", u"z_num2zf", B, fix(0), fix(27), src::step, u"红号二振幅：", amplitude, zb_z_num2, 2),
    make(45, 53, zf1, u"红号三振幅", u"red3zf", u"z_num3zf", B, fix(0), fix(27), src::step, u"红号三振幅：", amplitude, zb_z_num3, 3),
    make(46, 54, zf1, u"红号四振幅", u"red4zf", u"z_num4zf", B, fix(0), fix(27), src::step, u"红号四振幅：", amplitude, zb_z_num4, 4),
    make(47, 55, zf1, u"红号五振幅", u"red5zf", u"z_num5zf", B, fix(0), fix(27), src::step, u"红号五振幅：", amplitude, zb_z_num5, 5),
    make(48, 56, zf1, u"红号六振幅", u"red6zf", u"z_num6zf", B, fix(0), fix(27), src::step, u"红号六振幅：", amplitude, zb_z_num6, 6),
    make(49, 57, zf1, u"红号七振幅", u"red7zf", {}, B, fix(0), fix(27), src::step, u"红号七振幅：", amplitude, zb_z_num7, 7, 0, true),
    make(50, 85, zf2, u"和值振幅", u"hzzf", u"z_hzzf", B, fix(0), fix(100), src::amp, u"和值振幅：", amplitude, zb_z_hz, 0, 0, false, bound_of(abs_of, ln::l_value)),
    make(51, 86, zf2, u"尾和振幅", u"whzf", u"z_whzf", B, fix(0), fix(44), src::amp, u"尾和振幅：", amplitude, zb_z_wh, 0, 0, false, bound_of(abs_of, ln::l_tail)),
    make(52, 87, zf2, u"遗和振幅", u"yhzf", u"z_ylhzzf", B, fix(0), fix(80), src::amp, u"遗和振幅：", amplitude, zb_z_ylhz, 0, 0, false, bound_of(abs_of, ln::l_omission)),

    line(62, 67, xh1, u"和值2_1", u"hz21", u"xh21", fix(3), fix(65), u"和值2_1：", sum, 2, 1),
    line(63, 68, xh1, u"和值3_2", u"hz32", u"xh32", fix(3), fix(65), u"和值3_2：", sum, 3, 2),
    line(64, 69, xh1, u"和值4_3", u"hz43", u"xh43", fix(3), fix(65), u"和值4_3：", sum, 4, 3),
    line(65, 70, xh1, u"和值5_4", u"hz54", u"xh54", fix(3), fix(65), u"和值5_4：", sum, 5, 4),
    line(66, 71, xh1, u"和值6_5", u"hz65", u"xh65", fix(3), fix(65), u"和值6_5：", sum, 6, 5),
    line(67, 72, xh2, u"和值3_1", u"hz31", u"xh31", fix(3), fix(65), u"和值3_1：", sum, 3, 1),
    line(68, 73, xh2, u"和值4_2", u"hz42", u"xh42", fix(3), fix(65), u"和值4_2：", sum, 4, 2),
    line(69, 74, xh2, u"和值5_3", u"hz53", u"xh53", fix(3), fix(65), u"和值5_3：", sum, 5, 3),
    line(70, 75, xh2, u"和值6_4", u"hz64", u"xh64", fix(3), fix(65), u"和值6_4：", sum, 6, 4),
    line(71, 76, xh3, u"和值4_1", u"hz41", u"xh41", fix(3), fix(65), u"和值4_1：", sum, 4, 1),
    line(72, 77, xh3, u"和值5_2", u"hz52", u"xh52", fix(3), fix(65), u"和值5_2：", sum, 5, 2),
    line(73, 78, xh3, u"和值6_3", u"hz63", u"xh63", fix(3), fix(65), u"和值6_3：", sum, 6, 3),
    line(74, 79, xh4, u"和值5_1", u"hz51", u"xh51", fix(3), fix(65), u"和值5_1：", sum, 5, 1),
    line(75, 80, xh4, u"和值6_2", u"hz62", u"xh62", fix(3), fix(65), u"和值6_2：", sum, 6, 2),
    line(28, 81, xh4, u"和值6_1(极和)", u"hz61", u"xh61", fix(3), fix(65), u"和值6_1：", sum, 6, 1),

    line(30, 34, xc1, u"差值2_1", u"jgone", u"xc21", fix(1), fix(28), u"差值2_1：", diff, 2, 1),
    line(31, 35, xc1, u"差值3_2", u"jgtwo", u"xc32", fix(1), pool(-5), u"差值3_2：", diff, 3, 2),
    line(32, 36, xc1, u"差值4_3", u"jgthree", u"xc43", fix(1), pool(-5), u"差值4_3：", diff, 4, 3),
    line(33, 37, xc1, u"差值5_4", u"jgfour", u"xc54", fix(1), pool(-5), u"差值5_4：", diff, 5, 4),
    line(34, 38, xc1, u"差值6_5", u"jgfive", u"xc65", fix(1), pool(-5), u"差值6_5：", diff, 6, 5),
    line(53, 58, xc2, u"差值3_1", u"cz31", u"xc31", fix(1), fix(32), u"差值3_1：", diff, 3, 1),
    line(54, 59, xc2, u"差值4_2", u"cz42", u"xc42", fix(1), fix(32), u"差值4_2：", diff, 4, 2),
    line(55, 60, xc2, u"差值5_3", u"cz53", u"xc53", fix(1), fix(32), u"差值5_3：", diff, 5, 3),
    line(56, 61, xc2, u"差值6_4", u"cz64", u"xc64", fix(1), pool(0), u"差值6_4：", diff, 6, 4),
    line(57, 62, xc3, u"差值4_1", u"cz41", u"xc41", fix(1), fix(32), u"差值4_1：", diff, 4, 1),
    line(58, 63, xc3, u"差值5_2", u"cz52", u"xc52", fix(1), fix(32), u"差值5_2：", diff, 5, 2),
    line(59, 64, xc3, u"差值6_3", u"cz63", u"xc63", fix(1), pool(0), u"差值6_3：", diff, 6, 3),
    line(60, 65, xc4, u"差值5_1", u"cz51", u"xc51", fix(1), fix(32), u"差值5_1：", diff, 5, 1),
    line(61, 66, xc4, u"差值6_2", u"cz62", u"xc62", fix(1), pool(0), u"差值6_2：", diff, 6, 2),
    line(29, 33, xc4, u"差值6_1(极差)", u"jc", u"xc61", fix(1), pool(0), u"极差：", diff, 6, 1),

    feat(11, 10, ys3, u"除三余0个数", u"mod3get0", u"z_c3y0", A, fix(0), fix(6), src::none, u"除3余0个数：", zb_z_c3y0, sum_of(ln::l_mod3_0)),
    feat(12, 11, ys3, u"除三余1个数", u"mod3get1", u"z_c3y1", A, fix(0), fix(6), src::none, u"除3余1个数：", zb_z_c3y1, sum_of(ln::lane(ln::l_mod3_0 + 1))),
    feat(13, 12, ys3, u"除三余2个数", u"mod3get2", u"z_c3y2", A, fix(0), fix(6), src::none, u"除3余2个数：", zb_z_c3y2, sum_of(ln::lane(ln::l_mod3_0 + 2))),
    feat(100, 13, ys4, u"除四余0个数", u"mod4get0", u"z_c4y0", A, fix(0), fix(6), src::none, u"除4余0个数：", zb_z_c4y0, sum_of(ln::l_mod4_0)),
    feat(101, 14, ys4, u"除四余1个数", u"mod4get1", u"z_c4y1", A, fix(0), fix(6), src::none, u"除4余1个数：", zb_z_c4y1, sum_of(ln::lane(ln::l_mod4_0 + 1))),
    feat(102, 15, ys4, u"除四余2个数", u"mod4get2", u"z_c4y2", A, fix(0), fix(6), src::none, u"除4余2个数：", zb_z_c4y2, sum_of(ln::lane(ln::l_mod4_0 + 2))),
    feat(103, 16, ys4, u"除四余3个数", u"mod4get3", u"z_c4y3", A, fix(0), fix(6), src::none, u"除4余3个数：", zb_z_c4y3, sum_of(ln::lane(ln::l_mod4_0 + 3))),
    feat(104, 17, ys5, u"除五余0个数", u"mod5get0", u"z_c5y0", A, fix(0), fix(6), src::none, u"除5余0个数：", zb_z_c5y0, sum_of(ln::l_mod5_0)),
    feat(105, 18, ys5, u"除五余1个数", u"mod5get1", u"z_c5y1", A, fix(0), fix(6), src::none, u"除5余1个数：", zb_z_c5y1, sum_of(ln::lane(ln::l_mod5_0 + 1))),
    feat(106, 19, ys5, u"除五余2个数", u"mod5get2", u"z_c5y2", A, fix(0), fix(6), src::none, u"除5余2个数：", zb_z_c5y2, sum_of(ln::lane(ln::l_mod5_0 + 2))),
    feat(107, 20, ys5, u"除五余3个数", u"mod5get3", u"z_c5y3", A, fix(0), fix(6), src::none, u"除5余3个数：", zb_z_c5y3, sum_of(ln::lane(ln::l_mod5_0 + 3))),
    feat(108, 21, ys5, u"除五余4个数", u"mod5get4", u"z_c5y4", A, fix(0), fix(6), src::none, u"除5余4个数：", zb_z_c5y4, sum_of(ln::lane(ln::l_mod5_0 + 4))),

    feat(25, 82, hz1, u"和值", u"hmhz", u"z_hz", B, fix(40), fix(160), src::latest, u"和值：", zb_z_hz, sum_of(ln::l_value)),
    feat(83, 95, hz1, u"和尾", u"hw", u"z_hw", B, fix(0), fix(9), src::cursor, u"和尾：", zb_z_hw, bound_of(prune_kind::lane_tail)),
    feat(26, 83, hz1, u"尾和", u"hmwh", u"z_wh", B, fix(3), fix(50), src::latest, u"尾和：", zb_z_wh, sum_of(ln::l_tail)),
    feat(84, 96, hz1, u"奇数和", u"jshe", u"z_jshe", B, fix(0), fix(160), src::latest, u"奇数和：", zb_z_jshe, sum_of(ln::l_odd_sum)),
    feat(85, 97, hz1, u"偶数和", u"oshe", u"z_oshe", B, fix(0), fix(160), src::latest, u"偶数和：", zb_z_oshe, sum_less(ln::l_value, ln::l_odd_sum)),
    feat(86, 98, hz1, u"质数和", u"zshe", u"z_zshe", B, fix(0), fix(160), src::latest, u"质数和：", zb_z_zshe, sum_of(ln::l_prime_sum)),
    feat(87, 99, hz1, u"合数和", u"hshe", u"z_hshe", B, fix(0), fix(160), src::latest, u"合数和：", zb_z_hshe, sum_less(ln::l_value, ln::l_prime_sum)),
    feat(24, 32, hz1, u"高尾和", u"gwhe", u"z_gwhe", B, fix(0), fix(50), src::latest, u"高尾和：", zb_z_gwhe, sum_of(ln::l_high_tail_sum)),
    feat(88, 100, hz2, u"大小区大数和", u"dxqdshe", u"z_dxqdshe", B, fix(0), fix(160), src::latest, u"大小区大数和：", zb_z_dxqdshe, sum_of(ln::l_dxq_big_sum)),
    feat(89, 101, hz2, u"大小区小数和", u"dxqxshe", u"z_dxqxshe", B, fix(0), fix(160), src::cursor, u"大小区小数和：", zb_z_dxqxshe, sum_less(ln::l_value, ln::l_dxq_big_sum)),
    feat(90, 102, hz2, u"大中小区大数和", u"dzxqdshe", u"z_dzxqdshe", B, fix(0), fix(160), src::cursor, u"大中小区大数和：", zb_z_dzxqdshe, sum_of(ln::l_dzxq_big_sum)),
    feat(91, 103, hz2, u"大中小区中数和", u"dzxqzshe", u"z_dzxqzshe", B, fix(0), fix(160), src::cursor, u"大中小区中数和：", zb_z_dzxqzshe, sum_of(ln::l_dzxq_mid_sum)),
    feat(92, 104, hz2, u"大中小区小数和", u"dzxqxshe", u"z_dzxqxshe", B, fix(0), fix(160), src::cursor, u"大中小区小数和：", zb_z_dzxqxshe, sum_of(ln::l_dzxq_small_sum)),
    feat(93, 105, hz2, u"除三余数和", u"c3yshe", u"z_c3yshe", B, fix(0), fix(12), src::cursor, u"除3余数和：", zb_z_c3yshe, sum_of(ln::l_mod3_sum)),
    feat(94, 106, hz2, u"除四余数和", u"c4yshe", u"z_c4yshe", B, fix(0), fix(18), src::cursor, u"除4余数和：", zb_z_c4yshe, sum_of(ln::l_mod4_sum)),
    feat(95, 107, hz2, u"除五余数和", u"c5yshe", u"z_c5yshe", B, fix(0), fix(24), src::cursor, u"除5余数和：", zb_z_c5yshe, sum_of(ln::l_mod5_sum)),
    feat(96, 108, hz3, u"0路和", u"0lhe", u"z_0lhe", B, fix(0), fix(160), src::cursor, u"0路和：", zb_z_0lhe, sum_of(ln::l_route0_sum)),
    feat(97, 109, hz3, u"1路和", u"1lhe", u"z_1lhe", B, fix(0), fix(160), src::cursor, u"1路和：", zb_z_1lhe, sum_of(ln::l_route1_sum)),
    feat(98, 110, hz3, u"2路和", u"2lhe", u"z_2lhe", B, fix(0), fix(160), src::cursor, u"2路和：", zb_z_2lhe, sum_of(ln::l_route2_sum)),

    make(109, 112, yl1, u"红号一遗漏", u"red1yl", u"z_num1yl", C, fix(0), fix(200), src::omis, u"红号一遗漏：", omission, zb_z_num1),
    make(110, 113, yl1, u"红号二遗漏", u"red2yl", u"z_num2yl", C, fix(0), fix(200), src::omis, u"红号二遗漏：", omission, zb_z_num2),
    make(111, 114, yl1, u"红号三遗漏", u"red3yl", u"z_num3yl", C, fix(0), fix(200), src::omis, u"红号三遗漏：", omission, zb_z_num3),
    make(112, 115, yl1, u"红号四遗漏", u"red4yl", u"z_num4yl", C, fix(0), fix(200), src::omis, u"红号四遗漏：", omission, zb_z_num4),
    make(113, 116, yl1, u"红号五遗漏", u"red5yl", u"z_num5yl", C, fix(0), fix(200), src::omis, u"红号五遗漏：", omission, zb_z_num5),
    make(114, 117, yl1, u"红号六遗漏", u"red6yl", u"z_num6yl", C, fix(0), fix(200), src::omis, u"红号六遗漏：", omission, zb_z_num6),
    make(115, 118, yl1, u"主号七遗漏", u"red7yl", {}, C, fix(0), fix(200), src::omis, u"红号七遗漏：", omission, zb_z_num7, 0, 0, true),
    make(116, 119, yl2, u"偏度遗漏", u"pdyl", u"z_pdyl", C, fix(0), fix(200), src::omis, u"偏度遗漏：", omission, zb_z_pd),
    make(117, 120, yl2, u"散度遗漏", u"sdyl", u"z_sdyl", C, fix(0), fix(200), src::omis, u"散度遗漏：", omission, zb_z_sd),
    make(118, 121, yl2, u"平均值遗漏", u"averyl", u"z_averyl", C, fix(0), fix(200), src::omis, u"平均值遗漏：", omission, zb_z_aver),
    make(119, 122, yl2, u"和值遗漏", u"hzyl", u"z_hzyl", C, fix(0), fix(700), src::omis, u"和值遗漏：", omission, zb_z_hz),
    make(120, 124, yl2, u"和尾遗漏", u"hwyl", u"z_hwyl", C, fix(0), fix(100), src::omis, u"和尾遗漏：", omission, zb_z_hw),
    make(121, 123, yl2, u"尾和遗漏", u"whyl", u"z_whyl", C, fix(0), fix(200), src::omis, u"尾和遗漏：", omission, zb_z_wh),
    feat(27, 84, yl2, u"遗漏和值", u"ylhz", u"z_ylhz", C, fix(0), fix(100), src::latest, u"遗漏和值：", zb_z_ylhz, sum_of(ln::l_omission)),
};
// Adding or removing a row without changing cond_row_count stops the build here.
static_assert(std::size(rows) == cond_row_count);

// Row index by slot, -1 where no row is.
const std::array<int16_t, cond_slot_limit>& index_by_slot()
{
    // Filled once, on the first call; the language makes the initialisation of a local static safe
    // against several threads arriving together.
    static const auto index = [] {
        std::array<int16_t, cond_slot_limit> t;
        // Zero cannot mark an unused slot, because it is the index of the first row.
        t.fill(-1);
        for (size_t i = 0; i < std::size(rows); ++i) {
            // Checks in debug builds that no slot is used twice. Where asserts are off, a
            // duplicate would silently let the later row replace the earlier one. A slot must also
            // be below cond_slot_limit, as the array access itself is unchecked.
            Q_ASSERT(t[size_t(rows[i].slot)] == -1);
            t[size_t(rows[i].slot)] = int16_t(i);
        }
        return t;
    }();
    return index;
}

} // namespace

// The span refers to the static table, so it and pointers to its rows stay valid for the whole
// run.
std::span<const cond_row> cond_row_table() { return rows; }

const cond_row* cond_row_by_slot(int32_t slot)
{
    // Tested before the conversion to size_t, which would turn a negative slot into a huge index.
    if (slot < 0 || slot >= cond_slot_limit)
        return nullptr;
    const int16_t i = index_by_slot()[size_t(slot)];
    // Slots have gaps: 37 lies between used ones but has no row, so its entry is still -1 and the
    // caller gets null.
    return i < 0 ? nullptr : &rows[size_t(i)];
}

// Walks the table and compares the names exactly, case included. An unknown name gives null, and
// so does an empty one, as every row has a name.
const cond_row* cond_row_by_name(QStringView name)
{
    for (const cond_row& r : rows)
        if (r.name == name)
            return &r;
    return nullptr;
}

// Evaluates the row on the store's current record, so the result is that of whichever draw the
// cursor is on. The caller must have placed the cursor on a record first.
int32_t literal_row_value(const cond_row& row, t_s_dm& s)
{
    switch (row.rule) {
    case row_rule::feature: return row.fn(s);
    // The position doubles as the field number, so the main numbers have to remain fields 1 to 6
    // in order. The sums, differences and picker steps rely on this as well.
    case row_rule::position: return s.fieldvalue(row.a);
    // Stored draws may hold their numbers out of order; a distance stays a distance.
    case row_rule::line_diff: return wrap_abs_diff(s.fieldvalue(row.a), s.fieldvalue(row.b));
    // Added as unsigned because a signed overflow would be undefined; with extreme stored values
    // the result wraps around instead.
    case row_rule::line_sum: return int32_t(uint32_t(s.fieldvalue(row.a)) + uint32_t(s.fieldvalue(row.b)));
    case row_rule::amplitude: return getzf_fn(row.fn, s);
    case row_rule::omission: return getylz_fn(row.fn, s);
    // A deviation or coefficient is a fraction tested against two bounds, not one integer, so
    // these rows yield no_row_value. They are listed without a default so that the compiler can
    // warn when a new rule is not handled.
    case row_rule::sd_range:
    case row_rule::cv_range: break;
    }
    return no_row_value;
}

// Copies the cursor's position, key, state and end flags, but no record. It is a picture to return
// to after evaluations that move the cursor.
cursor_snapshot::cursor_snapshot(const t_s_dm& s)
    : current(s.current), keyfield(s.keyfield), keyvalue(s.keyvalue), state(s.state), bof(s.bofflag), eof(s.eofflag)
{
}

// Writes the fields back directly instead of navigating, so that the begin and end flags return
// exactly as they were. The records are not part of the picture: the saved position is meaningful
// only if the store again holds the records it had, so anything appended in between must be gone
// first.
void cursor_snapshot::restore(t_s_dm& s) const
{
    s.current = current;
    s.keyfield = keyfield;
    s.keyvalue = keyvalue;
    s.state = state;
    s.bofflag = bof;
    s.eofflag = eof;
}

int32_t row_value(int32_t slot, t_s_dm& s)
{
    const cond_row* row = cond_row_by_slot(slot);
    // An unknown slot and a range row give the same answer, no_row_value; a caller that has to
    // tell them apart must look the row up itself.
    return row ? literal_row_value(*row, s) : no_row_value;
}

six_numbers current_numbers(const t_s_dm& s)
{
    six_numbers n{};
    // The numbers keep the order in which the record stores them; nothing is sorted here. Each one
    // is narrowed to eight bits, so values are expected to lie within 0..255.
    for (int i = 0; i < 6; ++i)
        n[size_t(i)] = uint8_t(s.fieldvalue(tdrawrec::red1 + i));
    return n;
}

int32_t cv_tenths(float mean, float sd)
{
    // The ratio does not exist for a mean of zero. The -1 cannot be mistaken for a result, since a
    // deviation and a mean of drawn numbers are not negative, and range_row_met turns it into a
    // failed row.
    if (mean == 0.0f)
        return -1;
    // σ × 1000 is exact in double (a float's 24 bits times ten bits), and the quotient lies too
    // far from any half-integer for the one rounding of the division to reach it, so the
    // nearest-even rounding below sees the exact ratio.
    return int32_t(std::nearbyint(double(sd) * 1000.0 / double(mean)));
}

int32_t cv_tenths(const six_numbers& numbers)
{
    // mean_sd fills both through references. This overload goes through the same rounding as the
    // one above, so a coefficient computed from the numbers agrees with one computed from their
    // mean and deviation.
    float mean = 0.0f, sd = 0.0f;
    mean_sd(mean, sd, numbers);
    return cv_tenths(mean, sd);
}

bool range_row_met(int32_t slot, float mean, float sd, int32_t lo, int32_t hi)
{
    // The deviation is compared unrounded and both ends are included: with 7 to 8 set, 8.0 passes
    // and 8.01 does not.
    if (slot == 35)
        return double(lo) <= double(sd) && double(sd) <= double(hi);
    if (slot == 36) {
        // The coefficient is compared after rounding to a tenth. With 30 to 40 set the limits are
        // 300 and 400, so 40.04 % rounds to 400 and passes while 40.1 % gives 401 and fails. The
        // 64-bit type keeps the limits times ten from overflowing.
        const int64_t k = cv_tenths(mean, sd);
        return k >= 0 && int64_t(lo) * 10 <= k && k <= int64_t(hi) * 10;
    }
    // A slot that is no range row is never met here, so other rows must not be sent this way.
    return false;
}

// For callers that have only the numbers. Where several range rows are tested on the same numbers,
// the overload above saves computing the mean and deviation again.
bool range_row_met(int32_t slot, const six_numbers& numbers, int32_t lo, int32_t hi)
{
    float mean = 0.0f, sd = 0.0f;
    mean_sd(mean, sd, numbers);
    return range_row_met(slot, mean, sd, lo, hi);
}

// Puts the numbers into the store as its last record for as long as the object lives. Position and
// state are saved in the initialisers, before the body moves the cursor. The object keeps a
// reference, so the store must outlive it.
candidate_draw::candidate_draw(t_s_dm& s, const six_numbers& numbers) : s_(s), recno_(s.current), state_(s.state)
{
    const int32_t n = s.recordcount() + 1;
    s.setrecordcount(n);
    // Taken only after the count has grown, because record n does not exist before that.
    tdrawrec& d = s.record(n);
    d[tdrawrec::issue] = candidate_issue;
    for (int i = 0; i < 6; ++i)
        d[tdrawrec::red1 + i] = numbers[size_t(i)];
    // Makes the candidate the current record, which is what the row functions read. This comes
    // last, once the numbers are in place.
    s.setrecno(n);
}

// Runs on an exception too, so a failing evaluation does not leave the candidate among the draws.
// It removes the last record, whichever that is: records appended while the object lives must be
// removed before it ends, and nested candidates have to end in reverse order.
candidate_draw::~candidate_draw()
{
    s_.setrecordcount(s_.recordcount() - 1);
    // Set after the count has shrunk, so that the old position stands whatever the shrinking did
    // to the cursor. The begin and end flags are not restored here; literal_candidate_values uses
    // a cursor_snapshot for those.
    s_.current = recno_;
    s_.state = state_;
}

void literal_candidate_values(t_s_dm& s, const six_numbers& candidate, row_values& out)
{
    // Taken before the candidate exists, so it describes the store as the caller left it.
    const cursor_snapshot before(s);
    // Slots without a row and rows skipped below must not keep values from an earlier candidate,
    // as the caller may use the same array again.
    out.fill(no_row_value);
    {
        // The inner block ends the candidate's life before the snapshot is restored. The other way
        // round, the destructor would touch the cursor after the restore.
        candidate_draw c(s, candidate);
        for (const cond_row& row : rows)
            if (!row.seventh && !row.is_range())
                out[size_t(row.slot)] = literal_row_value(row, s);
    }
    before.restore(s);
}

QString row_value_text(const tseqlist& values)
{
    QString text;
    // List entries are numbered from 1. Two blanks follow every value, the last included: 3 and 5
    // give "3  5  ", and an empty list gives an empty text.
    for (int32_t i = 1; i <= values.count(); ++i)
        text += QString::number(values.get(i)) + QStringLiteral("  ");
    return text;
}

// Finds the value a picker shows as current; the row's source decides where it comes from.
// Depending on that source the cursor may be moved to the last draw and left there, so a caller
// that needs its position must save it.
int32_t picker_current_value(const cond_row& row, t_s_dm& s)
{
    // Pairs come from the shared latest_draw and not from the store, so they have a value even
    // when the store is empty, and the cursor stays put.
    if (row.source == row_source::pair) {
        std::array<int32_t, 6> n{};
        std::copy_n(latest_draw.begin(), 6, n.begin());
        // Positions count in ascending order, so a copy is sorted and the shared draw keeps its
        // own order. A latest draw of 12, 5, 20, 9, 31, 27 sorts to 5, 9, 12, 20, 27, 31; row 2_1
        // then shows 14 as sum and 4 as difference.
        std::sort(n.begin(), n.end());
        const int32_t x = n[size_t(row.a - 1)], y = n[size_t(row.b - 1)];
        return row.rule == row_rule::line_sum ? x + y : std::abs(x - y);
    }
    // Rows without a source, the range rows among them, show 0. The test for an empty store has to
    // come before any record is read below.
    if (row.source == row_source::none || s.isempty())
        return 0;
    // Read wherever the cursor stands, without moving it: the value is that of the newest draw
    // only if the caller has gone there.
    if (row.source == row_source::cursor)
        return literal_row_value(row, s);
    // The remaining sources describe the newest draw, so the cursor goes there first and is left
    // there.
    s.last();
    if (row.source == row_source::step) {
        // Steps back one draw for the earlier number and forward again for the newest one: 11
        // followed by 7 shows 4. The field is read directly by position, without the row's
        // function.
        s.moveby(-1);
        const int32_t before = s.fieldvalue(row.a);
        s.moveby(1);
        return std::abs(s.fieldvalue(row.a) - before);
    }
    // For the other sources the row's own rule gives the value, so the picker shows the same
    // number that the row would test on the newest draw.
    return literal_row_value(row, s);
}
