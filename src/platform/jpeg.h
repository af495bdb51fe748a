#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// JPEG pictures through libjpeg. The splash picture is one; decoding never throws and never
// ends the process: a damaged or truncated file gives a null image, which callers treat as
// "no picture".
//
// The result of decoding is Format_RGB32 (greyscale and CMYK files are converted).
QImage decode_jpeg(const QByteArray& bytes);
QImage load_jpeg(const QString& path);

// Baseline JPEG of `image`: a Format_Grayscale8 image gives a greyscale file, anything else
// colour (alpha is laid over black); quality 1..100, clamped.
// False, with `out` emptied, when the image is null or the library fails.
bool encode_jpeg(const QImage& image, int quality, QByteArray& out);

} // namespace platform
