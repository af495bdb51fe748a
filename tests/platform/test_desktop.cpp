// Desktop conventions every screen gets from the platform: the cursor rule of masked edits, the
// default button of questions, the toolkit's Chinese texts, the frame and place of dialogs.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/form.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using platform::answer;
using platform::buttons;

namespace {

// Renders the widget off its own paint code into a PNG held in memory, then writes it with
// platform::save_file. That call answers with a text, and the empty one is taken here as success,
// so a failed write fails the calling test and prints the text.
void save_screenshot(QWidget& w, const char* name)
{
    // mkpath also succeeds when the folder is already there, so either screenshot may be the first
    // one written.
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first and so outlives it.
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    w.grab().save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/") + QString::fromLatin1(name), bytes),
              QString());
}

// ---- masked edits ----

TEST(MaskedEdit, TheFirstFreePositionFollowsTheLastTypedCharacter)
{
    // `free` is a cursor index in the displayed text, separators counted: "05-03" fills indexes 0
    // to 4, so the free position is 5, on the dash itself and not on the blank after it. In
    // "\\A00" the A is a literal of the mask, so "A12" is full and gives 3, the end. The part
    // after ';' sets the mask's blank character.
    struct row {
        const char* mask;
        const char* text;  // set with setText
        int free;
    };
    const row rows[] = {
        {"0000000", "", 0},          {"0000000", "2026", 4},         {"0000000", "2026098", 7},
        {"00-00-00-00-00-00", "", 0}, {"00-00-00-00-00-00", "05-03", 5}, {"00-00-00-00-00-00", "05-03-1", 7},
        {"00", "1", 1},              {"00; ", "", 0},                {"\\A00", "A12", 3},
    };
    for (const row& r : rows) {
        QLineEdit e;
        e.setInputMask(QString::fromLatin1(r.mask));
        e.setText(QString::fromLatin1(r.text));
        EXPECT_EQ(platform::first_free_position(e), r.free) << r.mask << " '" << r.text << "'";
    }
    // With no mask there are no blanks to skip: the free position is the length of the text.
    QLineEdit plain;
    plain.setText(QStringLiteral("abc"));
    EXPECT_EQ(platform::first_free_position(plain), 3);
}

TEST(MaskedEdit, AClickOrFocusNeverPutsTheCursorPastTheTypedText)
{
    QWidget window;
    window.resize(400, 120);
    auto* e = new QLineEdit(&window);
    e->setInputMask(QStringLiteral("0000000"));
    e->setGeometry(10, 10, 200, 26);
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 50, 200, 26);
    window.show();

    // Clicks in the middle, near the right end and near the left end of an empty edit.
    for (int x : {100, 190, 5}) {
        // The last pass left the mask full; emptied, the only right place for the cursor is 0. The
        // seven digits typed below just fill the seven places, so a start at 3, say, would lose
        // the last three of them.
        e->clear();
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(x, 13));
        QTest::keyClicks(e, QStringLiteral("2026098"));
        EXPECT_EQ(e->text(), QStringLiteral("2026098")) << x;
    }
    // A click on a typed digit still goes there, to put it right.
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(2, 13));
    EXPECT_EQ(e->cursorPosition(), 0);
    // Focus from elsewhere lands after the typed digits, never in the empty part.
    e->setText(QStringLiteral("20"));
    // Position 6 lies in the blanks, as only two digits are typed; leaving and coming back must
    // pull the cursor to 2 or less.
    e->setCursorPosition(6);
    other->setFocus();
    e->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_LE(e->cursorPosition(), 2);
    // An edit without a mask is left alone.
    other->setText(QStringLiteral("abcdef"));
    // The click falls far right of the six letters, so the edit's ordinary behaviour puts the
    // cursor after the last one.
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(190, 13));
    EXPECT_EQ(other->cursorPosition(), 6);
}

// ---- questions ----

TEST(Questions, DestructiveQuestionsHaveNoAsTheirDefault)
{
    // `on_enter` is checked twice, against the real box and against the scripted responder, so the
    // two cannot drift apart unnoticed.
    struct row {
        buttons kind;
        QMessageBox::StandardButton default_button;
        answer on_enter;
    };
    const row rows[] = {
        {buttons::yes_no, QMessageBox::Yes, answer::yes},
        {buttons::yes_no_default_no, QMessageBox::No, answer::no},
        {buttons::ok_cancel, QMessageBox::Ok, answer::ok},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.kind));
        // The box the program shows, answered by Enter.
        const auto box = platform::question_box(nullptr, QStringLiteral("确认"), QStringLiteral("是否继续?"), r.kind);
        EXPECT_EQ(box->standardButton(box->defaultButton()), r.default_button);
        // open() returns at once where exec() would block, so the key can be sent from the next
        // line.
        box->open();
        QTest::keyClick(box.get(), Qt::Key_Return);
        EXPECT_EQ(platform::answer_of(box->standardButton(box->clickedButton())), r.on_enter);
        // The scripted responder answers Enter the same way.
        auto& s = vztest::responder();
        // The responder is shared by every pass; clearing it keeps an earlier pass's answers and
        // log out of this one.
        s.clear();
        s.answers.push_back(answer::enter);
        EXPECT_EQ(s.question(QStringLiteral("确认"), QStringLiteral("是否继续?"), r.kind), r.on_enter);
        EXPECT_EQ(s.unanswered, 0);
    }
    auto& s = vztest::responder();
    s.clear();
    // Enter takes the default, which is No, so the first question gives false; the second is
    // answered Yes outright and gives true.
    s.answers = {answer::enter, answer::yes};
    EXPECT_FALSE(platform::ask_yes_no_default_no(QStringLiteral("是否删除当前记录？"), QStringLiteral("删除")));
    EXPECT_TRUE(platform::ask_yes_no_default_no(QStringLiteral("是否删除当前记录？"), QStringLiteral("删除")));
    EXPECT_EQ(s.log[0].caption, QStringLiteral("删除"));
    EXPECT_EQ(s.log[0].kind, buttons::yes_no_default_no);
    EXPECT_EQ(platform::app_title(), QStringLiteral("vazazer"));
}

// ---- the toolkit's own texts ----

TEST(QtTranslation, StandardButtonsAndTheFileDialogSpeakChinese)
{
    const bool loaded = platform::install_qt_translation();
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"))) {
        EXPECT_FALSE(loaded);  // missing translations are no error
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    }
    ASSERT_TRUE(loaded);

    const auto box = platform::question_box(nullptr, QStringLiteral("确认"),
                                            QStringLiteral("清空数据库后，数据库里的数据都将被删除，是否继续?"),
                                            buttons::yes_no_default_no);
    box->show();
    EXPECT_TRUE(box->button(QMessageBox::Yes)->text().contains(QStringLiteral("是"))) << box->button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box->button(QMessageBox::No)->text().contains(QStringLiteral("否")));
    save_screenshot(*box, "message_box_zh.png");
    box->hide();

    // The dialog the open command shows (the toolkit's own: there is no desktop dialog headless).
    vztest::temp_folder dir;
    platform::save_file(dir.file(QStringLiteral("draws.txt")), QByteArray("2009001 01 02 03 04 05 06 07\n"));
    QFileDialog dialog(nullptr, QStringLiteral(" 追加方式导入文件"), dir.path(), QStringLiteral(" 所要导入的文件(*.txt)"));
    // The toolkit's own dialog is built of widgets, which is what lets findChildren reach its
    // buttons below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.resize(640, 420);
    dialog.show();
    QApplication::processEvents();
    const QList<QPushButton*> dialog_buttons = dialog.findChildren<QPushButton*>();
    QStringList captions;
    for (QPushButton* b : dialog_buttons)
        captions << b->text();
    EXPECT_TRUE(captions.join(u' ').contains(QStringLiteral("取消"))) << captions.join(u' ').toStdString();
    save_screenshot(dialog, "file_dialog_zh.png");
    dialog.hide();

    platform::remove_qt_translation();
    // With no translator holding the text, translate() hands back its source, so the English word
    // proves the removal.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// ---- the frame and place of dialogs ----

TEST(ModalDialogs, HaveNoMinimiseOrMaximiseButtonAndOpenWhereTheyArePut)
{
    tform form;
    form.setFixedSize(300, 200);
    platform::make_modal_frame(form);
    const Qt::WindowFlags f = form.windowFlags();
    // The mask cuts the flags down to the window's type; the hints are separate bits, checked one
    // by one below.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(f & Qt::CustomizeWindowHint);
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

    // The same place on every opening.
    for (int opening = 0; opening < 3; ++opening) {
        // Placed anew before each show, the form must land on the same point; an error of a title
        // bar's height would show here or add up over the passes.
        form.place_at(200, 150);
        form.show();
        QApplication::processEvents();
        EXPECT_EQ(form.geometry().topLeft(), QPoint(200, 150)) << opening;
        form.hide();
    }

    // Frameless windows keep their flags.
    tform splash;
    splash.setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    platform::make_modal_frame(splash);
    EXPECT_EQ(splash.windowFlags(), Qt::SplashScreen | Qt::FramelessWindowHint);

    // show_modal gives the frame.
    tform other;
    auto& s = vztest::responder();
    // The hook's return value becomes the dialog's result: 1 is QDialog::Accepted, so show_modal
    // gives false below only if the minimise button is absent while the form is open.
    s.modal_hooks.push_back([](QDialog& d) { return int(d.windowFlags() & Qt::WindowMinimizeButtonHint ? 1 : 0); });
    EXPECT_FALSE(platform::show_modal(other));
    EXPECT_FALSE(other.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST(ModalDialogs, OpenAgainWhereTheyClosedAndStayUnminimised)
{
    tform form;
    form.setFixedSize(300, 200);
    auto& s = vztest::responder();
    std::vector<QPoint> opened;
    for (int opening = 0; opening < 3; ++opening)
        s.modal_hooks.push_back([&opened, opening](QDialog& d) {
            // The hooks are queued first and run one per show_modal, so `opening` is captured by
            // value. If the first opening is at P, the second is at P too and is then moved, and
            // the third must be at P + (40, 30).
            opened.push_back(d.geometry().topLeft());
            if (opening == 1)
                d.move(d.pos() + QPoint(40, 30));  // the user moves it
            return int(QDialog::Accepted);
        });
    for (int opening = 0; opening < 3; ++opening)
        EXPECT_TRUE(platform::show_modal(form));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1], opened[0]) << "the same place, not a title bar lower";
    EXPECT_EQ(opened[2], opened[1] + QPoint(40, 30)) << "where the user left it";

    // Minimised or maximised by the window manager, a modal dialog comes back as it was.
    for (Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        s.modal_hooks.push_back([state](QDialog& d) {
            // Modality is set by hand just for the check and dropped before the hook returns, so
            // the next pass does not inherit it.
            d.setWindowModality(Qt::ApplicationModal);
            d.setWindowState(state);
            // Runs the event loop for a moment, so the change of state and the answer to it are
            // both delivered before the form is looked at.
            QTest::qWait(20);
            const bool back = d.windowState() == Qt::WindowNoState && d.isVisible();
            d.setWindowModality(Qt::NonModal);
            return int(back ? QDialog::Accepted : QDialog::Rejected);
        });
        EXPECT_TRUE(platform::show_modal(form)) << int(state);
    }
}

TEST(ModalDialogs, AnAcceptCheckKeepsTheFormOpen)
{
    tform form;
    bool allow = false;
    int asked = 0;
    // The check captures by reference, so setting `allow` later changes its answer without
    // installing it again.
    form.accept_check = [&] {
        ++asked;
        return allow;
    };
    form.show();
    form.accept();
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    allow = true;
    form.accept();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // One call for the refused accept and one for the granted: the check is asked afresh on each
    // attempt.
    EXPECT_EQ(asked, 2);
}

} // namespace
