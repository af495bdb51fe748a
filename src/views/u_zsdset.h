#pragma once
#include "platform/form.h"
#include "platform/shared_items.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// The chart property dialog of the indicator trend: grid, marks, the statistics range and the
// value-range mode. The caller presets and reads its controls; it keeps nothing else.
class Tf_zsdset : public tform {
    Q_OBJECT
public:
    explicit Tf_zsdset(QWidget* parent = nullptr);

    QCheckBox *cb_web = nullptr, *cb_mousecatch = nullptr, *cb_signal = nullptr;
    QRadioButton *rb_all = nullptr, *rb_show = nullptr, *rb_setfw = nullptr;
    QComboBox *cb_fxtj_from = nullptr, *cb_fxtj_to = nullptr;
    QRadioButton *rb_cgxs = nullptr, *rb_jcxs = nullptr, *rb_y_max = nullptr;
    QComboBox* cb_y_max = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr;
    // The issues both range boxes list, held once; the caller fills it.
    platform::shared_items issue_items{this};

    void rb_y_maxClick();
    void rb_jcxsClick();
};

extern Tf_zsdset* f_zsdset;

// The centred 确定 / 取消 row of the trend page's dialogs, added to `layout`: OK accepts the
// dialog, Cancel rejects it.
void add_ok_cancel_row(tform& dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
