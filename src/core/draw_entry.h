#pragma once
#include "core/draw_text.h"
#include "core/store_command.h"
#include "core/u_s_dm.h"

#include <cstdint>
#include <functional>
#include <optional>

// Storing one draw typed or picked by the user: the one routine behind 添加 in the draw database
// window and in the graphical draw entry.

// Appends `d` (fields 0 to 7; the working fields of the fresh record cleared) without saving.
void append_draw(t_s_dm& store, const draw_numbers& d);
// Writes fields 0 to 7 of the current record (edit state); the other fields keep their values.
void overwrite_draw(t_s_dm& store, const draw_numbers& d);

// How 添加 treats an issue that is stored already: refused ("数据库中已经存在此期的记录"), or
// the stored draw is written over (the graphical entry opened to modify).
enum class on_stored_issue : uint8_t { refuse, overwrite };

// 添加 as one command of the store (save_change): the draw file is checked first (a refusal comes
// before anything else is asked), then `typed` reads the draw the user gave (telling him what is
// wrong and giving nothing when it cannot be read), which is checked against the pools (main
// numbers 1 to `red_max`, special numbers 1 to `special_max`; the main numbers put in ascending
// order), looked up by issue, appended or written over the stored one, and saved. A draw that
// fails its check, an issue stored already, and a refused or failed save are told, and the store
// is then as it was.
enum class add_outcome : uint8_t { saved, stored_already, not_saved };
add_outcome add_draw(t_s_dm& store, const std::function<std::optional<draw_numbers>()>& typed, on_stored_issue stored,
              int32_t red_max, int32_t special_max);
