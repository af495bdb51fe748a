#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>

// What the screens show about one indicator: its display name and value range.
struct tsetaccostr {
    QString code;
    QString name;
    int32_t min = 0;
    int32_t max = 0;
};

// One built-in indicator code. Upper bounds that follow the current lottery type are kept as
// a fixed part plus multiples of the pool sizes, so a type switch needs no rebuild.
struct zb_code_row {
    QStringView code;
    QStringView name;
    int32_t min;
    int32_t max_fixed;
    int8_t max_per_red;   // times red_max
    int8_t max_per_blue;  // times blue_max
    // False for the special-area shapes the draw record cannot hold (a single special
    // number is stored); evaluation gives them -999 like unknown codes.
    bool evaluated = true;

    // The upper bound for the current red_max and blue_max.
    int32_t max() const;
};

// The 224 built-in codes in catalogue order.
std::span<const zb_code_row> zb_vocabulary();

// The row of a built-in code (exact, case-sensitive), or nullptr.
const zb_code_row* find_zb_code(QStringView code);

// Looks a code up into zb_info. A code outside the table only replaces zb_info.code, so the
// name and range of the previous lookup stay.
void set_zb_info(QStringView code);
