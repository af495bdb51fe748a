#pragma once
#include "platform/form.h"

#include <QColor>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The graphical draw entry: six main numbers, then the special number, picked by clicking
// numbered boxes, and the issue typed. It saves the draw itself and closes with OK once it has.
// addmode 0 refuses an issue already stored; addmode 1 overwrites that draw's issue and seven
// numbers and keeps its other fields (the prediction row of the combination tab).
class Tf_addsj : public tform {
    Q_OBJECT
public:
    explicit Tf_addsj(QWidget* parent = nullptr);

    static constexpr int client_width = 655;
    static constexpr int client_height = 407;
    static constexpr int box_count = 40;
    static constexpr int box_size = 30;
    static constexpr int box_pitch = 35;

    uint8_t addmode = 0;
    // Indexed 1..40 (slot 0 unused), as the numbers they show.
    std::array<QLabel*, box_count + 1> number_boxes{};
    std::array<QLabel*, box_count + 1> result_slots{};
    uint8_t next_slot = 1;
    std::array<uint8_t, box_count + 1> red_picked{};
    std::array<uint8_t, box_count + 1> special_picked{};

    QColor color_normal;
    QColor color_picked;
    QColor color_hover;
    QColor color_red_slot;
    QColor color_special_slot;

    QLabel* Label1;
    QLabel* Label2;
    QFrame* Panel1;
    QFrame* Panel2;
    QLabel* l_qs;
    QLineEdit* e_qs;
    QPushButton* b_add;
    QPushButton* b_reset;
    QPushButton* b_cancel;

    void layout_number_boxes(int rows, int columns);
    void layout_result_slots(int rows, int columns);

    void label1Click(int n);
    void label1MouseMove(int n);
    void label1MouseLeave(int n);
    void b_resetClick();
    void b_addClick();
    void b_cancelClick();

    // The colour a box or slot shows.
    static QColor color_of(const QLabel* label);

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void set_color(QLabel* label, const QColor& c);
    // The box number of a watched label, or 0.
    int box_number(QObject* watched) const;
};

extern Tf_addsj* f_addsj;
