// The combination-pattern pages of the trend window: the pattern trend (the class index of a
// pattern kind of two or three indicators and its amplitude from the cursor on), the pattern
// table over a range of draws, and the export of a pattern to the combination tab's filter.
#include "combination/condition_lists.h"
#include "combination/u_zh.h"
#include "core/evaluation.h"
#include "core/pattern_tables.h"
#include "core/shared_state.h"
#include "core/u_selfdraw.h"
#include "indicators/u_selfsh_set.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/cell_text.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/image_view.h"
#include "platform/string_grid.h"
#include "platform/typed_input.h"
#include "views/fxd_rules.h"
#include "views/pattern_rules.h"
#include "views/u_fxd.h"
#include "views/u_xtqz.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The kind radio buttons in kind order: kind k is row k.
struct kind_def {
    // A pointer to member lets this static table name the buttons before any window exists.
    // build_pattern_pages creates each button and stores it through the pointer, and chosen_kind
    // reads it back the same way.
    QRadioButton* Tf_fxd::*radio;
    const char* name;
    const char* caption;
};
// The index is the kind number that chosen_kind passes on, so the order must not change. Even
// entries are ordered kinds and each odd entry is the unordered twin of the one before it: k = 5
// lands in grid row 1 + 5 % 2 = 2, column 5 / 2 = 2, right below k = 4.
const kind_def kinds[pattern_named_kinds] = {
    {&Tf_fxd::rb_dxjo, "rb_dxjo", "单选奇偶"},        {&Tf_fxd::rb_zxjo, "rb_zxjo", "组选奇偶"},
    {&Tf_fxd::rb_dxzh, "rb_dxzh", "单选质合"},        {&Tf_fxd::rb_zxzh, "rb_zxzh", "组选质合"},
    {&Tf_fxd::rb_wddxdx, "rb_wddxdx", "尾的单选大小"}, {&Tf_fxd::rb_wdzxdx, "rb_wdzxdx", "尾的组选大小"},
    {&Tf_fxd::rb_wddxdzx, "rb_wddxdzx", "尾的单选大中小"}, {&Tf_fxd::rb_wdzxdzx, "rb_wdzxdzx", "尾的组选大中小"},
    {&Tf_fxd::rb_dx012, "rb_dx012", "单选012路"},      {&Tf_fxd::rb_zx012, "rb_zx012", "组选012路"},
    {&Tf_fxd::rb_dxfgz, "rb_dxfgz", "单选复隔中"},      {&Tf_fxd::rb_zxfgz, "rb_zxfgz", "组选复隔中"},
    {&Tf_fxd::rb_dxlgc, "rb_dxlgc", "单选邻孤传"},      {&Tf_fxd::rb_zxlgc, "rb_zxlgc", "组选邻孤传"},
};

// These go into cb_morezhzb in this order, and chosen_kind hands the bare combo index to
// pattern_kind_choice, so moving or inserting an entry changes the kind a selection stands for.
const char* const more_items[] = {"ID值",   "位积和", "AC值",   "遗传值", "码距值",       "跨度值",
                                  "平均值", "最大数", "中间数", "最小数", "和值",         "和尾",
                                  "同位奇偶遗传", "同位质合遗传", "同位012路遗传", "同位尾数大小遗传",
                                  "同位重号个数"};

// Indicator n of both pages: the edits mirror each other, each page has its 选择 button.
struct indicator_def {
    QLineEdit* Tf_fxd::*trend;
    QLineEdit* Tf_fxd::*table;
    QPushButton* Tf_fxd::*trend_button;
    QPushButton* Tf_fxd::*table_button;
    const char* trend_name;
    const char* table_name;
    const char* trend_button_name;
    const char* table_button_name;
    // Start text of both edits. They have to begin equal, because the mirroring copies nothing
    // until one of them changes.
    const char* text;
};
const indicator_def indicators[3] = {
    {&Tf_fxd::e_zbzhxt_zb1, &Tf_fxd::e_zhxtdb_zb1, &Tf_fxd::b_zbzhxt_zb1, &Tf_fxd::b_zhxtdb_zb1, "e_zbzhxt_zb1",
     "e_zhxtdb_zb1", "b_zbzhxt_zb1", "b_zhxtdb_zb1", "z_num1%10"},
    {&Tf_fxd::e_zbzhxt_zb2, &Tf_fxd::e_zhxtdb_zb2, &Tf_fxd::b_zbzhxt_zb2, &Tf_fxd::b_zhxtdb_zb2, "e_zbzhxt_zb2",
     "e_zhxtdb_zb2", "b_zbzhxt_zb2", "b_zhxtdb_zb2", "z_num2%10"},
    {&Tf_fxd::e_zbzhxt_zb3, &Tf_fxd::e_zhxtdb_zb3, &Tf_fxd::b_zbzhxt_zb3, &Tf_fxd::b_zhxtdb_zb3, "e_zbzhxt_zb3",
     "e_zhxtdb_zb3", "b_zbzhxt_zb3", "b_zhxtdb_zb3", "z_num3%10"},
};

QPushButton* button(const char* name, const char* caption)
{
    auto* b = named(new QPushButton(QString::fromUtf8(caption)), name);
    // In a QDialog, Enter typed in an edit presses an auto-default button; switching that off
    // keeps Enter from opening a chooser or starting a drawing.
    b->setAutoDefault(false);
    return b;
}

// A 选择 button as narrow as its caption, so a row of three indicators fits a small screen.
QPushButton* choose_button(const char* name)
{
    QPushButton* b = button(name, "选择");
    // Measured with the button's own font, plus 24 pixels for the frame. The measured text must
    // stay the same as the caption passed above.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("选择")) + 24);
    return b;
}

QRadioButton* radio(const char* name, const char* caption)
{
    return named(new QRadioButton(QString::fromUtf8(caption)), name);
}

// The array is taken by reference with its size, so only a list of exactly three edits compiles.
// The third text is returned even while its edit is disabled; callers pass the number of
// indicators separately.
std::array<QString, 3> texts_of(const Tf_fxd& f, QLineEdit* Tf_fxd::*const (&edits)[3])
{
    return {(f.*edits[0])->text(), (f.*edits[1])->text(), (f.*edits[2])->text()};
}

QLineEdit* Tf_fxd::*const trend_edits[3] = {&Tf_fxd::e_zbzhxt_zb1, &Tf_fxd::e_zbzhxt_zb2, &Tf_fxd::e_zbzhxt_zb3};
QLineEdit* Tf_fxd::*const table_edits[3] = {&Tf_fxd::e_zhxtdb_zb1, &Tf_fxd::e_zhxtdb_zb2, &Tf_fxd::e_zhxtdb_zb3};

// The loop stops at the first checked button and leaves -1 when none of the named kinds is
// checked, as when rb_morezhzb is selected. pattern_kind_choice then settles the kind from that
// button and the combo index.
int32_t chosen_kind(const Tf_fxd& f)
{
    int32_t first = -1;
    for (int32_t k = 0; k < pattern_named_kinds && first < 0; ++k)
        if ((f.*kinds[k].radio)->isChecked())
            first = k;
    return pattern_kind_choice(first, f.rb_morezhzb->isChecked(), f.cb_morezhzb->currentIndex());
}

// The window may not have been created yet, so the pointer is tested before its state.
void close_analysis_window()
{
    if (f_zbpxz && f_zbpxz->is_open())
        f_zbpxz->close();
}

} // namespace

// Has to run before the other methods here, which use these widgets without a null check. The tab
// sheets, i_zbzhxt and the two issue combos are only placed or connected, so they must already
// exist. Start values are set before the signals are connected, so building the pages draws
// nothing.
void Tf_fxd::build_pattern_pages()
{
    // ---- 组合形态走势 ----
    auto* options = new QGroupBox(ts_zbzhxt);
    auto* g = new QGridLayout(options);
    g->setContentsMargins(8, 4, 8, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    // The count buttons and the kind buttons share the same parent, where Qt would treat them all
    // as one exclusive set. Separate button groups let one of each stay checked.
    auto* count_group = new QButtonGroup(this);
    rb_zbzhxt_2 = radio("rb_zbzhxt_2", "两个指标组合");
    rb_zbzhxt_3 = radio("rb_zbzhxt_3", "三个指标组合");
    rb_zbzhxt_3->setChecked(true);
    count_group->addButton(rb_zbzhxt_2);
    count_group->addButton(rb_zbzhxt_3);
    auto* first_row = new QHBoxLayout;
    first_row->addWidget(rb_zbzhxt_2);
    first_row->addWidget(rb_zbzhxt_3);
    for (const indicator_def& d : indicators) {
        auto* e = named(new QLineEdit(QString::fromLatin1(d.text)), d.trend_name);
        e->setMinimumWidth(90);
        this->*d.trend = e;
        this->*d.trend_button = choose_button(d.trend_button_name);
        first_row->addSpacing(10);
        first_row->addWidget(e, 1);
        first_row->addWidget(this->*d.trend_button);
    }
    g->addLayout(first_row, 0, 0, 1, 7);

    auto* kind_group = new QButtonGroup(this);
    for (int32_t k = 0; k < pattern_named_kinds; ++k) {
        QRadioButton* r = radio(kinds[k].name, kinds[k].caption);
        this->*kinds[k].radio = r;
        kind_group->addButton(r);
        // Ordered kinds on the first row, their unordered twins below.
        g->addWidget(r, 1 + k % 2, k / 2);
        // Connected to clicked rather than toggled: a setChecked from code, such as the fallback
        // to rb_dxjo below, does not trigger a drawing of its own.
        connect(r, &QRadioButton::clicked, this, [this] { draw_zbzhxt(); });
    }
    rb_dxjo->setChecked(true);
    rb_morezhzb = radio("rb_morezhzb", "更多组合指标");
    kind_group->addButton(rb_morezhzb);
    cb_morezhzb = named(new platform::combo_box, "cb_morezhzb");
    for (const char* item : more_items)
        cb_morezhzb->addItem(QString::fromUtf8(item));
    cb_morezhzb->setCurrentIndex(0);
    // Stays disabled until rb_morezhzb is clicked or the three-indicator button is clicked again.
    cb_morezhzb->setEnabled(false);

    cb_zbzhxt_qs = named(new platform::combo_box, "cb_zbzhxt_qs");
    platform::set_editable(cb_zbzhxt_qs, true, platform::typing::as_typed);
    // A typed page size is used as text only and is not added to the list as a new entry.
    cb_zbzhxt_qs->setInsertPolicy(QComboBox::NoInsert);
    cb_zbzhxt_qs->addItems({QStringLiteral("显示36期"), QStringLiteral("显示45期"), QStringLiteral("显示54期"),
                            QStringLiteral("显示60期"), QStringLiteral("显示66期")});
    cb_zbzhxt_qs->setCurrentIndex(0);
    b_zbzhxt_refresh = button("b_zbzhxt_refresh", "更新");
    b_zbzhxt_zbpx = button("b_zbzhxt_zbpx", "指标剖析");
    b_zbzhxt_filterset = button("b_zbzhxt_filterset", "过滤设置");
    auto* last_row = new QHBoxLayout;
    last_row->addWidget(rb_morezhzb);
    last_row->addWidget(cb_morezhzb);
    last_row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{cb_zbzhxt_qs, b_zbzhxt_refresh, b_zbzhxt_zbpx, b_zbzhxt_filterset})
        last_row->addWidget(w);
    g->addLayout(last_row, 3, 0, 1, 7);

    m_zbzhxt = named(new QPlainTextEdit, "m_zbzhxt");
    m_zbzhxt->setFixedHeight(m_zbzhxt->fontMetrics().lineSpacing() * 3 + 12);
    sb_zbzhxt_h = named(new QScrollBar(Qt::Horizontal), "sb_zbzhxt_h");
    // Each page squeezes rather than widen the main window beyond a small screen.
    ts_zbzhxt->setMinimumSize(1, 1);
    auto* page = new QVBoxLayout(ts_zbzhxt);
    page->setContentsMargins(8, 6, 8, 6);
    page->addWidget(options);
    page->addWidget(m_zbzhxt);
    page->addWidget(i_zbzhxt, 1);
    page->addWidget(sb_zbzhxt_h);

    connect(b_zbzhxt_refresh, &QPushButton::clicked, this, [this] { draw_zbzhxt(); });
    connect(cb_morezhzb, &QComboBox::currentIndexChanged, this, [this] { draw_zbzhxt(); });
    // The drawing puts the focus into the memo and may complain about the formulas: a typed page
    // size is drawn when the user is done with it.
    platform::on_change_committed(cb_zbzhxt_qs, this, [this] { draw_zbzhxt(); });
    // The additional kinds are offered for three indicators only. If one was selected, the choice
    // falls back to rb_dxjo before drawing, since chosen_kind would otherwise still report it.
    // setChecked emits no clicked signal, so the page is drawn once.
    connect(rb_zbzhxt_2, &QRadioButton::clicked, this, [this] {
        e_zbzhxt_zb3->setEnabled(false);
        b_zbzhxt_zb3->setEnabled(false);
        if (rb_morezhzb->isChecked())
            rb_dxjo->setChecked(true);
        rb_morezhzb->setEnabled(false);
        cb_morezhzb->setEnabled(false);
        draw_zbzhxt();
    });
    connect(rb_zbzhxt_3, &QRadioButton::clicked, this, [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{e_zbzhxt_zb3, b_zbzhxt_zb3, rb_morezhzb, cb_morezhzb})
            w->setEnabled(true);
        draw_zbzhxt();
    });
    connect(rb_morezhzb, &QRadioButton::clicked, this, [this] {
        cb_morezhzb->setEnabled(rb_morezhzb->isChecked());
        draw_zbzhxt();
    });
    // The bar's value is a record number of dm, so the shared cursor moves first and the chart is
    // then drawn for the new position. put_cursor_bar blocks this signal while it positions the
    // bar itself.
    connect(sb_zbzhxt_h, &QScrollBar::valueChanged, this, [this](int pos) {
        dm.setrecno(pos);
        draw_zbzhxt();
        i_zbzhxt->refresh();
    });
    connect(b_zbzhxt_zbpx, &QPushButton::clicked, this, &Tf_fxd::b_zbzhxt_zbpxClick);
    connect(b_zbzhxt_filterset, &QPushButton::clicked, this, &Tf_fxd::b_zbzhxt_filtersetClick);
    // The chart follows the image's size while the page is on screen.
    connect(i_zbzhxt, &platform::image_view::resized, this, [this] {
        // Nested formulas are tested here as well because draw_zbzhxt answers them with a message
        // box, which would otherwise pop up again on each resize step.
        const std::array<QString, 3> f = texts_of(*this, trend_edits);
        if (pc_redfxd->currentWidget() == ts_zbzhxt && ts_zbzhxt->isVisible() &&
            !pattern_formulas_nested(pattern_indicators(), f))
            draw_zbzhxt();
    });

    // ---- 组合形态图表 ----
    sg_zhxtdb = named(new platform::string_grid(ts_zhxtdb), "sg_zhxtdb");
    sg_zhxtdb->set_default_drawing(false);
    sg_zhxtdb->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned) {
        const QString text = sg_zhxtdb->cell(col, row);
        c.brush = platform::brush_t{row == 0 ? fxd_header_colour : QColor(Qt::white)};
        c.fill_rect(rect);
        c.brush.style = platform::brush_style::clear;
        // Centred across the cell: text 60 pixels wide in a cell of 100 starts 20 pixels from the
        // left edge. Text wider than its cell gives a negative offset and starts left of it.
        const int x = rect.left() + (rect.width() - c.text_width(text)) / 2;
        const int y = rect.top() + 4;
        // zhxtdb_fixed is the number of leading columns, 4 for two indicators and 5 for three; the
        // class names start right after them. fill_zhxtdb sets it for each table.
        if (row > 0 && col >= zhxtdb_fixed) {
            // Each class character in the colour of its class.
            platform::cell_text(c, rect, x, y, text, [&text](qsizetype j) {
                return pattern_char_colour(j >= 0 && j < text.size() ? text[j] : QChar());
            });
            return;
        }
        c.font.color = row == 0 ? QColor(Qt::black) : col == 0 ? fxd_issue_text : col == 1 ? QColor(255, 0, 0)
                                                                                                : QColor(Qt::black);
        platform::cell_text(c, rect, x, y, text);
    };

    gb_zhxtdb = named(new QGroupBox(ts_zhxtdb), "gb_zhxtdb");
    auto* rows = new QVBoxLayout(gb_zhxtdb);
    rows->setContentsMargins(8, 4, 8, 4);
    auto* row = new QHBoxLayout;
    auto* range_row = new QHBoxLayout;
    rows->addLayout(row);
    rows->addLayout(range_row);
    auto* table_count = new QButtonGroup(this);
    rb_zhxtdb_2zb = radio("rb_zhxtdb_2zb", "两个指标组合");
    rb_zhxtdb_3zb = radio("rb_zhxtdb_3zb", "三个指标组合");
    rb_zhxtdb_3zb->setChecked(true);
    table_count->addButton(rb_zhxtdb_2zb);
    table_count->addButton(rb_zhxtdb_3zb);
    row->addWidget(rb_zhxtdb_2zb);
    row->addWidget(rb_zhxtdb_3zb);
    for (const indicator_def& d : indicators) {
        auto* e = named(new QLineEdit(QString::fromLatin1(d.text)), d.table_name);
        e->setFixedWidth(100);
        this->*d.table = e;
        this->*d.table_button = choose_button(d.table_button_name);
        row->addWidget(e);
        row->addWidget(this->*d.table_button);
    }
    range_row->addStretch(1);
    range_row->addWidget(cb_zhxtdb_startfrom);
    range_row->addWidget(new QLabel(QStringLiteral("<=分析区域<=")));
    range_row->addWidget(cb_zhxtdb_to);
    b_zhxtdb_refresh = button("b_zhxtdb_refresh", "更新");
    range_row->addWidget(b_zhxtdb_refresh);
    range_row->addStretch(1);

    connect(rb_zhxtdb_2zb, &QRadioButton::clicked, this, [this] {
        e_zhxtdb_zb3->setEnabled(false);
        b_zhxtdb_zb3->setEnabled(false);
        fill_zhxtdb();
    });
    connect(rb_zhxtdb_3zb, &QRadioButton::clicked, this, [this] {
        e_zhxtdb_zb3->setEnabled(true);
        b_zhxtdb_zb3->setEnabled(true);
        fill_zhxtdb();
    });
    connect(b_zhxtdb_refresh, &QPushButton::clicked, this, [this] { fill_zhxtdb(); });
    // Choosing another start or end issue rebuilds the whole table at once; code that refills
    // these combos triggers the same unless it blocks their signals.
    connect(cb_zhxtdb_startfrom, &QComboBox::currentIndexChanged, this, [this] { fill_zhxtdb(); });
    connect(cb_zhxtdb_to, &QComboBox::currentIndexChanged, this, [this] { fill_zhxtdb(); });
    // The grid fills the sheet above the option box, which stands centred 10 pixels below it.
    ts_zhxtdb->setMinimumSize(1, 1);
    auto* table_page = new QVBoxLayout(ts_zhxtdb);
    table_page->setContentsMargins(8, 8, 8, 40);
    table_page->setSpacing(10);
    table_page->addWidget(sg_zhxtdb, 1);
    table_page->addWidget(gb_zhxtdb, 0, Qt::AlignHCenter);

    // ---- both pages ----
    for (int n = 1; n <= 3; ++n) {
        // The captured n counts from 1, as choose_pattern_indicator expects, while the table index
        // counts from 0.
        const indicator_def& d = indicators[n - 1];
        QLineEdit* trend = this->*d.trend;
        QLineEdit* table = this->*d.table;
        // A copy into the twin runs no handler of the twin, so the copy goes one way only.
        connect(trend, &QLineEdit::textChanged, this, [table](const QString& t) {
            const QSignalBlocker b(table);
            table->setText(t);
        });
        connect(table, &QLineEdit::textChanged, this, [trend](const QString& t) {
            const QSignalBlocker b(trend);
            trend->setText(t);
        });
        // Both pages share one handler, since the chosen indicator goes into both edits anyway.
        connect(this->*d.trend_button, &QPushButton::clicked, this, [this, n] { choose_pattern_indicator(n); });
        connect(this->*d.table_button, &QPushButton::clicked, this, [this, n] { choose_pattern_indicator(n); });
    }
}

// Gives 0 only when neither button is checked; build_pattern_pages checks the three-indicator one,
// and the exclusive group then keeps one of them checked.
int32_t Tf_fxd::pattern_indicators() const
{
    return rb_zbzhxt_2->isChecked() ? 2 : rb_zbzhxt_3->isChecked() ? 3 : 0;
}

// Reads the trend page alone. The result is the bare code: callers wrap it with pattern_formula
// before compiling or exporting it, while the filter window is given the code itself.
QString Tf_fxd::build_zbzh_code()
{
    return pattern_code(pattern_indicators(), texts_of(*this, trend_edits), chosen_kind(*this));
}

// Height comes before width and maximum before minimum here, but draw_value_chart takes minimum,
// maximum, width, height. All four are int32_t, so a mix-up compiles without complaint.
void Tf_fxd::draw_zb_chart(platform::canvas& c, const QString& page_text, int32_t height, int32_t width,
                           int32_t maximum, int32_t minimum, const QString& title, uint8_t layout)
{
    draw_value_chart(c, chart_page_draws(page_text), layout, title, minimum, maximum, width, height, 5, dm);
    chart_repainted();
}

// Nested formulas are refused before anything is touched, so the memo and the picture keep their
// last contents. Otherwise the memo is rewritten, the formula is compiled once, and both series
// are evaluated from that one compiled form.
void Tf_fxd::draw_zbzhxt()
{
    const int32_t n = pattern_indicators();
    if (pattern_formulas_nested(n, texts_of(*this, trend_edits))) {
        platform::show_message(pattern_nested_message());
        return;
    }
    const QString code = build_zbzh_code();
    const int32_t kind = chosen_kind(*this);
    m_zbzhxt->clear();
    m_zbzhxt->appendPlainText(pattern_memo_line(n, kind));
    m_zbzhxt->setFocus();
    m_zbzhxt->moveCursor(QTextCursor::Start);

    const QString formula = pattern_formula(code);
    const formula_ptr compiled = compile_formula(formula);
    // The value callback holds references to gs and the compiled formula, and the amplitude
    // callback to the latter. Both objects live in this call, so the callbacks must not be kept
    // beyond it.
    tgs gs;
    draw_value_and_amplitude(
        i_zbzhxt, cb_zbzhxt_qs->currentText(), formula,
        [&](t_s_dm& s) {
            // Starts at 0, so a calculation that assigns nothing yields 0 rather than an
            // indeterminate value.
            int32_t v = 0;
            gs.calc(*compiled, v, s);
            return v;
        },
        [&](t_s_dm& s) { return getzf(*compiled, s); });
}

// Both series go through the same value field of dm, so the value chart must be painted before the
// amplitudes overwrite it. zb_info is filled ahead of each painting and describes the amplitude
// chart when the method returns.
void Tf_fxd::draw_value_and_amplitude(platform::image_view* image, const QString& page_text, const QString& title,
                                      const std::function<int32_t(t_s_dm&)>& value,
                                      const std::function<int32_t(t_s_dm&)>& amplitude)
{
    // The values come first: one that raises leaves the picture as it was.
    const series_range r = widened(write_value2_series(dm, pattern_chart_draws, value));
    // The picture is fitted before its height and width are read, so both charts use the current
    // size.
    image->fit_picture();
    platform::canvas& pic = image->picture();
    zb_info.name = title;
    zb_info.min = r.lo;
    zb_info.max = r.hi;
    draw_zb_chart(pic, page_text, pic.height(), pic.width(), r.hi, r.lo, title, 1);

    // The range returned for the amplitudes is ignored. Their chart runs from 0 to the upper bound
    // of the values: with a value range of 2 to 7 the first chart spans 2 to 7 and the second 0 to
    // 7.
    write_value2_series(dm, pattern_chart_draws, amplitude);
    zb_info.name = title + QStringLiteral("振幅");
    zb_info.min = 0;
    zb_info.max = r.hi;
    draw_zb_chart(pic, page_text, pic.height(), pic.width(), r.hi, 0, zb_info.name, 2);
    image->refresh();
}

// Setting the range or the value may emit valueChanged, whose handler moves the cursor and draws
// again, so the signals are blocked. Record numbers start at 1; with no records the range becomes
// 1 to 1 instead of running backwards.
void Tf_fxd::put_cursor_bar(QScrollBar* bar)
{
    const QSignalBlocker b(bar);
    bar->setPageStep(10);
    bar->setRange(1, std::max(1, dm.recordcount()));
    bar->setValue(dm.recno());
}

void Tf_fxd::ts_zbzhxtShow()
{
    draw_zbzhxt();
    put_cursor_bar(sb_zbzhxt_h);
}

void Tf_fxd::ts_zhxtdbShow() { fill_zhxtdb(); }

// The columns are issue, draw numbers, n indicator values and seven class names. With three
// indicators p is 5, so columns 0 to 4 are fixed and the classes fill 5 to 11. The grid is shaped
// and given its header first, then filled from the computed rows.
void Tf_fxd::fill_zhxtdb()
{
    // The start issue is converted before anything changes: a text that is no number stops here.
    const bool no_issue = names_no_issue(cb_zhxtdb_startfrom->count(), cb_zhxtdb_startfrom->currentText());
    // Without an issue to start from, both the start and the row count become 0 and the table
    // shows its header only.
    const int32_t start_issue = no_issue ? 0 : platform::str_to_int(cb_zhxtdb_startfrom->currentText());
    const bool two = rb_zhxtdb_2zb->isChecked();
    const int32_t n = two ? 2 : 3;
    const int32_t p = n + 2;
    const int32_t rows =
        no_issue ? 0 : range_rows(cb_zhxtdb_startfrom->currentIndex(), cb_zhxtdb_to->currentIndex());
    // The cell painter reads this to tell class columns from the others, so it is set before the
    // grid is reshaped and repainted.
    zhxtdb_fixed = p;

    platform::string_grid& g = *sg_zhxtdb;
    g.clear_cells();
    g.set_size(p + 8, rows + 1);
    g.set_fixed_cols(p);
    g.set_fixed_rows(1);
    // A one-pixel canvas that is never shown; it only measures text in the grid's cell font.
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    const int indicator_width = measure.text_width(QStringLiteral(" 指标一 "));
    g.set_col_width(1, measure.text_width(QStringLiteral(" 01 02 03 04 05 06 07 | 08 ")));
    for (int32_t c = 2; c < p; ++c)
        g.set_col_width(c, indicator_width);
    for (int32_t c = p; c <= p + 6; ++c)
        g.set_col_width(c, measure.text_width(QStringLiteral(" 尾数大中小 ")));

    QStringList header{QStringLiteral("期数"), QStringLiteral("开奖号码"), QStringLiteral("指标一"),
                       QStringLiteral("指标二")};
    if (!two)
        header << QStringLiteral("指标三");
    // Seven titles in the order in which row.names is appended below; the two have to stay in
    // step.
    header << QStringLiteral("奇偶") << QStringLiteral("质合") << QStringLiteral("尾数大小")
           << QStringLiteral("尾数大中小") << QStringLiteral("012路") << QStringLiteral("复隔中")
           << QStringLiteral("邻孤传");
    g.set_row_texts(0, header);

    const std::array<QString, 3> f = texts_of(*this, table_edits);
    std::optional<QString> failure;
    const std::vector<pattern_table_row> table = fill_pattern_table(dm, start_issue, rows, n, f, main_gs, &failure);
    QStringList texts;
    for (size_t r = 0; r < table.size(); ++r) {
        const pattern_table_row& row = table[r];
        texts.clear();
        texts << QString::number(row.issue) << row.numbers;
        for (int32_t i = 0; i < n; ++i)
            texts << QString::number(row.values[size_t(i)]);
        for (const QString& name : row.names)
            texts << name;
        // Row 0 is the header, so table row r goes into grid row r + 1.
        g.set_row_texts(int(r) + 1, texts);
    }
    // Selects the first class column of the last row. For an empty table row_count() - 1 is 0,
    // which is the header row.
    g.set_current(p, g.row_count() - 1);
    g.setFocus();
    g.invalidate();
    // The table keeps its zeros for a formula that fails; the user is told why once.
    if (failure)
        platform::show_message(QStringLiteral("公式有误:") + *failure);
}

// n must be 1 to 3, as it indexes the indicator table without a check. A cancelled choice leaves
// both edits alone. Nothing is redrawn here: the new formula takes effect with the next drawing or
// refill.
void Tf_fxd::choose_pattern_indicator(int n)
{
    const std::optional<QString> chosen = choose_indicator();
    if (!chosen)
        return;
    const indicator_def& d = indicators[n - 1];
    (this->*d.trend)->setText(*chosen);
    (this->*d.table)->setText((this->*d.trend)->text());
}

// click() runs the connected handlers before it returns, just as a user's press would, so the
// formula, the name, the emptied range and the selected mode have to be in place first.
void Tf_fxd::analyse_in_zbpx(const QString& text, const QString& name)
{
    f_zbpx->e_yyzb->setText(text);
    f_zbpx->e_zbmm->setText(name);
    f_zbpx->me_zbqzfrom->clear();
    f_zbpx->me_zbqzto->clear();
    f_zbpx->rb_yyzb->setChecked(true);
    f_zbpx->b_ok->click();
}

void Tf_fxd::b_zbzhxt_zbpxClick()
{
    if (pattern_formulas_nested(pattern_indicators(), texts_of(*this, trend_edits))) {
        platform::show_message(pattern_nested_message());
        return;
    }
    const QString formula = pattern_formula(build_zbzh_code());
    // The formula is passed as built; only the copy inside the display name is trimmed.
    analyse_in_zbpx(formula, QStringLiteral("指标组合形态") + formula.trimmed());
}

// Takes one of two routes. Kinds below pattern_more_first open the selection window, and the
// checked classes are stored as a custom entry. The other kinds have their formula placed in the
// custom indicator page of f_zh, where the user carries on.
void Tf_fxd::b_zbzhxt_filtersetClick()
{
    const int32_t n = pattern_indicators();
    if (pattern_formulas_nested(n, texts_of(*this, trend_edits))) {
        platform::show_message(pattern_nested_message());
        return;
    }
    close_analysis_window();
    const QString code = build_zbzh_code();
    const int32_t kind = chosen_kind(*this);
    f_xtqz->set_items(pattern_item_texts(n, kind));
    const QString formula = pattern_formula(code);
    if (kind < pattern_more_first) {
        f_xtqz->formula = code;
        // Cancelling the window ends the export before anything is stored.
        if (!platform::show_modal(*f_xtqz))
            return;
        tseqlist values;
        for (int32_t v : f_xtqz->checked_items())
            values.add(v);
        // A result of 0 ends the export without the success message and without notifying f_zh.
        if (append_selfzb_entry(formula, values, f_xtqz->cb_xtqz_rc->isChecked()) == 0)
            return;
        // The entry is already stored at this point; the combination window is told only if it
        // exists.
        if (f_zh)
            f_zh->custom_entry_added();
        platform::show_message(QStringLiteral("指标组合形态设置现已成功导出到超强组号的自定义指标中"));
        return;
    }
    f_zh->show();
    f_zh->cb_selfzb->setChecked(true);
    // Checking the box from code emits no clicked signal, so its click handler is called directly.
    f_zh->cb_selfzbClick();
    f_zh->e_selfzb->setText(formula);
    f_zh->PageControl2->setCurrentWidget(f_zh->ts_zh_selfzb);
}
