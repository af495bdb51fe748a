/*
 * Stands in for the user and the desktop in widget tests: key presses, list choices and clicks go
 * to the widgets, while openings of files, pages and programs are caught by a hook. The scripted
 * desktop and the held exposes change process-wide state (PATH, the shell hook, the application's
 * event filter) in their constructors and undo it in their destructors, so each holds for a scope.
 */
#include "test_support.h"
#include "core/draw_text.h"
#include "platform/files.h"
#include "platform/shell.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>

namespace vztest {

platform::scripted_responder& responder()
{
    static platform::scripted_responder r;
    return r;
}

void load_shared_history(t_s_dm& s)
{
    QString text;
    platform::read_text_file(shared_history_path(), text);
    s.setfilename(QString());
    s.setrecordcount(0);
    append_draws(s, read_draw_text(text, true, 33, 16).draws);
}

bool write_screenshot(const QString& name, const QImage& image, int quality)
{
    const QString dir = build_dir() + QStringLiteral("/screenshots");
    QDir().mkpath(QFileInfo(dir + u'/' + name).path());
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, "PNG", quality))
        return false;
    // The save reports failure as a non-empty result, so an empty one means success.
    return platform::save_file(dir + u'/' + name, bytes).isEmpty();
}

void type_and_enter(QComboBox* box, const QString& text)
{
    QApplication::setActiveWindow(box->window());
    box->setFocus();
    QLineEdit* e = box->lineEdit();
    EXPECT_NE(e, nullptr) << box->objectName().toStdString() << " takes no typing";
    if (!e)
        return;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

void pick(QComboBox* box, const QString& item)
{
    const int i = box->findText(item);
    EXPECT_GE(i, 0) << item.toStdString();
    if (i < 0)
        return;
    box->setCurrentIndex(i);
    // Setting the index does not emit activated, which Qt keeps for a user's choice, so it is
    // emitted here, even when the item was already current.
    Q_EMIT box->activated(i);
}

void click_arrow(QComboBox* box)
{
    QStyleOptionComboBox o;
    o.initFrom(box);
    // The style places the arrow by this flag too, and initFrom fills in only what is common to
    // all widgets.
    o.editable = box->isEditable();
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, arrow.center());
    QApplication::processEvents();
}

temp_folder::temp_folder() : dir_(QDir::tempPath() + QStringLiteral("/vztest-XXXXXX")) {}

scripted_desktop::scripted_desktop(const QStringList& programs) : old_path_(qgetenv("PATH"))
{
    for (const QString& p : programs) {
        platform::save_file(bin_.file(p), QByteArray("#!/bin/sh\n"));
        QFile(bin_.file(p)).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin_.path().toLocal8Bit());
    platform::set_shell_hook([this](const QString& kind, const QString& target) {
        calls << kind + u':' + target;
        // The flags are read at each call, so a test may change them midway; any kind but file and
        // url gets the programs' answer.
        return kind == u"file" ? files_open : kind == u"url" ? pages_open : programs_start;
    });
}

scripted_desktop::~scripted_desktop()
{
    platform::set_shell_hook(nullptr);
    qputenv("PATH", old_path_);
}

late_expose::late_expose(QWidget* window, std::optional<std::chrono::milliseconds> delay)
    : window_(window), delay_(delay)
{
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { expose(); });
    qApp->installEventFilter(this);
}

late_expose::~late_expose() { qApp->removeEventFilter(this); }

bool late_expose::eventFilter(QObject* watched, QEvent* e)
{
    // The window handle is looked up at each event, since a widget may get its native window only
    // when shown.
    if (!holding_ || e->type() != QEvent::Expose || !window_ || watched != window_->windowHandle())
        return false;
    // Later exposes do not restart the wait: with a delay of 200 ms and exposes at 0 and 50 ms,
    // the window is exposed at 200.
    if (delay_ && !timer_.isActive())
        timer_.start(*delay_);
    return true;
}

void late_expose::expose()
{
    // Cleared before sending, because the event sent below passes through this same filter and
    // would be held too.
    holding_ = false;
    if (!window_ || !window_->windowHandle())
        return;
    QExposeEvent e(QRegion(QRect(QPoint(), window_->size())));
    QCoreApplication::sendEvent(window_->windowHandle(), &e);
}

} // namespace vztest
