#pragma once
#include "platform/form.h"

#include <QStringList>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

// The indicator-set editor: the lines (code, a blank, name) of an indicator set.
class Tf_zbzh_set : public tform {
    Q_OBJECT
public:
    explicit Tf_zbzh_set(QWidget* parent = nullptr);

    QLineEdit* e_zbcode;
    QPushButton* b_fzsr;
    QLineEdit* e_zbmm;
    QListWidget* lb_zbzh_set;
    QPushButton* b_add;
    QPushButton* b_insert;
    QPushButton* b_delete;
    QPushButton* b_clear;
    QPushButton* b_ok;
    QPushButton* b_cancel;

    void b_addClick();
    void b_insertClick();
    void b_deleteClick();
    void b_clearClick();
    void b_fzsrClick();

protected:
    void FormShow() override;

private:
    QString typed_line() const;
};

extern Tf_zbzh_set* f_zbzh_set;

// Edits the lines of an indicator set: the editor starts with `lines` (an existing set also
// starts with empty edits and its first line selected; a new set passes none) and, when the
// user confirms, gives every line in order. Nothing when cancelled.
std::optional<QStringList> edit_indicator_set(const QStringList& lines, bool existing);
