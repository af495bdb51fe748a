#pragma once
#include "core/shared_state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// The online notice: one text page, fetched at start-up and on demand for the built-in lottery
// type, carrying a notice for the user, download addresses, the newest program version and the
// latest draws. The page is GBK text.

// This program's version: it names the page's version-specific sections and is compared with the
// version the page announces.
constexpr int32_t app_version = 22;

// What the last fetched notice page said; empty until an update reached the page (the notice
// window also fills the last two from the stored notice).
extern QString notice_openweb;    // "是": the shut-down opens every download address
extern QString notice_runupdate;  // kept in the settings, read by nothing
extern QString notice_text;
extern QString notice_downloads;  // download addresses, each followed by "$"

// The settings value holding the page's address. Empty (as shipped) means there is no online
// update at all: no request is ever made.
inline const QString notice_url_setting = QStringLiteral("notice_url");
// How long a request may take before it is given up, so start-up never hangs on a dead server.
constexpr int notice_default_timeout_ms = 10000;
extern int notice_timeout_ms;

// Whether the settings name a notice page address at all.
bool online_update_configured();

// Fetches the notice page and appends the draws it lists (built-in type only). Every failure is
// silent and changes nothing. It blocks: callers show the wait window first; it hides the wait
// window once the page is in, before the update shows anything.
void online_update();

// The text between the first `name` + ":" and the first ":" + `name` of the page, decoded; empty
// when either marker is missing or the closing one does not follow the opening one.
QString read_tag_section(const QByteArray& page, const QString& name);
// The four characters after the first "新版本号:" as a decimal number (leading blanks allowed);
// 0 when missing or not a number.
int32_t read_announced_version(const QByteArray& page);

// Writes inform, newbbh, readieonrun and downloadie from the notice strings, in one write; a
// settings file that does not take them is told (the notice then lasts for this run).
void save_notice_settings(int32_t announced_version);

// Appends to `store` every draw listed in `entries` (the page after "中奖数据") that it lacks,
// and posts once. Entries up to the newest stored draw are skipped in one step when the
// first entry is stored; an entry that is not a sound draw of the current pools is passed over.
// Returns the number of draws appended; 0, with the store as it was before (cursor and all),
// when the save was refused or failed. The refusal names the page's draws that stay out by
// issue, and `not_saved` then gets the same in a sentence for the corner notice.
int merge_online_draws(const QByteArray& entries, t_s_dm& store = dm, QString* not_saved = nullptr);

// Hands every entry of notice_downloads that is a web address to the desktop's browser.
void open_download_entries();
