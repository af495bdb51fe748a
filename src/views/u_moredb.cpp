// The more-charts window: its creation and showing, the page control, the shape table, and the
// sheets of the correlation, pair and field pages. The chart pages' frame lives in
// u_moredb_charts.cpp.
#include "views/u_moredb.h"
#include "core/draw_text.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/flow_layout.h"
#include "platform/image_view.h"
#include "platform/shared_items.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

Tf_moredb* f_moredb = nullptr;

namespace {

// The box is made without a parent, so the caller must put it into a layout, which hands it to the
// widget the layout belongs to. chars sets the least width in characters; it does not limit what
// can be typed.
QComboBox* number_box(const char* name, bool editable, int chars = 5)
{
    auto* cb = named(new platform::combo_box, name);
    platform::set_editable(cb, editable, platform::typing::as_typed);
    // Enter would otherwise append the typed text to the list, and fill_glfx_pickers, which
    // compares the items with the ones it wants to offer, would then take the list for an outdated
    // one.
    if (editable)
        cb->setInsertPolicy(QComboBox::NoInsert);
    // Measuring thousands of items for a size hint would cost more than filling them.
    platform::set_size_adjust_policy(cb, QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cb->setMinimumContentsLength(chars);
    cb->setMaxVisibleItems(20);
    return cb;
}

QLabel* text_label(const QString& text, QWidget* parent = nullptr) { return new QLabel(text, parent); }

// A table over its sheet, less the option box, which stands 10 pixels below it, centred. The box
// is placed by hand, so nothing keeps it as large as its contents want once a combo or a label
// has grown: it takes its size again here.
void layout_table_sheet(QWidget* sheet, QWidget* grid, QWidget* box)
{
    const int left = grid->x();
    box->resize(platform::fitted_size(box, sheet->width() - 2 * left));
    // The 50 covers the gap above the box and the space below it. In a sheet 600 high with a box
    // of 80 and the grid at y 8, the grid gets 470 and ends at 478, the box runs from 488 to 568,
    // and 32 stay free. The floor of 100 holds while the sheet has no real size yet.
    grid->setGeometry(left, grid->y(), std::max(sheet->width() - 2 * left, 100),
                      std::max(sheet->height() - box->height() - 50, 100));
    box->move((sheet->width() - box->width()) / 2, grid->y() + grid->height() + 10);
}

} // namespace

// The order matters: build_pages makes the sheets that the page builders use as parents, and
// FormCreate comes last because it fills and presets controls from several of those builders.
Tf_moredb::Tf_moredb(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_moredb"));
    setWindowTitle(QStringLiteral("更多图表"));
    build_pages();
    build_zhxt_page();
    build_glfx_page();
    build_xsxk_page();
    build_chart_pages();
    build_menu();
    build_timers();
    bind_glfx_page();
    bind_xsxk_page();
    bind_tyzsd_page();
    // Installed on the application, the filter sees the events of all its widgets, so it must not
    // go in before pc_moredb and the sheets exist: eventFilter uses them without a null check.
    qApp->installEventFilter(this);
    FormCreate();
}

Tf_moredb::~Tf_moredb()
{
    // The pages go before their children: no event may reach the filter in between.
    qApp->removeEventFilter(this);
}

void Tf_moredb::build_pages()
{
    pc_moredb = named(new QTabWidget(this), "pc_moredb");
    pc_moredb->move(4, 4);
    // A member pointer lets the loop below both create a sheet and store it in its own field. The
    // order of the table is the order of the tabs.
    struct page_def {
        QWidget* Tf_moredb::*page;
        const char* name;
        const char* caption;
    };
    static const page_def pages[] = {
        {&Tf_moredb::ts_zhxt, "ts_zhxt", "综合形态"},   {&Tf_moredb::ts_glfx, "ts_glfx", "关联分析"},
        {&Tf_moredb::ts_xsxk, "ts_xsxk", "相生相克"},   {&Tf_moredb::ts_whfb, "ts_whfb", "特性分布"},
        {&Tf_moredb::ts_extend, "ts_extend", "扩展图表"}, {&Tf_moredb::ts_tyzsd, "ts_tyzsd", "田野走势图"},
    };
    for (const page_def& d : pages) {
        auto* w = named(new QWidget, d.name);
        pc_moredb->addTab(w, QString::fromUtf8(d.caption));
        this->*d.page = w;
    }
    // Connected after the tabs are in: adding the first tab already changes the current index, and
    // page_show would then run on a sheet whose controls have not been built.
    connect(pc_moredb, &QTabWidget::currentChanged, this, [this](int index) {
        if (QWidget* page = pc_moredb->widget(index))
            page_show(page);
    });
}

// ---- creation and showing ----

void Tf_moredb::FormCreate()
{
    {
        // Blocks the change signals of filling and picking, so that no connected handler can run
        // while the three grids made below are still null.
        const QSignalBlocker b(cb_extend_fq);
        cb_extend_fq->addItems(platform::number_items(2, 11));
        cb_extend_fq->setCurrentIndex(cb_extend_fq->findText(QStringLiteral("3")));
    }
    whfb_grid = std::make_unique<t_s_grid>(80, 40);
    extend_grid = std::make_unique<t_s_grid>(80, 40);
    tyzsd_grid = std::make_unique<t_s_grid>(80, 40);
    // Each chart page's two bars move its table.
    for (t_s_grid* g : {whfb_grid.get(), extend_grid.get(), tyzsd_grid.get()})
        g->scrolling = Qt::Horizontal | Qt::Vertical;
    // Comes after the grids are made, because a chart_page refers to its grid by a plain pointer.
    bind_chart_pages();
    platform::offer_numbers({cb_xsxk_xs, cb_xsxk_xk}, 0, 1000);
    // The items start at 0, so the index equals the number: 6 and 1, the same as the starting
    // values of xsxk_xs_last and xsxk_xk_last.
    cb_xsxk_xs->setCurrentIndex(6);
    cb_xsxk_xk->setCurrentIndex(1);
    for (tseqlist& l : cond_values)
        l.clear();
    cond_active.fill(0);
    {
        const QSignalBlocker b(pc_moredb);
        pc_moredb->setCurrentWidget(ts_zhxt);
    }
    // The window starts 60 below the top of the screen and is 90 shorter than it: at a
    // screen_height of 1080 it is 990 tall and ends at 1050. The floor of 200 keeps it usable when
    // the screen size is tiny or not yet known.
    setGeometry(0, 60, std::max(screen_width, 200), std::max(screen_height - 90, 200));
    // Qt holds back the resize event of a hidden window until it is shown, so the page control is
    // sized by hand here instead of waiting for resizeEvent.
    pc_moredb->resize(width() - 2 * pc_moredb->x(), height() - 2 * pc_moredb->y());

    fill_glfx_pickers();
    // Item 0 is "all" in these boxes, put there by fill_glfx_pickers, which therefore has to run
    // first.
    for (QComboBox* cb : {cb_glfx_1, cb_glfx_2, cb_glfx_3, cb_glfx_4, cb_glfx_5, cb_glfx_6, cb_glfx_7}) {
        const QSignalBlocker b(cb);
        cb->setCurrentIndex(0);
    }
    const QSignalBlocker b(cb_glfx_qhw);
    cb_glfx_qhw->setCurrentIndex(0);
}

// The pickers of the correlation page offer "all" and the numbers of the current pools, as the
// start of the current type makes them: a type switch refills them (the window is shown afresh
// after one). A number still in the pool stays picked, any other pick is "all" again.
void Tf_moredb::fill_glfx_pickers()
{
    // With "all" in front, number n stands at index n - red_min + 1, or n - blue_min + 1 in the
    // blue list; the lookup at the end of the loop relies on this.
    QStringList reds{QStringLiteral("all")};
    for (int32_t n = red_min; n <= red_max; ++n)
        reds << inttostr2(n);
    QStringList blues{QStringLiteral("all")};
    for (int32_t n = blue_min; n <= blue_max; ++n)
        blues << QString::number(n);
    for (QComboBox* cb : {cb_glfx_1, cb_glfx_2, cb_glfx_3, cb_glfx_4, cb_glfx_5, cb_glfx_6, cb_glfx_7}) {
        // The seventh box takes a blue number, the six before it red ones.
        const bool blue = cb == cb_glfx_7;
        const QStringList& items = blue ? blues : reds;
        QStringList offered;
        for (int i = 0; i < cb->count(); ++i)
            offered << cb->itemText(i);
        // An unchanged pool leaves the box untouched, including a text typed into it that is not
        // an item.
        if (offered == items)
            continue;
        // A number typed as "5" is the item "05".
        int32_t n = 0;
        // The text has to be read before clear(), which empties the edit field together with the
        // list.
        const bool number = platform::try_str_to_int(cb->currentText().trimmed(), n);
        const int32_t lo = blue ? blue_min : red_min, hi = blue ? blue_max : red_max;
        const QSignalBlocker b(cb);
        cb->clear();
        cb->addItems(items);
        // If the pool starts at 1, a typed 5 picks items[5 - 1 + 1], the entry after "all", "01",
        // "02", "03" and "04". A number outside the new pool, or a text that is no number, falls
        // back to items.front(), which is "all".
        platform::set_value(cb, number && n >= lo && n <= hi ? items[n - lo + 1] : items.front());
    }
}

void Tf_moredb::resizeEvent(QResizeEvent* e)
{
    tform::resizeEvent(e);
    // The offset set in build_pages serves as the margin on all four sides: at offset 4 a window
    // 1000 wide gives a page control of 992. Resizing it resizes the current sheet, whose resize
    // event then reaches eventFilter, and that lays the page out again.
    const QPoint at = pc_moredb->pos();
    pc_moredb->resize(std::max(width() - 2 * at.x(), 100), std::max(height() - 2 * at.y(), 100));
}

void Tf_moredb::FormShow()
{
    fill_glfx_pickers();
    {
        const QSignalBlocker b(cb_tyzsd_style);
        cb_tyzsd_style->setCurrentIndex(0);
    }
    {
        // The signal is blocked because page_show is called at the end anyway. Coming back from
        // another tab would otherwise fill the shape table twice, the first time before the issue
        // lists are set.
        const QSignalBlocker b(pc_moredb);
        pc_moredb->setCurrentWidget(ts_zhxt);
    }
    // Collecting the issues may move the cursor of the shared table, so both the record number and
    // the issue there are kept for return_to. An empty table has no current record to read, hence
    // the 0 and the check before the return.
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    const std::vector<int32_t> issues = issue_numbers(dm);
    const int32_t n = int32_t(issues.size());
    xsxk_issues_.set_numbers(issues);
    {
        const QSignalBlocker b1(cb_xsxk_from), b2(cb_xsxk_to);
        // The range starts as the last 100 draws: 250 draws give the indexes 150 and 249, 40 draws
        // give 0 and 39. Without draws both are -1, which means no selection; for the second box n
        // - 1 yields that by itself.
        cb_xsxk_from->setCurrentIndex(n == 0 ? -1 : std::max(n - 100, 0));
        cb_xsxk_to->setCurrentIndex(n - 1);
    }
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
    page_show(pc_moredb->currentWidget());
}

// Compares the sheets themselves, not tab indexes, so the tabs can be reordered in build_pages
// without a change here. A null or unknown page does nothing. A new page needs a branch here and,
// to follow its sheet's size, one in eventFilter.
void Tf_moredb::page_show(QWidget* page)
{
    if (page == ts_zhxt)
        ts_zhxtShow();
    else if (page == ts_glfx)
        ts_glfxShow();
    else if (page == ts_xsxk)
        ts_xsxkShow();
    else if (page == ts_whfb)
        ts_whfbShow();
    else if (page == ts_extend)
        ts_extendShow();
    else if (page == ts_tyzsd)
        ts_tyzsdShow();
}

bool Tf_moredb::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // Returning true swallows the wheel event, so the widget under the mouse does not scroll
        // as well.
        if (wheel_on_chart_page(watched, event))
            return true;
        break;
    case QEvent::Resize:
        // A page laid out while its sheet had no size yet follows the sheet when it gets one.
        if (watched == pc_moredb->currentWidget()) {
            // The sheet already has its new size when this event arrives, so the layouts can read
            // it. The shape, correlation and pair pages are just laid out again, without refilling
            // their tables; a chart page goes through chart_show. Hidden sheets are passed over,
            // as page_show deals with them when their tab is chosen.
            if (watched == ts_zhxt)
                layout_zhxt();
            else if (watched == ts_glfx)
                layout_glfx();
            else if (watched == ts_xsxk)
                layout_xsxk();
            else if (watched == ts_whfb || watched == ts_extend || watched == ts_tyzsd)
                chart_show(chart(static_cast<QWidget*>(watched)));
        }
        break;
    default: break;
    }
    return tform::eventFilter(watched, event);
}

// ---- 综合形态 ----

void Tf_moredb::build_zhxt_page()
{
    sg_zhxt = named(new platform::string_grid(ts_zhxt), "sg_zhxt");
    // The position stays, since layout_table_sheet reads its margin and top from it; the size is
    // provisional and replaced at the first layout.
    sg_zhxt->setGeometry(8, 8, 600, 400);
    // The grid paints nothing of its own in the cells, so sg_zhxtDrawCell has to fill the
    // background as well as write the text.
    sg_zhxt->set_default_drawing(false);
    sg_zhxt->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
        sg_zhxtDrawCell(c, col, row, rect);
    };
    gb_zhxt = named(new QGroupBox(ts_zhxt), "gb_zhxt");
    auto* row = new QHBoxLayout(gb_zhxt);
    row->setContentsMargins(8, 4, 8, 4);
    cb_zhxt_whfx = named(new QCheckBox(QStringLiteral("尾号分析")), "cb_zhxt_whfx");
    cb_zhxt_whfx->setChecked(true);
    row->addWidget(cb_zhxt_whfx);
    row->addSpacing(16);
    // clicked is not emitted by setChecked, so presetting the box above fills nothing. For the
    // radio buttons below it also avoids a second refill, because toggled would fire for the
    // button going off too.
    connect(cb_zhxt_whfx, &QCheckBox::clicked, this, [this] { fill_zhxt(); });
    struct radio_def {
        QRadioButton* Tf_moredb::*button;
        const char* name;
        const char* caption;
    };
    // In the order of shape_kind.
    static const radio_def radios[] = {
        {&Tf_moredb::rb_zhxt_dx, "rb_zhxt_dx", "大小"},           {&Tf_moredb::rb_zhxt_dzx, "rb_zhxt_dzx", "大中小"},
        {&Tf_moredb::rb_zhxt_jo, "rb_zhxt_jo", "奇偶"},           {&Tf_moredb::rb_zhxt_zh, "rb_zhxt_zh", "质合"},
        {&Tf_moredb::rb_zhxt_c3ys, "rb_zhxt_c3ys", "除三余数"}, {&Tf_moredb::rb_zhxt_c4ys, "rb_zhxt_c4ys", "除四余数"},
        {&Tf_moredb::rb_zhxt_c5ys, "rb_zhxt_c5ys", "除五余数"},
    };
    for (const radio_def& d : radios) {
        auto* rb = named(new QRadioButton(QString::fromUtf8(d.caption)), d.name);
        // The layout makes gb_zhxt the parent of the buttons, and sharing a parent is what makes
        // them exclude one another.
        row->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, [this] { fill_zhxt(); });
        this->*d.button = rb;
    }
    rb_zhxt_dx->setChecked(true);
    gb_zhxt->adjustSize();
}

void Tf_moredb::layout_zhxt() { layout_table_sheet(ts_zhxt, sg_zhxt, gb_zhxt); }

void Tf_moredb::ts_zhxtShow()
{
    layout_zhxt();
    fill_zhxt();
}

// The position in the list is cast to shape_kind, so the list must follow the order of that enum:
// rb_zhxt_jo, the third button, gives shape_kind(2). With no button checked the answer is dx.
shape_kind Tf_moredb::checked_shape() const
{
    const QRadioButton* order[] = {rb_zhxt_dx, rb_zhxt_dzx, rb_zhxt_jo, rb_zhxt_zh, rb_zhxt_c3ys, rb_zhxt_c4ys, rb_zhxt_c5ys};
    for (size_t i = 0; i < std::size(order); ++i)
        if (order[i]->isChecked())
            return shape_kind(i);
    return shape_kind::dx;
}

void Tf_moredb::fill_zhxt()
{
    // Both choices are read once and copied into the row source below, so rows written later,
    // while scrolling, keep to the same shape and number of columns as the header.
    const bool tail = cb_zhxt_whfx->isChecked();
    const shape_kind kind = checked_shape();
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    platform::string_grid& g = *sg_zhxt;
    g.setUpdatesEnabled(false);
    // A row per draw, written out only when it is on screen or asked for, in the shape chosen
    // now: the texts of a whole history would take gigabytes at the draw file's limit. Set
    // before the size, so the rows are never stored at all.
    g.set_text_source(1, [kind, tail](int col, int row) {
        // Row 0 is the header, so row r shows record r and the records count from 1. Should the
        // history have become shorter since the table was sized, the surplus rows read as empty
        // instead of asking for a record beyond the end.
        if (row > dm.recordcount())
            return QString();
        // The whole row is built for each cell asked for; value() gives an empty text for a column
        // the row does not have.
        return shape_row(dm.record(row), kind, tail).value(col);
    });
    g.set_size(shape_columns(tail), dm.recordcount() + 1);
    g.clear_cells();
    g.set_row_texts(0, shape_header(tail));
    // This canvas is never shown; it serves to measure text in the grid's font, so one pixel is
    // enough.
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    // The width comes from a sample of eight two-digit numbers, because measuring the real rows
    // would mean writing them all out.
    g.set_col_width(1, measure.text_width(QStringLiteral(" 00 00 00 00 00 00 00 00 ")));
    const int code_width = measure.text_width(QStringLiteral(" 红号一 "));
    for (int c = 2; c < g.col_count(); ++c)
        g.set_col_width(c, code_width);
    // Puts the cursor on the last draw. Without draws the header is the only row, and this is row
    // 0.
    g.set_current(1, g.row_count() - 1);
    g.setUpdatesEnabled(true);
    g.setFocus();
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}

void Tf_moredb::sg_zhxtDrawCell(platform::canvas& c, int col, int row, const QRect& rect)
{
    QColor fill = Qt::white, ink = Qt::black;
    // The header is tested first, so its cells in the first two columns get the header colour and
    // black text, not the blue and red of the rows below.
    if (row == 0) {
        fill = QColor(255, 203, 179);
    } else if (col == 0) {
        ink = Qt::blue;
    } else if (col == 1) {
        ink = Qt::red;
    } else {
        // A text that is no number converts to 0, and the clamp keeps the index within the first
        // six colours: a code of 7 is painted like 5.
        const int code = sg_zhxt->cell(col, row).toInt();
        fill = shape_colours[size_t(std::clamp(code, 0, 5))];
    }
    c.pen.style = platform::pen_style::clear;
    c.brush = {fill, platform::brush_style::solid};
    c.fill_rect(rect);
    const QString text = sg_zhxt->cell(col, row);
    if (text.isEmpty())
        return;
    // The background is already painted, so the brush is cleared to let the text be drawn over it
    // without a box of its own.
    c.brush.style = platform::brush_style::clear;
    c.font.color = ink;
    // Centred across the cell: a text 20 wide in a cell of 60 starts 20 from its left edge.
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, rect.top() + 4, text);
}

// ---- 关联分析: the sheet ----

void Tf_moredb::build_glfx_page()
{
    sg_glfx = named(new platform::string_grid(ts_glfx), "sg_glfx");
    sg_glfx->setGeometry(8, 8, 600, 300);
    sg_glfx->set_fixed_cols(0);
    gb_glfx = named(new QGroupBox(ts_glfx), "gb_glfx");
    // The two groups stand one under the other on a narrow screen.
    auto* outer = new platform::flow_layout(gb_glfx);
    outer->setContentsMargins(8, 4, 8, 4);

    auto* cond = new QGroupBox(QStringLiteral("本期系列的关联条件"));
    outer->addWidget(cond);
    auto* grid = new QGridLayout(cond);
    auto* pickers = new QHBoxLayout;
    const std::pair<QComboBox* Tf_moredb::*, const char*> picker_defs[] = {
        {&Tf_moredb::cb_glfx_1, "cb_glfx_1"}, {&Tf_moredb::cb_glfx_2, "cb_glfx_2"}, {&Tf_moredb::cb_glfx_3, "cb_glfx_3"},
        {&Tf_moredb::cb_glfx_4, "cb_glfx_4"}, {&Tf_moredb::cb_glfx_5, "cb_glfx_5"}, {&Tf_moredb::cb_glfx_6, "cb_glfx_6"},
        {&Tf_moredb::cb_glfx_7, "cb_glfx_7"},
    };
    for (const auto& [member, name] : picker_defs) {
        // The boxes stay empty here, since their numbers depend on the current pools;
        // fill_glfx_pickers supplies them from FormCreate on. Three characters leave room for
        // "all".
        this->*member = number_box(name, true, 3);
        pickers->addWidget(this->*member);
    }
    cb_glfx_bdw = named(new QCheckBox(QStringLiteral("红球不对位")), "cb_glfx_bdw");
    pickers->addWidget(cb_glfx_bdw);
    pickers->addWidget(text_label(QStringLiteral("期号尾")));
    cb_glfx_qhw = number_box("cb_glfx_qhw", true, 3);
    // These items do not depend on the pools, so they are filled once here and fill_glfx_pickers
    // leaves this box out.
    cb_glfx_qhw->addItem(QStringLiteral("all"));
    cb_glfx_qhw->addItems(platform::number_items(0, 9));
    pickers->addWidget(cb_glfx_qhw);
    pickers->addStretch();
    grid->addLayout(pickers, 0, 0, 1, 5);

    // One entry describes a whole indicator row: five member pointers saying where its controls
    // are stored, and the texts they are created with. A further indicator needs an entry here and
    // its own fields in the class.
    struct indicator_def {
        QCheckBox* Tf_moredb::*check;
        QLineEdit* Tf_moredb::*choice;
        QPushButton* Tf_moredb::*choose;
        QLineEdit* Tf_moredb::*values;
        QPushButton* Tf_moredb::*pick;
        const char *check_name, *caption, *choice_name, *choose_name, *values_name, *pick_name;
    };
    static const indicator_def indicators[] = {
        {&Tf_moredb::cb_glfx_zb1, &Tf_moredb::e_glfx_zb1_choice, &Tf_moredb::b_glfx_zb1_choice, &Tf_moredb::e_glfx_zb1_qz,
         &Tf_moredb::b_glfx_zb1_qz, "cb_glfx_zb1", "指标一", "e_glfx_zb1_choice", "b_glfx_zb1_choice", "e_glfx_zb1_qz",
         "b_glfx_zb1_qz"},
        {&Tf_moredb::cb_glfx_zb2, &Tf_moredb::e_glfx_zb2_choice, &Tf_moredb::b_glfx_zb2_choice, &Tf_moredb::e_glfx_zb2_qz,
         &Tf_moredb::b_glfx_zb2_qz, "cb_glfx_zb2", "指标二", "e_glfx_zb2_choice", "b_glfx_zb2_choice", "e_glfx_zb2_qz",
         "b_glfx_zb2_qz"},
        {&Tf_moredb::cb_glfx_zb3, &Tf_moredb::e_glfx_zb3_choice, &Tf_moredb::b_glfx_zb3_choice, &Tf_moredb::e_glfx_zb3_qz,
         &Tf_moredb::b_glfx_zb3_qz, "cb_glfx_zb3", "指标三", "e_glfx_zb3_choice", "b_glfx_zb3_choice", "e_glfx_zb3_qz",
         "b_glfx_zb3_qz"},
    };
    int row = 1;
    for (const indicator_def& d : indicators) {
        auto* check = named(new QCheckBox(QString::fromUtf8(d.caption)), d.check_name);
        auto* choice = named(new QLineEdit, d.choice_name);
        auto* choose = named(new QPushButton(QStringLiteral("选择")), d.choose_name);
        auto* values = named(new QLineEdit, d.values_name);
        auto* pick = named(new QPushButton(QStringLiteral("取值")), d.pick_name);
        choice->setMinimumWidth(220);
        values->setMinimumWidth(160);
        // The values cannot be typed, whereas the choice field beside them stays open to typing
        // once it is enabled.
        values->setReadOnly(true);
        // Only the first indicator's box starts enabled; each further one waits for the one before.
        check->setEnabled(row == 1);
        for (QWidget* w : std::initializer_list<QWidget*>{choice, choose, values, pick})
            w->setEnabled(false);
        grid->addWidget(check, row, 0);
        grid->addWidget(choice, row, 1);
        grid->addWidget(choose, row, 2);
        grid->addWidget(values, row, 3);
        grid->addWidget(pick, row, 4);
        this->*d.check = check;
        this->*d.choice = choice;
        this->*d.choose = choose;
        this->*d.values = values;
        this->*d.pick = pick;
        ++row;
    }
    b_glfx_ok = named(new QPushButton(QStringLiteral("确定")), "b_glfx_ok");
    // After the three indicators row has reached 4, so the button stands on the line below them.
    grid->addWidget(b_glfx_ok, row, 4);

    auto* next = new QGroupBox(QStringLiteral("下期系列的操作"));
    outer->addWidget(next);
    auto* col = new QVBoxLayout(next);
    auto* hint = text_label(QStringLiteral("双击图表的某一列，进入详细分析"));
    hint->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    col->addWidget(hint);
    l_glfx = named(text_label(QString()), "l_glfx");
    col->addWidget(l_glfx);
    b_glfx_next_dc = named(new QPushButton(QStringLiteral("导出下期系列开奖数据")), "b_glfx_next_dc");
    col->addWidget(b_glfx_next_dc);
    col->addStretch();
    gb_glfx->adjustSize();
}

void Tf_moredb::layout_glfx() { layout_table_sheet(ts_glfx, sg_glfx, gb_glfx); }

// ---- 相生相克: the sheet ----

void Tf_moredb::build_xsxk_page()
{
    sg_xsxk = named(new platform::string_grid(ts_xsxk), "sg_xsxk");
    sg_xsxk->setGeometry(8, 8, 600, 400);
    gb_xsxk = named(new QGroupBox(ts_xsxk), "gb_xsxk");
    auto* outer = new QVBoxLayout(gb_xsxk);
    outer->setContentsMargins(8, 4, 8, 4);

    auto* cond = new QGroupBox(QStringLiteral("生克条件"));
    outer->addWidget(cond);
    auto* grid = new QGridLayout(cond);
    rb_xsxk_nearqs = named(new QRadioButton(QStringLiteral("近")), "rb_xsxk_nearqs");
    rb_xsxk_nearqs->setChecked(true);
    combo_xsxk_nearqs = number_box("combo_xsxk_nearqs", true, 4);
    // The last item is a word and the box is editable, so code reading it must be ready for a text
    // that is not a number.
    combo_xsxk_nearqs->addItems({"5", "10", "15", "20", "25", "30", "40", "50", "60", "70", "80", "90", "100", "150",
                                 "200", "250", "300", "所有"});
    combo_xsxk_nearqs->setCurrentIndex(combo_xsxk_nearqs->findText(QStringLiteral("100")));
    sb_xsxk = named(new QScrollBar(Qt::Horizontal), "sb_xsxk");
    // No maximum is set here, as it depends on how many draws there are.
    sb_xsxk->setMinimum(1);
    sb_xsxk->setPageStep(10);
    rb_xsxk_self = named(new QRadioButton(QStringLiteral("自定义")), "rb_xsxk_self");
    cb_xsxk_from = number_box("cb_xsxk_from", true, 7);
    cb_xsxk_to = number_box("cb_xsxk_to", true, 7);
    // Both boxes draw on the one list in xsxk_issues_; it has no issues until FormShow sets them.
    xsxk_issues_.attach({cb_xsxk_from, cb_xsxk_to});
    // The range boxes start disabled to match rb_xsxk_nearqs, which is the button checked above.
    cb_xsxk_from->setEnabled(false);
    cb_xsxk_to->setEnabled(false);
    l_xsxk = named(text_label(QString()), "l_xsxk");
    auto* near = new QHBoxLayout;
    near->addWidget(rb_xsxk_nearqs);
    near->addWidget(combo_xsxk_nearqs);
    near->addWidget(text_label(QStringLiteral("期统计")));
    near->addStretch();
    // Through the nested layout rb_xsxk_nearqs becomes a child of cond, just as rb_xsxk_self does,
    // and so the two exclude each other.
    grid->addLayout(near, 0, 0, 1, 3);
    grid->addWidget(sb_xsxk, 1, 0, 1, 3);
    grid->addWidget(rb_xsxk_self, 2, 0, 1, 3);
    grid->addWidget(cb_xsxk_from, 3, 0);
    grid->addWidget(text_label(QStringLiteral("<=统计区域<=")), 3, 1);
    grid->addWidget(cb_xsxk_to, 3, 2);
    grid->addWidget(l_xsxk, 4, 0, 1, 3);
    grid->addWidget(text_label(QStringLiteral("相生：次数大于")), 5, 0, 1, 2);
    // Left empty here; FormCreate offers the numbers for this box and the one below and picks the
    // starting thresholds.
    cb_xsxk_xs = number_box("cb_xsxk_xs", true, 4);
    grid->addWidget(cb_xsxk_xs, 5, 2);
    grid->addWidget(text_label(QStringLiteral("相克：次数小于")), 6, 0, 1, 2);
    cb_xsxk_xk = number_box("cb_xsxk_xk", true, 4);
    grid->addWidget(cb_xsxk_xk, 6, 2);

    auto* lists = new QGroupBox(QStringLiteral("生克列表"));
    outer->addWidget(lists, 1);
    auto* lg = new QGridLayout(lists);
    // Makes a small coloured square for the key above the lists. colour.name() gives the form a
    // style sheet understands: QColor(0, 128, 0) becomes #008000.
    const auto patch = [](const QColor& colour) {
        auto* p = new QLabel;
        p->setFixedSize(16, 16);
        p->setAutoFillBackground(true);
        p->setStyleSheet(QStringLiteral("background: %1").arg(colour.name()));
        return p;
    };
    l_xsxk_xs = named(text_label(QStringLiteral("相生[0]")), "l_xsxk_xs");
    l_xsxk_xk = named(text_label(QStringLiteral("相克[0]")), "l_xsxk_xk");
    lb_xsxk_xs = named(new QListWidget, "lb_xsxk_xs");
    lb_xsxk_xk = named(new QListWidget, "lb_xsxk_xk");
    lg->addWidget(patch(QColor(255, 0, 0)), 0, 0);
    lg->addWidget(l_xsxk_xs, 0, 1);
    lg->addWidget(patch(QColor(0, 128, 0)), 0, 2);
    lg->addWidget(l_xsxk_xk, 0, 3);
    lg->addWidget(lb_xsxk_xs, 1, 0, 1, 2);
    lg->addWidget(lb_xsxk_xk, 1, 2, 1, 2);
    b_moredb_xsxk = named(new QPushButton(QStringLiteral("过滤条件")), "b_moredb_xsxk");
    lg->addWidget(b_moredb_xsxk, 2, 0, 1, 4);
    // The width set here is the one that lasts, since layout_xsxk reads it back and keeps it; the
    // height of 500 is replaced at the first layout.
    gb_xsxk->resize(std::max(gb_xsxk->minimumSizeHint().width(), 380), 500);
}

void Tf_moredb::layout_xsxk()
{
    constexpr int top = 8;
    const int box_width = gb_xsxk->width();
    // The box is placed before the table, which takes over its height. In a sheet 1200 wide with a
    // box of 380, the box runs from 810 to 1190 and the table from 8 to 792, which leaves a gap of
    // 18 between them.
    gb_xsxk->setGeometry(ts_xsxk->width() - box_width - 10, top, box_width, std::max(ts_xsxk->height() - 2 * top, 200));
    const int left = sg_xsxk->x();
    sg_xsxk->setGeometry(left, top, std::max(ts_xsxk->width() - 2 * left - box_width - 20, 100), gb_xsxk->height());
}
