// The extension-series pages of the trend window: custom indicator codes assembled from a few
// parameters, charted with their amplitude from the cursor on, analysed by indicator management
// or handed to the combination tab's filter.
#include "combination/u_zh.h"
#include "core/evaluation.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/pattern_rules.h"
#include "views/u_fxd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// One element of an option row: a parameter combo (a style combo when `style`) or a label.
struct element {
    // Null marks a label. A combo that is not a style combo must exist before build_extend_pages
    // runs, because that function uses the pointer at once; a style combo is created there.
    QComboBox* Tf_fxd::*combo;
    const char* text;  // the label, or the name of a combo this page creates
    bool style = false;
};

// One radio button with its parameters. The same entry drives the layout in build_extend_pages and
// the text in build_extend_code, so the two cannot drift apart.
struct option_def {
    QRadioButton* Tf_fxd::*radio;
    const char* name;
    const char* caption;
    // False greys out the radio button and the combos of its row, while both are still created and
    // laid out.
    bool enabled;
    const char* prefix;
    int rank;  // the place in which the code builder tests the option
    std::vector<element> row;
};

// A typed null, so that label entries in the table can be told from combos by testing the pointer.
QComboBox* Tf_fxd::*const no_combo = nullptr;

// In the order the group box shows them; every combo of a row is a part of the code, in order.
const std::vector<option_def>& options()
{
    // Position matters twice here. The first four entries form the left column of the box, and the
    // order of combos within a row is the order of the code's parts. Ranks are separate from
    // position and distinct: c_lwr, the eighth entry, has rank 0.
    static const std::vector<option_def> table = {
        {&Tf_fxd::rb_c_cz, "rb_c_cz", "差值相关：", true, "c_cz", 6, {{&Tf_fxd::cb_c_cz, nullptr}}},
        {&Tf_fxd::rb_c_hz, "rb_c_hz", "和值相关：", true, "c_hz", 7, {{&Tf_fxd::cb_c_hz, nullptr}}},
        {&Tf_fxd::rb_c_xw_cz, "rb_c_xw_cz", "与上期差值相关：", true, "c_xw_cz", 8, {{&Tf_fxd::cb_c_xw_cz, nullptr}}},
        {&Tf_fxd::rb_c_xw_hz, "rb_c_xw_hz", "与上期和值相关：", true, "c_xw_hz", 9, {{&Tf_fxd::cb_c_xw_hz, nullptr}}},
        {&Tf_fxd::rb_c_ys, "rb_c_ys", "余数相关：", true, "c_ys", 5,
         {{&Tf_fxd::cb_c_ys_style, "cb_c_ys_style", true}, {no_combo, "除"}, {&Tf_fxd::cb_c_ys_1, nullptr},
          {no_combo, "余"}, {&Tf_fxd::cb_c_ys_2, nullptr}}},
        {&Tf_fxd::rb_c_fq, "rb_c_fq", "分区相关：", true, "c_fq", 4,
         {{&Tf_fxd::cb_c_fq_style, "cb_c_fq_style", true}, {no_combo, "分区数"}, {&Tf_fxd::cb_c_fq_1, nullptr},
          {no_combo, "第"}, {&Tf_fxd::cb_c_fq_2, nullptr}, {no_combo, "分区"}}},
        {&Tf_fxd::rb_c_ylz, "rb_c_ylz", "遗漏值相关：", true, "c_ylz", 2,
         {{&Tf_fxd::cb_c_ylz_3, "cb_c_ylz_3", true}, {&Tf_fxd::cb_c_ylz_1, nullptr}, {no_combo, "<=遗漏值<="},
          {&Tf_fxd::cb_c_ylz_2, nullptr}}},
        {&Tf_fxd::rb_c_lwr, "rb_c_lwr", "次数相关：", false, "c_lwr", 0,
         {{no_combo, "期数"}, {&Tf_fxd::cb_c_lwr_1, nullptr}, {no_combo, "下限次数"}, {&Tf_fxd::cb_c_lwr_2, nullptr},
          {no_combo, "上限次数"}, {&Tf_fxd::cb_c_lwr_3, nullptr}}},
        {&Tf_fxd::rb_c_same, "rb_c_same", "类似性相关：", false, "c_same_0", 1,
         {{no_combo, "期数"}, {&Tf_fxd::cb_c_same_1, nullptr}, {no_combo, "相同个数"},
          {&Tf_fxd::cb_c_same_2, nullptr}}},
        {&Tf_fxd::rb_c_gqch, "rb_c_gqch", "隔期出号相关：", false, "c_gqch", 3,
         {{&Tf_fxd::cb_c_gqch_3, "cb_c_gqch_3", true}, {&Tf_fxd::cb_c_gqch_1, nullptr}, {no_combo, "<=所隔期数<="},
          {&Tf_fxd::cb_c_gqch_2, nullptr}}},
    };
    return table;
}

// These texts are also input: build_extend_code passes the chosen text to extend_style, while
// build_extend2_code uses its index. Changing the wording touches the first series, changing the
// order the second.
const QStringList& style_items()
{
    static const QStringList items{QStringLiteral("求奖号个数"), QStringLiteral("求奖号和值")};
    return items;
}

// The text of the chosen entry, not its index, goes to draw_value_and_amplitude as the page size.
const QStringList& page_size_items()
{
    static const QStringList items{QStringLiteral("显示36期"), QStringLiteral("显示45期"), QStringLiteral("显示54期"),
                                   QStringLiteral("显示60期"), QStringLiteral("显示66期")};
    return items;
}

// The combo has no parent yet; the layout it is added to hands it to the page. Its first item is
// selected before a handler is connected, so creating it draws nothing.
QComboBox* new_combo(const char* name, const QStringList& items, bool editable = true)
{
    auto* cb = new platform::combo_box;
    cb->setObjectName(QString::fromLatin1(name));
    platform::set_editable(cb, editable, platform::typing::as_typed);
    // Typed text stays in the edit field and is not added to the list of items.
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->addItems(items);
    cb->setCurrentIndex(0);
    return cb;
}

QPushButton* new_button(const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog, Qt lets an auto-default button react to Enter, which a user may well press
    // after typing a parameter in a combo.
    b->setAutoDefault(false);
    return b;
}

// The page layout both series share: the option box above the chart image, its scroll bar below.
void lay_out_page(QWidget* page, QGroupBox* options, platform::image_view* image, QScrollBar* bar)
{
    // The page squeezes rather than widen the main window beyond a small screen.
    page->setMinimumSize(1, 1);
    // The page must not have a layout yet, since Qt refuses to install a second one on a widget.
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(8, 6, 8, 6);
    v->addWidget(options);
    // The stretch of 1 gives the image the spare height; the option box and the scroll bar keep
    // their own.
    v->addWidget(image, 1);
    v->addWidget(bar);
}

} // namespace

void Tf_fxd::build_extend_pages()
{
    // ---- 扩展系列一 ----
    gb_extend = new QGroupBox(ts_extend);
    gb_extend->setObjectName(QStringLiteral("gb_extend"));
    auto* grid = new QGridLayout(gb_extend);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(4);
    // Two columns of options: the four one-parameter ones on the left, the others on the right.
    constexpr int left_rows = 4;
    // With ten options the right column has 10 - 4 = 6 rows, two more than the left. The button
    // row below relies on that surplus being at least one.
    const int rows = int(options().size()) - left_rows;
    int r = 0;
    for (const option_def& d : options()) {
        auto* rb = new QRadioButton(QString::fromUtf8(d.caption));
        rb->setObjectName(QString::fromLatin1(d.name));
        rb->setEnabled(d.enabled);
        this->*d.radio = rb;
        // Columns go in pairs, radio button then parameters. The fifth option (r = 4) lands in
        // column 2, row 0, and the tenth (r = 9) in column 2, row 5.
        const int column = r < left_rows ? 0 : 2;
        const int at = r < left_rows ? r : r - left_rows;
        grid->addWidget(rb, at, column);
        auto* params = new QHBoxLayout;
        params->setSpacing(3);
        for (const element& e : d.row) {
            if (!e.combo) {
                params->addWidget(new QLabel(QString::fromUtf8(e.text)));
                continue;
            }
            // Must come before the pointer is read below, as a style combo does not exist until
            // this step.
            if (e.style)
                this->*e.combo = new_combo(e.text, style_items());
            QComboBox* cb = this->*e.combo;
            platform::set_editable(cb, true, platform::typing::as_typed);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->setEnabled(d.enabled);
            // Room for the longest item and the arrow, no more: both option columns fit a small screen.
            cb->setFixedWidth(cb->fontMetrics().horizontalAdvance(e.style ? style_items().first() : QStringLiteral("1000")) +
                              30);
            params->addWidget(cb);
            // A parameter that does not convert raises: a typed one is drawn when it is done.
            platform::on_change_committed(cb, this, [this] { draw_extend(); });
        }
        params->addStretch(1);
        grid->addLayout(params, at, column + 1);
        // The signal is clicked, not toggled: toggled would fire for the button losing the check
        // as well and draw twice per choice.
        connect(rb, &QRadioButton::clicked, this, [this] { draw_extend(); });
        ++r;
    }
    // setChecked does not emit clicked, so nothing is drawn here. It must not be, because
    // draw_extend reads cb_extend_qs, which is created on the next line.
    rb_c_fq->setChecked(true);
    cb_extend_qs = new_combo("cb_extend_qs", page_size_items());
    b_extend_zbpx = new_button("b_extend_zbpx", "指标剖析");
    b_extend_tofilter = new_button("b_extend_tofilter", "转至过滤设置");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cb_extend_qs);
    buttons->addWidget(b_extend_zbpx);
    buttons->addWidget(b_extend_tofilter);
    buttons->addStretch(1);
    // Fills the space under the four left options: from row 4, spanning 6 - 4 = 2 rows and both
    // left columns, set against the bottom.
    grid->addLayout(buttons, left_rows, 0, rows - left_rows, 2, Qt::AlignBottom);
    // Spare width goes to the parameter columns 1 and 3, so the radio buttons stay next to their
    // parameters.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    sb_extend_h = new QScrollBar(Qt::Horizontal);
    sb_extend_h->setObjectName(QStringLiteral("sb_extend_h"));
    lay_out_page(ts_extend, gb_extend, i_extend, sb_extend_h);

    platform::on_change_committed(cb_extend_qs, this, [this] { draw_extend(); });
    // The bar's position is a record number. The cursor of dm has to move before the drawing,
    // since the chart starts from it.
    connect(sb_extend_h, &QScrollBar::valueChanged, this, [this](int pos) {
        dm.setrecno(pos);
        draw_extend();
        i_extend->refresh();
    });
    connect(b_extend_zbpx, &QPushButton::clicked, this, [this] {
        // Built at the click, so the code reflects the widgets as they stand, whatever the chart
        // last showed.
        const QString code = build_extend_code();
        analyse_in_zbpx(code, code);
    });
    connect(b_extend_tofilter, &QPushButton::clicked, this, [this] { extend_code_to_filter(build_extend_code()); });
    // A hidden page skips the redraw; ts_extendShow draws it when it is shown.
    connect(i_extend, &platform::image_view::resized, this, [this] {
        if (pc_redfxd->currentWidget() == ts_extend && ts_extend->isVisible())
            draw_extend();
    });

    // ---- 扩展系列二: built, and disabled as a whole ----
    gb_extend2 = new QGroupBox(ts_extend2);
    gb_extend2->setObjectName(QStringLiteral("gb_extend2"));
    auto* lines = new QVBoxLayout(gb_extend2);
    lines->setContentsMargins(8, 6, 8, 6);
    auto* row = new QHBoxLayout;
    auto* second_row = new QHBoxLayout;
    lines->addLayout(row);
    lines->addLayout(second_row);
    rb_c_twyc = new QRadioButton(QStringLiteral("同位遗传相关："));
    rb_c_twyc->setObjectName(QStringLiteral("rb_c_twyc"));
    rb_c_twyc->setChecked(true);
    // Not editable, because build_extend2_code uses the index of this combo and the next one:
    // there is then no typed text without a matching item.
    cb_c_twyc_3 = new_combo("cb_c_twyc_3", style_items(), false);
    // The position of an item is its number in the code, so reordering the list or inserting
    // before the end changes what existing numbers mean.
    cb_c_twyc_1 = new_combo("cb_c_twyc_1",
                            {QStringLiteral("同位奇偶遗传"), QStringLiteral("同位质合遗传"), QStringLiteral("同位012路遗传"),
                             QStringLiteral("同位尾数大小遗传"), QStringLiteral("同位尾数大中小遗传")},
                            false);
    platform::set_editable(cb_c_twyc_2, true, platform::typing::as_typed);
    cb_c_twyc_2->setInsertPolicy(QComboBox::NoInsert);
    cb_extend2_qs = new_combo("cb_extend2_qs", page_size_items());
    b_extend2_zbpx = new_button("b_extend2_zbpx", "指标剖析");
    b_extend2_tofilter = new_button("b_extend2_tofilter", "转至过滤设置");
    row->addWidget(rb_c_twyc);
    row->addWidget(cb_c_twyc_3);
    row->addWidget(new QLabel(QStringLiteral("类型")));
    row->addWidget(cb_c_twyc_1);
    row->addWidget(new QLabel(QStringLiteral("所隔期数")));
    row->addWidget(cb_c_twyc_2);
    row->addStretch(1);
    second_row->addWidget(cb_extend2_qs);
    second_row->addWidget(b_extend2_zbpx);
    second_row->addWidget(b_extend2_tofilter);
    second_row->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{rb_c_twyc, cb_c_twyc_3, cb_c_twyc_1, cb_c_twyc_2, cb_extend2_qs,
                                                      b_extend2_zbpx, b_extend2_tofilter})
        w->setEnabled(false);
    sb_extend2_h = new QScrollBar(Qt::Horizontal);
    sb_extend2_h->setObjectName(QStringLiteral("sb_extend2_h"));
    sb_extend2_h->setRange(0, 100);
    lay_out_page(ts_extend2, gb_extend2, i_extend2, sb_extend2_h);

    // Connected after the initial check and the filling of the combos, so building the page does
    // not draw.
    connect(rb_c_twyc, &QRadioButton::clicked, this, [this] { draw_extend2(); });
    // Picking from these fixed lists is complete at once, so the text change itself triggers the
    // drawing. The two editable combos below wait until the entry is committed.
    for (QComboBox* cb : {cb_c_twyc_1, cb_c_twyc_3})
        connect(cb, &QComboBox::currentTextChanged, this, [this] { draw_extend2(); });
    for (QComboBox* cb : {cb_c_twyc_2, cb_extend2_qs})
        platform::on_change_committed(cb, this, [this] { draw_extend2(); });
    connect(sb_extend2_h, &QScrollBar::valueChanged, this, [this](int pos) {
        dm.setrecno(pos);
        draw_extend2();
        i_extend2->refresh();
    });
    connect(b_extend2_zbpx, &QPushButton::clicked, this, [this] {
        const QString code = build_extend2_code();
        analyse_in_zbpx(code, code);
    });
    connect(b_extend2_tofilter, &QPushButton::clicked, this, [this] { extend_code_to_filter(build_extend2_code()); });
}

// Turns the checked option into a code: its prefix plus one part per combo, in row order. For c_fq
// that is three parts, the style through extend_style and then the two trimmed numbers; the labels
// between them add nothing. Numbers are not checked here. With no option checked the result is an
// empty string.
QString Tf_fxd::build_extend_code()
{
    // Keeps the checked option with the lowest rank. Radio buttons in one box exclude each other,
    // so the rank decides only if several are checked at once.
    const option_def* chosen = nullptr;
    for (const option_def& d : options())
        if ((this->*d.radio)->isChecked() && (!chosen || d.rank < chosen->rank))
            chosen = &d;
    if (!chosen)
        return QString();
    QStringList parts;
    for (const element& e : chosen->row)
        if (e.combo) {
            const QString text = (this->*e.combo)->currentText();
            parts << (e.style ? extend_style(text) : text.trimmed());
        }
    return extend_code(QString::fromLatin1(chosen->prefix), parts);
}

// Unlike the first series, style and type enter as zero-based indexes. The first style, the third
// type and a typed 3 give the parts 0, 2 and 3.
QString Tf_fxd::build_extend2_code()
{
    if (!rb_c_twyc->isChecked())
        return QString();
    return extend_code(QStringLiteral("c_twyc"), {QString::number(cb_c_twyc_3->currentIndex()),
                                                  QString::number(cb_c_twyc_1->currentIndex()),
                                                  cb_c_twyc_2->currentText().trimmed()});
}

namespace {

// The code is handed to the evaluator as it stands, not as a formula; a parameter that does not
// convert raises before anything is drawn.
void draw_extend_page(Tf_fxd& f, const QString& code, platform::image_view* image, const QComboBox* page_size)
{
    // Both functions hold code by reference, and the callers pass a temporary string, so they are
    // valid only during this call and must not be stored.
    f.draw_value_and_amplitude(
        image, page_size->currentText(), code, [&](t_s_dm& s) { return getzb(code, s); },
        [&](t_s_dm& s) { return getzf(code, s); });
}

} // namespace

// The code is rebuilt from the widgets at each drawing and not kept, so handlers need only call
// this after a change. It requires build_extend_pages to have run.
void Tf_fxd::draw_extend() { draw_extend_page(*this, build_extend_code(), i_extend, cb_extend_qs); }

void Tf_fxd::draw_extend2() { draw_extend_page(*this, build_extend2_code(), i_extend2, cb_extend2_qs); }

void Tf_fxd::ts_extendShow()
{
    // Brings the chart up to date with resizes that were skipped while the page was hidden. If a
    // parameter raises here, the scroll bar is left untouched.
    draw_extend();
    put_cursor_bar(sb_extend_h);
}

// Shared by the filter buttons of both series, which build their code at the click and pass it on
// as text.
void Tf_fxd::extend_code_to_filter(const QString& code)
{
    // The bare code is the condition's formula: a custom code is a formula of its own.
    f_zh->addforselfzb(code, 0, 999);
}
