#pragma once
#include "platform/dialogs.h"

class t_s_dm;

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

// Writes `image` as build/screenshots/<name> (a PNG; `name` may hold a subfolder, which is made);
// false when it could not be written. A `quality` of 0..100 trades file size for speed as
// QImage::save does; -1 is its default.
bool write_screenshot(const QString& name, const QImage& image, int quality = -1);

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
