#pragma once
#include <QString>
#include <vector>

// The failures of the file layer in words, and what a crash leaves of its saves.
namespace platform {

// The operating system's reason for a failed file operation (an errno value), in Chinese; every
// reason save_file returns is one of these.
QString os_error_text(int error_number);

// Removes what saves cut off by a crash left in a folder: only files named as save_file names
// its temporary files ("<target>.vazazer-save-" and eight hex digits). Returns how many.
int remove_leftover_saves(const QString& folder);

// Whether save_file may replace a file of this mode, owner and group for a process of this
// effective user and these groups, judged by the mode bits as the system judges a user's write:
// the owner's bits for the owner, else the group's for a member, else the others'. The superuser
// would pass every check, so for it a file is read-only only when nobody may write it (0444):
// the read-only mark a user set by hand holds for root as well.
bool mode_lets_replace(unsigned mode, unsigned file_uid, unsigned file_gid, unsigned uid,
                       const std::vector<unsigned>& gids);

// For tests: every save_file from now on fails at its write as the operating system would with
// this errno, the old file staying as it was; 0 ends it.
void simulate_write_error(int error_number);

} // namespace platform
