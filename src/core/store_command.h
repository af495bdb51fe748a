#pragma once
#include "core/u_s_dm.h"

#include <utility>

// The one way a command changes the history and saves it. The file is checked first
// (t_s_dm::check_writable: read again when it is readable again or was changed by another
// program, refused while it cannot be read), then `change` runs under the command's undo record
// (store_undo), so a refused or failed save, or an error passing out, leaves the store as it was
// before the command, cursor and all, and no command has to remember to take the record. `change`
// ends in post or del and says whether the save happened; its answer is the answer.
template <class Change>
bool save_change(t_s_dm& store, Change&& change)
{
    const store_undo undo(store);
    if (!store.check_writable())
        return false;
    return std::forward<Change>(change)();
}
