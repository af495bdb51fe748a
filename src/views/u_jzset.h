#pragma once
#include "platform/form.h"
#include "platform/shared_items.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The matrix dialog: a box per cell of up to 10 × 10, the size and the name of the order.
class Tf_jzset : public tform {
    Q_OBJECT
public:
    explicit Tf_jzset(QWidget* parent = nullptr);

    static constexpr int32_t box_width = 50, box_height = 25;

    // The box of a cell (column and row 0..9), made when it is first asked for: a box never
    // made reads 空, and an order seldom needs all hundred, each an editable box of its own.
    QComboBox* box(int32_t column, int32_t row) const;
    QWidget* panel = nullptr;
    QWidget* group = nullptr;
    QComboBox *cb_jz_c = nullptr, *cb_jz_r = nullptr;
    QLineEdit* e_qm = nullptr;
    QPushButton *b_ok = nullptr, *b_cancel = nullptr, *b_reset = nullptr;

    // Ready for a new order: size 6 × 6, no name, the boxes of the current cols × rows empty.
    void prepare(int32_t cols, int32_t rows);
    // Shows the boxes of the chosen size, empties and hides the others, and sizes the dialog
    // around them; a typed size outside 1..10 leaves the boxes as they are.
    void arrange_boxes();
    // The typed size when both lie in 1..10.
    bool size_of(int32_t& cols, int32_t& rows) const;
    // The cell texts of the chosen size row by row, top row first (see box_cell_text). The dialog
    // closes with OK only when the size and every box of it can be read.
    QStringList cell_texts(int32_t cols, int32_t rows) const;

protected:
    void FormShow() override;

private:
    platform::shared_items cells_{this};
    mutable std::array<QComboBox*, 100> boxes_{};  // index column × 10 + row
};

extern Tf_jzset* f_jzset;
