#pragma once
#include "platform/form.h"

// The more-charts window.
class Tf_moredb : public tform {
    Q_OBJECT
public:
    explicit Tf_moredb(QWidget* parent = nullptr);
};

extern Tf_moredb* f_moredb;
