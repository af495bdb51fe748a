// The rotation-matrix mode on the combination tab: the start checks that come before anything
// changes, and the pool and type a run hands the cover.
#include "test_support.h"

#include "combination/u_zh.h"
#include "core/shared_state.h"

#include <QComboBox>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString question = QStringLiteral(
    "旋转矩阵用到的可选红码范围太宽,可能耗时太长.如果你想继续,请按确定,如果你想缩小可选红号范围,请选择取消.");

class cover_tab : public testing::Test {
protected:
    // red_max and blue_max are globals, so they are set before the tab is built, and old messages
    // and answers are cleared after it.
    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        f = std::make_unique<Tf_zh>();
        vztest::responder().clear();
    }
    // A test here raises red_max to 40; putting 33 back keeps that from reaching later tests.
    void TearDown() override
    {
        f.reset();
        red_max = 33;
    }
    // A flag of -1 means selectable. Each slot is written, so nothing of the previous selection
    // remains.
    void select(int from, int to)
    {
        for (int n = 1; n <= tzh_state::main_room; ++n)
            f->kxflag[size_t(n)] = n >= from && n <= to ? -1 : 0;
    }
    std::unique_ptr<Tf_zh> f;
};

TEST_F(cover_tab, more_than_twenty_numbers_are_asked_about_and_more_than_thirty_three_refused)
{
    struct row {
        int pool_max;  // numbers 1..pool_max selectable
        int type_max;  // red_max of the lottery type
        std::optional<platform::answer> answer;
        bool starts;
        bool asked;
        bool told;
    };
    // The rows sit on the limits: 20 is the last count that starts silently, 21 the first that
    // asks, 33 the last that may be confirmed and 34 the first that is refused.
    const row rows[] = {
        {20, 33, std::nullopt, true, false, false},
        {21, 33, platform::answer::ok, true, true, false},
        {21, 33, platform::answer::cancel, false, true, false},
        {33, 33, platform::answer::ok, true, true, false},
        {34, 40, std::nullopt, false, false, true},
        {40, 40, std::nullopt, false, false, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.pool_max);
        red_max = r.type_max;
        select(1, r.pool_max);
        auto& log = vztest::responder();
        log.clear();
        // An answer is queued only for the rows that ask. The refusal is a plain message and must
        // not count as unanswered.
        if (r.answer)
            log.answers.push_back(*r.answer);
        EXPECT_EQ(f->xzjz_may_start(), r.starts);
        // One box at most: a refused pool is not asked about as well.
        ASSERT_EQ(log.log.size(), r.asked || r.told ? 1u : 0u);
        EXPECT_EQ(log.unanswered, 0);
        if (r.asked) {
            EXPECT_TRUE(log.log[0].question);
            EXPECT_EQ(log.log[0].caption, QStringLiteral("提示"));
            EXPECT_EQ(log.log[0].text, question);
        }
        if (r.told) {
            EXPECT_FALSE(log.log[0].question);
            EXPECT_EQ(log.log[0].text, QStringLiteral("旋转矩阵最多只能用33个可选红号,请缩小可选红号范围."));
        }
    }
}

TEST_F(cover_tab, a_run_hands_the_cover_its_pool_and_the_type_the_box_names)
{
    struct row {
        const char16_t* text;
        int32_t type;
        size_t picks;  // over 1..7
    };
    const row rows[] = {
        {u"中五保五", 2, 6},
        {u"中四保四", 5, 5},
        {u"中六保五", 0, 1},
        {u"旋转", 0, 1},  // typed, no type name
    };
    select(1, 7);
    for (const row& r : rows) {
        f->cb_xzjz->setEditText(QString::fromUtf16(r.text));
        // xzjz_begin comes first, as it hands the pool to the matrix and returns the type that
        // generate needs.
        const int32_t type = f->xzjz_begin();
        EXPECT_EQ(type, r.type);
        f->matrix->generate(type, false, nullptr);
        EXPECT_EQ(f->matrix->results.size(), r.picks);
    }
    // The fixed numbers come with the pool: every pick holds them.
    f->dmflag[3] = -1;
    f->cb_xzjz->setEditText(QStringLiteral("中五保五"));
    f->matrix->generate(f->xzjz_begin(), false, nullptr);
    ASSERT_FALSE(f->matrix->results.empty());
    for (const tcombo& c : f->matrix->results)
        EXPECT_NE(std::find(c.begin(), c.end(), uint8_t(3)), c.end());
}

} // namespace
