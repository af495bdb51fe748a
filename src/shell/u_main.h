#pragma once
#include <QDeadlineTimer>
#include <QMainWindow>

#include <cstdint>
#include <initializer_list>

class QAction;
class QLabel;
class QTabWidget;
class tform;

// The main window: the main menu, the page control whose sheets hold the docked screens, and
// the status bar whose panel 0 carries the name of the tab last opened and the texts of long runs.
class Tf_main : public QMainWindow {
    Q_OBJECT
public:
    // The create handler: loads the types, the draw store, the pictures, the zones and the
    // cold/hot settings. `program_folder` is the folder of the program file when empty.
    explicit Tf_main(const QString& program_folder = QString());
    ~Tf_main() override;

    QTabWidget* pagecontrol1;
    // The sheets in their initial order.
    QWidget* ts_tjq;
    QWidget* ts_zh;
    QWidget* ts_fxd;
    QWidget* ts_moredb;
    QWidget* ts_zbpx;
    QWidget* ts_zbpxz;
    QWidget* ts_tdsh;
    QWidget* ts_set;
    static constexpr int sheet_count = 8;

    QStatusBar* StatusBar1;

    QAction* n_zh;
    QAction* n_fxd;
    QAction* n_moredb;
    QAction* n_bluefxd;
    QAction* n_tjq;
    QAction* n_zbpx;
    QAction* n_tdsh;
    QAction* n_set;
    QAction* n_cpstyle;
    QAction* n_gxsjq;
    QAction* n_jsq;
    QAction* n_jsb;
    QAction* n_help;
    QAction* n_exit;

    // Where the next tab that comes out of hiding is put: it grows when open_tab shows a hidden
    // sheet, shrinks when the user closes a tab, and is not kept equal to the number of visible
    // tabs (a screen may hide its own sheet).
    uint8_t open_tabs = 0;

    // Shows `screen` (a closed one rebuilds), brings its sheet out of hiding at position
    // open_tabs - 1 among all sheets, activates the sheet and puts `text` into panel 0. `screen`
    // may be null for callers that dock their screen themselves.
    void open_tab(QWidget* sheet, QWidget* screen, const QString& text);
    // Closes those of `screens` that are open, in order, hides every sheet, open_tabs = 0.
    void hide_all_tabs(std::initializer_list<tform*> screens);

    // The active sheet, or null when no tab is visible.
    QWidget* active_sheet() const;
    bool sheet_visible(const QWidget* sheet) const;
    // Position of the sheet among all sheets, hidden ones included.
    int sheet_position(const QWidget* sheet) const;
    QString sheet_caption(const QWidget* sheet) const;
    void set_sheet_caption(QWidget* sheet, const QString& caption);
    // The sheets whose tabs show, left to right.
    QList<QWidget*> visible_sheets() const;

    // Status bar panels 0 and 1; a written text is painted at once, for runs that block.
    QString panel_text(int panel) const;
    void set_panel_text(int panel, const QString& text);

    void n_zhClick();
    void n_fxdClick();
    void n_moredbClick();
    void n_bluefxdClick();
    void n_tjqClick();
    void n_zbpxClick();
    void n_tdshClick();
    void n_setClick();
    void n_cpstyleClick();
    void n_gxsjqClick();
    void n_jsqClick();
    void n_jsbClick();
    void n_helpClick();
    void n_exitClick();

    // A double click on the tab row closes the active tab; its screen stays open.
    void pagecontrol1DoubleClick();
    // The user selected a tab: panel 0 shows its caption.
    void pagecontrol1Change(int index);

    void FormShow();
    void FormClose();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // Brings the window back inside the available area of its screen: no larger than it, frame
    // included (a common frame where the window manager has not told it yet), and the title bar
    // not above its top. Run when the window comes back from another state than maximised.
    void fit_on_screen();
    // Puts the window that left the maximised state where a restored window belongs: the
    // available area less the frame (platform::restored_client_rect). True when it already
    // stood there.
    bool place_restored();

private:
    void build_window();
    // Lets the screens of the analysis subsystems reach the tabs, the status bar and the wait
    // window without knowing this window.
    void offer_host_services();
    void FormCreate(const QString& program_folder);
    // Run after every change of the draws made through the program and after a type switch:
    // the shared cold/hot lists describe the current store again, and the screens that stay
    // open across the change count it anew.
    void history_changed();

    QLabel* panels_[2];
    int quiet_ = 0;  // page changes the program makes itself are not the user's selections
    bool shown_ = false;
    bool closed_ = false;
    // Until when the window manager's moves and resizes of a window that left the maximised
    // state are followed by place_restored; expired once the window stands in its place.
    QDeadlineTimer placing_restored_;
};

extern Tf_main* f_main;

// The program folder as the data paths need it: `folder` with one trailing '/'.
QString program_folder_path(const QString& folder);
