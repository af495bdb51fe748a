#include "platform/shell.h"

#include "platform/dialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

namespace {

std::function<bool(const QString&, const QString&)>& hook()
{
    static std::function<bool(const QString&, const QString&)> h;
    return h;
}

} // namespace

void set_shell_hook(std::function<bool(const QString& kind, const QString& target)> h) { hook() = std::move(h); }

bool shell_open_url(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http" && scheme != u"https") || address.host().isEmpty())
        return false;
    if (hook())
        return hook()(QStringLiteral("url"), address.toString());
    return QDesktopServices::openUrl(address);
}

bool shell_open_file(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString absolute = info.absoluteFilePath();
    if (hook())
        return hook()(QStringLiteral("file"), absolute);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

QString find_program(const QStringList& names)
{
    // Only absolute folders of PATH: a relative entry such as "." would pick up whatever program
    // of that name lies in the current directory.
    QStringList folders;
    const QStringList entries = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& entry : entries)
        if (QDir::isAbsolutePath(entry))
            folders << entry;
    if (folders.isEmpty())
        return QString();  // an empty list would make findExecutable search PATH as it is
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(u'/'))
            continue;
        const QString found = QStandardPaths::findExecutable(name, folders);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool start_program(const QString& program, const QStringList& args)
{
    if (program.isEmpty())
        return false;
    if (hook())
        return hook()(QStringLiteral("program"), (QStringList(program) + args).join(u' '));
    return QProcess::startDetached(program, args);
}

const QStringList& text_editors()
{
    static const QStringList names{QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                                   QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                   QStringLiteral("xed"), QStringLiteral("featherpad"), QStringLiteral("leafpad"),
                                   QStringLiteral("xedit")};
    return names;
}

const QStringList& web_browsers()
{
    static const QStringList names{QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("chromium"),
                                   QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"),
                                   QStringLiteral("epiphany"), QStringLiteral("falkon"), QStringLiteral("konqueror")};
    return names;
}

namespace {

// What is left once the desktop did not take the file: the first of `programs` that starts, else
// the message.
bool show_without_desktop(const QString& absolute, const QStringList& programs)
{
    if (QFileInfo(absolute).isFile())
        for (const QString& name : programs) {
            const QString program = find_program({name});
            if (!program.isEmpty() && start_program(program, {absolute}))
                return true;
        }
    show_message(QStringLiteral("没有找到能打开此文件的程序，请自行打开：") + QDir::toNativeSeparators(absolute));
    return false;
}

// xdg-open tells whether it found a program only by its exit code, after it looked: started
// detached (as QDesktopServices starts it) it counts as done at once, even on a desktop without
// a browser, where it then exits with 3 and nothing opens. Watched, its failure goes on to our
// programs and the message. The process has no parent: one still running when the program ends
// (on some desktops xdg-open waits for the program it started) is left to run, not killed.
void open_watched(const QString& opener, const QString& absolute, const QStringList& programs)
{
    auto* p = new QProcess;
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(p, &QProcess::finished, p, [p, absolute, programs](int code, QProcess::ExitStatus status) {
        p->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            show_without_desktop(absolute, programs);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, absolute, programs](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;  // a crash is told by finished()
        p->deleteLater();
        show_without_desktop(absolute, programs);
    });
    p->start(opener, {absolute});
}

} // namespace

bool show_file(const QString& path, const QStringList& programs)
{
    const QFileInfo info(path);
    if (!hook() && !path.isEmpty() && info.isFile()) {
        const QString opener = find_program({QStringLiteral("xdg-open")});
        if (!opener.isEmpty()) {
            open_watched(opener, info.absoluteFilePath(), programs);
            return true;
        }
    }
    if (shell_open_file(path))
        return true;
    // A desktop without a program for the file (no handler, no xdg-open) leaves it to ours.
    return show_without_desktop(info.absoluteFilePath(), programs);
}

} // namespace platform
