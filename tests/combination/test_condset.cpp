// Condition-set files: the byte layout, names, the round trip through the tab (also into a fresh
// tab), fields kept for unchecked rows, damaged files refused whole, and the snapshot ring.
#include "condset_support.h"

#include "combination/condition_lists.h"
#include "combination/condset_file.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using condset_test::seq;

// Copies the four bytes out instead of casting the pointer, because records of 8401 bytes put most
// fields at unaligned addresses. Offsets are not checked, so the array has to reach at least four
// bytes past the offset.
int32_t int_at(const QByteArray& b, int64_t offset)
{
    int32_t v = 0;
    std::memcpy(&v, b.constData() + offset, 4);
    return v;
}

// Slots count from 1: slot 1 starts at byte 0, slot 2 at 8401, and slot 1200 would end at 1200 *
// 8401 = 10081200, the size of a whole file.
int64_t slot_at(int32_t k) { return int64_t(k - 1) * 8401; }

QStringList lines(const QListWidget* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->item(i)->text();
    return out;
}

// Gives each test its own folder, draw history and tab. The condition lists selfzb, selfcond and
// wsset, like the number limits, are globals outside the tab, so tests check them directly next to
// the widgets.
class condset_tab : public testing::Test {
protected:
    void SetUp() override
    {
        red_max = 33;
        blue_max = 16;
        exe_dir = folder.path() + QStringLiteral("/");
        vztest::load_shared_history(dm);
        // Built last, so that whatever the constructor reads from the limits, the folder or the
        // history is already set.
        f = std::make_unique<Tf_zh>();
    }
    void TearDown() override
    {
        // The tab goes first, while the history and the globals it was built on still hold their
        // values.
        f.reset();
        dm.setrecordcount(0);
        red_max = 33;
        exe_dir.clear();
    }

    // Adds no extension, so a test can pass a bare name and see what save_glcond makes of it.
    QString path(const char* name) const { return folder.file(QString::fromLatin1(name)); }
    // The result of the read is dropped here; a test notices a failed read by comparing the size
    // or the content.
    QByteArray bytes(const QString& p) const
    {
        QByteArray b;
        platform::read_file(p, b);
        return b;
    }

    void set_row(int32_t slot, std::initializer_list<int32_t> values, bool rc) { condset_test::set_row(*f, slot, values, rc); }
    // Serves the two range rows: slot 35 uses the bzc fields, and every other slot number falls
    // through to the lsxs fields, so 36 is the only other sensible argument.
    void set_range(int32_t slot, const char* from, const char* to, bool rc)
    {
        f->std_rows[size_t(slot)].box->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand. It runs before the
        // texts are entered, so the values set below are the ones that stay.
        slot == 35 ? f->cb_bzcClick() : f->cb_lsxsClick();
        (slot == 35 ? f->me_bzcfrom : f->me_lsxsfrom)->setText(QString::fromLatin1(from));
        (slot == 35 ? f->me_bzcto : f->me_lsxsto)->setText(QString::fromLatin1(to));
        f->std_rows[size_t(slot)].rc->setChecked(rc);
    }
    // Ticks a master switch and runs its click handler, which setChecked alone would not trigger.
    // A box that is neither of the first two is treated as cb_wsset.
    void switch_on(QCheckBox* master)
    {
        master->setChecked(true);
        if (master == f->cb_selfzb)
            f->cb_selfzbClick();
        else if (master == f->cb_selfcond)
            f->cb_selfcondClick();
        else
            f->cb_wssetClick();
    }

    // A panel with every kind of slot in use.
    void fill_everything()
    {
        // The assertions in this helper end only the helper when they fail; the calling test goes
        // on with a partly filled panel.
        set_row(1, {2, 3}, true);
        set_row(25, {100, 101, 102}, false);
        set_row(49, {5}, true);  // 红号七振幅: a row nothing shows
        set_row(121, {0, 7}, false);
        set_range(35, "3", "12", true);
        set_range(36, "20", "45", false);
        switch_on(f->cb_selfzb);
        // The append functions return the position of the new entry counted from 1, so 1, 2 and 3
        // also prove that the list was empty before.
        ASSERT_EQ(append_selfzb_entry(QStringLiteral("F"), seq({1, 2}), true), 1);
        // 200 characters is the longest text that still leaves room for the closing NUL in the 201
        // bytes before the next field.
        ASSERT_EQ(append_selfzb_entry(QString(200, u'A'), seq({0}), false), 2);
        ASSERT_EQ(append_selfzb_entry(QStringLiteral("和值+1"), seq({}), false), 3);
        switch_on(f->cb_selfcond);
        ASSERT_EQ(add_group_condition({1, 2, 3}, seq({2}), true), 1);
        ASSERT_EQ(add_group_condition({5, 10, 15, 20, 25, 30, 33}, seq({0, 1}), false), 2);
        switch_on(f->cb_wsset);
        // The first flag is the tolerance mark, the second counts equal tails once: this entry is
        // later listed with 相同尾数仅计算一次, the next one with 容错.
        ASSERT_EQ(add_tail_condition({1}, seq({1}), false, true), 1);
        ASSERT_EQ(add_tail_condition({3, 7}, seq({0, 2}), true, false), 2);
        for (int n : {4, 9, 33})
            f->kxflag[size_t(n)] = 0;
        // Here -1 means chosen: 7 and 12 come back after loading as the text "07  12  ".
        f->dmflag[7] = -1;
        f->dmflag[12] = -1;
        // This switch and the next one are on in a new tab, so turning them off makes the saved
        // state differ from the defaults.
        f->cb_notequaldist->setChecked(false);
        f->cb_specnext->setChecked(false);
        f->cb_nothistory->setChecked(true);
        f->cb_rcnumlimit->setChecked(true);
        f->cb_rcnumlimitClick();
        f->combo_rcnum_from->setCurrentText(QStringLiteral("1"));
        f->combo_rcnum_to->setCurrentText(QStringLiteral("5"));
    }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_zh> f;
};

TEST_F(condset_tab, an_empty_panel_is_the_whole_file_and_slot_fields_sit_at_their_offsets)
{
    // Both switches start on, so they are cleared to get a file in which they are off.
    f->cb_notequaldist->setChecked(false);
    f->cb_specnext->setChecked(false);
    // The bare name is saved as empty.zh, and an empty return text means success.
    ASSERT_EQ(f->save_glcond(path("empty")), QString());
    const QByteArray empty = bytes(path("empty.zh"));
    EXPECT_EQ(empty.size(), 10081200);

    set_row(1, {2, 3}, true);
    ASSERT_EQ(f->save_glcond(path("one.zh")), QString());
    const QByteArray one = bytes(path("one.zh"));
    ASSERT_EQ(one.size(), 10081200);
    // Row 1 lies in slot 1, so these are plain field offsets: the enabled flag at 205 (-1 for on),
    // the value count at 373, the values from 377 on and the tolerance flag at 8397.
    EXPECT_EQ(int_at(one, 205), -1);
    EXPECT_EQ(int_at(one, 373), 2);
    EXPECT_EQ(int_at(one, 377), 2);
    EXPECT_EQ(int_at(one, 381), 3);
    EXPECT_EQ(int_at(one, 8397), -1);
    // Slot k starts at (k - 1) * 8401: the selectable numbers of slot 940.
    EXPECT_EQ(int_at(one, slot_at(940) + 209 + 4 * 33), 33);
    EXPECT_EQ(int_at(one, slot_at(945) + 209 + 4 * 2), 3);

    // Reading the empty file back leaves every row off and both switches off.
    ASSERT_TRUE(f->load_glcond(path("empty.zh")));
    // Row 1 was still ticked from the second save, so this shows that loading also clears rows the
    // file has off.
    EXPECT_FALSE(f->std_rows[1].box->isChecked());
    EXPECT_FALSE(f->cb_notequaldist->isChecked());
    EXPECT_FALSE(f->cb_specnext->isChecked());
}

TEST(condset_file, counted_lists_of_odd_slots_sit_at_their_bytes_and_read_back)
{
    // Slot 2 starts at an odd offset, slot 951 (a number group) too: their lists are unaligned.
    condset::panel p;
    // Slot 2 starts at 8401, so its count sits at 8401 + 373 = 8774 and its first value at 8778,
    // neither a multiple of four.
    p.rows[2].enabled = true;
    p.rows[2].values = {1, 5};
    p.selfcond_on = true;
    // The fields are name, members, values, tolerance and the once-only mark. As the first group
    // it is written to slot 951.
    p.selfcond.push_back({QString(), {3, 7, 30}, {0, 2}, true, false});
    condset::image img;
    condset::write_panel(img, p, 33);
    const QByteArray file = img.bytes();
    ASSERT_EQ(file.size(), 10081200);
    EXPECT_EQ(int_at(file, slot_at(2) + 373), 2);
    EXPECT_EQ(int_at(file, slot_at(2) + 377), 1);
    EXPECT_EQ(int_at(file, slot_at(2) + 381), 5);
    // The member list keeps its count at 209, so member i is at 209 + 4 * i: the third member, 30,
    // is at 209 + 12. The values follow the same pattern from 373.
    EXPECT_EQ(int_at(file, slot_at(951) + 209), 3);
    EXPECT_EQ(int_at(file, slot_at(951) + 209 + 4 * 3), 30);
    EXPECT_EQ(int_at(file, slot_at(951) + 373 + 4 * 2), 2);
    ASSERT_EQ(condset::check_file(file), QString());

    condset::image back;
    back.assign(file);
    const condset::panel read = condset::read_panel(back, 33);
    EXPECT_EQ(read.rows[2].values, (std::vector<int32_t>{1, 5}));
    ASSERT_EQ(read.selfcond.size(), 1u);
    EXPECT_EQ(read.selfcond[0].members, (std::vector<int32_t>{3, 7, 30}));
    EXPECT_EQ(read.selfcond[0].values, (std::vector<int32_t>{0, 2}));
    // Reading a panel out must leave the image as it was assigned, bytes that no field uses
    // included.
    EXPECT_EQ(back.bytes(), file);
}

TEST(condset_names, the_extension_is_added_only_when_missing)
{
    // The cases fit a case-sensitive search anywhere in the name: .ZH does not count as the
    // extension, while .zh in the middle of x.zh.bak is enough.
    struct {
        const char* in;
        const char* out;
    } cases[] = {{"a.ZH", "a.ZH.zh"}, {"x.zh.bak", "x.zh.bak"}, {"b", "b.zh"}, {"c.zh", "c.zh"}};
    for (const auto& c : cases)
        EXPECT_EQ(condset::complete_name(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(condset_tab, a_full_panel_survives_save_load_save_byte_for_byte_here_and_in_a_fresh_tab)
{
    fill_everything();
    ASSERT_EQ(f->save_glcond(path("a.zh")), QString());
    const QByteArray a = bytes(path("a.zh"));
    // Kept to compare the records themselves with those of a fresh tab further down.
    const condset::panel saved = condset::read_panel(f->condrecs, red_max);

    // Loads over a tab that is already full, so lists that were appended to instead of replaced
    // would show up as doubled entries in the second file.
    ASSERT_TRUE(f->load_glcond(path("a.zh")));
    ASSERT_EQ(f->save_glcond(path("b.zh")), QString());
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print two arrays of ten megabytes on a
    // difference.
    EXPECT_TRUE(a == bytes(path("b.zh")));

    // What the panel shows after the load.
    EXPECT_TRUE(f->std_rows[49].box->isChecked());
    EXPECT_EQ(f->std_rows[25].edit->text(), QStringLiteral("100  101  102  "));
    EXPECT_TRUE(f->std_rows[1].rc->isChecked());
    EXPECT_EQ(f->me_bzcfrom->text(), QStringLiteral("3"));
    EXPECT_EQ(f->me_lsxsto->text(), QStringLiteral("45"));
    EXPECT_EQ(lines(f->lb_selfzb), (QStringList{QStringLiteral("F  容错  取值：1  2  "),
                                                QString(200, u'A') + QStringLiteral("  取值：0  "),
                                                QStringLiteral("和值+1  取值：")}));
    // value(0) yields an empty text when the list is empty, so a failed load fails the check
    // instead of reading past the end.
    EXPECT_EQ(lines(f->lb_selfcond).value(0), QStringLiteral("号码组合:1  2  3    出现个数2  容错"));
    EXPECT_EQ(lines(f->lb_wsset), (QStringList{QStringLiteral("尾号组:1    出现个数1  (相同尾数仅计算一次)"),
                                               QStringLiteral("尾号组:3  7    出现个数0  2  容错")}));
    // The nodes count from 1, as the append functions do: node 2 is the entry with 200 letters.
    EXPECT_EQ(selfzb.nodes[2].gs, QString(200, u'A'));
    EXPECT_EQ(wsset.nodes[1].onlyone, 1);
    EXPECT_EQ(f->kxflag[4], 0);
    EXPECT_EQ(f->kxflag[5], -1);
    EXPECT_EQ(f->dmflag[12], -1);
    EXPECT_EQ(f->m_zqdm->toPlainText(), QStringLiteral("07  12  "));
    EXPECT_TRUE(f->cb_nothistory->isChecked());
    EXPECT_FALSE(f->cb_specnext->isChecked());
    EXPECT_EQ(f->combo_rcnum_to->currentText(), QStringLiteral("5"));
    // The range boxes must come back usable as well, not just with their texts, since the limit
    // switch was saved as on.
    EXPECT_TRUE(f->combo_rcnum_from->isEnabled());

    // A fresh tab reads the same panel and writes the same bytes.
    f.reset();
    // The first tab is gone before this one is made, so both never share the global lists. What it
    // shows can come from the file alone.
    f = std::make_unique<Tf_zh>();
    ASSERT_TRUE(f->load_glcond(path("a.zh")));
    EXPECT_TRUE(condset::read_panel(f->condrecs, red_max) == saved);
    ASSERT_EQ(f->save_glcond(path("c.zh")), QString());
    EXPECT_TRUE(a == bytes(path("c.zh")));
}

TEST_F(condset_tab, an_unchecked_row_keeps_its_old_values_in_the_file_with_enabled_off)
{
    set_row(1, {2, 3}, true);
    ASSERT_EQ(f->save_glcond(path("a.zh")), QString());
    ASSERT_TRUE(f->load_glcond(path("a.zh")));
    f->std_rows[1].box->setChecked(false);
    // Unticking empties the edit but not the record: the next save writes enabled as 0, while the
    // count of 2 and the tolerance -1 stay from before.
    f->cb_rowClick(1);
    ASSERT_EQ(f->save_glcond(path("b.zh")), QString());
    const QByteArray b = bytes(path("b.zh"));
    EXPECT_EQ(int_at(b, 205), 0);
    EXPECT_EQ(int_at(b, 373), 2);
    EXPECT_EQ(int_at(b, 8397), -1);
    ASSERT_TRUE(f->load_glcond(path("b.zh")));
    EXPECT_FALSE(f->std_rows[1].box->isChecked());
    // The kept values are not shown again, because the row is read as off.
    EXPECT_EQ(f->std_rows[1].edit->text(), QString());
}

TEST_F(condset_tab, a_range_or_tolerance_text_that_is_no_whole_number_writes_nothing)
{
    // The old content is a marker: a save that opened the file before checking the panel would
    // destroy it.
    ASSERT_TRUE(platform::save_file(path("keep.zh"), "old").isEmpty());
    // A ticked range row with empty bounds, which are no whole numbers.
    f->std_rows[35].box->setChecked(true);
    f->cb_bzcClick();
    EXPECT_FALSE(f->save_glcond(path("keep.zh")).isEmpty());
    EXPECT_EQ(bytes(path("keep.zh")), QByteArray("old"));
    // Turned off again, so the next refusal can come only from the tolerance box.
    f->std_rows[35].box->setChecked(false);
    f->cb_bzcClick();
    // The limit switch is not touched in this test; the text in the box alone makes the save fail.
    f->combo_rcnum_from->setCurrentText(QStringLiteral("x"));
    EXPECT_FALSE(f->save_glcond(path("keep.zh")).isEmpty());
    EXPECT_EQ(bytes(path("keep.zh")), QByteArray("old"));
}

TEST_F(condset_tab, damaged_files_are_refused_whole_and_change_nothing)
{
    fill_everything();
    ASSERT_EQ(f->save_glcond(path("good.zh")), QString());
    const QByteArray good = bytes(path("good.zh"));

    // Takes the array by value, so each case changes its own copy and the good file stays whole
    // for the next one.
    auto poke = [&](QByteArray b, int64_t offset, int32_t v) {
        std::memcpy(b.data() + offset, &v, 4);
        return b;
    };
    auto poke_double = [&](QByteArray b, int64_t offset, double v) {
        std::memcpy(b.data() + offset, &v, 8);
        return b;
    };
    // Each case breaks one thing in a good file. The count of 5000, for example, cannot be right,
    // since at most 2001 four-byte values fit between offset 377 and the range bound at 8381.
    struct {
        const char* what;
        QByteArray content;  // empty name: no file at all
        bool missing;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"one byte short", good.left(10081199), false},
        {"missing", QByteArray(), true},
        {"qz[0] 5000 in an enabled row", poke(good, slot_at(25) + 373, 5000), false},
        {"zbcount 101", poke(good, slot_at(800) + 201, 101), false},
        {"a group of 41", poke(good, slot_at(951) + 209, 41), false},
        {"a member 41", poke(good, slot_at(951) + 213, 41), false},
        {"a tail digit 10", poke(good, slot_at(1152) + 213, 10), false},
        {"a range bound 150", poke_double(good, slot_at(35) + 8381, 150.0), false},
        {"a formula without its NUL", [&] {
             QByteArray b = good;
             // Fills the whole 201 bytes in front of the next field, so no NUL is left to end the
             // text.
             std::memset(b.data() + slot_at(801), 'x', 201);
             return b;
         }(), false},
    };
    // Another panel is on the tab when the damaged files come.
    ASSERT_TRUE(f->load_glcond(path("good.zh")));
    // Row 2 is off in good.zh, so a damaged copy of it that was loaded in part would untick the
    // row and be noticed.
    f->std_rows[2].box->setChecked(true);
    f->cb_rowClick(2);
    ASSERT_EQ(f->save_glcond(path("before.zh")), QString());
    const QByteArray before = bytes(path("before.zh"));
    const QStringList zb_before = lines(f->lb_selfzb);
    for (const auto& c : cases) {
        const QString p = path("bad.zh");
        // Removed each time, so that the case without a file does not find the one written by the
        // case before it.
        QFile::remove(p);
        if (!c.missing) {
            ASSERT_EQ(platform::save_file(p, c.content), QString());
        }
        // Cleared per case, so the count below proves that one refusal gives exactly one message.
        vztest::responder().clear();
        EXPECT_FALSE(f->load_glcond(p)) << c.what;
        ASSERT_EQ(vztest::responder().log.size(), 1u) << c.what;
        EXPECT_TRUE(vztest::responder().last_text().contains(QStringLiteral("bad.zh"))) << c.what;
        EXPECT_TRUE(f->std_rows[2].box->isChecked()) << c.what;
        EXPECT_EQ(lines(f->lb_selfzb), zb_before) << c.what;
        EXPECT_EQ(selfcond.count, 2) << c.what;
        ASSERT_EQ(f->save_glcond(path("after.zh")), QString());
        // Saving again covers what the widgets do not show: the records must be untouched too.
        EXPECT_TRUE(bytes(path("after.zh")) == before) << c.what;
    }
    // Bytes after the 1200 records do not matter.
    ASSERT_EQ(platform::save_file(path("long.zh"), good + QByteArray(100, 'z')), QString());
    EXPECT_TRUE(f->load_glcond(path("long.zh")));
}

// The speed of both directions is measured by bench_condset; here the full file comes back whole.
TEST_F(condset_tab, the_whole_file_loads_back_to_the_same_bytes)
{
    fill_everything();
    ASSERT_EQ(f->save_glcond(path("t.zh")), QString());
    ASSERT_TRUE(f->load_glcond(path("t.zh")));
    ASSERT_EQ(f->save_glcond(path("again.zh")), QString());
    EXPECT_TRUE(bytes(path("again.zh")) == bytes(path("t.zh")));
}

TEST(condset_ring, pushes_and_backs_walk_the_five_slots)
{
    tjlq r;
    EXPECT_TRUE(r.isempty());
    r.push();
    // The first run takes slot 0, but the ring still counts as empty, as there is no earlier run
    // to go back to.
    EXPECT_EQ(r.cur, 0);
    EXPECT_TRUE(r.isempty());
    for (int i = 2; i <= 7; ++i)
        r.push();
    // Seven runs wrote slots 0,1,2,3,4,0,1: run 7 in slot 1.
    EXPECT_EQ(r.cur, 1);
    // Five slots allow four steps back from the newest run, however many pushes came before.
    EXPECT_EQ(r.steps, 4);
    std::vector<int> backs;
    while (!r.isempty()) {
        // Going back from slot 0 wraps to slot 4, and the walk stops at slot 2, because slot 1
        // holds the newest run.
        r.back();
        backs.push_back(r.cur);
    }
    EXPECT_EQ(backs, (std::vector<int>{0, 4, 3, 2}));  // runs 6, 5, 4, 3

    tjlq s;
    s.push();
    s.push();
    s.back();
    // A push after a step back reuses the slot that was left: the cursor goes 0, 1, 0, 1, and one
    // step is available again.
    s.push();
    EXPECT_EQ(s.cur, 1);
    s.back();
    EXPECT_EQ(s.cur, 0);
    EXPECT_TRUE(s.isempty());
}

} // namespace
