// The texts of the determinant page at the small screen, for every crowding of its matrices: the
// captions under the matrices stay whole, off the matrices and apart, and each ball's number stays
// on its ball.
#include "hns_fixture.h"

#include "platform/canvas.h"

#include <QApplication>
#include <QComboBox>

#include <algorithm>

using namespace hnstest;

namespace {

struct crowding {
    const char* per_page;
    const char* per_row;
    bool every_caption;  // the gaps hold every caption
    int drop;            // how far below its matrix each caption stands, where that is known
};

class hns_captions : public determinant_page, public testing::WithParamInterface<crowding> {};

TEST_P(hns_captions, stay_whole_off_the_matrices_and_apart)
{
    const crowding& k = GetParam();
    open(nullptr, true);
    form->resize(1024, 768);
    QApplication::processEvents();
    // Balls are painted once per size and kept: every setting's are looked at, the captions of
    // the last page drawn.
    std::vector<platform::drawn_text> seen;
    platform::record_drawn_texts(&seen);
    form->cb_hns_showqs->setCurrentText(QString::fromLatin1(k.per_page));
    form->cb_hns_x_count->setCurrentText(QString::fromLatin1(k.per_row));
    const size_t last_page = seen.size();
    form->ts_hnsShow();
    platform::record_drawn_texts(nullptr);

    const int per_page = form->cb_hns_showqs->currentText().toInt();
    std::vector<QRect> matrices;
    for (int m = 1; m <= per_page; ++m)
        matrices.emplace_back(matrix_at(m), QSize(hns_geom.width, hns_geom.height));
    const void* page = &form->i_hns->picture();
    std::vector<QRect> captions;
    for (const platform::drawn_text& t : seen) {
        const std::string what = t.text.toStdString() + " at " + std::to_string(t.box.x()) + "," + std::to_string(t.box.y());
        if (t.picture != page) {
            // A ball's picture.
            EXPECT_TRUE(t.area.contains(t.box)) << what << " leaves its " << t.area.width() << "-pixel ball";
            EXPECT_GE(t.glyph_height, 7) << what;
            continue;
        }
        if (&t - seen.data() < std::ptrdiff_t(last_page))
            continue;

        EXPECT_TRUE(t.area.contains(t.box)) << what;
        for (const QRect& m : matrices)
            EXPECT_FALSE(m.adjusted(-1, -1, 1, 1).intersects(t.box)) << what << " touches a matrix " << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
        for (const QRect& c : captions)
            EXPECT_FALSE(c.intersects(t.box)) << what << " meets another caption";
        captions.push_back(t.box);
        if (k.drop >= 0) {
            const auto below = std::find_if(matrices.begin(), matrices.end(), [&t, &k](const QRect& m) {
                return t.layout.top() == m.top() + m.height() + k.drop && t.box.left() < m.right() && t.box.right() > m.left();
            });
            EXPECT_NE(below, matrices.end()) << what << ": where it always stood, 10 pixels below its matrix";
        }
    }
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("hns_captions_%1_by_%2.png").arg(k.per_page, k.per_row),
                                         form->i_hns->picture().image()));
    if (k.every_caption)
        EXPECT_EQ(int(captions.size()), per_page) << "one caption under each matrix";
}

INSTANTIATE_TEST_SUITE_P(pages, hns_captions,
                         testing::Values(crowding{"14", "7", true, 10}, crowding{"50", "10", true, -1},
                                         crowding{"36", "12", true, -1}, crowding{"40", "4", false, -1},
                                         crowding{"50", "5", false, -1}),
                         [](const testing::TestParamInfo<crowding>& p) {
                             return std::string(p.param.per_page) + "_by_" + p.param.per_row;
                         });

} // namespace
