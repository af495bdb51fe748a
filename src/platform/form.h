#pragma once
#include <QDialog>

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

    // Shown and not closed since (VCL's Visible): true as soon as show() was called, even while
    // the sheet it is docked in is not on screen yet.
    bool is_open() const { return !isHidden(); }

    // Makes the form a borderless child that fills `sheet`. It stays hidden until shown.
    void dock_into(QWidget* sheet);

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool shown_ = false;  // the show handler ran and the form was not closed since
};
