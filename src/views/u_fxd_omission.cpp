// The omission pages of the trend window: the red, tail and special-number omission tables, their
// selection rows and the prediction row.
#include "core/ball_painter.h"
#include "core/formatting.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/flow_layout.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/shared_items.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"
#include "views/fxd_omission_view.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

const QColor numbers_text(0, 128, 0);
// Statistics rows alternate between these two by row parity, and the pair below does the same for
// zones by zone number, so neighbouring bands stay distinguishable.
const QColor stats_odd(176, 240, 182);
const QColor stats_even(236, 176, 240);
const QColor zone_odd(255, 219, 247);
const QColor zone_even(231, 239, 255);
const QColor omission_text(53, 96, 142);
const QColor hit_text(252, 254, 216);
const QColor plain_fixed(240, 240, 240);

// The position in this list is the value fill_omission stores as filter_index and
// draw_omission_cell hands to passes_show_filter, so reordering or inserting entries changes which
// numbers are shown.
const char* const show_filters[] = {"显示全部",   "显示奇数号", "显示偶数号", "显示质数号",
                                    "显示合数号", "显示0路号",  "显示1路号",  "显示2路号"};
// Entry i labels the i-th statistics row under the selection row. The first four rows read the
// fields array in fill_omission and the fifth reads t.current, so this order has to change
// together with that code.
const char* const stats_labels[] = {"出现次数", "最大遗漏", "平均遗漏", "上次遗漏", "本次遗漏"};

// The list index is passed to group_numbers as the ordering kind. With three fixed entries at 0 to
// 2, the loop puts divisor d at index d, for example 除3余数 at 3 and 除20余数 at 20; a new entry in
// front would break that match.
QStringList order_items()
{
    QStringList out{QStringLiteral("常规顺序"), QStringLiteral("按质合"), QStringLiteral("按奇偶")};
    for (int d = 3; d <= 20; ++d)
        out << QStringLiteral("按除%1余数").arg(d);
    return out;
}

// Offers 2 to 15 zones. The count is read back from the item's text rather than its index, so the
// list may start at 2 without an offset.
QStringList zone_items()
{
    QStringList out;
    for (int k = 2; k <= 15; ++k)
        out << QString::number(k);
    return out;
}

// Text centred across the cell, 4 pixels below its top, on a clear background, by the cell text
// rule.
void centred_text(platform::canvas& c, const QRect& rect, const QString& text, const QColor& colour)
{
    // Leaves before touching the canvas, so an empty cell changes neither the brush nor the font
    // colour.
    if (text.isEmpty())
        return;
    // The cell's background or ball is already painted at this point; a solid brush would put a
    // box behind the letters and cover it.
    c.brush.style = platform::brush_style::clear;
    c.font.color = colour;
    // The spare width is split evenly: a 40 pixel text in a 100 pixel cell starts 30 pixels from
    // the left. A text wider than the cell gives a negative offset and starts left of it.
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, rect.top() + 4, text);
}

// Paints the whole rectangle without an outline. The pen stays clear and the brush solid
// afterwards, so text drawn next has to reset the brush, as centred_text does.
void fill(platform::canvas& c, const QRect& rect, const QColor& colour)
{
    c.pen.style = platform::pen_style::clear;
    c.brush = platform::brush_t{colour, platform::brush_style::solid};
    c.fill_rect(rect);
}

// Measures with the grid's own cell font on a throwaway 1 by 1 canvas, so columns can be sized
// outside a paint event. The const_cast is there to call cell_font through a const pointer.
int text_width(const platform::string_grid* grid, const QString& text)
{
    platform::canvas c(1, 1);
    c.font = const_cast<platform::string_grid*>(grid)->cell_font();
    return c.text_width(text);
}

} // namespace

// ---- building the pages ----

void Tf_fxd::build_omission_pages()
{
    // Describes one radio button by the form member that receives it, so the building loop can
    // create and store it without page-specific code.
    struct radio_def {
        QRadioButton* Tf_fxd::*radio;
        const char* name;
        const char* caption;
        number_text_kind kind;
    };
    // One row of the construction table. Widgets are named by pointers to members because the
    // form's fields are assigned only while the loop runs; fill is the slot that the page's
    // controls trigger.
    struct page_def {
        omission_page_kind kind;
        QWidget* Tf_fxd::*page;
        platform::string_grid* Tf_fxd::*grid;
        const char* grid_name;
        QGroupBox* Tf_fxd::*box;
        const char* box_name;
        // order is null for a page without an ordering choice, and the loop tests it before
        // building that combo box.
        QComboBox *Tf_fxd::*from, *Tf_fxd::*to, *Tf_fxd::*filter, *Tf_fxd::*zones, *Tf_fxd::*order;
        const char *from_name, *to_name, *filter_name, *zones_name, *order_name;
        const char* zone_default;
        std::vector<radio_def> radios;
        QPushButton* Tf_fxd::*refresh;
        const char* refresh_name;
        void (Tf_fxd::*fill)();
    };
    // The row order fixes the indexes in omission_views_: 0 red, 1 tail, 2 special. The show, fill
    // and mouse handlers use these numbers directly, so a reordered table would connect them to
    // the wrong page.
    const page_def pages[] = {
        {omission_page_kind::red, &Tf_fxd::ts_zhyltb, &Tf_fxd::sg_zhyltb, "sg_zhyltb", &Tf_fxd::gb_zhyltb, "gb_zhyltb",
         &Tf_fxd::cb_zhyltb_startfrom, &Tf_fxd::cb_zhyltb_to, &Tf_fxd::cb_specshow, &Tf_fxd::cb_fq,
         &Tf_fxd::cb_sortaccofq, "cb_zhyltb_startfrom", "cb_zhyltb_to", "cb_specshow", "cb_fq", "cb_sortaccofq", "3",
         {{&Tf_fxd::rb_show_zh, "rb_show_zh", "红号", number_text_kind::reds},
          {&Tf_fxd::rb_show_spec, "rb_show_spec", "蓝号", number_text_kind::special},
          {&Tf_fxd::rb_show_zhspec, "rb_show_zhspec", "红号和蓝号", number_text_kind::reds_special}},
         &Tf_fxd::b_zhyltb, "b_zhyltb", &Tf_fxd::fill_zhyltb},
        {omission_page_kind::tail, &Tf_fxd::ts_ws_zqyltb, &Tf_fxd::sg_ws_zqyltb, "sg_ws_zqyltb", &Tf_fxd::gb_ws_zqyltb,
         "gb_ws_zqyltb", &Tf_fxd::cb_ws_startfrom, &Tf_fxd::cb_ws_to, &Tf_fxd::cb_ws_specshow, &Tf_fxd::cb_ws_fq,
         &Tf_fxd::cb_ws_sortaccofq, "cb_ws_startfrom", "cb_ws_to", "cb_ws_specshow", "cb_ws_fq", "cb_ws_sortaccofq", "2",
         {{&Tf_fxd::rb_ws_show_zh, "rb_ws_show_zh", "主号", number_text_kind::tails},
          {&Tf_fxd::rb_ws_show_zhspec, "rb_ws_show_zhspec", "主号和特别号", number_text_kind::tails_special}},
         &Tf_fxd::b_ws_zqyltb, "b_ws_zqyltb", &Tf_fxd::fill_ws_zqyltb},
        {omission_page_kind::special, &Tf_fxd::ts_fqyltb, &Tf_fxd::sg_fqyltb, "sg_fqyltb", &Tf_fxd::gb_fqyltb,
         "gb_fqyltb", &Tf_fxd::cb_fqyltb_startfrom, &Tf_fxd::cb_fqyltb_to, &Tf_fxd::cb_f_specshow, &Tf_fxd::cb_f_fq,
         nullptr, "cb_fqyltb_startfrom", "cb_fqyltb_to", "cb_f_specshow", "cb_f_fq", nullptr, "2", {},
         &Tf_fxd::b_fqyltb, "b_fqyltb", &Tf_fxd::fill_fqyltb},
    };

    QStringList filters;
    for (const char* f : show_filters)
        filters << QString::fromUtf8(f);
    size_t index = 0;
    for (const page_def& d : pages) {
        auto v = std::make_unique<omission_view>();
        v->kind = d.kind;
        v->page = this->*d.page;
        auto* grid = new platform::string_grid(v->page);
        grid->setObjectName(QString::fromLatin1(d.grid_name));
        // The bar stays, so the column widths computed from the client width stay true.
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The red table's columns share the client width exactly; the grid lines may carry the
        // last column a pixel or two past the edge, which is no reason for a scroll bar.
        if (d.kind == omission_page_kind::red)
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setGeometry(8, 8, 600, 400);
        // Every cell is painted whole below; the grid's own drawing underneath would double it.
        grid->set_default_drawing(false);
        this->*d.grid = v->grid = grid;
        auto* box = new QGroupBox(v->page);
        box->setObjectName(QString::fromLatin1(d.box_name));
        this->*d.box = v->box = box;
        // The row breaks into two on a narrow screen rather than running off the page.
        auto* row = new platform::flow_layout(box);
        row->setContentsMargins(8, 6, 8, 6);
        // Builds one combo box, appends it to the row and stores it in the form's member. The
        // calls below therefore set the left-to-right order on screen.
        auto add_combo = [&](QComboBox* Tf_fxd::*member, const char* name, bool editable, int width) {
            auto* cb = new platform::combo_box(box);
            cb->setObjectName(QString::fromLatin1(name));
            platform::set_editable(cb, editable, platform::typing::as_typed);
            cb->setInsertPolicy(QComboBox::NoInsert);
            platform::set_size_adjust_policy(cb, QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cb->setFixedWidth(width);
            cb->setMaxVisibleItems(20);
            row->addWidget(cb);
            this->*member = cb;
            return cb;
        };
        auto add_label = [&](const char* caption) { row->addWidget(new QLabel(QString::fromUtf8(caption), box)); };

        v->from = add_combo(d.from, d.from_name, true, 90);
        add_label("<=分析区域<=");
        v->to = add_combo(d.to, d.to_name, true, 90);
        row->addSpacing(10);
        add_label("按类型显示");
        v->filter = add_combo(d.filter, d.filter_name, false, 100);
        v->filter->addItems(filters);
        row->addSpacing(10);
        add_label("常规顺序分区");
        v->zones = add_combo(d.zones, d.zones_name, false, 50);
        v->zones->addItems(zone_items());
        // Selects by text, so the default is a zone count such as "3" and not a list position.
        platform::set_value(v->zones, QString::fromLatin1(d.zone_default));
        if (!d.radios.empty())
            row->addSpacing(10);
        for (size_t i = 0; i < d.radios.size(); ++i) {
            const radio_def& r = d.radios[i];
            auto* rb = new QRadioButton(QString::fromUtf8(r.caption), box);
            rb->setObjectName(QString::fromLatin1(r.name));
            // The first radio in the table is the initial choice, which makes the main numbers the
            // default content.
            rb->setChecked(i == 0);
            row->addWidget(rb);
            this->*r.radio = rb;
            // clicked is emitted for the user's action and not for setChecked, so
            // show_special_parts can move the check mark without starting a fill.
            connect(rb, &QRadioButton::clicked, this, d.fill);
        }
        if (d.order) {
            row->addSpacing(10);
            add_label("按类型排序");
            v->order = add_combo(d.order, d.order_name, false, 110);
            v->order->addItems(order_items());
        }
        row->addSpacing(10);
        auto* button = new QPushButton(QStringLiteral("刷新"), box);
        button->setObjectName(QString::fromLatin1(d.refresh_name));
        row->addWidget(button);
        this->*d.refresh = v->refresh = button;

        // Only the user's choices refill: the show handler's selections run nothing.
        connect(button, &QPushButton::clicked, this, d.fill);
        // The special page leaves order null, hence the test inside the loop.
        for (QComboBox* cb : {v->from, v->to, v->filter, v->zones, v->order}) {
            if (!cb)
                continue;
            connect(cb, &QComboBox::activated, this, d.fill);
            // A typed issue takes effect on Enter; one that names an item arrives as activated.
            if (QLineEdit* edit = cb->lineEdit())
                connect(edit, &QLineEdit::returnPressed, this, [this, cb, fill = d.fill] {
                    // A text found in the list has already caused a fill through activated;
                    // filling here as well would do the work twice for one Enter.
                    if (cb->findText(cb->currentText()) < 0)
                        (this->*fill)();
                });
        }
        // The raw pointer is taken before v is moved into the array. Moving a unique_ptr changes
        // the owner but not the object's address, so the captured view remains valid as long as
        // omission_views_ holds it.
        grid->on_draw_cell = [this, view = v.get()](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
            draw_omission_cell(*view, c, col, row, rect);
        };
        omission_views_[index++] = std::move(v);
    }

    // These connections use the named grid members, which the loop above has just assigned, so
    // they have to come after it.
    connect(sg_zhyltb, &platform::string_grid::mouse_pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos, int col, int row) {
                sg_zhyltbMouseDown(b, pos, col, row);
            });
    connect(sg_ws_zqyltb, &platform::string_grid::mouse_pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos, int col, int row) {
                sg_ws_zqyltbMouseDown(b, pos, col, row);
            });
    // The special table has no selection to toggle; a right click anywhere on it opens the general
    // menu.
    connect(sg_fqyltb, &platform::string_grid::mouse_pressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, const QPoint& pos, int, int) {
                if (b == Qt::RightButton)
                    popup_at(pm1, sg_fqyltb->viewport(), pos);
            });
}

void Tf_fxd::omission_page_resized(QObject* page)
{
    // Entries can still be null if a resize arrives before the pages are built, so each one is
    // tested before its page is compared.
    for (auto& v : omission_views_)
        if (v && page == v->page)
            layout_omission_page(*v);
}

// Puts the grid on top and centres the control box beneath it. On a 1000 by 700 page with an 800
// by 40 box, the grid is 984 by 610 at (8, 8) and the box sits at (100, 628). The minimum sizes
// keep the grid usable on a tiny page. Columns are sized last because the red table divides the
// new client width.
void Tf_fxd::layout_omission_page(omission_view& v)
{
    const int left = 8, top = 8;
    const QSize box = platform::fitted_size(v.box, v.page->width() - 2 * left);
    const int height = std::max(60, v.page->height() - box.height() - 50);
    v.grid->setGeometry(left, top, std::max(100, v.page->width() - 2 * left), height);
    v.box->setGeometry((v.page->width() - box.width()) / 2, top + height + 10, box.width(), box.height());
    size_omission_columns(v);
}

void Tf_fxd::size_omission_columns(omission_view& v)
{
    const int n = v.columns();
    // Before the first fill there are no number columns, and the grid may not yet have its issue
    // column, n number columns and text column. Setting widths then would address columns that do
    // not exist.
    if (n == 0 || v.grid->col_count() != n + 2)
        return;
    int cell = 0, last = 0;
    switch (v.kind) {
    case omission_page_kind::red:
        last = text_width(v.grid, QStringLiteral("01 02 03 04 05 06 07 08")) + 20;
        // The red columns share what the issue and text columns leave. With a 900 pixel viewport,
        // 60 for the issue, 180 for the text and 33 numbers, each gets 660 / 33 - 1 = 19 pixels.
        cell = (v.grid->viewport()->width() - v.grid->col_width(0) - last) / n - 1;
        break;
    case omission_page_kind::tail:
        last = text_width(v.grid, QStringLiteral("0 1 2 3 4 5 6 7 8 9")) + 20;
        cell = 60;
        break;
    case omission_page_kind::special:
        last = text_width(v.grid, QStringLiteral("01 02 03 04 05 06")) + 20;
        // Uses the header row's height as the width, which gives square cells.
        cell = v.grid->row_height(0);
        break;
    }
    v.grid->set_col_width(n + 1, last);
    // On a narrow page the division above can give zero or a negative width; four pixels is the
    // floor.
    for (int c = 1; c <= n; ++c)
        v.grid->set_col_width(c, std::max(4, cell));
}

// The layout runs first so that the fill computes column widths from the current page size. On the
// first show the layout skips the columns, and the fill sizes them once the grid has its final
// column count.
void Tf_fxd::ts_zhyltbShow()
{
    layout_omission_page(*omission_views_[0]);
    fill_zhyltb();
}

void Tf_fxd::ts_ws_zqyltbShow()
{
    layout_omission_page(*omission_views_[1]);
    fill_ws_zqyltb();
}

void Tf_fxd::ts_fqyltbShow()
{
    layout_omission_page(*omission_views_[2]);
    fill_fqyltb();
}

void Tf_fxd::fill_zhyltb() { fill_omission(*omission_views_[0]); }
void Tf_fxd::fill_ws_zqyltb() { fill_omission(*omission_views_[1]); }
void Tf_fxd::fill_fqyltb() { fill_omission(*omission_views_[2]); }

// A lottery type without a special number has no special-number content to show.
void Tf_fxd::show_special_parts()
{
    // Hiding these buttons is not enough: a hidden button can still be checked, and fill_omission
    // reads the checked state. The block below therefore moves the choice back to the main
    // numbers.
    for (QRadioButton* rb : {rb_show_spec, rb_show_zhspec, rb_ws_show_zhspec})
        rb->setVisible(has_blue);
    if (!has_blue) {
        if (!rb_show_zh->isChecked())
            rb_show_zh->setChecked(true);
        if (!rb_ws_show_zh->isChecked())
            rb_ws_show_zh->setChecked(true);
    }
    // The box needs a different width once buttons appear or disappear. Pages not on screen are
    // skipped, as their show handlers lay them out again.
    for (auto& v : omission_views_)
        if (v->page->isVisible())
            layout_omission_page(*v);
}

// ---- filling ----

void Tf_fxd::fill_omission(omission_view& v)
{
    // Both issues are read first: a typed text that is not a number abandons the fill before
    // anything changed. Empty lists (an empty store) make an empty range.
    const bool has_range = v.from->count() > 0 && v.to->count() > 0;
    const int32_t end_issue = has_range ? platform::str_to_int(v.to->currentText()) : 0;
    const int32_t start_issue = has_range ? platform::str_to_int(v.from->currentText()) : 0;
    const int32_t rows = has_range ? range_rows(v.from->currentIndex(), v.to->currentIndex()) : 0;

    v.numbers.clear();
    switch (v.kind) {
    case omission_page_kind::red:
    case omission_page_kind::tail: {
        const bool tail = v.kind == omission_page_kind::tail;
        const int32_t lo = tail ? 0 : red_min, hi = tail ? 9 : red_max;
        // Marks the shared number grouping as belonging to these pages. draw_omission_cell tests
        // this mark before it trusts group positions, so it has to be set together with the
        // group_numbers call.
        groups_owner = 0;
        // An empty selection has index -1; it is treated as the regular order.
        v.order_kind = std::max(0, v.order->currentIndex());
        group_numbers(uint8_t(v.order_kind), lo, hi);
        // Positions count from 1, so numbers[p - 1] is the number in grid column p. For the tails,
        // lo = 0 and hi = 9 give ten positions.
        for (int32_t p = 1; p <= hi - lo + 1; ++p)
            v.numbers.push_back(grouped_number(p));
        if (tail)
            v.text_kind = rb_ws_show_zhspec->isChecked() ? number_text_kind::tails_special : number_text_kind::tails;
        else
            v.text_kind = rb_show_spec->isChecked()     ? number_text_kind::special
                          : rb_show_zhspec->isChecked() ? number_text_kind::reds_special
                                                        : number_text_kind::reds;
        break;
    }
    // This page keeps plain ascending order and leaves the shared grouping alone, which is why
    // painting exempts it from the groups_owner test.
    case omission_page_kind::special:
        v.order_kind = 0;
        for (int32_t n = blue_min; n <= blue_max; ++n)
            v.numbers.push_back(n);
        v.text_kind = number_text_kind::special;
        break;
    }
    v.filter_index = std::max(0, v.filter->currentIndex());
    v.zone_count = v.zones->currentText().toInt();
    const bool tail = v.kind == omission_page_kind::tail;
    v.needles.clear();
    // Needles follow the column order exactly. The table is computed from them and painting
    // searches with the same ones, so the stored counts and the painted hits agree on what counts
    // as a hit.
    for (int32_t n : v.numbers)
        v.needles.push_back(column_needle(n, tail));

    v.table = fill_omission_table(dm, start_issue, end_issue, rows, v.needles, v.text_kind);
    const omission_table& t = v.table;

    // Column statistics by record: the red table's column position, the special number itself,
    // the tail table's position.
    const int32_t n = v.columns();
    for (int32_t p = 1; p <= n; ++p) {
        // With red_min = 1, red column 5 writes record 5 even when the chosen ordering puts
        // another number there.
        const int32_t record = v.kind == omission_page_kind::red ? p + red_min - 1
                               : v.kind == omission_page_kind::special ? v.numbers[size_t(p - 1)]
                                                                        : p;
        // A record outside the shared array is skipped; the page still shows the figure, since it
        // reads t.stats.
        if (record >= 0 && record < int32_t(omission_stats.size()))
            omission_stats[size_t(record)] = t.stats[size_t(p - 1)];
    }

    platform::string_grid* g = v.grid;
    // Painting is held back while size and contents disagree, and turned on again once the last
    // row is written.
    g->setUpdatesEnabled(false);
    // One header row, the issue rows, one selection row and five statistics rows: 10 issues need
    // 17 rows. The two extra columns hold the issue and the drawn numbers.
    g->set_size(n + 2, t.rows + 1 + 6);
    g->clear_cells();
    QStringList header{QStringLiteral("期号")};
    for (int32_t num : v.numbers)
        header << QString::number(num);
    g->set_row_texts(0, header);
    size_omission_columns(v);

    QStringList texts;
    // Only filled rows receive text. If fewer were filled than reserved, the rest stay blank from
    // clear_cells, and painting stops at the same limit.
    for (int32_t r = 0; r < t.filled; ++r) {
        texts.clear();
        const int32_t issue = t.issues[size_t(r)];
        texts << (issue == prediction_issue && v.kind != omission_page_kind::special ? QStringLiteral("预测区")
                                                                                     : QString::number(issue));
        for (int32_t p = 0; p < n; ++p) {
            const int32_t cell = t.cell(r, p);
            // A hit cell holds the column's own number and a miss holds its omission count. In the
            // column for 7, a draw with 7 shows 7, while a miss might show 3.
            texts << QString::number(cell == omission_table::hit ? v.numbers[size_t(p)] : cell);
        }
        texts << t.texts[size_t(r)];
        g->set_row_texts(r + 1, texts);
    }

    const int32_t sel = v.selection_row();
    // The selection row repeats the column numbers, so the header list is reused with only its
    // first cell replaced.
    header[0] = v.kind == omission_page_kind::special ? QStringLiteral("期号") : QStringLiteral("选号区");
    g->set_row_texts(sel, header);
    using field = int32_t omission_stat::*;
    const field fields[] = {&omission_stat::hits, &omission_stat::max_omission, &omission_stat::omission_sum,
                            &omission_stat::last_omission};
    for (int i = 0; i < 5; ++i) {
        texts.clear();
        texts << QString::fromUtf8(stats_labels[i]);
        // The test on i comes before the fields lookup, so the fifth pass reads t.current and does
        // not index past the four fields.
        for (int32_t p = 0; p < n; ++p)
            texts << QString::number(i < 4 ? t.stats[size_t(p)].*fields[i] : t.current[size_t(p)]);
        g->set_row_texts(sel + 1 + i, texts);
    }
    g->setUpdatesEnabled(true);
    g->set_current(1, g->row_count() - 1);
    g->setFocus();
    g->invalidate();
}

// ---- painting ----

void Tf_fxd::paint_ball_cell(platform::canvas& c, const QRect& rect, uint8_t ball, const QString& text,
                             const QColor& colour)
{
    paint_ball(c, rect, display_mode <= 1 ? 2 : 1, ball);
    if (display_mode == 0 || display_mode == 2)
        centred_text(c, rect, text, colour);
}

// Paints one cell completely, going from special rows to ordinary ones with an early return for
// each: header, statistics, issue column, text column, selection row, then the number cells. Later
// branches rely on the earlier returns, for instance when they use col - 1 as an index.
void Tf_fxd::draw_omission_cell(omission_view& v, platform::canvas& c, int col, int row, const QRect& rect)
{
    const QString text = v.grid->cell(col, row);
    // Another screen regrouped the numbers since the fill: the positions no longer name the
    // columns' numbers, so the grid shows its plain texts until the next fill.
    if (v.kind != omission_page_kind::special && groups_owner != 0) {
        fill(c, rect, row < v.grid->fixed_rows() || col < v.grid->fixed_cols() ? plain_fixed : Qt::white);
        c.brush.style = platform::brush_style::clear;
        platform::cell_text(c, rect, rect.left() + 2, rect.top() + 2, text);
        return;
    }
    const int32_t sel = v.selection_row();
    // On the special page the row under the issues is a second header, as nothing can be selected
    // there.
    if (row == 0 || (v.kind == omission_page_kind::special && row == sel)) {
        fill(c, rect, fxd_header_colour);
        centred_text(c, rect, text, Qt::black);
        return;
    }
    if (row > sel) {
        fill(c, rect, row % 2 ? stats_odd : stats_even);
        centred_text(c, rect, text, Qt::black);
        return;
    }
    fill(c, rect, Qt::white);
    if (col == 0) {
        centred_text(c, rect, text, fxd_issue_text);
        return;
    }
    if (col == v.last_col()) {
        centred_text(c, rect, text, numbers_text);
        return;
    }
    // Stops before numbers is indexed with a column that has no number.
    if (col > v.columns())
        return;
    const int32_t number = v.numbers[size_t(col - 1)];
    if (row == sel) {
        if (v.kind == omission_page_kind::tail) {
            // State 0 means not selected and paints no ball; states 1 to 3 become ball kinds 0 to
            // 2.
            const uint8_t state = tail_selection[size_t(number)];
            if (state > 0)
                paint_ball_cell(c, rect, uint8_t(state - 1), text, Qt::white);
        } else if (number >= 1 && number <= 40 && red_selection[size_t(number)]) {
            paint_ball_cell(c, rect, v.text_kind == number_text_kind::special ? 1 : 0, text, Qt::white);
        }
        return;
    }

    // Regular order cuts the columns into the chosen number of zones. Any other order colours by
    // group, so numbers that share a remainder, for example, form one band and the zone count has
    // no effect.
    const int32_t zone = v.order_kind == 0 ? zone_of_position(col, v.zone_count, v.columns()) : group_of_position(col);
    fill(c, rect, zone % 2 ? zone_odd : zone_even);
    // A filtered number keeps its zone colour but loses its text. The row test also protects the
    // lookup below, because texts has entries only for filled rows.
    if (!passes_show_filter(v.filter_index, number) || row > v.table.filled)
        return;
    // Grid row 0 is the header, so row 1 belongs to texts[0].
    const QString& numbers = v.table.texts[size_t(row - 1)];
    if (!numbers.contains(v.needles[size_t(col - 1)])) {
        centred_text(c, rect, text, omission_text);
        return;
    }
    // The ball kind depends on where the number was found, so the tail and red tables work it out
    // from the row's text; a hit on the special page always uses kind 1.
    const uint8_t ball = v.kind == omission_page_kind::special ? 1
                         : v.kind == omission_page_kind::tail  ? tail_hit_ball(numbers, number)
                                                               : red_hit_ball(v.text_kind, numbers, number);
    paint_ball_cell(c, rect, ball, text, hit_text);
}

// ---- selection rows and the prediction row ----

void Tf_fxd::popup_at(QMenu* menu, QWidget* on, const QPoint& pos)
{
    // pos is relative to the widget and the menu needs screen coordinates; the 5 pixel shift opens
    // it just right of the pointer.
    menu->popup(on->mapToGlobal(pos + QPoint(5, 0)));
}

// A left click toggles a number in the selection row and repaints that cell alone. A right click
// opens pm2 on a selectable number and pm1 elsewhere.
void Tf_fxd::sg_zhyltbMouseDown(Qt::MouseButton button, const QPoint& pos, int col, int row)
{
    omission_view& v = *omission_views_[0];
    const bool on_number = row == v.selection_row() && col >= 1 && col <= v.columns();
    if (button == Qt::LeftButton && on_number) {
        const int32_t number = v.numbers[size_t(col - 1)];
        if (number >= 1 && number <= 40)
            red_selection[size_t(number)] = red_selection[size_t(number)] ? 0 : 1;
        sg_zhyltb->invalidate_cell(col, row);
    } else if (button == Qt::RightButton) {
        popup_at(on_number ? pm2 : pm1, sg_zhyltb->viewport(), pos);
    }
}

void Tf_fxd::sg_ws_zqyltbMouseDown(Qt::MouseButton button, const QPoint& pos, int col, int row)
{
    omission_view& v = *omission_views_[1];
    const bool on_digit = row == v.selection_row() && col >= 1 && col <= v.columns();
    if (button == Qt::LeftButton && on_digit) {
        uint8_t& state = tail_selection[size_t(v.numbers[size_t(col - 1)])];
        // Each left click advances the digit through 0, 1, 2, 3 and back to 0, so the fourth click
        // clears it.
        state = uint8_t((state + 1) % 4);
        sg_ws_zqyltb->invalidate_cell(col, row);
    } else if (button == Qt::RightButton && on_digit) {
        // A right click on any digit clears the whole selection, so all number cells of the row
        // are repainted and no menu opens.
        tail_selection.fill(0);
        for (int c = 1; c <= v.columns(); ++c)
            sg_ws_zqyltb->invalidate_cell(c, row);
    } else if (button == Qt::RightButton) {
        popup_at(pm1, sg_ws_zqyltb->viewport(), pos);
    }
}

void Tf_fxd::n_clearxhClick()
{
    // Acts only while the red table is the current tab; from another tab the selection is kept.
    if (pc_redfxd->currentWidget() != ts_zhyltb)
        return;
    red_selection.fill(0);
    const omission_view& v = *omission_views_[0];
    for (int c = 1; c <= v.columns(); ++c)
        sg_zhyltb->invalidate_cell(c, v.selection_row());
}

// The end lists of the red and tail tables gain the prediction row's issue, or lose it, only at
// their end: another screen may have written or removed the row while these lists stayed.
void Tf_fxd::add_prediction_item(bool add)
{
    if (!prediction_issue_items_)
        return;
    platform::shared_items& items = *prediction_issue_items_;
    // Comparing the last entry makes both directions repeatable: adding twice leaves one
    // prediction entry, and removing when there is none deletes no real issue.
    const bool ends_with_it = items.count() > 0 && items.text(items.count() - 1) == QString::number(prediction_issue);
    if (add && !ends_with_it)
        items.append_number(prediction_issue);
    else if (!add && ends_with_it)
        items.remove_last();
    for (QComboBox* cb : {cb_zhyltb_to, cb_ws_to}) {
        // Both lists move to their new last entry silently. The callers refresh the red table
        // themselves afterwards; for an empty list the index becomes -1, meaning no selection.
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(cb->count() - 1);
    }
}

void Tf_fxd::n_xhtoycClick()
{
    std::array<int32_t, 6> reds{};
    int count = 0;
    // Scanning upwards delivers the picks in ascending order whatever order they were clicked in.
    for (int32_t n = 1; n <= red_max && n <= 40; ++n)
        if (red_selection[size_t(n)]) {
            // Only six picks are stored but counting goes on, so a selection of seven reaches the
            // check below as 7 and is refused instead of being cut to six.
            if (count < 6)
                reds[size_t(count)] = n;
            ++count;
        }
    if (count != 6) {
        platform::show_message(QStringLiteral("选号区红号个数应为") + QString::number(6) + QStringLiteral("个"));
        return;
    }
    // A refused save leaves the store as the file holds it, and so the lists too.
    if (!put_prediction_draw(reds))
        return;
    // The list has to gain the issue before the click: the fill takes its end of range from the
    // combo box, which now points at the prediction row.
    add_prediction_item(true);
    b_zhyltb->click();
}

void Tf_fxd::n_clearycClick()
{
    // If the removal fails, the lists keep their prediction entry and nothing is refilled.
    if (!clear_prediction_draw())
        return;
    add_prediction_item(false);
    b_zhyltb->click();
}
