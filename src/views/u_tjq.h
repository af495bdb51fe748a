#pragma once
#include "platform/form.h"
#include "platform/shared_items.h"
#include "views/tjq_rules.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace platform {
class image_view;
}

// The statistics area: over a range of draws, how often each number was drawn and how long it
// has been out, as a bar chart in three orders; the current cold, warm and hot numbers with their
// settings; and the item statistics of the two further tabs.
class Tf_tjq : public tform {
    Q_OBJECT
public:
    explicit Tf_tjq(QWidget* parent = nullptr);

    // ---- range bar ----
    QGroupBox* gb_range = nullptr;
    QRadioButton *rb_fxtj_nearqs = nullptr, *rb_fxtj_self = nullptr;
    QComboBox *combo_fxtj_nearqs = nullptr, *cb_fxtj_from = nullptr, *cb_fxtj_to = nullptr;
    QScrollBar* sb_fxtj = nullptr;
    QLabel* l_tjq = nullptr;
    QPushButton* b_kstj = nullptr;
    // ---- pages ----
    QTabWidget* PageControl2 = nullptr;
    QWidget *ts_jzd = nullptr, *ts_fxtj1 = nullptr, *ts_fxtj2 = nullptr;
    platform::image_view* i_hmtjjzd = nullptr;
    QCheckBox *cb_appcs = nullptr, *cb_conccs = nullptr;
    QRadioButton *rb_hhtj = nullptr, *rb_lhtj = nullptr, *rb_ahm = nullptr, *rb_aappcs = nullptr, *rb_aconccs = nullptr;
    QPushButton *b_coldhotset = nullptr, *b_f_coldhotset = nullptr;
    QLabel *l_coldhot = nullptr, *l_f_coldhot = nullptr;
    QComboBox *cb_ys = nullptr, *cb_blueys = nullptr;

    // ---- statistics of the last run ----
    tjq_stat_arrays stats;
    tjq_stats &red_stats = stats.red, &red_stats_by_cs = stats.red_by_cs, &red_stats_by_yl = stats.red_by_yl,
              &blue_stats = stats.blue, &blue_stats_by_cs = stats.blue_by_cs, &blue_stats_by_yl = stats.blue_by_yl;
    bool stats_done = false;

    // The label, bar or edit of the item statistics named `name` (nullptr for none).
    QWidget* item_widget(const QString& name) const { return items_.value(name); }

    // ---- handlers ----
    void b_kstjClick();
    void rb_hhtjClick() { draw_hmtj_jzd(); }
    void ts_jzdShow();
    void b_coldhotsetClick() { coldhot_edit(false); }
    void b_f_coldhotsetClick() { coldhot_edit(true); }
    void rb_fxtj_nearqsClick();
    void combo_fxtj_nearqsChange();
    void sb_fxtjChange();
    void rb_fxtj_selfClick();
    void cb_fxtj_fromChange() { range_ends_changed(); }
    void cb_fxtj_toChange() { range_ends_changed(); }

    void draw_hmtj_jzd();
    void show_coldhot();
    void calc_fxtj();

    // The draws or the lottery type changed: the issue lists hold the store's issues again and
    // the figures are counted anew from the store and the current pools, as a fresh showing
    // would, with the user's 近 N, range mode, chart options and range ends (those still
    // stored) kept. Nothing happens before the first showing, which does all of it. The cursor
    // is left where it was.
    void history_changed();

protected:
    void FormShow() override;
    // Back in front after the draws changed elsewhere (a prediction row put or cleared from
    // another screen): counted anew, as history_changed does.
    void showEvent(QShowEvent* e) override;

private:
    void build_range_bar();
    void build_chart_page();
    void build_item_pages();
    tjq_range_request range_request() const;
    // The issue the cold/hot lists are taken at: the last draw's, or the one in 'to'.
    int32_t range_end_issue();
    void coldhot_edit(bool special);
    void range_ends_changed();
    void set_range_length_text();
    // Both issue lists anew from the store: `from` and `to` stay chosen where the store still
    // lists them, else the defaults (the 100th draw from the end, the last draw).
    void fill_issue_lists(const QString& from, const QString& to);
    // Whether both range ends still stand where fill_issue_lists puts them by default.
    bool range_ends_are_defaults() const;
    // The scroll bar's range follows the history; the N in the combo stays as chosen.
    void fit_scroll_bar();

    QHash<QString, QWidget*> items_;
    // The one list of issues both range ends choose from.
    platform::shared_items issues_{this};
    // The store's change count when the figures were last counted.
    uint64_t counted_changes_ = 0;
};

extern Tf_tjq* f_tjq;
