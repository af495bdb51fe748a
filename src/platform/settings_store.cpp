#include "platform/settings_store.h"
#include "platform/convert.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

namespace {

QString default_path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/vuvorururoz.ini");
}

} // namespace

settings_store::settings_store() = default;
settings_store::~settings_store() = default;

settings_store& settings_store::instance()
{
    static settings_store store;
    return store;
}

void settings_store::set_file(const QString& ini_path)
{
    settings_.reset();
    path_ = ini_path;
}

QString settings_store::file() const { return path_.isEmpty() ? default_path() : path_; }

QSettings& settings_store::settings() const
{
    if (!settings_) {
        const QString path = file();
        // QSettings does not create the folder of its file.
        QDir().mkpath(QFileInfo(path).absolutePath());
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
    return *settings_;
}

QSettings& settings_store::current() const
{
    // The file is the user's to edit as well (the program's own messages tell where to write the
    // notice address), so a value written there while the program runs counts from the next read
    // on. sync() reads the file again only when it changed since.
    QSettings& s = settings();
    s.sync();
    return s;
}

bool settings_store::value_exists(const QString& name) const { return current().contains(name); }

int32_t settings_store::read_integer(const QString& name, int32_t def) const
{
    const QVariant v = current().value(name);
    if (!v.isValid())
        return def;
    int32_t out = 0;
    return try_str_to_int(v.toString().trimmed(), out) ? out : def;
}

bool settings_store::commit()
{
    QSettings& s = settings();
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    // The values the file refused would otherwise be read back as if stored, and written with
    // the next value that goes through.
    settings_.reset();
    return false;
}

bool settings_store::write_integer(const QString& name, int32_t v)
{
    settings().setValue(name, int(v));
    return commit();
}

bool settings_store::write_values(const std::vector<std::pair<QString, QVariant>>& values)
{
    QSettings& s = settings();
    for (const auto& [name, v] : values)
        s.setValue(name, v);
    return commit();
}

QString settings_store::read_string(const QString& name, const QString& def) const
{
    const QVariant v = current().value(name);
    if (!v.isValid())
        return def;
    // A text holding commas may come back as a list when the file was edited by hand.
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

bool settings_store::write_string(const QString& name, const QString& v)
{
    settings().setValue(name, v);
    return commit();
}

} // namespace platform
