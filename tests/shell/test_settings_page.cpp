// The settings tab's two explanation pages.
#include "program_folder.h"

#include "core/shared_state.h"
#include "core/zones.h"
#include "shell/startup.h"
#include "shell/u_cpstyle.h"
#include "shell/u_main.h"
#include "shell/u_set.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The lines as the user reads them: the word joiners that keep zones whole take no room.
QStringList memo_lines(const QPlainTextEdit* m)
{
    // Strips the joiners from a copy of the text; the memo keeps its own.
    return m->toPlainText().remove(word_joiner).split(u'\n');
}

// The zone tables are global and derived from red_max, so every test here ends by restoring the
// pool of 33, including the one that switches the type.
class settings_page : public testing::Test {
protected:
    void TearDown() override
    {
        red_max = 33;
        init_zones();
    }
    // Changes the pool without touching a form. init_zones() must follow the assignment, or the
    // zones would still be those of the old pool.
    void set_pool(int n)
    {
        red_max = n;
        init_zones();
    }
};

TEST_F(settings_page, lists_the_zone_split_of_the_built_in_pool)
{
    set_pool(33);
    const QStringList lines = zone_listing_lines();
    // Splits into 2 to 15 zones, each with a title, a zone line and a blank line. The title of the
    // split into k zones is at (k - 2) * 3: 9 for five, 39 for fifteen.
    ASSERT_EQ(lines.size(), 14 * 3);
    EXPECT_EQ(lines[0], QStringLiteral("(二区的分区设定)"));
    EXPECT_EQ(lines[1], QStringLiteral("小区<1..16>          大区<17..33>"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("(三区的分区设定)"));
    EXPECT_EQ(lines[4], QStringLiteral("一区<1..11>          二区<12..22>          三区<23..33>"));
    EXPECT_EQ(lines[9], QStringLiteral("(五区的分区设定)"));
    // 33 over five leaves 3, and the last zones take the remainder: two zones of 6, then three of
    // 7.
    EXPECT_EQ(lines[10], QStringLiteral("一区<1..6>          二区<7..12>          三区<13..19>          四区<20..26>"
                                        "          五区<27..33>"));
    EXPECT_EQ(lines[12], QStringLiteral("(六区的分区设定)"));
    // Ten blanks stand before the second to fifth zone and nine before the sixth, so the gaps in
    // these texts aren't uniform.
    EXPECT_EQ(lines[13], QStringLiteral("一区<1..5>          二区<6..10>          三区<11..15>          四区<16..21>"
                                        "          五区<22..27>         六区<28..33>"));
    EXPECT_EQ(lines[39], QStringLiteral("(十五区的分区设定)"));
    QString fifteen = QStringLiteral("一区<1..2>");
    const char* names[] = {"二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二", "十三", "十四", "十五"};
    // The last number of each zone: twelve zones of two up to 24, then three zones of three.
    const int bounds[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 27, 30, 33};
    // A zone starts one above the bound before it: for j = 13, bounds[11] is 24 and bounds[12] is
    // 27, giving 25..27.
    for (int j = 2; j <= 15; ++j)
        fifteen += QString(j <= 5 ? 10 : 9, u' ') + QString::fromUtf8(names[j - 2]) + QStringLiteral("区<") +
                   QString::number(bounds[j - 2] + 1) + QStringLiteral("..") + QString::number(bounds[j - 1]) + u'>';
    EXPECT_EQ(lines[40], fifteen);
    // Checks the end against fixed text, so a slip in the loop above can't go unnoticed.
    EXPECT_TRUE(lines[40].endsWith(QStringLiteral("十三区<25..27>         十四区<28..30>         十五区<31..33>")));
}

TEST_F(settings_page, a_pool_of_forty_splits_into_halves_of_twenty)
{
    set_pool(40);
    EXPECT_EQ(zone_listing_lines()[1], QStringLiteral("小区<1..20>          大区<21..40>"));
}

TEST_F(settings_page, lists_four_groups_of_seven_pattern_tables)
{
    const QStringList lines = pattern_listing_lines();
    // Four headers, 28 tables and three blank lines. Group g starts at line g * 9, and no blank
    // line follows the last group.
    ASSERT_EQ(lines.size(), 4 + 28 + 3);
    const QStringList headers{"两个指标组合的单选形态", "两个指标组合的组选形态", "三个指标组合的单选形态", "三个指标组合的组选形态"};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(lines[g * 9], headers[g]);
        if (g > 0) {
            EXPECT_EQ(lines[g * 9 - 1], QString());
        }
    }
    EXPECT_EQ(lines[1], QStringLiteral("      0=  偶偶      1=  偶奇      2=  奇偶      3=  奇奇"));
    // The first indicator counts most: entry 6 is 2 * 3 + 0, the third class followed by the
    // first.
    EXPECT_EQ(lines[7], QStringLiteral("      0=  邻邻      1=  邻孤      2=  邻传      3=  孤邻      4=  孤孤      5=  孤传"
                                       "      6=  传邻      7=  传孤      8=  传传"));
    // Order is ignored in this group, so 偶奇 and 奇偶 share one entry and four become three.
    EXPECT_EQ(lines[10], QStringLiteral("      0=  两偶      1=  一偶一奇      2=  两奇"));
    // Three indicators of three classes give 27 entries, 0 to 26; entry 3 is 0 * 9 + 1 * 3 + 0.
    EXPECT_TRUE(lines[22].startsWith(QStringLiteral("      0=  小小小      1=  小小中      2=  小小大      3=  小中小")));
    EXPECT_TRUE(lines[22].endsWith(QStringLiteral("      26=  大大大")));
    // Without order, three classes taken three at a time give ten entries, so the last is 9.
    EXPECT_TRUE(lines[34].endsWith(QStringLiteral("      9=  三传")));
}

TEST_F(settings_page, the_tab_lists_the_zones_when_shown_and_the_patterns_on_its_second_page)
{
    shelltest::program_folder pf;
    pf.write_draws(0, shelltest::history());
    shell::create_forms({pf.path(), false});
    f_main->show();
    f_main->n_set->trigger();
    EXPECT_EQ(f_set->pc_set->currentWidget(), f_set->ts_fqsm);
    EXPECT_EQ(f_set->pc_set->tabText(0), QStringLiteral("分区说明"));
    EXPECT_EQ(f_set->pc_set->tabText(1), QStringLiteral("形态取值说明"));
    EXPECT_EQ(f_set->Button1->text(), QStringLiteral("刷新"));
    const QStringList lines = memo_lines(f_set->Memo1);
    EXPECT_EQ(lines.mid(0, 2), (QStringList{"(二区的分区设定)", "小区<1..16>          大区<17..33>"}));
    // The cursor is at the start, so the page opens at its first line.
    EXPECT_EQ(f_set->Memo1->textCursor().position(), 0);
    EXPECT_TRUE(f_set->Memo1->isReadOnly());

    f_set->pc_set->setCurrentWidget(f_set->TabSheet1);
    EXPECT_EQ(memo_lines(f_set->m_xtsm), pattern_listing_lines());

    // A new pool shows after 刷新.
    set_pool(40);
    f_set->Button1->click();
    EXPECT_EQ(memo_lines(f_set->Memo1)[1], QStringLiteral("小区<1..20>          大区<21..40>"));
    shell::free_forms();
}

TEST_F(settings_page, coming_back_to_the_tab_after_a_type_switch_lists_the_new_zones)
{
    shelltest::program_folder pf;
    pf.write_draws(0, shelltest::history());
    shell::create_forms({pf.path(), false});
    f_main->show();
    f_main->n_set->trigger();
    ASSERT_EQ(memo_lines(f_set->Memo1)[1], QStringLiteral("小区<1..16>          大区<17..33>"));

    // Type 9 of the shipped file draws its main numbers from 1 to 40.
    vztest::responder().modal_hooks.push_back([](QDialog&) {
        // Plays the user inside the modal dialog, and so must be queued before the trigger that
        // opens it.
        f_cpstyle->RadioButton[9]->click();
        return int(QDialog::Accepted);
    });
    f_main->n_cpstyle->trigger();
    // Stops here if the switch didn't happen, as the listing below would then prove nothing.
    ASSERT_EQ(red_max, 40);
    f_main->n_set->trigger();
    EXPECT_EQ(memo_lines(f_set->Memo1)[1], QStringLiteral("小区<1..20>          大区<21..40>"));
    EXPECT_EQ(f_set->Memo1->textCursor().position(), 0);

    // Another main tab in between: the page is shown again and lists again.
    set_pool(33);
    // The pool was changed back first, so text left over from the 40 listing would fail the check.
    f_main->n_zh->trigger();
    f_main->n_set->trigger();
    EXPECT_EQ(memo_lines(f_set->Memo1)[1], QStringLiteral("小区<1..16>          大区<17..33>"));
    shell::free_forms();
}

TEST_F(settings_page, a_narrow_zone_page_wraps_only_between_zones)
{
    // A form on its own, without the program around it; it has no parent, so the test deletes it.
    auto* f = new Tf_set;
    f->resize(260, 400);
    f->show();
    f->ts_fqsmShow();
    // Lets the layout settle at the narrow width before its lines are read.
    QApplication::processEvents();
    QPlainTextEdit* m = f->Memo1;
    int wrapped = 0;
    for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        ASSERT_NE(layout, nullptr);
        // Starts at the second line: the first begins at position 0 and has no character before
        // it.
        for (int i = 1; i < layout->lineCount(); ++i) {
            ++wrapped;
            const int start = layout->lineAt(i).textStart();
            // A line may only start after the blanks that separate two zones.
            EXPECT_EQ(b.text()[start - 1], u' ') << b.text().remove(word_joiner).toStdString() << " @" << start;
            EXPECT_NE(b.text()[start], word_joiner);
        }
    }
    // Without any wrapping the loop above would check nothing and still pass.
    EXPECT_GT(wrapped, 10);  // the page was narrow enough to wrap
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    f->grab().save(vztest::build_dir() + QStringLiteral("/screenshots/settings_zones_narrow.png"));
    delete f;
}

} // namespace
