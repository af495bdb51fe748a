#pragma once
#include "platform/form.h"

// The enlargement settings dialog.
class Tf_largerset : public tform {
    Q_OBJECT
public:
    explicit Tf_largerset(QWidget* parent = nullptr);
};

extern Tf_largerset* f_largerset;
