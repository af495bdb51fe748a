#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QSettings;

namespace platform {

// The program's per-user settings (the cold/hot thresholds, the stored online notice): one INI
// file, by default "vuvorururoz.ini" in the user's configuration folder. Every write reaches the
// file at once, so a crash later in the session keeps it, and every read sees the file as it is
// then, edits made meanwhile by another program included. Names are case-sensitive.
class settings_store {
public:
    static settings_store& instance();

    // Points the store at another file (tests; an empty path restores the default).
    void set_file(const QString& ini_path);
    QString file() const;

    bool value_exists(const QString& name) const;
    // `def` when the value is missing or does not hold a decimal int32.
    int32_t read_integer(const QString& name, int32_t def = 0) const;
    // Each write returns whether the file now holds it. A write the file did not take is dropped
    // from memory too, so what is read next is what the file holds.
    bool write_integer(const QString& name, int32_t v);
    // Several values (int32 or text) in one write of the file: all of them, or none.
    bool write_values(const std::vector<std::pair<QString, QVariant>>& values);
    QString read_string(const QString& name, const QString& def = QString()) const;
    bool write_string(const QString& name, const QString& v);

    settings_store();
    ~settings_store();
    settings_store(const settings_store&) = delete;
    settings_store& operator=(const settings_store&) = delete;

private:
    QSettings& settings() const;
    // settings() with what another program wrote into the file since taken up.
    QSettings& current() const;
    bool commit();

    QString path_;
    mutable std::unique_ptr<QSettings> settings_;
};

} // namespace platform
