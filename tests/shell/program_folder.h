/*
 * Turns draws into records, and records into the bytes of a draw file and back, so that a test can
 * both plant a store and read back what was written. The parsed history can feed write_draws() of
 * a program_folder. Such a folder must be built before the forms start, since its constructor
 * makes the subfolders, copies the type file in and points the settings store at its own file. The
 * responder subclass records the wait window's state and then lets the scripted one answer.
 */
#pragma once
// A program folder laid out in a temp folder for start-up tests: the draw file of type 0 from the
// real history, the shipped lottery type file, a settings file of its own.
#include "core/draw_text.h"
#include "core/u_s_dm.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "shell/u_showpic.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace shelltest {

// Fills only the issue, the six main numbers and the special one; the other fields keep what a
// fresh tdrawrec holds.
inline tdrawrec make_draw(const draw_numbers& d)
{
    tdrawrec r;
    r[tdrawrec::issue] = d.issue;
    for (int i = 0; i < 6; ++i)
        r[tdrawrec::red1 + i] = d.reds[size_t(i)];
    r[tdrawrec::blue] = d.blue;
    return r;
}

inline QByteArray draw_file_bytes(const std::vector<tdrawrec>& draws)
{
    QByteArray out;
    for (const tdrawrec& r : draws)
        for (int i = 0; i < tdrawrec::field_count; ++i) {
            // Low byte first, whatever the machine's own order: 2003001 is hex 1E9039 and is
            // written as 39 90 1E 00.
            const uint32_t v = uint32_t(r[i]);
            for (int b = 0; b < 4; ++b)
                out.append(char((v >> (8 * b)) & 0xff));
        }
    return out;
}

inline std::vector<tdrawrec> read_draw_file(const QString& path)
{
    QByteArray bytes;
    platform::read_file(path, bytes);
    // The division drops an incomplete record at the end, and no bytes give no draws. Reading
    // steps by byte_size while writing puts out four bytes a field, so the two must agree.
    std::vector<tdrawrec> out(size_t(bytes.size() / tdrawrec::byte_size));
    for (size_t n = 0; n < out.size(); ++n)
        for (int i = 0; i < tdrawrec::field_count; ++i) {
            uint32_t v = 0;
            // The cast to uint8_t comes first because char may be signed: a byte of 90 would
            // otherwise widen with its upper bits set and spoil the bytes above it.
            for (int b = 0; b < 4; ++b)
                v |= uint32_t(uint8_t(bytes[qsizetype(n * tdrawrec::byte_size + size_t(i) * 4 + size_t(b))])) << (8 * b);
            out[n][i] = int32_t(v);
        }
    return out;
}

// The real history, 2513 draws 2003001 .. 2020003.
inline const std::vector<tdrawrec>& history()
{
    static const std::vector<tdrawrec> h = [] {
        QString text;
        platform::read_text_file(vztest::shared_history_path(), text);
        const draw_text_read r = read_draw_text(text, true, 33, 16);
        std::vector<tdrawrec> out;
        for (const draw_numbers& d : r.draws)
            out.push_back(make_draw(d));
        return out;
    }();
    return h;
}

// The shipped lottery type file, its text and its lines.
inline QString shipped_type_file() { return vztest::source_dir() + QStringLiteral("/resources/database/cpstyle.txt"); }
inline QString shipped_type_text()
{
    QString text;
    platform::read_text_file(shipped_type_file(), text);
    return text;
}
inline QStringList shipped_type_lines()
{
    QStringList lines = shipped_type_text().split(u'\n');
    // A closing newline makes split() add one empty piece: "a\nb\n" gives "a", "b" and "". Only
    // that one goes, so blank lines further up keep their places.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// A scripted responder that also notes, for every message, whether the wait window stood on the
// screen as it was shown.
class wait_window_watch : public platform::scripted_responder {
public:
    std::vector<bool> waiting;
    void message(const QString& caption, const QString& text) override
    {
        // Noted before the base class handles the message, one entry a message or warning in the
        // order shown. A wait window not yet created counts as not showing.
        waiting.push_back(f_showpic && f_showpic->isVisible());
        scripted_responder::message(caption, text);
    }
    void warning(const QString& caption, const QString& text) override
    {
        waiting.push_back(f_showpic && f_showpic->isVisible());
        scripted_responder::warning(caption, text);
    }
};

class program_folder {
public:
    program_folder()
    {
        QDir(tmp_.path()).mkpath(QStringLiteral("database"));
        QDir(tmp_.path()).mkpath(QStringLiteral("pic"));
        QDir(tmp_.path()).mkpath(QStringLiteral("save"));
        // Needs the database folder made above, as QFile::copy creates no folders.
        QFile::copy(shipped_type_file(), file("database/cpstyle.txt"));
        // The store is a single shared object, so the folder built last decides which settings.ini
        // is in use.
        platform::settings_store::instance().set_file(file("settings.ini"));
    }

    // Ends in a slash, so cutting it off the front of a full path leaves a relative name such as
    // database/basedata0.rec.
    QString path() const { return tmp_.path() + u'/'; }
    QString file(const QString& name) const { return tmp_.file(name); }

    void write_draws(int type, const std::vector<tdrawrec>& draws) const
    {
        platform::save_file(file(QStringLiteral("database/basedata%1.rec").arg(type)), draw_file_bytes(draws));
    }
    void write_text(const QString& name, const QString& text) const { platform::save_text_file(file(name), text); }

private:
    vztest::temp_folder tmp_;
};

} // namespace shelltest
