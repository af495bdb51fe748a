#pragma once
// The program started headless on a folder of its own, for the trend window's pattern and
// extension pages: the real history, or a small store written as the draw file, with the trend
// window open.
#include "combination/condition_lists.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "fxd_fixture.h"
#include "shell/program_folder.h"
#include "shell/startup.h"
#include "shell/u_main.h"
#include "test_support.h"
#include "views/u_fxd.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace pattest {

inline std::vector<tdrawrec> records(const std::vector<fxdtest::draw>& draws)
{
    std::vector<tdrawrec> out;
    for (const fxdtest::draw& d : draws)
        out.push_back(fxdtest::record_of(d));
    return out;
}

class program : public testing::Test {
protected:
    void start(const std::vector<tdrawrec>& draws = shelltest::history())
    {
        pf.write_draws(0, draws);
        shell::create_forms({pf.path(), false});
        started_ = true;
        f_main->resize(1280, 960);
        f_main->show();
        f_main->n_fxdClick();
        vztest::responder().clear();
    }
    void TearDown() override
    {
        if (started_)
            shell::free_forms();
        selfzb.count = 0;
        selfcond.count = 0;
        clear_condlists(0, tcondlists::count - 1);
        cur_zb_code.clear();
        cur_zb_formula.clear();
    }

    static Tf_fxd& fxd() { return *f_fxd; }
    static void open_page(QWidget* page) { f_fxd->pc_redfxd->setCurrentWidget(page); }
    static auto& hooks() { return vztest::responder().modal_hooks; }
    static QStringList texts() { return vztest::responder().texts(); }
    // Puts the cursor on draw n and clears every value2, so a chart's writes show.
    static void cursor_on(int32_t n, int32_t mark = 12345)
    {
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            dm.record(r)[tdrawrec::value2] = mark;
        dm.setrecno(n);
    }
    // The draws whose value2 a chart wrote (anything but the mark).
    static std::vector<int32_t> written(int32_t mark = 12345)
    {
        std::vector<int32_t> out;
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            if (dm.record(r)[tdrawrec::value2] != mark)
                out.push_back(r);
        return out;
    }

    shelltest::program_folder pf;

private:
    bool started_ = false;
};

} // namespace pattest
