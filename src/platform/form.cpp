#include "platform/form.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

tform::tform(QWidget* parent) : QDialog(parent) {}

void tform::dock_into(QWidget* sheet)
{
    hide();
    setParent(sheet, Qt::Widget);
    QLayout* l = sheet->layout();
    if (!l) {
        l = new QVBoxLayout(sheet);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    }
    l->addWidget(this);
}

void tform::place_at(int left, int top) { setGeometry(QRect(QPoint(left, top), size())); }

void tform::centre_unless_moved(int screen_width, int screen_height)
{
    if (placed_at_ && geometry().topLeft() != *placed_at_)
        moved_by_user_ = true;
    if (moved_by_user_) {
        const QRect kept =
            platform::fit_client_rect(platform::screen_available_geometry(), platform::frame_margins(*this), geometry());
        if (kept != geometry())
            setGeometry(kept);
        placed_at_ = kept.topLeft();
        return;
    }
    place_at((screen_width - width()) / 2, (screen_height - height()) / 2);
    placed_at_ = geometry().topLeft();
}

void tform::accept()
{
    if (accept_check && !accept_check())
        return;
    QDialog::accept();
}

void tform::changeEvent(QEvent* e)
{
    // A modal dialog stays as it opened. Some window managers give every window a minimise and a
    // maximise button whatever the window asks for (openbox does): minimised, the dialog would
    // leave the window it blocks with no way back, so either button only puts it back.
    if (e->type() == QEvent::WindowStateChange && isWindow() && isModal() &&
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                setWindowState(Qt::WindowNoState);
        });
    QDialog::changeEvent(e);
}

void tform::showEvent(QShowEvent* e)
{
    // A docked screen also gets show events whenever its sheet comes back to the front; those
    // must not rebuild it.
    if (!e->spontaneous() && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(e);
}

void tform::hideEvent(QHideEvent* e)
{
    if (isWindow() && !e->spontaneous() && shown_) {
        shown_ = false;
        FormClose();
    }
    QDialog::hideEvent(e);
}

void tform::closeEvent(QCloseEvent* e)
{
    if (shown_) {
        shown_ = false;
        FormClose();
    }
    QDialog::closeEvent(e);
    e->accept();
}

void tform::keyPressEvent(QKeyEvent* e)
{
    // Escape and Enter belong to dialogs; inside a docked screen they would close it or press
    // some button of it.
    if (!isWindow()) {
        QWidget::keyPressEvent(e);
        return;
    }
    QDialog::keyPressEvent(e);
}
