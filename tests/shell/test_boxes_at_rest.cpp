// Opening a box's list and closing it again, or clicking into a box's text and out, is no choice:
// on every form, with a prediction row stored and text typed into every editor, it runs no
// command. The store, every file of the program folder and every text the window shows stay as
// they were, and nothing is said.
#include "form_walk.h"
#include "program_folder.h"
#include "test_support.h"

#include "core/prediction.h"
#include "core/shared_state.h"
#include "platform/string_grid.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

namespace {

using shelltest::history;
using shelltest::settle;

// Everything a command could change: the draws in memory, the program folder's files, and what
// the window under test shows.
struct at_rest {
    // The draws in the same bytes as the draw file, so the size divided by byte_size is their
    // number.
    QByteArray store;
    // Keyed by the path relative to the program folder.
    std::map<QString, QByteArray> files;
    QStringList texts;
    // Compares all three members, so a member added later joins the check by itself.
    bool operator==(const at_rest&) const = default;
};

QByteArray store_bytes()
{
    std::vector<tdrawrec> draws;
    // Records count from 1, and the last one is included.
    for (int32_t r = 1; r <= dm.recordcount(); ++r)
        draws.push_back(dm.record(r));
    return shelltest::draw_file_bytes(draws);
}

std::map<QString, QByteArray> folder_files(const QString& root)
{
    std::map<QString, QByteArray> out;
    // Hidden files are asked for explicitly, as QDir::Files alone would pass them over.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened gets a marker instead of being left out, so that it is not
        // reported as gone.
        out[path.mid(root.size())] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return out;
}

QStringList window_texts(const QWidget* window)
{
    QStringList out;
    // Children come in a fixed order while the window's widgets stay the same, so two lists can be
    // compared entry by entry. A widget created or removed shows up as a different count.
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName() + u'=';
        if (auto* g = qobject_cast<const platform::string_grid*>(w)) {
            for (int r = 0; r < g->row_count(); ++r) {
                QStringList row;
                for (int c = 0; c < g->col_count(); ++c)
                    row << g->cell(c, r);
                // One entry a row, so a difference names a single row and not the whole grid.
                out << name + row.join(u'|');
            }
        } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
            out << name + c->currentText();
        } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
            // A box's inner edit is skipped because the box has already given the same text.
            if (!qobject_cast<const QComboBox*>(e->parentWidget()))
                out << name + e->text();
        } else if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) {
            out << name + m->toPlainText();
        } else if (auto* l = qobject_cast<const QLabel*>(w)) {
            out << name + l->text();
        } else if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable()) {
            out << name + (b->isChecked() ? u'1' : u'0');
        }
    }
    return out;
}

// What differs between two states, in a line.
QString difference(const at_rest& was, const at_rest& now)
{
    QStringList what;
    if (now.store != was.store)
        what << QStringLiteral("the store changed (%1 draws, were %2)")
                    .arg(now.store.size() / tdrawrec::byte_size)
                    .arg(was.store.size() / tdrawrec::byte_size);
    // Covers both new files and changed ones; the loop after it finds those that vanished.
    for (const auto& [path, bytes] : now.files)
        if (!was.files.count(path) || was.files.at(path) != bytes)
            what << QStringLiteral("file %1 written").arg(path);
    for (const auto& [path, bytes] : was.files)
        if (!now.files.count(path))
            what << QStringLiteral("file %1 gone").arg(path);
    // Stops at the first differing text, since one command can change a whole grid and the rest
    // would swamp the line. Only the common length is compared; a change in count is reported
    // after it.
    for (qsizetype i = 0; i < std::min(was.texts.size(), now.texts.size()); ++i)
        if (was.texts[i] != now.texts[i]) {
            what << QStringLiteral("shows %1 (was %2)").arg(now.texts[i].left(60), was.texts[i].left(60));
            break;
        }
    if (was.texts.size() != now.texts.size())
        what << QStringLiteral("shows %1 texts, were %2").arg(now.texts.size()).arg(was.texts.size());
    return what.join(QStringLiteral("; "));
}

// The screens in the main window's tabs, one a row, and the other windows together.
struct screen {
    // Also becomes the suffix of the test's name and part of the screenshot's.
    const char* name;
    int tab;  // index into the main window's tabs, -1 for every other window
    // Whether the walk is expected to meet any box at all; the test fails if this is wrong either
    // way.
    bool boxes;
};
// Without it googletest would print a failing parameter as raw bytes.
void PrintTo(const screen& s, std::ostream* os) { *os << s.name; }

// The tab numbers index main_tabs(), so a change of order there must be followed here.
const screen screens[] = {
    {"fxd", 0, true},     {"tjq", 1, true},  {"zh", 2, true},   {"moredb", 3, true},   {"bluefxd", 4, true},
    {"zbpx", 5, false},   {"tdsh", 6, true}, {"set", 7, false}, {"windows", -1, true},
};

const QString typed_formula = QStringLiteral("[-2]z_hw");

// For each page, look() types into the editors, takes a baseline, then opens and closes each box
// and compares after every step. Differences are collected in found_ and judged once at the end of
// the test.
class boxes_at_rest : public testing::TestWithParam<screen> {
protected:
    void SetUp() override
    {
        // The last 120 draws give the forms real data while the store, which is compared again
        // after every step, stays small.
        std::vector<tdrawrec> draws(history().end() - 120, history().end());
        pf.write_draws(0, draws);
        // The draw file must be in place first, because the forms are created on this folder.
        shell::create_forms({pf.path(), false});
        f_main->show();
        f_main->setWindowState(Qt::WindowNoState);
        f_main->resize(1024, 768);
        settle(f_main);
        // Added after the forms exist, and checked to be the last record: with it the store holds
        // 121.
        ASSERT_TRUE(put_prediction_draw({3, 9, 14, 21, 27, 32}));
        ASSERT_EQ(dm.record(dm.recordcount())[tdrawrec::issue], prediction_issue);
        vztest::responder().clear();
    }
    void TearDown() override
    {
        // The forms go while their folder still exists: pf is a member and is destroyed only after
        // TearDown.
        shell::free_forms();
        vztest::responder().clear();
    }

    at_rest now(const QWidget* window) const
    {
        return {store_bytes(), folder_files(pf.path()), window_texts(window)};
    }

    // Every box and editor shown on `page`, each looked at once however many pages show it.
    void look(QWidget* page, QWidget* window, const QString& where)
    {
        // Focus events go to widgets of the active window, and the steps below depend on them to
        // trigger any handler that runs on entering or leaving.
        QApplication::setActiveWindow(window);
        // The editors: text boxes of their own, a box's edit or a spin box's being the box's.
        for (QWidget* m : page->findChildren<QWidget*>()) {
            auto* memo = qobject_cast<QPlainTextEdit*>(m);
            auto* edit = qobject_cast<QLineEdit*>(m);
            if ((!memo && !edit) || (edit && (edit->isReadOnly() || !qobject_cast<QWidget*>(edit->parent()) ||
                                              edit->parentWidget()->inherits("QComboBox") ||
                                              edit->parentWidget()->inherits("QAbstractSpinBox"))) ||
                (memo && memo->isReadOnly()) || !m->isVisible() || !m->isEnabled() || typed_.contains(m))
                continue;
            // The walk looks at a page and then at the pages nested in it, so the same editor can
            // come up again; the set keeps it from being typed into twice.
            typed_.insert(m);
            m->setFocus(Qt::MouseFocusReason);
            // Everything is selected so that the typed text replaces the old content and is not
            // added to it.
            if (memo)
                memo->selectAll();
            else
                edit->selectAll();
            QTest::keyClicks(m, typed_formula);
            m->clearFocus();
        }
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        settle(window);
        // Typing may itself run commands and bring up messages. The messages are dropped and the
        // baseline is taken only now, so that just what the boxes do is counted.
        vztest::responder().clear();
        at_rest was = now(window);
        for (QComboBox* box : page->findChildren<QComboBox*>()) {
            // A box skipped because it is hidden is not marked as done, so it is still examined
            // when the walk reaches the page that shows it.
            if (!box->isVisible() || !box->isEnabled() || done_.contains(box))
                continue;
            done_.insert(box);
            ++boxes_;
            const QString name = where + u' ' + box->objectName();
            // Lets pending events run, then compares with the last state. A dialog or question
            // nobody scripted an answer for counts as something said.
            const auto check = [&](const char* step) {
                settle(window);
                const at_rest is = now(window);
                QStringList said = vztest::responder().texts();
                if (vztest::responder().unanswered > 0)
                    said << QStringLiteral("(a dialog or question)");
                if (is == was && said.isEmpty())
                    return;
                found_ << name + u' ' + QString::fromLatin1(step) + QStringLiteral(": ") + difference(was, is) +
                              (said.isEmpty() ? QString() : QStringLiteral(" said ") + said.join(u'/'));
                vztest::responder().clear();
                // The new state becomes the baseline, so one change is reported by the step that
                // caused it and not again by each later one.
                was = is;
            };

            // The arrow clicked: the list opens on the box's item; Escape closes it.
            vztest::click_arrow(box);
            const int at = box->view()->currentIndex().row();
            // Text that matches no item is exempt, as there is no right place to open on. If the
            // text is item 2 and the list opens on row 0, that is a finding.
            if (box->findText(box->currentText()) >= 0 && at != box->findText(box->currentText()))
                found_ << name + QStringLiteral(" opens its list on \"%1\" while it reads \"%2\"")
                                     .arg(box->itemText(at), box->currentText());
            // A box whose list did not open has no popup, and then no key is sent.
            if (QWidget* list = QApplication::activePopupWidget())
                QTest::keyClick(list, Qt::Key_Escape);
            check("list opened and closed");

            // Alt+Down opens it from the keyboard.
            box->setFocus(Qt::TabFocusReason);
            // The key goes to the box itself, which is why it was given the focus first.
            QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
            QApplication::processEvents();
            if (QWidget* list = QApplication::activePopupWidget())
                QTest::keyClick(list, Qt::Key_Escape);
            box->clearFocus();
            check("list opened with Alt+Down and closed");

            // A click into the text and out again.
            if (QLineEdit* edit = box->lineEdit()) {
                QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
                QApplication::processEvents();
                edit->clearFocus();
                check("clicked into and out");
            }
        }
    }

    // Every box of the window, shown or not: one whose text is an item stands on that item.
    void coherent(const QWidget* window, const QString& where)
    {
        for (const QComboBox* box : window->findChildren<QComboBox*>()) {
            // findText() gives the first match, so the check expects the texts of a box's items to
            // differ.
            const int holds = box->findText(box->currentText());
            if (holds >= 0 && box->currentIndex() != holds)
                found_ << QStringLiteral("%1 %2 stands on \"%3\" while it reads \"%4\"")
                              .arg(where, box->objectName(), box->itemText(box->currentIndex()), box->currentText());
        }
    }

    shelltest::program_folder pf;
    // Widgets already handled, kept across all pages of the walk and used only for their identity.
    QSet<QWidget*> done_, typed_;
    // Collected and not asserted on the spot, so that one run lists every box that misbehaves.
    QStringList found_;
    int boxes_ = 0;
};

TEST_P(boxes_at_rest, opening_closing_or_clicking_into_a_box_runs_no_command)
{
    const screen& s = GetParam();
    shelltest::page_walk walk;
    walk.look = [this](QWidget* page, QWidget* window, const QString& where) { look(page, window, where); };
    if (s.tab >= 0) {
        // The list is fetched here and not kept in the table above, because the actions exist only
        // once the forms have been created.
        const auto [action, menu] = shelltest::main_tabs()[size_t(s.tab)];
        QWidget* sheet = shelltest::open_main_tab(action, QSize(1024, 768));
        ASSERT_NE(sheet, nullptr) << menu;
        QWidget* form = shelltest::docked_form(sheet);
        ASSERT_NE(form, nullptr) << menu;
        // Drops whatever opening the tab had to say.
        vztest::responder().clear();
        walk.pages(form, f_main, form->objectName());
        // Runs after the walk, so it also catches a box left on the wrong item by the steps or by
        // turning the pages.
        coherent(form, form->objectName());
        settle(f_main);
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("boxes_at_rest_%1.png").arg(QString::fromLatin1(s.name)),
                                             f_main->grab().toImage()));
    } else {
        QSet<QWidget*> docked;
        // docked_form() finds only a form that is showing, so each tab has to be opened in turn to
        // learn which forms belong to the main window.
        for (const auto& [action, menu] : shelltest::main_tabs())
            docked.insert(shelltest::docked_form(shelltest::open_main_tab(action, QSize(1024, 768))));
        for (QWidget* form : shell::created_forms()) {
            if (form == f_main || docked.contains(form) || !qobject_cast<QDialog*>(form))
                continue;
            // show() returns at once, where exec() would block the walk.
            form->show();
            settle(form);
            vztest::responder().clear();
            walk.pages(form, form, form->objectName());
            coherent(form, form->objectName());
            // Hidden before the next one opens, so that a single window is under test at a time.
            form->hide();
            vztest::responder().clear();
        }
    }
    // Guards against an empty pass: if the walk met no box, nothing would have been checked and
    // found_ would be empty too.
    EXPECT_EQ(boxes_ > 0, s.boxes) << boxes_;
    EXPECT_TRUE(found_.isEmpty()) << found_.size() << " findings:\n" << found_.join(u'\n').toStdString();
}

// The screen's name replaces the running number in the test name; googletest needs these to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(screens, boxes_at_rest, testing::ValuesIn(screens),
                         [](const testing::TestParamInfo<screen>& i) { return std::string(i.param.name); });

} // namespace
