#pragma once
#include "platform/form.h"

class QTabWidget;
class QTextBrowser;

// The help glossary: terms, instructions and hints on three read-only pages. It is kept for the
// program's run; the help menu opens the help files instead.
class Tf_help : public tform {
    Q_OBJECT
public:
    explicit Tf_help(QWidget* parent = nullptr);

    static constexpr int client_width = 946;
    static constexpr int client_height = 586;
    QTabWidget* pc_help;
    QTextBrowser* re_terms;  // 常用术语
    QTextBrowser* re_usage;  // 使用说明
    QTextBrowser* re_hints;  // 理解提示
};

extern Tf_help* f_help;
