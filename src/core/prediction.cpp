#include "core/prediction.h"

namespace {

bool find_prediction(t_s_dm& store)
{
    store.setkey();
    store.setfieldvalue(tdrawrec::issue, prediction_issue);
    return store.gotokey();
}

} // namespace

bool put_prediction_draw(const std::array<int32_t, 6>& reds, t_s_dm& store)
{
    // A save that is refused or fails leaves the store as it was before the row was touched.
    const store_undo undo(store);
    // Asked before the row is touched, so a refusal leaves the store as it was.
    if (!store.check_writable())
        return false;
    if (find_prediction(store)) {
        store.edit();
    } else {
        store.append();
        for (int i = 0; i < tdrawrec::field_count; ++i)
            store.setfieldvalue(i, 0);
    }
    for (int i = 0; i < 6; ++i)
        store.setfieldvalue(tdrawrec::red1 + i, reds[size_t(i)]);
    store.setfieldvalue(tdrawrec::blue, 1);
    store.setfieldvalue(tdrawrec::mark, 2);
    store.setfieldvalue(tdrawrec::issue, prediction_issue);
    return store.post();
}

bool clear_prediction_draw(t_s_dm& store)
{
    const store_undo undo(store);
    if (!find_prediction(store))
        return false;
    // A refused or failed delete puts the row back (the undo above), so it is not gone.
    return store.del();
}
