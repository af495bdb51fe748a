#pragma once
#include <QString>
#include <vector>

class QWidget;

// The start-up sequence as a routine of its own, so tests can run it on a program folder of
// their own without the event loop.
namespace shell {

struct startup_options {
    QString program_folder;  // empty: the folder of the program file
    bool splash = true;      // the splash window while the forms are created
};

// Shows the splash, creates every form in the start-up order (each constructor being its
// create handler; that of f_main does the loading) and frees the splash. The main window is
// not shown yet: showing it runs its show handler.
void create_forms(const startup_options& options = {});

// The forms of the last create_forms, in the order they were created.
const std::vector<QWidget*>& created_forms();

// Deletes every form, the last created first, and clears the form variables.
void free_forms();

// The program folder the start-up uses when none is given, with its trailing '/'.
QString default_program_folder();

} // namespace shell
