#pragma once
// What the value-choice dialog tests share: the pictures they leave for a look, and the real
// history in dm with a draw file of its own, so a test can tell that nothing was written to it.
#include "test_support.h"

#include "core/shared_state.h"
#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace choicetest {

inline void save_screenshot(QWidget& w, const QString& name)
{
    QDir().mkpath(vztest::build_dir() + QStringLiteral("/screenshots"));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    w.grab().toImage().save(&buf, "PNG");
    EXPECT_EQ(platform::save_file(vztest::build_dir() + QStringLiteral("/screenshots/") + name, bytes), QString());
}

inline QByteArray file_bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped history in dm, saved to a draw file in a folder of the test's own.
struct history_in_dm {
    vztest::temp_folder folder;
    QString path = folder.file(QStringLiteral("basedata0.rec"));
    QByteArray saved;

    history_in_dm()
    {
        red_max = 33;
        blue_max = 16;
        has_blue = true;
        vztest::load_shared_history(dm);
        dm.setfilename(path);
        dm.post();
        saved = file_bytes(path);
    }
    ~history_in_dm()
    {
        dm.setfilename(QString());
        dm.setrecordcount(0);
    }
};

} // namespace choicetest
