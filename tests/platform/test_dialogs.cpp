#include "platform/dialogs.h"
#include "support/test_support.h"

#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

using platform::answer;

TEST(ScriptedResponder, AnswersQuestionsInOrderAndRecordsTheirTexts)
{
    auto& r = vztest::responder();
    r.answers = {answer::yes, answer::no, answer::ok, answer::cancel};
    EXPECT_TRUE(platform::ask_yes_no(QStringLiteral("是否进行容错?"), QStringLiteral("容错选择")));
    EXPECT_FALSE(platform::ask_yes_no(QStringLiteral("是否保存？")));
    EXPECT_TRUE(platform::ask_ok_cancel(QStringLiteral("确定删除吗？")));
    EXPECT_FALSE(platform::ask_ok_cancel(QStringLiteral("再次确定？")));
    EXPECT_EQ(r.unanswered, 0);

    ASSERT_EQ(r.log.size(), 4u);
    EXPECT_EQ(r.log[0].caption, QStringLiteral("容错选择"));
    EXPECT_EQ(r.log[0].text, QStringLiteral("是否进行容错?"));
    EXPECT_TRUE(r.log[0].question);
    EXPECT_EQ(r.log[1].caption, QStringLiteral("vazazer")); // the application title by default
    EXPECT_EQ(r.texts(), QStringList({QStringLiteral("是否进行容错?"), QStringLiteral("是否保存？"),
                                      QStringLiteral("确定删除吗？"), QStringLiteral("再次确定？")}));
}

TEST(ScriptedResponder, AQuestionWithoutAnAnswerIsCountedAndDeclined)
{
    auto& r = vztest::responder();
    EXPECT_FALSE(platform::ask_yes_no(QStringLiteral("继续吗？")));
    EXPECT_FALSE(platform::ask_ok_cancel(QStringLiteral("继续吗？")));
    EXPECT_EQ(r.unanswered, 2);
}

TEST(ScriptedResponder, MessagesAreRecordedWithTheirCaptions)
{
    auto& r = vztest::responder();
    platform::show_message(QStringLiteral("帮助文件丢失"));
    platform::message_box(QStringLiteral("请先在上边的列表中选择一组号码"), QStringLiteral("提示"));
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].caption, QStringLiteral("vazazer"));
    EXPECT_FALSE(r.log[0].question);
    EXPECT_EQ(r.log[1].caption, QStringLiteral("提示"));
    EXPECT_EQ(r.last_text(), QStringLiteral("请先在上边的列表中选择一组号码"));
    EXPECT_EQ(r.unanswered, 0);
}

TEST(ScriptedResponder, FileDialogsTakeQueuedPathsAndRecordTheRequest)
{
    auto& r = vztest::responder();
    r.files = {QStringLiteral("/tmp/in.txt"), QString()};
    EXPECT_EQ(platform::open_file_dialog(QStringLiteral(" 所要导入的文件(*.txt)|*.txt"), QStringLiteral(" 追加方式导入文件")),
              QStringLiteral("/tmp/in.txt"));
    EXPECT_EQ(platform::save_file_dialog(QStringLiteral("*.zh"), QString(), QStringLiteral("/tmp"), QStringLiteral("a.zh")),
              QString()); // cancelled
    EXPECT_EQ(platform::open_file_dialog(QStringLiteral("*.txt")), QString()); // nothing queued
    EXPECT_EQ(r.unanswered, 1);
    ASSERT_EQ(r.file_requests.size(), 3u);
    EXPECT_FALSE(r.file_requests[0].save);
    EXPECT_EQ(r.file_requests[0].title, QStringLiteral(" 追加方式导入文件"));
    EXPECT_TRUE(r.file_requests[1].save);
    EXPECT_EQ(r.file_requests[1].start_dir, QStringLiteral("/tmp"));
    EXPECT_EQ(r.file_requests[1].file_name, QStringLiteral("a.zh"));
}

TEST(ScriptedResponder, ModalFormsRunTheirHooks)
{
    auto& r = vztest::responder();
    QDialog form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("e_qs"));
    bool shown_when_filled = false;
    r.modal_hooks.push_back([&](QDialog& d) {
        shown_when_filled = d.isVisible();
        d.findChild<QLineEdit*>(QStringLiteral("e_qs"))->setText(QStringLiteral("9999999"));
        return int(QDialog::Accepted);
    });
    r.modal_hooks.push_back([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_TRUE(platform::show_modal(form));
    EXPECT_TRUE(shown_when_filled);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("9999999"));
    EXPECT_FALSE(platform::show_modal(form));
    EXPECT_FALSE(platform::show_modal(form)); // no hook left: rejected and counted
    EXPECT_EQ(r.unanswered, 1);
}

TEST(ScriptedResponder, ScopedResponderRestoresThePreviousOne)
{
    platform::scripted_responder inner;
    {
        platform::scoped_responder scope(inner);
        platform::show_message(QStringLiteral("内层"));
    }
    platform::show_message(QStringLiteral("外层"));
    EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("内层")});
    EXPECT_EQ(vztest::responder().texts(), QStringList{QStringLiteral("外层")});
    EXPECT_EQ(&platform::current_responder(), &vztest::responder());
}
