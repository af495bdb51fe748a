/*
 * Shows two prepared texts of intersection statistics in read-only memos, one above the other, in
 * a window of fixed size. show_counts is the way in: it replaces both texts and the caption,
 * centres the window and runs it modally until it is closed. The counting and formatting are left
 * to the caller.
 */
#include "indicators/u_resulttjq.h"

#include "core/shared_state.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

Tf_resultjq* f_resultjq = nullptr;

namespace {

constexpr int client_width = 688;
constexpr int client_height = 448;
const QColor money_green(192, 220, 192);

// The font is set in pixels to match the fixed pixel geometry of the window.
QPlainTextEdit* make_memo(QWidget* parent, const char* name, const QRect& place)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setGeometry(place);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = m->font();
    f.setPixelSize(13);
    m->setFont(f);
    QPalette p = m->palette();
    p.setColor(QPalette::Base, money_green);
    m->setPalette(p);
    return m;
}

} // namespace

Tf_resultjq::Tf_resultjq(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_resultjq"));
    setWindowTitle(QStringLiteral("交集统计"));
    setFixedSize(client_width, client_height);

    constexpr int margin = 8;
    constexpr int label_height = 18;
    constexpr int memo_height = 170;
    const int memo_width = client_width - 2 * margin;

    Label1 = new QLabel(QStringLiteral("按数字序："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(margin, margin, memo_width, label_height);
    m_resultjq_1 = make_memo(this, "m_resultjq_1", QRect(margin, margin + label_height, memo_width, memo_height));

    // The second block starts at 8 + 18 + 170 + 8 = 204, so its memo runs from 222 to 392. The
    // button begins at 448 - 8 - 28 = 412, which leaves 20 pixels between them; a taller memo must
    // fit in that gap.
    const int second_top = margin + label_height + memo_height + margin;
    Label2 = new QLabel(QStringLiteral("按公式序："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(margin, second_top, memo_width, label_height);
    m_resultjq_2 = make_memo(this, "m_resultjq_2", QRect(margin, second_top + label_height, memo_width, memo_height));

    Button1 = new QPushButton(QStringLiteral("返回"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry((client_width - 90) / 2, client_height - margin - 28, 90, 28);
    connect(Button1, &QPushButton::clicked, this, &Tf_resultjq::Button1Click);
}

void Tf_resultjq::Button1Click() { accept(); }

void Tf_resultjq::show_counts(const QString& caption, const QString& by_value, const QString& by_count)
{
    // The window is reused, and appending without clearing would leave the previous statistics
    // above the new ones.
    m_resultjq_1->clear();
    m_resultjq_1->appendPlainText(by_value);
    m_resultjq_2->clear();
    m_resultjq_2->appendPlainText(by_count);
    setWindowTitle(caption);
    // Centred on the screen each time, as the screen size is known only after start-up.
    move((screen_width - width()) / 2, (screen_height - height()) / 2);
    // The result is ignored, as the window only displays and has nothing to confirm.
    platform::show_modal(*this);
}
