/*
 * Builds a tabbed window of seven chart pages from one table and runs them all through shared
 * handlers. Each table row names the form members, captions and draw routine of a page, and
 * build_pages copies the resulting widgets into pages_, which the handlers work on. Buttons move
 * the cursor of the shared store dm and then call the page's draw routine; tab changes and resizes
 * go through page_show, which lays the page out before drawing. One remembered crosshair serves
 * all the images, so it is erased before a page is shown or laid out again.
 */
#include "views/u_bluefxd.h"

#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/flow_layout.h"
#include "platform/application.h"
#include "platform/convert.h"
#include "platform/image_view.h"
#include "platform/typed_input.h"
#include "views/cgd_rules.h"
#include "views/crosshair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

Tf_bluefxd* f_bluefxd = nullptr;

namespace {

// The buttons of a page's box, in their order there: 跳转, 上一页, 下一页, 上一条, 下一条.
constexpr int button_count = 5;
const char* const button_captions[button_count] = {"跳转", "上一页", "下一页", "上一条", "下一条"};

// Pointers to members let one loop fill the form's named fields and still treat the pages alike.
struct page_def {
    QWidget* Tf_bluefxd::*sheet;
    const char *name, *caption;
    platform::image_view* Tf_bluefxd::*image;
    const char* image_name;
    QLineEdit* Tf_bluefxd::*issue;
    const char* issue_name;
    QComboBox* Tf_bluefxd::*page_size;
    const char* page_size_name;
    const char* buttons[button_count];
    void (Tf_bluefxd::*draw)();
    bool narrow;
    const char* legend;
};

// Row i fills pages_[i], so there may be no more rows than pages_ has entries. The ts_jzzs row has
// to stay first, because FormShow selects that tab and then shows pages_[0].
const page_def page_defs[] = {
    {&Tf_bluefxd::ts_jzzs, "ts_jzzs", "均值走势图", &Tf_bluefxd::i_zhzs, "i_zhzs", &Tf_bluefxd::e_zhzsd, "e_zhzsd",
     &Tf_bluefxd::cb_jzzsshowqs, "cb_jzzsshowqs", {"Button3", "Button4", "Button5", "Button13", "Button14"},
     &Tf_bluefxd::draw_jzzs, true,
     "黑色:常规线    绿色：二期均值    紫色：三期均值    橙色：四期均值    红色:五期均期    蓝色:十期均期   "},
    {&Tf_bluefxd::ts_yszsd, "ts_yszsd", "余数走势图", &Tf_bluefxd::i_yszsd, "i_yszsd", &Tf_bluefxd::e_yszsd, "e_yszsd",
     &Tf_bluefxd::cb_yszsd, "cb_yszsd", {"Button9", "Button10", "Button11", "Button12", "Button15"},
     &Tf_bluefxd::draw_yszsd, false, "上:除三余数图;中:除四余数图;下:除五余数图"},
    {&Tf_bluefxd::ts_jzd, "ts_jzd", "柱状图", &Tf_bluefxd::i_jzd, "i_jzd", &Tf_bluefxd::e_jzd, "e_jzd",
     &Tf_bluefxd::cb_jzdqs, "cb_jzdqs", {"Button1", "Button2", "Button6", "Button7", "Button8"}, &Tf_bluefxd::draw_jzd,
     true, "蓝色柱形为奇数,绿色柱形为偶数,红色线以下为小数,红色线以上为大数"},
    {&Tf_bluefxd::ts_bluechange, "ts_bluechange", "变化量及尾数图", &Tf_bluefxd::i_bluechange, "i_bluechange",
     &Tf_bluefxd::e_bluechange, "e_bluechange", &Tf_bluefxd::cb_changeqs, "cb_changeqs",
     {"Button16", "Button17", "Button18", "Button19", "Button20"}, &Tf_bluefxd::draw_bluechange, false,
     "上:常规图;中:绝对振幅图;下:尾数图"},
    {&Tf_bluefxd::ts_ddl, "ts_ddl", "抖动率", &Tf_bluefxd::i_ddl, "i_ddl", &Tf_bluefxd::e_ddl, "e_ddl",
     &Tf_bluefxd::cb_ddlqs, "cb_ddlqs", {"b_ddltz", "Button22", "Button23", "Button24", "Button25"},
     &Tf_bluefxd::draw_ddl, false, nullptr},
    {&Tf_bluefxd::ts_fbd, "ts_fbd", "分布图", &Tf_bluefxd::i_fbd, "i_fbd", &Tf_bluefxd::e_fbd, "e_fbd",
     &Tf_bluefxd::cb_fbdqs, "cb_fbdqs", {"Button21", "Button26", "Button27", "Button28", "Button29"},
     &Tf_bluefxd::draw_fbd, false, nullptr},
    {&Tf_bluefxd::ts_tyzsd, "ts_tyzsd", "田野走势图", &Tf_bluefxd::i_tyzsd, "i_tyzsd", &Tf_bluefxd::e_tyzsd,
     "e_tyzsd", &Tf_bluefxd::cb_tyzsdqs, "cb_tyzsdqs", {"Button30", "Button31", "Button32", "Button33", "Button34"},
     &Tf_bluefxd::draw_tyzsd, false, nullptr},
};

} // namespace

// The widgets are built before FormCreate sizes the window, since resizeEvent uses pc_bluefxd
// without a null check.
Tf_bluefxd::Tf_bluefxd(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_bluefxd"));
    setWindowTitle(QStringLiteral("蓝球分析"));
    build_pages();
    FormCreate();
}

void Tf_bluefxd::build_pages()
{
    pc_bluefxd = new QTabWidget(this);
    pc_bluefxd->setObjectName(QStringLiteral("pc_bluefxd"));
    pc_bluefxd->move(4, 4);
    for (size_t i = 0; i < std::size(page_defs); ++i) {
        const page_def& d = page_defs[i];
        page& p = pages_[i];
        // The same pointer goes into the named member and the page record; the comparisons with
        // ts_jzzs, ts_fbd and ts_tyzsd further down depend on the named one being set here.
        p.sheet = this->*d.sheet = new QWidget;
        p.sheet->setObjectName(QString::fromLatin1(d.name));
        pc_bluefxd->addTab(p.sheet, QString::fromUtf8(d.caption));
        // The tab widget decides the size of its pages, so the form watches each sheet to learn
        // when its image and box must be laid out again.
        p.sheet->installEventFilter(this);
        p.draw = d.draw;
        p.narrow = d.narrow;

        p.image = this->*d.image = new platform::image_view(p.sheet);
        p.image->setObjectName(QString::fromLatin1(d.image_name));
        p.image->move(d.narrow ? 2 : 8, 5);
        p.image->setMouseTracking(true);
        // The image is captured with the handler because all seven share i_zhzsMouseMove, which
        // has to know which one the mouse is over.
        connect(p.image, &platform::image_view::mouse_moved, this,
                [this, image = p.image](Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint& pos) {
                    i_zhzsMouseMove(image, pos);
                });

        p.box = new QGroupBox(p.sheet);
        // Skips the three characters "ts_": "ts_jzd" gives "gb_jzd". A sheet name therefore needs
        // that prefix.
        p.box->setObjectName(QStringLiteral("gb_") + QString::fromLatin1(d.name + 3));
        auto* rows = new QVBoxLayout(p.box);
        rows->setContentsMargins(8, 4, 8, 4);
        // The row breaks into further rows on a narrow window rather than running off the page.
        auto* row = new platform::flow_layout;
        rows->addLayout(row);
        row->addWidget(new QLabel(QStringLiteral("转到第"), p.box));
        p.issue = this->*d.issue = new QLineEdit(p.box);
        p.issue->setObjectName(QString::fromLatin1(d.issue_name));
        p.issue->setFixedWidth(80);
        row->addWidget(p.issue);
        row->addWidget(new QLabel(QStringLiteral("期"), p.box));
        QPushButton* buttons[button_count];
        for (int b = 0; b < button_count; ++b) {
            buttons[b] = new QPushButton(QString::fromUtf8(button_captions[b]), p.box);
            buttons[b]->setObjectName(QString::fromLatin1(d.buttons[b]));
            row->addWidget(buttons[b]);
        }
        p.page_size = this->*d.page_size = new platform::combo_box(p.box);
        p.page_size->setObjectName(QString::fromLatin1(d.page_size_name));
        platform::set_editable(p.page_size, true, platform::typing::as_typed);
        p.page_size->setInsertPolicy(QComboBox::NoInsert);
        // The items and the initial choice are set before currentTextChanged is connected, so
        // filling the list triggers no draw.
        p.page_size->addItems(chart_page_size_items());
        p.page_size->setCurrentIndex(0);
        row->addWidget(p.page_size);

        // The lambdas keep this address; it stays valid because pages_ is a fixed array inside the
        // form.
        const page* at = &p;
        connect(buttons[0], &QPushButton::clicked, this, [this, at] { jump(*at); });
        // Pairs of (pages, step) for buttons 1 to 4: button 1 gets {-1, 0}, a page back, and
        // button 4 gets {0, 1}, one draw forward. Their order must follow button_captions.
        const std::pair<int32_t, int32_t> moves[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        // The pair is copied into each lambda, as moves is gone after this pass of the loop.
        for (int b = 1; b < button_count; ++b)
            connect(buttons[b], &QPushButton::clicked, this,
                    [this, at, m = moves[b - 1]] { move(*at, m.first, m.second); });
        // The box is editable, so typing in it redraws as well as choosing an item.
        connect(p.page_size, &QComboBox::currentTextChanged, this, [this, at] { (this->*at->draw)(); });

        if (p.sheet == ts_jzzs) {
            const std::pair<QCheckBox* Tf_bluefxd::*, const char*> checks[] = {
                {&Tf_bluefxd::cb_cgx, "常规线"},     {&Tf_bluefxd::cb_tenjz, "十期均值"},
                {&Tf_bluefxd::cb_fivejz, "五期均值"}, {&Tf_bluefxd::cb_twojz, "二期均值"},
                {&Tf_bluefxd::cb_threejz, "三期均值"}, {&Tf_bluefxd::cb_fourjz, "四期均值"}};
            const char* names[] = {"cb_cgx", "cb_tenjz", "cb_fivejz", "cb_twojz", "cb_threejz", "cb_fourjz"};
            for (size_t c = 0; c < std::size(checks); ++c) {
                auto* cb = new QCheckBox(QString::fromUtf8(checks[c].second), p.box);
                cb->setObjectName(QString::fromLatin1(names[c]));
                cb->setChecked(true);
                row->addWidget(cb);
                this->*checks[c].first = cb;
                // clicked is emitted for the user's clicks and not for setChecked, so code can
                // change a box without causing a draw.
                connect(cb, &QCheckBox::clicked, this, &Tf_bluefxd::draw_jzzs);
            }
        } else if (p.sheet == ts_fbd) {
            const std::pair<QRadioButton* Tf_bluefxd::*, const char*> radios[] = {
                {&Tf_bluefxd::rb_jg1fb, "间隔一分布"}, {&Tf_bluefxd::rb_jg2fb, "间隔二分布"},
                {&Tf_bluefxd::rb_jg3fb, "间隔三分布"}};
            const char* names[] = {"rb_jg1fb", "rb_jg2fb", "rb_jg3fb"};
            for (size_t r = 0; r < std::size(radios); ++r) {
                auto* rb = new QRadioButton(QString::fromUtf8(radios[r].second), p.box);
                rb->setObjectName(QString::fromLatin1(names[r]));
                // Only the first is checked; radio buttons with the same parent exclude one
                // another, so one choice stays selected.
                rb->setChecked(r == 0);
                row->addWidget(rb);
                this->*radios[r].first = rb;
                connect(rb, &QRadioButton::clicked, this, &Tf_bluefxd::draw_fbd);
            }
        } else if (p.sheet == ts_tyzsd) {
            cb_tyzsd = new platform::combo_box(p.box);
            cb_tyzsd->setObjectName(QStringLiteral("cb_tyzsd"));
            for (const char* t : {"田野走势图一", "田野走势图二", "田野走势图三", "田野走势图四", "田野走势图五"})
                cb_tyzsd->addItem(QString::fromUtf8(t));
            // Connected after the first item is chosen, again so that setting up draws nothing.
            cb_tyzsd->setCurrentIndex(0);
            row->addWidget(cb_tyzsd);
            connect(cb_tyzsd, &QComboBox::currentTextChanged, this, &Tf_bluefxd::draw_tyzsd);
        }
        row->addStretch(1);
        if (d.legend)
            rows->addWidget(new QLabel(QString::fromUtf8(d.legend), p.box));
        p.box->adjustSize();
    }
    // Connected after the loop because adding the first tab already changes the current index,
    // when the page has no image or box yet for page_show to use.
    connect(pc_bluefxd, &QTabWidget::currentChanged, this, [this](int index) {
        forget_crosshair();
        for (const page& p : pages_)
            if (p.sheet == pc_bluefxd->widget(index))
                page_show(p);
    });
}

void Tf_bluefxd::FormCreate()
{
    // The window starts 60 pixels down and is 90 shorter than the screen: a height of 1080 gives
    // 990. Neither side goes below 200.
    place_at(0, 60);
    resize(std::max(200, screen_width), std::max(200, screen_height - 90));
    forget_crosshair();
}

void Tf_bluefxd::resizeEvent(QResizeEvent* e)
{
    tform::resizeEvent(e);
    // Leaves the same margin right and below as left and above: with the tabs at (4, 4) both sides
    // lose 8 pixels.
    pc_bluefxd->resize(width() - 2 * pc_bluefxd->x(), height() - 2 * pc_bluefxd->y());
}

void Tf_bluefxd::FormShow()
{
    {
        // Without the block, a change of tab here would run page_show from currentChanged and then
        // again below. The explicit call is needed anyway, as no signal comes when the first tab
        // is already current.
        const QSignalBlocker block(pc_bluefxd);
        pc_bluefxd->setCurrentWidget(ts_jzzs);
    }
    forget_crosshair();
    page_show(pages_[0]);
}

bool Tf_bluefxd::eventFilter(QObject* watched, QEvent* event)
{
    // Sheets that are not current are skipped; they are laid out when their tab is chosen. The
    // event is still passed on, so the sheet handles its own resize.
    if (event->type() == QEvent::Resize && watched == pc_bluefxd->currentWidget())
        for (const page& p : pages_)
            if (p.sheet == watched) {
                forget_crosshair();
                page_show(p);
            }
    return tform::eventFilter(watched, event);
}

void Tf_bluefxd::page_show(const page& p)
{
    // On a sheet 1000 wide a narrow page's image, at x = 2, gets 995 pixels, and another's, at x =
    // 8, gets 984.
    const int width = p.narrow ? p.sheet->width() - 5 : p.sheet->width() - 2 * p.image->x();
    // The box is fitted first because its buttons may wrap into more rows, and the image gets the
    // height that is left. With a sheet 700 high and a box of 80, the image is 570 high and the
    // box starts at 5 + 570 + 10 = 585.
    p.box->resize(platform::fitted_size(p.box, p.sheet->width() - 2 * p.image->x()));
    const int height = p.sheet->height() - p.box->height() - 50;
    p.image->resize(std::max(1, width), std::max(1, height));
    p.image->fit_picture();
    p.box->move(p.image->x() + (p.image->width() - p.box->width()) / 2, p.image->y() + p.image->height() + 10);
    (this->*p.draw)();
}

void Tf_bluefxd::jump(const page& p)
{
    // The conversion can raise, so the command runs inside run_command. An empty edit does
    // nothing, not even a redraw.
    platform::run_command([&] {
        if (p.issue->text().isEmpty())
            return;
        // Converted before setkey, so a bad text raises before the store is touched.
        const int32_t issue = platform::str_to_int(p.issue->text());
        dm.setkey();
        dm.setfieldvalue(tdrawrec::issue, issue);
        dm.gotokey();
        (this->*p.draw)();
    });
}

void Tf_bluefxd::move(const page& p, int32_t pages, int32_t step)
{
    // A nonzero pages wins and step is ignored: pages = -1 with a page size of 30 moves the cursor
    // by -30.
    dm.moveby(pages != 0 ? pages * chart_page_size(p.page_size->currentText()) : step);
    (this->*p.draw)();
}

void Tf_bluefxd::forget_crosshair()
{
    // The images are never redrawn: lines left on one would stay there for good.
    erase_crosshair(crosshair_image_, crosshair_x, crosshair_y);
}

void Tf_bluefxd::i_zhzsMouseMove(platform::image_view* image, const QPoint& pos)
{
    // Lines remembered on another image would be XORed onto this one as strays.
    if (image != crosshair_image_) {
        // The old lines must go before crosshair_image_ changes, since forget_crosshair erases on
        // the image that member names.
        forget_crosshair();
        crosshair_image_ = image;
    }
    draw_crosshair(image, pos, crosshair_x, crosshair_y);
}
