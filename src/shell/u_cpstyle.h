#pragma once
#include "shell/form.h"

#include <QString>

// The lottery type dialog.
class Tf_cpstyle : public tform {
    Q_OBJECT
public:
    explicit Tf_cpstyle(QWidget* parent = nullptr);
};

extern Tf_cpstyle* f_cpstyle;

// The lottery type file: exe_dir + "database/cpstyle.txt".
QString cpstyle_file();

// Fills cpstyles, cur_cpstyle and start_cpstyle from the lottery type file. The file is not
// checked: a missing or short file leaves empty names and pools of 0, start type 0.
void load_cpstyles();
// The same from the file's text: the start type, then per type its name line and three numbers.
// A number is read after any blanks and line ends and the rest of its line is skipped; something
// that is not a number reads as 0. A start type outside 0..10 falls back to type 0.
void read_cpstyles(const QString& text);
