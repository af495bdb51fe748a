#pragma once
// The trend window opened on its determinant page, for the determinant tests.
#include "combination/u_zh.h"
#include "core/chart_fixture.h"
#include "core/condition_state.h"
#include "fxd_fixture.h"
#include "indicators/u_zbpxz.h"
#include "platform/image_view.h"
#include "views/hns_rules.h"
#include "views/u_fxd.h"
#include "views/u_hns_save.h"
#include "views/u_jzset.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace hnstest {

class determinant_page : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!f_jzset)
            f_jzset = new Tf_jzset;
        if (!f_hns_save)
            f_hns_save = new Tf_hns_save;
        if (!f_zbpxz)
            f_zbpxz = new Tf_zbpxz;
    }
    void SetUp() override
    {
        fxdtest::standard_pools();
        QDir(folder.path()).mkpath(QStringLiteral("database"));
        exe_dir = folder.path() + u'/';
        vztest::install_strips();
    }
    void TearDown() override
    {
        f_zh = nullptr;
        zh.reset();
        form.reset();
        selfzb.count = 0;
        selfcond.count = 0;
        dm = t_s_dm();
        for (size_t i = 0; i < hns_filter_cells.size(); ++i)
            hns_filter_cells[i] = uint8_t(i + 1);
    }
    // The window on the shipped history (or the given draws), on the determinant page.
    void open(const std::vector<fxdtest::draw>* draws = nullptr, bool real_balls = false)
    {
        if (real_balls && !vztest::load_built_strips())
            vztest::install_strips();
        dm = t_s_dm();
        if (draws)
            fxdtest::fill_store(dm, *draws);
        else
            vztest::load_shared_history(dm);
        form = std::make_unique<Tf_fxd>();
        form->resize(1280, 1000);
        form->show();
        form->pc_redfxd->setCurrentWidget(form->ts_hns);
    }
    void open_zh()
    {
        zh = std::make_unique<Tf_zh>();
        f_zh = zh.get();
    }
public:
    const QImage& picture() const { return form->i_hns->picture().image(); }
    // Left and top of matrix k (1-based) of the page as last drawn.
    QPoint matrix_at(int k) const
    {
        const int q = form->cb_hns_x_count->currentText().toInt();
        const int rows = form->cb_hns_showqs->currentText().toInt() / q;
        return {((k - 1) % q) * (hns_geom.width + 100 / q), ((k - 1) / q) * (hns_geom.height + 100 / rows)};
    }
    // The ball strip cell a cell of matrix k was painted with (-1: none of the strip's), and
    // whether it carries the selected disc.
    int ball_of(int k, int row, int col) const
    {
        const QPoint m = matrix_at(k);
        const QColor c = picture().pixelColor(m.x() + col * hns_geom.cell + 1, m.y() + row * hns_geom.cell + 1);
        for (int b = 0; b < 9; ++b)
            if (pic3.pixelColor(b * 25 + 1, 1) == c)
                return b;
        return -1;
    }
    bool selected(int k, int row, int col) const
    {
        const QPoint m = matrix_at(k);
        return picture().pixelColor(m.x() + col * hns_geom.cell + 4, m.y() + row * hns_geom.cell + hns_geom.cell / 2) ==
               QColor(Qt::red);
    }
    void click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(form->i_hns, button, {}, at);
    }

protected:
    vztest::temp_folder folder;
    std::unique_ptr<Tf_fxd> form;
    std::unique_ptr<Tf_zh> zh;
};

} // namespace hnstest
