#pragma once
#include <QDialog>
#include <QPoint>
#include <functional>
#include <optional>

// Every screen and dialog of the program is a tform: created once at start-up, its constructor
// being its create handler, and kept for the program's life.
//
// A form is open from the moment it is shown until it is closed. Only a form that was closed runs
// its show handler again when it next becomes visible, which is how a screen rebuilds its view
// from the draw store; a docked screen whose sheet is merely hidden stays open and keeps its view.
// Closing runs the close handler and hides the form; for a free-standing window (a modal dialog)
// being hidden is being closed.
class tform : public QDialog {
    Q_OBJECT
public:
    explicit tform(QWidget* parent = nullptr);

    // Shown and not closed since: true as soon as show() was called, even while
    // the sheet it is docked in is not on screen yet.
    bool is_open() const { return !isHidden(); }
    // The show handler ran (and the form was not closed since): a resize before the first showing
    // has no page to draw yet, the show handler draws the page it opens on.
    bool show_handler_ran() const { return shown_; }

    // Makes the form a borderless child that fills `sheet`. It stays hidden until shown.
    void dock_into(QWidget* sheet);

    // Puts the client area's top left corner at (left, top) of the screen, the same place on
    // every opening. (Moving a window places its frame once the window manager has framed it,
    // but its client area before, so a form moved in its show handler would open a title bar
    // lower from its second opening on.)
    void place_at(int left, int top);
    // Centres the client area on a screen of this size, as place_at does, until the user moves
    // the form: from then on it opens where it closed (where show_modal put it back), moved only
    // as far as needed to keep it on the screen when it has grown since. Called from the show
    // handler.
    void centre_unless_moved(int screen_width, int screen_height);

    // Consulted when the form is about to close with OK (accept()); false keeps it open with
    // everything typed, the check having told the user why. A caller sets it for one showing
    // and clears it afterwards.
    std::function<bool()> accept_check;
    void accept() override;

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}

    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool shown_ = false;  // the show handler ran and the form was not closed since
    std::optional<QPoint> placed_at_;  // where centre_unless_moved last put the client area
    bool moved_by_user_ = false;       // from then on the form opens where it closed
};

// Gives a control, where it is made, the name tests and stored settings find it by.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}
