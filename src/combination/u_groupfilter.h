#pragma once
#include "platform/form.h"

// The batch filter dialog.
class Tf_groupfilter : public tform {
    Q_OBJECT
public:
    explicit Tf_groupfilter(QWidget* parent = nullptr);
};

extern Tf_groupfilter* f_groupfilter;
