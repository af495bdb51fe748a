// The wait window, the splash, the help glossary, the lottery type file reader and the open/close
// behaviour every form shares.
#include "program_folder.h"

#include "core/shared_state.h"
#include "platform/jpeg.h"
#include "platform/form.h"
#include "platform/worker_thread.h"
#include "shell/u_cpstyle.h"
#include "shell/u_help.h"
#include "shell/u_runpic.h"
#include "shell/u_showpic.h"

#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <atomic>
#include <gtest/gtest.h>

namespace {

// ---- wait window ----

class wait_window : public testing::Test {
protected:
    // show_wait_notice is given just the text, so the tests reach the window through the global
    // f_showpic. It has to be filled before the first notice is shown.
    void SetUp() override { f_showpic = new Tf_showpic; }
    void TearDown() override
    {
        delete f_showpic;
        // The pointer is global and outlives the test, so it is set back to null and leaves no
        // dangling window for later tests of the same process.
        f_showpic = nullptr;
    }
};

TEST_F(wait_window, fits_label_and_window_to_the_text)
{
    const QString text = QStringLiteral("请稍候，正在更新数据.");
    show_wait_notice(text);
    // Measured with the label's own font, so the expected sizes hold whatever font the machine
    // has. A text 200 pixels wide gives a label of 230 and a window of 260.
    const int w = f_showpic->l_showpic->fontMetrics().horizontalAdvance(text);
    // With a width of 0 the size checks below would compare against bare 30 and 60, and a window
    // that ignored its text could pass.
    ASSERT_GT(w, 0);
    EXPECT_TRUE(f_showpic->isVisible());
    EXPECT_EQ(f_showpic->l_showpic->text(), text);
    EXPECT_EQ(f_showpic->l_showpic->width(), w + 30);
    EXPECT_EQ(f_showpic->l_showpic->x(), 11);
    EXPECT_EQ(f_showpic->l_showpic->y(), 16);
    EXPECT_EQ(f_showpic->width(), w + 60);
    EXPECT_EQ(f_showpic->height(), 43);
    EXPECT_EQ(f_showpic->palette().color(QPalette::Window), QColor(0, 255, 255));
    f_showpic->hide();
}

// Counts the paints of a control that reached the screen with its text at the time.
class label_paints : public QObject {
public:
    // The label is watched but not owned, and the destructor touches it again, so this object has
    // to die before the label. In the test below it is a local, and the window is deleted later,
    // in TearDown.
    explicit label_paints(QLabel* label, const QString& text) : label_(label), text_(text) { label->installEventFilter(this); }
    ~label_paints() override { label_->removeEventFilter(this); }
    // Atomic because the function handed to run_off_gui_thread reads it away from the GUI thread,
    // where the paint events are counted.
    std::atomic<int> count{0};

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A paint counts if it is of this label, with the expected text, in a window the window
        // system has exposed; a paint before that has not reached the screen. The exposure test
        // comes last because windowHandle() is null until the native window exists.
        if (watched == label_ && e->type() == QEvent::Paint && label_->text() == text_ && label_->window()->windowHandle()->isExposed())
            ++count;
        // False passes the event on, so the label still paints itself.
        return false;
    }

private:
    QLabel* label_;
    QString text_;
};

// Under a window manager the wait window is mapped and exposed a round trip after it is shown,
// which on a slow or busy machine comes after the run has begun; the run takes no window-system
// event, so the window would show what lay under it, without its text, until the run ended.
TEST_F(wait_window, is_painted_with_its_text_before_the_run_begins)
{
    const QString text = QStringLiteral("正在过滤中，请稍候...");
    label_paints paints(f_showpic->l_showpic, text);
    const vztest::late_expose window_manager(f_showpic, std::chrono::milliseconds(200));
    show_wait_notice(text);
    // Taken before the run starts, so the picture holds what show_wait_notice itself brought to
    // the screen.
    const QImage shot = f_showpic->screen()->grabWindow(f_showpic->winId()).toImage();
    vztest::write_screenshot(QStringLiteral("wait_notice_before_run.png"), shot);
    // The -1 tells "the function did not run" from "it ran and found no paint"; both fail the
    // check for more than 0.
    int at_first_step = -1;
    // The count is copied as the first act of the run. Read after the run, it could include paints
    // that came too late.
    platform::run_off_gui_thread([&] { at_first_step = paints.count; });
    EXPECT_GT(at_first_step, 0) << "the run began before the wait window was painted";
    // What the screen holds: the aqua strip, and the text's dark strokes on it.
    ASSERT_EQ(shot.size(), f_showpic->size() * shot.devicePixelRatio());
    // The label starts at x 11 and y 16, so the pixel at 2, 2 belongs to the window's own
    // background.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 255, 255));
    int dark = 0;
    // qGray turns the aqua background into (255 * 16 + 255 * 5) / 32 = 167, well above 100, so the
    // background adds nothing to the count and the dark strokes do.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    // The limit grows with the text: its 12 characters ask for more than 240 dark pixels, which a
    // few stray ones cannot reach.
    EXPECT_GT(dark, 20 * text.size()) << "no text on the wait window";
    f_showpic->hide();
}

TEST_F(wait_window, resizes_for_each_text)
{
    // The first text twice over, so it is wider in whatever font is used.
    const QString longer = QStringLiteral("在线更新中，请稍候.在线更新中，请稍候.");
    show_wait_notice(QStringLiteral("在线更新中，请稍候."));
    const int first = f_showpic->width();
    f_showpic->hide();
    show_wait_notice(longer);
    EXPECT_GT(f_showpic->width(), first);
    EXPECT_EQ(f_showpic->width(), f_showpic->l_showpic->fontMetrics().horizontalAdvance(longer) + 60);
    // A new text while the window is still up fits it as well.
    show_wait_notice(QStringLiteral("短"));
    // One character after a long text shows that the width is worked out anew and can shrink, not
    // just grow.
    EXPECT_EQ(f_showpic->width(), f_showpic->l_showpic->fontMetrics().horizontalAdvance(QStringLiteral("短")) + 60);
    f_showpic->hide();
}

// ---- splash and help ----

TEST(splash, shows_the_program_picture_at_its_size)
{
    shelltest::program_folder pf;
    QImage pic(400, 295, QImage::Format_RGB32);
    pic.fill(QColor(200, 30, 30));
    QByteArray jpeg;
    ASSERT_TRUE(platform::encode_jpeg(pic, 90, jpeg));
    platform::save_file(pf.file("pic/splash.jpg"), jpeg);
    // The picture is loaded in the constructor, so the file has to be in the folder before this
    // line.
    Tf_runpic splash(pf.path());
    EXPECT_EQ(splash.size(), QSize(400, 295));
    EXPECT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(400, 295));
}

TEST(splash, stays_blank_without_its_picture)
{
    shelltest::program_folder pf;
    // The file is there but holds no complete picture, so this covers a failed decode rather than
    // an absent file. The splash must still be constructed, with a null pixmap.
    platform::save_file(pf.file("pic/splash.jpg"), QByteArray("\xff\xd8 broken"));
    Tf_runpic splash(pf.path());
    EXPECT_TRUE(splash.Image1->pixmap().isNull());
}

TEST(help_window, holds_three_pages_of_text_at_its_place)
{
    Tf_help h;
    EXPECT_EQ(h.windowTitle(), QStringLiteral("帮助"));
    EXPECT_EQ(h.size(), QSize(946, 586));
    EXPECT_EQ(h.pos(), QPoint(0, 60));
    ASSERT_EQ(h.pc_help->count(), 3);
    EXPECT_EQ(h.pc_help->tabText(0), QStringLiteral("常用术语"));
    EXPECT_EQ(h.pc_help->tabText(1), QStringLiteral("使用说明"));
    EXPECT_EQ(h.pc_help->tabText(2), QStringLiteral("理解提示"));
    EXPECT_TRUE(h.re_terms->toPlainText().contains(QStringLiteral("胆码")));
    EXPECT_TRUE(h.re_terms->isReadOnly());
}

// ---- lottery type file ----

QString type_file(const QString& first, const QStringList& type0)
{
    // The layout is one line for the start type, then four for each type: name, highest red,
    // highest blue, and 1 or 0 for having a blue ball. Callers may pass damaged entries for type
    // 0.
    QStringList lines{first};
    lines << type0;
    // Types 1 to 10 follow type 0, so a well-formed text has 1 + 4 * 11 = 45 lines.
    for (int k = 1; k <= 10; ++k)
        lines << QStringLiteral("自定义彩种%1").arg(k) << QStringLiteral("35") << QStringLiteral("12") << QStringLiteral("1");
    return lines.join(u'\n') + u'\n';
}

TEST(type_file_reader, reads_the_start_type_and_eleven_types)
{
    read_cpstyles(type_file(QStringLiteral("0"), {"双色球", "33", "16", "1"}));
    EXPECT_EQ(start_cpstyle, 0);
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(cpstyles[0].name, QStringLiteral("双色球"));
    EXPECT_EQ((std::array{cpstyles[0].maxred, cpstyles[0].maxblue, cpstyles[0].hasblue}), (std::array<uint8_t, 3>{33, 16, 1}));
    EXPECT_EQ(cpstyles[10].name, QStringLiteral("自定义彩种10"));
    EXPECT_EQ(cpstyles[10].maxred, 35);
}

TEST(type_file_reader, numbers_skip_blanks_and_the_rest_of_their_line_names_are_whole_lines)
{
    // The second entry starts with a line break, which puts an empty line before the number. The
    // reader has to skip it and the blank, take 33 and drop " reds"; likewise "  2 start" gives 2.
    QString text = type_file(QStringLiteral("  2 start"), {" 双 色 球 ", "\n 33 reds", "16", "0"});
    // Replaced after joining, so the names end in a carriage return too, which must not become
    // part of them.
    text.replace(u'\n', QStringLiteral("\r\n"));
    read_cpstyles(text);
    EXPECT_EQ(start_cpstyle, 2);
    EXPECT_EQ(cur_cpstyle, 2);
    EXPECT_EQ(cpstyles[0].name, QStringLiteral(" 双 色 球 "));
    EXPECT_EQ(cpstyles[0].maxred, 33);
    EXPECT_EQ(cpstyles[0].hasblue, 0);
    // This name comes right after the numbers of type 0. It is right only if reading a number also
    // uses up the rest of its line.
    EXPECT_EQ(cpstyles[1].name, QStringLiteral("自定义彩种1"));
}

TEST(type_file_reader, a_short_or_empty_text_gives_the_shipped_types)
{
    // The text ends after the start type, a name and one number. What was read by then must not
    // stay: the current type is 0, not 1, and type 0 has its shipped name again.
    EXPECT_EQ(read_cpstyles(QStringLiteral("1\n乐透\n30\n")), QStringLiteral("文件不完整。"));
    EXPECT_EQ(cur_cpstyle, 0);
    EXPECT_EQ(cpstyles[0].name, QStringLiteral("双色球"));
    EXPECT_EQ(read_cpstyles(QString()), QStringLiteral("文件不完整。"));
    EXPECT_EQ(cur_cpstyle, 0);
    for (size_t k = 0; k < cpstyles.size(); ++k)
        EXPECT_EQ(cpstyles[k].maxred, shipped_cpstyles()[k].maxred) << k;
}

TEST(type_file_reader, a_start_type_beyond_the_eleven_falls_back_to_the_built_in_one)
{
    // Valid types are 0 to 10, so 11 is the first value too high and -1 the first too low. A
    // non-empty result is the reader's complaint.
    for (const char* first : {"11", "255", "-1"}) {
        EXPECT_FALSE(read_cpstyles(type_file(QString::fromLatin1(first), {"双色球", "33", "16", "1"})).isEmpty()) << first;
        EXPECT_EQ(cur_cpstyle, 0) << first;
        EXPECT_EQ(start_cpstyle, 0) << first;
    }
}

TEST(type_file_reader, load_reads_the_program_folder_file)
{
    shelltest::program_folder pf;
    // load_cpstyles takes no path and finds its file through the global exe_dir, which therefore
    // has to be set first.
    exe_dir = pf.path();
    pf.write_text(QStringLiteral("database/cpstyle.txt"), type_file(QStringLiteral("5"), {"双色球", "33", "16", "1"}));
    EXPECT_EQ(load_cpstyles(), QString());
    EXPECT_EQ(cur_cpstyle, 5);
    EXPECT_EQ(cpstyles[5].name, QStringLiteral("自定义彩种5"));
}

// ---- open and closed forms ----

class probe_form : public tform {
public:
    int shows = 0;
    int closes = 0;

protected:
    void FormShow() override { ++shows; }
    void FormClose() override { ++closes; }
};

TEST(form, a_docked_screen_rebuilds_only_after_it_was_closed)
{
    QTabWidget pages;
    auto* a = new QWidget;
    auto* b = new QWidget;
    pages.addTab(a, QStringLiteral("A"));
    pages.addTab(b, QStringLiteral("B"));
    pages.show();
    auto* screen = new probe_form;
    // The sheets belong to the tab widget and the docked form to its sheet, so the local tab
    // widget frees them at the end. Docking alone neither opens the form nor calls FormShow.
    screen->dock_into(a);
    EXPECT_FALSE(screen->isWindow());
    EXPECT_FALSE(screen->is_open());
    EXPECT_EQ(screen->shows, 0);

    screen->show();
    EXPECT_TRUE(screen->is_open());
    EXPECT_EQ(screen->shows, 1);

    // Its sheet goes to the back and comes to the front again: the same view.
    pages.setCurrentWidget(b);
    pages.setCurrentWidget(a);
    // Hiding the current tab moves the selection to B, and making the tab visible again does not
    // bring it back, hence the explicit return to A below.
    pages.setTabVisible(0, false);
    pages.setTabVisible(0, true);
    pages.setCurrentWidget(a);
    // The widget was hidden and shown several times, yet FormShow ran once: it follows the form
    // being opened and closed, not its visibility.
    EXPECT_EQ(screen->shows, 1);
    EXPECT_EQ(screen->closes, 0);
    EXPECT_TRUE(screen->is_open());

    screen->close();
    EXPECT_FALSE(screen->is_open());
    EXPECT_EQ(screen->closes, 1);
    screen->show();
    EXPECT_EQ(screen->shows, 2);
}

TEST(form, a_screen_shown_behind_a_hidden_sheet_rebuilds_when_the_sheet_comes_up)
{
    QTabWidget pages;
    auto* a = new QWidget;
    auto* b = new QWidget;
    pages.addTab(a, QStringLiteral("A"));
    pages.addTab(b, QStringLiteral("B"));
    pages.show();
    auto* screen = new probe_form;
    screen->dock_into(b);
    screen->show();
    EXPECT_TRUE(screen->is_open());
    // Sheet B is not the current one, so the form counts as open while its FormShow waits until
    // the sheet is first brought up.
    EXPECT_EQ(screen->shows, 0);
    pages.setCurrentWidget(b);
    EXPECT_EQ(screen->shows, 1);
}

TEST(form, a_dialog_closes_when_it_is_hidden)
{
    probe_form d;
    d.show();
    EXPECT_EQ(d.shows, 1);
    // accept() hides the dialog without a call to close(), and FormClose has to run all the same.
    d.accept();
    EXPECT_EQ(d.closes, 1);
    d.show();
    EXPECT_EQ(d.shows, 2);
    d.close();
    EXPECT_EQ(d.closes, 2);
    d.close();
    EXPECT_EQ(d.closes, 2);  // closing a window that is not showing changes nothing
}

} // namespace
