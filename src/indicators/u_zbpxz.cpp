/*
 * Builds the many-paged analysis window from two tables, prepares it for each opening and draws a
 * crosshair on its pictures. The constructor makes the tabs and shared controls first, then calls
 * the build_ methods for the rest. FormShow relies on qzfrom, qzto and the draws' values being set
 * beforehand; it derives the page state from them and from dm, whose cursor it puts back.
 * FormClose undocks the window, so the same instance can serve as a tab or stand free.
 */
#include "indicators/u_zbpxz.h"

#include "core/draw_text.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz_pages.h"
#include "platform/canvas.h"
#include "platform/convert.h"
#include "platform/host.h"
#include "platform/image_view.h"
#include "platform/shared_items.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tf_zbpxz* f_zbpxz = nullptr;

namespace {

// Describes one tab. The member pointers let a single loop in the constructor fill the named
// widget members, so a page's position in the table is also its index in sheets_, bodies_, groups_
// and images_.
struct page_def {
    QWidget* Tf_zbpxz::*sheet;
    const char* sheet_name;
    const char* caption;
    platform::image_view* Tf_zbpxz::*image;  // null on the two grid pages
    const char* image_name;
    const char* group_name;
};

// The pages in tab order.
constexpr page_def pages[Tf_zbpxz::page_count] = {
    {&Tf_zbpxz::ts_ftc, "ts_ftc", "信号图", &Tf_zbpxz::i_ftc_kxd, "i_ftc_kxd", "gb_ftc"},
    {&Tf_zbpxz::ts_txd, "ts_txd", "特性图表", nullptr, nullptr, "gb_txd"},
    {&Tf_zbpxz::ts_jzzs, "ts_jzzs", "均值走势图", &Tf_zbpxz::i_zhzs, "i_zhzs", "gb_jzzs"},
    {&Tf_zbpxz::ts_ylfbd, "ts_ylfbd", "遗漏分布图表", nullptr, nullptr, "gb_ylfbd"},
    {&Tf_zbpxz::ts_mlsjfbd, "ts_mlsjfbd", "数据分布图", &Tf_zbpxz::i_mlsjfbd, "i_mlsjfbd", "gb_mlsjfbd"},
    {&Tf_zbpxz::ts_mlsjtyzsd, "ts_mlsjtyzsd", "田野走势图", &Tf_zbpxz::i_mlsjtyzsd, "i_mlsjtyzsd", "gb_mlsjtyzsd"},
    {&Tf_zbpxz::ts_fxtj, "ts_fxtj", "分项统计", &Tf_zbpxz::i_fxtj, "i_fxtj", "gb_fxtj"},
    {&Tf_zbpxz::ts_tjt, "ts_tjt", "出现次数统计图", &Tf_zbpxz::i_tjt, "i_tjt", "gb_tjt"},
    {&Tf_zbpxz::ts_ylcstjt, "ts_ylcstjt", "遗漏次数统计图", &Tf_zbpxz::i_ylcstjt, "i_ylcstjt", "gb_ylcstjt"},
    {&Tf_zbpxz::ts_sjzfdzs, "ts_sjzfdzs", "按期数分段走势", &Tf_zbpxz::i_sjzfdzs, "i_sjzfdzs", "gb_sjzfdzs"},
    {&Tf_zbpxz::ts_ylzzs, "ts_ylzzs", "遗漏值走势", &Tf_zbpxz::i_ylzzs, "i_ylzzs", "gb_ylzzs"},
    {&Tf_zbpxz::ts_dgqzylzs, "ts_dgqzylzs", "单个取值遗漏走势", &Tf_zbpxz::i_dgqzylzs, "i_dgqzylzs", "gb_dgqzylzs"},
    {&Tf_zbpxz::ts_yszsd, "ts_yszsd", "余数走势图", &Tf_zbpxz::i_yszsd, "i_yszsd", "gb_yszsd"},
    {&Tf_zbpxz::ts_tzd, "ts_tzd", "特征图", &Tf_zbpxz::i_tzd, "i_tzd", "gb_tzd"},
    {&Tf_zbpxz::ts_change, "ts_change", "变化量及尾数图", &Tf_zbpxz::i_change, "i_change", "gb_change"},
};

// One pair of from and to combos and the page whose group box holds them. FormShow fills all the
// pairs with the same issues.
struct issue_range_def {
    QComboBox* Tf_zbpxz::*from;
    const char* from_name;
    QComboBox* Tf_zbpxz::*to;
    const char* to_name;
    int page;
    const char* label;
};

constexpr issue_range_def issue_range_defs[] = {
    {&Tf_zbpxz::cb_ylfbd_startfrom, "cb_ylfbd_startfrom", &Tf_zbpxz::cb_ylfbd_to, "cb_ylfbd_to", Tf_zbpxz::pg_ylfbd,
     "<=分析区域<="},
    {&Tf_zbpxz::cb_txd_startfrom, "cb_txd_startfrom", &Tf_zbpxz::cb_txd_to, "cb_txd_to", Tf_zbpxz::pg_txd,
     "<=分析区域<="},
    {&Tf_zbpxz::me_from, "me_from", &Tf_zbpxz::me_to, "me_to", Tf_zbpxz::pg_tjt, "<=统计区域<="},
    {&Tf_zbpxz::me_ylcsfrom, "me_ylcsfrom", &Tf_zbpxz::me_ylcsto, "me_ylcsto", Tf_zbpxz::pg_ylcstjt,
     "<=统计区域<="},
    {&Tf_zbpxz::cb_fxtj_from, "cb_fxtj_from", &Tf_zbpxz::cb_fxtj_to, "cb_fxtj_to", Tf_zbpxz::pg_fxtj,
     "<=统计区域<="},
};

// A value list longer than this would only stall the opening; no chart shows so many values.
constexpr int64_t value_list_limit = 100000;

} // namespace

// Order matters: the tab loop creates the group boxes that the shared controls are put into, and
// the combos must exist before the lists are filled at the end.
Tf_zbpxz::Tf_zbpxz(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbpxz"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(991, 575);

    pc_zbpxz = new QTabWidget(this);
    pc_zbpxz->setObjectName(QStringLiteral("pc_zbpxz"));
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(pc_zbpxz);

    for (int p = 0; p < page_count; ++p) {
        const page_def& d = pages[p];
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(d.sheet_name));
        this->*d.sheet = sheet;
        sheets_[size_t(p)] = sheet;
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(4, 4, 4, 4);
        auto* body = new QVBoxLayout;
        body->setSpacing(2);
        layout->addLayout(body, 1);
        bodies_[size_t(p)] = body;
        if (d.image) {
            auto* img = new platform::image_view(sheet);
            img->setObjectName(QString::fromLatin1(d.image_name));
            img->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            this->*d.image = img;
            images_[size_t(p)] = img;
            body->addWidget(img, 1);
            // The image is also the receiver, so the connection ends with it and the captured
            // pointer cannot outlive its widget. The picture is fitted to the new size before it
            // is shown again.
            connect(img, &platform::image_view::resized, img, [img] {
                img->fit_picture();
                img->refresh();
            });
            // All picture pages share one handler; the captured img tells it which picture the
            // mouse is over.
            connect(img, &platform::image_view::mouse_moved, this,
                    [this, img](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos) { i_zhzsMouseMove(img, pos); });
        }
        auto* group = new QGroupBox(sheet);
        group->setObjectName(QString::fromLatin1(d.group_name));
        auto* gl = new QHBoxLayout(group);
        gl->setContentsMargins(6, 4, 6, 4);
        gl->addStretch(1);
        groups_[size_t(p)] = group;
        layout->addWidget(group);
        pc_zbpxz->addTab(sheet, QString::fromUtf8(d.caption));
    }

    // Controls the opening sets; each page brings the rest of its group.
    const auto add = [this](int p, QWidget* w) {
        auto* l = static_cast<QHBoxLayout*>(groups_[size_t(p)]->layout());
        // The last item of the layout is the stretch, so inserting at count() - 1 keeps it last:
        // controls line up from the left in the order of the calls.
        l->insertWidget(l->count() - 1, w);
    };
    for (const issue_range_def& d : issue_range_defs) {
        QWidget* g = groups_[size_t(d.page)];
        this->*d.from = zbpxz_page::list_combo(g, d.from_name);
        this->*d.to = zbpxz_page::list_combo(g, d.to_name);
        add(d.page, this->*d.from);
        add(d.page, new QLabel(QString::fromUtf8(d.label), g));
        add(d.page, this->*d.to);
        // Joins both combos to one shared item source, so a single set_numbers() call in FormShow
        // fills every pair.
        issue_items_.attach({this->*d.from, this->*d.to});
    }
    {
        QWidget* g = groups_[pg_dgqzylzs];
        add(pg_dgqzylzs, new QLabel(QStringLiteral("取值选择"), g));
        cb_dgqzylzs = zbpxz_page::list_combo(g, "cb_dgqzylzs");
        add(pg_dgqzylzs, cb_dgqzylzs);
    }
    {
        QWidget* g = groups_[pg_fxtj];
        auto* choice = new QGroupBox(QStringLiteral("分项选择"), g);
        choice->setObjectName(QStringLiteral("gb_fxtj_fxxz"));
        auto* cl = new QHBoxLayout(choice);
        combo_fq = zbpxz_page::list_combo(choice, "combo_fq");
        combo_ys = zbpxz_page::list_combo(choice, "combo_ys");
        cl->addWidget(combo_fq);
        cl->addWidget(combo_ys);
        cl->addWidget(new QLabel(QStringLiteral("余数"), choice));
        add(pg_fxtj, choice);
    }
    {
        // The two choice groups of the signal page, each opening with its first kind checked.
        const auto choice_group = [this, &add](const char* name, const char* title, const char* rb_name,
                                               const char* rb_caption, QRadioButton*& rb) {
            // Creates a titled group with one checked radio button, stores the button through rb
            // and returns the box with its layout, so that the caller can add more controls behind
            // it.
            auto* gb = new QGroupBox(QString::fromUtf8(title), groups_[pg_ftc]);
            gb->setObjectName(QString::fromLatin1(name));
            auto* l = new QHBoxLayout(gb);
            rb = new QRadioButton(QString::fromUtf8(rb_caption), gb);
            rb->setObjectName(QString::fromLatin1(rb_name));
            rb->setChecked(true);
            l->addWidget(rb);
            add(pg_ftc, gb);
            return std::pair{gb, l};
        };
        choice_group("gb_ftc_kxlx", "K线图类型", "rb_ftc_cgd", "常规图", rb_ftc_cgd);
        const auto [signals_, sl] = choice_group("gb_ftc_xhlx", "信号图类型", "rb_ftc_sjd", "升降图", rb_ftc_sjd);
        const auto blue = [signals_](const QString& text) {
            auto* l = new QLabel(text, signals_);
            l->setStyleSheet(QStringLiteral("color: blue"));
            return l;
        };
        sl->addWidget(blue(QStringLiteral("（大数>＝")));
        cb_ftc_dxd = zbpxz_page::list_combo(signals_, "cb_ftc_dxd");
        cb_ftc_dxd->setStyleSheet(QStringLiteral("color: blue"));
        cb_ftc_dxd->setEnabled(false);
        sl->addWidget(cb_ftc_dxd);
        sl->addWidget(blue(QStringLiteral("）")));
    }

    build_value_pages();

    // Creation: the fixed lists, the window's place, no crosshair yet.
    platform::offer_numbers({cb_ftc_dxd}, 1, 1000);
    combo_fq->clear();
    combo_fq->addItems(platform::number_items(2, 35));
    combo_ys->clear();
    combo_ys->addItems(platform::number_items(2, 35));
    build_omission_pages();
    build_count_pages();
    build_signal_page();
    build_navigation();
    build_table_pages();
    // Leaves 90 pixels of the screen height free and never goes below 200 either way: a height of
    // 900 gives 810, while 250 would give 160 and is raised to 200.
    setGeometry(0, 60, std::max(screen_width, 200), std::max(screen_height - 90, 200));
    // -1 in both means that no crosshair is on the picture, so the first mouse move has nothing to
    // erase.
    cross_x = -1;
    cross_y = -1;
}

// Pairs follow the order of issue_range_defs. The array size here is tied to that table by hand: a
// row added there must also raise the 5 here and in the declaration.
std::array<std::array<QComboBox*, 2>, 5> Tf_zbpxz::issue_ranges() const
{
    std::array<std::array<QComboBox*, 2>, 5> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {this->*issue_range_defs[i].from, this->*issue_range_defs[i].to};
    return out;
}

// Resets everything that depends on the series just opened. The combos are filled before their
// indexes are set, and the signal page is selected only after the range, marks and lists are
// ready.
void Tf_zbpxz::FormShow()
{
    // 1. Free-standing, the window covers the trend analysis sheet.
    if (isWindow()) {
        if (QWidget* fxd = platform::host_sheet(QStringLiteral("ts_fxd"))) {
            move(fxd->mapToGlobal(QPoint(0, 0)));
            resize(fxd->size());
        }
    }

    // 2-4. Per-opening state of the pages.
    rb_ftc_cgd->setChecked(true);
    rb_ftc_sjd->setChecked(true);
    txd_marks.fill(false);
    ylfbd_mark.reset();
    // Looked up by text rather than by position, so the default divisors stay 2 and 3 if the lists
    // are made to start elsewhere; a missing text would give -1, no selection.
    combo_fq->setCurrentIndex(combo_fq->findText(QStringLiteral("2")));
    combo_ys->setCurrentIndex(combo_ys->findText(QStringLiteral("3")));
    tjt_first = qzfrom;
    tjt_page = 36;
    ylcs_page = 30;
    ylcs_first = qzfrom;

    // 5-6. Every issue into the ten range combos; "from" 100 draws before the last.
    const int32_t rec = dm.recno();
    const int32_t issue = dm.isempty() ? 0 : dm.fieldvalue(tdrawrec::issue);
    const std::vector<int32_t> issues = issue_numbers(dm);
    // With 250 issues this is index 150, and 150 to 249 covers a hundred draws, both ends
    // included. With 60 issues the difference is negative and the range starts at 0.
    const int from_index = std::max(0, int(issues.size()) - 100);
    issue_items_.set_numbers(issues);
    for (const auto& [from, to] : issue_ranges()) {
        // With no issues both combos get index -1, which is no selection.
        from->setCurrentIndex(issues.empty() ? -1 : from_index);
        to->setCurrentIndex(int(issues.size()) - 1);
    }

    // 7. The occurrence counts start from the last draw.
    dm.last();
    count_values();
    if (!dm.isempty())
        dm.return_to(rec, issue);

    // 8. The values of the single-value page.
    cb_dgqzylzs->clear();
    // An inverted range, as an empty series yields, leaves the combo empty.
    if (qzto >= qzfrom) {
        // Computed in 64 bits so that a large qzfrom cannot overflow. A range of 0 to 250000 is
        // cut at 99999, which is exactly 100000 entries.
        const int64_t last = std::min<int64_t>(qzto, int64_t(qzfrom) + value_list_limit - 1);
        QStringList values;
        values.reserve(qsizetype(last - qzfrom + 1));
        for (int64_t v = qzfrom; v <= last; ++v)
            values << QString::number(v);
        cb_dgqzylzs->addItems(values);
        cb_dgqzylzs->setCurrentIndex(0);
    }

    // 9. The signal page is what every opening shows first, drawn anew.
    pc_zbpxz->setCurrentWidget(ts_jzzs);
    pc_zbpxz->setCurrentWidget(ts_ftc);

    // 10. Segments of the segment trend with the page's current choices.
    calc_segments();
    // seg_count must be up to date first; at most 20 segments are shown, so 7 show as 7 and 50 as
    // 20.
    seg_shown = std::min(seg_count, 20);
}

// Stops the scroll timers, takes a docked window out of its tab and hides the tab's sheet. A
// free-standing window skips the undocking, since it has no parent sheet to leave.
void Tf_zbpxz::FormClose()
{
    stop_scroll_timers();
    if (!isWindow()) {
        // A control keeping the focus would leave the sheet's window pointing at it after the
        // undocking, and that window would use the stale pointer when it goes.
        if (QWidget* w = focusWidget())
            w->clearFocus();
        hide();
        // With no parent the sheet no longer owns the window and cannot delete it along with
        // itself. The flags are those of the constructor, and isWindow() is true again, which
        // open_zbpxz tests.
        setParent(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint);
    }
    platform::hide_sheet(platform::host_sheet(QStringLiteral("ts_zbpxz")));
}

// Drops the remembered position without drawing. It suits a picture that no longer carries the
// lines; on one that still does, they would stay behind.
void Tf_zbpxz::forget_crosshair()
{
    cross_x = -1;
    cross_y = -1;
}

// Moves the crosshair by XOR drawing: a line drawn twice at the same place restores the pixels
// beneath, so the old cross is erased without redrawing the chart.
void Tf_zbpxz::i_zhzsMouseMove(platform::image_view* img, QPoint p)
{
    // The memory belongs to one picture: lines remembered on another image are not on this one,
    // and erasing them here would draw stray lines instead.
    if (img != cross_image_)
        forget_crosshair();
    cross_image_ = img;
    platform::canvas& c = img->picture();
    // A black dotted XOR pen shows only through its gaps, which a desktop canvas fills with the
    // white background colour, inverting the picture there; white XOR dots are that line.
    c.pen = {Qt::white, 1, platform::pen_style::dot, platform::pen_mode::xor_pen};
    const auto cross = [&c](int x, int y) {
        c.move_to(x, 0);
        c.line_to(x, c.height());
        c.move_to(0, y);
        c.line_to(c.width(), y);
    };
    cross(p.x(), p.y());
    // Drawing the remembered cross again removes it. The test skips this when the position is -1,
    // -1, where no cross has been drawn yet.
    if (cross_x >= 0 || cross_y >= 0)
        cross(cross_x, cross_y);
    cross_x = p.x();
    cross_y = p.y();
    // The pen belongs to the picture's canvas and outlives this call; left in XOR mode, the next
    // drawing with it would invert pixels instead of painting them.
    c.pen.mode = platform::pen_mode::copy;
    c.pen.style = platform::pen_style::solid;
    // Shown once, after both crosses are done, so the new lines appear and the old ones vanish
    // together.
    img->refresh();
}
