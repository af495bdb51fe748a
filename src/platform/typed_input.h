#pragma once
#include <QObject>
#include <cstdint>
#include <functional>

class QComboBox;
class QLineEdit;

namespace platform {

// Runs `act` when the user is done with the box: an item picked from the list, Enter, or the focus
// leaving the box after its text was typed into. Keystrokes alone run nothing, so a handler that
// computes, moves the focus or complains never cuts a number off half typed; text set by the
// program runs nothing either, and so does a commit that leaves the text the box held at its last
// commit or when the user came to it (opening the list and closing it, leaving the box, clicking
// into it and out, the item shown picked again). After a typed text the focus stays where the
// user has it (in the box after Enter, where he went after leaving), whatever the handler focused.
void on_commit(QComboBox* box, QObject* context, std::function<void()> act);
void on_commit(QLineEdit* edit, QObject* context, std::function<void()> act);

// The same for a box whose handler also follows the program's choices: it runs on every change of
// the chosen item (a pick, or the program setting one) and on a typed text when the user is done
// (a typed text that leaves the box's text as it was runs nothing).
void on_change_committed(QComboBox* box, QObject* context, std::function<void()> act);

// The number in a box read strictly (blanks around it allowed), for a dialog's check before it
// closes: false when it is none, the user told the platform's conversion message and the focus
// put on the box.
bool typed_number(QLineEdit* edit, int32_t& out);
bool typed_number(QComboBox* box, int32_t& out);

// A number typed into an editable combo is taken as typed: no inline completion turns a typed 9
// into the list's 90 or a typed 1 into 10.
void take_as_typed(QComboBox* box);

} // namespace platform
