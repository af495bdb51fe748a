#pragma once
// What the value-choice dialog tests share: the pictures they leave for a look, and the real
// history in dm with a draw file of its own, so a test can tell that nothing was written to it.
#include "test_support.h"

#include "core/shared_state.h"
#include "platform/files.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace choicetest {

// False when the picture could not be made or written.
[[nodiscard]] inline bool save_screenshot(QWidget& w, const QString& name)
{
    return vztest::write_screenshot(name, w.grab().toImage());
}

using vztest::file_bytes;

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

// A dialog created once for its suite (the program keeps one per process too) and driven through
// its named controls.
template <class Form, Form** global>
class dialog_test : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        screen_width = 1024;
        screen_height = 768;
        red_max = 33;
        *global = new Form;
    }
    static void TearDownTestSuite()
    {
        delete *global;
        *global = nullptr;
    }

    Form* f = *global;

    template <class W>
    W* child(const QString& name)
    {
        W* w = f->template findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void click(const QString& name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // Each control by name, then checked ("") or typed into.
    void set_controls(const std::vector<std::pair<const char*, const char*>>& controls)
    {
        for (const auto& [name, text] : controls) {
            if (*text)
                child<QLineEdit>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
            else
                child<QAbstractButton>(QString::fromLatin1(name))->setChecked(true);
        }
    }
};

inline std::vector<int32_t> every(int32_t from, int32_t to, int32_t step = 1)
{
    std::vector<int32_t> out;
    for (int32_t v = from; v <= to; v += step)
        out.push_back(v);
    return out;
}

} // namespace choicetest
