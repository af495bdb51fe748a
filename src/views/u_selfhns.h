#pragma once
#include "platform/form.h"

#include <QColor>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The determinant designer: the numbers 1..40 clicked in the order they fill a grid of one of
// five sizes, written to a design file (no command shows it).
class Tf_selfhns : public tform {
    Q_OBJECT
public:
    explicit Tf_selfhns(QWidget* parent = nullptr);

    static constexpr int32_t labels = 40;
    std::array<QLabel*, labels> palette{};  // numbers 1..40
    std::array<QLabel*, labels> cells{};    // the design grid, row-major
    uint8_t next_pos = 1;
    const QColor colour_free{53, 191, 202}, colour_used{227, 28, 199}, colour_hover{2, 253, 108},
        colour_cell{252, 165, 3};

    QWidget *Panel1 = nullptr, *Panel2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton *b_save = nullptr, *b_apply = nullptr, *b_reset = nullptr, *b_cancel = nullptr, *b_return = nullptr,
                *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;

    // Columns and rows of the chosen grid ("6X6" … "9X4").
    int32_t columns() const;
    int32_t rows() const;
    // The design file's text: four lines, position p of line L (1..4) holding the number placed
    // at (L - 1) × 10 + p when that lies within the grid, as "07  ".
    QString design_text() const;
    static QColor colour_of(const QLabel* l);

    void reset();
    void Label1Click(QLabel* l);
    void Label1MouseMove(QLabel* l);
    void Label1MouseLeave(QLabel* l);
    void b_cancelClick();
    void b_saveClick();
    void b_applyClick();
    void Button1Click(int32_t k);  // 1..3

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void set_colour(QLabel* l, const QColor& c);
    void arrange(std::array<QLabel*, labels>& set, QWidget* panel, int32_t rows, int32_t cols);
    // The complete-check, then the file written; false when nothing was written.
    bool write_design(const QString& path, const QString& incomplete);
};

extern Tf_selfhns* f_selfhns;
