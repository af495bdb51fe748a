#pragma once
#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The result viewer of the intersection statistics: the counts of one row once in value order
// and once by count.
class Tf_resultjq : public tform {
    Q_OBJECT
public:
    explicit Tf_resultjq(QWidget* parent = nullptr);

    // Puts the two texts into the memos, sets the caption and shows the viewer modally.
    void show_counts(const QString& caption, const QString& by_value, const QString& by_count);

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* m_resultjq_1;
    QPlainTextEdit* m_resultjq_2;
    QPushButton* Button1;

    void Button1Click();
};

extern Tf_resultjq* f_resultjq;
