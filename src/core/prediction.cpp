#include "core/prediction.h"

#include "core/store_command.h"
#include "platform/host.h"

namespace {

bool find_prediction(t_s_dm& store)
{
    store.setkey();
    store.setfieldvalue(tdrawrec::issue, prediction_issue);
    return store.gotokey();
}

} // namespace

bool put_prediction_draw(const std::array<int32_t, 6>& reds, t_s_dm& store, int32_t blue)
{
    const unsaved_change_scope words(store, {QStringLiteral("预测区的号码没有存入，数据文件中的预测区保持原样"), QString()});
    const bool saved = save_change(store, [&] {
        if (find_prediction(store)) {
            store.edit();
        } else {
            store.append();
            for (int i = 0; i < tdrawrec::field_count; ++i)
                store.setfieldvalue(i, 0);
        }
        for (int i = 0; i < 6; ++i)
            store.setfieldvalue(tdrawrec::red1 + i, reds[size_t(i)]);
        store.setfieldvalue(tdrawrec::blue, blue);
        store.setfieldvalue(tdrawrec::mark, 2);
        store.setfieldvalue(tdrawrec::issue, prediction_issue);
        return store.post();
    });
    if (saved)
        platform::history_changed();
    return saved;
}

bool clear_prediction_draw(t_s_dm& store)
{
    // Without the row there is nothing to ask of the file (a file that cannot be read is then
    // not told about again).
    if (!holds_prediction_row(store))
        return false;
    // A refused or failed delete puts every row back, so none is gone; the first refusal ends
    // the command, so the user hears of it once.
    const unsaved_change_scope words(store, {QStringLiteral("预测区没有清除，它仍留在数据文件中"), QString()});
    const bool removed = save_change(store, [&] {
        while (find_prediction(store))
            if (!store.del())
                return false;
        return true;
    });
    if (removed)
        platform::history_changed();
    return removed;
}

bool clear_prediction_draw_before_run(t_s_dm& store)
{
    const unsaved_change_scope words(
        store, {QStringLiteral("预测区没有清除，它仍留在数据文件中；这次计算只用真实的开奖数据，不把它当作一期开奖"), QString()});
    return clear_prediction_draw(store);
}

bool clear_prediction_draw_at_start(t_s_dm& store)
{
    const unsaved_change_scope words(
        store, {QStringLiteral("上次运行留下的预测区没有清除，它仍留在数据文件中"), QStringLiteral("重新启动程序")});
    return clear_prediction_draw(store);
}

bool holds_prediction_row(const t_s_dm& store)
{
    // The pseudo rows sort after every real draw, so the look goes back through them only.
    for (int32_t r = store.recordcount(); r >= 1 && is_pseudo_issue(store.record(r)[tdrawrec::issue]); --r)
        if (store.record(r)[tdrawrec::issue] == prediction_issue)
            return true;
    return false;
}

pseudo_rows_aside::pseudo_rows_aside(t_s_dm& store) : store_(store), real_(newest_real_draw(store))
{
    kept_.assign(store_.records.begin() + real_ + 1, store_.records.begin() + store_.recordcount() + 1);
    if (!kept_.empty())
        store_.setrecordcount(real_);
}

pseudo_rows_aside::~pseudo_rows_aside()
{
    const int32_t stored = real_ + int32_t(kept_.size());
    if (kept_.empty() && store_.recordcount() == stored)
        return;
    // Through the real draws first: a row the run appended must not survive in a kept slot.
    store_.setrecordcount(real_);
    store_.setrecordcount(stored);
    std::copy(kept_.begin(), kept_.end(), store_.records.begin() + real_ + 1);
}
