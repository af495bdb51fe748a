/*
 * Builds the fixed lists of indicator codes with their Chinese names and reads and writes the text
 * file of user-made indicators. Constant tables give the base codes; small builders wrap those
 * codes in function calls or add suffixes and compose the matching names. The six finished series
 * are built together on first use and kept in one static array, which the catalogue, page and
 * chooser functions then view or copy. Item text is a code, a run of blanks and a name, and the
 * split function takes that form apart again.
 */
#include "indicators/catalogue.h"

#include "core/shared_state.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/write_refusal.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>

namespace {

// Holds pointers to string literals, so the tables can be constexpr; QString copies are made where
// a row is used.
struct row {
    const char16_t* code;
    const char16_t* name;
};

// Row order is list order. chooser_items filters these rows by the ending _w and the beginnings
// z_c4 and z_c5, so a new code with one of those is left out of the chooser.
constexpr row cgxl_rows[] = {
    {u"z_num1", u"红号一"}, {u"z_num2", u"红号二"}, {u"z_num3", u"红号三"},
    {u"z_num4", u"红号四"}, {u"z_num5", u"红号五"}, {u"z_num6", u"红号六"},
    {u"z_num1_w", u"红号一尾数"}, {u"z_num2_w", u"红号二尾数"}, {u"z_num3_w", u"红号三尾数"},
    {u"z_num4_w", u"红号四尾数"}, {u"z_num5_w", u"红号五尾数"}, {u"z_num6_w", u"红号六尾数"},
    {u"z_pd", u"主区偏度"}, {u"z_sd", u"主区散度"}, {u"z_aver", u"主区平均值"},
    {u"z_dsgs", u"主区大数个数"}, {u"z_jsgs", u"主区奇数个数"}, {u"z_zsgs", u"主区质数个数"},
    {u"z_cmgs", u"主区重码个数"}, {u"z_wzgs", u"主区尾组个数"}, {u"z_lmzs", u"主区连码组数"},
    {u"z_nmzs", u"主区邻码组数"}, {u"z_ac", u"主区AC值"}, {u"z_zdjj", u"主区最大邻位间距"},
    {u"z_zxjj", u"主区最小邻位间距"}, {u"z_jjgs", u"主区邻位间距个数"}, {u"z_gwgs", u"高尾个数"},
    {u"z_jhlx", u"奇号连续"}, {u"z_ohlx", u"偶号连续"}, {u"z_zhlx", u"质号连续"},
    {u"z_hhlx", u"合号连续"}, {u"z_maxlh", u"最大升序连号"}, {u"z_lwr_lmgs", u"冷码个数"},
    {u"z_lwr_wmgs", u"温码个数"}, {u"z_lwr_rmgs", u"热码个数"}, {u"z_3fq_1qgs", u"三分区的一区个数"},
    {u"z_3fq_2qgs", u"三分区的二区个数"}, {u"z_3fq_3qgs", u"三分区的三区个数"},
    {u"z_c3y0", u"除3余0的号码个数"}, {u"z_c3y1", u"除3余1的号码个数"}, {u"z_c3y2", u"除3余2的号码个数"},
    {u"z_c4y0", u"除4余0的号码个数"}, {u"z_c4y1", u"除4余1的号码个数"}, {u"z_c4y2", u"除4余2的号码个数"},
    {u"z_c4y3", u"除4余3的号码个数"}, {u"z_c5y0", u"除5余0的号码个数"}, {u"z_c5y1", u"除5余1的号码个数"},
    {u"z_c5y2", u"除5余2的号码个数"}, {u"z_c5y3", u"除5余3的号码个数"}, {u"z_c5y4", u"除5余4的号码个数"},
    {u"f_num1", u"蓝号"},
};

// z_hw has to stay the second row, because chooser_items fetches it by index 1.
constexpr row hzxl_rows[] = {
    {u"z_hz", u"主区和值"}, {u"z_hw", u"主区和尾"}, {u"z_wh", u"主区尾和"},
    {u"z_jshe", u"主区奇数和值"}, {u"z_oshe", u"主区偶数和值"}, {u"z_zshe", u"主区质数和值"},
    {u"z_hshe", u"主区合数和值"}, {u"z_dxqdshe", u"主区大小区大数和值"}, {u"z_dxqxshe", u"主区大小区小数和值"},
    {u"z_dzxqdshe", u"主区大中小区大数和值"}, {u"z_dzxqzshe", u"主区大中小区中数和值"},
    {u"z_dzxqxshe", u"主区大中小区小数和值"}, {u"z_c3yshe", u"主区除3余数和值"}, {u"z_c4yshe", u"主区除4余数和值"},
    {u"z_c5yshe", u"主区除5余数和值"}, {u"z_0lhe", u"主区0路和值"}, {u"z_1lhe", u"主区1路和值"},
    {u"z_2lhe", u"主区2路和值"}, {u"z_gwhe", u"高尾和"}, {u"z_xjhe", u"小奇数和值"},
    {u"z_djhe", u"大奇数和值"}, {u"z_xohe", u"小偶数和值"}, {u"z_dohe", u"大偶数和值"},
    {u"z_xzhe", u"小质数和值"}, {u"z_dzhe", u"大质数和值"}, {u"z_xhhe", u"小合数和值"},
    {u"z_dhhe", u"大合数和值"},
};

// The two positions of the line codes, in list order.
constexpr std::array<std::array<int, 2>, 15> line_pairs = {{
    {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {3, 1}, {4, 2}, {5, 3}, {6, 4}, {4, 1}, {5, 2}, {6, 3}, {5, 1}, {6, 2}, {6, 1},
}};

constexpr const char16_t* numerals[] = {u"一", u"二", u"三", u"四", u"五", u"六"};

// Codes whose derived items carry a shorter name than the code's own.
constexpr row short_names[] = {
    {u"z_jshe", u"主区奇数和"}, {u"z_oshe", u"主区偶数和"}, {u"z_zshe", u"主区质数和"}, {u"z_hshe", u"主区合数和"},
    {u"z_dxqdshe", u"大小区大数和"}, {u"z_dxqxshe", u"大小区小数和"}, {u"z_gwgs", u"主区高尾个数"},
};

// Gives 30 codes: the 15 xh codes from xh21 to xh61, then the xc codes in the same pair order.
// Both positions are single digits, so a code is 4 characters long, which base_name relies on to
// recognise it.
QStringList line_codes()
{
    QStringList out;
    for (const char* kind : {"xh", "xc"})
        for (const auto& p : line_pairs)
            out << QString::fromLatin1(kind) + QString::number(p[0]) + QString::number(p[1]);
    return out;
}

QStringList last_digit_codes()
{
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << QStringLiteral("z_num%1_w").arg(i);
    return out;
}

// The list must be Latin-1 text, which the codes are; names go through the UTF-16 tables instead.
QStringList codes(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* c : list)
        out << QString::fromLatin1(c);
    return out;
}

// The name a derived item starts with: the code's name in the first two series, or the line
// name, whose longest lines keep their (极和)/(极差) here.
QString base_name(const QString& code)
{
    // Filled on the first call from both tables and then reused, so looking up names for the long
    // derived lists does not scan the tables each time.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const auto& rows : {std::span<const row>(cgxl_rows), std::span<const row>(hzxl_rows)})
            for (const row& r : rows)
                h.insert(QString::fromUtf16(r.code), QString::fromUtf16(r.name));
        return h;
    }();
    if (const auto it = names.find(code); it != names.end())
        return *it;
    // The length test comes first, so the reads of code[2] and code[3] stay inside the string. For
    // example, xh21 becomes 线和2_1 and xc61 becomes 线差6_1(极差).
    if (code.size() == 4 && (code.startsWith(u"xh") || code.startsWith(u"xc"))) {
        const bool sum = code.startsWith(u"xh");
        QString n = (sum ? QStringLiteral("线和") : QStringLiteral("线差")) + code[2] + u'_' + code[3];
        if (code.mid(2) == u"61")
            n += sum ? QStringLiteral("(极和)") : QStringLiteral("(极差)");
        return n;
    }
    // A code known to neither the tables nor the line pattern stands as its own name, so a derived
    // item still gets readable text.
    return code;
}

// Tries the few shorter names first and falls back to base_name, so codes without a short form,
// line codes included, keep their usual name.
QString short_name(const QString& code)
{
    for (const row& r : short_names)
        if (code == QStringView(r.code))
            return QString::fromUtf16(r.name);
    return base_name(code);
}

// Chooses how add_derived names an item: full takes base_name, shortened takes short_name, and
// shortened_gap does the same but also gives z_zdjj a name of its own.
enum class naming { full, shortened, shortened_gap };

// Items "fn(X)" named X's name + suffix, for every X of `xs`.
void add_derived(std::vector<catalogue_item>& out, const char* fn, const QStringList& xs, const QString& suffix,
                 naming how = naming::full)
{
    // With fn getzf, code z_jshe, suffix 振幅 and shortened naming, this yields the code
    // getzf(z_jshe) and the name 主区奇数和振幅.
    for (const QString& x : xs) {
        QString name = how == naming::full ? base_name(x) : short_name(x);
        // Both series that use shortened_gap also list z_zdjj earlier with its full name. The same
        // formula therefore occurs twice there under two names, and a code is not a unique key
        // within a series.
        if (how == naming::shortened_gap && x == u"z_zdjj")
            name = QStringLiteral("主区最大间距");
        out.push_back({QString::fromLatin1(fn) + u'(' + x + u')', name + suffix});
    }
}

// Copies the text out of the rows, so a caller may pass a temporary list that ends with the call.
void add_rows(std::vector<catalogue_item>& out, std::span<const row> rows)
{
    for (const row& r : rows)
        out.push_back({QString::fromUtf16(r.code), QString::fromUtf16(r.name)});
}

// Six items code + i with the names 红号一 … 红号六 + suffix.
void add_per_number(std::vector<catalogue_item>& out, const QString& prefix, const QString& code_suffix,
                    const QString& name_suffix, const QString& fn = QString())
{
    // The suffix joins the code before fn is wrapped around it: yl_toall with fn getzf gives
    // getzf(z_num1yl_toall). A prefix would stand outside the parentheses.
    for (int i = 1; i <= 6; ++i) {
        QString code = QStringLiteral("z_num") + QString::number(i) + code_suffix;
        if (!fn.isEmpty())
            code = fn + u'(' + code + u')';
        out.push_back({prefix + code, QStringLiteral("红号") + QString::fromUtf16(numerals[i - 1]) + name_suffix});
    }
}

// Codes that getzf is applied to. z_wzgs, z_lmzs and z_nmzs must remain here, since aid_page_items
// looks up their getzf items and uses the result without testing for a miss. z_hz is absent
// because its amplitude has the plain code z_hzzf.
const QStringList& zf_bases()
{
    static const QStringList l = codes({"z_hw", "z_jshe", "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe",
                                        "z_dsgs", "z_jsgs", "z_zsgs", "z_cmgs", "z_wzgs", "z_3fq_1qgs", "z_3fq_2qgs",
                                        "z_3fq_3qgs", "z_lmzs", "z_nmzs", "z_ac", "z_zdjj", "z_zxjj", "z_jjgs", "z_pd",
                                        "z_sd", "z_aver", "z_gwgs"}) +
                              line_codes() + last_digit_codes();
    return l;
}

// The second omission and omission-amplitude groups share their codes.
const QStringList& second_group()
{
    static const QStringList l =
        codes({"z_jshe", "z_oshe", "z_zshe", "z_hshe", "z_dxqdshe", "z_dxqxshe", "z_zdjj", "z_gwgs"}) + line_codes() +
        last_digit_codes();
    return l;
}

std::vector<catalogue_item> build_zfxl()
{
    std::vector<catalogue_item> out;
    add_per_number(out, {}, QStringLiteral("zf"), QStringLiteral("振幅"));
    add_rows(out, std::initializer_list<row>{{u"z_hzzf", u"主区和值振幅"},
                                             {u"z_whzf", u"主区尾和振幅"},
                                             {u"z_ylhzzf", u"主区遗漏和值振幅"},
                                             {u"f_num1zf", u"蓝号振幅"}});
    add_derived(out, "getzf", zf_bases(), QStringLiteral("振幅"), naming::shortened);
    return out;
}

std::vector<catalogue_item> build_ylxl()
{
    std::vector<catalogue_item> out;
    add_per_number(out, {}, QStringLiteral("yl"), QStringLiteral("遗漏"));
    add_per_number(out, {}, QStringLiteral("yl_toall"), QStringLiteral("全局遗漏"));
    add_derived(out, "getylz", codes({"z_dsgs", "z_jsgs", "z_zsgs", "z_cmgs", "z_wzgs", "z_lmzs", "z_nmzs"}),
                QStringLiteral("遗漏"));
    // A separate call because these three names end in 遗漏值 rather than 遗漏; merging it with its
    // neighbours would change the names or the order.
    add_derived(out, "getylz", codes({"z_3fq_1qgs", "z_3fq_2qgs", "z_3fq_3qgs"}), QStringLiteral("遗漏值"));
    add_derived(out, "getylz", codes({"z_ac", "z_zdjj", "z_zxjj", "z_jjgs"}), QStringLiteral("遗漏"));
    add_rows(out, std::initializer_list<row>{{u"z_pdyl", u"主区偏度遗漏"},
                                             {u"z_sdyl", u"主区散度遗漏"},
                                             {u"z_averyl", u"主区平均值遗漏"},
                                             {u"z_hzyl", u"主区和值遗漏"},
                                             {u"z_hwyl", u"主区和尾遗漏"},
                                             {u"z_whyl", u"主区尾和遗漏"},
                                             {u"z_ylhz", u"主区遗漏和值"},
                                             {u"f_num1yl", u"蓝号遗漏"}});
    add_derived(out, "getylz", second_group(), QStringLiteral("遗漏值"), naming::shortened_gap);
    // An empty item as the last row. aid_page_items removes it with pop_back, and catalogue_all
    // and chooser_items skip it by its empty code, so it has to stay last and stay single.
    out.push_back({});
    return out;
}

std::vector<catalogue_item> build_ylzf()
{
    std::vector<catalogue_item> out;
    add_derived(out, "getylzzf", codes({"z_num1", "z_num2", "z_num3", "z_num4", "z_num5", "z_num6"}),
                QStringLiteral("遗漏振幅"));
    // The amplitude of a whole-history omission is written as getzf around the plain omission
    // code, unlike the getylzzf items around it.
    add_per_number(out, {}, QStringLiteral("yl_toall"), QStringLiteral("全局遗漏振幅"), QStringLiteral("getzf"));
    add_derived(out, "getylzzf",
                codes({"z_dsgs", "z_jsgs", "z_zsgs", "z_cmgs", "z_wzgs", "z_lmzs", "z_nmzs", "z_3fq_1qgs", "z_3fq_2qgs",
                       "z_3fq_3qgs", "z_ac", "z_zdjj", "z_zxjj", "z_jjgs", "z_pd", "z_sd", "z_aver", "z_hz", "z_hw",
                       "z_wh"}),
                QStringLiteral("遗漏振幅"));
    // build_zfxl lists this code as well, so catalogue_all returns it twice.
    out.push_back({QStringLiteral("z_ylhzzf"), QStringLiteral("主区遗漏和值振幅")});
    out.push_back({QStringLiteral("getylzzf(f_num1)"), QStringLiteral("蓝号遗漏振幅")});
    add_derived(out, "getylzzf", second_group(), QStringLiteral("遗漏振幅"), naming::shortened_gap);
    return out;
}

std::vector<catalogue_item> build_xhxc()
{
    std::vector<catalogue_item> out;
    for (const QString& c : line_codes()) {
        // base_name marks xh61 and xc61 as the longest lines. Both marks are removed here, and a
        // remove that finds nothing leaves the name alone.
        QString name = base_name(c);
        // The line page itself names its longest lines plainly.
        name.remove(QStringLiteral("(极和)")).remove(QStringLiteral("(极差)"));
        out.push_back({c, name});
    }
    return out;
}

// The slot numbers must match the values of catalogue_series, because catalogue() casts the enum
// straight to an index. The array is built once and stays constant, so spans into it remain valid
// while the program runs.
const std::array<std::vector<catalogue_item>, catalogue_series_count>& all_series()
{
    static const std::array<std::vector<catalogue_item>, catalogue_series_count> a = [] {
        std::array<std::vector<catalogue_item>, catalogue_series_count> s;
        add_rows(s[0], cgxl_rows);
        add_rows(s[1], hzxl_rows);
        s[2] = build_zfxl();
        s[3] = build_ylxl();
        s[4] = build_ylzf();
        s[5] = build_xhxc();
        return s;
    }();
    return a;
}

constexpr catalogue_series_def series_defs[] = {
    {catalogue_series::cgxl, "lb_cgxl", "常规系列"}, {catalogue_series::hzxl, "lb_hzxl", "和值系列"},
    {catalogue_series::zfxl, "lb_zfxl", "振幅系列"}, {catalogue_series::ylxl, "lb_ylxl", "遗漏系列"},
    {catalogue_series::ylzf, "lb_ylzf", "遗漏振幅"}, {catalogue_series::xhxc, "lb_xhxc", "线和线差"},
};

// A row's position is the page number that aid_page_items switches on, so the two must change
// together. The order differs from the series order: 线和线差 is page 4 and 遗漏振幅 is page 7.
constexpr aid_page_def aid_pages[aid_page_count] = {
    {"lb_cg", "常规"},           {"lb_hzxl", "和值系列"},     {"lb_zfxl", "振幅系列"},         {"ListBox1", "遗漏系列"},
    {"ListBox6", "线和线差"},    {"ListBox7", "运算符及函数"}, {"lb_save", "保存的自定义指标"}, {"lb_ylzf", "遗漏振幅"},
};

constexpr row operator_rows[] = {
    {u"+", u"加"},
    {u"-", u"减"},
    {u"*", u"乘"},
    {u"/", u"取商"},
    {u"%", u"取余"},
    {u"abs", u"取绝对值"},
    {u"max", u"取最大值"},
    {u"mid", u"取中间值"},
    {u"min", u"取最小值"},
    {u"getzf", u"取某指标的振幅"},
    {u"getylz", u"取某指标的遗漏值"},
    {u"getylzzf", u"取某指标的遗漏振幅"},
};

// The column at which names start in item_text, counted in characters from 0.
constexpr qsizetype code_column = 24;

} // namespace

std::span<const catalogue_series_def> catalogue_series_defs() { return series_defs; }

// The index is not range-checked, so s must be one of the six series. The result is a view, and a
// caller that wants to reorder items has to copy them first.
std::span<const catalogue_item> catalogue(catalogue_series s) { return all_series()[size_t(s)]; }

// Joins the series in slot order without the blank rows; codes listed more than once are kept each
// time.
std::vector<catalogue_item> catalogue_all()
{
    std::vector<catalogue_item> out;
    for (const auto& s : all_series())
        for (const catalogue_item& i : s)
            if (!i.code.isEmpty())
                out.push_back(i);
    return out;
}

QString item_text(const catalogue_item& item)
{
    // A blank row becomes an empty string instead of a line of padding.
    if (item.code.isEmpty() && item.name.isEmpty())
        return {};
    // Pads the code to the name column but leaves at least 3 blanks. z_hw has 4 characters and
    // gets 20 blanks; getzf(z_num1yl_toall) has 21 and gets exactly 3. A longer code pushes its
    // name to the right.
    return item.code + QString(std::max<qsizetype>(3, code_column - item.code.size()), u' ') + item.name;
}

// Gives one text per item, empty for a blank row, so a position in the result is also the position
// in items.
QStringList item_texts(std::span<const catalogue_item> items)
{
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (const catalogue_item& i : items)
        out << item_text(i);
    return out;
}

// Undoes item_text: the first blank ends the code, and trimming drops the rest of the padding
// while blanks inside the name survive. The code part must therefore contain no blank. Text
// without a blank is all code with an empty name.
catalogue_item split_item(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return {text, {}};
    return {text.left(blank), text.mid(blank + 1).trimmed()};
}

std::span<const aid_page_def> aid_page_defs() { return aid_pages; }

std::vector<catalogue_item> aid_page_items(int page)
{
    // Returns a copy, so the pages can add, move or drop rows without touching the shared series.
    const auto series = [](catalogue_series s) {
        const auto items = catalogue(s);
        return std::vector<catalogue_item>(items.begin(), items.end());
    };
    switch (page) {
    case 0: {
        auto v = series(catalogue_series::cgxl);
        v.push_back({});
        return v;
    }
    case 1: return series(catalogue_series::hzxl);
    case 2: {
        // 连码组数 and 邻码组数 come right after 尾组个数 here.
        auto v = series(catalogue_series::zfxl);
        // Searches anew at each call because erase and insert invalidate earlier iterators into v.
        const auto at = [&v](const char* code) {
            return std::find_if(v.begin(), v.end(), [code](const catalogue_item& i) { return i.code == QLatin1String(code); });
        };
        // Each item is put directly behind 尾组个数, so the one moved last ends up first. Moving
        // z_nmzs before z_lmzs gives the order z_wzgs, z_lmzs, z_nmzs.
        for (const char* moved : {"getzf(z_nmzs)", "getzf(z_lmzs)"}) {
            // Copied before the erase, which destroys the element in the vector.
            const catalogue_item item = *at(moved);
            v.erase(at(moved));
            v.insert(at("getzf(z_wzgs)") + 1, item);
        }
        v.push_back({});
        return v;
    }
    case 3: {
        auto v = series(catalogue_series::ylxl);
        // Drops the blank row that build_ylxl puts at the end; without that row this would remove
        // a real item.
        v.pop_back();
        return v;
    }
    case 4: return series(catalogue_series::xhxc);
    case 5: {
        std::vector<catalogue_item> v;
        add_rows(v, operator_rows);
        return v;
    }
    case 7: return series(catalogue_series::ylzf);
    // Page 6, the saved user indicators, has no fixed items and lands here together with any page
    // number outside the table.
    default: return {};
    }
}

std::vector<catalogue_item> chooser_items()
{
    std::vector<catalogue_item> out;
    const auto hz = catalogue(catalogue_series::hzxl);
    // 主区和尾 leads the list, and the loop over the same series below skips it so that it does not
    // appear twice.
    out.push_back(hz[1]);  // z_hw
    for (const catalogue_item& i : catalogue(catalogue_series::cgxl))
        if (!i.code.endsWith(u"_w") && !i.code.startsWith(u"z_c4") && !i.code.startsWith(u"z_c5"))
            out.push_back(i);
    for (const catalogue_item& i : hz)
        if (i.code != u"z_hw")
            out.push_back(i);
    // The plain codes of the omission and amplitude series, not their formulas.
    for (catalogue_series s : {catalogue_series::ylxl, catalogue_series::zfxl})
        for (const catalogue_item& i : catalogue(s))
            if (!i.code.isEmpty() && !i.code.contains(u'('))
                out.push_back(i);
    // The line codes come last. The omission-amplitude series is not visited: apart from formulas
    // it holds just z_ylhzzf, which the amplitude series has already supplied.
    for (const catalogue_item& i : catalogue(catalogue_series::xhxc))
        out.push_back(i);
    return out;
}

QString selfzb_line(const QString& formula, const QString& name)
{
    // The 8 blanks let split_item separate the two parts again. Trimming leaves no trailing blanks
    // when the name is empty.
    return QString(formula + QString(8, u' ') + name).trimmed();
}

bool read_selfzb_file(const QString& path, QStringList& lines)
{
    // Read into a local first, so lines keeps its previous content when the read fails.
    QString text;
    // An unreadable file is remembered as such, and save_selfzb_file will not write over it.
    if (!platform::read_whole_text_file(path, text, platform::own_file_max_bytes).ok())
        return false;
    // A final LF makes split return one extra empty entry, which is removed next: "a", LF, "b", LF
    // gives a, b and an empty string. An empty file likewise ends as an empty list. Just one entry
    // is dropped, so a further blank line at the end of the file is kept.
    lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    // Every trailing CR, not just one: the lines are written with LF, so a name that kept a CR
    // would lose it at the next save.
    for (QString& l : lines)
        while (l.endsWith(u'\r'))
            l.chop(1);
    return true;
}

// Writes the complete list, with an LF after every line as read_selfzb_file expects. An empty
// result means success; otherwise it is the message to show.
QString save_selfzb_file(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + u'\n';
    // A fresh program folder has no save folder yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(text);
    if (saved.ok())
        return QString();
    // The message tells the user that the list is still as it was, so a caller that gets text back
    // must keep or restore the old list.
    return platform::write_refusal_text({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                         QStringLiteral("自定义指标的改动没有保存，列表仍是原来的样子")},
                                        path, saved);
}

// Appended without a separator, so exe_dir has to end with one. The path is put together at each
// call and follows the current value of exe_dir.
QString selfzb_path() { return exe_dir + QStringLiteral("save/selfzb.txt"); }
