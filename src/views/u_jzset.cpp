#include "views/u_jzset.h"

#include "platform/convert.h"
#include "platform/dialogs.h"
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
    QStringList items{empty_box};
    for (int n = 0; n <= 99; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    for (int32_t i = 0; i < int32_t(boxes.size()); ++i) {
        auto* b = new QComboBox(panel);
        b->setObjectName(QStringLiteral("boxes") + QString::number(i));
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
        b->addItems(items);
        b->setMaxVisibleItems(20);
        b->setGeometry(0, 0, box_width, box_height);
        b->setEditText(empty_box);
        boxes[size_t(i)] = b;
    }

    group = new QWidget(this);
    group->setObjectName(QStringLiteral("group"));
    auto* row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    QStringList sizes;
    for (int n = 1; n <= jz_max_side; ++n)
        sizes << QString::number(n);
    auto size_box = [&](const char* name) {
        auto* cb = new QComboBox;
        cb->setObjectName(QString::fromLatin1(name));
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(sizes);
        cb->setCurrentIndex(5);
        cb->setFixedWidth(52);
        connect(cb, &QComboBox::currentTextChanged, this, [this] { arrange_boxes(); });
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
        for (QComboBox* b : boxes)
            b->setEditText(empty_box);
    });
    // A size outside the boxes would read cells the dialog does not have.
    accept_check = [this] {
        int32_t c = 0, r = 0;
        if (size_of(c, r))
            return true;
        platform::show_message(QStringLiteral("矩阵的列数和行数只能是1到10"));
        return false;
    };
    arrange_boxes();
}

bool Tf_jzset::size_of(int32_t& cols, int32_t& rows) const
{
    cols = platform::str_to_int_def(cb_jz_c->currentText().trimmed(), 0);
    rows = platform::str_to_int_def(cb_jz_r->currentText().trimmed(), 0);
    return cols >= 1 && cols <= jz_max_side && rows >= 1 && rows <= jz_max_side;
}

void Tf_jzset::prepare(int32_t cols, int32_t rows)
{
    cb_jz_c->setEditText(QStringLiteral("6"));
    cb_jz_r->setEditText(QStringLiteral("6"));
    e_qm->clear();
    for (int32_t x = 0; x < std::min(cols, jz_max_side); ++x)
        for (int32_t y = 0; y < std::min(rows, jz_max_side); ++y)
            box(x, y)->setEditText(empty_box);
}

void Tf_jzset::FormShow() { arrange_boxes(); }

void Tf_jzset::arrange_boxes()
{
    int32_t c = 0, r = 0;
    if (!size_of(c, r))
        return;
    for (int32_t x = 0; x < jz_max_side; ++x)
        for (int32_t y = 0; y < jz_max_side; ++y) {
            QComboBox* b = box(x, y);
            const bool inside = x < c && y < r;
            if (inside)
                b->move(x * (box_width + 10) + 2, y * (box_height + 10) + 2);
            else
                b->setEditText(empty_box);
            b->setVisible(inside);
        }
    const int pw = c * box_width + c * 10 - 6, ph = r * box_height + r * 10 - 6;
    const QSize gs = group->sizeHint();
    setFixedWidth(std::max(dialog_width, gs.width() + 20));
    panel->setGeometry((width() - pw) / 2, 10, pw, ph);
    group->setGeometry((width() - gs.width()) / 2, panel->y() + ph + 10, gs.width(), gs.height());
    setFixedHeight(group->y() + gs.height() + 20);
}
