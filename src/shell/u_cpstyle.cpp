#include "shell/u_cpstyle.h"
#include "core/shared_state.h"
#include "platform/files.h"

Tf_cpstyle* f_cpstyle = nullptr;

Tf_cpstyle::Tf_cpstyle(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_cpstyle"));
    setWindowTitle(QStringLiteral("选六型彩种"));
}

QString cpstyle_file() { return exe_dir + QStringLiteral("database/cpstyle.txt"); }

namespace {

// Line-oriented reading in the manner of the type file's writer: numbers may be preceded by
// blanks and empty lines, names are whole lines.
class type_file_reader {
public:
    explicit type_file_reader(const QString& text) : t_(text) {}

    int number()
    {
        while (pos_ < t_.size() && (t_[pos_] == u' ' || t_[pos_] == u'\t' || t_[pos_] == u'\r' || t_[pos_] == u'\n'))
            ++pos_;
        bool negative = false;
        if (pos_ < t_.size() && (t_[pos_] == u'-' || t_[pos_] == u'+'))
            negative = t_[pos_++] == u'-';
        qint64 v = 0;
        while (pos_ < t_.size() && t_[pos_] >= u'0' && t_[pos_] <= u'9') {
            v = std::min<qint64>(v * 10 + (t_[pos_].unicode() - u'0'), 1 << 30);
            ++pos_;
        }
        skip_line();
        return int(negative ? -v : v);
    }

    QString line()
    {
        const qsizetype start = pos_;
        while (pos_ < t_.size() && t_[pos_] != u'\n')
            ++pos_;
        QString s = t_.mid(start, pos_ - start);
        if (s.endsWith(u'\r'))
            s.chop(1);
        if (pos_ < t_.size())
            ++pos_;
        return s;
    }

private:
    void skip_line()
    {
        while (pos_ < t_.size() && t_[pos_] != u'\n')
            ++pos_;
        if (pos_ < t_.size())
            ++pos_;
    }

    const QString& t_;
    qsizetype pos_ = 0;
};

} // namespace

void read_cpstyles(const QString& text)
{
    type_file_reader r(text);
    const auto start = uint8_t(r.number());
    for (tcpstyle& c : cpstyles) {
        c.name = r.line();
        c.maxred = uint8_t(r.number());
        c.maxblue = uint8_t(r.number());
        c.hasblue = uint8_t(r.number());
    }
    // Every table of the program is indexed by the current type, so an index beyond the eleven
    // types would read past them.
    start_cpstyle = start < cpstyle_count ? start : 0;
    cur_cpstyle = start_cpstyle;
}

void load_cpstyles()
{
    QString text;
    platform::read_text_file(cpstyle_file(), text);
    read_cpstyles(text);
}
