/*
 * Lets the user pick a built-in indicator, a saved one or a typed formula, turns it into one value
 * per draw and opens the analysis window on the result. The lists and edits just prepare texts;
 * b_okClick gives the chosen one to fill_zb_column, which writes the values into the shared store,
 * and then passes the range to open_zbpxz. That order matters, since the window works on what the
 * store holds. Edits of the saved list run through change_saved_list, which keeps list and file in
 * step.
 */
#include "indicators/u_zbpx.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/catalogue.h"
#include "indicators/list_selection.h"
#include "indicators/u_addselfzb.h"
#include "indicators/u_fzsr.h"
#include "indicators/u_zbpxz.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/host.h"
#include "platform/typed_range.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <vector>

Tf_zbpx* f_zbpx = nullptr;

namespace {

// Codes line up with their names only in a fixed-pitch face.
QFont list_font()
{
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("WenQuanYi Micro Hei Mono")});
    // When neither family is installed, the hint makes Qt prefer another fixed-pitch face, so the
    // columns still line up.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSize(9);
    return f;
}

} // namespace

QFont catalogue_list_font() { return list_font(); }

Tf_zbpx::Tf_zbpx(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbpx"));
    setWindowTitle(QStringLiteral("指标管理"));

    rb_yyzb = named(new QRadioButton(QStringLiteral("选择系统已有指标"), this), "rb_yyzb");
    // Checked before the toggled signals are connected, so rb_yyzbClick does not run here; that is
    // why e_selfzb and b_fzsr are disabled by hand further down.
    rb_yyzb->setChecked(true);
    e_yyzb = named(new QLineEdit(QStringLiteral("z_num1"), this), "e_yyzb");
    e_yyzb->setReadOnly(true);

    pagecontrol1 = named(new QTabWidget(this), "pagecontrol1");
    // Indexed by the integer value of d.series, so this order must follow that enumeration. The
    // order of the tabs comes from catalogue_series_defs() instead.
    QListWidget** catalogue_lists[] = {&lb_cgxl, &lb_hzxl, &lb_zfxl, &lb_ylxl, &lb_ylzf, &lb_xhxc};
    for (const catalogue_series_def& d : catalogue_series_defs()) {
        auto* lb = named(new QListWidget, d.list_name);
        lb->addItems(item_texts(catalogue(d.series)));
        *catalogue_lists[int(d.series)] = lb;
        pagecontrol1->addTab(lb, QString::fromUtf8(d.caption));
    }
    auto* saved_page = new QWidget;
    lb_save = named(new QListWidget(saved_page), "lb_save");
    lb_save->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    b_add = named(new QPushButton(QStringLiteral("添加"), saved_page), "b_add");
    b_delete = named(new QPushButton(QStringLiteral("删除"), saved_page), "b_delete");
    b_mod = named(new QPushButton(QStringLiteral("修改"), saved_page), "b_mod");
    {
        auto* l = new QVBoxLayout(saved_page);
        l->addWidget(lb_save, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (QPushButton* b : {b_add, b_delete, b_mod})
            row->addWidget(b);
        l->addLayout(row);
    }
    pagecontrol1->addTab(saved_page, QStringLiteral("已保存的自定义指标"));
    // Needs all seven pointers set, as lists() just copies the members. The saved list gets the
    // same handlers as the catalogue ones, so a saved formula is picked in the same way.
    for (QListWidget* lb : lists()) {
        lb->setFont(list_font());
        connect(lb, &QListWidget::itemClicked, this, [this, lb] { lb_cgxlDblClick(lb); });
        // A double click runs the handler again after the single click; the second run sets the
        // same texts, so it does no harm.
        connect(lb, &QListWidget::itemDoubleClicked, this, [this, lb] { lb_cgxlDblClick(lb); });
    }

    rb_selfzb = named(new QRadioButton(QStringLiteral("自定义指标(公式)"), this), "rb_selfzb");
    e_selfzb = named(new QLineEdit(this), "e_selfzb");
    e_selfzb->setEnabled(false);
    b_fzsr = named(new QPushButton(QStringLiteral(" 辅助输入"), this), "b_fzsr");
    b_fzsr->setEnabled(false);

    auto* settings = named(new QGroupBox(QStringLiteral("指标设置："), this), "gb_zbsz");
    e_zbmm = named(new QLineEdit(QStringLiteral("红号一"), settings), "e_zbmm");
    // Three digit places, blanks allowed: a bound such as "1 2" is refused when it is converted.
    const auto bound_edit = [settings](const char* name) {
        auto* e = named(new QLineEdit(settings), name);
        // Three places limit a bound to 0 to 999; the pattern has no minus sign, so a negative
        // bound cannot be typed.
        e->setMaxLength(3);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), e));
        e->setFixedWidth(50);
        return e;
    };
    me_zbqzfrom = bound_edit("me_zbqzfrom");
    me_zbqzto = bound_edit("me_zbqzto");
    {
        auto* g = new QGridLayout(settings);
        g->addWidget(new QLabel(QStringLiteral("指标命名："), settings), 0, 0);
        g->addWidget(e_zbmm, 0, 1, 1, 3);
        g->addWidget(me_zbqzfrom, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("<=指标取值范围<="), settings), 1, 2);
        g->addWidget(me_zbqzto, 1, 3);
        g->setColumnStretch(4, 1);
    }

    b_ok = named(new QPushButton(QStringLiteral("开始剖析"), this), "b_ok");
    b_cancel = named(new QPushButton(QStringLiteral("取消"), this), "b_cancel");

    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("待分析的指标："), this));
    auto* top = new QHBoxLayout;
    top->addWidget(rb_yyzb);
    top->addWidget(e_yyzb, 1);
    main->addLayout(top);
    main->addWidget(new QLabel(QStringLiteral("请在下面列表中选择："), this));
    main->addWidget(pagecontrol1, 1);
    auto* self = new QHBoxLayout;
    self->addWidget(rb_selfzb);
    self->addWidget(e_selfzb, 1);
    self->addWidget(b_fzsr);
    main->addLayout(self);
    main->addWidget(settings);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    main->addLayout(buttons);

    // A check set by another screen switches the edits too, as a click does.
    connect(rb_yyzb, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rb_yyzbClick();
    });
    // The two radio buttons share a parent and exclude each other, so one switch toggles both.
    // Acting only on the one that comes on runs rb_yyzbClick once per switch.
    connect(rb_selfzb, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rb_yyzbClick();
    });
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbpx::b_okClick);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_zbpx::b_cancelClick);
    connect(b_fzsr, &QPushButton::clicked, this, &Tf_zbpx::b_fzsrClick);
    connect(b_add, &QPushButton::clicked, this, &Tf_zbpx::b_addClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_zbpx::b_deleteClick);
    connect(b_mod, &QPushButton::clicked, this, &Tf_zbpx::b_modClick);

    QStringList saved;
    // A failed read with an empty reason leaves the list empty without a message; the user is told
    // only when unread_reason() gives one.
    if (read_selfzb_file(selfzb_path(), saved)) {
        lb_save->clear();
        lb_save->addItems(saved);
    } else if (const QString why = platform::unread_reason(selfzb_path()); !why.isEmpty()) {
        platform::show_message(platform::unreadable_file_text(selfzb_path(), why));
    }
}

std::array<QListWidget*, 7> Tf_zbpx::lists() const
{
    return {lb_cgxl, lb_hzxl, lb_zfxl, lb_ylxl, lb_ylzf, lb_xhxc, lb_save};
}

void Tf_zbpx::FormShow() { pagecontrol1->setCurrentIndex(0); }

// Copies the clicked line's code and name into the edits. Both bounds are cleared so that a range
// typed for the previous indicator is not applied to this one; left blank, they make b_okClick use
// the observed range.
void Tf_zbpx::lb_cgxlDblClick(QListWidget* list)
{
    const int row = selected_row(list);
    // A negative row means nothing is selected; list->item() would then return null and the text()
    // call below would dereference it.
    if (row < 0) {
        platform::show_message(QStringLiteral("请在列表框中单击你要输入的内容"));
        return;
    }
    const catalogue_item picked = split_item(list->item(row)->text());
    e_yyzb->setText(picked.code);
    e_zbmm->setText(picked.name);
    me_zbqzfrom->clear();
    me_zbqzto->clear();
}

// Brings the edits in line with the radio buttons. Switching to the formula also resets the name
// and the bounds, while switching back leaves both as they are, because they may belong to an
// indicator picked from a list.
void Tf_zbpx::rb_yyzbClick()
{
    const bool builtin = rb_yyzb->isChecked();
    if (!builtin) {
        e_zbmm->setText(QStringLiteral("自定义指标"));
        me_zbqzfrom->clear();
        me_zbqzto->clear();
    }
    e_yyzb->setEnabled(builtin);
    e_selfzb->setEnabled(!builtin);
    b_fzsr->setEnabled(!builtin);
}

void Tf_zbpx::b_fzsrClick()
{
    // The helper works on a copy, so e_selfzb keeps its text unless ask_formula reports success.
    QString formula = e_selfzb->text();
    if (ask_formula(formula))
        e_selfzb->setText(formula);
}

// Runs in three stages: convert the typed bounds, fill the value column, open the window. Each
// stage can end the command, and the window is opened only once the column has been written in
// full.
void Tf_zbpx::b_okClick()
{
    const bool builtin = rb_yyzb->isChecked();
    const QString text = (builtin ? e_yyzb->text() : e_selfzb->text()).trimmed();
    // The typed bounds are converted before anything changes, so a bound that is no number stops
    // the command with the store and the window as they were.
    const QString lo_text = me_zbqzfrom->text().trimmed();
    const QString hi_text = me_zbqzto->text().trimmed();
    std::optional<zb_column_range> typed;
    // Bounds count only as a pair: "3" with a blank upper bound leaves typed empty, and the
    // observed range is used.
    if (!lo_text.isEmpty() && !hi_text.isEmpty()) {
        typed = zb_column_range{platform::str_to_int(lo_text), platform::str_to_int(hi_text)};
        if (!platform::range_in_order(typed->lo, typed->hi, me_zbqzfrom))
            return;
    }

    QString error;
    // Even a built-in code goes in with bare_code false, so a text such as z_num1 is handled as a
    // formula. This also lets catalogue items that are calls, such as getylz(z_dsgs), work from
    // the same edit.
    const std::optional<zb_column_range> observed = fill_zb_column(text, false, &error);
    if (!observed) {
        platform::show_message(QStringLiteral("公式有误:") + error);
        return;
    }
    // A typed range is used exactly as given, even where values lie outside it; only the observed
    // one passes through observed_range to be widened.
    const zb_column_range r = typed ? *typed : observed_range(*observed);
    open_zbpxz(r.lo, r.hi, e_zbmm->text(), builtin ? text : QString(), builtin ? QString() : text,
               zbpxz_showing::docked);
}

void Tf_zbpx::b_cancelClick() { close(); }

// Writes the list as it stands in the widget, so a change must be made in lb_save before this is
// called. On failure it shows the reason but leaves the list alone; change_saved_list does the
// rollback.
bool Tf_zbpx::save_selfzb()
{
    QStringList lines;
    for (int i = 0; i < lb_save->count(); ++i)
        lines << lb_save->item(i)->text();
    const QString path = selfzb_path();
    const QString why = save_selfzb_file(path, lines);
    if (why.isEmpty())
        return true;
    platform::show_warning(why);
    return false;
}

namespace {

// Runs one change of the saved list; when the file cannot be written the list goes back to what
// the file still holds.
template <class Change>
void change_saved_list(Tf_zbpx& form, Change change)
{
    // Texts are copied rather than item pointers, because clear() deletes the items and a rollback
    // has to create them anew.
    QStringList before;
    for (int i = 0; i < form.lb_save->count(); ++i)
        before << form.lb_save->item(i)->text();
    const int row = form.lb_save->currentRow();
    // A list file found unreadable is read again first; read now, the list shows it and the
    // change is not made on the list the file no longer matched.
    const QString path = selfzb_path();
    if (!platform::read_again_before_save(path, [&] {
            QStringList saved;
            if (read_selfzb_file(path, saved)) {
                form.lb_save->clear();
                form.lb_save->addItems(saved);
            }
        }))
        return;
    // The change is applied to the widget first, since save_selfzb() takes the lines to write from
    // there.
    change();
    if (!form.save_selfzb()) {
        form.lb_save->clear();
        form.lb_save->addItems(before);
        // clear() dropped the current row, so it is set again; otherwise the user would have to
        // reselect before trying once more.
        form.lb_save->setCurrentRow(row);
    }
}

} // namespace

// The entry dialog is shared with b_modClick, so its edits and title are set before each showing;
// without the clearing, the last indicator edited would appear as the new one.
void Tf_zbpx::b_addClick()
{
    f_addselfzb->Edit1->clear();
    f_addselfzb->Edit2->clear();
    f_addselfzb->setWindowTitle(QStringLiteral("添加自定义指标"));
    if (!platform::show_modal(*f_addselfzb))
        return;
    const QString line = selfzb_line(f_addselfzb->Edit1->text(), f_addselfzb->Edit2->text());
    change_saved_list(*this, [&] { lb_save->addItem(line); });
}

void Tf_zbpx::b_modClick()
{
    if (selected_row(lb_save) < 0) {
        platform::show_message(QStringLiteral("请先选择你要修改的指标"));
        return;
    }
    // Splits the saved line back into the two parts that selfzb_line() joins, so the dialog opens
    // with the present formula and name.
    const catalogue_item old = split_item(lb_save->currentItem()->text());
    f_addselfzb->Edit1->setText(old.code);
    f_addselfzb->Edit2->setText(old.name);
    f_addselfzb->setWindowTitle(QStringLiteral("修改自定义指标"));
    if (!platform::show_modal(*f_addselfzb))
        return;
    const QString line = selfzb_line(f_addselfzb->Edit1->text(), f_addselfzb->Edit2->text());
    // The item is looked up when the change runs, not kept from before: a reread inside
    // change_saved_list clears the list and would leave an earlier pointer dangling.
    change_saved_list(*this, [&] { lb_save->currentItem()->setText(line); });
}

void Tf_zbpx::b_deleteClick()
{
    if (selected_row(lb_save) < 0) {
        platform::show_message(QStringLiteral("请先选择你要删除的指标"));
        return;
    }
    // takeItem() hands ownership to the caller, so without the delete the removed item would leak.
    change_saved_list(*this, [&] { delete lb_save->takeItem(lb_save->currentRow()); });
}

// ---- the opening contract ----

namespace {

// The catalogue's omission and amplitude items ("getylz(z_dsgs)" …) as whole-history series:
// evaluated draw by draw they walk back from every draw. Only a call on one built-in code is
// taken this way; such a text never fails, and its series equals the draw-by-draw values.
std::optional<std::vector<int32_t>> whole_history_series(const QString& text, t_s_dm& store)
{
    using series_fn = std::vector<int32_t> (*)(const QString&, t_s_dm&);
    // The opening bracket is part of each head, so "getylz(" does not match a text beginning
    // "getylzzf(" and the order of the entries does not matter.
    static const std::pair<QLatin1String, series_fn> calls[] = {
        {QLatin1String("getylzzf("), &getylzzf_series},
        {QLatin1String("getylz("), &getylz_series},
        {QLatin1String("getzf("), &getzf_series},
    };
    for (const auto& [head, fn] : calls) {
        if (!text.startsWith(head) || !text.endsWith(u')'))
            continue;
        // Cuts out what stands between head and closing bracket: "getylz(z_dsgs)" has 14
        // characters and a head of 7, so mid(7, 6) gives "z_dsgs".
        const QString code = text.mid(head.size(), text.size() - head.size() - 1);
        if (code.isEmpty() || !resolve_zb(code).entry)
            return std::nullopt;
        // Keeps compound texts out. "getzf(a)+getzf(b)" also starts and ends as required, but its
        // inner part "a)+getzf(b" holds brackets and a plus sign, so it is left to the formula
        // evaluator.
        for (QChar c : code)
            if (!(c.isLetterOrNumber() || c == u'_'))
                return std::nullopt;
        return fn(code, store);
    }
    return std::nullopt;
}

} // namespace

// Works in two passes: the first computes all values into a buffer, by whole series, by bare code
// or by compiled formula; the second copies them into the records and tracks the range. Only the
// first pass can return a failure, so the store never holds a mix of old and new values after one.
std::optional<zb_column_range> fill_zb_column(const QString& text, bool bare_code, QString* error, t_s_dm& store)
{
    // Values go to a buffer first: a failure half-way must not leave earlier draws rewritten.
    std::vector<int32_t> values;
    {
        // The inner block ends the keeper's life before store.last() below. Declared in the outer
        // scope, it would put the old cursor back on return and undo the move to the last draw.
        cursor_keeper keep(store);
        if (std::optional<std::vector<int32_t>> series = bare_code ? std::nullopt : whole_history_series(text, store)) {
            values = std::move(*series);
        } else {
            // A negative count converted to size_t would ask for an enormous reservation, hence
            // the floor of 0.
            values.reserve(size_t(std::max(0, store.count)));
            // Compiled once and evaluated at each draw; only the cursor position changes between
            // the calls.
            const formula_ptr f = bare_code ? nullptr : compile_formula(text);
            const zb_ref code = bare_code ? resolve_zb(text) : zb_ref{};
            for (int32_t n = 1; n <= store.count; ++n) {
                store.setrecno(n);
                int32_t v = 0;
                if (bare_code) {
                    v = zb_value(code, store);
                } else if (!main_gs.calc(*f, v, store)) {
                    if (error)
                        *error = main_gs.error;
                    return std::nullopt;
                }
                values.push_back(v);
            }
        }
    }
    // Starts inverted, lo above hi, so the first value normally sets both ends. With no draws the
    // loop does not run and the inverted range is returned as a success.
    zb_column_range r;
    for (int32_t n = 1; n <= store.count; ++n) {
        // Draws are numbered from 1 and the buffer from 0, so draw n takes values[n - 1].
        const int32_t v = values[size_t(n - 1)];
        store.record(n)[tdrawrec::value] = v;
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    store.last();
    store.setkey();
    return r;
}

// Gives a constant series some height: 4 to 4 becomes 4 to 9, while 4 to 5 stays as it is. The
// inverted range of an empty store also passes unchanged.
zb_column_range observed_range(zb_column_range r)
{
    if (r.lo == r.hi)
        r.hi = r.lo + 5;
    return r;
}

void open_zbpxz(int32_t qzfrom, int32_t qzto, const QString& caption, const QString& code, const QString& formula,
                zbpxz_showing how)
{
    // A window shown on its own is closed first; closing it hides the analysis tab, which the
    // docked way then opens again.
    if (f_zbpxz->is_open() && (how != zbpxz_showing::docked || f_zbpxz->isWindow()))
        f_zbpxz->close();
    // The range has to be in place before the window is shown, because Tf_zbpxz::FormShow reads it
    // to set up its pages and its value list.
    f_zbpxz->qzfrom = qzfrom;
    f_zbpxz->qzto = qzto;
    // A floating window skips this block, so the shared cursor and the codes of the current
    // analysis stay as they were.
    if (how != zbpxz_showing::floating) {
        dm.last();
        dm.moveby(-36);
        cur_zb_code = code;
        // A code takes precedence: if both texts were given, the formula would be dropped, so at
        // most one of the two globals is non-empty.
        cur_zb_formula = code.isEmpty() ? formula : QString();
    }
    f_zbpxz->setWindowTitle(caption);
    switch (how) {
    case zbpxz_showing::docked: {
        const QString panel = caption + QStringLiteral("的分析");
        platform::set_panel_text(0, panel);
        QWidget* sheet = platform::host_sheet(QStringLiteral("ts_zbpxz"));
        platform::open_tab(sheet, nullptr, panel);
        platform::set_sheet_caption(sheet, caption == QStringLiteral("蓝号") ? QStringLiteral("蓝号分析")
                                                                            : QStringLiteral("指标剖析"));
        // A window still open at this point is already docked, since a free-standing one was
        // closed above. It needs only a new showing, not another docking.
        if (f_zbpxz->is_open()) {
            f_zbpxz->show_again();
        } else {
            if (sheet)
                f_zbpxz->dock_into(sheet);
            f_zbpxz->show();
        }
        break;
    }
    case zbpxz_showing::modal:
        f_zbpxz->hide();
        platform::show_modal(*f_zbpxz);
        break;
    case zbpxz_showing::floating:
        f_zbpxz->show();
        break;
    }
}
