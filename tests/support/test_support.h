#pragma once
#include "platform/dialogs.h"
#include "platform/files.h"

class t_s_dm;
class QComboBox;

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>

namespace vztest {

// The scripted responder every test program installs before its first test; reset per test.
platform::scripted_responder& responder();

// The real draw history shipped with the program (text, import format).
// A file's bytes, empty when it cannot be read.
inline QByteArray file_bytes(const QString& path)
{
    QByteArray b;
    platform::read_file(path, b);
    return b;
}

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

// The user typing `text` key by key over a box's text (its window made active and the box given
// the focus first), then Enter: what a typed number goes through. Only Latin text can be typed.
void type_and_enter(QComboBox* box, const QString& text);
// The user choosing the item with this text from a box's list.
void pick(QComboBox* box, const QString& item);
// The user clicking a box's arrow, which opens its list, and the events that follow handled.
void click_arrow(QComboBox* box);

// A fresh folder for one test, removed at the end of its scope.
class temp_folder {
public:
    temp_folder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The desktop as a test scripts it, for its scope: every file, page or program the program would
// open is recorded as kind + ":" + target ("file:/tmp/a.txt", "program:/bin/x /tmp/a.txt") and
// answered by its kind's flag; PATH holds only the named programs (empty scripts in a folder of
// the test's), so no real program is ever found or started.
class scripted_desktop {
public:
    explicit scripted_desktop(const QStringList& programs = {});
    ~scripted_desktop();
    scripted_desktop(const scripted_desktop&) = delete;
    scripted_desktop& operator=(const scripted_desktop&) = delete;
    // The full path of one of the named programs.
    QString program(const QString& name) const { return bin_.file(name); }

    QStringList calls;
    bool files_open = true;
    bool pages_open = true;
    bool programs_start = true;

private:
    temp_folder bin_;
    QByteArray old_path_;
};

// A window manager's round trip, for the scope: the window system's exposes of `window` are held,
// and `delay` after the first of them (in an event loop) the window is exposed whole, as on a
// slow display where a window is mapped a while after show(); without a delay never. Until then
// nothing of the window is painted.
class late_expose : public QObject {
public:
    late_expose(QWidget* window, std::optional<std::chrono::milliseconds> delay);
    ~late_expose() override;
    late_expose(const late_expose&) = delete;
    late_expose& operator=(const late_expose&) = delete;

    bool exposed() const { return !holding_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void expose();

    QPointer<QWidget> window_;
    std::optional<std::chrono::milliseconds> delay_;
    QTimer timer_;
    bool holding_ = true;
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
