#pragma once
#include "platform/form.h"

class QLabel;

// The wait window: a borderless aqua strip with one line of text, shown around blocking runs.
class Tf_showpic : public tform {
    Q_OBJECT
public:
    explicit Tf_showpic(QWidget* parent = nullptr);

    static constexpr int client_height = 43;
    QLabel* l_showpic;

    // Fits the label and the window to the caption and centres the window on the screen.
    void size_to_text();

protected:
    void FormShow() override;
};

extern Tf_showpic* f_showpic;

// Shows the wait window with `text`, painted on the screen before returning (a second at most
// when the window manager does not show it), so it is on screen while the caller blocks; the
// caller hides f_showpic when done.
void show_wait_notice(const QString& text);
