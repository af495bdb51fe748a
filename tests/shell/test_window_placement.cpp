// Where windows go: the main window after it leaves the maximised state, and the value-choice
// dialogs on their later openings.
#include "program_folder.h"

#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"
#include "platform/screen.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// ---- the rules, without a window ----

TEST(restored_client_rect, is_the_available_area_less_the_frame_or_less_a_common_one_before_it_is_known)
{
    const struct {
        const char* what;
        QRect area;
        QMargins frame;
        QRect client;
    } rows[] = {
        {"1024x768, a frame like openbox's", QRect(0, 0, 1024, 768), QMargins(1, 20, 1, 5), QRect(1, 20, 1022, 743)},
        {"1366x768, a frame like openbox's", QRect(0, 0, 1366, 768), QMargins(1, 20, 1, 5), QRect(1, 20, 1364, 743)},
        {"a panel at the top", QRect(0, 28, 1366, 740), QMargins(4, 30, 4, 4), QRect(4, 58, 1358, 706)},
        {"a panel at the left", QRect(48, 0, 976, 768), QMargins(1, 20, 1, 5), QRect(49, 20, 974, 743)},
        // Not framed yet: room for a title bar and borders all the same.
        {"1024x768, frame not known", QRect(0, 0, 1024, 768), QMargins(), QRect(6, 32, 1012, 730)},
        {"1366x768, frame not known", QRect(0, 0, 1366, 768), QMargins(), QRect(6, 32, 1354, 730)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::restored_client_rect(r.area, r.frame), r.client) << r.what;
}

TEST(fit_client_rect, shrinks_and_moves_only_as_far_as_the_frame_needs)
{
    const QRect area(0, 0, 1024, 768);
    const QMargins openbox(1, 20, 1, 5);
    const struct {
        const char* what;
        QMargins frame;
        QRect client;
        QRect fitted;
    } rows[] = {
        {"inside: kept", openbox, QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
        {"the whole screen at 0,0: the title bar comes down", openbox, QRect(0, 0, 1024, 768), QRect(1, 20, 1022, 743)},
        {"title bar above the screen", openbox, QRect(200, 5, 600, 400), QRect(200, 20, 600, 400)},
        {"past the right and bottom edges", openbox, QRect(700, 600, 600, 400), QRect(423, 363, 600, 400)},
        {"left of the screen", openbox, QRect(-300, 100, 600, 400), QRect(1, 100, 600, 400)},
        {"larger than the screen", openbox, QRect(-50, -40, 1300, 900), QRect(1, 20, 1022, 743)},
        {"frame not known: a common one is reckoned with", QMargins(), QRect(0, 0, 1024, 768), QRect(6, 32, 1012, 730)},
        {"frame not known, inside: kept", QMargins(), QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::fit_client_rect(area, r.frame, r.client), r.fitted) << r.what;
}

// ---- the program's windows ----

class window_placement : public testing::Test {
protected:
    void SetUp() override
    {
        pf.write_draws(0, shelltest::history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        QApplication::processEvents();
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Where the dialog's client area stands each time it is shown through show_modal; `during`
    // runs while it is open (the user's moves).
    static QPoint open_once(tform& form, const std::function<void(tform&)>& during = nullptr)
    {
        QPoint at;
        vztest::responder().modal_hooks.push_back([&](QDialog&) {
            at = form.geometry().topLeft();
            if (during)
                during(form);
            return int(QDialog::Rejected);
        });
        platform::show_modal(form);
        return at;
    }

    shelltest::program_folder pf;
};

TEST_F(window_placement, every_restore_puts_the_whole_frame_and_its_title_bar_inside_the_available_area)
{
    const QRect area = platform::screen_available_geometry();
    // The place a window manager returns the window to leaves room for the frame: not the whole
    // area at its top left corner, which would put the title bar above the screen.
    EXPECT_TRUE(f_main->windowState() & Qt::WindowMaximized);
    const QRect normal = f_main->normalGeometry();
    EXPECT_EQ(normal, platform::restored_client_rect(area, platform::frame_margins(*f_main)))
        << normal.x() << "," << normal.y() << " " << normal.width() << "x" << normal.height();
    EXPECT_GT(normal.top(), area.top());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        f_main->showMaximized();
        settle();
        ASSERT_TRUE(f_main->windowState() & Qt::WindowMaximized);
        f_main->showNormal();
        settle();
        ASSERT_FALSE(f_main->windowState() & Qt::WindowMaximized);
        const QRect frame = f_main->frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_GE(frame.top(), area.top());
        EXPECT_EQ(f_main->geometry(), platform::restored_client_rect(area, platform::frame_margins(*f_main)));
    }
    EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("main_window_restored.png"), f_main->grab().toImage()));
}

TEST_F(window_placement, a_value_choice_dialog_opens_in_one_place_until_the_user_moves_it_and_then_where_it_closed)
{
    setup_choice_range_plain(0, 6);
    const QPoint centred((screen_width - f_getchoiceextend->width()) / 2, (screen_height - f_getchoiceextend->height()) / 2);
    EXPECT_EQ(open_once(*f_getchoiceextend), centred);
    EXPECT_EQ(open_once(*f_getchoiceextend), centred);  // not a title bar lower the second time
    EXPECT_EQ(open_once(*f_getchoiceextend, [](tform& f) { f.move(40, 60); }), centred);
    const QPoint moved = f_getchoiceextend->geometry().topLeft();
    EXPECT_EQ(open_once(*f_getchoiceextend), moved);
    EXPECT_EQ(open_once(*f_getchoiceextend), moved);

    // Moved to the bottom, the dialog that grows for a wider range is brought back onto the screen.
    const QRect area = platform::screen_available_geometry();
    open_once(*f_getchoiceextend, [&](tform& f) { f.move(40, area.bottom() - f.frameGeometry().height()); });
    setup_choice_range(0, 180, 12);
    open_once(*f_getchoiceextend);
    EXPECT_GT(f_getchoiceextend->height(), 300);
    EXPECT_TRUE(area.contains(f_getchoiceextend->frameGeometry()));

    // The large dialog the same.
    f_getchoiceextend_plus->setup_choice_range(0, 2000, 0);
    const QPoint first = open_once(*f_getchoiceextend_plus);
    EXPECT_EQ(open_once(*f_getchoiceextend_plus), first);
    EXPECT_EQ(open_once(*f_getchoiceextend_plus), first);
}

} // namespace
