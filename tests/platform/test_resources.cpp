// The pictures and the lottery type file the build lays out in the program folder.
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "support/test_support.h"

#include <QImage>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

QString gen_pic(const QString& name) { return vztest::build_dir() + QStringLiteral("/gen/pic/") + name; }
QString program_file(const QString& name) { return vztest::build_dir() + QStringLiteral("/bin/") + name; }

struct strip_row {
    const char* file;
    int cell;
    bool sprite;
};
constexpr strip_row strip_rows[] = {
    {"pic1.bmp", 18, false}, {"pic2.bmp", 46, true}, {"pic3.bmp", 25, false}, {"pic4.bmp", 18, true}};

const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);

bool reddish(QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; }
bool bluish(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120; }

QStringList lines_of(const QString& path)
{
    QString text;
    EXPECT_TRUE(platform::read_text_file(path, text)) << path.toStdString();
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST(BallStrips, HaveTenSquareCellsInOneRow)
{
    for (const auto& s : strip_rows) {
        SCOPED_TRACE(s.file);
        const QImage img(gen_pic(QString::fromLatin1(s.file)));
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.width(), 10 * s.cell);
        EXPECT_EQ(img.height(), s.cell);
        EXPECT_EQ(img.depth(), 32); // read back from a 24-bit file
        EXPECT_FALSE(img.hasAlphaChannel());
        // Cell 0 is the main-number ball, cell 1 the special-number ball.
        const int mid = s.cell / 2;
        EXPECT_TRUE(reddish(img.pixel(mid, mid + s.cell / 5))) << std::hex << img.pixel(mid, mid);
        EXPECT_TRUE(bluish(img.pixel(s.cell + mid, mid + s.cell / 5))) << std::hex << img.pixel(s.cell + mid, mid);
        // A sprite's ball cell is white at its corners, where the background shows through.
        if (s.sprite) {
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(img.pixel(k * s.cell, 0), white) << "cell " << k;
        }
    }
}

// The plain strips are stretched over whole table cells in the square display modes: each cell
// is a tile of its ball's colour out to its edges, so it stays a square, not an oval on white.
TEST(BallStrips, PlainStripsHoldSquareTilesInTheBallColours)
{
    for (const auto& s : strip_rows) {
        if (s.sprite)
            continue;
        SCOPED_TRACE(s.file);
        const QImage img(gen_pic(QString::fromLatin1(s.file)));
        ASSERT_FALSE(img.isNull());
        const int last = s.cell - 1;
        for (int k = 0; k < 10; ++k) {
            const int x0 = k * s.cell;
            const QRgb corner = img.pixel(x0, 0);
            EXPECT_NE(corner, white) << "cell " << k;
            // The whole outer ring is the one colour.
            for (int i = 0; i < s.cell; ++i) {
                ASSERT_EQ(img.pixel(x0 + i, 0), corner) << "cell " << k << " top " << i;
                ASSERT_EQ(img.pixel(x0 + i, last), corner) << "cell " << k << " bottom " << i;
                ASSERT_EQ(img.pixel(x0, i), corner) << "cell " << k << " left " << i;
                ASSERT_EQ(img.pixel(x0 + last, i), corner) << "cell " << k << " right " << i;
            }
        }
        EXPECT_TRUE(reddish(img.pixel(0, 0))) << std::hex << img.pixel(0, 0);
        EXPECT_TRUE(bluish(img.pixel(s.cell, 0))) << std::hex << img.pixel(s.cell, 0);
    }
}

TEST(BallStrips, SpriteMaskIsWhiteExactlyWhereTheBallIs)
{
    for (const auto& s : strip_rows) {
        if (!s.sprite)
            continue;
        SCOPED_TRACE(s.file);
        const QImage img(gen_pic(QString::fromLatin1(s.file)));
        ASSERT_FALSE(img.isNull());
        const int mask = 9 * s.cell;
        EXPECT_EQ(img.pixel(mask + s.cell / 2, s.cell / 2), white);
        EXPECT_EQ(img.pixel(mask, 0), black);
        EXPECT_EQ(img.pixel(mask + s.cell - 1, s.cell - 1), black);
        // OR the mask, then AND the ball cell: each pixel shows either the background or the
        // ball, never a mix, so the mask is two-valued and the ball cell white exactly outside it.
        int inside = 0;
        for (int y = 0; y < s.cell; ++y)
            for (int x = 0; x < s.cell; ++x) {
                const QRgb m = img.pixel(mask + x, y);
                ASSERT_TRUE(m == white || m == black) << x << "," << y;
                inside += m == white;
                for (int k = 0; k < 9; ++k) {
                    const QRgb b = img.pixel(k * s.cell + x, y);
                    if (m == black)
                        ASSERT_EQ(b, white) << "cell " << k << " at " << x << "," << y;
                    else
                        ASSERT_NE(b, white) << "cell " << k << " at " << x << "," << y;
                }
            }
        // The ball fills more than half of its cell.
        EXPECT_GT(inside, s.cell * s.cell / 2);
    }
}

TEST(BallStrips, SpritesKeepTheBackgroundAroundTheBall)
{
    for (const auto& s : strip_rows) {
        if (!s.sprite)
            continue;
        SCOPED_TRACE(s.file);
        const QImage img(gen_pic(QString::fromLatin1(s.file)));
        ASSERT_FALSE(img.isNull());
        const QColor ground(40, 180, 90);
        platform::canvas cv(s.cell, s.cell, ground);
        const QRect square(0, 0, s.cell, s.cell);
        cv.copy_rect(square, img, QRect(9 * s.cell, 0, s.cell, s.cell), platform::copy_mode::src_paint);
        cv.copy_rect(square, img, QRect(s.cell, 0, s.cell, s.cell), platform::copy_mode::src_and);
        for (int y = 0; y < s.cell; ++y)
            for (int x = 0; x < s.cell; ++x) {
                const bool ball = img.pixel(9 * s.cell + x, y) == white;
                ASSERT_EQ(cv.pixel(x, y), ball ? QColor(img.pixel(s.cell + x, y)) : ground) << x << "," << y;
            }
    }
}

TEST(Splash, DecodesToItsWindowSize)
{
    for (const QString& path : {gen_pic(QStringLiteral("splash.jpg")), program_file(QStringLiteral("pic/splash.jpg"))}) {
        SCOPED_TRACE(path.toStdString());
        const QImage img = platform::load_jpeg(path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(400, 295));
    }
}

TEST(ProgramFolder, HoldsTheBallStrips)
{
    for (const auto& s : strip_rows) {
        const QImage img(program_file(QStringLiteral("pic/") + QString::fromLatin1(s.file)));
        EXPECT_EQ(img.size(), QSize(10 * s.cell, s.cell)) << s.file;
    }
}

TEST(LotteryTypeFile, StartsOnTheBuiltInTypeWithElevenTypes)
{
    const QStringList shipped = lines_of(vztest::source_dir() + QStringLiteral("/resources/database/cpstyle.txt"));
    // The program folder keeps a file once laid out (it may be the user's), so only its shape is
    // compared with the shipped one.
    const QStringList laid_out = lines_of(program_file(QStringLiteral("database/cpstyle.txt")));
    EXPECT_EQ(laid_out.size(), 45);
    EXPECT_EQ(laid_out.mid(0, 5), shipped.mid(0, 5));
    ASSERT_EQ(shipped.size(), 45);
    EXPECT_EQ(shipped[0], QStringLiteral("0"));
    EXPECT_EQ(shipped.mid(1, 4), (QStringList{QStringLiteral("双色球"), QStringLiteral("33"), QStringLiteral("16"), QStringLiteral("1")}));
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const int at = 1 + 4 * k;
        EXPECT_EQ(shipped[at], QStringLiteral("自定义彩种%1").arg(k));
        bool ok = false;
        const int red = shipped[at + 1].toInt(&ok);
        ASSERT_TRUE(ok);
        EXPECT_GE(red, 7); // six main numbers and a choice left
        EXPECT_LE(red, 40);
        const int blue = shipped[at + 2].toInt(&ok);
        ASSERT_TRUE(ok);
        EXPECT_GE(blue, 10);
        EXPECT_LE(blue, 40);
        EXPECT_EQ(shipped[at + 3], QStringLiteral("1"));
    }
}

TEST(HelpPage, IsShippedIntoTheProgramFolderAsUtf8AndCoversTheMenusAndFiles)
{
    QByteArray bytes;
    ASSERT_TRUE(platform::read_file(vztest::build_dir() + QStringLiteral("/bin/help.htm"), bytes));
    QByteArray source;
    ASSERT_TRUE(platform::read_file(vztest::source_dir() + QStringLiteral("/resources/help/help.htm"), source));
    EXPECT_EQ(bytes, source);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    ASSERT_FALSE(utf8.hasError());
    EXPECT_TRUE(text.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    for (const char* needle : {"超强组号", "综合分析", "更多图表", "蓝号分析", "统计区", "指标管理", "定胆杀号", "设置",
                               "彩种选择", "数据更新", "计算器", "记事本", "帮助主题", "退出", "追加导入", "覆盖导入",
                               "导出", "在线更新", "2009001 05 10 15 20 25 30 16", "vuvorururoz.ini", "notice_url=",
                               "vazazer.lock"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(needle))) << needle;
}

