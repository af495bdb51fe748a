#pragma once
#include "platform/form.h"

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace platform {
class image_view;
}

// The special-number analysis window (no command shows it): seven chart pages that page through
// the shared draw store. Their chart routines draw nothing yet; the crosshair is all an image
// shows.
class Tf_bluefxd : public tform {
    Q_OBJECT
public:
    explicit Tf_bluefxd(QWidget* parent = nullptr);

    int32_t crosshair_x = -1, crosshair_y = -1;

    QTabWidget* pc_bluefxd = nullptr;
    QWidget *ts_jzzs = nullptr, *ts_yszsd = nullptr, *ts_jzd = nullptr, *ts_bluechange = nullptr, *ts_ddl = nullptr,
            *ts_fbd = nullptr, *ts_tyzsd = nullptr;
    platform::image_view *i_zhzs = nullptr, *i_yszsd = nullptr, *i_jzd = nullptr, *i_bluechange = nullptr,
                         *i_ddl = nullptr, *i_fbd = nullptr, *i_tyzsd = nullptr;
    QLineEdit *e_zhzsd = nullptr, *e_yszsd = nullptr, *e_jzd = nullptr, *e_bluechange = nullptr, *e_ddl = nullptr,
              *e_fbd = nullptr, *e_tyzsd = nullptr;
    QComboBox *cb_jzzsshowqs = nullptr, *cb_yszsd = nullptr, *cb_jzdqs = nullptr, *cb_changeqs = nullptr,
              *cb_ddlqs = nullptr, *cb_fbdqs = nullptr, *cb_tyzsdqs = nullptr;
    QCheckBox *cb_cgx = nullptr, *cb_tenjz = nullptr, *cb_fivejz = nullptr, *cb_twojz = nullptr,
              *cb_threejz = nullptr, *cb_fourjz = nullptr;
    QRadioButton *rb_jg1fb = nullptr, *rb_jg2fb = nullptr, *rb_jg3fb = nullptr;
    QComboBox* cb_tyzsd = nullptr;

    // The chart routines of the seven pages.
    void draw_jzzs() {}
    void draw_yszsd() {}
    void draw_jzd() {}
    void draw_bluechange() {}
    void draw_ddl() {}
    void draw_fbd() {}
    void draw_tyzsd() {}

    // The crosshair over one of the seven images (shared by all of them).
    void i_zhzsMouseMove(platform::image_view* image, const QPoint& pos);

    // One page's parts, for the handlers the seven pages share.
    struct page {
        QWidget* sheet = nullptr;
        platform::image_view* image = nullptr;
        QGroupBox* box = nullptr;
        QLineEdit* issue = nullptr;
        QComboBox* page_size = nullptr;
        void (Tf_bluefxd::*draw)() = nullptr;
        bool narrow = false;  // the image is the page's width less 5, not less twice its left
    };
    // 跳转: finds the typed issue (a text that is no whole number raises; an issue not stored
    // leaves the cursor), then redraws.
    void jump(const page& p);
    // 上一页 / 下一页 (pages = ∓1) and 上一条 / 下一条 (pages = 0, step ∓1).
    void move(const page& p, int32_t pages, int32_t step);
    void page_show(const page& p);

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void build_pages();
    void forget_crosshair();

    std::array<page, 7> pages_{};
    platform::image_view* crosshair_image_ = nullptr;  // the image the remembered point is on
};

extern Tf_bluefxd* f_bluefxd;
