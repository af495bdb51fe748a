#pragma once
// What the condition-set tests share: value lists, a standard row set on the tab as its picker
// would leave it, and screenshots.
#include "test_support.h"

#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "platform/files.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace condset_test {

inline tseqlist seq(std::initializer_list<int32_t> values)
{
    tseqlist l;
    for (int32_t v : values)
        l.add(v);
    return l;
}

inline void set_row(Tf_zh& f, int32_t slot, std::initializer_list<int32_t> values, bool rc)
{
    const cond_row* row = cond_row_by_slot(slot);
    const Tf_zh::std_row_widgets& w = f.std_rows[size_t(slot)];
    w.box->setChecked(true);
    f.cb_rowClick(slot);
    condlists[row->list].clear();
    for (int32_t v : values)
        condlists[row->list].add(v);
    w.edit->setText(row_value_text(condlists[row->list]));
    w.rc->setChecked(rc);
}

inline void save_png(const QImage& image, const QString& name) { EXPECT_TRUE(vztest::write_screenshot(name, image)) << name.toStdString(); }

} // namespace condset_test
