#pragma once
// The controls of the analysis window's value pages (averages, remainders, features, changes,
// distribution and field charts), owned by the window.
#include <QObject>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

struct value_page_controls : QObject {
    using QObject::QObject;

    // 均值走势图: the six series switches in the order 常规线, 二 … 五期均值, 十期均值.
    QScrollBar* sb_zhzs_h = nullptr;
    std::array<QCheckBox*, 6> series{};
    QComboBox* cb_jzzsshowqs = nullptr;
    QPushButton* b_adjust_qzfw = nullptr;
    QPushButton* b_dczbz = nullptr;
    // 余数走势图
    QScrollBar* sb_yszsd_h = nullptr;
    QComboBox* cb_yszsd = nullptr;
    QComboBox* cb_ysstyle = nullptr;
    // 特征图
    QScrollBar* sb_tzd_h = nullptr;
    QLabel* l_zzxs = nullptr;
    QComboBox* cb_tzdqs = nullptr;
    // 变化量及尾数图
    QScrollBar* sb_change_h = nullptr;
    QComboBox* cb_changeqs = nullptr;
    // 数据分布图
    QScrollBar* sb_mlsjfbd_h = nullptr;
    QLineEdit* e_fbd_max = nullptr;
    QLineEdit* e_fbd_min = nullptr;
    QComboBox* cb_sysjfbdqs = nullptr;
    QPushButton* b_fbd_gx = nullptr;
    QComboBox* cb_fbd_style = nullptr;
    // 田野走势图
    QScrollBar* sb_mlsjtyzsd_h = nullptr;
    QComboBox* cb_mlsjtyzsd = nullptr;
    QComboBox* cb_sysjtyzsdqs = nullptr;
    QComboBox* cb_tyd_zhs = nullptr;
    QPushButton* b_tyd_modify = nullptr;
};
