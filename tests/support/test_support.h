#pragma once
#include "platform/dialogs.h"

#include <QString>
#include <QTemporaryDir>

namespace vztest {

// The scripted responder every test program installs before its first test; reset per test.
platform::scripted_responder& responder();

// The real draw history shipped with the program (text, import format).
inline QString shared_history_path() { return QStringLiteral(VZ_SHARED_HISTORY); }
inline QString source_dir() { return QStringLiteral(VZ_SOURCE_DIR); }
inline QString build_dir() { return QStringLiteral(VZ_BUILD_DIR); }

// A fresh folder for one test, removed at the end of its scope.
class temp_folder {
public:
    temp_folder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

} // namespace vztest
