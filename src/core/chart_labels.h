#pragma once
#include "platform/canvas.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

// The one placement rule of the texts a chart draws: every text drawn is whole and apart from
// the others. Labels along one axis or one row are thinned evenly where they would run into one
// another (the first and the last are kept, then every second, every third ...), and a value
// label keeps a few pixels from titles, from other texts and from the line through the points it
// labels, or is left out. Where everything fits, every text is drawn where it always was.

namespace chart_labels {

// The pixels kept free around a label.
constexpr int gap = 3;

// Switches the rule off, drawing every label where it is asked for; only the repaint benchmark
// does, to compare with the drawing without it.
void set_rule_enabled(bool on);
bool rule_enabled();

// The texts one picture holds so far, which later labels keep clear of.
class text_room {
public:
    // Whether `box`, grown by `space` pixels on every side, touches no text held.
    bool free(const QRect& box, int space = gap) const;
    void take(const QRect& box);
    // Draws a text that every later label has to give way to (a title, a caption).
    void draw_fixed(platform::canvas& c, int x, int y, const QString& text);

private:
    // The boxes by the columns of the picture they cover: a chart over the whole history asks
    // about thousands of labels, each near only a few texts.
    static constexpr int column_shift = 5;
    std::vector<std::vector<QRect>> columns_;
};

// The labels of one axis or row, collected in order along it and drawn at once by draw().
class label_row {
public:
    explicit label_row(platform::canvas& c, text_room* room = nullptr) : canvas_(c), room_(room) {}
    // Starts a new label; the texts added until the next begin() are its lines.
    void begin();
    // A line of the current label (a label of its own when begin() was not called), with its
    // top-left at (x, y), in the canvas's font, colour and brush as they are now.
    void add(int x, int y, const QString& text);
    // A one-line label on its own.
    void label(int x, int y, const QString& text)
    {
        begin();
        add(x, y, text);
    }
    // Draws the labels that stay apart: a label leaving the picture is moved back inside it, then
    // the row is thinned evenly until no two kept labels (nor a kept one and a text of the room)
    // come closer than the gap. The first and the last label are kept where they fit.
    void draw();

private:
    struct part {
        int x, y;
        QString text;
        platform::font_t font;
        platform::brush_t brush;
    };
    struct item {
        QRect box;
        std::vector<part> parts;
    };
    platform::canvas& canvas_;
    text_room* room_;
    std::vector<item> items_;
    bool open_ = false;
};

// The value texts of the points of one series, drawn at once by draw() when the line through the
// points is known.
class value_labels {
public:
    // The text of `point` with its preferred top-left at `at` (above the point, usually), in the
    // canvas's font, colour and brush as they are now. Points are added in the order the line
    // joins them; `joined` false starts a new line at this point.
    void add(const platform::canvas& c, QPoint point, QPoint at, const QString& text, bool joined = true);
    // Each text at its preferred place when that is clear of the room's texts, of the texts
    // already drawn, of the line and of `lines` (the chart's axes), and inside `allowed` (the
    // picture when empty); else mirrored below its point, then beside it; else left out.
    void draw(platform::canvas& c, text_room* room = nullptr, const QRect& allowed = QRect(),
              const std::vector<std::pair<QPoint, QPoint>>& lines = {});

private:
    struct item {
        QPoint point, at;
        QString text;
        platform::font_t font;
        platform::brush_t brush;
        bool joined;
    };
    std::vector<item> items_;
};

// Whether the segment from a to b passes through r.
bool segment_crosses(QPoint a, QPoint b, const QRect& r);

} // namespace chart_labels
