/*
 * Builds a formula in one edit from tabbed lists of codes. The constructor fills a list for each
 * page of the catalogue, and FormShow reloads the saved indicators from their file. A double-click
 * on an item appends its code to the edit. ask_formula clears the edit, runs the dialog and hands
 * the text back on confirmation.
 */
#include "indicators/u_fzsr.h"

#include "indicators/catalogue.h"
#include "indicators/list_selection.h"
#include "indicators/u_zbpx.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

Tf_fzsr* f_fzsr = nullptr;

Tf_fzsr::Tf_fzsr(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_fzsr"));
    setWindowTitle(QStringLiteral("辅助输入"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(720, 460);

    e_fzsr = new QLineEdit(this);
    e_fzsr->setObjectName(QStringLiteral("e_fzsr"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int p = 0; p < aid_page_count; ++p) {
        const aid_page_def& d = aid_page_defs()[size_t(p)];
        // Created without a parent; addTab below gives it to the tab widget, which then owns it.
        auto* lb = new QListWidget;
        lb->setObjectName(QString::fromLatin1(d.list_name));
        lb->setFont(catalogue_list_font());
        lb->addItems(item_texts(aid_page_items(p)));
        // Capturing the list lets one handler serve every page.
        connect(lb, &QListWidget::itemDoubleClicked, this, [this, lb] { lb_cgDblClick(lb); });
        lists[size_t(p)] = lb;
        PageControl1->addTab(lb, QString::fromUtf8(d.caption));
    }
    // A second pointer to a list already in the array, so that FormShow can refill that page
    // alone.
    lb_save = lists[aid_saved_page];

    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("公式输入："), this));
    l->addWidget(e_fzsr);
    l->addWidget(new QLabel(QStringLiteral("辅助列表（双击可自动将指标代码填入上面的文本框）："), this));
    auto* heads = new QHBoxLayout;
    auto* code_head = new QLabel(QStringLiteral("运算符及指标名"), this);
    // The names start where the padded codes end.
    code_head->setFixedWidth(QFontMetrics(catalogue_list_font()).horizontalAdvance(QString(24, u' ')) + 6);
    heads->addWidget(code_head);
    heads->addWidget(new QLabel(QStringLiteral("中文解释"), this), 1);
    l->addLayout(heads);
    l->addWidget(PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    l->addLayout(buttons);
}

// Reads the file on each showing, so indicators saved since the last one appear. The list is
// cleared only after a successful read, and a failed one keeps the old entries.
void Tf_fzsr::FormShow()
{
    // Without the saved-indicator file the page and the focus stay as they were.
    QStringList saved;
    if (!read_selfzb_file(selfzb_path(), saved))
        return;
    lb_save->clear();
    lb_save->addItems(saved);
    PageControl1->setCurrentIndex(aid_operator_page);
    e_fzsr->setFocus();
}

void Tf_fzsr::lb_cgDblClick(QListWidget* list)
{
    const int row = selected_row(list);
    if (row < 0) {
        platform::show_message(QStringLiteral("请在列表框中双击你要输入的内容"));
        return;
    }
    // The code goes at the end of the text, wherever the cursor stands: "A+" and an item with code
    // "B" give "A+B". The cursor then moves to the end with nothing selected, so typing carries on
    // from there.
    e_fzsr->setText(e_fzsr->text() + split_item(list->item(row)->text()).code);
    e_fzsr->setFocus();
    e_fzsr->deselect();
    e_fzsr->setCursorPosition(int(e_fzsr->text().size()));
}

// The text is returned as it stands, untrimmed and unchecked.
bool ask_formula(QString& formula)
{
    f_fzsr->e_fzsr->clear();
    if (!platform::show_modal(*f_fzsr))
        return false;
    formula = f_fzsr->e_fzsr->text();
    return true;
}
