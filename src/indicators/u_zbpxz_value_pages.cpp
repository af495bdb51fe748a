// The value pages of the analysis window: their controls, what showing each page does, and the
// page buttons for the observed range and the export.
#include "indicators/u_zbpxz.h"

#include "core/draw_text.h"
#include "core/formatting.h"
#include "core/shared_state.h"
#include "indicators/u_zbpxz_pages.h"
#include "indicators/zbpxz_value_pages.h"
#include "indicators/zbpxz_value_rules.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/image_view.h"
#include "platform/write_refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The five value pages each fill their own period combo from this one list, so a change here shows
// on every one of them.
QStringList period_items()
{
    return {QStringLiteral("显示36期"), QStringLiteral("显示45期"), QStringLiteral("显示54期"), QStringLiteral("显示60期"),
            QStringLiteral("显示66期")};
}

// One value page: its scroll bar, its period combo and how showing it draws.
struct value_page {
    // Page number handed to page_group, sheet, page_body and image to reach the widgets of this
    // page.
    int page;
    // Pointer to member, so that one loop can create the bar and store it in the right field of
    // value_page_controls.
    QScrollBar* value_page_controls::*scroll;
    const char* scroll_name;
    QComboBox* value_page_controls::*period;
    const char* period_name;
    // Null for the page whose showing also has to refresh a text; show_page then calls show_tzd
    // instead.
    void (Tf_zbpxz::*show)();
    void (Tf_zbpxz::*redraw)();  // what the period combo redraws
};

// Declared ahead because show_page inside build_value_pages calls it, while its body stands
// further down in the same unnamed namespace.
void show_tzd(Tf_zbpxz* w);

} // namespace

namespace {

// One check box of the average page: object name, caption and whether it starts ticked.
struct mean_line_def {
    const char* name;
    const char* caption;
    bool checked;
};
// The position in this table is also the index into value_page_controls::series, so reordering the
// rows changes which line each series entry stands for.
constexpr mean_line_def mean_lines[6] = {
    {"cb_cgx", "常规线", true},       {"cb_twojz", "二期均值", true},  {"cb_threejz", "三期均值", false},
    {"cb_fourjz", "四期均值", false}, {"cb_fivejz", "五期均值", false}, {"cb_tenjz", "十期均值", false},
};

// Numbers a caption in Chinese numerals: prefix 图 with count 3 gives 图一, 图二, 图三. The numeral table
// ends at fifteen, so count must not exceed 15.
QStringList cn_items(const char* prefix, int count)
{
    static const char* const cn[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十",
                                     "十一", "十二", "十三", "十四", "十五"};
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::fromUtf8(prefix) + QString::fromUtf8(cn[i]);
    return out;
}

} // namespace

// Creates the controls in the order they appear in each page's row: first those ahead of the
// period combo, then bar and combo from the table, then the rest. Moving a block therefore moves
// its controls on screen. The signal connections for showing and resizing come last, when every
// control they touch exists.
void Tf_zbpxz::build_value_pages()
{
    // Has to come first, since each control created below is stored through v.
    vpc = new value_page_controls(this);
    value_page_controls& v = *vpc;
    // Inserts in front of the row's last item, which thus stays last while controls pile up left
    // of it in call order. The cast relies on the layout of page_group being a QHBoxLayout.
    const auto add = [this](int p, QWidget* w) {
        auto* l = static_cast<QHBoxLayout*>(page_group(p)->layout());
        l->insertWidget(l->count() - 1, w);
    };
    const auto label = [&](int p, const char* text) { add(p, new QLabel(QString::fromUtf8(text), page_group(p))); };
    const auto button = [&](int p, const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), page_group(p));
        b->setObjectName(QString::fromLatin1(name));
        add(p, b);
        return b;
    };
    // Unlike label, this appends below in the page body instead of in the row of controls.
    const auto body_label = [this](int p, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), sheet(p));
        page_body(p)->addWidget(l);
        return l;
    };

    // Static because show_page walks this table on each tab change, long after this function has
    // returned.
    static const value_page value_pages[] = {
        {pg_jzzs, &value_page_controls::sb_zhzs_h, "sb_zhzs_h", &value_page_controls::cb_jzzsshowqs, "cb_jzzsshowqs",
         &Tf_zbpxz::draw_average_chart, &Tf_zbpxz::draw_average_chart},
        {pg_yszsd, &value_page_controls::sb_yszsd_h, "sb_yszsd_h", &value_page_controls::cb_yszsd, "cb_yszsd",
         &Tf_zbpxz::draw_remainder_chart, &Tf_zbpxz::draw_remainder_chart},
        {pg_tzd, &value_page_controls::sb_tzd_h, "sb_tzd_h", &value_page_controls::cb_tzdqs, "cb_tzdqs", nullptr,
         &Tf_zbpxz::draw_feature_chart},
        {pg_change, &value_page_controls::sb_change_h, "sb_change_h", &value_page_controls::cb_changeqs, "cb_changeqs",
         &Tf_zbpxz::draw_change_chart, &Tf_zbpxz::draw_change_chart},
        {pg_mlsjfbd, &value_page_controls::sb_mlsjfbd_h, "sb_mlsjfbd_h", &value_page_controls::cb_sysjfbdqs,
         "cb_sysjfbdqs", &Tf_zbpxz::b_fbd_gxClick, &Tf_zbpxz::draw_distribution_chart},
        {pg_mlsjtyzsd, &value_page_controls::sb_mlsjtyzsd_h, "sb_mlsjtyzsd_h", &value_page_controls::cb_sysjtyzsdqs,
         "cb_sysjtyzsdqs", &Tf_zbpxz::cb_tyd_zhsChange, &Tf_zbpxz::draw_field_chart},
    };

    // The page texts and controls ahead of the period combo.
    body_label(pg_tzd, "上：奇偶走势；  中：质合走势；  下：大小走势");
    body_label(pg_change, "上:常规图;中:绝对振幅图;下:尾数图");
    for (int i = 0; i < 6; ++i) {
        auto* cb = new QCheckBox(QString::fromUtf8(mean_lines[i].caption), page_group(pg_jzzs));
        cb->setObjectName(QString::fromLatin1(mean_lines[i].name));
        cb->setChecked(mean_lines[i].checked);
        add(pg_jzzs, cb);
        // Stored under the same index as its row in mean_lines.
        v.series[size_t(i)] = cb;
        // clicked reports user clicks only, so a setChecked from code does not draw.
        connect(cb, &QCheckBox::clicked, this, [this] { draw_average_chart(); });
    }
    v.l_zzxs = new QLabel(page_group(pg_tzd));
    v.l_zzxs->setObjectName(QStringLiteral("l_zzxs"));
    add(pg_tzd, v.l_zzxs);
    label(pg_mlsjfbd, "最大值：");
    label(pg_mlsjfbd, "最小值：");
    const auto edit = [&](const char* name, const char* text) {
        auto* e = new QLineEdit(QString::fromLatin1(text), page_group(pg_mlsjfbd));
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(60);
        return e;
    };
    {
        // "最大值：" max, "最小值：" min, in that order.
        auto* l = static_cast<QHBoxLayout*>(page_group(pg_mlsjfbd)->layout());
        // The fixed positions count on the two labels being the first two items of the row.
        // Inserting the maximum at 1 pushes the second label to 2, which leaves 3 for the minimum;
        // any control added ahead of the labels would shift both.
        v.e_fbd_max = edit("e_fbd_max", "35");
        v.e_fbd_min = edit("e_fbd_min", "0");
        l->insertWidget(1, v.e_fbd_max);
        l->insertWidget(3, v.e_fbd_min);
    }
    v.cb_mlsjtyzsd = zbpxz_page::list_combo(page_group(pg_mlsjtyzsd), "cb_mlsjtyzsd", cn_items("田野走势图", 10), 0);
    add(pg_mlsjtyzsd, v.cb_mlsjtyzsd);
    // Connected once the combo is filled, so filling it does not trigger a drawing; the other
    // combos follow the same order.
    connect(v.cb_mlsjtyzsd, &QComboBox::currentIndexChanged, this, [this] { draw_field_chart(); });

    for (const value_page& d : value_pages) {
        auto* sb = new QScrollBar(Qt::Horizontal, sheet(d.page));
        sb->setObjectName(QString::fromLatin1(d.scroll_name));
        // Position 1 puts the bar right after the body's first item and ahead of page texts
        // appended later.
        page_body(d.page)->insertWidget(1, sb);
        v.*d.scroll = sb;
        QComboBox* period = zbpxz_page::list_combo(page_group(d.page), d.period_name, period_items(), 0);
        add(d.page, period);
        v.*d.period = period;
        // The slot holds its own copy of the table row and picks the drawing method from it when
        // the signal arrives.
        connect(period, &QComboBox::currentIndexChanged, this, [this, d] { (this->*d.redraw)(); });
    }

    // The rest after the period combo.
    v.b_adjust_qzfw = button(pg_jzzs, "b_adjust_qzfw", "调至最佳取值范围");
    v.b_dczbz = button(pg_jzzs, "b_dczbz", "导出指标值");
    connect(v.b_adjust_qzfw, &QPushButton::clicked, this, [this] { b_adjust_qzfwClick(); });
    connect(v.b_dczbz, &QPushButton::clicked, this, [this] { b_dczbzClick(); });
    body_label(pg_jzzs, "黑色:常规线    绿色：二期均值    紫色：三期均值    橙色：四期均值    红色:五期均期    蓝色:十期均期   ");
    v.cb_ysstyle = zbpxz_page::list_combo(page_group(pg_yszsd), "cb_ysstyle",
                               {QStringLiteral("除三、除四、除五余数"), QStringLiteral("除六、除七余数"),
                                QStringLiteral("除八、除九余数"), QStringLiteral("除十、除十一余数"),
                                QStringLiteral("除十二、除十三余数"), QStringLiteral("除十四、除十五余数")},
                               0);
    add(pg_yszsd, v.cb_ysstyle);
    connect(v.cb_ysstyle, &QComboBox::currentIndexChanged, this, [this] { draw_remainder_chart(); });
    v.b_fbd_gx = button(pg_mlsjfbd, "b_fbd_gx", "更新");
    connect(v.b_fbd_gx, &QPushButton::clicked, this, [this] { b_fbd_gxClick(); });
    v.cb_fbd_style = zbpxz_page::list_combo(page_group(pg_mlsjfbd), "cb_fbd_style", cn_items("图", 15), 1);
    add(pg_mlsjfbd, v.cb_fbd_style);
    // Takes the same path as the update button, whereas the period combo of this page calls
    // draw_distribution_chart directly.
    connect(v.cb_fbd_style, &QComboBox::currentIndexChanged, this, [this] { b_fbd_gxClick(); });
    label(pg_mlsjtyzsd, "总行数：");
    QStringList rows;
    // Row counts 2 to 10, so the entry at index i stands for i + 2 rows.
    for (int i = 2; i <= 10; ++i)
        rows << QString::number(i);
    v.cb_tyd_zhs = zbpxz_page::list_combo(page_group(pg_mlsjtyzsd), "cb_tyd_zhs", rows, 2);
    add(pg_mlsjtyzsd, v.cb_tyd_zhs);
    connect(v.cb_tyd_zhs, &QComboBox::currentIndexChanged, this, [this] { cb_tyd_zhsChange(); });
    v.b_tyd_modify = button(pg_mlsjtyzsd, "b_tyd_modify", "修改田野图");
    connect(v.b_tyd_modify, &QPushButton::clicked, this, [this] { b_tyd_modifyClick(); });

    // Showing a page draws it; so does a new size of its picture while it is shown.
    const auto show_page = [this](int index) {
        // Compares sheets, not tab numbers, so the order of the tabs does not matter. A tab that
        // is not in the table, or an index without a widget, matches nothing and draws nothing.
        for (const value_page& d : value_pages) {
            if (sheet(d.page) != pc_zbpxz->widget(index))
                continue;
            // The page is drawn first; the bar is then set to the store's cursor as it stands
            // after the drawing.
            if (d.show)
                (this->*d.show)();
            else
                show_tzd(this);
            QScrollBar* sb = vpc->*d.scroll;
            // Keeps the new range and value from being reported as if the user had scrolled, which
            // would set off whatever listens to the bar.
            const QSignalBlocker quiet(sb);
            sb->setPageStep(10);
            // Bar positions are record numbers counted from 1. With no records the range is still
            // 1 to 1 instead of running backwards. The range precedes the value because QScrollBar
            // clamps the value to the range in force.
            sb->setRange(1, std::max(dm.recordcount(), 1));
            sb->setValue(dm.recno());
        }
    };
    connect(pc_zbpxz, &QTabWidget::currentChanged, this, show_page);
    // A hidden page is skipped here because currentChanged draws it once it is chosen. The redraw
    // method is used, not show, so a resize leaves the bar and the page text alone.
    for (const value_page& d : value_pages)
        connect(image(d.page), &platform::image_view::resized, this, [this, d] {
            if (pc_zbpxz->currentWidget() == sheet(d.page) && isVisible())
                (this->*d.redraw)();
        });
}

namespace {

// The text is worked out from qzfrom and qzto on each showing, so a range changed on another page
// is picked up here.
void show_tzd(Tf_zbpxz* w)
{
    w->vpc->l_zzxs->setText(zbpxz_rules::middle_text(w->qzfrom, w->qzto));
    w->draw_feature_chart();
}

} // namespace

// Redraws only when observed_range reports success; otherwise the chart on screen stays as it is.
void Tf_zbpxz::b_adjust_qzfwClick()
{
    if (zbpxz_rules::observed_range(dm, qzfrom, qzto))
        draw_average_chart();
}

void Tf_zbpxz::b_dczbzClick()
{
    // Lives until the function returns, so it spans the dialog, the building of the text and the
    // early return on cancel.
    const cursor_keeper keep(dm);
    const QString chosen = platform::save_file_dialog(QStringLiteral("指标值(*.txt)"), QStringLiteral("导出指标值"), exe_dir);
    if (chosen.isEmpty())
        return;
    // The adjusted name, not the one typed, is what gets written and what the refusal message
    // shows.
    const QString path = export_file_name(chosen);
    if (const platform::save_result r = platform::save_export_text(path, zbpxz_rules::export_values_text(dm)); !r.ok())
        platform::show_write_refusal({QStringLiteral("无法写入文件“") + path + QStringLiteral("”"),
                                      QStringLiteral("导出的指标值没有写入"), QStringLiteral("再导出一次")},
                                     path, r);
}
