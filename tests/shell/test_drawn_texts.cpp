// Every text the program draws itself, on every chart and owner-drawn grid of every form, at the
// small screens it has to work on: on the shipped history, on a short one whose numbers have
// mostly never been drawn and on one whose last draw holds a value of two thousand million, no
// two texts of one picture touch, none leaves its cell or its picture (but where a table's scroll
// bars bring its cell in), none is drawn too small to read, none crosses a frame, axis, tick or
// guide line of its picture or leaves the plot frame it belongs to. A value label stands a blank
// of its font and two pixels from every other text, in every direction (or they read as one
// number), stays off every point's marker and reads as its own point's, and is left out only
// where no place within two text heights of its point, looked for in steps of two pixels, is
// free of all that. The markers are the discs and boxes the canvases drew, whoever asked for
// them. Grid cells are told apart from charts by their clip: a cell text is drawn into its cell.
#include "form_walk.h"
#include "program_folder.h"

#include "core/chart_labels.h"
#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

using platform::drawn_text;
using shelltest::history;

// A short history in which most numbers have never come up: their omissions read 9999.
std::vector<tdrawrec> short_history()
{
    std::vector<tdrawrec> out;
    for (int32_t k = 0; k < 3; ++k) {
        tdrawrec r;
        r[tdrawrec::issue] = 2020001 + k;
        for (int i = 0; i < 6; ++i)
            r[tdrawrec::red1 + i] = 1 + i;
        r[tdrawrec::blue] = 1;
        out.push_back(r);
    }
    return out;
}

// The shipped history with a last draw whose first red is two thousand million: a chart of it
// spans a range whose labels stand one per pixel row.
std::vector<tdrawrec> huge_history()
{
    std::vector<tdrawrec> out = history();
    out.back()[tdrawrec::red1] = 2000000000;
    return out;
}

enum class drawn_history { shipped, short3, huge };

bool in_cell(const drawn_text& t) { return !t.cell.isEmpty() || t.clip != t.area; }
QRect cell_of(const drawn_text& t) { return !t.cell.isEmpty() ? t.cell : t.clip; }

// A text cut by its picture's edge is still seen whole where scroll bars move its cell into the
// picture there, and the cell fits the part the scrolled cells show in: the last column or row of
// a table that scrolls on.
bool reached_by_scrolling(const drawn_text& t)
{
    if (!in_cell(t))
        return false;
    const QRect cell = cell_of(t);
    const bool out_x = t.box.left() < t.area.left() || t.box.right() > t.area.right();
    const bool out_y = t.box.top() < t.area.top() || t.box.bottom() > t.area.bottom();
    if (out_x && !(t.scrolls.testFlag(Qt::Horizontal) && cell.width() <= t.window.width()))
        return false;
    if (out_y && !(t.scrolls.testFlag(Qt::Vertical) && cell.height() <= t.window.height()))
        return false;
    return true;
}

QString shown(const QString& text, const QRect& box)
{
    return QStringLiteral("\"%1\" (%2,%3 %4x%5)").arg(text.left(20)).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}
QString shown(const drawn_text& t) { return shown(t.text, t.box); }

// Whether a pixel of the line as drawn lies inside `box`: a line along the box's edge, outside
// it, does not cross it.
bool crosses(const platform::drawn_line& l, const QRect& box)
{
    if (std::max(l.a.x(), l.b.x()) < box.left() || std::min(l.a.x(), l.b.x()) > box.right() ||
        std::max(l.a.y(), l.b.y()) < box.top() || std::min(l.a.y(), l.b.y()) > box.bottom())
        return false;
    for (const QPoint& step : platform::line_pixels(l.b - l.a))
        if (box.contains(l.a + step))
            return true;
    return false;
}

const char* role_name(platform::line_role r)
{
    switch (r) {
    case platform::line_role::frame: return "frame";
    case platform::line_role::axis: return "axis";
    case platform::line_role::tick: return "tick";
    case platform::line_role::guide: return "guide";
    case platform::line_role::data: break;
    }
    return "data";
}

using picture_key = std::pair<const void*, quint64>;

// The blank pixels between two boxes across and down (0 where they overlap that way).
QPoint blanks(const QRect& a, const QRect& b)
{
    return {std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1}),
            std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1})};
}

// Whether two texts stand closer than `across` blank pixels side by side, `down` one over the
// other, or, corner to corner, than the ellipse those two make round the corner (between their
// nearest pixels): "2" and "3" a pixel apart both ways read as "23". (Two texts a line of their
// font apart read as two lines, and keep `down`.)
bool too_close(const QRect& a, const QRect& b, int across, int down)
{
    const auto reach = [](int from_low, int from_high) { return (long long)std::max({0, from_low, from_high}); };
    // The steps from a pixel of one to the nearest of the other, along each axis (0: overlapping).
    const long long dx = reach(b.left() - a.right(), a.left() - b.right());
    const long long dy = reach(b.top() - a.bottom(), a.top() - b.bottom());
    const long long w = across + 1, h = down + 1;
    return dx * dx * h * h + dy * dy * w * w < w * w * h * h;
}

// The markers drawn on a picture, and whose point a value text there reads as: a text over its
// point's column is that point's; one beside it is where its centre is nearer its point's marker
// than any other point's. (Markers drawn on the same pixels, the points of equal draws, are one.)
class point_marks {
public:
    explicit point_marks(std::vector<QRect> marks) : marks_(std::move(marks)) {}
    const std::vector<QRect>& all() const { return marks_; }
    // The marker of the point at `p`: the one drawn around it with its centre nearest; empty when
    // none is.
    QRect of(QPoint p) const
    {
        QRect best;
        long long nearest = -1;
        for (const QRect& m : marks_)
            if (m.contains(p)) {
                const long long d = squared(centre2(m), 2 * p);
                if (nearest < 0 || d < nearest) {
                    nearest = d;
                    best = m;
                }
            }
        return best;
    }
    // Another point's marker the text at `box` would read as, or nullptr when it reads as the
    // point at `p`'s.
    const QRect* other_owner(const QRect& box, QPoint p) const
    {
        if (box.left() <= p.x() && p.x() <= box.right())
            return nullptr;
        const QRect own = of(p);
        if (own.isEmpty())
            return nullptr;  // a text with no marker to tell by (the counts over bars)
        const long long mine = squared(centre2(box), centre2(own));
        for (const QRect& m : marks_)
            if (m != own && !m.contains(p) && squared(centre2(box), centre2(m)) <= mine)
                return &m;
        return nullptr;
    }

private:
    static QPoint centre2(const QRect& r) { return {r.left() + r.right(), r.top() + r.bottom()}; }
    static long long squared(QPoint a, QPoint b)
    {
        const long long dx = a.x() - b.x(), dy = a.y() - b.y();
        return dx * dx + dy * dy;
    }
    std::vector<QRect> marks_;
};

// A drawn mark is a point's marker where it is round or a small square: a bar or a frame is not.
bool is_marker(const platform::drawn_mark& m)
{
    constexpr int largest_square = 24;
    return m.round || (m.box.width() == m.box.height() && m.box.width() <= largest_square);
}

// What a finding is, for the counts by chart.
enum class finding { other, too_close, over_marker, nearer_other, left_out };

// The findings of the pictures drawn since the last look, each named after where it was seen and
// counted as a chart's or a grid's.
class text_check {
public:
    text_check()
    {
        platform::record_drawn_texts(&sink_);
        platform::record_drawn_lines(&lines_);
        platform::record_drawn_marks(&marks_);
        chart_labels::record_value_labels(&values_);
    }
    ~text_check()
    {
        platform::record_drawn_texts(nullptr);
        platform::record_drawn_lines(nullptr);
        platform::record_drawn_marks(nullptr);
        chart_labels::record_value_labels(nullptr);
    }
    text_check(const text_check&) = delete;
    text_check& operator=(const text_check&) = delete;

    void look(const QString& where)
    {
        std::map<picture_key, std::vector<drawn_text>> pictures;
        for (drawn_text& t : sink_)
            pictures[{t.picture, t.sheet}].push_back(std::move(t));
        sink_.clear();
        std::map<picture_key, std::vector<platform::drawn_line>> own_lines;
        for (const platform::drawn_line& l : lines_)
            if (l.role != platform::line_role::data)
                own_lines[{l.picture, l.sheet}].push_back(l);
        lines_.clear();
        std::map<picture_key, std::vector<chart_labels::value_drop>> drops, values;
        for (chart_labels::value_drop& d : values_.dropped)
            drops[{d.picture, d.sheet}].push_back(std::move(d));
        values_.dropped.clear();
        for (chart_labels::value_drop& d : values_.drawn)
            values[{d.picture, d.sheet}].push_back(std::move(d));
        values_.drawn.clear();
        // The markers as drawn, whether the charts told the rule of them or not.
        std::map<picture_key, std::vector<QRect>> markers;
        for (const platform::drawn_mark& m : marks_)
            if (is_marker(m))
                markers[{m.picture, m.sheet}].push_back(m.box);
        marks_.clear();
        asked_[where] += values_.asked;
        values_.asked = 0;
        for (auto& [key, texts] : pictures) {
            // A picture not laid out yet (a row or a column of pixels) is drawn again once it is.
            if (texts.front().area.width() < 20 || texts.front().area.height() < 20)
                continue;
            // A picture painted again without being cleared holds each text twice, or a new text
            // in the place of an old one (a sprite canvas drawn for one ball after another): the
            // later text is what shows.
            // A cell painted again shows only its new texts (a cell paints its back first, and
            // one drawing of a cell may set several texts, one per colour).
            std::vector<drawn_text> once;
            std::vector<size_t> drawing;  // which drawing of a cell each of `once` came from
            size_t drawings = 0;
            QRect last_cell;
            for (drawn_text& t : texts) {
                if (t.cell.isEmpty() || t.cell != last_cell)
                    ++drawings;
                last_cell = t.cell;
                for (size_t k = once.size(); k-- > 0;)
                    if (once[k].layout.topLeft() == t.layout.topLeft() ||
                        (!t.cell.isEmpty() && once[k].cell == t.cell && drawing[k] != drawings)) {
                        once.erase(once.begin() + qsizetype(k));
                        drawing.erase(drawing.begin() + qsizetype(k));
                    }
                once.push_back(std::move(t));
                drawing.push_back(drawings);
            }
            const bool grid = std::any_of(once.begin(), once.end(), in_cell);
            const auto note = [&](const QString& what, finding kind = finding::other) {
                QStringList& into = grid ? cells_[where] : charts_;
                if (!seen_.contains(what)) {
                    seen_.insert(what);
                    into << where + QStringLiteral(": ") + what;
                    ++kinds_[where][kind];
                }
            };
            for (size_t i = 0; i < once.size(); ++i) {
                const drawn_text& a = once[i];
                if (a.glyph_height < platform::min_cell_glyph_pixels)
                    note(shown(a) + QStringLiteral(" is %1 px tall").arg(a.glyph_height));
                if (in_cell(a) && !cell_of(a).contains(a.box))
                    note(shown(a) + QStringLiteral(" leaves its cell"));
                else if (!a.area.contains(a.box) && !reached_by_scrolling(a))
                    note(shown(a) + QStringLiteral(" leaves its picture %1x%2").arg(a.area.width()).arg(a.area.height()));
                for (size_t j = i + 1; j < once.size(); ++j)
                    if (a.box.intersects(once[j].box))
                        note(shown(a) + QStringLiteral(" meets ") + shown(once[j]));
                if (!a.plot.isEmpty() && !a.plot.contains(a.box))
                    note(shown(a) + QStringLiteral(" leaves its plot frame (%1,%2 %3x%4)")
                                        .arg(a.plot.x()).arg(a.plot.y()).arg(a.plot.width()).arg(a.plot.height()));
                for (const platform::drawn_line& l : own_lines[key])
                    if (crosses(l, a.box)) {
                        note(shown(a) + QStringLiteral(" crosses a %1 line (%2,%3)-(%4,%5)")
                                            .arg(QLatin1String(role_name(l.role))).arg(l.a.x()).arg(l.a.y()).arg(l.b.x()).arg(l.b.y()));
                        break;
                    }
            }
            const point_marks marks(std::move(markers[key]));
            // The value labels still shown, each against every other text and the markers.
            std::vector<const chart_labels::value_drop*> shown_values;
            std::vector<bool> is_value(once.size(), false);
            for (const chart_labels::value_drop& v : values[key])
                for (size_t i = 0; i < once.size(); ++i)
                    if (once[i].box == v.box && once[i].text == v.text) {
                        is_value[i] = true;
                        shown_values.push_back(&v);
                        break;
                    }
            for (size_t i = 0; i < shown_values.size(); ++i) {
                const chart_labels::value_drop& v = *shown_values[i];
                for (size_t j = i + 1; j < shown_values.size(); ++j) {
                    const chart_labels::value_drop& u = *shown_values[j];
                    if (too_close(v.box, u.box, std::max(v.across, u.across), std::max(v.down, u.down))) {
                        const QPoint b = blanks(v.box, u.box);
                        note(shown(v.text, v.box) + QStringLiteral(" and ") + shown(u.text, u.box) +
                                 QStringLiteral(" stand %1 px apart across and %2 px down, of %3 and %4").arg(b.x()).arg(b.y()).arg(std::max(v.across, u.across)).arg(std::max(v.down, u.down)),
                             finding::too_close);
                    }
                }
                for (size_t k = 0; k < once.size(); ++k)
                    if (!is_value[k] && too_close(v.box, once[k].box, v.across, v.down)) {
                        const QPoint b = blanks(v.box, once[k].box);
                        note(shown(v.text, v.box) + QStringLiteral(" and the text ") + shown(once[k]) +
                                 QStringLiteral(" stand %1 px apart across and %2 px down, of %3 and %4").arg(b.x()).arg(b.y()).arg(v.across).arg(v.down),
                             finding::too_close);
                    }
                for (const QRect& m : marks.all())
                    if (!m.contains(v.point) && m.intersects(v.box)) {
                        note(shown(v.text, v.box) + QStringLiteral(" stands over another point's marker ") + shown(QString(), m),
                             finding::over_marker);
                        break;
                    }
                if (const QRect* m = marks.other_owner(v.box, v.point))
                    note(shown(v.text, v.box) + QStringLiteral(" reads as the point of ") + shown(QString(), *m) +
                             QStringLiteral(", not of its own ") + shown(QString(), marks.of(v.point)),
                         finding::nearer_other);
            }
            // A value label left out although a place within two text heights of its point, in
            // its smallest size, stands the gap from every text, crosses none of the picture's
            // lines, meets no marker and reads as its own point's.
            for (const chart_labels::value_drop& d : drops[key]) {
                const QString what = shown(d.text, d.box);
                QSet<QString>& counted = dropped_[where];
                if (counted.contains(what))
                    continue;
                counted.insert(what);
                const int reach = 2 * d.least.height();
                // Only what stands near the point can be in the way.
                const QRect near = QRect(d.point, QSize(1, 1)).adjusted(-4 * reach - d.least.width(), -4 * reach - d.least.height(),
                                                                          4 * reach + d.least.width(), 4 * reach + d.least.height());
                std::vector<QRect> texts_near, marks_near;
                for (const drawn_text& t : once)
                    if (t.box.intersects(near))
                        texts_near.push_back(t.box);
                for (const QRect& m : marks.all())
                    if (m.intersects(near))
                        marks_near.push_back(m);
                std::vector<const platform::drawn_line*> lines_near;
                for (const platform::drawn_line& l : own_lines[key])
                    if (QRect(l.a, l.b).normalized().intersects(near))
                        lines_near.push_back(&l);
                const auto free = [&](const QRect& box) {
                    if (!d.area.contains(box))
                        return false;
                    if (std::any_of(texts_near.begin(), texts_near.end(), [&](const QRect& t) { return too_close(box, t, d.across, d.down); }))
                        return false;
                    if (std::any_of(marks_near.begin(), marks_near.end(), [&](const QRect& m) { return m.intersects(box); }))
                        return false;
                    if (std::any_of(lines_near.begin(), lines_near.end(), [&](const platform::drawn_line* l) { return crosses(*l, box); }))
                        return false;
                    return marks.other_owner(box, d.point) == nullptr;
                };
                bool found = false;
                for (int dy = -reach; dy <= reach && !found; dy += 2)
                    for (int dx = -reach; dx <= reach && !found; dx += 2) {
                        const QRect box(d.point + QPoint(dx - d.least.width() / 2, dy - d.least.height() / 2), d.least);
                        if (free(box)) {
                            found = true;
                            note(what + QStringLiteral(" is left out where %1 is free").arg(shown(d.text, box)), finding::left_out);
                        }
                    }
            }
        }
        // Drops on pictures that kept no text at all.
        for (auto& [key, list] : drops)
            if (!pictures.count(key))
                for (const chart_labels::value_drop& d : list)
                    dropped_[where].insert(shown(d.text, d.box));
    }

    // The value labels asked for and those left out, by where they were seen.
    QString value_counts() const
    {
        QStringList out;
        for (const auto& [where, asked] : asked_) {
            const auto it = dropped_.find(where);
            const int left_out = it == dropped_.end() ? 0 : int(it->second.size());
            if (asked > 0 || left_out > 0)
                out << QStringLiteral("%1: %2 value labels asked, %3 left out").arg(where).arg(asked).arg(left_out);
        }
        return out.join(u'\n');
    }
    int left_out() const
    {
        int n = 0;
        for (const auto& [where, set] : dropped_)
            n += int(set.size());
        return n;
    }

    // The findings of each kind, by where they were seen.
    QString finding_counts() const
    {
        static const char* const names[] = {"other", "closer than the gap", "over another marker",
                                            "reads as another point's", "left out where free"};
        QStringList out;
        for (const auto& [where, counts] : kinds_) {
            QStringList parts;
            for (const auto& [kind, n] : counts)
                parts << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(names[int(kind)]));
            out << where + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
        }
        return out.join(u'\n');
    }

    QStringList charts() const { return charts_; }
    const std::map<QString, QStringList>& cells() const { return cells_; }

private:
    std::vector<drawn_text> sink_;
    std::vector<platform::drawn_line> lines_;
    std::vector<platform::drawn_mark> marks_;
    chart_labels::value_tally values_;
    std::map<QString, int> asked_;
    std::map<QString, QSet<QString>> dropped_;
    QStringList charts_;
    std::map<QString, QStringList> cells_;
    std::map<QString, std::map<finding, int>> kinds_;
    QSet<QString> seen_;
};

using shelltest::file_part;
using shelltest::settle;

// The pages whose charts are pictured at the smaller screen, by object name.
const QStringList pictured_pages = {QStringLiteral("ts_dgqzylzs"), QStringLiteral("ts_sjzfdzs"), QStringLiteral("ts_zbzs"),
                                    QStringLiteral("ts_yszsd"),    QStringLiteral("ts_zbzhxt"),  QStringLiteral("ts_ysd"),
                                    QStringLiteral("ts_jzd"),      QStringLiteral("ts_jgd")};

struct screen_and_history {
    QSize screen;
    drawn_history drawn;
    bool shipped() const { return drawn == drawn_history::shipped; }
    std::string name() const
    {
        switch (drawn) {
        case drawn_history::short3: return "short";
        case drawn_history::huge: return "huge";
        case drawn_history::shipped: break;
        }
        return "shipped";
    }
};

class drawn_texts : public testing::TestWithParam<screen_and_history> {
protected:
    void SetUp() override
    {
        const drawn_history h = GetParam().drawn;
        pf.write_draws(0, h == drawn_history::shipped ? history() : h == drawn_history::huge ? huge_history() : short_history());
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->setWindowState(Qt::WindowNoState);
        f_main->resize(GetParam().screen);
        settle(f_main);
        vztest::responder().clear();
    }
    void TearDown() override { shell::free_forms(); }

    // Shows every page of every page control under `w` in turn, nested ones within their page,
    // looking at what was drawn after each; the charts named for pictures are pictured.
    void walk_pages(QWidget* w, QWidget* window, const QString& where, text_check& check)
    {
        shelltest::page_walk walk;
        walk.look = [this, &check](QWidget* page, QWidget*, const QString& at) {
            check.look(at);
            // Named after the form: the tab captions do not make file names.
            QString form;
            for (QWidget* p = page; p && form.isEmpty(); p = p->parentWidget())
                if (qobject_cast<QDialog*>(p))
                    form = p->objectName();
            const bool pictured = GetParam().screen.width() == 1024 && GetParam().shipped();
            // The pictures at the larger screen and of the other histories are told apart by
            // their width and history.
            const QString screen_suffix =
                (GetParam().shipped() ? QString() : QStringLiteral("_") + QString::fromStdString(GetParam().name())) +
                (GetParam().screen.width() == 1024 ? QString() : QStringLiteral("_%1").arg(GetParam().screen.width()));
            const bool indicators = page->objectName() == QLatin1String("ts_zbzs");
            const auto picture = [&](const QString& suffix) {
                EXPECT_TRUE(vztest::write_screenshot(
                    QStringLiteral("drawn_texts/") + file_part(form + u'_' + page->objectName()) + suffix + screen_suffix +
                        QStringLiteral(".png"),
                    page->grab().toImage()));
            };
            if ((pictured || indicators) &&
                pictured_pages.contains(page->objectName()))
                picture(QString());
            // The counts over 统计区's bars at two ranges, of the reds and of the blues: the longer
            // the range, the more of them have two digits side by side.
            if (page->objectName() == QLatin1String("ts_jzd")) {
                QWidget* form_widget = page;
                while (form_widget && !form_widget->findChild<QPushButton*>(QStringLiteral("b_kstj")))
                    form_widget = form_widget->parentWidget();
                if (!form_widget)
                    return;  // a page of that name on another form
                auto* range = form_widget->findChild<QComboBox*>(QStringLiteral("combo_fxtj_nearqs"));
                auto* start = form_widget->findChild<QPushButton*>(QStringLiteral("b_kstj"));
                ASSERT_NE(range, nullptr);
                for (const char* count : {"100", "50"})
                    for (const char* colour : {"rb_hhtj", "rb_lhtj"}) {
                        auto* choice = form_widget->findChild<QRadioButton*>(QLatin1String(colour));
                        ASSERT_NE(choice, nullptr);
                        range->setCurrentIndex(range->findText(QLatin1String(count)));
                        choice->click();
                        start->click();
                        settle(page);
                        const QString which = QStringLiteral(" 近%1 %2").arg(QLatin1String(count), choice->text());
                        check.look(at + which);
                        if (GetParam().shipped())
                            picture(QStringLiteral("_%1_%2").arg(QLatin1String(count), QLatin1String(colour)));
                    }
                if (auto* red = form_widget->findChild<QRadioButton*>(QStringLiteral("rb_hhtj")))
                    red->click();
            }
            // The indicator trend zoomed out twice draws more points in the same picture.
            if (auto* zoom_out = page->findChild<QPushButton*>(QStringLiteral("Button6"));
                zoom_out && page->objectName() == QLatin1String("ts_zbzs")) {
                zoom_out->click();
                zoom_out->click();
                settle(page);
                check.look(at + QStringLiteral(" 缩小×2"));
                picture(QStringLiteral("_zoomed_out"));
            }
        };
        walk.pages(w, window, where);
    }

    shelltest::program_folder pf;
};

TEST_P(drawn_texts, every_drawn_text_is_whole_apart_and_readable)
{
    const QSize screen = GetParam().screen;
    text_check check;
    QSet<QWidget*> docked;
    for (const auto& [action, menu] : shelltest::main_tabs()) {
        QWidget* sheet = shelltest::open_main_tab(action, screen);
        ASSERT_NE(sheet, nullptr) << menu;
        QWidget* form = shelltest::docked_form(sheet);
        ASSERT_NE(form, nullptr) << menu;
        docked.insert(form);
        walk_pages(form, f_main, QString::fromUtf8(menu), check);
    }
    for (QWidget* form : shell::created_forms()) {
        if (form == f_main || docked.contains(form) || !qobject_cast<QDialog*>(form))
            continue;
        form->show();
        form->resize(form->size().boundedTo(screen));
        walk_pages(form, form, form->objectName(), check);
        form->hide();
        vztest::responder().clear();
    }

    std::cout << "value labels at " << screen.width() << " " << GetParam().name() << ":\n"
              << check.value_counts().toStdString() << "\n";
    if (const QString counts = check.finding_counts(); !counts.isEmpty())
        std::cout << "findings at " << screen.width() << " " << GetParam().name() << ":\n"
                  << counts.toStdString() << "\n";
    EXPECT_TRUE(check.charts().isEmpty()) << check.charts().size() << " chart findings:\n"
                                          << check.charts().join(u'\n').toStdString();
    for (const auto& [where, found] : check.cells())
        ADD_FAILURE() << found.size() << " cell findings in " << where.toStdString() << ":\n"
                      << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(screens, drawn_texts,
                         testing::Values(screen_and_history{{1024, 768}, drawn_history::shipped},
                                         screen_and_history{{1366, 768}, drawn_history::shipped},
                                         screen_and_history{{1024, 768}, drawn_history::short3},
                                         screen_and_history{{1366, 768}, drawn_history::short3},
                                         screen_and_history{{1024, 768}, drawn_history::huge},
                                         screen_and_history{{1366, 768}, drawn_history::huge}),
                         [](const testing::TestParamInfo<screen_and_history>& p) {
                             return "at_" + std::to_string(p.param.screen.width()) + "_" + p.param.name();
                         });

} // namespace
