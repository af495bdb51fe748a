#pragma once
#include "platform/dialogs.h"

class t_s_dm;
class QComboBox;

#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vztest {

// The scripted responder every test program installs before its first test; reset per test.
platform::scripted_responder& responder();

// The real draw history shipped with the program (text, import format).
inline QString shared_history_path() { return QStringLiteral(VZ_SHARED_HISTORY); }
inline QString source_dir() { return QStringLiteral(VZ_SOURCE_DIR); }
inline QString build_dir() { return QStringLiteral(VZ_BUILD_DIR); }

// Replaces the content of `s` (in memory, no file name) with the shipped history, 2513 draws;
// the store is left in key state on the last draw.
void load_shared_history(t_s_dm& s);

// Writes `image` as build/screenshots/<name> (a PNG); false when it could not be written.
bool write_screenshot(const QString& name, const QImage& image);

// The user typing `text` key by key over a box's text (its window made active and the box given
// the focus first), then Enter: what a typed number goes through. Only Latin text can be typed.
void type_and_enter(QComboBox* box, const QString& text);
// The user choosing the item with this text from a box's list.
void pick(QComboBox* box, const QString& item);

// A fresh folder for one test, removed at the end of its scope.
class temp_folder {
public:
    temp_folder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The child of `parent` with this object name; a missing one fails the test that asked.
template <class W>
W* named_child(const QObject* parent, const QString& name)
{
    W* w = parent->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

} // namespace vztest
