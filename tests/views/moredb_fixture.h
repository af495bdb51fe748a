/*
 * Puts the more-charts window on screen over a few given draws or the shared history, so that a
 * page test starts from a known state. SetUp sets the globals first (pools, zones, screen size,
 * ball strips, program folder); a test then calls open(), and only after that to_page() and
 * shot(), which use the window it makes. The store and the program folder are global, so TearDown
 * puts them back once the window is gone.
 */
#pragma once
// The more-charts window on a small store or the real history, for the page tests.
#include "core/chart_fixture.h"
#include "core/zones.h"
#include "fxd_fixture.h"
#include "test_support.h"
#include "views/u_moredb.h"

#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace moredbtest {

using fxdtest::draw;

class moredb_page : public testing::Test {
protected:
    void SetUp() override
    {
        fxdtest::standard_pools();
        init_zones();
        screen_width = 1280;
        screen_height = 1024;
        if (!vztest::load_built_strips())
            vztest::install_strips();
        vztest::responder().clear();
        // The field chart writes its templates into the program folder.
        saved_exe_dir = exe_dir;
        exe_dir = folder.path() + u'/';
    }
    void TearDown() override
    {
        form.reset();
        dm = t_s_dm();
        exe_dir = saved_exe_dir;
    }
    void open(const std::vector<draw>* draws = nullptr)
    {
        // A fresh store drops the draws and any file name left in the global before the new draws
        // go in.
        dm = t_s_dm();
        if (draws) {
            fxdtest::fill_store(dm, *draws);
            dm.last();
        } else {
            vztest::load_shared_history(dm);
            dm.last();
        }
        form = std::make_unique<Tf_moredb>();
        form->show();
    }
    void to_page(QWidget* page) { form->pc_moredb->setCurrentWidget(page); }
    bool shot(const char* name) { return vztest::write_screenshot(QString::fromLatin1(name), form->grab().toImage()); }

    std::unique_ptr<Tf_moredb> form;
    vztest::temp_folder folder;
    QString saved_exe_dir;
};

} // namespace moredbtest
