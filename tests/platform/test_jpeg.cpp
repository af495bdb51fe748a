/*
 * Exercises the JPEG encoder and decoder in memory and through a file on disk. Test pictures are
 * encoded into a byte array, decoded again and compared by size, pixel format and sampled colours,
 * with a tolerance because JPEG is lossy. Failure has a fixed form: decoding gives a null image,
 * and encoding returns false with the output emptied.
 */
#include "platform/jpeg.h"
#include "platform/files.h"
#include "support/test_support.h"

#include <QColor>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A splash-sized picture of four flat quarters, so colours can be checked away from edges.
QImage quarters()
{
    // The height is odd, so the rows split 148 + 147 = 295, and it is no multiple of JPEG's
    // 8-pixel blocks, which makes the size check cover a partly filled last block row.
    QImage img(400, 295, QImage::Format_RGB32);
    QPainter p(&img);
    p.fillRect(0, 0, 200, 148, QColor(200, 30, 30));
    p.fillRect(200, 0, 200, 148, QColor(30, 160, 40));
    p.fillRect(0, 148, 200, 147, QColor(20, 40, 210));
    p.fillRect(200, 148, 200, 147, QColor(250, 250, 250));
    return img;
}

void expect_near(QColor got, QColor want, int tolerance, const char* where)
{
    EXPECT_NEAR(got.red(), want.red(), tolerance) << where;
    EXPECT_NEAR(got.green(), want.green(), tolerance) << where;
    EXPECT_NEAR(got.blue(), want.blue(), tolerance) << where;
}

} // namespace

TEST(Jpeg, RoundTripKeepsSizeAndColours)
{
    QByteArray bytes;
    ASSERT_TRUE(platform::encode_jpeg(quarters(), 90, bytes));
    ASSERT_GT(bytes.size(), 100);
    // FF D8 is the JPEG start-of-image marker. The cast matters because a signed char holding FF
    // would compare as -1, not 255.
    EXPECT_EQ(uchar(bytes[0]), 0xFF);
    EXPECT_EQ(uchar(bytes[1]), 0xD8);

    const QImage back = platform::decode_jpeg(bytes);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(400, 295));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    // The four sample points sit near the middle of their quarters, far from the borders where
    // compression blends neighbouring colours.
    expect_near(back.pixelColor(100, 70), QColor(200, 30, 30), 12, "top left");
    expect_near(back.pixelColor(300, 70), QColor(30, 160, 40), 12, "top right");
    expect_near(back.pixelColor(100, 220), QColor(20, 40, 210), 12, "bottom left");
    expect_near(back.pixelColor(300, 220), QColor(250, 250, 250), 12, "bottom right");
}

TEST(Jpeg, LoadsFromAFileAndOtherInputFormats)
{
    vztest::temp_folder dir;
    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(128);
    QImage alpha(64, 48, QImage::Format_ARGB32);
    alpha.fill(QColor(255, 0, 0, 255));

    // Alpha 128 over black scales the colour by 128 / 255: 200 becomes about 100 and 100 about 50,
    // the values expected below.
    QImage half_alpha(64, 48, QImage::Format_ARGB32);
    half_alpha.fill(QColor(200, 100, 0, 128));

    const struct {
        QImage source;
        QColor expected;
    } rows[] = {
        {grey, QColor(128, 128, 128)},
        {alpha, QColor(255, 0, 0)},
        {half_alpha, QColor(100, 50, 0)}, // laid over black
    };
    for (const auto& [source, expected] : rows) {
        QByteArray bytes;
        ASSERT_TRUE(platform::encode_jpeg(source, 75, bytes));
        const QString path = dir.file(QStringLiteral("pic.jpg"));
        // An empty string from save_file means success. Each row overwrites the same pic.jpg
        // before it is loaded again.
        ASSERT_EQ(platform::save_file(path, bytes), QString());
        const QImage back = platform::load_jpeg(path);
        ASSERT_EQ(back.size(), QSize(64, 48));
        EXPECT_EQ(back.format(), QImage::Format_RGB32);
        expect_near(back.pixelColor(32, 24), expected, 8, "centre");
    }
    EXPECT_TRUE(platform::load_jpeg(dir.file(QStringLiteral("missing.jpg"))).isNull());
}

TEST(Jpeg, DamagedInputGivesANullImage)
{
    QByteArray good;
    ASSERT_TRUE(platform::encode_jpeg(quarters(), 80, good));

    QByteArray bad_marker = good;
    bad_marker[1] = 'x';
    QByteArray garbage(5000, '\0');
    // 37 is odd, so the sequence 11, 48, 85, ... runs through all 256 byte values before it
    // repeats.
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 37 + 11) & 0xFF);
    QByteArray header_then_garbage = good.left(600) + garbage;

    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"empty", QByteArray()},
        {"two bytes", good.left(2)},
        {"header only", good.left(300)},
        {"cut in half", good.left(good.size() / 2)},
        {"cut before the end marker", good.left(good.size() - 2)},
        {"not a jpeg", bad_marker},
        {"garbage", garbage},
        {"text", QByteArray("双色球 is not a picture")},
        {"header then garbage", header_then_garbage},
    };
    for (const auto& r : rows)
        EXPECT_TRUE(platform::decode_jpeg(r.bytes).isNull()) << r.name;

    // The undamaged bytes still decode, so the failures above come from the damage and not from
    // the source picture.
    EXPECT_FALSE(platform::decode_jpeg(good).isNull());
}

TEST(Jpeg, EncodeRefusesANullImageAndClampsQuality)
{
    // Filled beforehand so the check below proves that a failed encode clears old contents.
    QByteArray out("left over");
    EXPECT_FALSE(platform::encode_jpeg(QImage(), 80, out));
    EXPECT_TRUE(out.isEmpty());

    QByteArray low, high;
    // Qualities beyond either end are accepted, not refused. The smaller output for -5 than for
    // 500 shows they land at different ends of the scale.
    ASSERT_TRUE(platform::encode_jpeg(quarters(), -5, low));
    ASSERT_TRUE(platform::encode_jpeg(quarters(), 500, high));
    EXPECT_FALSE(platform::decode_jpeg(low).isNull());
    EXPECT_FALSE(platform::decode_jpeg(high).isNull());
    EXPECT_LT(low.size(), high.size());
}
