#pragma once
#include "platform/form.h"

class QListWidget;
class QPushButton;

// The batch filter's list of condition-set files. The list keeps its lines from one use to the
// next; only 清除 empties it.
class Tf_groupfilter : public tform {
    Q_OBJECT
public:
    explicit Tf_groupfilter(QWidget* parent = nullptr);

    QListWidget* lb_cond;
    QPushButton* b_add;     // 添加条件
    QPushButton* b_delete;  // 删除条件
    QPushButton* b_clear;   // 清除
    QPushButton* b_start;   // 开始过滤
    QPushButton* b_return;  // 返回

    void b_addClick();
    void b_deleteClick();
    void b_clearClick();
};

extern Tf_groupfilter* f_groupfilter;
