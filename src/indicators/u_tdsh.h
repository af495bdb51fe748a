#pragma once
#include "indicators/tdsh_backtest.h"
#include "platform/form.h"
#include "platform/shared_items.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace platform {
class canvas;
class string_grid;
}

// The kill-number and fixed-number page: five tabs, each with a scheme store, a back-test of the
// chosen scheme over the history, its result grid and the settings the run reads.
class Tf_tdsh : public tform {
    Q_OBJECT
public:
    explicit Tf_tdsh(QWidget* parent = nullptr);

    // Reads the scheme formula files of the current type into the scheme stores and the editors.
    void load_scheme_files();

    // The controls of one tab; each is named after the tab ("cb_hmsh_qsq", "sg_hmsh" …).
    struct sheet_controls {
        QWidget* sheet = nullptr;
        QGroupBox* box = nullptr;
        QComboBox* qsq = nullptr;   // start issue
        QComboBox* gsgs = nullptr;  // formula count K
        QComboBox* shgs = nullptr;  // formula number the editor shows
        QComboBox* fa = nullptr;    // scheme
        QComboBox* lbxs = nullptr;  // list display; none on 特别码提胆
        QLineEdit* editor = nullptr;
        QPushButton* aid = nullptr;
        QPushButton* start = nullptr;  // "开始分析", or "载入自定义杀号" on 自定义杀号
        QPushButton* save = nullptr;
        QPushButton* more = nullptr;   // "更多操作"; none on 特别码提胆
        QPushButton* jq = nullptr;     // "交集统计"; none on 特别码提胆
        platform::string_grid* grid = nullptr;
        QProgressBar* pb = nullptr;
        QPlainTextEdit* memo = nullptr;
    };
    sheet_controls& controls(tdsh_kind kind) { return sheets_[size_t(kind)]; }

    // The back-tests.
    void analyse(tdsh_kind kind);
    void analyse_hmsh() { analyse(tdsh_kind::hmsh); }
    void analyse_lmsh() { analyse(tdsh_kind::lmsh); }
    void analyse_hmtd() { analyse(tdsh_kind::hmtd); }
    void analyse_fqtd() { analyse(tdsh_kind::fqtd); }
    void analyse_selfsh() { analyse(tdsh_kind::selfsh); }

    // The handlers every tab shares.
    void number_changed(tdsh_kind kind);  // cb_hmsh_shgsChange …
    void scheme_changed(tdsh_kind kind);  // cb_hmsh_faChange, the list-display changes
    void count_changed(tdsh_kind kind);   // cb_hmsh_gsgsChange …
    void aid_clicked(tdsh_kind kind);     // Button2Click …
    void save_clicked(tdsh_kind kind);    // b_hmsh_saveClick …
    void jq_clicked(tdsh_kind kind);      // b_hmsh_jqClick …
    void grid_pressed(tdsh_kind kind, int col, int row);  // sg_hmshMouseDown …
    void b_selfsh_loadClick();

    // 特别码提胆's launchers of the formula search and the scheme optimiser.
    void b_fqtd_gsssClick();
    void b_fqtd_rebuildfaClick();

    // The loaded self-defined kill scheme file.
    QString selfsh_zb;
    int32_t selfsh_qzfrom = 0;
    int32_t selfsh_qzto = 0;
    QString selfsh_file;

    QTabWidget* pc_tdsh;
    QMenu* pm;
    QLineEdit* e_selfsh_zb;
    QLineEdit* e_qzfrom;
    QLineEdit* e_qzto;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_sheet(tdsh_kind kind);
    void layout_sheet(tdsh_kind kind);
    void paint_cell(tdsh_kind kind, platform::canvas& c, int col, int row, const QRect& rect, unsigned state);
    void fill_grid(tdsh_kind kind, const tdsh_table& t);
    // Typed numbers of a tab's combos: the platform error for a text that is no number, nothing
    // (and the user told the range) for one outside 1..P.
    std::optional<int32_t> typed_in_range(QComboBox* combo, const QString& label, int32_t hi);
    std::optional<int32_t> formula_count(tdsh_kind kind);
    std::optional<int32_t> formula_number(tdsh_kind kind);
    int32_t scheme_of(tdsh_kind kind);
    void show_formula(tdsh_kind kind, int32_t n);

    std::array<sheet_controls, tdsh_kind_count> sheets_;
    platform::shared_items start_issues_{this};  // what every tab's 起始期 lists
};

extern Tf_tdsh* f_tdsh;
