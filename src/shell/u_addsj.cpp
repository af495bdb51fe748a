/*
 * Lets the user enter one draw by clicking numbered boxes and typing its issue, then passes it to
 * add_draw. The constructor builds both label sets hidden; showing the dialog places them and
 * resets the pick. Mouse events on the boxes reach eventFilter, which turns them into click, move
 * and leave calls. next_slot drives the picking: 1 to 6 take main numbers, 7 takes the special
 * number, 8 means complete. The add handler reads the numbers back from the slot labels, so their
 * text is the data that gets saved.
 */
#include "shell/u_addsj.h"

#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "shell/u_gxsjq.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

// Created by shell::create_forms and set back to null by shell::free_forms.
Tf_addsj* f_addsj = nullptr;

namespace {

// Holds pointers to members, so one constructor loop can build both label sets of whichever dialog
// instance is being constructed.
struct family_spec {
    std::array<QLabel*, Tf_addsj::box_count + 1> Tf_addsj::*labels;
    QFrame* Tf_addsj::*panel;
    const char* name;
    bool numbered;  // captions "01".."40"
    bool clickable;
};

// The two sets of 40 labels: the boxes the user clicks and the slots that show the picks.
const family_spec families[] = {
    {&Tf_addsj::number_boxes, &Tf_addsj::Panel1, "number_box", true, true},
    {&Tf_addsj::result_slots, &Tf_addsj::Panel2, "result_slot", false, false},
};

// Lays out labels 1..rows*columns of a set row by row, hiding the first `hide` ones first.
void layout_labels(std::array<QLabel*, Tf_addsj::box_count + 1>& labels, QFrame* panel, int hide, int rows,
                   int columns)
{
    for (int n = 1; n <= hide; ++n)
        labels[size_t(n)]->hide();
    for (int a = 1; a <= rows; ++a)
        for (int b = 1; b <= columns; ++b) {
            // Row by row numbering: with 10 columns, row 2 and column 3 give 3 + 10 * 1 = 13. A
            // grid larger than the label set is cut off by the check below.
            const int n = b + columns * (a - 1);
            if (n < 1 || n > Tf_addsj::box_count)
                continue;
            QLabel* l = labels[size_t(n)];
            // The -33 leaves a 2 pixel margin: column 1 starts at 35 - 33 = 2, column 10 at 317. A
            // 30 pixel box then ends at 347, inside the panel's width of 349.
            l->move(Tf_addsj::box_pitch * b - 33, Tf_addsj::box_pitch * a - 33);
            l->show();
        }
    panel->resize(Tf_addsj::box_pitch * columns - 1, Tf_addsj::box_pitch * rows - 1);
}

} // namespace

Tf_addsj::Tf_addsj(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_addsj"));
    setWindowTitle(QStringLiteral("添加开奖数据"));
    setFixedSize(client_width, client_height);

    color_normal = QColor(53, 191, 202);
    color_picked = QColor(227, 28, 199);
    color_hover = QColor(2, 253, 108);
    color_red_slot = QColor(255, 219, 247);
    color_special_slot = QColor(231, 239, 255);

    Label1 = new QLabel(QStringLiteral("请在下面的数字中选择开奖号"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 8, 400, 20);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(16, 30, box_pitch * 10 - 1, box_pitch * 4 - 1);
    Label2 = new QLabel(QStringLiteral("已选择好的号码"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(16, 196, 400, 20);
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(16, 218, box_pitch * 7 - 1, box_pitch - 1);

    for (const family_spec& f : families) {
        auto& labels = this->*(f.labels);
        QFrame* panel = this->*(f.panel);
        for (int n = 1; n <= box_count; ++n) {
            auto* l = new QLabel(panel);
            l->setObjectName(QString::fromLatin1(f.name) + QString::number(n));
            l->setAlignment(Qt::AlignCenter);
            l->setAutoFillBackground(true);
            l->resize(box_size, box_size);
            if (f.numbered)
                l->setText(inttostr2(n));
            if (f.clickable) {
                // Without tracking, Qt reports moves only while a button is held down.
                l->setMouseTracking(true);
                // The filter is active before the label is entered in number_boxes, so events
                // caused by the colouring below find no box number and go to the base class.
                l->installEventFilter(this);
                set_color(l, color_normal);
            } else {
                set_color(l, n <= 6 ? color_red_slot : color_special_slot);
            }
            l->hide();
            labels[size_t(n)] = l;
        }
    }

    l_qs = new QLabel(QStringLiteral("期数:"), this);
    l_qs->setObjectName(QStringLiteral("l_qs"));
    l_qs->setGeometry(16, 284, 40, 24);
    e_qs = new QLineEdit(this);
    e_qs->setObjectName(QStringLiteral("e_qs"));
    // The mask admits digits only but requires none of them, so a short issue can still be typed;
    // b_addClick checks the length.
    e_qs->setInputMask(QStringLiteral("0000000"));
    e_qs->setGeometry(60, 282, 90, 26);

    struct button_spec {
        QPushButton* Tf_addsj::*button;
        const char* name;
        const char* caption;
        void (Tf_addsj::*click)();
    };
    const button_spec buttons[] = {
        {&Tf_addsj::b_add, "b_add", "添加", &Tf_addsj::b_addClick},
        {&Tf_addsj::b_reset, "b_reset", "重置", &Tf_addsj::b_resetClick},
        {&Tf_addsj::b_cancel, "b_cancel", "取消", &Tf_addsj::b_cancelClick},
    };
    // Leaves room for three buttons at a 92 pixel step: 655 - 276 - 16 = 363, so they start at
    // 363, 455 and 547.
    int left = client_width - 3 * 92 - 16;
    for (const button_spec& s : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setGeometry(left, client_height - 48, 84, 30);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, s.click);
        this->*(s.button) = b;
        left += 92;
    }
}

QColor Tf_addsj::color_of(const QLabel* label) { return label->palette().color(QPalette::Window); }

void Tf_addsj::set_color(QLabel* label, const QColor& c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, c);
    label->setPalette(p);
}

int Tf_addsj::box_number(QObject* watched) const
{
    // Starts at 1 because index 0 holds no label, which leaves 0 free to mean "not a box".
    for (int n = 1; n <= box_count; ++n)
        if (number_boxes[size_t(n)] == watched)
            return n;
    return 0;
}

bool Tf_addsj::eventFilter(QObject* watched, QEvent* event)
{
    const int n = box_number(watched);
    if (n == 0)
        return tform::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return true;  // taken, so that the release comes back to this box
    case QEvent::MouseButtonRelease: {
        // A click is a left press and release over the same box.
        const auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::LeftButton && number_boxes[size_t(n)]->rect().contains(m->position().toPoint()))
            label1Click(n);
        return true;
    }
    // Moves count as well as entering, so a box that was reset under a resting pointer lights up
    // again at the next move.
    case QEvent::Enter:
    case QEvent::MouseMove:
        label1MouseMove(n);
        break;
    case QEvent::Leave:
        label1MouseLeave(n);
        break;
    default:
        break;
    }
    return tform::eventFilter(watched, event);
}

void Tf_addsj::layout_number_boxes(int rows, int columns)
{
    layout_labels(number_boxes, Panel1, box_count, rows, columns);
}

// Only the seven slots in use are hidden and laid out again; the higher ones stay hidden from the
// constructor on.
void Tf_addsj::layout_result_slots(int rows, int columns) { layout_labels(result_slots, Panel2, 7, rows, columns); }

void Tf_addsj::FormShow()
{
    place_at((screen_width - width()) / 2, (screen_height - height()) / 2);
    layout_number_boxes(4, 10);
    // Each showing starts with an empty pick. The reset leaves the issue field and addmode alone.
    b_resetClick();
}

void Tf_addsj::b_resetClick()
{
    next_slot = 1;
    for (int n = 1; n <= box_count; ++n)
        set_color(number_boxes[size_t(n)], color_normal);
    for (int n = 1; n <= 7; ++n)
        result_slots[size_t(n)]->clear();
    // All 40, not only the current pools: a pick left from a larger type would otherwise come
    // back into the slots after a type switch.
    red_picked.fill(0);
    special_picked.fill(0);
    layout_result_slots(1, 7);
}

void Tf_addsj::label1Click(int n)
{
    // Once the special number is in, further clicks do nothing until a reset.
    if (n < 1 || n > box_count || next_slot > 7)
        return;
    QLabel* box = number_boxes[size_t(n)];
    // Kept because a refused box need not have the normal colour: it is usually hovered, and in
    // the special step it may already be picked as a main number.
    const QColor before = color_of(box);
    set_color(box, color_picked);
    if (next_slot <= 6) {
        if (n > red_max) {
            set_color(box, before);
            return;
        }
        // A flag rather than a list, so clicking a picked number again adds nothing and uses up no
        // slot.
        red_picked[size_t(n)] = 1;
        int k = 0;
        // Rewrites the slots in ascending order after each pick: 12 and then 05 show as 05, 12,
        // and next_slot becomes 3. The sixth different number makes it 7, which switches to the
        // special number.
        for (int m = 1; m <= box_count && k < 6; ++m)
            if (red_picked[size_t(m)])
                result_slots[size_t(++k)]->setText(inttostr2(m));
        next_slot = uint8_t(k + 1);
        return;
    }
    if (n > blue_max) {
        set_color(box, before);
        return;
    }
    // Main picks are not consulted, so the special number may equal one of them.
    special_picked[size_t(n)] = 1;
    result_slots[7]->setText(inttostr2(n));
    next_slot = 8;
}

void Tf_addsj::label1MouseMove(int n)
{
    QLabel* box = number_boxes[size_t(n)];
    // The colour doubles as the box's state: only a normal box may turn to hover, otherwise
    // passing over a picked one would erase its mark. The normal, picked and hover colours must
    // therefore stay distinct.
    if (color_of(box) == color_normal)
        set_color(box, color_hover);
}

void Tf_addsj::label1MouseLeave(int n)
{
    QLabel* box = number_boxes[size_t(n)];
    // A picked box keeps its colour when the pointer leaves.
    if (color_of(box) == color_hover)
        set_color(box, color_normal);
}

void Tf_addsj::b_addClick()
{
    // Builds the draw for add_draw, or shows a message and returns nothing when the entry is
    // incomplete.
    const auto typed = [this]() -> std::optional<draw_numbers> {
        const QString issue_text = masked_text(e_qs).trimmed();
        if (issue_text.size() != 7) {
            platform::show_message(QStringLiteral("期数必须是七位比如2009001"));
            return std::nullopt;
        }
        // At 7 the six main numbers are in but the special one is not, so only 8 passes.
        if (next_slot <= 7) {
            platform::show_message(QStringLiteral("本彩票中，添加的开奖数据不能少于") + QString::number(7) +
                                   QStringLiteral("个"));
            return std::nullopt;
        }
        draw_numbers d;
        d.issue = platform::str_to_int(issue_text);
        // Slots count from 1 and reds from 0. The reds come out ascending because label1Click
        // fills the slots that way.
        for (int i = 0; i < 6; ++i)
            d.reds[size_t(i)] = platform::str_to_int(result_slots[size_t(i + 1)]->text());
        const int32_t picked_special = platform::str_to_int(result_slots[7]->text());
        // A type without a special number still needs the seventh pick, but 1 is stored in its
        // place.
        d.blue = has_blue ? picked_special : 1;
        return d;
    };
    // OK tells the caller a draw was saved; after a refusal or a failed write the dialog stays open.
    if (add_draw(dm, typed, addmode == 1 ? on_stored_issue::overwrite : on_stored_issue::refuse, red_max,
                 special_bound()) == add_outcome::saved)
        accept();
}

void Tf_addsj::b_cancelClick() { reject(); }
