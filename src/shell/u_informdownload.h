#pragma once
#include "platform/form.h"
#include "shell/online_update.h"

#include <cstdint>

class QPushButton;
class QTimer;

// The notice window: a small borderless strip in the bottom right corner of the screen that
// shows the online notice for about eight seconds. A click closes it and opens the download
// addresses of the notice.
class Tf_informdownload : public tform {
    Q_OBJECT
public:
    explicit Tf_informdownload(QWidget* parent = nullptr);

    static constexpr int border_width = 2;
    static constexpr int button_width = 201;
    static constexpr uint32_t life_ms = 8000;

    QPushButton* Button1;  // fills the window and carries the notice, word-wrapped
    QTimer* Timer1;        // 1000 ms, running from creation on

    // Where the showing time and the timer read the clock (tests drive it by hand).
    uint32_t (*tick_source)() = nullptr;

    // Takes the notice to show (the stored one when the stored notice announces a newer
    // version), sizes the window to it and puts it in the corner. Runs again on every showing.
    void FormShow() override;
    void Timer1Timer();
    void Button1Click();

private:
    uint32_t now() const;

    uint32_t shown_at_ = 0;
};

extern Tf_informdownload* f_informdownload;

// Shows the notice window, or presents it afresh when it is already up: each showing restarts
// its eight seconds.
void show_notice_window();
