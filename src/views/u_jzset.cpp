#include "views/u_jzset.h"

#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/typed_input.h"
#include "views/jz_file.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Tf_jzset* f_jzset = nullptr;

namespace {

const QString empty_box = QStringLiteral("空");
constexpr int dialog_width = 640;

} // namespace

Tf_jzset::Tf_jzset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_jzset"));
    setWindowTitle(QStringLiteral("矩阵设置"));

    panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panel"));
    // The boxes offer the same cells and never add to them: one list serves them all.
    QStringList items{empty_box};
    for (int n = 0; n <= 99; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    cells_.set_items(items);

    group = new QWidget(this);
    group->setObjectName(QStringLiteral("group"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    QStringList sizes;
    for (int n = 1; n <= jz_max_side; ++n)
        sizes << QString::number(n);
    auto size_box = [&](const char* name) {
        auto* cb = new platform::combo_box;
        cb->setObjectName(QString::fromLatin1(name));
        platform::set_editable(cb, true, platform::typing::as_typed);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(sizes);
        cb->setCurrentIndex(5);
        cb->setFixedWidth(52);
        // Arranging empties the boxes outside the size, so it waits until the size is chosen: a
        // size typed as "10" would otherwise empty nine columns at its "1".
        platform::on_change_committed(cb, this, [this] { arrange_boxes(); });
        return cb;
    };
    cb_jz_c = size_box("cb_jz_c");
    cb_jz_r = size_box("cb_jz_r");
    e_qm = new QLineEdit;
    e_qm->setObjectName(QStringLiteral("e_qm"));
    e_qm->setFixedWidth(140);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption));
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    b_ok = button("b_ok", "确定");
    b_cancel = button("b_cancel", "取消");
    b_reset = button("b_reset", "重置");
    row->addWidget(new QLabel(QStringLiteral("矩阵比例：")));
    row->addWidget(cb_jz_c);
    row->addWidget(new QLabel(QStringLiteral("列  X")));
    row->addWidget(cb_jz_r);
    row->addWidget(new QLabel(QStringLiteral("行")));
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("名称：")));
    row->addWidget(e_qm);
    row->addSpacing(12);
    for (QPushButton* b : {b_ok, b_cancel, b_reset})
        row->addWidget(b);
    b_ok->setDefault(true);

    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(b_reset, &QPushButton::clicked, this, [this] {
        for (QComboBox* b : boxes_)
            if (b)
                platform::set_value(b, empty_box);
    });
    // Checked before the dialog closes, so a refusal keeps every box as typed. A size outside
    // the boxes would read cells the dialog does not have.
    accept_check = [this] {
        int32_t c = 0, r = 0;
        if (!size_of(c, r)) {
            platform::show_message(QStringLiteral("矩阵的列数和行数只能是1到10"));
            return false;
        }
        for (int32_t y = 0; y < r; ++y)
            for (int32_t x = 0; x < c; ++x) {
                QComboBox* b = box(x, y);
                if (box_is_number(b->currentText()))
                    continue;
                platform::show_message(QStringLiteral("矩阵第") + QString::number(x + 1) + QStringLiteral("列第") +
                                       QString::number(y + 1) + QStringLiteral("行不是号码：") + b->currentText());
                b->setFocus();
                return false;
            }
        return true;
    };
    arrange_boxes();
}

QComboBox* Tf_jzset::box(int32_t column, int32_t row) const
{
    QComboBox*& b = boxes_[size_t(column * 10 + row)];
    if (b)
        return b;
    b = new platform::combo_box(panel);
    b->setObjectName(QStringLiteral("boxes") + QString::number(column * 10 + row));
    platform::set_editable(b, true, platform::typing::as_typed);  // a typed 9 is the cell 09, not the list's 90
    // Hidden until arranged inside the size: a box made before the dialog is shown would
    // otherwise be shown with it wherever it stands.
    b->hide();
    auto& cells = const_cast<platform::shared_items&>(cells_);
    cells.attach(b);
    b->setMaxVisibleItems(20);
    b->setGeometry(0, 0, box_width, box_height);
    platform::set_value(b, empty_box);
    // Tab goes through the boxes column by column and then to the size, however late a box
    // was made: it goes in before the next box made, or before the size when none is.
    QWidget* next = cb_jz_c;
    for (size_t i = size_t(column * 10 + row) + 1; i < boxes_.size(); ++i)
        if (boxes_[i]) {
            next = boxes_[i];
            break;
        }
    if (QWidget* before = next->previousInFocusChain(); before != b)
        QWidget::setTabOrder(before, b);
    return b;
}

bool Tf_jzset::size_of(int32_t& cols, int32_t& rows) const
{
    cols = platform::str_to_int_def(cb_jz_c->currentText().trimmed(), 0);
    rows = platform::str_to_int_def(cb_jz_r->currentText().trimmed(), 0);
    return cols >= 1 && cols <= jz_max_side && rows >= 1 && rows <= jz_max_side;
}

QStringList Tf_jzset::cell_texts(int32_t cols, int32_t rows) const
{
    QStringList cells;
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < cols; ++x)
            cells << box_cell_text(box(x, y)->currentText());
    return cells;
}

void Tf_jzset::prepare(int32_t cols, int32_t rows)
{
    platform::set_value(cb_jz_c, QStringLiteral("6"));
    platform::set_value(cb_jz_r, QStringLiteral("6"));
    e_qm->clear();
    for (int32_t x = 0; x < std::min(cols, jz_max_side); ++x)
        for (int32_t y = 0; y < std::min(rows, jz_max_side); ++y)
            platform::set_value(box(x, y), empty_box);
}

void Tf_jzset::FormShow() { arrange_boxes(); }

void Tf_jzset::arrange_boxes()
{
    int32_t c = 0, r = 0;
    if (!size_of(c, r))
        return;
    for (int32_t x = 0; x < jz_max_side; ++x)
        for (int32_t y = 0; y < jz_max_side; ++y) {
            const bool inside = x < c && y < r;
            // The boxes are made when the dialog shows them, not when it is only sized.
            QComboBox* b = inside && isVisible() ? box(x, y) : boxes_[size_t(x * 10 + y)];
            if (!b)
                continue;  // never made: empty and hidden already
            if (inside)
                b->move(x * (box_width + 10) + 2, y * (box_height + 10) + 2);
            else
                platform::set_value(b, empty_box);
            b->setVisible(inside);
        }
    const int pw = c * box_width + c * 10 - 6, ph = r * box_height + r * 10 - 6;
    const QSize gs = group->sizeHint();
    setFixedWidth(std::max(dialog_width, gs.width() + 20));
    panel->setGeometry((width() - pw) / 2, 10, pw, ph);
    group->setGeometry((width() - gs.width()) / 2, panel->y() + ph + 10, gs.width(), gs.height());
    setFixedHeight(group->y() + gs.height() + 20);
}
