#pragma once
#include "platform/form.h"

// The formula search.
class Tf_searchgs : public tform {
    Q_OBJECT
public:
    explicit Tf_searchgs(QWidget* parent = nullptr);
};

extern Tf_searchgs* f_searchgs;
