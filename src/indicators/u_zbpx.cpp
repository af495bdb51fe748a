#include "indicators/u_zbpx.h"
#include "core/evaluation.h"
#include "core/formula.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz.h"
#include "platform/dialogs.h"
#include "platform/host.h"

#include <vector>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

Tf_zbpx* f_zbpx = nullptr;

Tf_zbpx::Tf_zbpx(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_zbpx"));
    setWindowTitle(QStringLiteral("指标管理"));

    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    e_yyzb = named(new QLineEdit(this), "e_yyzb");
    e_zbmm = named(new QLineEdit(this), "e_zbmm");
    me_zbqzfrom = named(new QLineEdit(this), "me_zbqzfrom");
    me_zbqzto = named(new QLineEdit(this), "me_zbqzto");
    rb_yyzb = named(new QRadioButton(QStringLiteral("系统指标"), this), "rb_yyzb");
    b_ok = named(new QPushButton(QStringLiteral("开始剖析"), this), "b_ok");
    connect(b_ok, &QPushButton::clicked, this, &Tf_zbpx::b_okClick);

    auto* grid = new QGridLayout(this);
    grid->addWidget(rb_yyzb, 0, 0, 1, 2);
    grid->addWidget(e_yyzb, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("指标命名:"), this), 1, 0);
    grid->addWidget(e_zbmm, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("取值范围:"), this), 2, 0);
    grid->addWidget(me_zbqzfrom, 2, 1);
    grid->addWidget(me_zbqzto, 2, 2);
    grid->addWidget(b_ok, 3, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(3, 1);
}

void Tf_zbpx::b_okClick() {}

std::optional<zb_column_range> fill_zb_column(const QString& text, bool bare_code, QString* error, t_s_dm& store)
{
    // Values go to a buffer first: a failure half-way must not leave earlier draws rewritten.
    std::vector<int32_t> values;
    values.reserve(size_t(store.count));
    zb_column_range r;
    const formula_ptr f = bare_code ? nullptr : compile_formula(text);
    tgs evaluator;
    for (int32_t n = 1; n <= store.count; ++n) {
        store.setrecno(n);
        int32_t v = 0;
        if (bare_code) {
            v = getzb(text, store);
        } else if (!evaluator.calc(*f, v, store)) {
            if (error)
                *error = evaluator.error;
            return std::nullopt;
        }
        values.push_back(v);
        r.lo = std::min(r.lo, v);
        r.hi = std::max(r.hi, v);
    }
    for (int32_t n = 1; n <= store.count; ++n)
        store.record(n)[tdrawrec::value] = values[size_t(n - 1)];
    store.setrecno(store.count);
    store.setkey();
    return r;
}

zb_column_range observed_range(zb_column_range r)
{
    if (r.lo == r.hi)
        r.hi = r.lo + 5;
    return r;
}

void open_zbpxz(int32_t qzfrom, int32_t qzto, const QString& caption, const QString& code, const QString& formula,
                zbpxz_showing how)
{
    f_zbpxz->qzfrom = qzfrom;
    f_zbpxz->qzto = qzto;
    if (how != zbpxz_showing::floating) {
        dm.last();
        dm.moveby(-36);
        cur_zb_code = code;
        cur_zb_formula = code.isEmpty() ? formula : QString();
    }
    f_zbpxz->setWindowTitle(caption);
    switch (how) {
    case zbpxz_showing::docked: {
        platform::set_panel_text(0, caption + QStringLiteral("的分析"));
        QWidget* sheet = platform::host_sheet(QStringLiteral("ts_zbpxz"));
        platform::open_tab(sheet, nullptr, caption + QStringLiteral("的分析"));
        platform::set_sheet_caption(sheet, caption == QStringLiteral("蓝号") ? QStringLiteral("蓝号分析")
                                                                            : QStringLiteral("指标剖析"));
        if (f_zbpxz->is_open())
            f_zbpxz->close();
        if (sheet)
            f_zbpxz->dock_into(sheet);
        f_zbpxz->show();
        break;
    }
    case zbpxz_showing::modal:
        if (f_zbpxz->is_open())
            f_zbpxz->close();
        platform::show_modal(*f_zbpxz);
        break;
    case zbpxz_showing::floating:
        f_zbpxz->show();
        break;
    }
}
