#include "shell/u_gxsjq.h"
#include "platform/cell_text.h"

#include "combination/u_xgzh.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/canvas.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/application.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/string_grid.h"
#include "platform/write_refusal.h"
#include "shell/u_addsj.h"
#include "shell/online_update.h"
#include "shell/u_showpic.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

Tf_gxsjq* f_gxsjq = nullptr;

// ---- rules ----

int32_t special_bound() { return has_blue ? blue_max : 1; }

QString check_draw(draw_numbers& d) { return normalize_draw(d, red_max, special_bound()); }

bool draw_passes(draw_numbers& d)
{
    const QString why = check_draw(d);
    if (!why.isEmpty())
        platform::show_message(why);
    return why.isEmpty();
}

namespace {

draw_numbers draw_of(const tdrawrec& rec)
{
    draw_numbers d;
    d.issue = rec[tdrawrec::issue];
    for (int i = 0; i < 6; ++i)
        d.reds[size_t(i)] = rec[tdrawrec::red1 + i];
    d.blue = rec[tdrawrec::blue];
    return d;
}

} // namespace

draw_numbers draw_at_cursor(const t_s_dm& store)
{
    if (store.recno() < 1 || store.recno() > store.recordcount())
        return draw_numbers();
    return draw_of(store.record(store.recno()));
}

bool commit_store(t_s_dm& store) { return store.post(); }

bool delete_and_commit(t_s_dm& store) { return store.del(); }

std::vector<draw_numbers> draws_to_append(const t_s_dm& store, const std::vector<draw_numbers>& read)
{
    QSet<int32_t> seen;
    seen.reserve(store.recordcount() + qsizetype(read.size()));
    for (int32_t r = 1; r <= store.recordcount(); ++r)
        seen.insert(store.record(r)[tdrawrec::issue]);
    std::vector<draw_numbers> out;
    for (const draw_numbers& d : read) {
        if (seen.contains(d.issue))
            continue;
        seen.insert(d.issue);
        out.push_back(d);
    }
    return out;
}

void replace_draws(t_s_dm& store, const std::vector<draw_numbers>& draws)
{
    store.setrecordcount(0);
    for (const draw_numbers& d : draws)
        append_draw(store, d);
}

QString export_text(const t_s_dm& store, bool with_blue)
{
    QString out;
    out.reserve(qsizetype(store.recordcount()) * 32);
    for (int32_t r = 1; r <= store.recordcount(); ++r) {
        out += format_draw_line(draw_of(store.record(r)), with_blue);
        out += u'\n';
    }
    return out;
}

QString masked_text(const QLineEdit* edit) { return edit->displayText(); }

// ---- the window ----

namespace {

const QColor header_back(255, 203, 179);
const QColor issue_back(251, 232, 210);
const QColor number_back(206, 255, 255);
const QColor lime(0, 255, 0);

constexpr int grid_columns = 8;
const char* const column_headers[grid_columns] = {"期数", "红号一", "红号二", "红号三", "红号四", "红号五", "红号六", "蓝号"};

struct button_spec {
    QPushButton* Tf_gxsjq::*button;
    const char* name;
    const char* caption;
    bool lime_text;
    void (*click)(Tf_gxsjq&, QPushButton*);
};

// The command row under the grid, left to right.
const button_spec command_buttons[] = {
    {&Tf_gxsjq::b_modify, "b_modify", "修改", true, [](Tf_gxsjq& f, QPushButton*) { f.b_modifyClick(); }},
    {&Tf_gxsjq::b_delete, "b_delete", "删除", true, [](Tf_gxsjq& f, QPushButton*) { f.b_deleteClick(); }},
    {&Tf_gxsjq::Button4, "Button4", "清空", true, [](Tf_gxsjq& f, QPushButton*) { f.Button4Click(); }},
    {&Tf_gxsjq::b_adddr, "b_adddr", "追加导入", false, [](Tf_gxsjq& f, QPushButton* b) { f.b_adddrClick(b); }},
    {&Tf_gxsjq::b_overlapdr, "b_overlapdr", "覆盖导入", false, [](Tf_gxsjq& f, QPushButton* b) { f.b_adddrClick(b); }},
    {&Tf_gxsjq::b_dc, "b_dc", "导出", false, [](Tf_gxsjq& f, QPushButton*) { f.b_dcClick(); }},
    {&Tf_gxsjq::Button1, "Button1", "在线更新", true, [](Tf_gxsjq& f, QPushButton*) { f.Button1Click(); }},
};

struct edit_spec {
    QLabel* Tf_gxsjq::*label;
    QLineEdit* Tf_gxsjq::*edit;
    const char* label_name;
    const char* label_text;
    const char* edit_name;
    const char* mask;
    int width;
};

// The typed entry of the group "数据添加", top to bottom.
const edit_spec entry_edits[] = {
    {&Tf_gxsjq::l_qs, &Tf_gxsjq::e_qs, "l_qs", "期数:", "e_qs", "0000000", 80},
    {&Tf_gxsjq::l_zh, &Tf_gxsjq::e_zh, "l_zh", "红号:", "e_zh", "00-00-00-00-00-00", 130},
    {&Tf_gxsjq::l_spec, &Tf_gxsjq::e_spec, "l_spec", "蓝号:", "e_spec", "00", 36},
};

constexpr int margin = 4;
constexpr int button_height = 28;
constexpr int group_width = 196;

} // namespace

Tf_gxsjq::Tf_gxsjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_gxsjq"));
    setWindowTitle(QStringLiteral("更新数据库（本数据仅供参考，请以福彩、体彩官方网站的开奖数据为准）"));
    setFixedSize(client_width, client_height);

    const int grid_width = client_width - group_width - 3 * margin;
    const int buttons_top = client_height - margin - button_height;

    sg_sjk = new platform::string_grid(this);
    sg_sjk->setObjectName(QStringLiteral("sg_sjk"));
    sg_sjk->setGeometry(margin, margin, grid_width, buttons_top - 2 * margin);
    sg_sjk->set_size(grid_columns, 1);
    sg_sjk->set_fixed_cols(1);
    sg_sjk->set_fixed_rows(1);
    sg_sjk->set_default_drawing(false);
    // The draw that 修改 and 删除 act on stays lit while a button has the focus.
    sg_sjk->set_row_select(true);
    sg_sjk->on_draw_cell = [this](platform::canvas& c, int col, int row, const QRect& rect, unsigned state) {
        sg_sjkDrawCell(c, col, row, rect, state);
    };
    // A row per draw, written out only when it is on screen or asked for: the texts of a whole
    // history would take gigabytes at the draw file's limit. A row past the history (shrunk by
    // another window before the next refresh) shows nothing.
    sg_sjk->set_text_source(1, [](int col, int row) {
        if (row > dm.recordcount())
            return QString();
        const tdrawrec& rec = dm.record(row);
        return col == 0 ? QString::number(rec[tdrawrec::issue]) : inttostr2(rec[tdrawrec::red1 + col - 1]);
    });

    const int count = int(std::size(command_buttons));
    const int button_width = (grid_width - (count - 1) * margin) / count;
    int left = margin;
    for (const button_spec& s : command_buttons) {
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setGeometry(left, buttons_top, button_width, button_height);
        b->setAutoDefault(false);
        if (s.lime_text) {
            QPalette p = b->palette();
            p.setColor(QPalette::ButtonText, lime);
            b->setPalette(p);
        }
        this->*(s.button) = b;
        connect(b, &QPushButton::clicked, this, [this, s, b] { s.click(*this, b); });
        left += button_width + margin;
    }

    GroupBox1 = new QGroupBox(QStringLiteral("数据添加"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(client_width - margin - group_width, margin, group_width, 184);
    int top = 28;
    for (const edit_spec& s : entry_edits) {
        auto* l = new QLabel(QString::fromUtf8(s.label_text), GroupBox1);
        l->setObjectName(QString::fromLatin1(s.label_name));
        l->setGeometry(12, top + 3, 40, 20);
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(s.edit_name));
        e->setInputMask(QString::fromLatin1(s.mask));
        // Wide enough for the whole mask in this font: frame and text margins on either side.
        const int fits = e->fontMetrics().horizontalAdvance(QString::fromLatin1(s.mask)) + 12;
        e->setGeometry(52, top, std::max(s.width, fits), 26);
        this->*(s.label) = l;
        this->*(s.edit) = e;
        top += 34;
    }
    Button2 = new QPushButton(QStringLiteral("添加"), GroupBox1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(12, top + 6, 76, button_height);
    Button3 = new QPushButton(QStringLiteral("图形化添加"), GroupBox1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(96, top + 6, 88, button_height);
    for (QPushButton* b : {Button2, Button3})
        b->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, &Tf_gxsjq::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tf_gxsjq::Button3Click);
}

void Tf_gxsjq::FormShow()
{
    place_at((screen_width - width()) / 2, (screen_height - height()) / 2);
    refresh_grid();
}

void Tf_gxsjq::refresh_grid()
{
    // Read straight from the records: the cursor is never moved, so it stays where the command
    // before left it.
    const int32_t n = dm.recordcount();
    sg_sjk->set_size(grid_columns, n + 1);
    QStringList header;
    for (const char* h : column_headers)
        header << QString::fromUtf8(h);
    sg_sjk->set_row_texts(0, header);

    platform::canvas measure(1, 1);
    measure.font = sg_sjk->cell_font();
    const int number_width = measure.text_width(QStringLiteral(" 红号一 "));
    for (int c = 1; c < grid_columns; ++c)
        sg_sjk->set_col_width(c, number_width);

    sg_sjk->set_current(1, n);
    sg_sjk->setFocus();
    sg_sjk->invalidate();
}

void Tf_gxsjq::sg_sjkDrawCell(platform::canvas& c, int col, int row, const QRect& rect, unsigned state)
{
    const bool header = row == 0;
    // The issue column is a header column of the grid, lit with the rest of the row all the same.
    const bool lit = !header && row == sg_sjk->row();
    c.pen.style = platform::pen_style::clear;
    const QColor back = lit ? platform::string_grid::highlight_colour() : header ? header_back : col == 0 ? issue_back : number_back;
    c.brush = platform::brush_t{back, platform::brush_style::solid};
    c.fill_rect(rect);
    c.font.color = lit ? platform::string_grid::highlight_text_colour()
                       : !header && col == 0 ? QColor(0, 0, 255) : QColor(0, 0, 0);
    c.brush.style = platform::brush_style::clear;
    const QString text = sg_sjk->cell(col, row);
    platform::cell_text(c, rect, rect.left() + (rect.width() - c.text_width(text)) / 2, rect.top() + 4, text);
    if (state & platform::string_grid::state_focused) {
        c.pen = platform::pen_t{QColor(0, 0, 0), 1, platform::pen_style::dot};
        c.rectangle(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    }
}

namespace {

// The draw as the number edit dialog holds it: the stored issue with the typed numbers. Raises
// the conversion error for an edit that is not a number.
draw_numbers modified_draw(const draw_numbers& stored)
{
    draw_numbers d = stored;
    for (int i = 0; i < 6; ++i)
        d.reds[size_t(i)] = platform::str_to_int(masked_text(f_xgzh->red_edit(i)));
    const int32_t blue = platform::str_to_int(masked_text(f_xgzh->me_blue));
    d.blue = has_blue ? blue : 1;
    return d;
}

// The issue is not edited here: only the numbers are judged, so a draw stored under an odd issue
// can still have its numbers put right. The main numbers come back in ascending order.
bool draw_passes_as_modified(draw_numbers& d)
{
    draw_numbers probe = d;
    probe.issue = 2000001;
    if (!draw_passes(probe))
        return false;
    d.reds = probe.reds;
    return true;
}

} // namespace

int32_t Tf_gxsjq::selected_row() const
{
    const int r = sg_sjk->row();
    return r >= 1 && r <= dm.recordcount() ? r : 0;
}

void Tf_gxsjq::Button2Click()
{
    const auto typed = [this]() -> std::optional<draw_numbers> {
        const QString issue_text = masked_text(e_qs).trimmed();
        if (issue_text.size() != 7) {
            platform::show_message(QStringLiteral("期数必须是七位比如2009001"));
            return std::nullopt;
        }
        if (has_blue && masked_text(e_spec).trimmed().isEmpty()) {
            platform::show_message(QStringLiteral("请输入蓝号"));
            return std::nullopt;
        }
        // Every field is converted before anything is looked up or stored, so a bad one abandons
        // the command with the store untouched.
        draw_numbers d;
        d.issue = platform::str_to_int(issue_text);
        const QStringList parts = masked_text(e_zh).split(u'-');
        for (int i = 0; i < 6; ++i)
            d.reds[size_t(i)] = platform::str_to_int(i < parts.size() ? parts[i] : QString());
        d.blue = has_blue ? platform::str_to_int(masked_text(e_spec)) : 1;
        return d;
    };
    // Refused, or a save that did not happen: the typed draw stays in the edits for another try.
    const add_outcome outcome = add_draw(dm, typed, on_stored_issue::refuse, red_max, special_bound());
    refresh_grid();
    if (outcome == add_outcome::not_saved)
        return;
    e_qs->clear();
    e_zh->clear();
    e_spec->clear();
}

void Tf_gxsjq::Button3Click()
{
    if (!dm.check_writable())
        return;
    f_addsj->addmode = 0;
    f_addsj->e_qs->clear();
    f_addsj->setWindowTitle(QStringLiteral("添加开奖数据"));
    platform::show_modal(*f_addsj);
    refresh_grid();
}

void Tf_gxsjq::b_modifyClick()
{
    save_change(dm, [this] { return modify_selected(); });
}

bool Tf_gxsjq::modify_selected()
{
    const int32_t r = selected_row();
    if (r == 0) {
        platform::show_message(QStringLiteral("请先在上边的列表中选择一期需要修改的号码"));
        return false;
    }
    dm.setrecno(r);
    for (int i = 0; i < 6; ++i)
        f_xgzh->red_edit(i)->setText(QString::number(dm.fieldvalue(tdrawrec::red1 + i)));
    f_xgzh->me_blue->setText(QString::number(dm.fieldvalue(tdrawrec::blue)));
    f_xgzh->setWindowTitle(QStringLiteral("修改开奖号"));
    // A refused value is told while the dialog stays open, so the other edits are not lost.
    const draw_numbers stored = draw_at_cursor(dm);
    draw_numbers d = stored;
    f_xgzh->accept_check = [&d, &stored] {
        try {
            d = modified_draw(stored);
        } catch (const std::exception& e) {
            platform::report_command_error(e);
            return false;
        }
        return draw_passes_as_modified(d);
    };
    const bool ok = platform::show_modal(*f_xgzh);
    f_xgzh->accept_check = nullptr;
    if (!ok)
        return false;
    // Read again: a dialog closed with OK without passing its check (a test) is judged here.
    d = modified_draw(stored);
    if (!draw_passes_as_modified(d))
        return false;
    overwrite_draw(dm, d);
    const unsaved_change_scope words(dm, {QStringLiteral("第") + QString::number(d.issue) +
                                              QStringLiteral("期的修改没有保存，数据文件中仍是原来的号码"),
                                          QStringLiteral("再修改一次")});
    const bool saved = commit_store(dm);
    refresh_grid();
    return saved;
}

void Tf_gxsjq::b_deleteClick()
{
    save_change(dm, [this] {
        const int32_t r = selected_row();
        if (r == 0) {
            platform::show_message(QStringLiteral("请先在上边的列表中选择一期需要删除的号码"));
            return false;
        }
        if (!platform::ask_yes_no_default_no(QStringLiteral("是否删除当前记录？"), QStringLiteral("删除")))
            return false;
        dm.setrecno(r);
        const unsaved_change_scope words(dm, {QStringLiteral("第") + QString::number(dm.fieldvalue(tdrawrec::issue)) +
                                                  QStringLiteral("期没有删除，它仍留在数据文件中"),
                                              QStringLiteral("再删除一次")});
        const bool saved = delete_and_commit(dm);
        refresh_grid();
        return saved;
    });
}

void Tf_gxsjq::Button4Click()
{
    save_change(dm, [this] {
        if (!platform::ask_yes_no_default_no(QStringLiteral("清空数据库后，数据库里的数据都将被删除，是否继续?"),
                                             QStringLiteral("确认")))
            return false;
        replace_draws(dm, {});
        const bool saved = commit_store(dm);
        refresh_grid();
        return saved;
    });
}

void Tf_gxsjq::b_adddrClick(QObject* sender)
{
    save_change(dm, [&] { return import_draws(sender == b_overlapdr); });
}

bool Tf_gxsjq::import_draws(bool overwrite)
{
    const QString path = platform::open_file_dialog(
        QStringLiteral(" 所要导入的文件(*.txt)"),
        overwrite ? QStringLiteral(" 覆盖方式导入文件") : QStringLiteral(" 追加方式导入文件"));
    if (path.isEmpty())
        return false;
    const bool with_blue = platform::ask_yes_no(QStringLiteral("是否有蓝号，如果有蓝号请选yes,如果没有请选no."),
                                                QStringLiteral("确认"));

    // The whole file is read and judged before the store is touched: a file that cannot be read
    // or holds a bad line changes nothing, and 覆盖导入 cannot leave the history half replaced.
    QByteArray bytes;
    if (const platform::read_status read = platform::read_whole_file(path, bytes, platform::list_file_max_bytes); !read.ok()) {
        // Why it was not read, unless it is simply not there.
        QString why;
        if (platform::unread_fault(path) == platform::read_fault::too_large)
            why = QStringLiteral("：") + read.reason + QStringLiteral("（导入的文件不能超过") +
                  platform::size_text(platform::list_file_max_bytes) + QStringLiteral("）");
        else if (read.is_unreadable())
            why = QStringLiteral("：") + read.reason;
        platform::show_message(QStringLiteral("无法读取文件“") + path + QStringLiteral("”") + why +
                               (why.isEmpty() ? QStringLiteral("，") : QStringLiteral("。")) +
                               QStringLiteral("没有导入任何开奖数据。"));
        return false;
    }
    if (!platform::is_text(bytes)) {
        platform::show_message(QStringLiteral("所选文件不是开奖数据文本文件，没有导入任何开奖数据。"));
        return false;
    }
    const QString text = platform::decode_text(bytes);
    // A type without a special number stores 1 for every draw, whatever the file carries.
    draw_text_read read = read_draw_text(text, with_blue, red_max, has_blue ? blue_max : INT32_MAX);
    if (!has_blue)
        for (draw_numbers& d : read.draws)
            d.blue = 1;
    if (!read.ok()) {
        platform::show_message(QStringLiteral("文件中有不正确的开奖数据，没有导入任何开奖数据：\n") +
                               read.errors.join(u'\n'));
        return false;
    }

    if (overwrite) {
        // A file without a single draw would only empty the store; 清空 is there for that.
        if (read.draws.empty()) {
            platform::show_message(QStringLiteral("文件中没有开奖数据，数据库没有改变。"));
            return false;
        }
        replace_draws(dm, read.draws);
    } else {
        const std::vector<draw_numbers> fresh = draws_to_append(dm, read.draws);
        if (fresh.empty()) {
            refresh_grid();
            return false;  // nothing new: the draw file is left as it is
        }
        for (const draw_numbers& d : fresh)
            append_draw(dm, d);
    }
    const bool saved = commit_store(dm);
    refresh_grid();
    return saved;
}

void Tf_gxsjq::b_dcClick()
{
    const QString chosen =
        platform::save_file_dialog(QStringLiteral("文本文件(*.txt)"), QStringLiteral("导出到文本文件"));
    if (chosen.isEmpty())
        return;
    const QString path = export_file_name(chosen);
    const bool with_blue = platform::ask_yes_no(QStringLiteral("是否有蓝号？"), QStringLiteral("选择"));
    if (const platform::save_result r = platform::save_export_text(path, export_text(dm, with_blue)); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("导出的开奖数据没有写入"), QStringLiteral("再导出一次")},
                                     path, r);
}

void Tf_gxsjq::Button1Click()
{
    // The command would otherwise do nothing the user can see.
    if (cur_cpstyle == 0 && !online_update_configured()) {
        platform::show_message(QStringLiteral("没有设置在线更新的公告地址，数据库没有改变。\n请在设置文件“") +
                               platform::settings_store::instance().file() +
                               QStringLiteral("”的 [General] 一节中写入 notice_url=网址（见 README）。"));
        return;
    }
    show_wait_notice(QStringLiteral("在线更新中，请稍候."));
    try {
        online_update();
    } catch (...) {
        f_showpic->hide();
        throw;
    }
    f_showpic->hide();
    refresh_grid();
}
