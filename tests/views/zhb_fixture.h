#pragma once
// The trend window on a small store built in code (or the real history) with one page shown, for
// the puzzle and conversion page tests.
#include "core/chart_fixture.h"
#include "fxd_fixture.h"
#include "test_support.h"
#include "views/u_fxd.h"

#include <QDir>
#include <QTabWidget>
#include <memory>

namespace fxdtest {

// Draws whose first red number runs through `firsts`, from issue `first_issue`.
inline std::vector<draw> draws_of(const std::vector<int32_t>& firsts, int32_t first_issue = 2016001)
{
    std::vector<draw> out;
    for (size_t i = 0; i < firsts.size(); ++i)
        out.push_back({first_issue + int32_t(i), {firsts[i], 20, 21, 22, 23, 24 + int32_t(i % 5)}, 1 + int32_t(i % 16)});
    return out;
}

class trend_page_test : public testing::Test {
protected:
    void SetUp() override
    {
        standard_pools();
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        QDir(folder.path()).mkpath(QStringLiteral("save"));
        exe_dir = folder.path() + u'/';
        vztest::install_strips();
    }
    void TearDown() override
    {
        form.reset();
        dm = t_s_dm();
    }
    // The window on these draws (the real history when none), showing `page`.
    void open_on(const std::vector<draw>* draws, QWidget* Tf_fxd::*page)
    {
        dm = t_s_dm();
        if (draws)
            fill_store(dm, *draws);
        else
            vztest::load_shared_history(dm);
        dm.last();
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 800);
        form->show();
        form->pc_redfxd->setCurrentWidget(form.get()->*page);
    }

    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
};

} // namespace fxdtest
