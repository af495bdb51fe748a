#pragma once
#include "platform/form.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

// The pattern value dialog: the classes of a pattern as a check list (item i stands for class
// index i) and the tolerance; its caller reads the ticked classes when it closes with OK.
class Tf_xtqz : public tform {
    Q_OBJECT
public:
    explicit Tf_xtqz(QWidget* parent = nullptr);

    QListWidget* cb_xtqz = nullptr;
    QCheckBox* cb_xtqz_rc = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr, *b_allnot = nullptr, *b_all = nullptr, *b_reverse = nullptr,
                *b_glzs = nullptr;

    // The pattern code the caller sets before showing the dialog; 过滤助手 charts it.
    QString formula;

    // Replaces the items, every one unticked.
    void set_items(const QStringList& texts);
    bool item_checked(int32_t i) const;
    void set_item_checked(int32_t i, bool on);
    // The ticked item positions, ascending.
    std::vector<int32_t> checked_items() const;

    void b_okClick();
    void b_cancelClick();
    void b_allnotClick();
    void b_allClick();
    void b_reverseClick();
    void b_glzsClick();

protected:
    void FormShow() override;
};

extern Tf_xtqz* f_xtqz;
