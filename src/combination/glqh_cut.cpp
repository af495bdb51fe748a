/*
 * Moves the tail of one draw store into another and later appends it back, so the records keep
 * their order. The guard's constructor notes the cursor fields before the cut disturbs them.
 * Either restore() or the destructor then returns the draws, and only the destructor writes the
 * cursor back.
 */
#include "combination/glqh_cut.h"

#include "platform/convert.h"

QString undrawn_issue_text() { return QStringLiteral("未开奖期"); }

namespace {

void append_record(t_s_dm& to, const tdrawrec& rec)
{
    to.append();
    to.record(to.recordcount()) = rec;
}

} // namespace

int32_t cut_draws_at(t_s_dm& store, t_s_dm& hold, int32_t issue)
{
    restore_held_draws(store, hold);
    hold.setrecordcount(0);
    store.setkey();
    store.setfieldvalue(tdrawrec::issue, issue);
    if (!store.gotokey())
        return 0;
    const int32_t from = store.recno();
    const int32_t last = store.recordcount();
    for (int32_t r = from; r <= last; ++r)
        append_record(hold, store.record(r));
    // Shrinks only after the copy. With 100 draws and the issue at record 98, records 98 to 100
    // are held, 97 stay and 3 is returned.
    store.setrecordcount(from - 1);
    return last - from + 1;
}

void restore_held_draws(t_s_dm& store, t_s_dm& hold)
{
    if (hold.isempty())
        return;
    store.last();
    for (int32_t r = 1; r <= hold.recordcount(); ++r)
        append_record(store, hold.record(r));
    hold.setrecordcount(0);
}

glqh_cut::glqh_cut(const QString& text, t_s_dm& store, t_s_dm& hold)
    : store_(store), hold_(hold), recno_(store.current), keyfield_(store.keyfield), keyvalue_(store.keyvalue),
      state_(store.state), bof_(store.bofflag), eof_(store.eofflag)
{
    if (text == undrawn_issue_text())
        return;
    // Converted before anything moves: a typed text that is no issue leaves the store whole.
    const int32_t issue = platform::str_to_int(text);
    held_ = cut_draws_at(store_, hold_, issue);
}

void glqh_cut::restore()
{
    restored_ = true;
    restore_held_draws(store_, hold_);
}

glqh_cut::~glqh_cut()
{
    if (restored_)
        return;
    restore_held_draws(store_, hold_);
    // The saved fields go back last, since appending the held draws moves the cursor.
    store_.current = recno_;
    store_.state = state_;
    store_.keyfield = keyfield_;
    store_.keyvalue = keyvalue_;
    store_.bofflag = bof_;
    store_.eofflag = eof_;
}
