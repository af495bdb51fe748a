#include "test_support.h"
#include "core/draw_text.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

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
    return platform::save_file(dir + u'/' + name, bytes).isEmpty();
}

temp_folder::temp_folder() : dir_(QDir::tempPath() + QStringLiteral("/vztest-XXXXXX")) {}

} // namespace vztest
