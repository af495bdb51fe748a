#include "platform/files.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

QString save_file(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    // Unbuffered: a buffered QSaveFile reports a short write (disk full, file size limit) as
    // complete and then commits the truncated file over the good one.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return f.errorString();
    if (f.write(data) != data.size()) {
        const QString why = f.errorString();
        f.cancelWriting();
        return why;
    }
    if (!f.commit())
        return f.errorString();
    return QString();
}

bool read_file(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

bool is_text(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    // decode() only describes the work; the text must be taken for the decoder to run.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString as_utf8 = utf8.decode(bytes);
    if (!utf8.hasError())
        return true;
    QStringDecoder gbk("GB18030", QStringDecoder::Flag::Stateless);
    if (!gbk.isValid())
        return false;
    const QString as_gbk = gbk.decode(bytes);
    return !gbk.hasError();
}

QString decode_text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GB18030");
    if (gbk.isValid())
        return gbk.decode(bytes);
    return QString::fromLocal8Bit(bytes);
}

bool read_text_file(const QString& path, QString& out)
{
    QByteArray bytes;
    if (!read_file(path, bytes))
        return false;
    out = decode_text(bytes);
    return true;
}

QString save_text_file(const QString& path, const QString& text) { return save_file(path, text.toUtf8()); }

QByteArray to_gbk(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

QString from_gbk(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder(bytes);
}

} // namespace platform
