#include "platform/dialogs.h"
#include "platform/worker_thread.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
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

namespace {

// Notes, for every box, whether the wait window was on screen when it was shown.
class wait_watching_responder : public platform::scripted_responder {
public:
    explicit wait_watching_responder(const QWidget& wait) : wait_(wait) {}
    std::vector<bool> wait_visible;

    void message(const QString& caption, const QString& text) override
    {
        wait_visible.push_back(wait_.isVisible());
        scripted_responder::message(caption, text);
    }
    void warning(const QString& caption, const QString& text) override
    {
        wait_visible.push_back(wait_.isVisible());
        scripted_responder::warning(caption, text);
    }
    platform::answer question(const QString& caption, const QString& text, platform::buttons kind) override
    {
        wait_visible.push_back(wait_.isVisible());
        return scripted_responder::question(caption, text, kind);
    }
    QString file_dialog(const platform::file_request& request) override
    {
        wait_visible.push_back(wait_.isVisible());
        return scripted_responder::file_dialog(request);
    }

private:
    const QWidget& wait_;
};

// A window kept on top as the wait window is, covering the middle of the screen where a box opens.
std::unique_ptr<QWidget> wait_window()
{
    auto w = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setGeometry(300, 300, 400, 60);
    return w;
}

class counted_wait_window : public QWidget {
public:
    counted_wait_window() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setGeometry(300, 300, 400, 60);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::cyan);
        ++paints;
    }
};

} // namespace

// The wait window back after a box is on the screen, painted, before the run it stands for goes
// on, though the window manager shows it again only a while later: a run takes no window-system
// event, so until the run's end it would show what lay under it.
TEST(WaitWindow, ComesBackPaintedAfterABox)
{
    counted_wait_window wait;
    platform::set_wait_window(&wait);
    platform::show_painted(&wait);
    const vztest::late_expose window_manager(&wait, std::chrono::milliseconds(200));
    const int before = wait.paints;
    platform::show_message(QStringLiteral("消息"));
    platform::set_wait_window(nullptr);
    EXPECT_TRUE(wait.isVisible());
    EXPECT_TRUE(window_manager.exposed());
    EXPECT_GT(wait.paints, before) << "the wait window came back unpainted";
}

// Every kind of box shown while the wait window is up has it out of the way, and the wait window
// is back when the box is closed: nothing the user must answer hides under it.
TEST(WaitWindow, StepsAsideForEveryBoxAndComesBackAfter)
{
    const std::unique_ptr<QWidget> wait = wait_window();
    platform::set_wait_window(wait.get());
    wait->show();
    wait_watching_responder r(*wait);
    const platform::scoped_responder use(r);
    const std::function<void()> boxes[] = {
        [] { platform::show_message(QStringLiteral("消息")); },
        [] { platform::show_warning(QStringLiteral("警告")); },
        [] { platform::message_box(QStringLiteral("消息"), QStringLiteral("标题")); },
        [] { platform::ask_yes_no(QStringLiteral("是否？")); },
        [] { platform::ask_yes_no_default_no(QStringLiteral("是否？")); },
        [] { platform::ask_ok_cancel(QStringLiteral("确定？")); },
        [] { platform::open_file_dialog(QStringLiteral("*.txt")); },
        [] { platform::save_file_dialog(QStringLiteral("*.txt")); },
    };
    for (size_t i = 0; i < std::size(boxes); ++i) {
        boxes[i]();
        ASSERT_EQ(r.wait_visible.size(), i + 1);
        EXPECT_FALSE(r.wait_visible[i]) << "box " << i << " was shown under the wait window";
        EXPECT_TRUE(wait->isVisible()) << "the wait window did not come back after box " << i;
    }
    // Without the wait window up, a box leaves it hidden.
    wait->hide();
    platform::show_message(QStringLiteral("消息"));
    EXPECT_FALSE(wait->isVisible());
    platform::set_wait_window(nullptr);
}

// The real box: shown while the wait window is up, it is the window on screen, wholly visible, and
// its OK button answers a click.
TEST(WaitWindow, TheRealBoxIsAnsweredByMouseOverTheWaitWindowsPlace)
{
    const std::unique_ptr<QWidget> wait = wait_window();
    platform::set_wait_window(wait.get());
    wait->show();
    platform::responder* previous = platform::set_responder(nullptr);
    bool wait_hidden = false, clicked = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        wait_hidden = !wait->isVisible();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        clicked = true;
    });
    platform::show_warning(QStringLiteral("无法写入文件"));
    platform::set_responder(previous);
    platform::set_wait_window(nullptr);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(wait_hidden);
    EXPECT_TRUE(wait->isVisible());
}
