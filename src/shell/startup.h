#pragma once
#include <QString>
#include <memory>
#include <vector>

class QLockFile;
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

// One program per program folder: two copies editing one draw file would overwrite each other's
// draws. The lock is the file "vazazer.lock" beside database/, held while this object lives.
// Only a running copy keeps a second start out: a lock naming a process that no longer runs on
// this host, or naming none at all (an empty or damaged file), is taken over.
class program_lock {
public:
    explicit program_lock(const QString& program_folder);
    ~program_lock();
    program_lock(const program_lock&) = delete;
    program_lock& operator=(const program_lock&) = delete;

    // Another running copy holds the folder. (A folder where no lock can be made at all, a
    // read-only one, does not stop the program.)
    bool held_elsewhere() const { return held_elsewhere_; }
    // What a second start tells the user: already_running_text for a copy on this host; for a
    // lock of another host, the lock file and that host, and that the file may be deleted when
    // no vazazer runs there (nothing here can tell).
    QString held_text() const;

private:
    QString path_;
    std::unique_ptr<QLockFile> file_;
    bool held_elsewhere_ = false;
    QString other_host_;  // the host named by a lock of another computer
};

inline const QString lock_file_name = QStringLiteral("vazazer.lock");
inline const QString already_running_text = QStringLiteral("vazazer 已经在运行。同一个程序文件夹只能运行一个 vazazer。");

// The whole program after the application object exists: the folder's lock, the forms, the
// main window and the message loop; returns the exit code. A second start on a folder whose
// lock is held shows the lock's held_text and returns 1 before any file is read or written.
int run_program(const startup_options& options = {});

} // namespace shell
