/*
 * Forwards each call from a screen to the matching function in one shared table, and does nothing,
 * or returns null or an empty string, while that entry is unset. The table is read anew on each
 * call, so a service filled in or replaced later takes effect at once.
 */
#include "platform/host.h"

namespace platform {

host_services& host()
{
    // Built on the first call, so it can be used during start-up whatever the order of static
    // initialisation.
    static host_services services;
    return services;
}

void open_tab(QWidget* sheet, QWidget* screen, const QString& text)
{
    if (host().open_tab)
        host().open_tab(sheet, screen, text);
}

QWidget* host_sheet(const QString& name) { return host().sheet ? host().sheet(name) : nullptr; }

void set_sheet_caption(QWidget* sheet, const QString& caption)
{
    if (host().set_sheet_caption)
        host().set_sheet_caption(sheet, caption);
}

void hide_sheet(QWidget* sheet)
{
    if (host().hide_sheet)
        host().hide_sheet(sheet);
}

void set_panel_text(int panel, const QString& text)
{
    if (host().set_panel_text)
        host().set_panel_text(panel, text);
}

QString panel_text(int panel) { return host().panel_text ? host().panel_text(panel) : QString(); }

void show_wait_notice(const QString& text)
{
    if (host().show_wait_notice)
        host().show_wait_notice(text);
}

void hide_wait_notice()
{
    if (host().hide_wait_notice)
        host().hide_wait_notice();
}

void enter_draw(int32_t issue, const QString& caption)
{
    if (host().enter_draw)
        host().enter_draw(issue, caption);
}

void history_changed()
{
    if (host().history_changed)
        host().history_changed();
}

} // namespace platform
