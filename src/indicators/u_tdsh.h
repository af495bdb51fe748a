#pragma once
#include "platform/form.h"

// The kill-number and fixed-number page.
class Tf_tdsh : public tform {
    Q_OBJECT
public:
    explicit Tf_tdsh(QWidget* parent = nullptr);

    // Reads the scheme formula files of the current type into the scheme stores and the editors.
    void load_scheme_files();
};

extern Tf_tdsh* f_tdsh;
