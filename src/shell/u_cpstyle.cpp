#include "shell/u_cpstyle.h"
#include "platform/combo_box.h"
#include "platform/convert.h"
#include "platform/dialogs.h"
#include "platform/file_read.h"
#include "platform/file_store.h"
#include "platform/files.h"
#include "platform/typed_input.h"
#include "platform/write_refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

Tf_cpstyle* f_cpstyle = nullptr;

const std::array<tcpstyle, cpstyle_count>& shipped_cpstyles()
{
    static const std::array<tcpstyle, cpstyle_count> types = [] {
        struct row {
            uint8_t maxred, maxblue;
        };
        static constexpr row pools[cpstyle_count] = {{33, 16}, {35, 12}, {30, 10}, {36, 14}, {32, 16}, {35, 16},
                                                     {37, 15}, {38, 12}, {39, 20}, {40, 10}, {33, 12}};
        std::array<tcpstyle, cpstyle_count> t;
        for (int k = 0; k < cpstyle_count; ++k) {
            t[size_t(k)].name = k == 0 ? QStringLiteral("双色球") : QStringLiteral("自定义彩种%1").arg(k);
            t[size_t(k)].maxred = pools[k].maxred;
            t[size_t(k)].maxblue = pools[k].maxblue;
            t[size_t(k)].hasblue = 1;
        }
        return t;
    }();
    return types;
}

QString cpstyle_file() { return exe_dir + QStringLiteral("database/cpstyle.txt"); }

namespace {

constexpr uint8_t shipped_start = 0;

// Line-oriented reading in the manner of the type file's writer: numbers may be preceded by
// blanks and empty lines and the rest of their line is skipped, names are whole lines.
class type_file_reader {
public:
    explicit type_file_reader(const QString& text) : t_(text) {}

    // Nothing when the text has ended or holds no digits here; the line is consumed either way.
    std::optional<int> number()
    {
        while (pos_ < t_.size() && (t_[pos_] == u' ' || t_[pos_] == u'\t' || t_[pos_] == u'\r' || t_[pos_] == u'\n'))
            step();
        line_of_last_ = line_;
        ended_ = pos_ >= t_.size();
        bool negative = false;
        if (pos_ < t_.size() && (t_[pos_] == u'-' || t_[pos_] == u'+'))
            negative = t_[pos_++] == u'-';
        bool digits = false;
        qint64 v = 0;
        while (pos_ < t_.size() && t_[pos_] >= u'0' && t_[pos_] <= u'9') {
            v = std::min<qint64>(v * 10 + (t_[pos_].unicode() - u'0'), 1 << 30);
            digits = true;
            ++pos_;
        }
        skip_line();
        if (!digits)
            return std::nullopt;
        return int(negative ? -v : v);
    }

    // Nothing when the text has ended.
    std::optional<QString> line()
    {
        line_of_last_ = line_;
        ended_ = pos_ >= t_.size();
        if (ended_)
            return std::nullopt;
        const qsizetype start = pos_;
        while (pos_ < t_.size() && t_[pos_] != u'\n')
            ++pos_;
        QString s = t_.mid(start, pos_ - start);
        // A hand-edited file may end its lines in several CRs; none of them is part of the name.
        while (s.endsWith(u'\r'))
            s.chop(1);
        if (pos_ < t_.size())
            step();
        return s;
    }

    // 1-based line on which the last number or name was looked for.
    int line_of_last() const { return line_of_last_; }
    // Whether the text had ended where the last number or name was looked for.
    bool ended() const { return ended_; }

private:
    void step()
    {
        if (t_[pos_] == u'\n')
            ++line_;
        ++pos_;
    }
    void skip_line()
    {
        while (pos_ < t_.size() && t_[pos_] != u'\n')
            ++pos_;
        if (pos_ < t_.size())
            step();
    }

    const QString& t_;
    qsizetype pos_ = 0;
    int line_ = 1;
    int line_of_last_ = 1;
    bool ended_ = false;
};

// Why a name read from the file is not one the dialog could have stored, or empty.
QString name_refusal(const QString& name)
{
    if (name.size() > type_name_max)
        return QStringLiteral("彩种命名不能超过%1个字符。").arg(type_name_max);
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("彩种命名不能包含控制字符。");
    return QString();
}

void use_shipped_cpstyles()
{
    cpstyles = shipped_cpstyles();
    start_cpstyle = shipped_start;
    cur_cpstyle = start_cpstyle;
}

} // namespace

QString read_cpstyles(const QString& text)
{
    type_file_reader r(text);
    std::array<tcpstyle, cpstyle_count> types;
    QString why;
    const auto at = [&r](const QString& what) -> QString { return QStringLiteral("第%1行：").arg(r.line_of_last()) + what; };
    const auto take = [&](std::optional<int> v, int lo, int hi, const QString& refusal, uint8_t& into) {
        if (!why.isEmpty())
            return;
        if (!v)
            why = r.ended() ? QStringLiteral("文件不完整。") : at(QStringLiteral("不是数字。"));
        else if (*v < lo || *v > hi)
            why = at(refusal);
        else
            into = uint8_t(*v);
    };
    uint8_t start = shipped_start;
    take(r.number(), 0, cpstyle_count - 1, QStringLiteral("启动彩种必须是0到%1之间的整数。").arg(cpstyle_count - 1), start);
    for (tcpstyle& c : types) {
        if (!why.isEmpty())
            break;
        const std::optional<QString> name = r.line();
        if (!name) {
            why = QStringLiteral("文件不完整。");
            break;
        }
        if (const QString refused = name_refusal(*name); !refused.isEmpty()) {
            why = at(refused);
            break;
        }
        c.name = *name;
        take(r.number(), main_pool_min, main_pool_max,
             QStringLiteral("彩种范围必须是%1到%2之间的整数。").arg(main_pool_min).arg(main_pool_max), c.maxred);
        take(r.number(), special_pool_min, special_pool_max,
             QStringLiteral("蓝号取值范围必须是%1到%2之间的整数。").arg(special_pool_min).arg(special_pool_max), c.maxblue);
        take(r.number(), 0, 1, QStringLiteral("是否有特别号码必须是0或1。"), c.hasblue);
    }
    // A file that fails anywhere is not taken in part: the zones, charts and pickers of a type
    // need a whole table, and the shipped one is known to be usable.
    if (!why.isEmpty()) {
        use_shipped_cpstyles();
        return why;
    }
    cpstyles = types;
    start_cpstyle = start;
    cur_cpstyle = start_cpstyle;
    return why;
}

QString load_cpstyles()
{
    const QString path = cpstyle_file();
    QString why;
    QString text;
    // A real type file is a few hundred bytes; a huge one is not read into memory at all, and
    // is kept as a file that cannot be read.
    QByteArray bytes;
    const platform::read_status read = platform::file_store(path, platform::file_kind::types).read(bytes);
    if (read.is_missing()) {
        // Nothing to report: an installation without the file starts with the shipped types.
        use_shipped_cpstyles();
        return QString();
    }
    if (read.is_unreadable()) {
        // save_cpstyles refuses from now on, so the user's types are not replaced by the shipped ones.
        use_shipped_cpstyles();
        return platform::unreadable_file_text(path, read.reason, QStringLiteral("彩种文件"),
                                              QStringLiteral("本次运行使用内置的彩种设置；"));
    }
    if (!platform::is_text(bytes))
        why = QStringLiteral("不是文本文件。");
    else
        text = platform::decode_text(bytes);
    if (why.isEmpty())
        why = read_cpstyles(text);
    else
        use_shipped_cpstyles();
    if (why.isEmpty())
        return QString();
    return QStringLiteral("彩种文件“") + path + QStringLiteral("”有误：") + why +
           QStringLiteral("本次运行使用内置的彩种设置，文件没有改动。");
}

QString cpstyles_text()
{
    QString out = QString::number(start_cpstyle) + u'\n';
    for (const tcpstyle& c : cpstyles) {
        out += c.name + u'\n';
        out += QString::number(c.maxred) + u'\n';
        out += QString::number(c.maxblue) + u'\n';
        out += QString::number(c.hasblue) + u'\n';
    }
    return out;
}

static_assert(type_file_max_bytes == platform::limit_of(platform::file_kind::types));

QString save_cpstyles()
{
    const platform::save_result saved = platform::file_store(cpstyle_file(), platform::file_kind::types).save_text(cpstyles_text());
    if (saved.ok())
        return QString();
    return platform::write_refusal_text({QStringLiteral("无法保存彩种文件“") + cpstyle_file() + QStringLiteral("”"),
                                         QStringLiteral("彩种设置没有保存"), QStringLiteral("再保存一次彩种设置")},
                                        cpstyle_file(), saved);
}

QString read_pool_sizes(const QString& main_text, const QString& special_text, uint8_t& maxred, uint8_t& maxblue)
{
    int32_t red = 0;
    if (!platform::try_str_to_int(main_text.trimmed(), red) || red < main_pool_min || red > main_pool_max)
        return QStringLiteral("彩种范围必须是%1到%2之间的整数。").arg(main_pool_min).arg(main_pool_max);
    int32_t blue = 0;
    if (!platform::try_str_to_int(special_text.trimmed(), blue) || blue < special_pool_min || blue > special_pool_max)
        return QStringLiteral("蓝号取值范围必须是%1到%2之间的整数。").arg(special_pool_min).arg(special_pool_max);
    maxred = uint8_t(red);
    maxblue = uint8_t(blue);
    return QString();
}

// ---- the dialog ----

Tf_cpstyle::Tf_cpstyle(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_cpstyle"));
    setWindowTitle(QStringLiteral("选六型彩种"));

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](QPushButton*& b, const char* name, const QString& text, void (Tf_cpstyle::*handler)()) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
    };

    GroupBox1 = new QGroupBox(QStringLiteral("彩种"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* types = new QGridLayout(GroupBox1);
    // The design captions are the shipped names; showing the dialog puts the current names on.
    const auto& shipped = shipped_cpstyles();
    for (int n = 0; n < cpstyle_count; ++n) {
        QRadioButton*& rb = RadioButton[size_t(n)];
        rb = new QRadioButton(shipped[size_t(n)].name, GroupBox1);
        rb->setObjectName(QStringLiteral("RadioButton%1").arg(n + 1));
        connect(rb, &QRadioButton::clicked, this, [this, n] { RadioButtonClick(n); });
        // The built-in type on a row of its own, the user's types in two columns below it.
        if (n == 0)
            types->addWidget(rb, 0, 0, 1, 2);
        else
            types->addWidget(rb, 1 + (n - 1) / 2, (n - 1) % 2);
    }

    GroupBox2 = new QGroupBox(QStringLiteral("当前选中的彩种设置"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* setting = new QGridLayout(GroupBox2);
    e_cpmm = new QLineEdit(GroupBox2);
    e_cpmm->setObjectName(QStringLiteral("e_cpmm"));
    e_cpmm->setMaxLength(type_name_max);
    e_cpqs = new QLineEdit(GroupBox2);
    e_cpqs->setObjectName(QStringLiteral("e_cpqs"));
    combo_spec_fw = new platform::combo_box(GroupBox2);
    combo_spec_fw->setObjectName(QStringLiteral("combo_spec_fw"));
    platform::set_editable(combo_spec_fw, true, platform::typing::as_typed);
    for (int v = special_pool_min; v <= special_pool_max; ++v)
        combo_spec_fw->addItem(QString::number(v));
    button(Button1, "Button1", QStringLiteral("确定修改"), &Tf_cpstyle::Button1Click);
    // Never shown: the special-number flag and the start type stay as the file has them.
    cb_hasspec = new QCheckBox(QStringLiteral("是否有特别号码"), GroupBox2);
    cb_hasspec->setObjectName(QStringLiteral("cb_hasspec"));
    cb_hasspec->setVisible(false);
    connect(cb_hasspec, &QCheckBox::clicked, this, &Tf_cpstyle::cb_hasspecClick);
    cb_run = new QCheckBox(QStringLiteral("每次软件运行时启动该彩种"), GroupBox2);
    cb_run->setObjectName(QStringLiteral("cb_run"));
    cb_run->setVisible(false);
    setting->addWidget(label("Label1", QStringLiteral("彩种命名:")), 0, 0);
    setting->addWidget(e_cpmm, 0, 1, 1, 2);
    setting->addWidget(label("Label2", QStringLiteral("彩种范围设置:（支持40以下的取值）")), 1, 0, 1, 3);
    setting->addWidget(e_cpqs, 2, 1);
    setting->addWidget(label("Label3", QStringLiteral("选六")), 2, 2);
    setting->addWidget(label("Label4", QStringLiteral("蓝号取值范围<=")), 3, 0);
    setting->addWidget(combo_spec_fw, 3, 1);
    setting->addWidget(Button1, 4, 1, 1, 2);

    button(Button2, "Button2", QStringLiteral("确定选择"), &Tf_cpstyle::Button2Click);
    button(Button3, "Button3", QStringLiteral("取消"), &Tf_cpstyle::Button3Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto* body = new QHBoxLayout;
    body->addWidget(GroupBox1);
    body->addWidget(GroupBox2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(body);
    all->addLayout(buttons);
    setSizeGripEnabled(false);
}

void Tf_cpstyle::FormShow()
{
    for (size_t n = 0; n < RadioButton.size(); ++n)
        RadioButton[n]->setText(cpstyles[n].name);
    cb_hasspec->setChecked(cpstyles[cur_cpstyle].hasblue == 1);
    RadioButton[cur_cpstyle]->setChecked(true);
    RadioButtonClick(cur_cpstyle);
    cb_hasspecClick();
}

void Tf_cpstyle::RadioButtonClick(int n)
{
    const tcpstyle& type = cpstyles[size_t(n)];
    e_cpmm->setText(type.name);
    e_cpqs->setText(QString::number(type.maxred));
    platform::set_value(combo_spec_fw, QString::number(type.maxblue));
    cb_hasspec->setChecked(type.hasblue == 1);
    cb_hasspecClick();
    cur_cpstyle = uint8_t(n);
}

void Tf_cpstyle::cb_hasspecClick() { combo_spec_fw->setEnabled(cb_hasspec->isChecked()); }

void Tf_cpstyle::Button1Click()
{
    const QString name = e_cpmm->text();
    // The type file holds a name as one whole line.
    if (name.contains(u'\n') || name.contains(u'\r')) {
        platform::show_message(QStringLiteral("彩种命名不能包含换行。"));
        return;
    }
    // What the type file would refuse at the next start is refused here already.
    if (const QString refused = name_refusal(name); !refused.isEmpty()) {
        platform::show_message(refused);
        return;
    }
    // Everything is checked before anything is stored, so a refused edit leaves the table, the
    // radio caption and the file as they were.
    uint8_t maxred = 0, maxblue = 0;
    const QString refused = read_pool_sizes(e_cpqs->text(), combo_spec_fw->currentText(), maxred, maxblue);
    if (!refused.isEmpty()) {
        platform::show_message(refused);
        return;
    }

    // A type file found unreadable is read again first; read now, the dialog shows its types and
    // the edit is not made on the built-in ones. The type in force stays the one chosen.
    if (platform::file_store(cpstyle_file(), platform::file_kind::types).before_save([this] {
            const auto types = cpstyles;
            const uint8_t chosen = cur_cpstyle, start = start_cpstyle;
            load_cpstyles();
            // Still unreadable: the types of this run stay, not the built-in ones.
            if (!platform::unread_reason(cpstyle_file()).isEmpty()) {
                cpstyles = types;
                start_cpstyle = start;
            }
            cur_cpstyle = chosen;
            FormShow();
        }) == platform::file_store::verdict::read_again)
        return;
    tcpstyle& type = cpstyles[cur_cpstyle];
    const tcpstyle before = type;
    const uint8_t start_before = start_cpstyle;
    type.name = name;
    type.hasblue = cb_hasspec->isChecked() ? 1 : 0;
    type.maxred = maxred;
    type.maxblue = maxblue;
    if (cb_run->isChecked())
        start_cpstyle = cur_cpstyle;
    const QString failed = save_cpstyles();
    if (!failed.isEmpty()) {
        // The table keeps what the file holds, so this run and the next start agree on the types.
        type = before;
        start_cpstyle = start_before;
        platform::show_warning(failed);
        return;
    }
    RadioButton[cur_cpstyle]->setText(name);
}

void Tf_cpstyle::Button2Click() { accept(); }

void Tf_cpstyle::Button3Click() { reject(); }
