// The determinant page of the trend window: one small matrix of the pool per draw, the draw's
// cells highlighted and its empty rows and columns marked, a selection matrix after the last
// draw; the order of the cells is the plain one, a stored one, a random one or one typed in the
// matrix dialog. Below it the three filter pages hand rows, columns and their patterns to the
// combination tab.
#include "combination/condition_lists.h"
#include "combination/u_zh.h"
#include "core/ball_painter.h"
#include "core/chart_labels.h"
#include "core/random.h"
#include "core/shared_state.h"
#include "indicators/u_zbpx.h"
#include "platform/combo_box.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/application.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/image_view.h"
#include "platform/write_refusal.h"
#include "views/hns_rules.h"
#include "views/jz_file.h"
#include "views/u_fxd.h"
#include "views/u_hns_save.h"
#include "views/u_jzset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>

// Every cell of a page is one of a few pictures (a number on a plain, hit or empty ball), so
// each is painted once per cell size and then only copied: a page of 50 matrices of 100 cells
// would otherwise scale the ball strip 5,000 times.
struct Tf_fxd::hns_ball_cache {
    // Edge length in pixels of the stored pictures. It is not part of the key, so draw_hns has to
    // clear the pictures whenever it changes.
    int32_t cell = 0;
    qint64 strip = 0;  // the ball strip the pictures were made from
    std::unordered_map<uint64_t, QImage> pictures;

    // Returns the stored picture, painting it on first use. The reference stays valid while
    // further pictures are added and ends when the map is cleared.
    const QImage& picture(uint8_t number, uint8_t ball, bool selected, const QColor& colour)
    {
        // Packs the look into one key: number in bits 0 to 7, ball in 8 to 15, the selected flag
        // in bit 16 and the colour from bit 32. Number 7 on ball 4, selected, gives 7 + 1024 +
        // 65536 = 66567 in the lower half.
        const uint64_t key = uint64_t(number) | uint64_t(ball) << 8 | uint64_t(selected) << 16 | uint64_t(colour.rgb()) << 32;
        auto it = pictures.find(key);
        if (it != pictures.end())
            return it->second;
        platform::canvas c(cell, cell);
        paint_ball_number(c, selected, number, ball, colour, 0, 0, cell);
        return pictures.emplace(key, c.image()).first->second;
    }
};

// One table entry per button. The member pointer tells make_button which field of the window
// receives the new button, so a whole row can be built in a loop.
struct Tf_fxd::hns_button {
    QPushButton* Tf_fxd::*button;
    const char* name;
    const char* caption;
    void (Tf_fxd::*click)();  // nullptr: a button that stays disabled
};

namespace {

// cb_sortChange compares the text of cb_sort with these two names to choose its path, so the list
// and the comparison have to share the constants.
const QString plain_order_name = QStringLiteral("常规行列式");
const QString typed_order_name = QStringLiteral("自定义行列式");
const QString hns_selection_label = QStringLiteral("选号区");

// A text that is not among the items gives index -1, which is raised to 0, so the first item is
// chosen.
QComboBox* hns_combo(const char* name, const QStringList& items, const QString& text)
{
    auto* cb = named(new platform::combo_box, name);
    cb->addItems(items);
    cb->setCurrentIndex(std::max(0, int(items.indexOf(text))));
    return cb;
}

QLineEdit* hns_edit(const char* name, bool read_only, int width)
{
    auto* e = named(new QLineEdit, name);
    e->setReadOnly(read_only);
    e->setFixedWidth(width);
    return e;
}

QLabel* caption(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// Like hns_button, but for radio buttons; their handlers are connected where the tables are used.
struct radio_def {
    QRadioButton* Tf_fxd::*button;
    const char* name;
    const char* caption;
};



// The name of an order that is no item; no item stays chosen, so choosing any item afterwards,
// the last one too, applies it.
void show_typed_order_name(QComboBox* cb)
{
    // Without the blocker the text change would run cb_sortChange at once, before the callers have
    // put the new cells in place. They call it themselves when the cells are ready.
    const QSignalBlocker block(cb);
    cb->setCurrentIndex(-1);
    platform::set_value(cb, typed_order_name);
}

// k is the order's index in cb_sort, 1 to 10; index 3 gives save/inthns3.jz. The path is joined
// without a separator, so exe_dir has to end in one.
QString stored_order_path(int32_t k) { return exe_dir + QStringLiteral("save/inthns") + QString::number(k) + QStringLiteral(".jz"); }

// The note of the pattern filter pages, line by line.
const char* const filter_note[] = {
    "空行空列过滤，行列形态过滤，这两种", "过滤的设置在超强组号中，每一次", "过滤时都只针对一种行列顺序（可允许",
    "不同尺寸），因此请统一使用相同行",   "列顺序进行过滤。过滤时使用何种行列", "顺序是由最后一次按下《转至过滤设置",
    "》按钮时屏幕上所显示的行列顺序。",
};

QPlainTextEdit* note_box(const char* name)
{
    // The note is kept as short lines and joined with line breaks, so its wrapping is part of the
    // text and suits the fixed width set below.
    auto* m = named(new QPlainTextEdit, name);
    m->setReadOnly(true);
    QStringList lines;
    for (const char* l : filter_note)
        lines << QString::fromUtf8(l);
    m->setPlainText(lines.join(u'\n'));
    m->setFixedWidth(260);
    return m;
}

} // namespace

// ---- construction ----

void Tf_fxd::build_hns_page()
{
    // Builds the picture first, then the row of controls, then the filter pages. Lists get their
    // start values before their signals are connected, so nothing is drawn while the page is still
    // incomplete.
    hns_balls_ = std::make_shared<hns_ball_cache>();
    i_hns = named(new platform::image_view, "i_hns");
    i_hns->setMinimumSize(200, 150);
    i_hns->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The cast relies on ts_hns already having a vertical layout. The picture goes in at the top
    // with the stretch, so it takes the height the lower tabs leave free.
    static_cast<QVBoxLayout*>(ts_hns->layout())->insertWidget(0, i_hns, 1);
    // The rows of controls must not make the whole window wider than a small screen.
    pc_hns->setMinimumWidth(100);
    connect(i_hns, &platform::image_view::mouse_pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& pos) { i_hnsMouseDown(button, pos); });
    // The page the window opens on: its show handler draws it, after the layout's first resizes.
    connect(i_hns, &platform::image_view::resized, this, [this] {
        // A resize redraws only when the show handler has run, the layout has settled and this
        // page is the visible one. Otherwise each step of the first layout would paint the whole
        // page again.
        if (show_handler_ran() && !settling_layout_ && pc_redfxd->currentWidget() == ts_hns && i_hns->isVisible())
            draw_hns();
    });

    auto* row = new QHBoxLayout(ts_hns_oper);
    row->setContentsMargins(6, 4, 6, 4);

    auto* size_box = named(new QGroupBox(QStringLiteral("行X列")), "gb_hns_size");
    auto* sizes = new QGridLayout(size_box);
    static const radio_def size_radios[] = {
        {&Tf_fxd::rb_66, "rb_66", "6 X 6"},   {&Tf_fxd::rb_57, "rb_57", "5 X 7"},   {&Tf_fxd::rb_75, "rb_75", "7 X 5"},
        {&Tf_fxd::rb_49, "rb_49", "4 X 9"},   {&Tf_fxd::rb_94, "rb_94", "9 X 4"},   {&Tf_fxd::rb_311, "rb_311", "3X11"},
        {&Tf_fxd::rb_113, "rb_113", "11X3"},  {&Tf_fxd::rb_selfsize, "rb_selfsize", "自定义"},
    };
    int i = 0;
    for (const radio_def& d : size_radios) {
        auto* rb = named(new QRadioButton(QString::fromUtf8(d.caption)), d.name);
        // The size buttons start disabled; just 6 X 6 is enabled below, and cb_sortChange switches
        // it off for orders that bring their own size.
        rb->setEnabled(false);
        // Four to a grid row, so the eight buttons fill rows 0 and 1, and the two lists below go
        // into row 2.
        sizes->addWidget(rb, i / 4, i % 4);
        this->*d.button = rb;
        ++i;
    }
    rb_66->setEnabled(true);
    rb_66->setChecked(true);
    QStringList to33;
    for (int n = 1; n <= 33; ++n)
        to33 << QString::number(n);
    cb_selfsize_col = hns_combo("cb_selfsize_col", to33, QStringLiteral("4"));
    cb_selfsize_row = hns_combo("cb_selfsize_row", to33, QStringLiteral("4"));
    cb_selfsize_col->setEnabled(false);
    cb_selfsize_row->setEnabled(false);
    sizes->addWidget(cb_selfsize_col, 2, 0, 1, 2);
    sizes->addWidget(cb_selfsize_row, 2, 2, 1, 2);
    row->addWidget(size_box);
    connect(rb_66, &QRadioButton::clicked, this, [this] { rb_66Click(); });

    auto* settings = new QGridLayout;
    QStringList per_page;
    for (const char* n : {"2",  "4",  "6",  "8",  "9",  "10", "12", "14", "15", "16", "18", "20",
                          "21", "22", "24", "25", "26", "27", "28", "30", "32", "33", "34", "35",
                          "36", "38", "40", "42", "44", "45", "46", "48", "49", "50", "",   ""})
        per_page << QString::fromLatin1(n);
    cb_hns_showqs = hns_combo("cb_hns_showqs", per_page, QStringLiteral("14"));
    QStringList per_row;
    for (int n = 1; n <= 12; ++n)
        per_row << QString::number(n);
    cb_hns_x_count = hns_combo("cb_hns_x_count", per_row, QStringLiteral("7"));
    // The plain order takes index 0, so the stored orders get the indexes 1 to 10, the numbers
    // stored_order_path expects.
    QStringList orders{plain_order_name};
    for (const char* k : {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"})
        orders << QStringLiteral("内置行列式") + QString::fromUtf8(k);
    cb_sort = hns_combo("cb_sort", orders, plain_order_name);
    // Editable only so the program can show the name of an order that is no item.
    platform::set_editable(cb_sort, true);
    cb_sort->lineEdit()->setReadOnly(true);
    cb_sort->setInsertPolicy(QComboBox::NoInsert);
    // These three fields are read-only: they report the name and size of the current order.
    // hns_set_size writes the size, and b_modrandsxClick reads it back from here.
    e_hns_qm = hns_edit("e_hns_qm", true, 150);
    e_hns_c = hns_edit("e_hns_c", true, 40);
    e_hns_r = hns_edit("e_hns_r", true, 40);
    e_hns_qm->setStyleSheet(QStringLiteral("color: red"));
    e_hns_c->setStyleSheet(QStringLiteral("color: blue"));
    e_hns_r->setStyleSheet(QStringLiteral("color: blue"));
    settings->addWidget(caption("每页行列个数"), 0, 0);
    settings->addWidget(cb_hns_showqs, 0, 1);
    settings->addWidget(caption("每排行列个数"), 1, 0);
    settings->addWidget(cb_hns_x_count, 1, 1);
    settings->addWidget(caption("行列类型"), 2, 0);
    settings->addWidget(cb_sort, 2, 1);
    auto* names = new QHBoxLayout;
    names->addWidget(e_hns_qm);
    names->addWidget(e_hns_c);
    names->addWidget(caption("X"));
    names->addWidget(e_hns_r);
    settings->addLayout(names, 3, 0, 1, 2);
    row->addLayout(settings);
    connect(cb_hns_showqs, &QComboBox::currentIndexChanged, this, [this] { draw_hns(); });
    connect(cb_hns_x_count, &QComboBox::currentIndexChanged, this, [this] { draw_hns(); });
    // Listens to the text rather than the index, since the text is what cb_sortChange decides by.
    connect(cb_sort, &QComboBox::currentTextChanged, this, [this] { platform::run_command([this] { cb_sortChange(); }); });

    auto* shown = named(new QGroupBox(QStringLiteral("显示")), "gb_hns_show");
    auto* shown_col = new QVBoxLayout(shown);
    static const radio_def content_radios[] = {
        {&Tf_fxd::rb_xs_zh, "rb_xs_zh", "红号"}, {&Tf_fxd::rb_xs_fh, "rb_xs_fh", "蓝号"}, {&Tf_fxd::rb_xs_zfh, "rb_xs_zfh", "红蓝号"}};
    for (const radio_def& d : content_radios) {
        auto* rb = named(new QRadioButton(QString::fromUtf8(d.caption)), d.name);
        shown_col->addWidget(rb);
        // The choice of reds, blue or both only changes which numbers count as hits; the matrices
        // keep their order and size.
        connect(rb, &QRadioButton::clicked, this, [this] { draw_hns(); });
        this->*d.button = rb;
    }
    rb_xs_zh->setChecked(true);
    row->addWidget(shown);

    static const hns_button moves[] = {
        {&Tf_fxd::Button3, "Button3", "跳转", &Tf_fxd::Button3Click},
        {&Tf_fxd::Button4, "Button4", "上一页", &Tf_fxd::Button4Click},
        {&Tf_fxd::Button5, "Button5", "下一页", &Tf_fxd::Button5Click},
        {&Tf_fxd::Button13, "Button13", "上一条", &Tf_fxd::Button13Click},
        {&Tf_fxd::Button14, "Button14", "下一条", &Tf_fxd::Button14Click},
        {&Tf_fxd::b_genrandsx, "b_genrandsx", "产生随机顺序  ", &Tf_fxd::b_genrandsxClick},
        {&Tf_fxd::b_saverandsx, "b_saverandsx", "保存行列式", nullptr},
        {&Tf_fxd::b_loadrandsx, "b_loadrandsx", "载入行列式", nullptr},
        {&Tf_fxd::b_modrandsx, "b_modrandsx", "设置行列式", &Tf_fxd::b_modrandsxClick},
    };
    // Four to a row, so the page's controls fit a small screen's width.
    auto* commands = new QGridLayout;
    e_hnsqs = hns_edit("e_hnsqs", false, 90);
    commands->addWidget(e_hnsqs, 0, 0);
    // Cell 0 holds the issue field, so the nine buttons take cells 1 to 9, the last one in row 2,
    // column 1.
    i = 1;
    for (const hns_button& d : moves) {
        commands->addWidget(make_button(d), i / 4, i % 4);
        ++i;
    }
    row->addLayout(commands);
    row->addStretch(1);

    // The pages come before the height is measured, because minimumSizeHint counts their controls,
    // and before currentChanged is connected, because its handler fills fields made there.
    build_hns_filter_pages();
    // The lower tab area keeps its height of 190 unless a page's controls need more.
    pc_hns->setFixedHeight(std::max(190, pc_hns->minimumSizeHint().height()));
    connect(pc_hns, &QTabWidget::currentChanged, this, [this](int index) { ts_hns_filterShow(pc_hns->widget(index)); });
}

// Creates one button from its entry and stores it in the field the entry names. It serves both the
// command row and the filter pages.
QPushButton* Tf_fxd::make_button(const hns_button& d)
{
    auto* b = named(new QPushButton(QString::fromUtf8(d.caption)), d.name);
    // The handler pointer is copied into the lambda. The entry itself may be a temporary from an
    // initializer list and be gone by the time the button is clicked.
    if (d.click)
        connect(b, &QPushButton::clicked, this, [this, h = d.click] { platform::run_command([this, h] { (this->*h)(); }); });
    else
        b->setEnabled(false);
    this->*d.button = b;
    return b;
}

// Fills the three tabs below the picture. The first has its own grid; the second and third share
// pattern_page for kinds, size fields and note, and then add their own inputs.
void Tf_fxd::build_hns_filter_pages()
{
    // A row of buttons below a page's controls.
    auto buttons = [this](QBoxLayout* into, std::initializer_list<hns_button> defs) {
        auto* row = new QHBoxLayout;
        for (const hns_button& d : defs)
            row->addWidget(make_button(d));
        row->addStretch(1);
        into->addLayout(row);
    };
    static const char* const row_captions[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一"};

    // 行列式出号个数过滤设置
    {
        auto* grid = new QGridLayout(ts_hns_filter1);
        grid->setContentsMargins(8, 6, 8, 6);
        auto* rows = new QHBoxLayout;
        auto* cols = new QHBoxLayout;
        rows->addWidget(caption("选择行号："));
        cols->addWidget(caption("选择列号："));
        // Eleven boxes are made for each direction whatever the matrix size; hns_ticked ignores
        // those beyond the current matrix. The object names count from 1, the arrays from 0, so
        // cb_r[0] is cb_r1.
        for (size_t k = 0; k < 11; ++k) {
            cb_r[k] = new QCheckBox(QString::fromUtf8(row_captions[k]));
            cb_r[k]->setObjectName(QStringLiteral("cb_r") + QString::number(k + 1));
            rows->addWidget(cb_r[k]);
            cb_c[k] = new QCheckBox(QString::number(k + 1));
            cb_c[k]->setObjectName(QStringLiteral("cb_c") + QString::number(k + 1));
            cols->addWidget(cb_c[k]);
        }
        rows->addStretch(1);
        cols->addStretch(1);
        grid->addLayout(rows, 0, 0, 1, 2);
        grid->addLayout(cols, 1, 0, 1, 2);
        auto* counts = new QHBoxLayout;
        counts->addWidget(caption("出号个数："));
        e_chgs = hns_edit("e_chgs", false, 120);
        counts->addWidget(e_chgs);
        counts->addWidget(caption("(比如：填入1 2 4，则代表出1个或2个或4个)"));
        counts->addSpacing(20);
        counts->addWidget(caption("是否容错："));
        cb_hns_rc = named(new QCheckBox(QStringLiteral("容错")), "cb_hns_rc");
        counts->addWidget(cb_hns_rc);
        counts->addStretch(1);
        grid->addLayout(counts, 2, 0, 1, 2);
        auto* actions = new QVBoxLayout;
        buttons(actions, {{&Tf_fxd::b_dcfilter, "b_dcfilter", "导出到过滤系统", &Tf_fxd::b_dcfilterClick},
                          {&Tf_fxd::b_reset, "b_reset", "重置", &Tf_fxd::b_resetClick},
                          {&Tf_fxd::b_hns_glzs, "b_hns_glzs", "过滤助手", &Tf_fxd::b_hns_glzsClick}});
        grid->addLayout(actions, 3, 0, 1, 2);
    }

    // The kind radios, the size edits (columns, rows) and the note of pages 2 and 3.
    auto pattern_page = [this](QWidget* page, std::initializer_list<radio_def> radios, QLineEdit* Tf_fxd::*cols,
                               const char* cols_name, QLineEdit* Tf_fxd::*rows, const char* rows_name,
                               const char* note_name) {
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(8, 6, 8, 6);
        auto* left = new QVBoxLayout;
        auto* kinds = new QHBoxLayout;
        for (const radio_def& d : radios) {
            auto* rb = named(new QRadioButton(QString::fromUtf8(d.caption)), d.name);
            kinds->addWidget(rb);
            this->*d.button = rb;
        }
        (this->*radios.begin()->button)->setChecked(true);
        kinds->addStretch(1);
        left->addLayout(kinds);
        auto* size = new QGroupBox(QStringLiteral("列X行"));
        auto* size_row = new QHBoxLayout(size);
        size_row->addWidget(caption("列："));
        // Both size fields are disabled for typing. ts_hns_filterShow writes the current matrix
        // size into them, and the export and assistant handlers read it back.
        this->*cols = hns_edit(cols_name, false, 40);
        (this->*cols)->setEnabled(false);
        size_row->addWidget(this->*cols);
        size_row->addWidget(caption("行："));
        this->*rows = hns_edit(rows_name, false, 40);
        (this->*rows)->setEnabled(false);
        size_row->addWidget(this->*rows);
        size_row->addStretch(1);
        left->addWidget(size);
        row->addLayout(left, 1);
        row->addWidget(note_box(note_name));
        // The left column is handed back so that each page can append its own fields and buttons
        // under the shared part.
        return left;
    };

    // 空行空列过滤设置
    {
        QVBoxLayout* left = pattern_page(ts_hns_filter2,
                                         {{&Tf_fxd::rb_khgs, "rb_khgs", "空行个数"},
                                          {&Tf_fxd::rb_kngs, "rb_kngs", "空列个数"},
                                          {&Tf_fxd::rb_khkngs, "rb_khkngs", "空行+空列个数"}},
                                         &Tf_fxd::e_hns_filter2_n, "e_hns_filter2_n", &Tf_fxd::e_hns_filter2_h,
                                         "e_hns_filter2_h", "m_hns_filter2_note");
        auto* counts = new QHBoxLayout;
        counts->addWidget(caption("输入个数"));
        e_hns_filter2 = hns_edit("e_hns_filter2", false, 100);
        counts->addWidget(e_hns_filter2);
        cb_hns_filter2_rc = named(new QCheckBox(QStringLiteral("容错")), "cb_hns_filter2_rc");
        counts->addWidget(cb_hns_filter2_rc);
        counts->addStretch(1);
        left->addLayout(counts);
        left->addWidget(caption("(比如：填入1 2 4，则代表出1个或2个或4个，不能大于9)"));
        buttons(left,
                {{&Tf_fxd::b_hns_filter2_history, "b_hns_filter2_history", "过滤助手", &Tf_fxd::b_hns_filter2_historyClick},
                 {&Tf_fxd::b_hns_filter2_dc, "b_hns_filter2_dc", "导出到过滤系统", &Tf_fxd::b_hns_filter2_dcClick},
                 {&Tf_fxd::b_hns_filter2_reset, "b_hns_filter2_reset", "重置", &Tf_fxd::b_hns_filter2_resetClick}});
    }
    // 行列形态过滤设置
    {
        QVBoxLayout* left = pattern_page(ts_hns_filter3,
                                         {{&Tf_fxd::rb_hzhxt, "rb_hzhxt", "行组合形态"},
                                          {&Tf_fxd::rb_nzhxt, "rb_nzhxt", "列组合形态"},
                                          {&Tf_fxd::rb_hnzhxt, "rb_hnzhxt", "行列组合形态"}},
                                         &Tf_fxd::e_hns_filter3_n, "e_hns_filter3_n", &Tf_fxd::e_hns_filter3_h,
                                         "e_hns_filter3_h", "m_hns_filter3_note");
        // Hidden, so this page offers the row and the column pattern; the handlers take kind 2
        // when neither of those two is checked.
        rb_hnzhxt->setVisible(false);
        buttons(left,
                {{&Tf_fxd::b_hns_filter3_tofilter, "b_hns_filter3_tofilter", "转至过滤设置", &Tf_fxd::b_hns_filter3_tofilterClick},
                 {&Tf_fxd::b_hns_filter3_glzs, "b_hns_filter3_glzs", "过滤助手", &Tf_fxd::b_hns_filter3_glzsClick}});
        left->addStretch(1);
    }
}

// ---- the page ----

uint8_t Tf_fxd::hns_number(int32_t index) const { return hns_cells[size_t(index - 1)]; }

// Text that is no number counts as 0, which ts_hnsShow takes as a reason to leave the cursor where
// it is.
int32_t Tf_fxd::hns_per_page() const { return platform::str_to_int_def(cb_hns_showqs->currentText(), 0); }

// Sets the geometry used for drawing and the two fields together. b_modrandsxClick reads the size
// from the fields, so changing hns_geom alone would open the dialog with an old size.
void Tf_fxd::hns_set_size(int32_t cols, int32_t rows)
{
    hns_geom.cols = cols;
    hns_geom.rows = rows;
    e_hns_c->setText(QString::number(cols));
    e_hns_r->setText(QString::number(rows));
}

// Places the cursor so that the page ends with the selection matrix. With 14 matrices and 100
// records the cursor goes to 100 - 12 = 88: records 88 to 100 fill 13 matrices and the selection
// takes the 14th. cb_sortChange then applies the chosen order and draws.
void Tf_fxd::ts_hnsShow()
{
    const int32_t per_page = hns_per_page();
    if (!dm.isempty() && per_page > 0) {
        dm.last();
        dm.moveby(2 - per_page);
    }
    cb_sortChange();
}

// Draws from the record under the cursor onwards, one matrix per record, and puts the cursor back
// at the end. The paging buttons therefore only have to move the cursor and call this.
void Tf_fxd::draw_hns()
{
    if (!i_hns)
        return;
    platform::canvas& pic = i_hns->picture();
    const int32_t per_page = hns_per_page();
    const int32_t per_row = platform::str_to_int_def(cb_hns_x_count->currentText(), 0);
    const int32_t c = hns_geom.cols, r = hns_geom.rows;
    // Laid out for the picture at the view's size, which begin_picture gives it without keeping
    // or whitening the last page's pixels first.
    const std::optional<hns_page_layout> l = layout_hns_page(std::max(1, i_hns->width()), std::max(1, i_hns->height()),
                                                             i_hns->width(), i_hns->height(), per_page, per_row, c, r);
    // Counts that give no row of matrices leave the last page as it stands.
    if (!l) {
        i_hns->fit_picture();
        return;
    }

    platform::begin_picture(*i_hns, QColor(165, 97, 201));
    pic.font.color = Qt::white;
    // Measured once from a sample label and used to centre each caption, so all captions start at
    // the same offset under their matrix, whatever their own length.
    const int32_t w0 = pic.text_width(QStringLiteral("2007001期"));
    hns_geom.lo = red_min;
    hns_geom.hi = red_max;
    hns_geom.empty_ball = 0;
    hns_geom.text_colour = Qt::black;
    // Plain and hit cells use the same ball index; what sets a hit apart is the selected flag and
    // the white number handed to the picture cache.
    hns_geom.plain_ball = 4;
    hns_geom.hit_ball = 4;
    hns_geom.hit_colour = Qt::white;
    hns_geom.width = l->width;
    hns_geom.height = l->height;
    hns_geom.cell = l->cell;
    // Pictures are valid for one cell size and one ball strip. cacheKey changes when the strip's
    // image changes, so a new strip clears them as a new size does.
    if (hns_balls_->cell != l->cell || hns_balls_->strip != pic3.cacheKey()) {
        hns_balls_->cell = l->cell;
        hns_balls_->strip = pic3.cacheKey();
        hns_balls_->pictures.clear();
    }
    // A page without the selection matrix takes no selection clicks.
    hns_selection_rect = {0, 0, 0, 0};

    // The loop below moves the shared cursor. Record number and issue are both kept so that
    // return_to can find the draw again afterwards.
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    // The combined choice turns on both flags, so red and blue numbers are then marked in the same
    // matrix.
    const bool reds = rb_xs_zh->isChecked() || rb_xs_zfh->isChecked();
    const bool blue = rb_xs_fh->isChecked() || rb_xs_zfh->isChecked();
    // The captions under the matrices keep to the label rule: each stands in the gap below its
    // matrix (raised into a narrow gap), and one that would still touch a matrix or another
    // caption is left out, evenly along its row of matrices.
    chart_labels::text_room room;
    // All matrices are reserved before any caption is placed, so a caption also keeps clear of the
    // matrices in the row below. With 7 to a row, the ninth stands in column 1 of row 1, counted
    // from 0.
    for (int32_t k = 1; k <= per_page; ++k)
        room.take(QRect(((k - 1) % per_row) * (l->width + l->gap_x), ((k - 1) / per_row) * (l->height + l->gap_y),
                        l->width, l->height));
    const int caption_h = pic.text_height(QStringLiteral("2007001期"));
    // Centres the caption in the gap, at most 10 below the matrix. A gap of 30 with text 14 high
    // gives 8; a gap of 10 gives 0.
    const int caption_drop = std::min(10, std::max(0, (l->gap_y - caption_h) / 2));
    chart_labels::label_row captions(pic, &room);
    for (int32_t k = 1; k <= per_page; ++k) {
        // Stepping past the last record leads here, so the selection follows the last draw. An
        // empty table shows the selection matrix at once.
        const bool selection = dm.isempty() || dm.eof();
        // One flag for each value a cell can hold: cells are 8-bit numbers, so hit[number] stays
        // within the array.
        std::array<bool, 256> hit{};
        if (selection) {
            for (size_t n = 0; n < hns_selection.size(); ++n)
                hit[n] = hns_selection[n] != 0;
        } else {
            auto mark = [&hit](int32_t n) {
                // A field value outside the array is skipped instead of being written past its
                // end.
                if (n >= 0 && n < 256)
                    hit[size_t(n)] = true;
            };
            if (reds)
                for (int f = tdrawrec::red1; f <= tdrawrec::red6; ++f)
                    mark(dm.fieldvalue(f));
            if (blue)
                mark(dm.fieldvalue(tdrawrec::blue));
        }
        // k counts from 1, so k - 1 gives the position: the remainder is the column, the quotient
        // the row.
        hns_geom.left = ((k - 1) % per_row) * (l->width + l->gap_x);
        hns_geom.top = ((k - 1) / per_row) * (l->height + l->gap_y);
        if (selection)
            hns_selection_rect = {hns_geom.left, hns_geom.top, hns_geom.left + l->width, hns_geom.top + l->height};
        // The last repaint of a cell decides its look: an empty row or column wins over the rest.
        const hns_empty_lines empty = empty_lines(hns_cells, c, r, hit);
        for (int32_t i = 0; i < r; ++i)
            for (int32_t j = 0; j < c; ++j) {
                // hns_number counts cells from 1, row by row. In a matrix of 6 columns, the third
                // cell of the second row is 1 * 6 + 2 + 1 = 9, and an index of 0 would fall
                // outside the cells.
                const uint8_t number = hns_number(i * c + j + 1);
                const bool blank = empty.rows[size_t(i)] || empty.cols[size_t(j)];
                const bool on = !blank && hit[number];
                const QImage& ball = hns_balls_->picture(number, blank ? hns_geom.empty_ball : on ? hns_geom.hit_ball : hns_geom.plain_ball,
                                                         on, on ? hns_geom.hit_colour : hns_geom.text_colour);
                pic.draw_image(hns_geom.left + j * l->cell, hns_geom.top + i * l->cell, ball);
            }
        // The selection case is tested first because the cursor then stands on no draw whose issue
        // could be read.
        const QString label = selection ? hns_selection_label
                              : dm.fieldvalue(tdrawrec::issue) == prediction_issue
                                  ? QStringLiteral("预测区")
                                  : QString::number(dm.fieldvalue(tdrawrec::issue)) + QStringLiteral("期");
        pic.brush.style = platform::brush_style::clear;
        pic.font = {QString(), 9, Qt::white};
        captions.label(hns_geom.left + (l->width - w0) / 2, hns_geom.top + l->height + caption_drop, label);
        // Captions are thinned along one row of matrices, so they are drawn whenever a row is
        // complete, and also at the selection matrix, which ends the page.
        if (selection || k % per_row == 0)
            captions.draw();
        if (selection)
            break;
        // After the last record this sets the end state that makes the next round the selection
        // matrix.
        dm.next();
    }
    // Draws the captions of a last row that was not filled. With 9 matrices and 7 to a row,
    // numbers 8 and 9 are still waiting here.
    captions.draw();
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
    i_hns->refresh();
}

// Reads the whole file before touching any state, so a failure shows a message and leaves order,
// name and size as they were. It does not draw; the callers do that when it returns true.
bool Tf_fxd::hns_apply_file(const QString& path)
{
    const std::optional<jz_matrix> m = read_jz_file(path);
    if (!m) {
        const QString why = platform::unread_reason(path);
        // An empty reason means the file could be read but its content is no matrix, so the format
        // message is shown; otherwise the message gives the reading problem.
        platform::show_message(why.isEmpty() ? jz_format_message(path) : platform::unreadable_file_text(path, why));
        return false;
    }
    e_hns_qm->setText(m->name);
    hns_cols = uint8_t(m->cols);
    hns_rows = uint8_t(m->rows);
    hns_set_size(hns_cols, hns_rows);
    // Bounded by both lengths. Entries of hns_cells after the copied ones keep their old values.
    for (size_t i = 0; i < m->cells.size() && i < hns_cells.size(); ++i)
        hns_cells[i] = uint8_t(m->cells[i]);
    return true;
}

// Applies what cb_sort shows. The plain order is rebuilt here, a stored one is read from its file,
// and a typed or random one has already been written to hns_cells by the caller and just needs
// drawing.
void Tf_fxd::cb_sortChange()
{
    const QString text = cb_sort->currentText();
    if (text == plain_order_name) {
        // Choosing another order disabled the 6 X 6 button, so the way back to the plain order has
        // to enable it again.
        rb_66->setEnabled(true);
        hns_cells = plain_hns_order();
        e_hns_qm->setText(plain_order_name);
        hns_set_size(6, 6);
        draw_hns();
        return;
    }
    // Orders other than the plain one bring their own size, so none of the size controls may be
    // used with them.
    for (QWidget* w : std::initializer_list<QWidget*>{rb_66, rb_57, rb_75, rb_49, rb_94, rb_311, rb_113, rb_selfsize,
                                                      cb_selfsize_col, cb_selfsize_row})
        w->setEnabled(false);
    if (text == typed_order_name) {
        draw_hns();
        return;
    }
    const int32_t k = cb_sort->findText(text);
    // The plain order at index 0 was handled above, and -1 means the text is no item; neither has
    // a file.
    if (k < 1)
        return;
    const QString path = stored_order_path(k);
    // Looked at before reading, so an order that was never stored gets a message saying how to
    // store one instead of a reading error.
    if (platform::look_at(path, platform::own_file_max_bytes).kind == platform::read_status::missing) {
        platform::show_message(QStringLiteral("行列式文件不存在，请先用“设置行列式”存储") + text + QStringLiteral("：") +
                               QDir::toNativeSeparators(path));
        return;
    }
    if (hns_apply_file(path))
        draw_hns();
}

// Changes the size alone; the order of the numbers in hns_cells stays.
void Tf_fxd::rb_66Click()
{
    hns_set_size(6, 6);
    draw_hns();
}

// Makes the draw with the typed issue the first one on the page. An empty field does nothing.
void Tf_fxd::Button3Click()
{
    if (e_hnsqs->text().isEmpty())
        return;
    const int32_t issue = platform::str_to_int(e_hnsqs->text());
    if (!dm.isempty()) {
        const int32_t recno = dm.recno();
        dm.setkey();
        dm.setfieldvalue(tdrawrec::issue, issue);
        // The search may leave the cursor elsewhere, so for an unknown issue it goes back to the
        // remembered record and the same page is drawn again.
        if (!dm.gotokey())
            dm.setrecno(recno);
    }
    draw_hns();
}

// draw_hns leaves the cursor on the page's first draw, so moving by the page size goes back one
// page.
void Tf_fxd::Button4Click()
{
    dm.moveby(-hns_per_page());
    draw_hns();
}

void Tf_fxd::Button5Click()
{
    dm.moveby(hns_per_page());
    // A page forward may run past the last record. One step back puts the cursor on a draw again,
    // so the new page shows at least one draw before the selection matrix.
    if (dm.eof())
        dm.prior();
    draw_hns();
}

void Tf_fxd::Button13Click()
{
    dm.moveby(-1);
    draw_hns();
}

void Tf_fxd::Button14Click()
{
    // No step is taken from the last record, since the page would then begin past the end and show
    // no draw.
    if (dm.recno() != dm.recordcount())
        dm.moveby(1);
    draw_hns();
}

// Shuffles as many cells as the current matrix has, keeping its size. The name is shown first, so
// that cb_sortChange finds the typed name, disables the size controls and draws without reading a
// file.
void Tf_fxd::b_genrandsxClick()
{
    show_typed_order_name(cb_sort);
    e_hns_qm->setText(QStringLiteral("随机行列式"));
    randomize();
    random_hns_order(hns_cells, hns_geom.rows * hns_geom.cols);
    cb_sortChange();
}

// Runs in three stages: edit the matrix in one dialog, offer to store it in a second, then put it
// on the page. Cancelling the first dialog changes nothing.
void Tf_fxd::b_modrandsxClick()
{
    Tf_jzset& d = *f_jzset;
    d.prepare(platform::str_to_int(e_hns_c->text()), platform::str_to_int(e_hns_r->text()));
    if (!platform::show_modal(d))
        return;
    // The dialog closed with OK only with a size and boxes it could read.
    const int32_t c = platform::str_to_int(d.cb_jz_c->currentText());
    const int32_t r = platform::str_to_int(d.cb_jz_r->currentText());
    const QStringList cells = d.cell_texts(c, r);
    const QString name = d.e_qm->text();

    Tf_hns_save& s = *f_hns_save;
    // Cancelling this dialog or choosing rb_3 skips the storing, but the typed order is still
    // applied below. Ending the file dialog without a name, or a failed write, returns before the
    // order is applied.
    if (platform::show_modal(s) && !s.rb_3->isChecked()) {
        QString target;
        if (s.rb_1->isChecked()) {
            QDir(exe_dir).mkpath(QStringLiteral("save"));
            // The list in the dialog counts from 0 and the files from 1, so its first entry is
            // stored as inthns1.jz, the file behind index 1 of cb_sort.
            target = stored_order_path(s.cb_sort->currentIndex() + 1);
        } else {
            target = platform::save_file_dialog(QStringLiteral("矩阵文件(*.jz)"), QStringLiteral("保存矩阵文件"), exe_dir);
            if (target.isEmpty())
                return;
            // Adds the extension to a name that lacks it: m becomes m.jz.
            if (!target.contains(QStringLiteral(".jz")))
                target += QStringLiteral(".jz");
        }
        // A stored order found unreadable is read again first; read now, it is shown and the
        // typed order is not written over it.
        if (!platform::read_again_before_save(target, [&] {
                // The file is tried without messages first; calling hns_apply_file directly would
                // report an error if it still can't be read.
                if (read_jz_file(target) && hns_apply_file(target))
                    draw_hns();
            }))
            return;
        const platform::save_result saved =
            platform::file_store(target, platform::file_kind::own).save_text(jz_file_text(name, c, r, cells));
        if (!saved.ok()) {
            platform::show_write_refusal({QStringLiteral("无法写入文件“") + target + QStringLiteral("”"),
                                          QStringLiteral("这个矩阵没有保存"), QStringLiteral("再保存一次")},
                                         target, saved);
            return;
        }
    }

    e_hns_qm->setText(name);
    hns_set_size(c, r);
    // The name is set with signals blocked, so the cells can be filled below before cb_sortChange
    // draws them.
    show_typed_order_name(cb_sort);
    for (int32_t i = 0; i < r; ++i)
        for (int32_t j = 0; j < c; ++j)
            hns_cells[size_t(i * c + j)] = uint8_t(cells[i * c + j].toInt());
    cb_sortChange();
}

// Edits the selection through the last matrix drawn for it. draw_hns records the rectangle on each
// page, so a click is always judged against the page on screen.
void Tf_fxd::i_hnsMouseDown(Qt::MouseButton button, const QPoint& pos)
{
    const auto& [left, top, right, bottom] = hns_selection_rect;
    // Left and top edges belong to the matrix, right and bottom edges do not. A right edge of 0
    // means that the page shows no selection matrix.
    if (pos.x() < left || pos.x() >= right || pos.y() < top || pos.y() >= bottom || right == 0)
        return;
    if (button == Qt::RightButton) {
        // Clears the marks of the numbers 1 to 50, including any that the current matrix does not
        // show.
        std::fill(hns_selection.begin() + 1, hns_selection.begin() + 51, 0);
        draw_hns();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The cell index counts from 1, as hns_number expects it; 0 means that no cell was hit.
    const int32_t index = hns_cell_at(pos.x(), pos.y(), left, top, hns_geom.cell, hns_geom.cols, hns_geom.rows);
    if (index == 0)
        return;
    // Marks are kept by number, not by cell, so a selection stays with its numbers when the order
    // or size of the matrix changes. Each click switches between 0 and -1, and draw_hns takes any
    // value but 0 as marked.
    int32_t& mark = hns_selection[hns_number(index)];
    mark = mark == 0 ? -1 : 0;
    draw_hns();
}

// ---- the filter pages ----

void Tf_fxd::ts_hns_filterShow(QWidget* page)
{
    // Other tabs have nothing to prepare; a null page, which the tab widget gives for an index
    // without a tab, ends here too.
    if (page != ts_hns_filter1 && page != ts_hns_filter2 && page != ts_hns_filter3)
        return;
    // This is a notice only: the filters work on reds even while the picture shows blue, and the
    // fields are filled as usual.
    if (!rb_xs_zh->isChecked())
        platform::show_message(QStringLiteral("行列的过滤操作只针对以红码为内容的行列式，现在你选择的不是以红码为内容的行列"
                                              "式，因此上图不能作为参考。"));
    // The first filter page has no size fields, because its handlers take the size straight from
    // hns_geom; its empty pair is skipped below.
    const std::pair<QLineEdit*, QLineEdit*> edits = page == ts_hns_filter2   ? std::pair{e_hns_filter2_n, e_hns_filter2_h}
                                                    : page == ts_hns_filter3 ? std::pair{e_hns_filter3_n, e_hns_filter3_h}
                                                                             : std::pair<QLineEdit*, QLineEdit*>{};
    if (edits.first) {
        edits.first->setText(QString::number(hns_geom.cols));
        edits.second->setText(QString::number(hns_geom.rows));
    }
}

// Returns eleven entries whatever the matrix size, and boxes beyond it count as not ticked. With 6
// rows, a box 8 left ticked from a matrix of 9 rows has no effect.
std::vector<bool> Tf_fxd::hns_ticked(const std::array<QCheckBox*, 11>& boxes, int32_t within) const
{
    std::vector<bool> ticked(boxes.size(), false);
    for (int32_t k = 0; k < within && k < int32_t(boxes.size()); ++k)
        ticked[size_t(k)] = boxes[size_t(k)]->isChecked();
    return ticked;
}

namespace {

// Turns flags into numbers counted from 1: with only the second and third set, the result is 2 and
// 3. An empty result means nothing was ticked.
std::vector<int32_t> ticked_numbers(const std::vector<bool>& ticked)
{
    std::vector<int32_t> out;
    for (size_t k = 0; k < ticked.size(); ++k)
        if (ticked[k])
            out.push_back(int32_t(k + 1));
    return out;
}

tseqlist seq_of(const std::vector<int32_t>& values)
{
    tseqlist l;
    for (int32_t v : values)
        l.add(v);
    return l;
}

} // namespace

// Keeps a copy of the order for the codes in the combination tab. The page's own order can change
// afterwards without affecting them, until the next export.
void Tf_fxd::export_hns_order() { hns_filter_cells = hns_cells; }

// Turns the ticked rows and columns into a group of numbers and adds it, with the allowed counts,
// as a condition of the combination tab. Input is checked first, so an incomplete one adds
// nothing.
void Tf_fxd::b_dcfilterClick()
{
    const std::vector<bool> rows = hns_ticked(cb_r, hns_geom.rows), cols = hns_ticked(cb_c, hns_geom.cols);
    if (ticked_numbers(rows).empty() && ticked_numbers(cols).empty()) {
        platform::show_message(QStringLiteral("请选择好行号或列号"));
        return;
    }
    const std::vector<int32_t> counts = digits_in(e_chgs->text(), 6);
    if (counts.empty()) {
        platform::show_message(QStringLiteral("请设置好出号个数。"));
        return;
    }
    const std::vector<int32_t> group = hns_group(hns_cells, hns_geom.cols, hns_geom.rows, rows, cols);
    const bool tolerated = cb_hns_rc->isChecked();
    // The result is the position of the new condition counted from 1, hence the item n - 1 below;
    // 0 means that none was added.
    const int32_t n = add_group_condition(group, seq_of(counts), tolerated);
    if (n == 0)
        return;
    const QString line = hns_group_line(group, counts, tolerated);
    // The combination tab may not exist, or its list may be shorter than the conditions; the line
    // is written only where its item is present.
    if (f_zh && f_zh->lb_selfcond->count() >= n)
        f_zh->lb_selfcond->item(n - 1)->setText(line);
    platform::show_message(QStringLiteral("行列式过滤设置结果是：") + line +
                           QStringLiteral("。现已成功导出到超强组号的自设条件中"));
    if (f_zh) {
        // setChecked emits no clicked signal, so the click handler is called directly to bring the
        // tab in line with the box.
        f_zh->cb_selfcond->setChecked(true);
        f_zh->cb_selfcondClick();
    }
}

void Tf_fxd::b_resetClick()
{
    for (size_t k = 0; k < cb_r.size(); ++k) {
        cb_r[k]->setChecked(false);
        cb_c[k]->setChecked(false);
    }
    cb_hns_rc->setChecked(false);
    e_chgs->clear();
}

// Charts how many numbers of the ticked rows and columns each draw hit. It uses the same group as
// the export, but needs no counts and adds no condition.
void Tf_fxd::b_hns_glzsClick()
{
    const std::vector<int32_t> rows = ticked_numbers(hns_ticked(cb_r, hns_geom.rows));
    const std::vector<int32_t> cols = ticked_numbers(hns_ticked(cb_c, hns_geom.cols));
    if (rows.empty() && cols.empty()) {
        platform::show_message(QStringLiteral("请选择好行号或列号"));
        return;
    }
    const std::vector<int32_t> group = hns_group(hns_cells, hns_geom.cols, hns_geom.rows,
                                                 hns_ticked(cb_r, hns_geom.rows), hns_ticked(cb_c, hns_geom.cols));
    // The table's cursor marks the first matrix of this page, so it is remembered before the
    // series is built and put back after the chart has opened.
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    fill_hns_hits(dm, group);
    // The scale runs from 0 to 6 because a draw has six red numbers.
    open_zbpxz(0, 6, hns_hits_caption(rows, cols), QString(), QString(), zbpxz_showing::docked);
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}

void Tf_fxd::hns_code_assistant(bool pattern)
{
    // The series is charted with the order on screen; the codes in the combination tab keep the
    // order they were exported with.
    struct order_keeper {
        // Taken when keep is constructed, before the export below overwrites the order. The
        // destructor puts it back on every way out, including an exception.
        hns_order saved = hns_filter_cells;
        ~order_keeper() { hns_filter_cells = saved; }
    } keep;
    export_hns_order();
    // The size comes from the fields of the page that asked; ts_hns_filterShow filled them when
    // that tab was shown.
    QLineEdit* cols_edit = pattern ? e_hns_filter3_n : e_hns_filter2_n;
    QLineEdit* rows_edit = pattern ? e_hns_filter3_h : e_hns_filter2_h;
    const int32_t r = platform::str_to_int(rows_edit->text());
    const int32_t c = platform::str_to_int(cols_edit->text());
    static const char* const empty_captions[] = {"空行个数", "空列个数", "空行+空列个数"};
    static const char* const pattern_captions[] = {"行组合形态", "列组合形态", "行列组合形态"};
    // Kind 0 stands for rows, 1 for columns and 2 for both. The export handlers use the same
    // numbering, and it also picks the caption from the two arrays above.
    const uint8_t kind = pattern ? (rb_hzhxt->isChecked() ? 0 : rb_nzhxt->isChecked() ? 1 : 2)
                                 : (rb_khgs->isChecked() ? 0 : rb_kngs->isChecked() ? 1 : 2);
    const QString caption_text =
        QString::fromUtf8((pattern ? pattern_captions : empty_captions)[kind]) + QStringLiteral("走势图（过滤助手）");
    const int32_t home_recno = dm.recno();
    const int32_t home_issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    // Has to run after export_hns_order, as the series is built from the exported order. The range
    // it returns sets the scale of the chart.
    const hns_series_range range = fill_hns_code_series(dm, pattern, kind, uint8_t(c), uint8_t(r));
    open_zbpxz(range.lo, range.hi, caption_text, QString(), QString(), zbpxz_showing::docked);
    if (!dm.isempty())
        dm.return_to(home_recno, home_issue);
}

// false asks for empty rows and columns with the fields of the second page; the handler below
// passes true for the patterns of the third.
void Tf_fxd::b_hns_filter2_historyClick() { hns_code_assistant(false); }

void Tf_fxd::b_hns_filter3_glzsClick() { hns_code_assistant(true); }

// Adds an entry for empty rows or columns to the custom indicators of the combination tab. The
// input is checked first, then whether the entry would be accepted, and only then are order and
// list changed.
void Tf_fxd::b_hns_filter2_dcClick()
{
    const QString typed = e_hns_filter2->text();
    const std::vector<int32_t> values = digits_in(typed, 9);
    // Refuses blank text as well as text from which no usable digit could be taken.
    if (typed.trimmed().isEmpty() || values.empty()) {
        platform::show_message(QStringLiteral("请输入个数"));
        return;
    }
    const uint8_t kind = rb_khgs->isChecked() ? 0 : rb_kngs->isChecked() ? 1 : 2;
    const QString code = hns_code(false, kind, e_hns_filter2_n->text().trimmed(), e_hns_filter2_h->text().trimmed());
    // A full list refuses before the order is exported: a refusal changes nothing.
    if (tell_refusal(selfzb_refusal(code)))
        return;
    export_hns_order();
    const bool tolerated = cb_hns_filter2_rc->isChecked();
    // Like the group condition, the entry is reported by its position from 1, and 0 ends the
    // command without touching the tab.
    const int32_t n = append_selfzb_entry(code, seq_of(values), tolerated);
    if (n == 0)
        return;
    if (f_zh) {
        if (f_zh->lb_selfzb->count() >= n)
            f_zh->lb_selfzb->item(n - 1)->setText(hns_code_line(code, tolerated, typed));
        f_zh->custom_entry_added();
    }
    platform::show_message(QStringLiteral("空行空列设置现已成功导出到超强组号的自定义指标中"));
}

// Resets the typed counts and the tolerance; the chosen kind and the size fields stay.
void Tf_fxd::b_hns_filter2_resetClick()
{
    e_hns_filter2->clear();
    cb_hns_filter2_rc->setChecked(false);
}

// Adds no entry itself: it exports the order, opens the combination tab on its custom indicator
// page and puts the code into the field there, so the user can complete the condition.
void Tf_fxd::b_hns_filter3_tofilterClick()
{
    export_hns_order();
    const uint8_t kind = rb_hzhxt->isChecked() ? 0 : rb_nzhxt->isChecked() ? 1 : 2;
    const QString code = hns_code(true, kind, e_hns_filter3_n->text().trimmed(), e_hns_filter3_h->text().trimmed());
    // Without a combination tab there is nowhere to put the code, but the order has already been
    // exported by then.
    if (!f_zh)
        return;
    f_zh->show();
    // As with the conditions, checking the box from code runs no click handler, so it is called on
    // the next line.
    f_zh->cb_selfzb->setChecked(true);
    f_zh->cb_selfzbClick();
    f_zh->e_selfzb->setText(code);
    f_zh->PageControl2->setCurrentWidget(f_zh->ts_zh_selfzb);
}
