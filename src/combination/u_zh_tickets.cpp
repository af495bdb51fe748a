// The two-zone ticket page: pairing, random tickets, hand edits, the ticket and print files,
// the prediction row and the prize check, over the rules of tickets.h.
#include "combination/u_zh.h"

#include "combination/tickets.h"
#include "combination/u_checkreward.h"
#include "combination/u_xgzh.h"
#include "core/formatting.h"
#include "core/prediction.h"
#include "core/shared_state.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/shell.h"
#include "platform/string_grid.h"
#include "platform/write_refusal.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The last heading belongs to the prize column, which show_tickets adds only when levels are asked
// for.
const char* const ticket_columns[] = {"序号", "红号一", "红号二", "红号三", "红号四", "红号五", "红号六", "蓝号", "中奖情况"};

const QString ticket_filter = QStringLiteral("组号结果文件(*.txt)|*.txt");

// Tickets are stored from index 1, so the span skips element 0: with ticketcount 3 it covers
// tickets[1] to tickets[3]. It is a view of the stored tickets, not a copy, and has to be taken
// afresh once ticketcount changes.
std::span<tticket> ticket_span(Tf_zh& f) { return {f.tickets.get() + 1, size_t(f.ticketcount)}; }

void status(const Tf_zh& f)
{
    platform::set_panel_text(0, QStringLiteral("超强组号  已得到双区组合数有") + QString::number(f.ticketcount) +
                                    QStringLiteral("个"));
}

// The edits of the number dialog: six main numbers and the special number.
std::array<QLineEdit*, 7> xgzh_edits()
{
    // The order matters: texts, captions and the index of a faulty box all refer to positions in
    // this array, with the special number at 6. f_xgzh is used without a test, so callers check it
    // first.
    return {f_xgzh->me_red1, f_xgzh->me_red2, f_xgzh->me_red3, f_xgzh->me_red4,
            f_xgzh->me_red5, f_xgzh->me_red6, f_xgzh->me_blue};
}

std::array<QString, 7> texts_of(const std::array<QLineEdit*, 7>& edits)
{
    std::array<QString, 7> t;
    for (size_t i = 0; i < 7; ++i)
        t[i] = edits[i] ? edits[i]->text() : QString();
    return t;
}

// The caption standing above an edit ("l_red1" above "me_red1"), which the messages name it by.
QString label_of(const QLineEdit* e)
{
    // Dropping the three characters of "me_" leaves the part both names share. Without such a
    // label the message falls back on the object name.
    const auto* l = e->parentWidget()->findChild<QLabel*>(QStringLiteral("l_") + e->objectName().mid(3));
    return l ? l->text() : e->objectName();
}

// The ticket typed into the seven edits, or the user told what is wrong and the focus on the box.
std::optional<tticket> typed_ticket(const std::array<QLineEdit*, 7>& edits)
{
    // The captions are collected up front so that ticket_from_texts can name the faulty box in its
    // message.
    std::array<QString, 7> names;
    for (size_t i = 0; i < 7; ++i)
        names[i] = label_of(edits[i]);
    tticket t;
    QString message;
    size_t bad = 0;
    if (ticket_from_texts(texts_of(edits), names, red_max, blue_max, t, message, &bad))
        return t;
    platform::show_message(message);
    // Selecting the whole text lets the next keystroke replace the faulty entry.
    edits[bad]->setFocus();
    edits[bad]->selectAll();
    return std::nullopt;
}

// The ticket the seven edits of a number dialog hold once its OK passes (the dialog staying open
// with what was typed until they hold one), or nothing when the dialog was cancelled.
std::optional<tticket> ask_ticket(tform& dialog, const std::array<QLineEdit*, 7>& edits)
{
    return platform::ask_modal(dialog, [&edits] { return typed_ticket(edits); });
}

// The number dialog with the caption and the seven texts; the ticket typed on OK, checked.
std::optional<tticket> edit_ticket(const QString& caption, const std::array<QString, 7>& shown)
{
    if (!f_xgzh)
        return std::nullopt;
    // 修改 and 添加 share this dialog, so the caption and all seven texts are written each time and
    // nothing stays from the previous use.
    const std::array<QLineEdit*, 7> edits = xgzh_edits();
    f_xgzh->setWindowTitle(caption);
    for (size_t i = 0; i < 7; ++i)
        edits[i]->setText(shown[i]);
    return ask_ticket(*f_xgzh, edits);
}

// The drawn result typed into the prize-check dialog: me_hm1..me_hm6 and me_hm7 the special
// number.
std::optional<tticket> ask_drawn_result()
{
    if (!f_checkreward)
        return std::nullopt;
    const auto numbers = f_checkreward->numbers();
    std::array<QLineEdit*, 7> edits{};
    // Takes the first seven edits of the dialog, so numbers() has to supply at least that many.
    // Their texts are not preset here, unlike in edit_ticket.
    std::copy(numbers.begin(), numbers.begin() + 7, edits.begin());
    return ask_ticket(*f_checkreward, edits);
}

} // namespace

// Connects the page's buttons and then draws the grid once, so the headings and the ticket count
// show before any command has run. The buttons and sg_sqzh must already exist.
void Tf_zh::build_ticket_commands()
{
    struct command {
        QPushButton* Tf_zh::*button;
        void (Tf_zh::*handler)();
    };
    static const command commands[] = {
        {&Tf_zh::b_kszh, &Tf_zh::b_kszhClick},     {&Tf_zh::b_zh_jxhm, &Tf_zh::b_zh_jxhmClick},
        {&Tf_zh::Button1, &Tf_zh::Button1Click},   {&Tf_zh::Button4, &Tf_zh::Button4Click},
        {&Tf_zh::Button5, &Tf_zh::Button5Click},   {&Tf_zh::Button2, &Tf_zh::Button2Click},
        {&Tf_zh::Button3, &Tf_zh::Button3Click},   {&Tf_zh::b_zh_print, &Tf_zh::b_zh_printClick},
        {&Tf_zh::Button9, &Tf_zh::Button9Click},   {&Tf_zh::Button8, &Tf_zh::Button8Click},
        {&Tf_zh::Button14, &Tf_zh::Button14Click},
    };
    for (const command& c : commands)
        connect(this->*c.button, &QPushButton::clicked, this, c.handler);
    show_tickets();
}

// Rebuilds the whole grid from tickets[1..ticketcount]. Ticket i goes into grid row i below the
// headings, and selected_ticket relies on this match. The handlers call it after changing the
// tickets, which also refreshes the count in the status panel.
void Tf_zh::show_tickets(bool levels)
{
    const int cols = levels ? 9 : 8;
    // One row more than there are tickets, for the headings; an empty list still shows that row.
    sg_sqzh->set_size(cols, ticketcount + 1);
    for (int c = 0; c < cols; ++c)
        sg_sqzh->set_cell(c, 0, QString::fromUtf8(ticket_columns[c]));
    QStringList row;
    for (int32_t i = 1; i <= ticketcount; ++i) {
        const tticket& t = tickets[size_t(i)];
        // The ordinal, six main numbers and the special number make the eight cells of the plain
        // grid; the prize text is the ninth.
        row.clear();
        row << QStringLiteral("第") + QString::number(i) + QStringLiteral("条");
        for (uint8_t n : t.reds)
            row << inttostr2(n);
        row << inttostr2(t.blue);
        if (levels)
            row << prize_text(t.level);
        sg_sqzh->set_row_texts(i, row);
    }
    if (levels)
        sg_sqzh->set_col_width(8, sg_sqzh->default_col_width() + 16);
    sg_sqzh->invalidate();
    status(*this);
}

namespace {

// Overwrites the stored tickets from index 1 on. Whatever exceeds ticket_room is cut off without a
// message, and entries left beyond the new ticketcount no longer count as tickets.
void replace_tickets(Tf_zh& f, const std::vector<tticket>& v)
{
    f.ticketcount = int32_t(std::min<size_t>(v.size(), size_t(tzh_state::ticket_room)));
    std::copy(v.begin(), v.begin() + f.ticketcount, f.tickets.get() + 1);
}

// The ticket of the selected grid row (1-based), or 0.
int32_t selected_ticket(const Tf_zh& f)
{
    // Row 0 is the heading and a negative row means no selection; both give 0, which the handlers
    // take as nothing selected.
    const int row = f.sg_sqzh->row();
    return row >= 1 && row <= f.ticketcount ? row : 0;
}

} // namespace

void Tf_zh::b_kszhClick()
{
    // The tickets are built in a separate vector, so a refusal leaves the present ones untouched.
    std::vector<tticket> out;
    // The results and the special numbers are stored from index 1 too. A negative count is raised
    // to 0 first, because converted to size_t it would become a huge length.
    const QString refusal = build_tickets({results.get() + 1, size_t(std::max(0, resultcount))},
                                          {blues.data() + 1, size_t(std::max(0, bluecount))},
                                          cb_sqzh_style->currentText(), out);
    if (!refusal.isEmpty()) {
        platform::show_message(refusal);
        return;
    }
    replace_tickets(*this, out);
    show_tickets();
}

void Tf_zh::b_zh_jxhmClick()
{
    const QString text = me_zh_jxzh->text().trimmed();
    // An empty box asks for 10 tickets.
    const int32_t n = text.isEmpty() ? 10 : platform::str_to_int(text);
    replace_tickets(*this, random_tickets(n, red_max, blue_max));
    show_tickets();
}

void Tf_zh::Button1Click()
{
    const int32_t k = selected_ticket(*this);
    if (k == 0) {
        platform::show_message(QStringLiteral("请先在上边的列表中选择一组需要删除的号码"));
        return;
    }
    // Closes the gap by moving the later tickets down one place: with 5 tickets and k = 2, tickets
    // 3 to 5 move to 2 to 4 and the count drops to 4. Copying forwards is right here because the
    // target lies before the source. For the last ticket nothing moves and only the count changes.
    std::copy(tickets.get() + k + 1, tickets.get() + ticketcount + 1, tickets.get() + k);
    --ticketcount;
    show_tickets();
}

void Tf_zh::Button4Click()
{
    const int32_t k = selected_ticket(*this);
    if (k == 0) {
        platform::show_message(QStringLiteral("请先在上边的列表中选择一组需要修改的号码"));
        return;
    }
    const tticket& t = tickets[size_t(k)];
    std::array<QString, 7> shown;
    for (size_t i = 0; i < 6; ++i)
        shown[i] = QString::number(t.reds[i]);
    shown[6] = QString::number(t.blue);
    // A cancelled dialog gives no ticket, so the stored one stays as it was. On OK the new numbers
    // take the same place in the list.
    if (const auto typed = edit_ticket(QStringLiteral("修改组号"), shown)) {
        tickets[size_t(k)] = *typed;
        show_tickets();
    }
}

void Tf_zh::Button5Click()
{
    // Tested before the dialog opens, so nobody types a ticket that cannot be kept, and the
    // increment below stays within the room.
    if (ticketcount >= ticket_room) {
        platform::show_message(QStringLiteral("组号最多只能有50000注，不能再添加"));
        return;
    }
    if (const auto typed = edit_ticket(QStringLiteral("添加组号"), {})) {
        // The count is raised first because the last ticket sits at index ticketcount.
        tickets[size_t(++ticketcount)] = *typed;
        show_tickets();
    }
}

void Tf_zh::Button2Click()
{
    QString name = platform::save_file_dialog(ticket_filter, QStringLiteral("保存组号结果"), QDir::currentPath());
    if (name.isEmpty())
        return;
    if (!name.contains(QStringLiteral(".txt")))
        name += QStringLiteral(".txt");
    if (const platform::save_result r = platform::save_export(name, ticket_file_bytes(ticket_span(*this))); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + name + QStringLiteral("”"),
                                      QStringLiteral("组号结果没有保存"), QStringLiteral("再保存一次")},
                                     name, r);
}

void Tf_zh::Button3Click()
{
    const QString name = platform::open_file_dialog(ticket_filter, QStringLiteral(" 打开组号结果存储文件"), QDir::currentPath());
    if (name.isEmpty())
        return;
    QByteArray bytes;
    if (!platform::read_file(name, bytes, platform::list_file_max_bytes)) {
        platform::show_message(QStringLiteral("无法读取文件 ") + QDir::toNativeSeparators(name));
        return;
    }
    // Parsed into a vector of its own, so a file that is refused leaves the present tickets as
    // they are. A file that passes replaces them rather than adding to them.
    std::vector<tticket> read;
    QString message;
    if (!parse_ticket_file(bytes, red_max, blue_max, read, message)) {
        platform::show_message(message);
        return;
    }
    replace_tickets(*this, read);
    show_tickets();
}

void Tf_zh::b_zh_printClick()
{
    const QString path = exe_dir + QStringLiteral("temppadnote.txt");
    if (const platform::save_result r = platform::save_export_text(path, ticket_print_text(ticket_span(*this))); !r.ok()) {
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("要打印的组号没有写入，也没有打开"), QStringLiteral("再打印一次")},
                                     path, r);
        // Stops before show_file, so a failed write does not open a file left from an earlier
        // print.
        return;
    }
    platform::show_file(path);
}

void Tf_zh::Button9Click()
{
    const int32_t k = selected_ticket(*this);
    if (k == 0) {
        platform::show_message(QStringLiteral("请先在上边的列表中选择一组号码"));
        return;
    }
    put_ticket_prediction(tickets[size_t(k)], dm);
}

// The same command as the menu's.
void Tf_zh::Button8Click() { n_clearpredictClick(); }

// Checks the stored tickets against a typed draw and shows them sorted with their prize levels.
// Cancelling the dialog changes nothing.
void Tf_zh::Button14Click()
{
    const auto result = ask_drawn_result();
    if (!result)
        return;
    const tticket& drawn = *result;
    // The check comes before the sort and the redraw, since the prize column prints each ticket's
    // level. The counts are kept for the summary below.
    const std::array<int32_t, 7> counts = check_prizes(ticket_span(*this), drawn.reds, drawn.blue);
    // The sort works on the stored tickets through the span, so their order changes for good: the
    // grid numbers them anew, and later edits, deletions and saved files follow the new order.
    sort_by_prize(ticket_span(*this));
    show_tickets(true);
    m_reward->setPlainText(reward_summary(counts));
}
