// The list of texts several combo boxes share: texts or numbers, the boxes' own current items,
// and the look-up by exact text.
#include "platform/shared_items.h"

#include <QComboBox>
#include <QWidget>
#include <gtest/gtest.h>

using platform::shared_items;

namespace {

// One box is editable and the other is not, so both kinds are covered. Members are destroyed in
// reverse order: `items` goes first, then `owner`, which deletes the two boxes as its children.
struct shared_fixture : testing::Test {
    QWidget owner;
    QComboBox* from = new QComboBox(&owner);
    QComboBox* to = new QComboBox(&owner);
    shared_items items{&owner};

    void SetUp() override
    {
        to->setEditable(true);
        items.attach({from, to});
    }
};

TEST_F(shared_fixture, NumbersAreListedAsTheirTexts)
{
    items.set_numbers({2007001, 2007002, 2007003});
    for (QComboBox* cb : {from, to}) {
        ASSERT_EQ(cb->count(), 3);
        EXPECT_EQ(cb->itemText(0), QStringLiteral("2007001"));
        EXPECT_EQ(cb->itemText(2), QStringLiteral("2007003"));
        EXPECT_EQ(cb->findText(QStringLiteral("2007002")), 1);
    }
    from->setCurrentIndex(0);
    to->setCurrentIndex(2);
    EXPECT_EQ(from->currentText(), QStringLiteral("2007001"));
    EXPECT_EQ(to->currentText(), QStringLiteral("2007003"));
    EXPECT_EQ(items.count(), 3);
    EXPECT_EQ(items.text(1), QStringLiteral("2007002"));
    // An index just past the end gives an empty text instead of failing.
    EXPECT_EQ(items.text(3), QString());
}

TEST_F(shared_fixture, OnlyTheExactTextIsFound)
{
    // "02007001" and "+2007001" would both convert to the number 2007001, yet neither is the text
    // on show, so a look-up in a list of numbers must not stop at the conversion. -1 means not
    // found.
    struct lookup {
        QString text;
        int numbers, texts;  // the index in a list of numbers, and in the same list as texts
    } cases[] = {
        {QStringLiteral("2007001"), 0, 0}, {QStringLiteral("2007003"), 2, 2},  {QStringLiteral(" 2007001"), -1, -1},
        {QStringLiteral("02007001"), -1, -1}, {QStringLiteral("+2007001"), -1, -1}, {QStringLiteral("2007004"), -1, -1},
        {QStringLiteral("abc"), -1, -1},     {QString(), -1, -1},
    };
    items.set_numbers({2007001, 2007002, 2007003});
    for (const lookup& c : cases)
        EXPECT_EQ(items.index_of(c.text), c.numbers) << c.text.toStdString();
    items.set_items({QStringLiteral("2007001"), QStringLiteral("2007002"), QStringLiteral("2007003")});
    for (const lookup& c : cases)
        EXPECT_EQ(items.index_of(c.text), c.texts) << c.text.toStdString();
}

TEST_F(shared_fixture, AnItemMoreOrLessAtTheEndKeepsEveryBoxOnItsItem)
{
    // The second pass starts from the list the first one emptied, and checks that a number
    // appended to a list of texts shows up as its text.
    for (bool as_numbers : {true, false}) {
        SCOPED_TRACE(as_numbers ? "numbers" : "texts");
        if (as_numbers)
            items.set_numbers({2007001, 2007002});
        else
            items.set_items({QStringLiteral("2007001"), QStringLiteral("2007002")});
        from->setCurrentIndex(0);
        to->setCurrentIndex(1);
        items.append_number(9999999);
        EXPECT_EQ(items.count(), 3);
        for (QComboBox* cb : {from, to})
            EXPECT_EQ(cb->itemText(2), QStringLiteral("9999999"));
        // Growing the list must not reset the boxes: they stay at indexes 0 and 1 while the new
        // entry takes index 2.
        EXPECT_EQ(from->currentText(), QStringLiteral("2007001"));
        EXPECT_EQ(to->currentText(), QStringLiteral("2007002"));
        items.remove_last();
        EXPECT_EQ(from->count(), 2);
        EXPECT_EQ(to->currentText(), QStringLiteral("2007002"));
        // Two entries are left here, so the first two calls bring the count to 0 and the third
        // meets an empty list.
        items.remove_last();
        items.remove_last();
        items.remove_last();  // nothing left to remove
        EXPECT_EQ(items.count(), 0);
        // Qt's index for no current item.
        EXPECT_EQ(from->currentIndex(), -1);
    }
}

} // namespace

TEST(OfferedNumbers, BoxesOfferTheRangeFromOneListAndKeepTheirOwnValues)
{
    QWidget window;
    auto* a = new QComboBox(&window);
    auto* b = new QComboBox(&window);
    b->setEditable(true);
    int changes = 0;
    // Connected before the list is filled, so a signal sent during filling would be counted.
    QObject::connect(a, &QComboBox::currentIndexChanged, [&] { ++changes; });
    platform::offer_numbers({a, b}, 0, 1000);
    EXPECT_EQ(changes, 0);  // filled quietly
    // Both boxes point at the same model object rather than at equal copies.
    EXPECT_EQ(a->model(), b->model());
    for (QComboBox* cb : {a, b}) {
        // Both ends belong to the range: 0 to 1000 makes 1001 entries. As it starts at 0, an
        // entry's index equals its number, which is why "17" is found at 17.
        ASSERT_EQ(cb->count(), 1001);
        EXPECT_EQ(cb->currentIndex(), 0);
        EXPECT_EQ(cb->itemText(1000), QStringLiteral("1000"));
        EXPECT_EQ(cb->findText(QStringLiteral("17")), 17);
    }
    a->setCurrentIndex(6);
    // 2000 lies outside the offered range; an editable box must keep it as typed, without moving
    // the other box off 6.
    b->setEditText(QStringLiteral("2000"));
    EXPECT_EQ(a->currentText(), QStringLiteral("6"));
    EXPECT_EQ(b->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(b->insertPolicy(), QComboBox::NoInsert);  // a typed text never goes into the shared list
    // An empty list of boxes has to be accepted; the test passes if the call simply returns.
    platform::offer_numbers({}, 1, 2);
}
