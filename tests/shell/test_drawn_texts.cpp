// Every text the program draws itself, on every chart and owner-drawn grid of every form, at the
// small screens it has to work on: on the shipped history and on a short one whose numbers have
// mostly never been drawn, no two texts of one picture touch, none leaves its cell or its picture
// (but where a table's scroll bars bring its cell in), and none is drawn too small to read. Grid
// cells are told apart from charts by their clip: a cell text is drawn into its cell.
#include "form_walk.h"
#include "program_folder.h"

#include "platform/canvas.h"
#include "platform/cell_text.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include <gtest/gtest.h>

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

QString shown(const drawn_text& t)
{
    return QStringLiteral("\"%1\" (%2,%3 %4x%5)").arg(t.text.left(20)).arg(t.box.x()).arg(t.box.y()).arg(t.box.width()).arg(t.box.height());
}

// The findings of the pictures drawn since the last look, each named after where it was seen and
// counted as a chart's or a grid's.
class text_check {
public:
    text_check() { platform::record_drawn_texts(&sink_); }
    ~text_check() { platform::record_drawn_texts(nullptr); }
    text_check(const text_check&) = delete;
    text_check& operator=(const text_check&) = delete;

    void look(const QString& where)
    {
        std::map<std::pair<const void*, quint64>, std::vector<drawn_text>> pictures;
        for (drawn_text& t : sink_)
            pictures[{t.picture, t.sheet}].push_back(std::move(t));
        sink_.clear();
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
            const auto note = [&](const QString& what) {
                QStringList& into = grid ? cells_[where] : charts_;
                if (!seen_.contains(what)) {
                    seen_.insert(what);
                    into << where + QStringLiteral(": ") + what;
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
            }
        }
    }

    QStringList charts() const { return charts_; }
    const std::map<QString, QStringList>& cells() const { return cells_; }

private:
    std::vector<drawn_text> sink_;
    QStringList charts_;
    std::map<QString, QStringList> cells_;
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
    bool shipped;
};

class drawn_texts : public testing::TestWithParam<screen_and_history> {
protected:
    void SetUp() override
    {
        pf.write_draws(0, GetParam().shipped ? history() : short_history());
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
            if (GetParam().screen.width() != 1024 || !GetParam().shipped || !pictured_pages.contains(page->objectName()))
                return;
            // Named after the form: the tab captions do not make file names.
            QString form;
            for (QWidget* p = page; p && form.isEmpty(); p = p->parentWidget())
                if (qobject_cast<QDialog*>(p))
                    form = p->objectName();
            EXPECT_TRUE(vztest::write_screenshot(
                QStringLiteral("drawn_texts/") + file_part(form + u'_' + page->objectName()) + QStringLiteral(".png"),
                page->grab().toImage()));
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

    EXPECT_TRUE(check.charts().isEmpty()) << check.charts().size() << " chart findings:\n"
                                          << check.charts().join(u'\n').toStdString();
    for (const auto& [where, found] : check.cells())
        ADD_FAILURE() << found.size() << " cell findings in " << where.toStdString() << ":\n"
                      << found.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(screens, drawn_texts,
                         testing::Values(screen_and_history{{1024, 768}, true}, screen_and_history{{1366, 768}, true},
                                         screen_and_history{{1024, 768}, false}, screen_and_history{{1366, 768}, false}),
                         [](const testing::TestParamInfo<screen_and_history>& p) {
                             return "at_" + std::to_string(p.param.screen.width()) + (p.param.shipped ? "_shipped" : "_short");
                         });

} // namespace
