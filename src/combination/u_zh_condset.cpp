// The condition sets of the red panel on the combination tab: saving and loading ".zh" files, the
// snapshot ring of the runs, the menu 过滤操作 and its commands, the condition report and the
// check against a drawn result. The file format, the report and the check are in condset_file.h
// and condset_report.h; this unit turns the panel's controls into their panel and back.
#include "combination/u_zh.h"

#include "combination/condset_report.h"
#include "combination/u_condchoice.h"
#include "combination/u_groupfilter.h"
#include "combination/u_qh.h"
#include "core/combination_stats.h"
#include "core/condition_state.h"
#include "core/formatting.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/typed_input.h"
#include "platform/files.h"
#include "platform/platform_error.h"
#include "platform/shell.h"
#include "platform/write_refusal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString condset_filter = QStringLiteral("主区过滤条件格式文件(*.zh)");

// The folder ends in a slash because file names are appended to it directly; exe_dir must end in
// one for the same reason.
QString save_folder() { return exe_dir + QStringLiteral("save/"); }
QString regular_file() { return save_folder() + QStringLiteral("cgset.zh"); }
QString exit_file() { return exe_dir + QStringLiteral("exitset.zh"); }
QString report_file() { return exe_dir + QStringLiteral("database/showcond.txt"); }

// A tseqlist keeps its values from index 1, so slot 0 is skipped: a count of 3 copies items[1] to
// items[3]. An empty list gives an empty vector.
std::vector<int32_t> values_of(const tseqlist& l)
{
    return {l.items.begin() + 1, l.items.begin() + 1 + l.count()};
}

// Replaces the content rather than adding to it, and keeps the order of `values`.
void fill_list(tseqlist& l, const std::vector<int32_t>& values)
{
    l.clear();
    for (int32_t v : values)
        l.add(v);
}

// The range boxes of slot 35 or 36: from, to.
std::pair<QLineEdit*, QLineEdit*> range_boxes(const Tf_zh& f, int32_t slot)
{
    // A slot other than 35 yields the second pair, so callers pass just 35 or 36.
    return slot == 35 ? std::pair{f.me_bzcfrom, f.me_bzcto} : std::pair{f.me_lsxsfrom, f.me_lsxsto};
}

// Everything but the numbers typed into range and total-tolerance boxes, which the save and
// the check convert each in its own way.
condset::panel capture(const Tf_zh& f)
{
    condset::panel p;
    for (const cond_row& row : cond_row_table()) {
        const Tf_zh::std_row_widgets& w = f.std_rows[size_t(row.slot)];
        condset::row_state& s = p.rows[size_t(row.slot)];
        s.enabled = w.box->isChecked();
        s.rc = w.rc->isChecked();
        // Range rows own no value list. Their bounds stay at the defaults of the panel until the
        // caller converts the box texts.
        if (!row.is_range())
            s.values = values_of(condlists[row.list]);
    }
    p.selfzb_on = f.cb_selfzb->isChecked();
    // Entries are captured whether or not their master box is checked, and the switch is stored
    // beside them. The nodes count from 1.
    for (int32_t i = 1; i <= selfzb.count; ++i) {
        const tselfzbnode& n = selfzb.nodes[size_t(i)];
        // The initialiser is positional: formula, members, values, tolerance, onlyone. The three
        // kinds of entry share this type and leave the parts they do not use empty or false, so
        // reordering its fields would break the three calls.
        p.selfzb.push_back({n.gs, {}, values_of(*n.qz), n.rc != 0, false});
    }
    p.selfcond_on = f.cb_selfcond->isChecked();
    for (int32_t i = 1; i <= selfcond.count; ++i) {
        const tselfcondnode& n = selfcond.nodes[size_t(i)];
        p.selfcond.push_back({{}, {n.hm.begin(), n.hm.begin() + n.count}, values_of(*n.qz), n.rc != 0, false});
    }
    p.wsset_on = f.cb_wsset->isChecked();
    for (int32_t i = 1; i <= wsset.count; ++i) {
        const twssetnode& n = wsset.nodes[size_t(i)];
        p.wsset.push_back({{}, {n.ws.begin(), n.ws.begin() + n.count}, values_of(*n.qz), n.rc != 0, n.onlyone == 1});
    }
    // The loop is held to both limits: red_max is the size of the current type's pool, main_room
    // the room in the panel.
    for (int32_t n = 1; n <= red_max && n <= condset::main_room; ++n) {
        p.kx[size_t(n)] = f.kxflag[size_t(n)] != 0;
        p.dm[size_t(n)] = f.dmflag[size_t(n)] != 0;
    }
    p.nothistory = f.cb_nothistory->isChecked();
    p.notequaldist = f.cb_notequaldist->isChecked();
    p.specnext = f.cb_specnext->isChecked();
    p.rcnumlimit = f.cb_rcnumlimit->isChecked();
    return p;
}

// The whole number of a box's text, or the conversion message in `why`.
bool whole_number(const QString& text, int32_t& out, QString& why)
{
    // Turns the conversion exception into a message for the caller. On failure `out` keeps its old
    // value, because the assignment is not reached.
    try {
        out = platform::str_to_int(text);
        return true;
    } catch (const platform::platform_error& e) {
        why = e.message();
        return false;
    }
}

QString numbers_line(const std::array<int32_t, tzh_state::main_room + 1>& flags)
{
    // Lists the flagged numbers in ascending order, two spaces after each one, the last included.
    // With no flag set the text is empty.
    QString s;
    for (int32_t n = 1; n <= red_max; ++n)
        if (flags[size_t(n)] != 0)
            s += inttostr2(n) + QStringLiteral("  ");
    return s;
}

// Puts the store back on a remembered draw on every way out of a command.
class cursor_back {
public:
    // Issue 0 stands for "no current draw": the field is read only when the store has rows and the
    // cursor is on one.
    cursor_back() : recno_(dm.recno()), issue_(dm.isempty() || recno_ < 1 ? 0 : dm.fieldvalue(tdrawrec::issue)) {}
    ~cursor_back()
    {
        // Does nothing if the store was empty at the start and still is. With rows present it
        // returns even when no issue was remembered.
        if (issue_ != 0 || !dm.isempty())
            dm.return_to(recno_, issue_);
    }
    // Not copyable, because a copy's destructor would move the cursor a second time.
    cursor_back(const cursor_back&) = delete;
    cursor_back& operator=(const cursor_back&) = delete;

private:
    // Must stay declared before issue_: members are initialised in declaration order, and the
    // initialiser of issue_ reads recno_.
    int32_t recno_;
    int32_t issue_;
};

// Shared by the report and the check, which overwrite the same file. The file is opened only after
// a successful write, so the user is not shown an older report as if it were the new one.
void write_and_open_report(const QString& text)
{
    const QString path = report_file();
    QDir().mkpath(exe_dir + QStringLiteral("database"));
    if (const platform::save_result r = platform::save_export_text(path, text); !r.ok()) {
        platform::show_write_refusal({QStringLiteral("无法写入条件报告“") + path + QStringLiteral("”"),
                                      QStringLiteral("条件报告没有写入，也没有打开"), QStringLiteral("再做一次这个操作")},
                                     path, r);
        return;
    }
    platform::show_file(path);
}

condset::report_input report_of(const Tf_zh& f, const condset::panel& p)
{
    condset::report_input in;
    // The input keeps a pointer to the caller's panel, so `p` must outlive the returned value;
    // both callers hold it in a local variable, not a temporary.
    in.p = &p;
    for (int32_t slot : {35, 36}) {
        const auto [from, to] = range_boxes(f, slot);
        // The bounds go in as typed text, slot 35 at index 0 and slot 36 at index 1. Nothing is
        // converted, so a blank or odd text does not stop the report.
        in.from[size_t(slot - 35)] = from->text().trimmed();
        in.to[size_t(slot - 35)] = to->text().trimmed();
    }
    in.rc_from = f.combo_rcnum_from->currentText();
    in.rc_to = f.combo_rcnum_to->currentText();
    in.red_max = red_max;
    return in;
}

} // namespace

// ---- the file ----

QString Tf_zh::save_glcond(const QString& filename, const platform::write_words& words)
{
    // The panel is captured first, then the typed numbers are converted, and only then are the
    // records built and written. A text that fails to convert returns before condrecs or the file
    // is touched.
    condset::panel p = capture(*this);
    platform::write_words named = words;
    if (named.unsaved.isEmpty())
        named.unsaved = QStringLiteral("过滤条件没有保存");
    QString why;
    for (int32_t slot : {35, 36}) {
        condset::row_state& s = p.rows[size_t(slot)];
        const auto [from, to] = range_boxes(*this, slot);
        // Bounds are converted just for a checked row, so blank boxes of an unchecked one do not
        // block saving. The && stops at the first bad text, and `why` describes that one.
        if (s.enabled && !(whole_number(from->text(), s.lo, why) && whole_number(to->text(), s.hi, why)))
            return named.unsaved + QStringLiteral("：") + why;
    }
    // Unlike the range bounds, these two are converted even when the total-tolerance box is off,
    // so they must hold whole numbers for every save.
    if (!whole_number(combo_rcnum_from->currentText(), p.rc_from, why) ||
        !whole_number(combo_rcnum_to->currentText(), p.rc_to, why))
        return named.unsaved + QStringLiteral("：") + why;
    // condrecs is shared with load_glcond and is rebuilt here before the write, so it holds the
    // new panel even if the file is refused.
    condset::write_panel(condrecs, p, red_max);
    const QString path = condset::complete_name(filename);
    const platform::save_result saved = platform::save_export(path, condrecs.bytes());
    if (saved.ok())
        return QString();
    named.subject = QStringLiteral("无法保存过滤条件文件“") + path + QStringLiteral("”");
    return platform::write_refusal_text(named, path, saved);
}

bool Tf_zh::load_glcond(const QString& filename)
{
    condset::panel p;
    // The file is read into the local panel `p`, and a non-empty answer is the reason for refusal.
    // The controls are untouched up to this point, which is what lets a bad file leave them alone.
    if (const QString why = condset::load_file(filename, condrecs, p, red_max); !why.isEmpty()) {
        platform::show_message(why);
        return false;
    }
    // Must come before the rows are set: the loop below skips disabled rows and relies on the
    // reset for their state.
    reset_conds();
    lb_selfcond->clear();
    for (const cond_row& row : cond_row_table()) {
        const condset::row_state& s = p.rows[size_t(row.slot)];
        const std_row_widgets& w = std_rows[size_t(row.slot)];
        if (!s.enabled)
            continue;
        // setChecked does not emit clicked, so the row's click handler is called by hand below. It
        // runs before the values are put in, so that nothing it sets replaces the loaded ones.
        w.box->setChecked(true);
        if (row.is_range()) {
            row.slot == 35 ? cb_bzcClick() : cb_lsxsClick();
            const auto [from, to] = range_boxes(*this, row.slot);
            from->setText(QString::number(s.lo));
            to->setText(QString::number(s.hi));
        } else {
            cb_rowClick(row.slot);
            fill_list(condlists[row.list], s.values);
            // The text is derived from the list just filled, keeping the two in step; the cursor
            // goes to the start so that a long text shows its beginning.
            w.edit->setText(row_value_text(condlists[row.list]));
            w.edit->setCursorPosition(0);
        }
        w.rc->setChecked(s.rc);
    }

    cb_selfzb->setChecked(p.selfzb_on);
    cb_selfzbClick();
    // These entries are restored even with the master box off, unlike the two kinds further down.
    // Each one is stored at ++count, so the first lands in nodes[1], and the list line is added in
    // the same step to keep list row i on nodes[i + 1].
    for (const condset::entry_state& e : p.selfzb) {
        tselfzbnode& n = selfzb.nodes[size_t(++selfzb.count)];
        n.gs = e.gs;
        n.rc = e.rc ? 1 : 0;
        fill_list(*n.qz, e.values);
        lb_selfzb->addItem(condset::selfzb_read_line(e));
    }

    for (int32_t n = 1; n <= red_max && n <= condset::main_room; ++n) {
        // A set flag is stored as -1 and a clear one as 0; capture tests for non-zero.
        kxflag[size_t(n)] = p.kx[size_t(n)] ? -1 : 0;
        dmflag[size_t(n)] = p.dm[size_t(n)] ? -1 : 0;
    }
    m_zqkxhm->setPlainText(numbers_line(kxflag));
    m_zqkxhm->moveCursor(QTextCursor::Start);
    m_zqkxhm->setFocus();
    m_zqdm->setPlainText(numbers_line(dmflag));

    cb_nothistory->setChecked(p.nothistory);
    cb_notequaldist->setChecked(p.notequaldist);
    cb_specnext->setChecked(p.specnext);
    cb_rcnumlimit->setChecked(p.rcnumlimit);
    cb_rcnumlimitClick();
    platform::set_value(combo_rcnum_from, QString::number(p.rc_from));
    platform::set_value(combo_rcnum_to, QString::number(p.rc_to));

    // Entries go on the panel only when their master box was saved as checked; otherwise the state
    // after the reset stands. The handler runs before the entries are added.
    if (p.selfcond_on) {
        cb_selfcond->setChecked(true);
        cb_selfcondClick();
        for (const condset::entry_state& e : p.selfcond) {
            tselfcondnode& n = selfcond.nodes[size_t(++selfcond.count)];
            // The member count is kept in one byte, and the copy below does not check room, so
            // `members` must fit in `hm`.
            n.count = uint8_t(e.members.size());
            std::copy(e.members.begin(), e.members.end(), n.hm.begin());
            n.rc = e.rc ? 1 : 0;
            fill_list(*n.qz, e.values);
            lb_selfcond->addItem(condset::selfcond_read_line(e));
        }
    }
    if (p.wsset_on) {
        cb_wsset->setChecked(true);
        cb_wssetClick();
        for (const condset::entry_state& e : p.wsset) {
            twssetnode& n = wsset.nodes[size_t(++wsset.count)];
            n.count = uint8_t(e.members.size());
            std::copy(e.members.begin(), e.members.end(), n.ws.begin());
            n.rc = e.rc ? 1 : 0;
            n.onlyone = e.onlyone ? 1 : 0;
            fill_list(*n.qz, e.values);
            lb_wsset->addItem(condset::wsset_read_line(e));
        }
    }
    return true;
}

void Tf_zh::take_snapshot()
{
    // The ring moves on first, and `cur` then names the slot to write. With snapshot_count slots
    // in use, an older snapshot is overwritten in time.
    snapshots.push();
    if (const QString why = save_glcond(snapshot_file(snapshots.cur),
                                        {QString(), QStringLiteral("这次过滤用的条件没有保存以供恢复"), QStringLiteral("再过滤一次")});
        !why.isEmpty())
        platform::show_warning(why);
}

// ---- the menu 过滤操作 ----

void Tf_zh::build_condset_commands()
{
    // The menu is built from a table: each item names the Tf_zh field that receives its action and
    // the handler it triggers. Table order is menu order.
    pm_gl = new QMenu(this);
    pm_gl->setObjectName(QStringLiteral("pm_gl"));
    struct item {
        QAction* Tf_zh::*member;
        const char* name;
        const char* caption;
        void (Tf_zh::*handler)();
        bool in_submenu;
    };
    const item items[] = {
        {&Tf_zh::N4, "N4", "重置", &Tf_zh::N4Click, false},
        {&Tf_zh::N8, "N8", "保存条件", &Tf_zh::N8Click, false},
        {&Tf_zh::N10, "N10", "载入条件", &Tf_zh::N10Click, false},
        {&Tf_zh::N11, "N11", "显示条件", &Tf_zh::N11Click, false},
        {&Tf_zh::N14, "N14", "载入常规过滤条件", &Tf_zh::N14Click, true},
        {&Tf_zh::N15, "N15", "覆盖常规过滤条件", &Tf_zh::N15Click, true},
        {nullptr, "N16", "-", nullptr, true},
        {&Tf_zh::N17, "N17", "载入上次退出前的过滤条件", &Tf_zh::N17Click, true},
        {&Tf_zh::N18, "N18", "恢复上一次过滤条件", &Tf_zh::N18Click, true},
        {&Tf_zh::N13, "N13", "条件对错", &Tf_zh::N13Click, false},
        {&Tf_zh::N3, "N3", "批量过滤", &Tf_zh::N3Click, false},
    };
    // Null marks the submenu as not yet made. The first submenu item creates it, which places it
    // after N11, and the later ones reuse it.
    N12 = nullptr;
    for (const item& i : items) {
        if (i.in_submenu && !N12) {
            N12 = pm_gl->addMenu(QStringLiteral("恢复操作"));
            N12->setObjectName(QStringLiteral("N12"));
        }
        QMenu* menu = i.in_submenu ? N12 : pm_gl;
        // An item without a field is the separator; it has no handler to connect either.
        if (!i.member) {
            menu->addSeparator()->setObjectName(QString::fromLatin1(i.name));
            continue;
        }
        QAction* a = menu->addAction(QString::fromUtf8(i.caption));
        a->setObjectName(QString::fromLatin1(i.name));
        connect(a, &QAction::triggered, this, i.handler);
        this->*i.member = a;
    }
    // Connected to pressed, not clicked, so the menu opens as the mouse button goes down.
    connect(b_gl, &QPushButton::pressed, this, &Tf_zh::b_glMouseDown);
}

void Tf_zh::b_glMouseDown() { pm_gl->popup(b_gl->mapToGlobal(QPoint(0, b_gl->height()))); }

void Tf_zh::N4Click() { reset_conds(); }

void Tf_zh::N8Click()
{
    const QString name = platform::save_file_dialog(condset_filter, QStringLiteral("保存主区过滤条件"), save_folder());
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    if (const QString why = save_glcond(name, {QString(), QStringLiteral("过滤条件没有保存"), QStringLiteral("再保存一次条件")});
        !why.isEmpty())
        platform::show_warning(why);
}

void Tf_zh::N10Click()
{
    const QString name = platform::open_file_dialog(condset_filter, QStringLiteral(" 打开主区过滤条件存储文件"), save_folder());
    // The result can be ignored, since load_glcond tells the user itself when a file is refused.
    if (!name.isEmpty())
        load_glcond(name);
}

void Tf_zh::N14Click()
{
    // This moves the working directory of the whole process and does not put it back. It happens
    // even when the regular file does not exist.
    QDir::setCurrent(save_folder());
    if (QFile::exists(regular_file()))
        load_glcond(regular_file());
    else
        platform::show_message(QStringLiteral("常规过滤条件的文件不存在，请先设置好常用的过滤条件，再覆盖常规过滤条件"));
}

void Tf_zh::N15Click()
{
    // Without the folder there is nowhere the regular set belongs; nothing is written.
    if (!QDir(save_folder()).exists())
        return;
    if (const QString why = save_glcond(regular_file(), {QString(), QStringLiteral("常规过滤条件没有保存"),
                                                          QStringLiteral("再覆盖一次常规过滤条件")});
        !why.isEmpty())
        platform::show_warning(why);
}

void Tf_zh::N17Click()
{
    if (QFile::exists(exit_file()))
        load_glcond(exit_file());
    else
        platform::show_message(QStringLiteral("你是第一次使用，上次退出前的过滤条件的文件并不存在"));
}

void Tf_zh::N18Click()
{
    if (snapshots.isempty()) {
        platform::show_message(QStringLiteral("没有过滤条件可供恢复"));
        return;
    }
    QDir::setCurrent(exe_dir);
    // The step back comes before `cur` is read, and the test above ensures there is something to
    // step back from. The position has moved even if the file then turns out to be missing.
    snapshots.back();
    const QString name = snapshot_file(snapshots.cur);
    if (QFile::exists(name))
        load_glcond(name);
    else
        platform::show_message(QStringLiteral("恢复上一次过滤条件的相关文件不存在"));
}

void Tf_zh::N3Click()
{
    if (!f_groupfilter || !platform::show_modal(*f_groupfilter))
        return;
    for (int i = 0; i < f_groupfilter->lb_cond->count(); ++i) {
        const QString name = f_groupfilter->lb_cond->item(i)->text();
        // A missing file is skipped silently, a refused one after the message from load_glcond.
        // Each successful load replaces the whole panel, so after the batch it shows the last set
        // loaded.
        if (!QFile::exists(name) || !load_glcond(name))
            continue;
        // The first line is a full run, every later one narrows the results of the one before.
        if (i == 0)
            b_filterClick(b_filter);
        else
            b_contfilterClick();
    }
    platform::show_message(QStringLiteral("批量过滤完毕"));
}

bool Tf_zh::show_cond_line(uint8_t mode, bool right) { return condset::show_cond_line(mode, right); }

// ---- the report and the check ----

void Tf_zh::N11Click()
{
    // The null pointer in place of draw facts asks for the conditions alone, with no check against
    // a draw. Neither the store nor its cursor is used by this command itself.
    const condset::panel p = capture(*this);
    write_and_open_report(condset::report_text(condset::report_lines(report_of(*this, p), nullptr)));
}

// Checks the panel against one drawn issue: the issue is asked for, the bounds are converted, the
// draw is looked up and its values gathered, and the report is written from both.
void Tf_zh::N13Click()
{
    if (dm.isempty()) {
        platform::show_message(QStringLiteral("没有开奖数据，无法检验条件对错"));
        return;
    }
    // The issue is read before the dialog closes: a text that is no number keeps it open as typed.
    int32_t issue = 0;
    if (!f_qh || !f_condchoice || !platform::show_modal(*f_qh, [&issue] { return platform::typed_number(f_qh->cb_qh, issue); }))
        return;

    const condset::panel p = capture(*this);
    condset::draw_facts d;
    // The bounds of a checked range row are needed before anything is written.
    for (int32_t slot : {35, 36}) {
        // The bounds of an unchecked row are left unset and its boxes may be blank.
        if (!p.rows[size_t(slot)].enabled)
            continue;
        const auto [from, to] = range_boxes(*this, slot);
        const size_t k = size_t(slot - 35);
        if (!platform::try_str_to_int(from->text().trimmed(), d.lo[k]) ||
            !platform::try_str_to_int(to->text().trimmed(), d.hi[k])) {
            platform::show_message(slot == 35 ? QStringLiteral("标准差还未确定范围") : QStringLiteral("离散系数还未确定范围"));
            return;
        }
    }

    // Declared before the lookup, so the cursor returns both when the issue is not found and after
    // the report is written.
    const cursor_back back;
    // setkey, the issue value and gotokey form one lookup and must stay in this order. What
    // follows reads the store at the draw found.
    dm.setkey();
    dm.setfieldvalue(tdrawrec::issue, issue);
    if (!dm.gotokey()) {
        platform::show_message(QStringLiteral("第") + QString::number(issue) + QStringLiteral("期的开奖数据不存在"));
        return;
    }
    const six_numbers six = current_numbers(dm);
    // Relies on the six red fields following one another from red1, so field red1 + i fills r[i].
    for (int i = 0; i < 6; ++i)
        d.r[size_t(i)] = dm.fieldvalue(tdrawrec::red1 + i);
    mean_sd(d.mean, d.sd, six);
    // The marker tells a row without a value from a row whose value is really 0. Checked list rows
    // then overwrite it.
    d.values.fill(no_row_value);
    for (const cond_row& row : cond_row_table())
        if (!row.is_range() && p.rows[size_t(row.slot)].enabled)
            d.values[size_t(row.slot)] = row_value(row.slot, dm);
    if (p.selfzb_on)
        for (const condset::entry_state& e : p.selfzb) {
            int32_t value = 0;
            // A value is added for every entry, 0 if the calculation leaves it unset, so that
            // formula_values[i] stays matched to p.selfzb[i].
            main_gs.calc(e.gs.trimmed(), value, dm);
            d.formula_values.push_back(value);
        }

    // Cancelling this dialog does not cancel the report: it is written with mode 0.
    const uint8_t mode = platform::show_modal(*f_condchoice) ? f_condchoice->mode() : 0;
    write_and_open_report(condset::report_text(condset::report_lines(report_of(*this, p), &d), mode));
}
