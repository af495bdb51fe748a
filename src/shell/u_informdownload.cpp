#include "shell/u_informdownload.h"

Tf_informdownload* f_informdownload = nullptr;

QString notice_openweb;
QString notice_runupdate;
QString notice_text;
QString notice_downloads;

Tf_informdownload::Tf_informdownload(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_informdownload"));
}

// The notice page, its window and the download merge are not built yet: the update fetches
// nothing, no notice is shown and there is nothing to open.
void online_update() {}

void show_notice_window() {}

void open_download_entries() {}
