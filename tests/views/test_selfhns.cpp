// The determinant designer: placing numbers, taking them back, hover, the complete-check and
// the design file it writes.
#include "test_support.h"

#include "core/shared_state.h"
#include "platform/files.h"
#include "views/u_selfhns.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Works on a shown dialog with real mouse clicks. Files go to a temporary folder, which is
// declared before the dialog and so outlives it.
class selfhns : public testing::Test {
protected:
    void SetUp() override
    {
        exe_dir = folder.path() + u'/';
        // The dialog must be shown, because isVisible() is false for labels in a hidden window.
        d.show();
    }
    void place(std::initializer_list<int> numbers)
    {
        // The palette is indexed from 0, so number n is the label at n - 1.
        for (int n : numbers)
            QTest::mouseClick(d.palette[size_t(n - 1)], Qt::LeftButton);
    }
    void place_first(int count)
    {
        for (int n = 1; n <= count; ++n)
            place({n});
    }
    QString file_text(const QString& path) const
    {
        QString s;
        platform::read_text_file(path, s);
        return s;
    }

    vztest::temp_folder folder;
    Tf_selfhns d;
};

TEST_F(selfhns, places_numbers_in_order_and_takes_them_back)
{
    EXPECT_EQ(d.windowTitle(), QStringLiteral("设计行列式"));
    // Cells are 35 apart, less 1 at the far edge: ten columns give 349 and four rows 139. The
    // second row therefore starts 35 below the first, at 37.
    EXPECT_EQ(d.Panel1->size(), QSize(349, 139));
    EXPECT_EQ(d.palette[10]->pos(), QPoint(2, 37)) << "11 starts the second row";
    place({7, 3, 7});  // a placed number ignores a second click
    // next_pos counts from 1 and names the next free cell. Three clicks filled only two cells, so
    // it is 3 and not 4.
    EXPECT_EQ(d.next_pos, 3);
    EXPECT_EQ(d.cells[0]->text(), QStringLiteral("7"));
    EXPECT_EQ(d.cells[1]->text(), QStringLiteral("3"));
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[6]), d.colour_used);

    // Hover: a free label lights up and goes back; a placed one never does.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // The events are sent straight to the label, so the hover colours do not depend on where the
    // pointer is.
    QCoreApplication::sendEvent(d.palette[0], &enter);
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[0]), d.colour_hover);
    QCoreApplication::sendEvent(d.palette[0], &leave);
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[0]), d.colour_free);
    QCoreApplication::sendEvent(d.palette[6], &enter);
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[6]), d.colour_used);

    // The number placed last goes first: 3 leaves the second cell and becomes free in the palette,
    // while 7 stays.
    d.b_cancel->click();  // 撤消
    EXPECT_EQ(d.next_pos, 2);
    EXPECT_TRUE(d.cells[1]->text().isEmpty());
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[2]), d.colour_free);
    d.b_cancel->click();
    d.b_cancel->click();  // nothing left to take back
    // The third click finds the first position already free and must not go below it.
    EXPECT_EQ(d.next_pos, 1);
    EXPECT_EQ(Tf_selfhns::colour_of(d.palette[6]), d.colour_free);
}

TEST_F(selfhns, grid_sizes_and_the_design_file)
{
    struct size_case {
        const char* size;
        int cols, rows;
        std::array<int, 4> per_line;
    };
    // The file's line lengths do not follow the grid's shape. The numbers are written ten to a
    // line over four lines, so 36 cells leave 6 for the last line and 35 cells leave 5.
    const size_case sizes[] = {{"4X9", 4, 9, {10, 10, 10, 6}}, {"7X5", 7, 5, {10, 10, 10, 5}}, {"5X7", 5, 7, {10, 10, 10, 5}}};
    for (const size_case& c : sizes) {
        d.ComboBox1->setCurrentText(QString::fromLatin1(c.size));
        EXPECT_EQ(d.next_pos, 1) << "a size change resets";
        EXPECT_EQ(d.Panel2->size(), QSize(35 * c.cols - 1, 35 * c.rows - 1));
        // The last cell of the chosen size is shown and the one after it is hidden. For 4X9 these
        // are the cells at index 35 and 36.
        EXPECT_TRUE(d.cells[size_t(c.cols * c.rows - 1)]->isVisible());
        EXPECT_FALSE(d.cells[size_t(c.cols * c.rows)]->isVisible());
        // Numbers 40 down to 1: more than the grid holds fill hidden labels, unwritten.
        for (int n = 40; n >= 1; --n)
            QTest::mouseClick(d.palette[size_t(n - 1)], Qt::LeftButton);
        const QString path = folder.file(QStringLiteral("d.hls"));
        // The answer to the file dialog has no extension, yet the design is read from d.hls, so
        // saving has to add it. The same file is replaced in each round.
        vztest::responder().files.push_back(folder.file(QStringLiteral("d")));
        d.b_save->click();
        const QStringList lines = file_text(path).split(QStringLiteral("\r\n"));
        // Each of the four lines ends with a line break, so splitting gives a fifth, empty part.
        ASSERT_EQ(lines.size(), 5) << c.size;
        int p = 0;
        for (int l = 0; l < 4; ++l) {
            QString expected;
            // Numbers have two digits and are followed by two spaces. For 4X9 the last line runs
            // from 10 down to 05; the clicks on 4 to 1 went to hidden cells and must not appear.
            for (int i = 0; i < c.per_line[size_t(l)]; ++i)
                expected += QStringLiteral("%1  ").arg(40 - p++, 2, 10, QLatin1Char('0'));
            EXPECT_EQ(lines[l], expected) << c.size << " line " << l + 1;
        }
        EXPECT_TRUE(lines[4].isEmpty());
    }
    ASSERT_FALSE(vztest::responder().file_requests.empty());
    EXPECT_EQ(vztest::responder().file_requests[0].title, QStringLiteral("保存行列式排列顺序"));
}

TEST_F(selfhns, incomplete_designs_write_nothing)
{
    d.ComboBox1->setCurrentText(QStringLiteral("9X4"));
    // One short of the 36 cells, the closest a design can come to being complete.
    place_first(35);
    auto& r = vztest::responder();
    d.b_save->click();
    d.Button2->click();
    d.b_apply->click();
    EXPECT_EQ(r.texts(), (QStringList{QStringLiteral("请先将行列式设计完，再保存."), QStringLiteral("请先将行列式设计完，再保存."),
                                      QStringLiteral("请先将行列式设计完，再应用.")}));
    // The check comes before the file dialog, so the user is not asked for a name in vain.
    EXPECT_TRUE(r.file_requests.empty());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("database/selfhls2.hls"))));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("temppadnote.hls"))));
    EXPECT_TRUE(d.isVisible());

    // The last number completes the design, and the same buttons now go through. Button2 writes to
    // its fixed file without asking for a name.
    place({36});
    d.Button2->click();
    EXPECT_TRUE(file_text(folder.file(QStringLiteral("database/selfhls2.hls"))).startsWith(QStringLiteral("01  02  ")));
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("selfhns.png"), d.grab().toImage()));
    // Applying writes the hand-over file and closes the dialog as accepted, whereas the refused
    // attempt above left it open.
    d.b_apply->click();
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("temppadnote.hls"))));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace
