#pragma once
#include "platform/form.h"

// The filter dialog of the indicator analysis window.
class Tf_filter_zbpxz : public tform {
    Q_OBJECT
public:
    explicit Tf_filter_zbpxz(QWidget* parent = nullptr);
};

extern Tf_filter_zbpxz* f_filter_zbpxz;
