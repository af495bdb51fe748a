#pragma once
#include "platform/form.h"

class QLineEdit;
class QPushButton;

// The cold/hot settings dialog. It has no logic of its own: a caller fills the three edits, shows
// it modally and reads them back when it closes with OK.
class Tf_coldhotset : public tform {
    Q_OBJECT
public:
    explicit Tf_coldhotset(QWidget* parent = nullptr);

    QLineEdit *e_qsfield = nullptr, *e_cold = nullptr, *e_hot = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr;
};

extern Tf_coldhotset* f_coldhotset;

// The cold/hot settings edit of the main numbers (special: the special numbers): the dialog
// filled with the window, cold and hot settings; on OK all three texts are converted before any
// is stored (a bad one raises the conversion error and changes nothing), then the shared
// settings and the settings store ("qs", "coldcs", "hotcs", or "f_qs", "f_coldcs", "f_hotcs")
// take them. True when the settings were taken.
bool edit_coldhot_settings(bool special);
