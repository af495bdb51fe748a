// The red filter run of the combination tab, its re-test, and the result pages with their list
// commands. The rules live in red_filter and result_list; this unit reads the controls, freezes
// them into a snapshot, runs the filter off the GUI thread while the windows stay painted, and
// shows what came out.
#include "combination/cond_rows.h"
#include "combination/red_filter.h"
#include "combination/result_list.h"
#include "combination/u_xgzh.h"
#include "combination/u_zh.h"
#include "combination/matrix_cover.h"
#include "combination/zh_cells.h"
#include "core/coldhot.h"
#include "core/prediction.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/platform_error.h"
#include "platform/shell.h"
#include "platform/string_grid.h"
#include "platform/typed_range.h"
#include "platform/worker_thread.h"
#include "platform/write_refusal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <optional>

namespace {

const QString prediction_message = QStringLiteral(
    "在过滤前，如果预测区存在，必须先清除预测区，否则条件设置可能存在错误。预测区已清除，请你重新设置条件。");

// The history a run's workers copy theirs from: the cut store, copied here on the GUI thread
// before they start, so whatever this thread does to `dm` while they run cannot reach them.
t_s_dm run_history() { return dm; }

// Shows the wait window for a scope, and hides it again on every way out.
struct wait_notice {
    explicit wait_notice(const QString& text) { platform::show_wait_notice(text); }
    ~wait_notice() { platform::hide_wait_notice(); }
};

// The status line during a run: a run stopped by an error (a filter issue that is no number…)
// puts back the text it found, so no "filtering" text stays behind a run that never ran.
class run_status {
public:
    run_status() : before_(platform::panel_text(0)) {}
    explicit run_status(const QString& text) : run_status() { platform::set_panel_text(0, text); }
    ~run_status()
    {
        if (std::uncaught_exceptions() > unwinding_)
            platform::set_panel_text(0, before_);
    }
    run_status(const run_status&) = delete;
    run_status& operator=(const run_status&) = delete;

private:
    QString before_;
    int unwinding_ = std::uncaught_exceptions();
};

QString two_digits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

result_list stored_results(const tzh_state& z)
{
    result_list r;
    r.combos.assign(z.results.get() + 1, z.results.get() + 1 + z.resultcount);
    r.codes.assign(z.codes.get() + 1, z.codes.get() + 1 + z.resultcount);
    return r;
}

void store_results(tzh_state& z, const result_list& r)
{
    const int64_t n = std::min<int64_t>(r.size(), tzh_state::result_room);
    std::copy(r.combos.begin(), r.combos.begin() + n, z.results.get() + 1);
    std::copy(r.codes.begin(), r.codes.begin() + n, z.codes.get() + 1);
    z.resultcount = int32_t(n);
}

// A checked range row with an empty bound stops the run with its message; bounds that are not
// whole numbers raise the conversion error. Both before anything has changed.
bool read_range_row(const QWidget* tab, const cond_row& row, filter_conditions& c)
{
    const QString x = row.name.toString();
    auto* box = tab->findChild<QCheckBox*>(QStringLiteral("cb_") + x);
    if (!box || !box->isChecked())
        return true;
    auto* lo = tab->findChild<QLineEdit*>(QStringLiteral("me_") + x + QStringLiteral("from"));
    auto* hi = tab->findChild<QLineEdit*>(QStringLiteral("me_") + x + QStringLiteral("to"));
    auto* rc = tab->findChild<QCheckBox*>(QStringLiteral("cb_") + x + QStringLiteral("rc"));
    if (!lo || !hi || lo->text().trimmed().isEmpty() || hi->text().trimmed().isEmpty()) {
        platform::show_message(row.slot == 35 ? QStringLiteral("标准差还未确定范围") : QStringLiteral("离散系数还未确定范围"));
        return false;
    }
    const int32_t a = platform::str_to_int(lo->text());
    const int32_t b = platform::str_to_int(hi->text());
    // A reversed range would pass no combination at all, so it is refused rather than run.
    if (!platform::range_in_order(a, b, lo))
        return false;
    c.rows.add_range_row(row.slot, rc && rc->isChecked(), a, b);
    return true;
}

// Every checked standard row with its tolerance box and value list.
bool read_standard_rows(const QWidget* tab, filter_conditions& c)
{
    for (const cond_row* slot : {cond_row_by_slot(35), cond_row_by_slot(36)})
        if (slot && !read_range_row(tab, *slot, c))
            return false;
    for (const cond_row& row : cond_row_table()) {
        if (row.is_range())
            continue;
        const QString x = row.name.toString();
        auto* box = tab->findChild<QCheckBox*>(QStringLiteral("cb_") + x);
        if (!box || !box->isChecked())
            continue;
        auto* rc = tab->findChild<QCheckBox*>(QStringLiteral("cb_") + x + QStringLiteral("rc"));
        c.rows.add_list_row(row.slot, rc && rc->isChecked(), condlists[row.list]);
    }
    return true;
}

} // namespace

// ---- freezing the conditions -------------------------------------------------------------------

namespace {

// Everything a run or a re-test tests, read from the tab once. False (the user told) when a start
// check refuses; the conversion error of a bound passes through. Nothing is changed either way.
bool freeze_conditions(Tf_zh& f, filter_conditions& c)
{
    c = filter_conditions{};
    c.red_max = red_max;
    for (int n = 1; n <= std::min(red_max, tzh_state::main_room); ++n) {
        c.selectable[size_t(n)] = f.kxflag[size_t(n)] != 0;
        c.fixed[size_t(n)] = f.dmflag[size_t(n)] != 0;
    }
    if (!read_standard_rows(&f, c))
        return false;
    c.notequaldist = f.cb_notequaldist->isChecked();
    c.specnext = f.cb_specnext->isChecked();
    c.nothistory = f.cb_nothistory->isChecked();
    c.history = &f;
    c.total_on = f.cb_rcnumlimit->isChecked();
    if (c.total_on) {
        c.total_from = platform::str_to_int(f.combo_rcnum_from->currentText());
        c.total_to = platform::str_to_int(f.combo_rcnum_to->currentText());
        if (!platform::range_in_order(c.total_from, c.total_to, f.combo_rcnum_from))
            return false;
    }
    take_user_lists(c, f.cb_selfcond->isChecked(), selfcond, f.cb_wsset->isChecked(), wsset, f.cb_selfzb->isChecked(),
                    selfzb);
    return true;
}

// The number of random tickets asked for: 10 when the box is empty.
int32_t ticket_count(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    return t.isEmpty() ? 10 : platform::str_to_int(t);
}

// The history as the run sees it: cut at the filter issue, the shared cold/warm/hot lists
// recomputed for its last draw, the history table filled when the switch asks for it, and the
// values the standard rows read of it taken once for every worker.
void prepare_history(Tf_zh& f, filter_conditions& c)
{
    // A prediction row the file would not give up is no draw: the run follows the real ones.
    const pseudo_rows_aside real_draws_only(dm);
    const bool nothistory = c.nothistory;
    if (!c.rows.empty())
        c.row_values_of_history = std::make_shared<const row_context>(dm, &c.rows);
    if (dm.recordcount() > 0)
        calc_lwr(dm.record(dm.recordcount())[tdrawrec::issue], dm);
    if (nothistory)
        f.hist_fill(dm);
    else
        f.hist_clear();
}

} // namespace

// ---- the run -------------------------------------------------------------------------------------

void Tf_zh::b_filterClick(QObject* sender)
{
    // Where the file refuses the removal (told once), the row stays as the file holds it and the
    // run goes on over the real draws.
    if (holds_prediction_row(dm) && clear_prediction_draw_before_run(dm)) {
        platform::show_message(prediction_message);
        return;
    }
    const bool after_filter = sender == b_xzsgl;
    const bool matrix_mode = rb_xzjz->isChecked();
    const bool tickets_only = rb_jxzh->isChecked() && !after_filter;

    // Start checks and the frozen conditions come before anything changes: a refused run leaves
    // results, codes, page, store and cursor as they were. So does Cancel at the matrix's question.
    filter_conditions c;
    if (!freeze_conditions(*this, c))
        return;
    if (matrix_mode && !xzjz_may_start())
        return;
    const int32_t tickets = rb_jxzh->isChecked() ? ticket_count(me_jxzh) : 0;
    const int32_t recno = dm.recno();
    const int32_t issue = dm.recordcount() > 0 && recno >= 1 ? dm.record(recno)[tdrawrec::issue] : 0;

    const run_status status(QStringLiteral("正在过滤中，请稍候..."));
    wait_notice wait(QStringLiteral("正在过滤中，请稍候..."));
    const int64_t start = platform::microseconds();
    result_list fresh;
    {
        glqh_cut cut = cut_guard();
        prepare_history(*this, c);
        platform::set_panel_text(0, QStringLiteral("超强组号   正在过滤中,请稍候"));
        build_kx_list(kx_list, red_max);
        std::vector<uint8_t> kx;
        for (int32_t i = 1; i <= kx_list.count(); ++i)
            kx.push_back(uint8_t(kx_list.get(i)));
        int64_t matrix_exactend = 0;
        if (matrix_mode) {
            const int32_t type = xzjz_begin();
            const t_s_dm history = run_history();
            fresh = platform::off_gui_thread([&] {
                filter_worker w(c, history);
                xzjz_test test;
                if (after_filter)
                    test = [&w](const tcombo& combo, uint8_t& code) { return w.test(combo, 0, code); };
                matrix->generate(type, after_filter, test);
                result_list r;
                for (size_t i = 0; i < matrix->results.size(); ++i)
                    r.append(matrix->results[i], matrix->codes[i]);
                return r;
            });
            matrix_exactend = matrix->exactend;
            passcount = int32_t(fresh.size());
        } else if (tickets_only) {
            fresh = random_tickets(tickets, red_max);
            passcount = 0;
        } else {
            const enumeration_plan plan = plan_enumeration(kx, c.fixed);
            const t_s_dm history = run_history();
            run_outcome run = platform::off_gui_thread([&] { return run_enumeration(c, history, plan, filter_thread_count()); });
            fresh = std::move(run.results);
            passcount = int32_t(run.passed);
            if (after_filter) {
                shuffle_results(fresh);
                fresh.truncate(tickets);
            }
        }
        cut.restore();
        exactend = int32_t(matrix_exactend) + 1;
    }
    // The run is complete: only now does it replace the results.
    placed = {};
    for (int n = 1; n <= red_max; ++n)
        if (dmflag[size_t(n)] != 0 && placed[0] < 6)
            placed[size_t(++placed[0])] = uint8_t(n);
    store_results(*this, fresh);
    elapsed = platform::microseconds() - start;
    starttick = start;
    b_contfilter->setEnabled(true);
    page = 1;
    show_page();
    platform::set_panel_text(0, QStringLiteral("超强组号  筛选耗时") + QString::number(elapsed) +
                                    QStringLiteral("微秒  已得到符合条件的红号组有") + QString::number(resultcount) +
                                    QStringLiteral("个"));
    if (issue != 0)
        dm.return_to(recno, issue);
    take_snapshot();
}

void Tf_zh::b_contfilterClick()
{
    // Where the file refuses the removal (told once), the row stays as the file holds it and the
    // run goes on over the real draws.
    if (holds_prediction_row(dm) && clear_prediction_draw_before_run(dm)) {
        platform::show_message(prediction_message);
        return;
    }
    filter_conditions c;
    if (!freeze_conditions(*this, c))
        return;
    c.dancount = 0;
    for (int n = 1; n <= red_max; ++n)
        c.dancount += dmflag[size_t(n)] != 0 ? 1 : 0;
    const int32_t recno = dm.recno();
    const int32_t issue = dm.recordcount() > 0 && recno >= 1 ? dm.record(recno)[tdrawrec::issue] : 0;

    const run_status status;
    wait_notice wait(QStringLiteral("正在过滤中，请稍候."));
    const int64_t start = platform::microseconds();
    retest_outcome out;
    {
        glqh_cut cut = cut_guard();
        prepare_history(*this, c);
        platform::set_panel_text(0, QStringLiteral("超强组号   正在筛选中,请稍候"));
        const result_list old = stored_results(*this);
        const t_s_dm history = run_history();
        out = platform::off_gui_thread([&] { return run_retest(c, history, old, filter_thread_count()); });
        cut.restore();
    }
    dancount = uint8_t(c.dancount);
    placed = {};
    store_results(*this, out.results);
    passcount = int32_t(out.passed);
    retestpos = resultcount + 1;
    elapsed = platform::microseconds() - start;
    starttick = start;
    page = 1;
    show_page();
    platform::set_panel_text(0, QStringLiteral("超强组号  筛选耗时") + QString::number(elapsed) +
                                    QStringLiteral("微秒  已得到符合条件的红号组有") + QString::number(passcount) +
                                    QStringLiteral("个") + QStringLiteral("  系统保留的记录个数") +
                                    QString::number(resultcount));
    if (issue != 0)
        dm.return_to(recno, issue);
    take_snapshot();
}

// ---- generation modes ----------------------------------------------------------------------------

void Tf_zh::rb_cgzhClick()
{
    b_filter->setText(QStringLiteral("常规过滤"));
    b_xzsgl->setEnabled(false);
    me_jxzh->setEnabled(false);
    me_jxzh->clear();
    cb_xzjz->setEnabled(false);
}

void Tf_zh::rb_xzjzClick()
{
    b_xzsgl->setEnabled(true);
    b_xzsgl->setText(QStringLiteral("过滤后旋转"));
    cb_xzjz->setEnabled(true);
    b_filter->setText(QStringLiteral("旋转缩水"));
    me_jxzh->setEnabled(false);
    me_jxzh->clear();
}

void Tf_zh::rb_jxzhClick()
{
    me_jxzh->setEnabled(true);
    me_jxzh->setText(QStringLiteral("10"));
    b_filter->setText(QStringLiteral("机选组号"));
    cb_xzjz->setEnabled(false);
    b_xzsgl->setEnabled(true);
    b_xzsgl->setText(QStringLiteral("过滤后机选"));
}

// ---- the result page ------------------------------------------------------------------------------

void Tf_zh::show_page()
{
    platform::set_panel_text(0, QStringLiteral("超强组号  已得到符合条件的红号组有") + QString::number(resultcount) +
                                    QStringLiteral("个"));
    pagecount = page_count(resultcount);
    l_zh_pageinfo->setText(QStringLiteral("第") + QString::number(page) + QStringLiteral("页/ ") +
                           QString::number(pagecount) + QStringLiteral("页"));
    const int64_t first = int64_t(page - 1) * page_size;  // 0-based index of the first row's result
    const int64_t last = std::min<int64_t>(int64_t(page) * page_size, resultcount);
    // Page 0 (the tab before its first run) and a page beyond the list show the header only.
    const int rows = page < 1 ? 0 : int(std::max<int64_t>(0, last - first));
    platform::string_grid& g = *sg_zqresult;
    g.set_size(7, rows + 1);
    g.set_fixed_rows(1);
    static const QStringList header = {QStringLiteral("序号"),   QStringLiteral("红号一"), QStringLiteral("红号二"),
                                       QStringLiteral("红号三"), QStringLiteral("红号四"), QStringLiteral("红号五"),
                                       QStringLiteral("红号六")};
    g.set_row_texts(0, header);
    platform::canvas measure(1, 1);
    measure.font = g.cell_font();
    const int w = measure.text_width(QStringLiteral(" 红号一 "));
    for (int col = 1; col <= 6; ++col)
        g.set_col_width(col, w);
    g.set_col_width(0, std::max(w, measure.text_width(QStringLiteral(" 第3838380条 "))));
    // The page's texts are built from a table of the two-digit numbers, so a full page of
    // 10000 rows is filled in a few milliseconds.
    static const std::array<QString, 100> numbers = [] {
        std::array<QString, 100> t;
        for (int n = 0; n < 100; ++n)
            t[size_t(n)] = two_digits(n);
        return t;
    }();
    QStringList texts;
    for (int r = 0; r < rows; ++r) {
        const int64_t k = first + r;
        const tcombo& c = results[size_t(k + 1)];
        texts = {QStringLiteral("第") + QString::number(k + 1) + QStringLiteral("条"),
                 numbers[c[0] % 100], numbers[c[1] % 100], numbers[c[2] % 100],
                 numbers[c[3] % 100], numbers[c[4] % 100], numbers[c[5] % 100]};
        g.set_row_texts(r + 1, texts);
    }
    g.invalidate();
}

void Tf_zh::b_zh_firstpageClick()
{
    page = 1;
    show_page();
}

void Tf_zh::b_zh_priorpageClick()
{
    if (page > 1)
        --page;
    show_page();
}

void Tf_zh::b_zh_nextpageClick()
{
    if (page < pagecount)
        ++page;
    show_page();
}

void Tf_zh::b_zh_lastpageClick()
{
    page = resultcount > 0 ? std::max(1, pagecount) : 1;
    show_page();
}

void Tf_zh::b_resultMouseDown()
{
    pm_result->popup(b_result->mapToGlobal(QPoint(0, b_result->height())));
}

namespace {

// The combination typed into the number dialog, or a message and nothing when the six boxes do
// not hold six distinct numbers 1..red_max.
std::optional<tcombo> typed_combo(const Tf_xgzh& d)
{
    tcombo c{};
    auto refuse = [](QLineEdit* e) {
        platform::show_message(QStringLiteral("请输入六个1到%1之间互不相同的号码").arg(red_max));
        e->setFocus();
        e->selectAll();
        return std::nullopt;
    };
    for (int i = 0; i < 6; ++i) {
        int32_t v = 0;
        if (!platform::try_str_to_int(d.red_edit(i)->text().trimmed(), v) || v < 1 || v > red_max)
            return refuse(d.red_edit(i));
        c[size_t(i)] = uint8_t(v);
    }
    if (!valid_combo(c, red_max)) {
        int repeated = 1;  // the first box repeating a number before it
        while (repeated < 5 && std::find(c.begin(), c.begin() + repeated, c[size_t(repeated)]) == c.begin() + repeated)
            ++repeated;
        return refuse(d.red_edit(repeated));
    }
    return sorted_combo(c);
}

// The 0-based result of the selected grid row; -1, and the user told `missing`, when no result
// row is selected.
int64_t selected_result(const Tf_zh& f, const QString& missing)
{
    const int row = f.sg_zqresult->row();
    const int64_t k = row >= 1 && row < f.sg_zqresult->row_count() ? result_index(f.page, row) : -1;
    if (k >= 0 && k < f.resultcount)
        return k;
    platform::show_message(missing);
    return -1;
}

} // namespace

void Tf_zh::build_result_commands()
{
    pm_result = new QMenu(this);
    pm_result->setObjectName(QStringLiteral("pm_result"));
    struct command {
        QAction* Tf_zh::*member;
        const char* name;
        const char* caption;
        void (Tf_zh::*handler)();
    };
    static const command commands[] = {
        {&Tf_zh::N1, "N1", "保存组号", &Tf_zh::N1Click},
        {&Tf_zh::N2, "N2", "载入组号", &Tf_zh::N2Click},
        {&Tf_zh::n_clearpredict, "n_clearpredict", "清除预测区", &Tf_zh::n_clearpredictClick},
        {&Tf_zh::N5, "N5", "加到预测区", &Tf_zh::N5Click},
        {&Tf_zh::N6, "N6", "添加组号", &Tf_zh::N6Click},
        {&Tf_zh::N7, "N7", "删除组号", &Tf_zh::N7Click},
        {&Tf_zh::n_xgzh, "n_xgzh", "修改组号", &Tf_zh::n_xgzhClick},
        {&Tf_zh::N9, "N9", "打印投注结果", &Tf_zh::N9Click},
    };
    for (const command& c : commands) {
        QAction* a = pm_result->addAction(QString::fromUtf8(c.caption));
        a->setObjectName(QLatin1String(c.name));
        connect(a, &QAction::triggered, this, c.handler);
        this->*c.member = a;
    }
    connect(b_result, &QPushButton::pressed, this, &Tf_zh::b_resultMouseDown);
    sg_zqresult->set_row_select(true);
    sg_zqresult->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sg_zqresult, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pm_result->popup(sg_zqresult->viewport()->mapToGlobal(p)); });
    for (platform::string_grid* g : {sg_zqresult, sg_sqzh}) {
        g->set_default_drawing(false);
        g->on_draw_cell = [g](platform::canvas& cv, int col, int row, const QRect& rect, unsigned state) {
            paint_zh_cell(cv, *g, col, row, rect, state);
        };
    }

    connect(b_filter, &QPushButton::clicked, this, [this] { b_filterClick(b_filter); });
    connect(b_xzsgl, &QPushButton::clicked, this, [this] { b_filterClick(b_xzsgl); });
    connect(b_contfilter, &QPushButton::clicked, this, &Tf_zh::b_contfilterClick);
    connect(rb_cgzh, &QRadioButton::clicked, this, &Tf_zh::rb_cgzhClick);
    connect(rb_xzjz, &QRadioButton::clicked, this, &Tf_zh::rb_xzjzClick);
    connect(rb_jxzh, &QRadioButton::clicked, this, &Tf_zh::rb_jxzhClick);
    connect(b_zh_firstpage, &QPushButton::clicked, this, &Tf_zh::b_zh_firstpageClick);
    connect(b_zh_priorpage, &QPushButton::clicked, this, &Tf_zh::b_zh_priorpageClick);
    connect(b_zh_nextpage, &QPushButton::clicked, this, &Tf_zh::b_zh_nextpageClick);
    connect(b_zh_lastpage, &QPushButton::clicked, this, &Tf_zh::b_zh_lastpageClick);
}

// ---- result-list commands -----------------------------------------------------------------------

void Tf_zh::N1Click()
{
    QString name = platform::save_file_dialog(QStringLiteral("组号结果文件 (*.txt)"), QStringLiteral("保存组号结果"));
    if (name.isEmpty())
        return;
    if (!name.contains(QStringLiteral(".txt")))
        name += QStringLiteral(".txt");
    if (const platform::save_result r = platform::save_export(name, combination_list_bytes(stored_results(*this))); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + name + QStringLiteral("”"),
                                      QStringLiteral("组号结果没有保存"), QStringLiteral("再保存一次")},
                                     name, r);
    show_page();
}

void Tf_zh::N2Click()
{
    const QString name =
        platform::open_file_dialog(QStringLiteral("组号结果文件 (*.txt)"), QStringLiteral(" 打开组号结果存储文件"));
    if (name.isEmpty())
        return;
    QByteArray bytes;
    if (!platform::read_file(name, bytes, platform::list_file_max_bytes)) {
        platform::show_message(QStringLiteral("无法读取文件") + name);
        return;
    }
    result_list loaded;
    QString message;
    if (!parse_combination_list(bytes, red_max, loaded, message)) {
        platform::show_message(message);
        return;
    }
    // The codes of a loaded list say nothing yet: the re-test gives them.
    store_results(*this, loaded);
    platform::set_panel_text(0, QStringLiteral("超强组号  已得到符合条件的红号组有") + QString::number(resultcount) +
                                    QStringLiteral("个"));
    page = 1;
    show_page();
    b_contfilter->setEnabled(true);
}

// Every open window follows the row itself: its writer tells them.
void Tf_zh::n_clearpredictClick() { clear_prediction_draw(dm); }

void Tf_zh::N5Click()
{
    const bool from_list = platform::ask_yes_no(
        QStringLiteral("如果想将上面列表中选中的号码组加到预测区，请选“是”;如果想手工输入号码组，请选“否”"),
        QStringLiteral("选择"));
    if (!from_list) {
        platform::enter_draw(9999999, QStringLiteral("添加到预测区"));
        show_page();
        return;
    }
    const int64_t k = selected_result(*this, QStringLiteral("请先在上边的列表中选择一组号码"));
    if (k < 0)
        return;
    const tcombo& c = results[size_t(k + 1)];
    // A refused save was told and left the store as the file holds it: the page shows nothing new.
    if (!put_prediction_draw({c[0], c[1], c[2], c[3], c[4], c[5]}, dm))
        return;
    show_page();
}

void Tf_zh::N6Click()
{
    Tf_xgzh& d = *f_xgzh;
    for (int i = 0; i < 6; ++i)
        d.red_edit(i)->clear();
    d.me_red7->clear();
    d.me_blue->clear();
    d.setWindowTitle(QStringLiteral("添加组号"));
    const std::optional<tcombo> c = platform::ask_modal(d, [&d] { return typed_combo(d); });
    if (!c || resultcount >= tzh_state::result_room)
        return;
    ++resultcount;
    results[size_t(resultcount)] = *c;
    codes[size_t(resultcount)] = 0;
    show_page();
}

void Tf_zh::N7Click()
{
    const int64_t k = selected_result(*this, QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));
    if (k < 0)
        return;
    std::copy(results.get() + k + 2, results.get() + resultcount + 1, results.get() + k + 1);
    std::copy(codes.get() + k + 2, codes.get() + resultcount + 1, codes.get() + k + 1);
    --resultcount;
    show_page();
}

void Tf_zh::n_xgzhClick()
{
    const int64_t k = selected_result(*this, QStringLiteral("请先在上边的列表中选择一组需要修改的号码"));
    if (k < 0)
        return;
    Tf_xgzh& d = *f_xgzh;
    for (int i = 0; i < 6; ++i)
        d.red_edit(i)->setText(QString::number(results[size_t(k + 1)][size_t(i)]));
    d.me_blue->clear();
    d.setWindowTitle(QStringLiteral("修改组号"));
    const std::optional<tcombo> c = platform::ask_modal(d, [&d] { return typed_combo(d); });
    if (!c)
        return;
    results[size_t(k + 1)] = *c;
    show_page();
}

void Tf_zh::N9Click()
{
    const QString path = exe_dir + QStringLiteral("temppadnote.txt");
    if (const platform::save_result r = platform::save_export_text(path, print_file_text(stored_results(*this))); !r.ok()) {
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("要打印的组号没有写入，也没有打开"), QStringLiteral("再打印一次")},
                                     path, r);
        return;
    }
    platform::show_file(path);
}
