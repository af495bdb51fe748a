// Build-time tool: paints the pictures the program ships, so that none of them is a binary in the
// source tree. Usage: vz_gen_resources <out_dir>; writes pic1.bmp .. pic4.bmp and splash.jpg.
//
// The ball strips are rows of ten square cells. Strips 1 and 3 are copied stretched over whole
// cells of the tables (the square display modes), so each of their cells is a tile in its ball's
// colour right to its edges: stretched, it stays a filled rectangle and never turns into an oval
// on white. Strips 2 and 4 are sprites: the painter
// ORs cell 9 (the mask) onto the target and then ANDs the ball cell, so the mask is white exactly
// where the ball is and black elsewhere, and every ball cell is pure white outside the ball and
// never pure white inside it. A smoothed edge would break that, so sprite silhouettes are aliased.
#include "platform/files.h"
#include "platform/jpeg.h"

#include <QBuffer>

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

struct strip_spec {
    int cell;
    bool sprite;
};
constexpr strip_spec strips[4] = {{18, false}, {46, true}, {25, false}, {18, true}};

// Cell colours: 0 main number, 1 special number, then the further marks the tables use.
const QColor ball_colours[10] = {
    QColor(214, 32, 38),   // red
    QColor(28, 86, 204),   // blue
    QColor(30, 150, 62),   // green
    QColor(222, 160, 0),   // golden yellow (dark enough for a white number)
    QColor(240, 112, 24),  // orange
    QColor(128, 60, 182),  // purple
    QColor(124, 124, 132), // grey
    QColor(138, 20, 32),   // dark red
    QColor(0, 150, 172),   // cyan
    QColor(222, 78, 150),  // pink (plain strips only; sprites keep cell 9 for the mask)
};

// The square a ball of a sprite cell occupies; the margin keeps the ball clear of the cell's edge.
QRectF ball_square(int left, int size)
{
    const qreal margin = size >= 40 ? 2.0 : 1.0;
    return QRectF(left + margin, margin, size - 2 * margin, size - 2 * margin);
}

// A shaded sphere: a darker rim, a body lit from the upper left, and a soft highlight. With
// smooth_edge false the outer silhouette is aliased (so it matches a mask painted the same way);
// everything inside is smoothed, since it blends with the rim, not with the background.
void paint_sphere(QPainter& p, const QRectF& sq, QColor base, bool smooth_edge)
{
    const qreal d = sq.width();
    const QPointF c = sq.center();
    p.save();
    p.setPen(Qt::NoPen);

    p.setRenderHint(QPainter::Antialiasing, smooth_edge);
    p.setBrush(base.darker(165));
    p.drawEllipse(sq);

    p.setRenderHint(QPainter::Antialiasing, true);
    const qreal rim = d >= 40 ? 1.6 : 1.0;
    const QRectF body = sq.adjusted(rim, rim, -rim, -rim);
    QRadialGradient shade(c, body.width() / 2, QPointF(c.x() - d * 0.18, c.y() - d * 0.22));
    shade.setColorAt(0.0, base.lighter(160));
    shade.setColorAt(0.45, base.lighter(112));
    shade.setColorAt(0.85, base);
    shade.setColorAt(1.0, base.darker(130));
    p.setBrush(shade);
    p.drawEllipse(body);

    const QRectF glint(c.x() - d * 0.33, c.y() - d * 0.37, d * 0.36, d * 0.26);
    QRadialGradient light(glint.center(), glint.width() / 2);
    light.setColorAt(0.0, QColor(255, 255, 255, 190));
    light.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(light);
    p.drawEllipse(glint);
    p.restore();
}

// A square tile: the ball's colour over the whole cell, with a one-pixel bevel just inside the
// outer ring (lighter at the top and left, darker at the bottom and right). The outer ring keeps
// the plain colour, so neighbouring cells of a stretched copy never bleed into each other.
void paint_tile(QPainter& p, int left, int size, QColor base)
{
    p.fillRect(QRect(left, 0, size, size), base);
    const int inner = size - 2;
    p.fillRect(QRect(left + 1, 1, inner, 1), base.lighter(130));
    p.fillRect(QRect(left + 1, 1, 1, inner), base.lighter(130));
    p.fillRect(QRect(left + 1, size - 2, inner, 1), base.darker(125));
    p.fillRect(QRect(left + size - 2, 1, 1, inner), base.darker(125));
}

QImage paint_strip(const strip_spec& s)
{
    QImage img(10 * s.cell, s.cell, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        const int balls = s.sprite ? 9 : 10;
        for (int k = 0; k < balls; ++k) {
            if (s.sprite)
                paint_sphere(p, ball_square(k * s.cell, s.cell), ball_colours[k], false);
            else
                paint_tile(p, k * s.cell, s.cell, ball_colours[k]);
        }
        if (s.sprite) {
            p.fillRect(QRect(9 * s.cell, 0, s.cell, s.cell), Qt::black);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawEllipse(ball_square(9 * s.cell, s.cell));
        }
    }
    if (s.sprite) {
        // Hold the sprite contract pixel by pixel: outside the mask pure white, inside never
        // pure white (a white pixel there would let the background show through the ball).
        const QRgb white = qRgb(255, 255, 255);
        for (int k = 0; k < 9; ++k)
            for (int y = 0; y < s.cell; ++y)
                for (int x = 0; x < s.cell; ++x) {
                    const bool inside = img.pixel(9 * s.cell + x, y) == white;
                    const int bx = k * s.cell + x;
                    if (!inside)
                        img.setPixel(bx, y, white);
                    else if (img.pixel(bx, y) == white)
                        img.setPixel(bx, y, qRgb(250, 250, 250));
                }
    }
    return img;
}

QString cjk_family()
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC", "Droid Sans Fallback"})
        if (families.contains(QString::fromUtf8(name)))
            return QString::fromUtf8(name);
    return QString(); // the default family; Qt falls back per glyph where it can
}

void draw_numbered_ball(QPainter& p, const QRectF& sq, QColor base, int number, const QString& family)
{
    paint_sphere(p, sq, base, true);
    QFont f(family.isEmpty() ? QStringLiteral("DejaVu Sans") : family);
    f.setPixelSize(int(sq.height() * 0.42));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(sq.translated(1, 1), Qt::AlignCenter, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
    p.setPen(QColor(255, 255, 250));
    p.drawText(sq, Qt::AlignCenter, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')));
}

QImage paint_splash()
{
    const int w = 400, h = 295;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    QLinearGradient sky(0, 0, w * 0.35, h);
    sky.setColorAt(0.0, QColor(24, 46, 110));
    sky.setColorAt(0.55, QColor(64, 38, 120));
    sky.setColorAt(1.0, QColor(150, 36, 72));
    p.fillRect(img.rect(), sky);

    // Soft light behind the title.
    QRadialGradient glow(QPointF(w / 2.0, 92), 190);
    glow.setColorAt(0.0, QColor(255, 255, 255, 60));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(img.rect(), glow);

    // A few large faint balls in the background.
    p.setOpacity(0.18);
    paint_sphere(p, QRectF(-40, 170, 150, 150), ball_colours[0], true);
    paint_sphere(p, QRectF(318, -36, 120, 120), ball_colours[1], true);
    p.setOpacity(1.0);

    const QString family = cjk_family();
    QFont title(family);
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    const QString caption = QString::fromUtf8("双色球分析");
    const QRectF title_box(0, 40, w, 60);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(title_box.translated(2, 2), Qt::AlignHCenter | Qt::AlignVCenter, caption);
    p.setPen(QColor(255, 236, 170));
    p.drawText(title_box, Qt::AlignHCenter | Qt::AlignVCenter, caption);

    QFont sub(family);
    sub.setPixelSize(15);
    p.setFont(sub);
    p.setPen(QColor(225, 228, 245));
    p.drawText(QRectF(0, 102, w, 24), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromUtf8("走势图表 · 指标分析 · 公式检验 · 组号过滤"));

    // One draw: six reds and the blue.
    const int reds[6] = {3, 9, 14, 21, 27, 32};
    const qreal d = 40, gap = 6, blue_gap = 16;
    const qreal row_w = 7 * d + 5 * gap + blue_gap;
    qreal x = (w - row_w) / 2;
    const qreal y = 150;
    for (int i = 0; i < 6; ++i) {
        draw_numbered_ball(p, QRectF(x, y, d, d), ball_colours[0], reds[i], family);
        x += d + gap;
    }
    x += blue_gap - gap;
    draw_numbered_ball(p, QRectF(x, y, d, d), ball_colours[1], 8, family);

    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(QPointF(60, 222), QPointF(w - 60, 222));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(24);
    name.setBold(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(name);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRectF(0, 228, w, 32), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("vazazer"));

    QFont note(family);
    note.setPixelSize(12);
    p.setFont(note);
    p.setPen(QColor(210, 205, 230));
    p.drawText(QRectF(0, 262, w, 22), Qt::AlignHCenter | Qt::AlignVCenter, QString::fromUtf8("正在启动，请稍候……"));
    p.end();
    return img;
}

bool write(const QString& path, const QByteArray& data)
{
    const QString error = platform::save_file(path, data);
    if (!error.isEmpty())
        std::fprintf(stderr, "vz_gen_resources: cannot write %s: %s\n", qPrintable(path), qPrintable(error));
    return error.isEmpty();
}

QByteArray bmp_bytes(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP"); // 24 bits per pixel for an RGB32 image
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vz_gen_resources <out_dir>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "vz_gen_resources: cannot create %s\n", argv[1]);
        return 1;
    }
    for (int i = 0; i < 4; ++i) {
        const QByteArray bmp = bmp_bytes(paint_strip(strips[i]));
        if (bmp.isEmpty() || !write(out + QStringLiteral("/pic%1.bmp").arg(i + 1), bmp))
            return 1;
    }
    const QString splash = out + QStringLiteral("/splash.jpg");
    QByteArray jpeg;
    if (!platform::encode_jpeg(paint_splash(), 92, jpeg)) {
        std::fprintf(stderr, "vz_gen_resources: cannot encode %s\n", qPrintable(splash));
        return 1;
    }
    if (!write(splash, jpeg))
        return 1;
    return 0;
}
