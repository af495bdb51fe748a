#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// What the window hosting the screens offers the screens of the analysis subsystems: they never
// include the shell, which knows every form, so the shell fills this table when the main window
// is created. Every service does nothing while it is unset (a screen tested on its own).
namespace platform {

struct host_services {
    // Shows `screen` (null: the caller docks its screen itself), brings `sheet` out of hiding,
    // activates it and puts `text` into status panel 0.
    std::function<void(QWidget* sheet, QWidget* screen, const QString& text)> open_tab;
    // The main window's sheet of that object name ("ts_zbpxz" …), or null.
    std::function<QWidget*(const QString& name)> sheet;
    std::function<void(QWidget* sheet, const QString& caption)> set_sheet_caption;
    // Hides the sheet's tab; the count of open tabs stays (a screen closing its own sheet).
    std::function<void(QWidget* sheet)> hide_sheet;
    // Status panel `panel` (0 or 1), painted at once for runs that block.
    std::function<void(int panel, const QString& text)> set_panel_text;
    std::function<QString(int panel)> panel_text;
    // The wait window: shown and painted before the caller blocks, hidden when done.
    std::function<void(const QString& text)> show_wait_notice;
    std::function<void()> hide_wait_notice;
    // The graphical draw entry for the draw of `issue` (added, or overwritten when stored), its
    // issue box hidden and preset, under `caption`; modal. It saves the draw file itself.
    std::function<void(int32_t issue, const QString& caption)> enter_draw;
    // The draw history changed under the windows (read again from its file, or the prediction
    // row written or removed): every open window counts from the store anew.
    std::function<void()> history_changed;
};

host_services& host();

void open_tab(QWidget* sheet, QWidget* screen, const QString& text);
QWidget* host_sheet(const QString& name);
void set_sheet_caption(QWidget* sheet, const QString& caption);
void hide_sheet(QWidget* sheet);
void set_panel_text(int panel, const QString& text);
QString panel_text(int panel);
void show_wait_notice(const QString& text);
void hide_wait_notice();
void enter_draw(int32_t issue, const QString& caption);
void history_changed();

} // namespace platform
