#include "test_support.h"
#include "core/draw_text.h"
#include "platform/files.h"
#include "platform/shell.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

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

bool write_screenshot(const QString& name, const QImage& image)
{
    const QString dir = build_dir() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, "PNG"))
        return false;
    return platform::save_file(dir + u'/' + name, bytes).isEmpty();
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
        return kind == u"file" ? files_open : kind == u"url" ? pages_open : programs_start;
    });
}

scripted_desktop::~scripted_desktop()
{
    platform::set_shell_hook(nullptr);
    qputenv("PATH", old_path_);
}

} // namespace vztest
