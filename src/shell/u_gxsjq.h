#pragma once
#include "core/draw_entry.h"
#include "core/draw_text.h"
#include "core/u_s_dm.h"
#include "platform/form.h"

#include <QRect>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class canvas;
class string_grid;
} // namespace platform

// Rules of draw maintenance shared by the draw database window and the graphical entry. They
// work on the store they are given, so tests reach them without a window.

// The special numbers a draw of the current type may carry: 1 to blue_max, or only 1 when the
// type draws none.
int32_t special_bound();

// The checks every draw passes before it is stored (pools of the current type, six distinct main
// numbers, put in ascending order). Returns the reason it cannot be stored, or empty.
QString check_draw(draw_numbers& d);
// The same check, telling the user the reason; true when the draw may be stored.
bool draw_passes(draw_numbers& d);

// The draw as the store holds it at its cursor.
draw_numbers draw_at_cursor(const t_s_dm& store);


// Saves the store (sorted, the draw file rewritten once). When the write is refused or fails the
// user has been told; a command that holds a store_undo then has the store back as it was before
// the command, so what the screens show is what is on disk and a later save cannot write a
// half-done change over the history.
bool commit_store(t_s_dm& store);
// Deletes the current record the same way.
bool delete_and_commit(t_s_dm& store);

// The draws of a file that 追加导入 adds: those whose issue is neither stored nor met earlier in
// the file, in file order. The stored issues are looked up in a set of their own, so the answer
// does not depend on the order of the file or of the store.
std::vector<draw_numbers> draws_to_append(const t_s_dm& store, const std::vector<draw_numbers>& read);

// Replaces every stored draw with `draws` in memory, without saving.
void replace_draws(t_s_dm& store, const std::vector<draw_numbers>& draws);

// The export text of the whole store, one line per draw in store order.
QString export_text(const t_s_dm& store, bool with_blue);

// What a masked edit holds, each empty position read as a blank: a blank inside a number is
// then seen and refused by the conversion instead of being dropped ("2009 01" is not 200901).
QString masked_text(const QLineEdit* edit);

// The draw database window: lists every stored draw and adds, modifies, deletes, clears, imports
// and exports them. Every change is on disk before the command returns.
class Tf_gxsjq : public tform {
    Q_OBJECT
public:
    explicit Tf_gxsjq(QWidget* parent = nullptr);

    static constexpr int client_width = 792;
    static constexpr int client_height = 550;

    platform::string_grid* sg_sjk;
    QPushButton* b_modify;
    QPushButton* b_delete;
    QPushButton* Button4;      // 清空
    QPushButton* b_adddr;      // 追加导入
    QPushButton* b_overlapdr;  // 覆盖导入
    QPushButton* b_dc;         // 导出
    QPushButton* Button1;      // 在线更新
    QGroupBox* GroupBox1;      // 数据添加
    QLabel* l_qs;
    QLabel* l_zh;
    QLabel* l_spec;
    QLineEdit* e_qs;
    QLineEdit* e_zh;
    QLineEdit* e_spec;
    QPushButton* Button2;  // 添加
    QPushButton* Button3;  // 图形化添加

    // Rebuilds the grid from dm; the store's cursor is left where it was.
    void refresh_grid();

    void Button2Click();
    void Button3Click();
    void b_modifyClick();
    void b_deleteClick();
    void Button4Click();
    // 追加导入 and 覆盖导入 both land here; the button clicked tells them apart.
    void b_adddrClick(QObject* sender);
    void b_dcClick();
    void Button1Click();
    void sg_sjkDrawCell(platform::canvas& c, int col, int row, const QRect& rect, unsigned state);

protected:
    void FormShow() override;

private:
    // The draw of the grid's current row, or 0 when the header (or nothing) is current.
    int32_t selected_row() const;
    // The bodies of 修改 and of the two imports, run as one command of the store (save_change):
    // true when the store was saved.
    bool modify_selected();
    bool import_draws(bool overwrite);
};

extern Tf_gxsjq* f_gxsjq;
