// A box's commit handler runs on a choice only: an item chosen from the list or a text typed and
// done with. Opening the list and closing it, Alt+Down and Escape, clicking into the text and
// out, or the shown item taken again choose nothing, whether the box's value was set the
// platform's way or, in a box made elsewhere, with its current index left on another item.
#include "test_support.h"

#include "platform/combo_box.h"
#include "platform/typed_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window with the box (1 .. 10, reading 10) and a button to take the focus away to.
struct box_window {
    QWidget window;
    QComboBox* box = new platform::combo_box(&window);
    QPushButton* elsewhere = new QPushButton(QStringLiteral("elsewhere"), &window);
    int runs = 0;

    explicit box_window(bool value_set_by_platform)
    {
        auto* l = new QVBoxLayout(&window);
        l->addWidget(box);
        l->addWidget(elsewhere);
        platform::set_editable(box, true, platform::typing::as_typed);
        box->setInsertPolicy(QComboBox::NoInsert);
        for (int i = 1; i <= 10; ++i)
            box->addItem(QString::number(i));
        if (value_set_by_platform)
            platform::set_value(box, QStringLiteral("10"));
        else
            box->setEditText(QStringLiteral("10"));  // the index stays on "1"
        platform::on_commit(box, &window, [this] { ++runs; });
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

void open_list(QComboBox* box) { vztest::click_arrow(box); }

void close_list()
{
    if (QWidget* list = QApplication::activePopupWidget())
        QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();
}

void choose_from_list(QComboBox* box, const QString& item)
{
    open_list(box);
    QAbstractItemView* v = box->view();
    v->setCurrentIndex(v->model()->index(box->findText(item), 0));
    QTest::keyClick(v, Qt::Key_Return);
    QApplication::processEvents();
}

void type(QComboBox* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

struct step {
    const char* name;
    std::function<void(box_window&)> act;
    int runs;        // the handler's runs after the step
    QString reads;   // what the box reads after it
};
void PrintTo(const step& s, std::ostream* os) { *os << s.name; }

const step steps[] = {
    {"the list opened and closed", [](box_window& w) { open_list(w.box); close_list(); }, 0, QStringLiteral("10")},
    {"Alt+Down and Escape",
     [](box_window& w) {
         w.box->setFocus(Qt::TabFocusReason);
         QTest::keyClick(w.box, Qt::Key_Down, Qt::AltModifier);
         close_list();
     },
     0, QStringLiteral("10")},
    {"clicked into and out",
     [](box_window& w) {
         QTest::mouseClick(w.box->lineEdit(), Qt::LeftButton, {}, w.box->lineEdit()->rect().center());
         w.elsewhere->setFocus(Qt::MouseFocusReason);
     },
     0, QStringLiteral("10")},
    {"the item shown chosen again", [](box_window& w) { choose_from_list(w.box, QStringLiteral("10")); }, 0,
     QStringLiteral("10")},
    {"the same text typed over it and left",
     [](box_window& w) {
         type(w.box, QStringLiteral("10"));
         w.elsewhere->setFocus(Qt::MouseFocusReason);
     },
     0, QStringLiteral("10")},
    {"3 chosen from the list", [](box_window& w) { choose_from_list(w.box, QStringLiteral("3")); }, 1,
     QStringLiteral("3")},
    {"3 chosen, then the list opened and closed",
     [](box_window& w) {
         choose_from_list(w.box, QStringLiteral("3"));
         open_list(w.box);
         close_list();
         w.elsewhere->setFocus(Qt::MouseFocusReason);
     },
     1, QStringLiteral("3")},
    {"7 typed and Enter",
     [](box_window& w) {
         type(w.box, QStringLiteral("7"));
         QTest::keyClick(w.box->lineEdit(), Qt::Key_Return);
         w.elsewhere->setFocus(Qt::MouseFocusReason);
     },
     1, QStringLiteral("7")},
    {"12 typed and left",
     [](box_window& w) {
         type(w.box, QStringLiteral("12"));
         w.elsewhere->setFocus(Qt::MouseFocusReason);
     },
     1, QStringLiteral("12")},
};

class commit_steps : public testing::TestWithParam<std::tuple<step, bool>> {};

TEST_P(commit_steps, only_a_choice_runs_the_handler)
{
    const auto& [s, by_platform] = GetParam();
    box_window w(by_platform);
    if (by_platform) {
        EXPECT_EQ(w.box->currentIndex(), 9) << "the index is on the item that reads 10";
    }
    s.act(w);
    EXPECT_EQ(w.runs, s.runs);
    EXPECT_EQ(w.box->currentText(), s.reads);
}

INSTANTIATE_TEST_SUITE_P(steps, commit_steps, testing::Combine(testing::ValuesIn(steps), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<step, bool>>& i) {
                             std::string n = std::get<0>(i.param).name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n + (std::get<1>(i.param) ? "_value_set_by_the_platform" : "_index_left_elsewhere");
                         });

// A line edit's handler runs on a text typed and done with, not on a visit that leaves it as it was.
TEST(commit_edit, a_visit_that_leaves_the_text_as_it_was_runs_nothing)
{
    QWidget window;
    auto* edit = new QLineEdit(QStringLiteral("2020001"), &window);
    auto* elsewhere = new QPushButton(&window);
    elsewhere->move(0, 40);
    int runs = 0;
    platform::on_commit(edit, &window, [&runs] { ++runs; });
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("1"));
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(runs, 0) << "typed back to what it read";
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    elsewhere->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(runs, 1) << "done with once";
}

} // namespace
