#pragma once
#include <QString>

// The failures of the file layer in words, and what a crash leaves of its saves.
namespace platform {

// The operating system's reason for a failed file operation (an errno value), in Chinese; every
// reason save_file returns is one of these.
QString os_error_text(int error_number);

// Removes what saves cut off by a crash left in a folder: only files named as save_file names
// its temporary files (the target's name, or as much of its start as the folder's longest name
// leaves room for, then ".vazazer-save-" and eight hex digits). Returns how many.
int remove_leftover_saves(const QString& folder);

// For tests: every save_file from now on fails at its write as the operating system would with
// this errno, the old file staying as it was; 0 ends it.
void simulate_write_error(int error_number);

} // namespace platform
