#pragma once
#include "shell/form.h"

#include <QString>

// The notice window of the online update.
class Tf_informdownload : public tform {
    Q_OBJECT
public:
    explicit Tf_informdownload(QWidget* parent = nullptr);
};

extern Tf_informdownload* f_informdownload;

// What the last fetched notice page said; empty until an update reached the page.
extern QString notice_openweb;    // "是": the shut-down opens every download address
extern QString notice_runupdate;
extern QString notice_text;
extern QString notice_downloads;  // download addresses, each followed by "$"

// Fetches the notice page and appends the draws it lists (built-in type only). Every failure is
// silent. Callers show the wait window first: it blocks.
void online_update();
// Shows the notice window at the bottom right of the screen (start-up shows it every time).
void show_notice_window();
// Hands every download address of the last notice to the desktop.
void open_download_entries();
