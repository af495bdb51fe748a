#pragma once
#include "platform/form.h"

class QListWidget;
class QPushButton;

// The component chooser of the property table: the components in use, in display order, and
// those that can be added. Its lists live as long as the program; every way of closing it makes
// the shared component table (zbpxz_zj1) mirror the list in use.
class Tf_zj1 : public tform {
    Q_OBJECT
public:
    explicit Tf_zj1(QWidget* parent = nullptr);

    QListWidget* lb_using;
    QListWidget* lb_usable;
    QPushButton* b_left;
    QPushButton* b_right;
    QPushButton* b_close;

    void b_leftClick();
    void b_rightClick();
    void b_closeClick();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void rebuild_components();
};

extern Tf_zj1* f_zj1;
