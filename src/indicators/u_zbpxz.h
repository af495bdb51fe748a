#pragma once
#include "platform/form.h"

#include <cstdint>

// The indicator analysis window.
class Tf_zbpxz : public tform {
    Q_OBJECT
public:
    explicit Tf_zbpxz(QWidget* parent = nullptr);

    // The value range of the analysed series, set by every opener.
    int32_t qzfrom = 0;
    int32_t qzto = 0;
};

extern Tf_zbpxz* f_zbpxz;
