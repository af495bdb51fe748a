/*
 * Provides the dialog for the cold and hot number settings and the function that runs it for
 * either the main or the special numbers. edit_coldhot_settings fills the edits from the shared
 * counts, reads them back while the dialog is still open, writes the settings file and only then
 * changes the counts. It returns true only when both the file and the counts have the new values.
 */
#include "views/u_coldhot.h"
#include "core/shared_state.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/settings_store.h"
#include "platform/write_refusal.h"
#include "platform/typed_input.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

Tf_coldhotset* f_coldhotset = nullptr;

Tf_coldhotset::Tf_coldhotset(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_coldhotset"));
    setWindowTitle(QStringLiteral("冷热号设置"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 12);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(10);
    struct row_def {
        QLineEdit* Tf_coldhotset::*edit;
        const char* name;
        const char* before;
        const char* text;
        const char* after;
    };
    // The texts 10, 0 and 3 are just what a new dialog holds; edit_coldhot_settings replaces them
    // with the current counts before showing it.
    static const row_def rows[] = {
        {&Tf_coldhotset::e_qsfield, "e_qsfield", "设定期数范围 :   最近", "10", "期以内"},
        {&Tf_coldhotset::e_cold, "e_cold", "冷号的定义:   在规定期数内出现次数", "0", "次以下"},
        {&Tf_coldhotset::e_hot, "e_hot", "热号的定义:   在规定期数内出现次数", "3", "次以上"},
    };
    int r = 0;
    for (const row_def& d : rows) {
        auto* e = new QLineEdit(QString::fromUtf8(d.text), this);
        e->setObjectName(QString::fromLatin1(d.name));
        e->setFixedWidth(50);
        this->*d.edit = e;
        grid->addWidget(new QLabel(QString::fromUtf8(d.before), this), r, 0);
        grid->addWidget(e, r, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(d.after), this), r, 2);
        ++r;
    }
    // The note spans all three columns in row 3, and the increment leaves r = 4 for the buttons.
    grid->addWidget(new QLabel(QStringLiteral("温号介于冷号与热号之间"), this), r++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    b_ok = new QPushButton(QStringLiteral("确定"), this);
    b_ok->setObjectName(QStringLiteral("b_ok"));
    b_ok->setDefault(true);
    b_cancel = new QPushButton(QStringLiteral("取消"), this);
    b_cancel->setObjectName(QStringLiteral("b_cancel"));
    buttons->addStretch();
    buttons->addWidget(b_ok);
    buttons->addWidget(b_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, r, 0, 1, 3);
    connect(b_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(b_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool edit_coldhot_settings(bool special)
{
    struct setting {
        int32_t* value;
        QLineEdit* Tf_coldhotset::*edit;
        const char* key;
    };
    // special picks both the variable and its key, so the two sets never share an entry in the
    // file. The order here is also the order of values: values[1] belongs to the cold count.
    const setting settings[] = {
        {special ? &blue_qs : &red_qs, &Tf_coldhotset::e_qsfield, special ? "f_qs" : "qs"},
        {special ? &blue_coldcs : &red_coldcs, &Tf_coldhotset::e_cold, special ? "f_coldcs" : "coldcs"},
        {special ? &blue_hotcs : &red_hotcs, &Tf_coldhotset::e_hot, special ? "f_hotcs" : "hotcs"},
    };
    // A dialog that already exists is reused; otherwise one is made for this call alone and
    // published through f_coldhotset.
    std::unique_ptr<Tf_coldhotset> own;
    if (!f_coldhotset) {
        own = std::make_unique<Tf_coldhotset>();
        f_coldhotset = own.get();
    }
    // Clears the global on every way out, but only if this call set it. Declared after own, it is
    // destroyed first, so f_coldhotset never points to a deleted dialog.
    struct reset_global {
        bool active;
        ~reset_global()
        {
            if (active)
                f_coldhotset = nullptr;
        }
    } reset{own != nullptr};
    Tf_coldhotset& dlg = *f_coldhotset;
    // Refilled on each call, so a reused dialog does not show texts left from a cancelled edit.
    for (const setting& s : settings)
        (dlg.*s.edit)->setText(QString::number(*s.value));
    // Every text is read before anything is stored, so a bad one leaves memory and the settings
    // file agreeing with what was there; it is read before the dialog closes, so the refusal
    // keeps the dialog open with what was typed and the focus on the bad edit.
    int32_t values[3];
    auto read_all = [&] {
        // Stops at the first edit that fails, leaving the later ones unread; values is complete
        // only when this returns true.
        for (size_t i = 0; i < 3; ++i)
            if (!platform::typed_number(dlg.*settings[i].edit, values[i]))
                return false;
        return true;
    };
    // Cancelling ends here, with neither the file nor the counts changed.
    if (!platform::show_modal(dlg, read_all))
        return false;
    platform::settings_store& store = platform::settings_store::instance();
    // The three values go to the store in a single call, so there is one result to check for the
    // whole set.
    std::vector<std::pair<QString, QVariant>> written;
    for (size_t i = 0; i < 3; ++i)
        written.emplace_back(QString::fromLatin1(settings[i].key), int(values[i]));
    // Taken only once the file holds them: a refused write leaves the counts as the file has them.
    if (!store.write_values(written)) {
        platform::show_write_refusal({QStringLiteral("无法保存设置文件“") + store.file() + QStringLiteral("”"),
                                      QStringLiteral("冷热号的设置没有保存，统计仍按原来的设置"),
                                      QStringLiteral("再设置一次")},
                                     store.file(), platform::settings_write_refusal(store.file()));
        // The caller gets the same false as for a cancelled dialog; the user has already been told
        // of the refusal.
        return false;
    }
    for (size_t i = 0; i < 3; ++i)
        *settings[i].value = values[i];
    return true;
}
