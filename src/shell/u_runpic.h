#pragma once
#include "platform/form.h"

class QLabel;

// The splash window: one picture, up while the forms are created. The event loop does not run
// meanwhile, so it takes no input.
class Tf_runpic : public tform {
    Q_OBJECT
public:
    // `program_folder` ends in '/'; the picture is pic/splash.jpg below it. Without a readable
    // picture the window stays blank.
    explicit Tf_runpic(const QString& program_folder, QWidget* parent = nullptr);

    static constexpr int client_width = 400;
    static constexpr int client_height = 295;
    QLabel* Image1;
};

extern Tf_runpic* f_runpic;
