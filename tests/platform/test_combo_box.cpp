// The combo box that makes its drop-down list on the first opening, held side by side with a
// QComboBox given Qt's own calls: the same sizes, texts, line edit and popup, and no list made
// before the box is opened.
#include "platform/combo_box.h"
#include "platform/typed_input.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace {

using platform::combo_box;
using policy = QComboBox::SizeAdjustPolicy;
constexpr policy with_icon = QComboBox::AdjustToMinimumContentsLengthWithIcon;
constexpr policy to_contents = QComboBox::AdjustToContents;

QStringList numbered(int n, const QString& prefix = QString())
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << prefix + QString::number(i * 37);
    return out;
}

// How a box is set up, in the order the forms make theirs.
struct recipe {
    const char* name;
    bool editable;
    std::optional<policy> size;
    int chars;          // minimum contents length, 0 for none
    bool chars_first;   // the length set before the policy
    QStringList items;  // added after the set-up
    int fixed_width;    // 0 for none
    QString placeholder;
};

const recipe recipes[] = {
    {"plain", false, std::nullopt, 0, false, numbered(5), 0, {}},
    {"editable", true, std::nullopt, 0, false, numbered(30), 0, {}},
    {"editable_icon_6", true, with_icon, 6, false, numbered(300, QStringLiteral("20")), 0, {}},
    {"icon_6", false, with_icon, 6, false, numbered(300, QStringLiteral("20")), 0, {}},
    {"icon_8_length_first", false, with_icon, 8, true, numbered(40), 0, {}},
    {"editable_icon_3_length_first", true, with_icon, 3, true, numbered(9), 0, {}},
    {"editable_icon_fixed", true, with_icon, 0, false, numbered(50), 90, {}},
    {"icon_empty", false, with_icon, 0, false, {}, 0, {}},
    {"contents", false, to_contents, 0, false, {QStringLiteral("常规顺序"), QStringLiteral("按分区排列的顺序")}, 0, {}},
    {"contents_empty", false, to_contents, 0, false, {}, 0, {}},
    {"contents_numbers", false, to_contents, 0, false, numbered(120), 0, {}},
    {"contents_length_first", false, to_contents, 4, true, numbered(3), 0, {}},
    {"contents_placeholder", false, to_contents, 0, false, numbered(2), 0, QStringLiteral("选一个很长的项目")},
    {"editable_contents", true, to_contents, 0, false, numbered(12), 0, {}},
};

// The set-up through the platform's calls: a plain QComboBox takes Qt's own, a combo_box its
// lazy ones.
template <class Box>
std::unique_ptr<QComboBox> made(const recipe& r, QWidget* parent)
{
    std::unique_ptr<QComboBox> b = std::make_unique<Box>(parent);
    platform::set_editable(b.get(), r.editable);
    if (r.chars_first)
        b->setMinimumContentsLength(r.chars);
    if (r.size)
        platform::set_size_adjust_policy(b.get(), *r.size);
    if (!r.chars_first && r.chars > 0)
        b->setMinimumContentsLength(r.chars);
    if (!r.placeholder.isEmpty())
        b->setPlaceholderText(r.placeholder);
    if (r.fixed_width > 0)
        b->setFixedWidth(r.fixed_width);
    b->setMaxVisibleItems(20);
    b->addItems(r.items);
    return b;
}
const auto made_by_qt = made<QComboBox>;
const auto made_lazily = made<combo_box>;

// A window holding the box in a row, with a caption after it and the rest stretched.
struct row_window {
    QWidget window;
    QHBoxLayout* row = new QHBoxLayout(&window);
    std::unique_ptr<QComboBox> box;

    row_window(const recipe& r, const std::function<std::unique_ptr<QComboBox>(const recipe&, QWidget*)>& make)
    {
        box = make(r, &window);
        row->addWidget(box.get());
        row->addStretch();
        window.resize(700, 60);
        window.move(40, 200);
    }
    ~row_window() { box.reset(); }
};

// What a user sees of a box, and what a layout asks of it.
struct seen {
    QSize hint, least;
    QRect geometry;
    QString text;
    int current;
    bool editable;
    bool operator==(const seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const seen& s)
{
    return os << s.hint.width() << 'x' << s.hint.height() << " least " << s.least.width() << 'x' << s.least.height()
              << " at " << s.geometry.x() << ',' << s.geometry.y() << ' ' << s.geometry.width() << 'x'
              << s.geometry.height() << " '" << s.text.toStdString() << "' " << s.current << (s.editable ? " editable" : "");
}

seen seen_of(const QComboBox* b)
{
    return {b->sizeHint(), b->minimumSizeHint(), b->geometry(), b->currentText(), b->currentIndex(), b->isEditable()};
}

void settle()
{
    QApplication::processEvents();
    QTest::qWait(40);  // the 20 ms resize after a change of the items
    QApplication::processEvents();
}

TEST(combo_box, sizes_texts_and_editability_are_those_of_qt_own_calls_and_no_list_is_made)
{
    for (const recipe& r : recipes) {
        SCOPED_TRACE(r.name);
        row_window qt(r, made_by_qt), lazy(r, made_lazily);
        EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "made";
        qt.window.show();
        lazy.window.show();
        settle();
        EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "shown";

        // Items changed while shown: a box sized to its items follows them, the others keep theirs.
        for (QComboBox* b : {qt.box.get(), lazy.box.get()}) {
            b->addItem(QStringLiteral("一个更长的项目 2020003"));
            b->setCurrentIndex(b->count() - 1);
        }
        settle();
        EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "an item added";
        for (QComboBox* b : {qt.box.get(), lazy.box.get()})
            b->clear();
        settle();
        EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "emptied";
        EXPECT_EQ(nullptr, platform::drop_down_list(lazy.box.get()));
        if (r.editable) {
            ASSERT_NE(lazy.box->lineEdit(), nullptr);
            EXPECT_EQ(lazy.box->lineEdit()->palette(), qt.box->lineEdit()->palette());
            EXPECT_EQ(lazy.box->lineEdit()->geometry(), qt.box->lineEdit()->geometry());
            EXPECT_NE(lazy.box->completer(), nullptr);
        }
    }
}

TEST(combo_box, a_box_sized_to_its_items_measures_a_new_model_and_its_reset)
{
    QStandardItemModel shared_qt, shared_lazy;
    const recipe r{"contents_shared", false, to_contents, 0, false, {}, 0, {}};
    row_window qt(r, made_by_qt), lazy(r, made_lazily);
    qt.window.show();
    lazy.window.show();
    settle();
    qt.box->setModel(&shared_qt);
    static_cast<combo_box*>(lazy.box.get())->set_model(&shared_lazy);
    settle();
    EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "a new model";
    for (QStandardItemModel* m : {&shared_qt, &shared_lazy}) {
        m->appendRow(new QStandardItem(QStringLiteral("2020003")));
        m->appendRow(new QStandardItem(QStringLiteral("2019150 以后的一期")));
    }
    settle();
    EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "rows added";
    for (QStandardItemModel* m : {&shared_qt, &shared_lazy})
        m->item(1)->setText(QStringLiteral("2"));
    settle();
    EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "an item's text changed";
    for (QStandardItemModel* m : {&shared_qt, &shared_lazy})
        m->clear();
    settle();
    EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get())) << "reset";
    EXPECT_EQ(nullptr, platform::drop_down_list(lazy.box.get()));
    qt.box.reset();
    lazy.box.reset();
}

// A box sized to its items whose size was measured already, then given a longer minimum length,
// a larger icon size or a placeholder wider than its items, is measured again: as Qt's own box
// given the same call, and as a box given it before it was first measured (Qt's own keeps the
// size it measured before a placeholder, and its least size before any of them).
enum class late_change { length, icon_size, placeholder };

template <class Box>
void apply(late_change c, Box* b)
{
    switch (c) {
    case late_change::length:
        b->setMinimumContentsLength(30);
        break;
    case late_change::icon_size:
        b->setIconSize(QSize(64, 64));
        break;
    case late_change::placeholder:
        b->setPlaceholderText(QStringLiteral("选一个很长很长很长很长很长的项目名称"));
        break;
    }
}

TEST(combo_box, a_box_sized_to_its_items_is_measured_again_after_a_late_length_icon_size_or_placeholder)
{
    const struct {
        const char* name;
        late_change change;
        bool qt_measures_again;
    } rows[] = {
        {"minimum contents length", late_change::length, true},
        {"icon size", late_change::icon_size, true},
        {"placeholder", late_change::placeholder, false},
    };
    const recipe r{"contents_icon", false, to_contents, 0, false, numbered(4), 0, {}};
    QPixmap dot(16, 16);
    dot.fill(Qt::red);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row_window qt(r, made_by_qt), fresh(r, made_by_qt), lazy(r, made_lazily);
        for (QComboBox* b : {qt.box.get(), fresh.box.get(), lazy.box.get()})
            b->setItemIcon(0, QIcon(dot));
        apply(row.change, fresh.box.get());
        for (row_window* w : {&qt, &fresh, &lazy})
            w->window.show();
        settle();
        const seen before = seen_of(lazy.box.get());
        ASSERT_EQ(before, seen_of(qt.box.get()));
        apply(row.change, qt.box.get());
        apply(row.change, static_cast<combo_box*>(lazy.box.get()));
        settle();
        // The least size is Qt's own, which both keep as first measured.
        const auto sized = [](seen s) {
            s.least = QSize();
            return s;
        };
        EXPECT_EQ(sized(seen_of(lazy.box.get())), sized(seen_of(fresh.box.get())));
        if (row.qt_measures_again) {
            EXPECT_EQ(seen_of(lazy.box.get()), seen_of(qt.box.get()));
        }
        EXPECT_GT(seen_of(lazy.box.get()).hint.width(), before.hint.width()) << "the change makes the box wider";
    }
}

// Set through a QComboBox pointer, the box is measured again when its size is asked for.
TEST(combo_box, a_late_length_set_through_the_qt_class_is_measured_when_asked_for)
{
    const recipe r{"contents", false, to_contents, 0, false, numbered(4), 0, {}};
    row_window qt(r, made_by_qt), lazy(r, made_lazily);
    qt.window.show();
    lazy.window.show();
    settle();
    for (QComboBox* b : {qt.box.get(), lazy.box.get()})
        b->setMinimumContentsLength(30);
    EXPECT_EQ(lazy.box->sizeHint(), qt.box->sizeHint());
}

// What the opened list shows: where it stands against its box, its size, its view, scroll bars
// and frame.
struct popup_seen {
    QPoint offset;
    QSize size;
    QRect view;
    Qt::ScrollBarPolicy vertical, horizontal;
    bool vertical_shown;
    QByteArray delegate;
    int frame_style, line_width;
    QMargins margins;
    QPalette palette;
    bool tracking;
    int scrolled_to;
    QString current;
    bool operator==(const popup_seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const popup_seen& s)
{
    return os << "offset " << s.offset.x() << ',' << s.offset.y() << " size " << s.size.width() << 'x'
              << s.size.height() << " view " << s.view.x() << ',' << s.view.y() << ' ' << s.view.width() << 'x'
              << s.view.height() << " policy " << s.vertical << '/' << s.horizontal << (s.vertical_shown ? " bar" : "")
              << ' ' << s.delegate.toStdString() << " frame " << s.frame_style << '/' << s.line_width << " margins "
              << s.margins.top() << " palette " << s.palette.cacheKey() << (s.tracking ? " tracking" : "")
              << " scrolled " << s.scrolled_to << " '" << s.current.toStdString() << "'";
}

popup_seen opened(QComboBox* b)
{
    b->setCurrentIndex(b->count() - 3);
    b->showPopup();
    QApplication::processEvents();
    QWidget* list = platform::drop_down_list(b);
    EXPECT_NE(list, nullptr);
    if (!list)
        return {};
    EXPECT_EQ(QByteArray(list->metaObject()->className()), QByteArray("QComboBoxPrivateContainer"));
    auto* frame = qobject_cast<QFrame*>(list);
    QAbstractItemView* v = b->view();
    popup_seen s{list->mapToGlobal(QPoint()) - b->mapToGlobal(QPoint()),
                 list->size(),
                 v->geometry(),
                 v->verticalScrollBarPolicy(),
                 v->horizontalScrollBarPolicy(),
                 v->verticalScrollBar()->isVisible(),
                 v->itemDelegate()->metaObject()->className(),
                 frame ? frame->frameStyle() : -1,
                 frame ? frame->lineWidth() : -1,
                 list->contentsMargins(),
                 list->palette(),
                 v->hasMouseTracking(),
                 v->verticalScrollBar()->value(),
                 v->currentIndex().data().toString()};
    b->hidePopup();
    QApplication::processEvents();
    return s;
}

TEST(combo_box, the_list_opened_is_the_one_qt_own_calls_make)
{
    for (const recipe& r : recipes) {
        if (r.items.isEmpty())
            continue;
        SCOPED_TRACE(r.name);
        row_window qt(r, made_by_qt), lazy(r, made_lazily);
        qt.window.show();
        lazy.window.show();
        settle();
        ASSERT_EQ(nullptr, platform::drop_down_list(lazy.box.get()));
        const popup_seen by_qt = opened(qt.box.get());
        const popup_seen by_lazy = opened(lazy.box.get());
        EXPECT_EQ(by_lazy, by_qt);
        if (r.editable) {
            EXPECT_EQ(by_lazy.vertical, Qt::ScrollBarAsNeeded);
            // More items than the list shows: the bar is up.
            EXPECT_EQ(by_lazy.vertical_shown, r.items.size() > 20);
        }
        // Opened again, it is still the same list.
        EXPECT_EQ(opened(lazy.box.get()), by_qt);
    }
}

TEST(combo_box, the_view_asked_for_before_any_opening_is_the_list_a_user_opens)
{
    const recipe& r = recipes[2];  // editable, sized to a minimum length
    row_window qt(r, made_by_qt), lazy(r, made_lazily);
    lazy.box->setMaxVisibleItems(12);
    qt.box->setMaxVisibleItems(12);
    QAbstractItemView* v = lazy.box->view();
    ASSERT_NE(v, nullptr);
    EXPECT_NE(nullptr, platform::drop_down_list(lazy.box.get()));
    EXPECT_EQ(v->model(), lazy.box->model());
    qt.window.show();
    lazy.window.show();
    settle();
    EXPECT_EQ(opened(lazy.box.get()), opened(qt.box.get()));
}

} // namespace

TEST(combo_box, a_box_taken_as_typed_types_like_one_whose_completer_was_dropped)
{
    // The old way: an editable box, then its completer dropped; the new: no completer made.
    QWidget window;
    QComboBox* old_way = new QComboBox(&window);
    QComboBox* lazy = new combo_box(&window);
    for (QComboBox* cb : {old_way, lazy}) {
        cb->addItems({QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("90"), QStringLiteral("10")});
        cb->setCurrentIndex(2);
    }
    old_way->setEditable(true);
    platform::take_as_typed(old_way);
    platform::set_editable(lazy, true, platform::typing::as_typed);
    window.show();
    for (QComboBox* cb : {old_way, lazy}) {
        ASSERT_TRUE(cb->isEditable());
        EXPECT_EQ(cb->completer(), nullptr);
        EXPECT_EQ(cb->lineEdit()->completer(), nullptr);
        EXPECT_EQ(cb->currentText(), QStringLiteral("90"));
        cb->lineEdit()->selectAll();
        QTest::keyClicks(cb->lineEdit(), QStringLiteral("9"));
        EXPECT_EQ(cb->currentText(), QStringLiteral("9")) << "no completion to 90";
    }
    EXPECT_EQ(lazy->lineEdit()->palette(), old_way->lineEdit()->palette());
    EXPECT_EQ(lazy->sizeHint(), old_way->sizeHint());
    EXPECT_EQ(platform::drop_down_list(lazy), nullptr);

    // A box taken as typed whose list was made already goes Qt's own way, and drops its completer.
    QComboBox* listed = new combo_box(&window);
    listed->view();
    platform::set_editable(listed, true, platform::typing::as_typed);
    EXPECT_TRUE(listed->isEditable());
    EXPECT_EQ(listed->completer(), nullptr);
}
