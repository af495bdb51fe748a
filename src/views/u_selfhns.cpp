/*
 * Lets the user click the numbers 1 to 40 into a grid in a chosen order and writes that order to a
 * text file. eventFilter turns mouse events on the number labels into placing and hover changes,
 * and b_cancelClick takes placements back one at a time. Two pieces of state carry the design and
 * must change together: next_pos, the 1-based position to be filled next, and the background
 * colour of each number label, which alone records whether the number is used. Saving, applying
 * and the three target buttons end in write_design, which refuses a grid that is not full. Showing
 * the window or choosing another size starts again through reset.
 */
#include "views/u_selfhns.h"

#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/write_refusal.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

Tf_selfhns* f_selfhns = nullptr;

namespace {

struct grid_size {
    const char* text;
    int32_t cols, rows;
};
// The order matters: columns() and rows() look a size up by the combo's index, and the combo is
// filled from this table. The largest sizes need 36 cells, which the 40 labels cover; a size above
// 40 would make arrange() index past its array.
const grid_size grid_sizes[] = {{"6X6", 6, 6}, {"5X7", 5, 7}, {"7X5", 7, 5}, {"4X9", 4, 9}, {"9X4", 9, 4}};

const QString incomplete_save = QStringLiteral("请先将行列式设计完，再保存.");

} // namespace

Tf_selfhns::Tf_selfhns(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_selfhns"));
    setWindowTitle(QStringLiteral("设计行列式"));
    resize(760, 490);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(10, 10, 380, 470);
    Panel1 = new QWidget(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background: white; }"));

    auto* combo_label = new QLabel(QStringLiteral("行列式类型："), GroupBox1);
    combo_label->setGeometry(20, 190, 90, 24);
    ComboBox1 = new platform::combo_box(GroupBox1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const grid_size& g : grid_sizes)
        ComboBox1->addItem(QString::fromLatin1(g.text));
    ComboBox1->setGeometry(110, 190, 90, 24);
    // Connected only after the items are in: the first addItem already changes the index, and
    // reset() would then work on labels that do not exist yet.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { reset(); });

    struct button_def {
        // A pointer to member, so the loop below can store each new button in its own field; the
        // connections after the loop need those fields filled.
        QPushButton* Tf_selfhns::*button;
        const char* name;
        const char* caption;
    };
    static const button_def buttons[] = {
        {&Tf_selfhns::b_save, "b_save", "保存"},     {&Tf_selfhns::b_apply, "b_apply", "应用"},
        {&Tf_selfhns::b_reset, "b_reset", "重置"},   {&Tf_selfhns::b_cancel, "b_cancel", "撤消"},
        {&Tf_selfhns::b_return, "b_return", "返回"}, {&Tf_selfhns::Button1, "Button1", "设为自定义行列式一"},
        {&Tf_selfhns::Button2, "Button2", "设为自定义行列式二"}, {&Tf_selfhns::Button3, "Button3", "设为自定义行列式三"},
    };
    int i = 0;
    for (const button_def& d : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), GroupBox1);
        b->setObjectName(QString::fromLatin1(d.name));
        // The first five buttons stand three to a row, the rest one below another at full width.
        // Index 4 lands at x 135, y 280; index 5 at x 20, y 330, 335 wide.
        b->setGeometry(i < 5 ? 20 + (i % 3) * 115 : 20, i < 5 ? 240 + (i / 3) * 40 : 330 + (i - 5) * 40, i < 5 ? 105 : 335, 30);
        this->*d.button = b;
        ++i;
    }
    connect(b_save, &QPushButton::clicked, this, &Tf_selfhns::b_saveClick);
    connect(b_apply, &QPushButton::clicked, this, &Tf_selfhns::b_applyClick);
    connect(b_reset, &QPushButton::clicked, this, &Tf_selfhns::reset);
    connect(b_cancel, &QPushButton::clicked, this, &Tf_selfhns::b_cancelClick);
    connect(b_return, &QPushButton::clicked, this, &QDialog::reject);
    const std::array<QPushButton*, 3> targets{Button1, Button2, Button3};
    for (int32_t k = 0; k < 3; ++k)
        connect(targets[size_t(k)], &QPushButton::clicked, this, [this, k] { Button1Click(k + 1); });

    for (int32_t n = 1; n <= labels; ++n) {
        auto* p = new QLabel(QString::number(n), Panel1);
        p->setObjectName(QStringLiteral("palette") + QString::number(n));
        p->setAlignment(Qt::AlignCenter);
        p->setFixedSize(30, 30);
        p->setAutoFillBackground(true);
        // Without tracking, Qt reports mouse moves only while a button is held, and the hover
        // colour would miss plain movement.
        p->setMouseTracking(true);
        // Only the number labels are watched; the grid cells made below take no clicks.
        p->installEventFilter(this);
        set_colour(p, colour_free);
        p->hide();
        palette[size_t(n - 1)] = p;
        auto* c = new QLabel(Panel2);
        c->setObjectName(QStringLiteral("cells") + QString::number(n));
        c->setAlignment(Qt::AlignCenter);
        c->setFixedSize(30, 30);
        c->setAutoFillBackground(true);
        set_colour(c, colour_cell);
        c->hide();
        cells[size_t(n - 1)] = c;
    }
}

void Tf_selfhns::set_colour(QLabel* l, const QColor& c)
{
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
}

// The window colour is the label's state, read back and compared with the colour constants, so
// free, used and hover must stay three different colours.
QColor Tf_selfhns::colour_of(const QLabel* l) { return l->palette().color(QPalette::Window); }

// An index of -1, a combo with nothing chosen, is read as the first size.
int32_t Tf_selfhns::columns() const { return grid_sizes[std::max(0, ComboBox1->currentIndex())].cols; }
int32_t Tf_selfhns::rows() const { return grid_sizes[std::max(0, ComboBox1->currentIndex())].rows; }

void Tf_selfhns::arrange(std::array<QLabel*, labels>& set, QWidget* panel, int32_t rows, int32_t cols)
{
    // Everything is hidden first, so cells left over from a larger grid do not stay visible.
    for (QLabel* l : set)
        l->hide();
    for (int32_t a = 1; a <= rows; ++a)
        for (int32_t b = 1; b <= cols; ++b) {
            // Row-major and 1-based, shifted to the array's 0: row 2, column 3 of a 6-column grid
            // is index 8.
            QLabel* l = set[size_t(b + cols * (a - 1) - 1)];
            // Labels of 30 pixels at steps of 35 leave gaps of 5, the first one 2 pixels in. Six
            // columns end at pixel 207 of a panel 209 wide.
            l->move(35 * b - 33, 35 * a - 33);
            l->show();
        }
    panel->resize(35 * cols - 1, 35 * rows - 1);
}

void Tf_selfhns::FormShow()
{
    arrange(palette, Panel1, 4, 10);
    reset();
}

// Discards the whole design: the position, the used marks and the cell texts go together, since a
// number still marked used could not be placed again.
void Tf_selfhns::reset()
{
    next_pos = 1;
    for (QLabel* p : palette)
        set_colour(p, colour_free);
    for (QLabel* c : cells)
        c->clear();
    arrange(cells, Panel2, rows(), columns());
    Panel1->move((GroupBox1->width() - Panel1->width()) / 2, 20);
    Panel2->move((width() - GroupBox1->x() - GroupBox1->width() - Panel2->width()) / 2 + GroupBox1->x() +
                     GroupBox1->width(),
                 (height() - Panel2->height()) / 2);
}

// A used number is ignored, so no number is placed twice. After the fortieth placement next_pos is
// 41 and the guard keeps the index inside cells.
void Tf_selfhns::Label1Click(QLabel* l)
{
    if (colour_of(l) == colour_used || next_pos > labels)
        return;
    set_colour(l, colour_used);
    cells[size_t(next_pos - 1)]->setText(l->text());
    ++next_pos;
}

void Tf_selfhns::Label1MouseMove(QLabel* l)
{
    // Only a free label takes the hover colour; recolouring a used one would lose its mark and
    // allow a second placement.
    if (colour_of(l) == colour_free)
        set_colour(l, colour_hover);
}

void Tf_selfhns::Label1MouseLeave(QLabel* l)
{
    if (colour_of(l) == colour_hover)
        set_colour(l, colour_free);
}

void Tf_selfhns::b_cancelClick()
{
    // Nothing placed: nothing to take back.
    if (next_pos <= 1)
        return;
    // next_pos points past the last placement, so stepping back first gives the cell to empty. Its
    // text tells which number becomes free again, and so must be read before it is cleared.
    --next_pos;
    QLabel* cell = cells[size_t(next_pos - 1)];
    const int32_t n = cell->text().toInt();
    if (n >= 1 && n <= labels)
        set_colour(palette[size_t(n - 1)], colour_free);
    cell->clear();
}

// The lines hold ten numbers whatever the grid's width: a 5X7 design has 35 numbers, so three full
// lines and a fourth with five.
QString Tf_selfhns::design_text() const
{
    const int32_t filled = columns() * rows();
    QString text;
    for (int32_t line = 1; line <= 4; ++line) {
        for (int32_t i = 1; i <= 10; ++i) {
            const int32_t p = (line - 1) * 10 + i;
            if (p <= filled)
                text += inttostr2(cells[size_t(p - 1)]->text().toInt()) + QStringLiteral("  ");
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool Tf_selfhns::write_design(const QString& path, const QString& incomplete)
{
    // next_pos has to be past the last cell: a 6X6 grid counts as complete from 37 on.
    if (next_pos <= columns() * rows()) {
        platform::show_message(incomplete);
        return false;
    }
    if (path.isEmpty())
        return false;
    if (const platform::save_result r = platform::save_export_text(path, design_text()); !r.ok()) {
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("设计的排列顺序没有保存"), QStringLiteral("再保存一次")},
                                     path, r);
        return false;
    }
    return true;
}

void Tf_selfhns::b_saveClick()
{
    // Checked before the dialog opens, so the user is not asked for a name in vain; write_design
    // checks once more for its other callers.
    if (next_pos <= columns() * rows()) {
        platform::show_message(incomplete_save);
        return;
    }
    QString path = platform::save_file_dialog(QStringLiteral("行列式排列顺序格式文件(*.hls)"),
                                              QStringLiteral("保存行列式排列顺序"), QDir::currentPath());
    if (path.isEmpty())
        return;
    if (!path.contains(QStringLiteral(".hls")))
        path += QStringLiteral(".hls");
    write_design(path, incomplete_save);
}

void Tf_selfhns::b_applyClick()
{
    // The dialog closes as accepted only once the file is written; after a refusal it stays open
    // with the design intact.
    if (write_design(exe_dir + QStringLiteral("temppadnote.hls"), QStringLiteral("请先将行列式设计完，再应用.")))
        accept();
}

void Tf_selfhns::Button1Click(int32_t k)
{
    // The folder is made first because the file goes into it; mkpath also succeeds when it already
    // exists.
    QDir(exe_dir).mkpath(QStringLiteral("database"));
    write_design(exe_dir + QStringLiteral("database/selfhls") + QString::number(k) + QStringLiteral(".hls"), incomplete_save);
}

bool Tf_selfhns::eventFilter(QObject* watched, QEvent* event)
{
    auto* l = qobject_cast<QLabel*>(watched);
    // Limits the handling to the number labels on Panel1; events of other watched objects go
    // straight to the base class.
    if (l && l->parent() == Panel1) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                Label1Click(l);
            // Presses of any button are consumed here, while moves, enters and leaves are passed
            // on after the colour change.
            return true;
        case QEvent::MouseMove:
        case QEvent::Enter:
            Label1MouseMove(l);
            break;
        case QEvent::Leave:
            Label1MouseLeave(l);
            break;
        default: break;
        }
    }
    return tform::eventFilter(watched, event);
}
