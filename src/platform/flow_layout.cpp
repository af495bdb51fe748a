/*
 * Lays widgets out left to right and wraps them onto new rows, keeping a label together with the
 * item after it. The item list is first grouped into runs, and arrange() then places whole runs
 * row by row. Measuring and placing share that one pass: heightForWidth() and the size hints run
 * it dry, setGeometry() runs it to move the items, so the height reported matches the rows drawn.
 */
#include "platform/flow_layout.h"

#include <QLabel>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Items that stay on one row: a caption and the control it names, or a single control.
struct run {
    std::vector<QLayoutItem*> items;
    // Summed from the spacers before the run; not used when the run starts a row.
    int gap_before = 0;  // the spacing asked for in front of it
    int width = 0;
    int height = 0;
};

bool is_caption(QLayoutItem* item) { return qobject_cast<QLabel*>(item->widget()) != nullptr; }

// An item at its preferred size; one that wraps itself (a nested flow) is narrowed to `room`.
QSize item_size(QLayoutItem* item, int room)
{
    // With `room` 0, as minimumSize() passes, a wrapping item shrinks to its own minimum width;
    // that minimum also wins over a narrower room.
    const QSize hint = item->sizeHint();
    if (!item->hasHeightForWidth() || hint.width() <= room)
        return hint;
    const int w = std::max(room, item->minimumSize().width());
    return {w, item->heightForWidth(w)};
}

// A label glues the next visible item to its run, so a 40 wide label, a gap of 6 and a 100 wide
// field make one run of 146. A spacer, even of zero width, breaks that bond.
std::vector<run> runs_of(const QList<QLayoutItem*>& items, int gap, int room)
{
    std::vector<run> runs;
    int pending = 0;
    bool glued = false;
    for (QLayoutItem* item : items) {
        if (item->spacerItem()) {
            pending += item->sizeHint().width();
            glued = false;
            continue;
        }
        // Hidden widgets are skipped without touching `pending` or `glued`, so they leave no gap
        // behind.
        if (item->isEmpty())
            continue;
        if (runs.empty() || !glued || pending) {
            runs.emplace_back();
            runs.back().gap_before = pending;
        }
        pending = 0;
        run& r = runs.back();
        const QSize hint = item_size(item, room);
        r.width += (r.items.empty() ? 0 : gap) + hint.width();
        r.height = std::max(r.height, hint.height());
        r.items.push_back(item);
        glued = is_caption(item);
    }
    return runs;
}

} // namespace

flow_layout::flow_layout(QWidget* parent) : QLayout(parent) {}

// The layout owns its items, and takeAt() hands each over until it returns null.
flow_layout::~flow_layout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void flow_layout::addSpacing(int size) { addItem(new QSpacerItem(size, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)); }

// The factor is ignored: the zero-width spacer takes no room and only ends the current run.
void flow_layout::addStretch(int) { addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum)); }

void flow_layout::addItem(QLayoutItem* item) { items_.append(item); }

int flow_layout::count() const { return int(items_.size()); }

QLayoutItem* flow_layout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* flow_layout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations flow_layout::expandingDirections() const { return {}; }

bool flow_layout::hasHeightForWidth() const { return true; }

int flow_layout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize flow_layout::minimumSize() const
{
    // The widest run, each run on a row of its own.
    int w = 0;
    for (const run& r : runs_of(items_, std::max(0, spacing()), 0))
        w = std::max(w, r.width);
    const QMargins m = contentsMargins();
    // The height is that of a single row; the extra height of narrower widths comes from
    // heightForWidth().
    return QSize(w + m.left() + m.right(), arrange(QRect(0, 0, QWIDGETSIZE_MAX, 0), false));
}

QSize flow_layout::sizeHint() const
{
    // Everything on one row.
    const int gap = std::max(0, spacing());
    int w = 0;
    // The first run gets no lead, as in arrange().
    for (const run& r : runs_of(items_, gap, QWIDGETSIZE_MAX))
        w += (w ? gap + r.gap_before : 0) + r.width;
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), arrange(QRect(0, 0, QWIDGETSIZE_MAX, 0), false));
}

void flow_layout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int flow_layout::arrange(const QRect& rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int gap = std::max(0, spacing());
    // The same width must go to item_size() in flush, or the items would not fill the run widths
    // measured here.
    const std::vector<run> runs = runs_of(items_, gap, area.width());

    // Rows of runs: a run that does not fit behind the last one starts a new row.
    int x = area.left(), y = area.top(), row_height = 0;
    std::vector<std::pair<const run*, int>> row;  // run and its left edge
    // Items are placed only once the row is complete, since centring needs its final height: a 20
    // high item in a 30 high row sits 5 down.
    auto flush = [&] {
        for (const auto& [r, left] : row) {
            int ix = left;
            for (QLayoutItem* item : r->items) {
                const QSize hint = item_size(item, area.width());
                if (apply)
                    item->setGeometry(QRect(ix, y + (row_height - hint.height()) / 2, hint.width(), hint.height()));
                ix += hint.width() + gap;
            }
        }
        row.clear();
    };
    for (const run& r : runs) {
        const int lead = row.empty() ? 0 : gap + r.gap_before;
        // With 300 of room, x at 200 and a lead of 6, a run of 100 would end at 306 and wraps. A
        // run wider than the area still gets a row, and sticks out.
        if (!row.empty() && x + lead + r.width > area.left() + area.width()) {
            // Must come before `y` and `row_height` change, as flush reads both.
            flush();
            y += row_height + gap;
            x = area.left();
            row_height = 0;
        }
        const int left = row.empty() ? x : x + lead;
        row.emplace_back(&r, left);
        x = left + r.width;
        row_height = std::max(row_height, r.height);
    }
    flush();
    return y + row_height - area.top() + m.top() + m.bottom();
}

QSize fitted_size(const QWidget* box, int max_width)
{
    const QSize hint = box->sizeHint();
    // The box's minimum beats `max_width`: hint 500, limit 400 and minimum 420 give 420.
    const int w = std::max(std::min(hint.width(), max_width), box->minimumSizeHint().width());
    const int h = box->hasHeightForWidth() ? box->heightForWidth(w) : hint.height();
    return {w, std::max(h, box->minimumSizeHint().height())};
}

} // namespace platform
