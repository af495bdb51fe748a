#pragma once
// The indicator catalogue: the built-in indicators a player picks from, as (code, name) rows in
// six fixed series, and the selections of it the formula aid, the indicator chooser and the
// saved-indicator list show. A list item is the code, blanks and the name; every reader takes
// it apart with split_item.
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

struct catalogue_item {
    QString code;  // an indicator code, or a formula wrapping one in getzf, getylz or getylzzf
    QString name;
};

// The six series in the page order of indicator management. The omission series ends with an
// empty item, a selectable line that yields an empty code.
enum class catalogue_series { cgxl, hzxl, zfxl, ylxl, ylzf, xhxc };
constexpr int catalogue_series_count = 6;

struct catalogue_series_def {
    catalogue_series series;
    const char* list_name;  // the list box of indicator management ("lb_cgxl" …)
    const char* caption;    // its page ("常规系列" …)
};
std::span<const catalogue_series_def> catalogue_series_defs();

std::span<const catalogue_item> catalogue(catalogue_series s);

// Every built-in item once, in page order (the empty line left out): 335 items.
std::vector<catalogue_item> catalogue_all();

// The item as a list shows it: the code padded with blanks so the names line up, then the name.
// An item with neither gives the empty line.
QString item_text(const catalogue_item& item);
QStringList item_texts(std::span<const catalogue_item> items);

// An item taken apart at its first blank: the code before it, the rest trimmed as the name. A
// text without a blank is all code (a saved indicator stored without a name is its formula).
catalogue_item split_item(const QString& text);

// The pages of the formula aid, in its order: 常规 (with an empty line), 和值系列, 振幅系列 (with
// 连码组数 and 邻码组数 after 尾组个数, and an empty line), 遗漏系列 (without the empty line),
// 线和线差, 运算符及函数, 保存的自定义指标 (filled from the saved-indicator file), 遗漏振幅.
struct aid_page_def {
    const char* list_name;
    const char* caption;
};
constexpr int aid_page_count = 8;
constexpr int aid_saved_page = 6;
constexpr int aid_operator_page = 5;
std::span<const aid_page_def> aid_page_defs();
// The fixed items of an aid page (empty for the saved page).
std::vector<catalogue_item> aid_page_items(int page);

// The indicator chooser's 123 built-in indicators, "z_hw" first.
std::vector<catalogue_item> chooser_items();

// The saved-indicator file: one indicator a line, formula + eight blanks + name, trimmed.
QString selfzb_line(const QString& formula, const QString& name);
// The file's lines (a final line end makes no extra line, a trailing CR is dropped); false when
// the file is not there or cannot be read.
bool read_selfzb_file(const QString& path, QStringList& lines);
// Rewrites the file whole; empty on success, else the reason (the old file stays as it was).
QString save_selfzb_file(const QString& path, const QStringList& lines);
QString selfzb_path();  // "save/selfzb.txt" in the program folder
