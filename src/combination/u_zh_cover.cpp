// The rotation-matrix mode of the combination tab: its start checks and what a run hands the
// cover. The cover itself is matrix_cover, without a window.
#include "combination/u_zh.h"
#include "core/shared_state.h"
#include "platform/dialogs.h"

#include <QComboBox>

namespace {

// Above this many selectable numbers a matrix may take long enough that the user is asked first.
constexpr int32_t ask_above = 20;

int32_t selectable_count(const tzh_state& z)
{
    int32_t n = 0;
    for (int32_t i = 1; i <= std::min(red_max, tzh_state::main_room); ++i)
        n += z.kxflag[size_t(i)] != 0 ? 1 : 0;
    return n;
}

} // namespace

bool Tf_zh::xzjz_may_start() const
{
    const int32_t n = selectable_count(*this);
    if (n > txzjz::max_numbers) {
        platform::show_message(QStringLiteral("旋转矩阵最多只能用33个可选红号,请缩小可选红号范围."));
        return false;
    }
    if (n > ask_above)
        return platform::ask_ok_cancel(
            QStringLiteral("旋转矩阵用到的可选红码范围太宽,可能耗时太长.如果你想继续,请按确定,如果你想缩小可选红号范围,请选择取消."),
            QStringLiteral("提示"));
    return true;
}

int32_t Tf_zh::xzjz_begin()
{
    if (!matrix)
        matrix = std::make_unique<txzjz>();
    std::vector<uint8_t> selectable, fixed;
    for (int32_t n = 1; n <= std::min(red_max, tzh_state::main_room); ++n) {
        if (kxflag[size_t(n)] != 0)
            selectable.push_back(uint8_t(n));
        if (dmflag[size_t(n)] != 0)
            fixed.push_back(uint8_t(n));
    }
    matrix->set_pool(selectable, fixed);
    matrix->set_keys(randkey1, randkey2);
    return xzjz_type(cb_xzjz->currentText());
}
