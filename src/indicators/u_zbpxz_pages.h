#pragma once
// What the omission and counting pages of the analysis window share: building their controls
// into a page's group, readying a page's picture, and the bar chart over values that the
// omission count, occurrence count and item statistics pages draw alike.
#include "core/chart_frame.h"
#include "indicators/u_zbpxz.h"
#include "platform/canvas.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QComboBox;
class QPushButton;
class QScrollBar;

namespace zbpxz_page {

// `w` into the page's group, after what is there (before the closing stretch), or at `index`.
void add(Tf_zbpxz& f, int page, QWidget* w, int index = -1);
QPushButton* button(QWidget* parent, const char* name, const char* caption);
// A group wider than the window may become: it no longer sets the window's smallest width, so
// the window still covers a narrower sheet.
void let_group_shrink(Tf_zbpxz& f, int page);
// The page's group in two rows: its first `split` controls above, the others below.
void two_rows(Tf_zbpxz& f, int page, int split);
// A row of buttons, each running its action when clicked, added to the page's group in order.
struct button_def {
    const char* name;
    const char* caption;
    std::function<void()> click;
};
void add_buttons(Tf_zbpxz& f, int page, std::initializer_list<button_def> buttons);
// A fixed list the user picks from, as wide as its items, on item `current` (none: -1) or on the
// one reading `text`.
QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items = {}, int current = -1);
QComboBox* list_combo(QWidget* parent, const char* name, const QStringList& items, const QString& text);
// A list the user only picks from, whose text the program may also set to a number not in it.
void show_any_text(QComboBox* c);
// The horizontal scroll bar under the page's picture.
QScrollBar* picture_bar(Tf_zbpxz& f, int page, const char* name);
// Scroll bar settings the page shows: large change 10, range min..max, position pos.
void set_bar(QScrollBar* bar, int min, int max, int pos);
// The bar of a "近" N selector, 1 to the number of draws, at N as far as it reaches. Its change
// handler does not run: that would write the shortened N back into the box, and the user's N
// must stay to count all N draws once the history has grown.
void set_period_bar(QScrollBar* bar, int draws, int n);

// A page's showing runs `show`; its picture, when it changes size on the shown page, is drawn
// anew by `draw` from what the page last computed.
struct page_hooks {
    int page;
    void (Tf_zbpxz::*show)();
    void (Tf_zbpxz::*draw)();
};
void hook_pages(Tf_zbpxz& f, std::initializer_list<page_hooks> pages);

// The page's picture at the size its sheet gives it, ready to draw on.
platform::canvas& picture(Tf_zbpxz& f, int page);
// Shows what was drawn on the page's picture; the crosshair's memory is gone with it.
void show_picture(Tf_zbpxz& f, int page);

// The issue a range combo shows (0 when it shows none).
int32_t issue_in(const QComboBox* c);
// The number of draws a "近" period combo names: its number, or every draw for "所有".
int32_t recent_draws(const QComboBox* c, const t_s_dm& s);
// "5" … "300", "所有": the periods of the "近" selectors.
QStringList recent_periods();

// One bar of a bar chart over values; an unshown slot has no bar, no label and no text.
struct value_bar {
    QString label;
    int32_t value = 0;
    QString text;
    bool shown = true;
};
// Clears and draws the bars in slots 1, 2, … of a frame whose x axis runs from xmin to xmax
// (one slot a value), origin y = client height - bottom, height = client height - bottom - 20,
// value step from `largest`, then the frame without a title. Labels measured on "33", the y
// label width on the text of 10 steps. Leaves the frame in `coord`.
void draw_value_bars(platform::canvas& c, tcoordinate& coord, int bottom, int32_t xmin, int32_t xmax,
                     int32_t largest, const std::vector<value_bar>& bars, QColor colour);

// The figure of a bar: the number itself, or its share of `base` as a percentage.
QString count_text(bool counts, int32_t n, int32_t base);

// The dashed purple line across the plot at its middle height (5 labelled steps up).
// Value texts keep clear of it (see coord_guide_line).
void middle_line(platform::canvas& c, tcoordinate& coord);

} // namespace zbpxz_page
