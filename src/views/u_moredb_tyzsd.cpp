// The field chart page of the more-charts window: loading (or creating) the chosen template,
// drawing the chart through the shared chart frame, and editing the template in the matrix dialog.
#include "core/formatting.h"
#include "core/shared_state.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/image_view.h"
#include "platform/write_refusal.h"
#include "views/moredb_guard.h"
#include "views/u_jzset.h"
#include "views/u_moredb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

void Tf_moredb::bind_tyzsd_page()
{
    connect(cb_tyzsd_style, &QComboBox::currentIndexChanged, this,
            [this] { platform::run_command([this] { cb_tyzsd_styleChange(); }); });
    connect(cb_tyzsd_wh, &QCheckBox::clicked, this, [this] { platform::run_command([this] { cb_tyzsd_whClick(); }); });
    connect(b_tyzsd_modify, &QPushButton::clicked, this, [this] { platform::run_command([this] { b_tyzsd_modifyClick(); }); });
}

QString Tf_moredb::tyzsd_file() const
{
    return exe_dir + QStringLiteral("save/mb_tyd") + QString::number(std::max(0, cb_tyzsd_style->currentIndex())) +
           QStringLiteral(".jz");
}

void Tf_moredb::cb_tyzsd_styleChange()
{
    tyzsd_grid->reset();
    const QString path = tyzsd_file();
    const QString item = cb_tyzsd_style->currentText();
    field_template t = field_default(item);
    QString text;
    const platform::read_status read = platform::file_store(path, platform::file_kind::own).read_text(text);
    if (read.is_missing()) {
        QDir(exe_dir).mkpath(QStringLiteral("save"));
        const platform::save_result saved = platform::file_store(path, platform::file_kind::own).save_text(field_file_text(t));
        if (!saved.ok())
            platform::show_write_refusal({QStringLiteral("无法创建文件“") + path + QStringLiteral("”"),
                                          QStringLiteral("默认的模板没有保存，这次先按默认的模板显示"),
                                          QStringLiteral("重新选择这个模板"), QStringLiteral("这个文件没有创建")},
                                         path, saved);
    } else {
        const std::optional<jz_matrix> m = read.ok() ? parse_jz_text(text) : std::nullopt;
        if (m) {
            t = field_from_matrix(*m);
        } else if (read.is_unreadable()) {
            // Not written over while it cannot be read: 修改 is refused for it. Told once, not
            // again at every showing nor after the refusal.
            if (read.newly)
                platform::show_message(platform::unreadable_file_text(path, read.reason));
        } else {
            // The chart goes on with the default; the user's file stays as it is for him to mend.
            platform::show_message(field_file_message(path));
        }
    }
    field_matrix = t.matrix;
    tyzsd_lookup = build_field_lookup(t);
    e_tyzsd_qm->setText(t.name);
    {
        const QSignalBlocker bc(cb_tyzsd_jz_c), br(cb_tyzsd_jz_r);
        platform::set_value(cb_tyzsd_jz_c, QString::number(t.cols));
        platform::set_value(cb_tyzsd_jz_r, QString::number(t.rows));
    }
    const chart_page& p = charts_[2];
    p.grid->scrollx = 1;
    draw_tyzsd();
    set_bars(p);
}

void Tf_moredb::draw_tyzsd()
{
    field_template t;
    t.cols = std::clamp(platform::str_to_int_def(cb_tyzsd_jz_c->currentText(), 6), 1, jz_max_side);
    t.rows = std::clamp(platform::str_to_int_def(cb_tyzsd_jz_r->currentText(), 6), 1, jz_max_side);
    t.matrix = field_matrix;
    const bool tail = cb_tyzsd_wh->isChecked();
    draw_on(charts_[2], field_layout(t, tail), field_marks(t, tyzsd_lookup, tail));
}

void Tf_moredb::b_tyzsd_refreshClick() { draw_tyzsd(); }
void Tf_moredb::cb_tyzsd_whClick() { draw_tyzsd(); }

void Tf_moredb::b_tyzsd_modifyClick()
{
    // A template found unreadable is read again first; read now, the chart shows it and the
    // dialog is not opened on the default the file no longer matched.
    if (!platform::read_again_before_save(tyzsd_file(), [this] { cb_tyzsd_styleChange(); }))
        return;
    if (!f_jzset)
        f_jzset = new Tf_jzset;  // the start-up creates it; a window opened alone makes its own
    Tf_jzset& d = *f_jzset;
    const int32_t cols = platform::str_to_int_def(cb_tyzsd_jz_c->currentText(), 6);
    const int32_t rows = platform::str_to_int_def(cb_tyzsd_jz_r->currentText(), 6);
    platform::set_value(d.cb_jz_c, cb_tyzsd_jz_c->currentText());
    platform::set_value(d.cb_jz_r, cb_tyzsd_jz_r->currentText());
    d.e_qm->setText(e_tyzsd_qm->text());
    for (int32_t c = 0; c < cols; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t v = field_matrix[size_t(c * 10 + r)];
            platform::set_value(d.box(c, r), v == field_empty ? QStringLiteral("空") : inttostr2(v));
        }
    // The dialog closes with OK only with a size and boxes it can read.
    int32_t c = 0, r = 0;
    if (platform::show_modal(d) && d.size_of(c, r)) {
        platform::set_value(cb_tyzsd_jz_c, QString::number(c));
        platform::set_value(cb_tyzsd_jz_r, QString::number(r));
        e_tyzsd_qm->setText(d.e_qm->text());
        QDir(exe_dir).mkpath(QStringLiteral("save"));
        const platform::save_result saved = platform::file_store(tyzsd_file(), platform::file_kind::own)
                                                .save_text(jz_file_text(d.e_qm->text(), c, r, d.cell_texts(c, r)));
        if (!saved.ok())
            platform::show_write_refusal({QStringLiteral("无法写入文件“") + tyzsd_file() + QStringLiteral("”"),
                                          QStringLiteral("模板的修改没有保存"), QStringLiteral("再修改一次")},
                                         tyzsd_file(), saved);
    }
    cb_tyzsd_styleChange();
}
