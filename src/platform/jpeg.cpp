#include "platform/jpeg.h"

#include <QFile>

#include <algorithm>
#include <memory>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>

namespace platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; we leave with
// longjmp back into the run_* function that called setjmp. That jump skips any destructor in
// between, so the run_* functions hold only plain C data: every C++ object (the QImage, the
// byte array) lives in the caller, outside the jump, and is filled in after a normal return.

struct error_mgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool incomplete; // the data ran out or a segment was cut short
};

void on_error_exit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<error_mgr*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void on_emit_message(j_common_ptr cinfo, int level)
{
    // Warnings are kept quiet; the two that mean "part of the picture is missing" make the
    // whole decode a failure, since libjpeg would otherwise pad the picture with grey.
    if (level < 0) {
        auto* err = reinterpret_cast<error_mgr*>(cinfo->err);
        const int code = cinfo->err->msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
            err->incomplete = true;
        cinfo->err->num_warnings++;
    }
}

void on_output_message(j_common_ptr) {}

void install_errors(error_mgr& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = on_error_exit;
    err.pub.emit_message = on_emit_message;
    err.pub.output_message = on_output_message;
    err.incomplete = false;
}

// The biggest picture we agree to decode; bigger headers are refused before any allocation.
constexpr unsigned long max_pixels = 64ul * 1024 * 1024;

enum class pixel_layout { rgb, grey, cmyk, adobe_cmyk };

// Destination rows, provided by the caller once the size is known.
struct row_sink {
    void* context;
    // Returns the first byte of row 0 and the distance between rows, or nullptr when there
    // is no memory; the rows hold width * 3 bytes (R, G, B) each.
    unsigned char* (*allocate)(void* context, int width, int height, long* stride);
};

struct decode_job {
    const unsigned char* data;
    unsigned long size;
    row_sink sink;
    jpeg_decompress_struct cinfo;
    error_mgr err;
};

bool run_decode(decode_job* job)
{
    job->cinfo.err = &job->err.pub;
    install_errors(job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->data, job->size);
    if (jpeg_read_header(&job->cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    pixel_layout layout = pixel_layout::rgb;
    switch (job->cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
        job->cinfo.out_color_space = JCS_GRAYSCALE;
        layout = pixel_layout::grey;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        job->cinfo.out_color_space = JCS_CMYK;
        layout = job->cinfo.saw_Adobe_marker ? pixel_layout::adobe_cmyk : pixel_layout::cmyk;
        break;
    default:
        job->cinfo.out_color_space = JCS_RGB;
        break;
    }
    jpeg_calc_output_dimensions(&job->cinfo);
    const unsigned long w = job->cinfo.output_width;
    const unsigned long h = job->cinfo.output_height;
    if (w == 0 || h == 0 || w > 65535 || h > 65535 || w * h > max_pixels) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_start_decompress(&job->cinfo);
    long stride = 0;
    unsigned char* rows = job->sink.allocate(job->sink.context, int(w), int(h), &stride);
    if (!rows) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    const int comps = job->cinfo.output_components;
    JSAMPARRAY scratch = nullptr;
    if (layout != pixel_layout::rgb)
        scratch = (*job->cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&job->cinfo), JPOOL_IMAGE,
                                                   JDIMENSION(w * comps), 1);
    while (job->cinfo.output_scanline < h) {
        unsigned char* out = rows + long(job->cinfo.output_scanline) * stride;
        if (layout == pixel_layout::rgb) {
            JSAMPROW row = out;
            jpeg_read_scanlines(&job->cinfo, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&job->cinfo, scratch, 1);
        const unsigned char* in = scratch[0];
        for (unsigned long x = 0; x < w; ++x, out += 3) {
            if (layout == pixel_layout::grey) {
                out[0] = out[1] = out[2] = in[x];
                continue;
            }
            const unsigned char* p = in + x * 4;
            // c, m, y, k here are the light each ink lets through (255 = no ink); Adobe files
            // store exactly that, others store the amount of ink.
            const int c = layout == pixel_layout::adobe_cmyk ? p[0] : 255 - p[0];
            const int m = layout == pixel_layout::adobe_cmyk ? p[1] : 255 - p[1];
            const int y = layout == pixel_layout::adobe_cmyk ? p[2] : 255 - p[2];
            const int k = layout == pixel_layout::adobe_cmyk ? p[3] : 255 - p[3];
            out[0] = static_cast<unsigned char>(c * k / 255);
            out[1] = static_cast<unsigned char>(m * k / 255);
            out[2] = static_cast<unsigned char>(y * k / 255);
        }
    }
    const bool complete = !job->err.incomplete;
    if (complete)
        jpeg_finish_decompress(&job->cinfo);
    jpeg_destroy_decompress(&job->cinfo);
    return complete;
}

unsigned char* allocate_image(void* context, int width, int height, long* stride)
{
    auto* image = static_cast<QImage*>(context);
    *image = QImage(width, height, QImage::Format_RGB888);
    if (image->isNull())
        return nullptr;
    *stride = long(image->bytesPerLine());
    return image->bits();
}

struct encode_job {
    const unsigned char* rows; // width * components bytes per row, `stride` apart
    long stride;
    int components; // 3: R, G, B; 1: grey
    int width;
    int height;
    int quality;
    unsigned char* buffer; // malloc'ed by libjpeg; the caller frees it
    unsigned long size;
    jpeg_compress_struct cinfo;
    error_mgr err;
};

bool run_encode(encode_job* job)
{
    job->cinfo.err = &job->err.pub;
    install_errors(job->err);
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->buffer, &job->size);
    job->cinfo.image_width = JDIMENSION(job->width);
    job->cinfo.image_height = JDIMENSION(job->height);
    job->cinfo.input_components = job->components;
    job->cinfo.in_color_space = job->components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    jpeg_start_compress(&job->cinfo, TRUE);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them.
        JSAMPROW row = const_cast<unsigned char*>(job->rows + long(job->cinfo.next_scanline) * job->stride);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
}

} // namespace

QImage decode_jpeg(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return QImage();
    QImage rgb;
    auto job = std::make_unique<decode_job>();
    std::memset(static_cast<void*>(job.get()), 0, sizeof(decode_job));
    job->data = reinterpret_cast<const unsigned char*>(bytes.constData());
    job->size = static_cast<unsigned long>(bytes.size());
    job->sink = {&rgb, allocate_image};
    if (!run_decode(job.get()))
        return QImage();
    return rgb.convertToFormat(QImage::Format_RGB32);
}

QImage load_jpeg(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QImage();
    return decode_jpeg(f.readAll());
}

bool encode_jpeg(const QImage& image, int quality, QByteArray& out)
{
    out.clear();
    if (image.isNull())
        return false;
    QImage source = image;
    if (source.hasAlphaChannel()) {
        QImage flat(source.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        // A premultiplied colour is that colour laid over black.
        QImage premul = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            const auto* s = reinterpret_cast<const QRgb*>(premul.constScanLine(y));
            for (int x = 0; x < flat.width(); ++x)
                d[x] = qRgb(qRed(s[x]), qGreen(s[x]), qBlue(s[x]));
        }
        source = flat;
    }
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage rgb = grey ? source : source.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull())
        return false;
    auto job = std::make_unique<encode_job>();
    std::memset(static_cast<void*>(job.get()), 0, sizeof(encode_job));
    job->rows = rgb.constBits();
    job->stride = long(rgb.bytesPerLine());
    job->components = grey ? 1 : 3;
    job->width = rgb.width();
    job->height = rgb.height();
    job->quality = std::clamp(quality, 1, 100);
    const bool ok = run_encode(job.get());
    if (ok && job->buffer)
        out = QByteArray(reinterpret_cast<const char*>(job->buffer), qsizetype(job->size));
    std::free(job->buffer);
    return ok && !out.isEmpty();
}

} // namespace platform
