/*
 * Drives an image_view widget with simulated mouse input and grabbed screenshots to check how it
 * places its picture and maps points back to it. Most tests draw a marker picture through
 * view.picture(), call refresh() so the view takes up the change, then show the widget and look at
 * signals, pixels or sizes. Signal spies are attached before the input they have to record.
 */
#include "platform/image_view.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using platform::image_view;

namespace {

// A 100 x 60 picture: white with a red 10 x 10 square at (20, 30).
void paint_marker(image_view& view)
{
    view.picture().set_size(100, 60);
    view.picture().brush = platform::brush_t{Qt::white};
    view.picture().fill_rect(QRect(0, 0, 100, 60));
    view.picture().brush = platform::brush_t{QColor(255, 0, 0)};
    view.picture().fill_rect(QRect(20, 30, 10, 10));
    view.refresh();
}

} // namespace

TEST(ImageView, ReportsTheMouseInPictureCoordinates)
{
    struct row {
        const char* placement;
        bool center, stretch;
        QPoint widget_pos, picture_pos;
    } rows[] = {
        {"top left", false, false, {25, 35}, {25, 35}},
        {"centred", true, false, {75, 55}, {25, 35}}, // picture at (50, 20) in a 200 x 100 view
        {"stretched", false, true, {50, 59}, {25, 35}}, // twice as wide, 10/6 as high
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.placement);
        // A new view for each row keeps placement flags and signals of one case out of the next.
        image_view view;
        view.resize(200, 100);
        view.set_center(r.center);
        view.set_stretch(r.stretch);
        paint_marker(view);
        view.show();
        QSignalSpy pressed(&view, &image_view::mouse_pressed);
        QSignalSpy released(&view, &image_view::mouse_released);
        QSignalSpy clicked(&view, &image_view::clicked);
        // One simulated click sends a press and a release, so all three spies should record
        // exactly one signal. Centred, (75, 55) less the offset (50, 20) gives (25, 35);
        // stretched, x is 50 * 100 / 200 = 25 and y is 59 * 60 / 100 = 35.4, expected as 35.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, r.widget_pos);
        ASSERT_EQ(pressed.count(), 1);
        EXPECT_EQ(pressed[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
        EXPECT_EQ(pressed[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        EXPECT_EQ(pressed[0][2].toPoint(), r.picture_pos);
        ASSERT_EQ(released.count(), 1);
        EXPECT_EQ(released[0][2].toPoint(), r.picture_pos);
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked[0][0].toPoint(), r.picture_pos);
        EXPECT_EQ(view.to_picture(r.widget_pos), r.picture_pos);
    }
}

TEST(ImageView, DeliversMovesAndDoubleClicks)
{
    image_view view;
    // Same size as the picture, so widget and picture coordinates agree and no offset enters the
    // expected points.
    view.resize(100, 60);
    paint_marker(view);
    view.show();
    QSignalSpy moved(&view, &image_view::mouse_moved);
    QSignalSpy doubled(&view, &image_view::double_clicked);
    QTest::mouseMove(&view, QPoint(40, 12));
    // More than one move may be delivered, so only a minimum is required and the last one is
    // compared.
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last()[2].toPoint(), QPoint(40, 12));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(7, 9));
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][2].toPoint(), QPoint(7, 9));
}

TEST(ImageView, ShowsThePicturePixels)
{
    image_view view;
    view.resize(200, 100);
    view.set_center(true);
    view.set_background(QColor(0, 0, 255));
    paint_marker(view);
    view.show();
    const QImage shown = view.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(200, 100));
    // Each sum is the centring offset plus a picture point. (25, 35) lies inside the red square,
    // (5, 5) on white, and widget point (10, 10) in the margin left of the picture, where the
    // background shows.
    EXPECT_EQ(shown.pixelColor(50 + 25, 20 + 35), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(50 + 5, 20 + 5), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(0, 0, 255));

    // Drawing shows after a refresh.
    view.picture().brush = platform::brush_t{QColor(0, 128, 0)};
    view.picture().fill_rect(QRect(0, 0, 10, 10));
    view.refresh();
    EXPECT_EQ(view.grab().toImage().pixelColor(55, 25), QColor(0, 128, 0));
}

TEST(ImageView, AutoSizeFollowsThePicture)
{
    image_view view;
    view.resize(300, 300);
    view.set_auto_size(true);
    paint_marker(view);
    EXPECT_EQ(view.size(), QSize(100, 60));
    view.picture().set_size(120, 80);
    // Changing the picture's size is followed by a refresh before the widget's new size is
    // checked.
    view.refresh();
    EXPECT_EQ(view.size(), QSize(120, 80));
    EXPECT_EQ(view.sizeHint(), QSize(120, 80));
}

TEST(ImageView, PictureCanTakeTheViewSize)
{
    image_view view;
    QSignalSpy resized(&view, &image_view::resized);
    view.resize(150, 90);
    // Qt holds back the resize event of a hidden widget until it is shown, so the signal is
    // counted only after this call.
    view.show();
    ASSERT_GE(resized.count(), 1);
    EXPECT_EQ(resized.last()[0].toSize(), QSize(150, 90));
    view.fit_picture();
    EXPECT_EQ(view.picture().width(), 150);
    EXPECT_EQ(view.picture().height(), 90);
}
