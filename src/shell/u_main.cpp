#include "shell/u_main.h"
#include "combination/u_zh.h"
#include "core/coldhot.h"
#include "core/draw_check.h"
#include "core/formula.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "core/zones.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "platform/crash_copy.h"
#include "platform/dialogs.h"
#include "platform/file_errors.h"
#include "platform/file_read.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/write_refusal.h"
#include "shell/u_addsj.h"
#include "shell/u_cpstyle.h"
#include "shell/u_gxsjq.h"
#include "shell/u_informdownload.h"
#include "shell/u_set.h"
#include "shell/u_showpic.h"
#include "views/u_fxd.h"
#include "views/u_moredb.h"
#include "views/u_tjq.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

Tf_main* f_main = nullptr;

namespace {

// Page changes the program makes (docking, opening, hiding) are not selections by the user.
class quiet_scope {
public:
    explicit quiet_scope(int& depth) : depth_(depth) { ++depth_; }
    ~quiet_scope() { --depth_; }
    quiet_scope(const quiet_scope&) = delete;
    quiet_scope& operator=(const quiet_scope&) = delete;

private:
    int& depth_;
};

struct cold_hot_setting {
    const char* name;
    int32_t fallback;
    int32_t* variable;
};

// The image list of the tab strip: a small ball per role.
QIcon tab_icon(int index)
{
    static const QColor colours[] = {QColor(0, 128, 255), QColor(230, 40, 40),  QColor(0, 160, 80),
                                     QColor(255, 140, 0), QColor(110, 110, 110), QColor(150, 60, 200),
                                     QColor(0, 170, 170), QColor(200, 160, 0),  QColor(40, 60, 160)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, colours[index % 9].lighter(170));
    g.setColorAt(1, colours[index % 9]);
    p.setPen(colours[index % 9].darker(140));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pm);
}

QString draw_file_of(int type)
{
    return exe_dir + QStringLiteral("database/basedata") + QString::number(type) + QStringLiteral(".rec");
}

void start_desktop_program(const QStringList& candidates, const QString& missing_text)
{
    const QString program = platform::find_program(candidates);
    if (program.isEmpty()) {
        platform::show_message(missing_text);
        return;
    }
    platform::start_program(program, QStringList());
}

QString draw_file_damage_text(const QString& file, const draw_file_damage& d)
{
    QString t = QStringLiteral("数据文件“") + file + QStringLiteral("”");
    if (d.damaged > 0)
        t += QStringLiteral("中有%1条开奖记录已损坏，第一条是第%2条记录（期数%3）。这些记录原样保留，请在“数据更新”中修改或删除。")
                 .arg(d.damaged)
                 .arg(d.first_position)
                 .arg(d.first_issue);
    if (d.trailing_bytes > 0)
        t += (d.damaged > 0 ? QStringLiteral("文件末尾") : QStringLiteral("末尾")) +
             QStringLiteral("还有%1个字节不足一条记录，已被忽略，下次保存数据时将被舍去。").arg(d.trailing_bytes);
    return t;
}

// Said once after the draw file of a type is opened: the records stay in the store and the file
// as they are, so the draw database window can mend or delete them.
void report_draw_file_damage()
{
    const draw_file_damage d = check_draw_file(dm, red_max, blue_max, has_blue);
    if (d.any())
        platform::show_message(draw_file_damage_text(dm.getfilename(), d));
}

// The type whose draw file `file` is, or -1 for another file.
int draw_file_type(const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    for (int type = 0; type < cpstyle_count; ++type)
        if (QFileInfo(draw_file_of(type)).canonicalFilePath() == canonical)
            return type;
    return -1;
}

// A file cut off in its save whose copy is gone: the user, who may write it, decides whether to
// take it as it is now. A draw file is checked whole first, with its type's pools, as a draw file
// opened is, and the question says what the check found; no check finds a draw lost or one
// twice. No keeps it unread and unwritten, and the next start asks again. The files of the one
// kind or the other (draw files need the types read first); returns those kept unread.
QStringList ask_about_cut_off_files(const std::vector<platform::copy_gone>& files, bool draw_files)
{
    QStringList kept;
    for (const platform::copy_gone& f : files) {
        const int type = draw_file_type(f.file);
        if ((type >= 0) != draw_files)
            continue;
        QString question = f.words;
        QByteArray bytes;
        if (type < 0)
            question += QStringLiteral("它现在的内容可能缺少或重复了一部分。");
        else if (platform::crash_copy::read_as_it_is(f.file, t_s_dm::file_max_bytes, bytes) != 0)
            question += QStringLiteral("它现在的内容可能缺少或重复了一些开奖记录。");
        else if (const draw_file_damage d = check_draw_bytes(bytes, cpstyles[size_t(type)].maxred, cpstyles[size_t(type)].maxblue,
                                                             cpstyles[size_t(type)].hasblue == 1);
                 d.any())
            question += QStringLiteral("按开奖记录检查：") + draw_file_damage_text(f.file, d) +
                        QStringLiteral("它还可能缺少或重复了一些开奖记录。");
        else
            question += QStringLiteral("按开奖记录检查，它现在的%1条记录都完好，但可能缺少或重复了一些开奖记录。")
                            .arg(bytes.size() / tdrawrec::byte_size);
        question += QStringLiteral("要按它现在的内容读入吗？选“否”，程序不读入也不写入它，下次启动时再问。");
        QString why;
        if (!platform::ask_yes_no_default_no(question, QStringLiteral("读入数据")))
            kept << QFileInfo(f.file).canonicalFilePath();
        else if (why = platform::crash_copy::take_as_it_is(f.file); !why.isEmpty()) {
            platform::show_message(why);
            kept << QFileInfo(f.file).canonicalFilePath();
        }
    }
    return kept;
}

} // namespace

QString program_folder_path(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

Tf_main::Tf_main(const QString& program_folder)
{
    setObjectName(QStringLiteral("f_main"));
    build_window();
    offer_host_services();
    FormCreate(program_folder);
}

Tf_main::~Tf_main() { platform::host() = {}; }

void Tf_main::offer_host_services()
{
    platform::host_services& h = platform::host();
    h.open_tab = [this](QWidget* sheet, QWidget* screen, const QString& text) { open_tab(sheet, screen, text); };
    h.sheet = [this](const QString& name) { return pagecontrol1->findChild<QWidget*>(name); };
    h.set_sheet_caption = [this](QWidget* sheet, const QString& caption) { set_sheet_caption(sheet, caption); };
    h.hide_sheet = [this](QWidget* sheet) {
        quiet_scope q(quiet_);
        pagecontrol1->setTabVisible(pagecontrol1->indexOf(sheet), false);
    };
    h.set_panel_text = [this](int panel, const QString& text) { set_panel_text(panel, text); };
    h.panel_text = [this](int panel) { return panel_text(panel); };
    h.show_wait_notice = [](const QString& text) { show_wait_notice(text); };
    h.enter_draw = [this](int32_t issue, const QString& caption) {
        if (!f_addsj)
            return;
        f_addsj->addmode = 1;
        f_addsj->l_qs->hide();
        f_addsj->e_qs->hide();
        f_addsj->e_qs->setText(QString::number(issue));
        f_addsj->setWindowTitle(caption);
        platform::show_modal(*f_addsj);
        f_addsj->l_qs->show();
        f_addsj->e_qs->show();
        history_changed();
    };
    h.history_changed = [this] {
        refresh_latest_draw();
        history_changed();
        if (f_gxsjq)
            f_gxsjq->refresh_grid();
    };
    h.hide_wait_notice = [] {
        if (f_showpic)
            f_showpic->hide();
    };
}

void Tf_main::build_window()
{
    pagecontrol1 = new QTabWidget(this);
    pagecontrol1->setObjectName(QStringLiteral("pagecontrol1"));
    pagecontrol1->setDocumentMode(true);
    pagecontrol1->setIconSize(QSize(16, 16));
    struct sheet_def {
        QWidget** sheet;
        const char* name;
        const char* caption;
        int icon;
    };
    const sheet_def sheets[] = {
        {&ts_tjq, "ts_tjq", "统计区", 0},      {&ts_zh, "ts_zh", "超强组号", 1},
        {&ts_fxd, "ts_fxd", " 综合分析", 2},   {&ts_moredb, "ts_moredb", "更多图表", 3},
        {&ts_zbpx, "ts_zbpx", "指标管理", 8},  {&ts_zbpxz, "ts_zbpxz", "指标剖析", 5},
        {&ts_tdsh, "ts_tdsh", "定胆杀号", 6},  {&ts_set, "ts_set", "设置", 4},
    };
    for (const sheet_def& d : sheets) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(d.name));
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        *d.sheet = w;
        pagecontrol1->addTab(w, tab_icon(d.icon), QString::fromUtf8(d.caption));
    }
    setCentralWidget(pagecontrol1);
    connect(pagecontrol1, &QTabWidget::currentChanged, this, [this](int index) {
        if (quiet_ == 0)
            pagecontrol1Change(index);
    });
    pagecontrol1->tabBar()->installEventFilter(this);
    pagecontrol1->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    panels_[0] = new QLabel(StatusBar1);
    panels_[0]->setObjectName(QStringLiteral("StatusBar1_panel0"));
    panels_[0]->setMinimumWidth(50);
    panels_[0]->setMaximumWidth(1000);
    panels_[0]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    panels_[1] = new QLabel(StatusBar1);
    panels_[1]->setObjectName(QStringLiteral("StatusBar1_panel1"));
    panels_[1]->setFixedWidth(50);
    panels_[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(panels_[0], 1);
    StatusBar1->addWidget(panels_[1]);
    setStatusBar(StatusBar1);

    auto action = [this](QMenu* menu, QAction*& a, const char* name, const char* caption, void (Tf_main::*handler)()) {
        a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        if (menu)
            menu->addAction(a);
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* zj = bar->addMenu(QStringLiteral("组件"));
    zj->setObjectName(QStringLiteral("mi_zj"));
    action(zj, n_zh, "n_zh", "超强组号", &Tf_main::n_zhClick);
    zj->addSeparator();
    action(zj, n_fxd, "n_fxd", "综合分析", &Tf_main::n_fxdClick);
    action(zj, n_moredb, "n_moredb", "更多图表", &Tf_main::n_moredbClick);
    action(zj, n_bluefxd, "n_bluefxd", "蓝号分析", &Tf_main::n_bluefxdClick);
    zj->addSeparator();
    action(zj, n_tjq, "n_tjq", "统计区", &Tf_main::n_tjqClick);
    zj->addSeparator();
    action(zj, n_zbpx, "n_zbpx", "指标管理", &Tf_main::n_zbpxClick);
    zj->addSeparator();
    action(zj, n_tdsh, "n_tdsh", "定胆杀号", &Tf_main::n_tdshClick);
    zj->addSeparator();
    action(zj, n_set, "n_set", "设置", &Tf_main::n_setClick);
    QMenu* sjwh = bar->addMenu(QStringLiteral("数据维护"));
    sjwh->setObjectName(QStringLiteral("mi_sjwh"));
    action(sjwh, n_cpstyle, "n_cpstyle", "彩种选择", &Tf_main::n_cpstyleClick);
    sjwh->addSeparator();
    action(sjwh, n_gxsjq, "n_gxsjq", "数据更新", &Tf_main::n_gxsjqClick);
    QMenu* gj = bar->addMenu(QStringLiteral("工具"));
    gj->setObjectName(QStringLiteral("mi_gj"));
    action(gj, n_jsq, "n_jsq", "计算器", &Tf_main::n_jsqClick);
    action(gj, n_jsb, "n_jsb", "记事本", &Tf_main::n_jsbClick);
    QMenu* help = bar->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("mi_help"));
    action(help, n_help, "n_help", "帮助主题", &Tf_main::n_helpClick);
    action(nullptr, n_exit, "n_exit", "退出", &Tf_main::n_exitClick);
    bar->addAction(n_exit);
}

void Tf_main::FormCreate(const QString& program_folder)
{
    open_tabs = 0;
    static const std::pair<const char*, uint8_t> components[] = {
        {"尾号", 10}, {"奇偶", 2}, {"质合", 2}, {"小大", 2}, {"三区", 3}, {"四区", 4}, {"除三余数", 3}, {"除四余数", 4},
    };
    zbpxz_zj1 = tzbpxz_zj1();
    uint8_t first = 1;
    for (const auto& [name, classes] : components) {
        zbpxz_zj1.items[zbpxz_zj1.count++] = {QString::fromUtf8(name), classes, first};
        first = uint8_t(first + classes);
    }

    exe_dir = program_folder_path(program_folder.isEmpty() ? QCoreApplication::applicationDirPath() : program_folder);
    // A save cut off by a crash left its temporary file beside the file it was replacing (beside
    // the end of a link's chain for a file that is a link), or the copy a save in place keeps.
    // A copy put back, stale or unusable is told once, all in one message.
    platform::keep_copies_in(exe_dir);
    QStringList told;
    // Files told of as cut off or kept unread at the question: the draw file's reader below does
    // not tell of them again.
    QStringList unread_told;
    std::vector<platform::copy_gone> gone;
    QSet<QString> asked;
    for (const char* sub : {"", "database", "save"}) {
        platform::leftover_report report = platform::remove_leftover_saves(exe_dir + QString::fromLatin1(sub));
        told << report.told;
        for (const QString& f : report.cut_off)
            unread_told << QFileInfo(f).canonicalFilePath();
        for (platform::copy_gone& g : report.gone)
            if (!asked.contains(g.file)) {
                asked.insert(g.file);
                gone.push_back(std::move(g));
            }
    }
    // A link among these folders may lead to a file of another of them: told once all the same.
    told.removeDuplicates();
    if (!told.isEmpty())
        platform::show_message(told.join(u'\n'));
    unread_told << ask_about_cut_off_files(gone, false);

    // A missing or unreadable picture stays empty; the balls are then drawn without it.
    QImage* pics[] = {&pic1, &pic2, &pic3, &pic4};
    for (int i = 0; i < 4; ++i)
        *pics[i] = QImage(exe_dir + QStringLiteral("pic/pic") + QString::number(i + 1) + QStringLiteral(".bmp"));

    if (const QString why = load_cpstyles(); !why.isEmpty())
        platform::show_message(why);
    const tcpstyle& type = cpstyles[cur_cpstyle];
    setWindowTitle(type.name);
    red_min = 1;
    red_max = type.maxred;
    blue_min = 1;
    blue_max = type.maxblue;
    has_blue = type.hasblue == 1;
    unread_told << ask_about_cut_off_files(gone, true);

    dm = t_s_dm();
    dm_hold = t_s_dm();
    dm.setfilename(draw_file_of(cur_cpstyle));
    if (dm.open())
        report_draw_file_damage();
    else if (!dm.create_refused.ok())
        platform::show_write_refusal({QStringLiteral("无法创建数据文件“") + dm.getfilename() + QStringLiteral("”"),
                                      QStringLiteral("开奖数据暂时为空"), QStringLiteral("重新选择彩种或重新启动程序"),
                                      QStringLiteral("这个文件没有创建")},
                                     dm.getfilename(), dm.create_refused);
    else if (const QString why = dm.unread_reason();
             !why.isEmpty() && !unread_told.contains(QFileInfo(dm.getfilename()).canonicalFilePath()))
        // Start-up cannot keep another type in force: it goes on with an empty history, and the
        // store refuses every save while the file stays unread.
        platform::show_message(platform::unreadable_file_text(dm.getfilename(), why, QStringLiteral("数据文件"),
                                                              QStringLiteral("开奖数据暂时为空；")));

    init_zones();

    // Values the user changed stay; only missing ones get their defaults.
    const cold_hot_setting settings[] = {
        {"qs", 30, &red_qs},   {"coldcs", 2, &red_coldcs},   {"hotcs", 8, &red_hotcs},
        {"f_qs", 16, &blue_qs}, {"f_coldcs", 0, &blue_coldcs}, {"f_hotcs", 2, &blue_hotcs},
    };
    platform::settings_store& store = platform::settings_store::instance();
    std::vector<std::pair<QString, QVariant>> missing;
    for (const cold_hot_setting& s : settings)
        if (!store.value_exists(QString::fromLatin1(s.name)))
            missing.emplace_back(QString::fromLatin1(s.name), int(s.fallback));
    // A settings file that takes nothing leaves the defaults in force for this run.
    if (!missing.empty() && !store.write_values(missing))
        platform::show_write_refusal({QStringLiteral("无法保存设置文件“") + store.file() + QStringLiteral("”"),
                                      QStringLiteral("冷热号的默认设置没有保存，这次先按默认设置统计"),
                                      QStringLiteral("重新启动程序")},
                                     store.file(), platform::settings_write_refusal(store.file()));
    for (const cold_hot_setting& s : settings)
        *s.variable = store.read_integer(QString::fromLatin1(s.name), s.fallback);

    move(0, 0);
    screen_width = platform::screen_width();
    screen_height = platform::screen_height();
}

void Tf_main::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tf_main::FormShow()
{
    // The place a window manager returns the window to when the user leaves the maximised state
    // (place_restored then makes it exact): the frame is not known before the first showing, so
    // room for a common one is left, and the title bar is on the screen from the first restore.
    setGeometry(platform::restored_client_rect(platform::screen_available_geometry(), platform::frame_margins(*this)));
    setWindowState(windowState() | Qt::WindowMaximized);

    {
        quiet_scope q(quiet_);
        const std::pair<tform*, QWidget*> docked[] = {
            {f_fxd, ts_fxd}, {f_moredb, ts_moredb}, {f_tjq, ts_tjq}, {f_zh, ts_zh},
            {f_zbpx, ts_zbpx}, {f_tdsh, ts_tdsh}, {f_set, ts_set},
        };
        for (const auto& [screen, sheet] : docked)
            screen->dock_into(sheet);
        // The current tab last: hiding it makes the next visible tab current, and front to back
        // every docked screen in turn would be shown and laid out only to be hidden again.
        for (int i = pagecontrol1->count() - 1; i >= 0; --i)
            pagecontrol1->setTabVisible(i, false);
    }

    for (size_t i = 0; i < hns_filter_cells.size(); ++i)
        hns_filter_cells[i] = uint8_t(i + 1);

    show_wait_notice(QStringLiteral("请稍候，正在更新数据."));
    online_update();
    show_notice_window();
    f_showpic->hide();

    // A refused removal leaves the row in memory as the file keeps it.
    clear_prediction_draw_at_start(dm);

    // An empty store has no latest draw: the numbers stay 0 and the lists empty.
    refresh_latest_draw();
    main_gs = tgs();
    calc_lwr_latest(dm);
    if (!dm.isempty()) {
        dm.last();
        dm.moveby(-12);
    }

    if (screen_width < 1024)
        platform::show_message(QStringLiteral("请将分辨率调至1024*768以上，否则某些页面不能完全显示"));

    n_fxdClick();
}

void Tf_main::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized |
                                                                     Qt::WindowFullScreen)))
        return;
    if (!(static_cast<QWindowStateChangeEvent*>(e)->oldState() & Qt::WindowMaximized)) {
        fit_on_screen();
        QTimer::singleShot(0, this, &Tf_main::fit_on_screen);
        return;
    }
    // The window manager gives the window back its normal place and frames it a moment later,
    // often after this event: its moves of the window are followed until the window stands
    // where it belongs with the frame it then has (for a moment at most, so a window it never
    // lets go there is not fought over).
    placing_restored_.setRemainingTime(1500);
    place_restored();
    QTimer::singleShot(0, this, &Tf_main::place_restored);
}

bool Tf_main::event(QEvent* e)
{
    const bool done = QMainWindow::event(e);
    if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && e->spontaneous() &&
        !placing_restored_.hasExpired() && place_restored())
        placing_restored_ = QDeadlineTimer();
    return done;
}

bool Tf_main::place_restored()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return false;
    const QRect target =
        platform::restored_client_rect(platform::screen_available_geometry(), platform::frame_margins(*this));
    if (geometry() == target)
        return true;
    setGeometry(target);
    return false;
}

void Tf_main::fit_on_screen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    const QRect target =
        platform::fit_client_rect(platform::screen_available_geometry(), platform::frame_margins(*this), geometry());
    if (geometry() != target)
        setGeometry(target);
}

void Tf_main::closeEvent(QCloseEvent* e)
{
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    e->accept();
}

void Tf_main::FormClose()
{
    // The set of the last run is kept when this one cannot be written; the user hears why, and
    // that the old set is still there only when there is one.
    const QString exit_set = exe_dir + QStringLiteral("exitset.zh");
    const bool had_exit_set = QFileInfo::exists(exit_set);
    const platform::write_words words{
        QString(), QStringLiteral("退出时的过滤条件没有保存到“exitset.zh”"),
        QStringLiteral("再运行程序，下次退出时会重新保存它"),
        had_exit_set ? QStringLiteral("这个文件没有改动，仍是以前保存的过滤条件") : QStringLiteral("这个文件没有创建")};
    if (const QString why = f_zh->save_glcond(exit_set, words); !why.isEmpty())
        platform::show_warning(why);
    for (int n = 0; n < Tf_zh::snapshot_count; ++n) {
        const QString f = Tf_zh::snapshot_file(n);
        if (QFile::exists(f))
            QFile::remove(f);
    }
    if (notice_openweb == QStringLiteral("是"))
        open_download_entries();
    QCoreApplication::quit();
}

// ---- the tab protocol ----

void Tf_main::open_tab(QWidget* sheet, QWidget* screen, const QString& text)
{
    if (screen)
        screen->show();
    quiet_scope q(quiet_);
    const int index = pagecontrol1->indexOf(sheet);
    if (!pagecontrol1->isTabVisible(index)) {
        // The count can run ahead of the visible tabs (a screen may hide its own sheet); a sheet
        // still never goes past the last position.
        open_tabs = uint8_t(std::min(open_tabs + 1, sheet_count));
        // Moved while still hidden: the tab bar lays every tab out anew when one becomes
        // visible, but moving a visible tab past hidden ones leaves stale tab rectangles.
        pagecontrol1->tabBar()->moveTab(index, open_tabs - 1);
        pagecontrol1->setTabVisible(open_tabs - 1, true);
    }
    pagecontrol1->setCurrentWidget(sheet);
    set_panel_text(0, text);
}

void Tf_main::hide_all_tabs(std::initializer_list<tform*> screens)
{
    for (tform* s : screens)
        if (s && s->is_open())
            s->close();
    quiet_scope q(quiet_);
    for (int i = 0; i < pagecontrol1->count(); ++i)
        pagecontrol1->setTabVisible(i, false);
    open_tabs = 0;
}

QWidget* Tf_main::active_sheet() const
{
    const int i = pagecontrol1->currentIndex();
    return i >= 0 && pagecontrol1->isTabVisible(i) ? pagecontrol1->widget(i) : nullptr;
}

bool Tf_main::sheet_visible(const QWidget* sheet) const
{
    return pagecontrol1->isTabVisible(pagecontrol1->indexOf(sheet));
}

int Tf_main::sheet_position(const QWidget* sheet) const { return pagecontrol1->indexOf(sheet); }

QString Tf_main::sheet_caption(const QWidget* sheet) const { return pagecontrol1->tabText(pagecontrol1->indexOf(sheet)); }

void Tf_main::set_sheet_caption(QWidget* sheet, const QString& caption)
{
    pagecontrol1->setTabText(pagecontrol1->indexOf(sheet), caption);
}

QList<QWidget*> Tf_main::visible_sheets() const
{
    QList<QWidget*> out;
    for (int i = 0; i < pagecontrol1->count(); ++i)
        if (pagecontrol1->isTabVisible(i))
            out << pagecontrol1->widget(i);
    return out;
}

QString Tf_main::panel_text(int panel) const { return panels_[panel]->text(); }

void Tf_main::set_panel_text(int panel, const QString& text)
{
    panels_[panel]->setText(text);
    panels_[panel]->repaint();
}

void Tf_main::pagecontrol1DoubleClick()
{
    QWidget* sheet = active_sheet();
    if (!sheet)
        return;
    quiet_scope q(quiet_);
    pagecontrol1->setTabVisible(pagecontrol1->indexOf(sheet), false);
    if (open_tabs > 0)
        --open_tabs;
}

void Tf_main::pagecontrol1Change(int index)
{
    if (index >= 0 && pagecontrol1->isTabVisible(index))
        set_panel_text(0, pagecontrol1->tabText(index));
}

bool Tf_main::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == pagecontrol1->tabBar()) {
            pagecontrol1DoubleClick();
            return true;
        }
        if (watched == pagecontrol1) {
            // Double clicks a docked screen leaves unhandled travel up to here; only the tab row
            // closes a tab.
            auto* me = static_cast<QMouseEvent*>(event);
            auto* stack = pagecontrol1->findChild<QStackedWidget*>();
            if (!stack || !stack->geometry().contains(me->position().toPoint())) {
                pagecontrol1DoubleClick();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- menu commands ----

void Tf_main::n_zhClick() { open_tab(ts_zh, f_zh, QStringLiteral("超强组号")); }
void Tf_main::n_fxdClick() { open_tab(ts_fxd, f_fxd, QStringLiteral("综合分析")); }
void Tf_main::n_moredbClick() { open_tab(ts_moredb, f_moredb, QStringLiteral("更多图表")); }
void Tf_main::n_tjqClick() { open_tab(ts_tjq, f_tjq, QStringLiteral("统计区")); }
void Tf_main::n_zbpxClick() { open_tab(ts_zbpx, f_zbpx, QStringLiteral("指标管理")); }
void Tf_main::n_tdshClick() { open_tab(ts_tdsh, f_tdsh, QStringLiteral("定胆杀号")); }
void Tf_main::n_setClick() { open_tab(ts_set, f_set, QStringLiteral("设置")); }

void Tf_main::n_bluefxdClick()
{
    f_zbpx->e_yyzb->setText(QStringLiteral("f_num1"));
    f_zbpx->e_zbmm->setText(QStringLiteral("蓝号"));
    f_zbpx->me_zbqzfrom->setText(QStringLiteral("1"));
    f_zbpx->me_zbqzto->setText(QString::number(blue_max));
    f_zbpx->rb_yyzb->setChecked(true);
    f_zbpx->b_ok->click();
}

void Tf_main::n_cpstyleClick()
{
    hide_all_tabs({f_fxd, f_moredb, f_zh, f_zbpx, f_zbpxz, f_tdsh});
    const uint8_t previous = cur_cpstyle;
    if (!platform::show_modal(*f_cpstyle)) {
        // Edits confirmed in the dialog stay; only the choice is taken back.
        cur_cpstyle = previous;
        return;
    }
    // The dialog leaves the chosen type current.
    const uint8_t chosen = cur_cpstyle;
    const QString draw_file = draw_file_of(chosen);
    const QString previous_file = dm.getfilename();
    // The store is reopened before anything else changes: a store that cannot take the new
    // type's draws keeps the old ones, and the old type then stays in force as a whole.
    dm.setfilename(draw_file);
    if (!dm.open()) {
        const QString why = dm.unread_reason();
        dm.setfilename(previous_file);
        cur_cpstyle = previous;
        if (!why.isEmpty())
            platform::show_message(QStringLiteral("无法读取数据文件“%1”：%2。文件保持原样，彩种没有切换。").arg(draw_file, why));
        else
            platform::show_message(QStringLiteral("无法打开或建立数据文件%1，彩种没有切换。").arg(draw_file));
        return;
    }
    const tcpstyle& type = cpstyles[chosen];
    setWindowTitle(type.name);
    red_max = type.maxred;
    blue_max = type.maxblue;
    has_blue = type.hasblue == 1;
    report_draw_file_damage();
    init_zones();
    dm.last();
    dm.moveby(-9);
    f_tdsh->load_scheme_files();
    f_zh->reset_conds();
    f_zh->reset_blueconds();
    refresh_latest_draw();
    history_changed();
}

void Tf_main::n_gxsjqClick()
{
    hide_all_tabs({f_zh, f_fxd, f_moredb, f_zbpxz, f_tdsh});
    platform::show_modal(*f_gxsjq);
    refresh_latest_draw();
    history_changed();
}

void Tf_main::history_changed()
{
    calc_lwr_latest(dm);
    if (f_tjq)
        f_tjq->history_changed();
    // The trend and more-charts windows rebuild from the store when they are shown after being
    // closed; one left open over the change (a draw entered from the combination tab, the
    // prediction row written or removed anywhere) is rebuilt now, as that showing would. The
    // combination tab keeps its results on purpose.
    for (tform* screen : {static_cast<tform*>(f_fxd), static_cast<tform*>(f_moredb)})
        if (screen && screen->is_open()) {
            screen->close();
            screen->show();
        }
    // The indicator analysis charts its opener's code or formula at every draw from the cursor
    // on: a row new since gets its value as the opener would have given it, and the chart starts
    // where the opener starts it, not on whatever draw the command left the cursor.
    if (f_zbpxz && f_zbpxz->is_open()) {
        // The command's cursor is the command's (the prediction row's writer leaves it on the row).
        const cursor_keeper keep(dm);
        if (!cur_zb_code.isEmpty())
            fill_zb_column(cur_zb_code, true);
        else if (!cur_zb_formula.isEmpty())
            fill_zb_column(cur_zb_formula, false);
        dm.last();
        dm.moveby(-36);
        f_zbpxz->show_again();
    }
}

void Tf_main::n_jsqClick()
{
    start_desktop_program({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                           QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("speedcrunch"),
                           QStringLiteral("xcalc")},
                          QStringLiteral("没有找到计算器程序，请先安装一个计算器。"));
}

void Tf_main::n_jsbClick()
{
    start_desktop_program(platform::text_editors(), QStringLiteral("没有找到文本编辑器程序，请先安装一个文本编辑器。"));
}

void Tf_main::n_helpClick()
{
    // The program ships help.htm; "missing" is said only when there is no help at all, not while
    // the page opens.
    const QString chm = exe_dir + QStringLiteral("database/help.chm");
    const QString htm = exe_dir + QStringLiteral("help.htm");
    if (QFileInfo::exists(chm))
        platform::shell_open_file(chm);  // no program of ours reads it; the page below follows anyway
    else if (!QFileInfo::exists(htm))
        platform::show_message(QStringLiteral("帮助文件丢失"));
    if (QFileInfo::exists(htm))
        platform::show_file(htm, platform::web_browsers() + platform::text_editors());
}

void Tf_main::n_exitClick() { close(); }
