#pragma once
#include "platform/form.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The settings tab: read-only explanations of the zone split of the current main pool and of
// the class names behind the pattern values. It edits nothing.
class Tf_set : public tform {
    Q_OBJECT
public:
    explicit Tf_set(QWidget* parent = nullptr);

    QTabWidget* pc_set;
    QWidget* ts_fqsm;      // 分区说明
    QPlainTextEdit* Memo1;
    QPushButton* Button1;  // 刷新
    QWidget* TabSheet1;    // 形态取值说明
    QPlainTextEdit* m_xtsm;

    void ts_fqsmShow();
    void TabSheet1Show();
    void Button1Click() { ts_fqsmShow(); }

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern Tf_set* f_set;

// Shown between the characters of each zone of 分区说明 so that a line wraps only between
// zones; it takes no room and is no break.
constexpr QChar word_joiner = QChar(0x2060);

// The lines the two pages show, for the pool and tables in force (分区说明 with word joiners).
QStringList zone_listing_lines();
QStringList pattern_listing_lines();
