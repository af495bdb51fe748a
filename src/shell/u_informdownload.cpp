#include "shell/u_informdownload.h"
#include "core/shared_state.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

Tf_informdownload* f_informdownload = nullptr;

namespace {

// A push button whose caption wraps at word boundaries inside it, as a long notice needs.
class wrapping_button : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        p.drawControl(QStyle::CE_PushButtonBevel, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

} // namespace

Tf_informdownload::Tf_informdownload(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_informdownload"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(QPalette());  // the plain window colour, whatever the parent uses
    setAutoFillBackground(true);

    Button1 = new wrapping_button(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(border_width, border_width, button_width, 3 * fontMetrics().height());
    resize(button_width + 2 * border_width, Button1->height() + 2 * border_width);
    connect(Button1, &QPushButton::clicked, this, &Tf_informdownload::Button1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &Tf_informdownload::Timer1Timer);
    Timer1->start();
}

uint32_t Tf_informdownload::now() const { return tick_source ? tick_source() : platform::tick_count(); }

void Tf_informdownload::FormShow()
{
    shown_at_ = now();

    // A notice announcing a newer program stays on show on every start until that version is
    // installed, even when this start could not reach the page. A start that reached it holds its
    // notice already, or what stands in its place (the draws a refused save left out), which
    // the stored notice must not cover.
    const platform::settings_store& s = platform::settings_store::instance();
    if (s.value_exists(QStringLiteral("newbbh")) && s.read_integer(QStringLiteral("newbbh")) > app_version) {
        if (notice_text.isEmpty())
            notice_text = s.read_string(QStringLiteral("inform"));
        notice_downloads = s.read_string(QStringLiteral("downloadie"));
    }
    if (notice_text.isEmpty())
        notice_text = QStringLiteral("欢迎使用。");

    const QFontMetrics fm(font());
    const int lines = fm.horizontalAdvance(notice_text) / Button1->width();
    const int client_height = (lines + 4) * fm.height();
    Button1->setGeometry(border_width, border_width, Button1->width(), client_height);
    resize(Button1->width() + 2 * border_width, client_height + 2 * border_width);
    place_at(screen_width - width(), screen_height - height() - 30);

    Button1->setText(notice_text);
}

void Tf_informdownload::Timer1Timer()
{
    // Compared by difference: the tick count wraps.
    if (is_open() && uint32_t(now() - shown_at_) > life_ms)
        close();
}

void Tf_informdownload::Button1Click()
{
    close();
    open_download_entries();
}

void show_notice_window()
{
    if (!f_informdownload)
        return;
    if (f_informdownload->is_open())
        f_informdownload->FormShow();
    else
        f_informdownload->show();
}
