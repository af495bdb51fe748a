#include "shell/u_showpic.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/worker_thread.h"

#include <QLabel>
#include <QPalette>

Tf_showpic* f_showpic = nullptr;

Tf_showpic::Tf_showpic(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_showpic"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(p);
    setAutoFillBackground(true);

    l_showpic = new QLabel(this);
    l_showpic->setObjectName(QStringLiteral("l_showpic"));
    l_showpic->move(11, 16);
    resize(200, client_height);
    // A box shown while it is up (a save refused during a run) would come under it.
    platform::set_wait_window(this);
}

void Tf_showpic::size_to_text()
{
    const int text_width = l_showpic->fontMetrics().horizontalAdvance(l_showpic->text());
    const int label_width = text_width + 30;
    l_showpic->setGeometry(11, 16, label_width, l_showpic->sizeHint().height());
    setFixedSize(label_width + 30, client_height);
    place_at((screen_width - width()) / 2, (screen_height - height()) / 2);
}

void Tf_showpic::FormShow() { size_to_text(); }

void show_wait_notice(const QString& text)
{
    f_showpic->l_showpic->setText(text);
    if (f_showpic->isVisible())
        f_showpic->size_to_text();  // a new text while it is up still fits the window to it
    // The caller is about to block the event loop: the window reaches the screen first.
    platform::show_painted(f_showpic);
}
