#pragma once
// The shipped history in a store of its own, loaded once per benchmark program.
#include "core/draw_text.h"
#include "platform/files.h"

namespace vzbench {

inline t_s_dm& shared_history()
{
    static t_s_dm s = [] {
        t_s_dm h;
        QString text;
        platform::read_text_file(QStringLiteral(VZ_SHARED_HISTORY), text);
        append_draws(h, read_draw_text(text, true, 33, 16).draws);
        return h;
    }();
    return s;
}

} // namespace vzbench
