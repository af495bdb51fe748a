#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The desktop shell: web pages in the default browser, files in their default program, and
// other programs started on their own. Nothing here goes through a command line, so no text
// of a file or a page can turn into a command.

// Opens an http or https address; anything else (file:, mailto:, a bare path…) is refused.
bool shell_open_url(const QString& url);
// Opens an existing local file with the program the desktop associates with it.
bool shell_open_file(const QString& path);
// The full path of the first of `names` found as an executable in an absolute folder of PATH;
// empty when none is.
QString find_program(const QStringList& names);
// Starts `program` detached with `args` passed as they are, one argument each.
bool start_program(const QString& program, const QStringList& args = {});

// The text editors looked for on PATH, in this order (工具 → 记事本 starts the first one found).
const QStringList& text_editors();
// Web browsers, tried before the text editors for a page.
const QStringList& web_browsers();

// Shows a file the program keeps for the user to read (a report it has just written, the help
// page): with the desktop's program for it; when the desktop has none, with the first of
// `programs` on PATH that starts, the file its one argument; when nothing opens it, one message
// tells the user where the file is. True when a program took it. xdg-open's answer comes when it
// exits: the file is then handed on or told from the event loop, and true means handed to it.
bool show_file(const QString& path, const QStringList& programs = text_editors());

// For tests: while a hook is set, the calls above that would open or start something call it
// instead, with kind "url" (the address), "file" (the absolute path) or "program" (the program
// followed by each argument, separated by single blanks), and return what it returns.
// Refused addresses and missing files never reach the hook. nullptr restores the desktop.
void set_shell_hook(std::function<bool(const QString& kind, const QString& target)> hook);

} // namespace platform
