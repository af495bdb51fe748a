/*
 * Collects the paths of condition files for a batch run. The buttons add, delete and clear lines
 * of lb_cond, while 开始过滤 and 返回 just close the dialog with accept or reject, leaving the list as
 * it is.
 */
#include "combination/u_groupfilter.h"

#include "core/shared_state.h"
#include "platform/dialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

Tf_groupfilter* f_groupfilter = nullptr;

Tf_groupfilter::Tf_groupfilter(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_groupfilter"));
    setWindowTitle(QStringLiteral("批量过滤"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 10);
    g->setHorizontalSpacing(10);
    lb_cond = new QListWidget(this);
    lb_cond->setObjectName(QStringLiteral("lb_cond"));
    g->addWidget(lb_cond, 0, 0);
    auto* side = new QVBoxLayout;
    side->setSpacing(8);
    struct button_def {
        QPushButton* Tf_groupfilter::*member;
        const char* name;
        const char* caption;
    };
    // Buttons from top to bottom; the entry without a member stands for the stretch that pushes
    // the last two down.
    for (const button_def& s : {button_def{&Tf_groupfilter::b_add, "b_add", "添加条件"}, button_def{&Tf_groupfilter::b_delete, "b_delete", "删除条件"},
                          button_def{&Tf_groupfilter::b_clear, "b_clear", "清除"}, button_def{nullptr, nullptr, nullptr},
                          button_def{&Tf_groupfilter::b_start, "b_start", "开始过滤"}, button_def{&Tf_groupfilter::b_return, "b_return", "返回"}}) {
        if (!s.member) {
            side->addStretch(1);
            continue;
        }
        auto* b = new QPushButton(QString::fromUtf8(s.caption), this);
        b->setObjectName(QString::fromLatin1(s.name));
        // Stores the button in the field its entry names. The connect calls below need all five
        // fields filled.
        this->*s.member = b;
        side->addWidget(b);
    }
    g->addLayout(side, 0, 1);
    connect(b_add, &QPushButton::clicked, this, &Tf_groupfilter::b_addClick);
    connect(b_delete, &QPushButton::clicked, this, &Tf_groupfilter::b_deleteClick);
    connect(b_clear, &QPushButton::clicked, this, &Tf_groupfilter::b_clearClick);
    connect(b_start, &QPushButton::clicked, this, &Tf_groupfilter::accept);
    connect(b_return, &QPushButton::clicked, this, &Tf_groupfilter::reject);
    resize(520, 300);
}

void Tf_groupfilter::b_addClick()
{
    QString folder = exe_dir;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The dialog is pointed at the save folder under exe_dir. An empty result adds nothing; a file
    // already listed is added again.
    const QString file = platform::open_file_dialog(QStringLiteral("过滤条件文件(*.zh)"), QStringLiteral(" 加入过滤条件文件"),
                                                    folder + QStringLiteral("save/"));
    if (!file.isEmpty())
        lb_cond->addItem(QFileInfo(file).absoluteFilePath());
}

void Tf_groupfilter::b_deleteClick()
{
    const QListWidgetItem* item = lb_cond->currentItem();
    // An item can be current without being selected, and then nothing is deleted. takeItem hands
    // the item over to the caller, so it must be deleted here.
    if (item && item->isSelected())
        delete lb_cond->takeItem(lb_cond->currentRow());
}

void Tf_groupfilter::b_clearClick() { lb_cond->clear(); }
