#include "core/prediction.h"

#include "core/store_command.h"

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
    return save_change(store, [&] {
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
    });
}

bool clear_prediction_draw(t_s_dm& store)
{
    // Without the row there is nothing to ask of the file (a file that cannot be read is then
    // not told about again). It sorts last, so the look starts there.
    bool held = false;
    for (int32_t r = store.recordcount(); r >= 1 && !held; --r)
        held = store.record(r)[tdrawrec::issue] == prediction_issue;
    if (!held)
        return false;
    // A refused or failed delete puts the row back, so it is not gone.
    return save_change(store, [&] { return find_prediction(store) && store.del(); });
}
