#include "views/scratch_handoff.h"

#include "core/shared_state.h"
#include "indicators/u_zbpx.h"

QString scratch_draw_file() { return exe_dir + QStringLiteral("database/addition.rec"); }

namespace {

// Puts the store back however the hand-off ends: a store left on the scratch file would write
// the next saved draw there, and a failed re-read would leave the scratch draws under the real
// name, so the draws come back from the copy.
class store_restorer {
public:
    explicit store_restorer(t_s_dm& s)
        : s_(s), saved_(s), issue_(s.isempty() ? 0 : s.fieldvalue(tdrawrec::issue)) {}
    ~store_restorer()
    {
        s_ = std::move(saved_);
        if (s_.isempty())
            return;
        s_.setkey();
        s_.setfieldvalue(tdrawrec::issue, issue_);
        s_.gotokey();
    }
    store_restorer(const store_restorer&) = delete;
    store_restorer& operator=(const store_restorer&) = delete;

private:
    t_s_dm& s_;
    t_s_dm saved_;
    int32_t issue_;
};

} // namespace

void open_zbpxz_on_scratch(const std::vector<tdrawrec>& points, int32_t lo, int32_t hi, const QString& caption,
                           bool write_file)
{
    const store_restorer restore(dm);
    dm.setfilename(scratch_draw_file());
    // An unreadable scratch file only means the points are not kept on disk: the store will not
    // write it, and the post below says so.
    dm.open();
    dm.setrecordcount(0);
    const std::vector<tdrawrec> none(1);
    for (const tdrawrec& p : points.empty() ? none : points) {
        dm.append();
        for (int i = 0; i < tdrawrec::field_count; ++i)
            dm.setfieldvalue(i, p[i]);
    }
    if (write_file)
        dm.post();
    open_zbpxz(lo, hi, caption, QString(), QString(), zbpxz_showing::modal);
}
