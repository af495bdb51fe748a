/*
 * Fills two read-only text pages from the shared zone and pattern tables. The listing functions
 * turn the tables into lines, and fill_memo replaces the whole text of a page with them. An event
 * filter on the two page widgets starts this each time the program shows one, so nothing is kept
 * between shows and a change in the tables appears at the next one. The button relists the zone
 * page only.
 */
#include "shell/u_set.h"
#include "core/pattern_tables.h"
#include "core/shared_state.h"
#include "core/zones.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

Tf_set* f_set = nullptr;

namespace {

QPlainTextEdit* make_memo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return m;
}

// Leaves the cursor at the first character, so that the list opens at its top, and gives the memo
// the keyboard focus, also after a click on the button.
void fill_memo(QPlainTextEdit* m, const QStringList& lines)
{
    m->clear();
    m->setPlainText(lines.join(u'\n'));
    m->setFocus();
    QTextCursor c = m->textCursor();
    c.movePosition(QTextCursor::Start);
    m->setTextCursor(c);
}

// Chinese text may wrap between any two characters; a zone ("十二区<31..33>") must wrap only as
// a whole, at the blanks between zones. A word joiner (invisible, and never a break) between
// the characters of every run without blanks keeps each run in one piece.
QStringList joined_runs(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines) {
        QString joined;
        // A line of n characters takes at most n - 1 joiners, so twice its length is always
        // enough.
        joined.reserve(line.size() * 2);
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (i > 0 && line[i] != u' ' && line[i - 1] != u' ')
                joined += word_joiner;
            joined += line[i];
        }
        out << joined;
    }
    return out;
}

QString numeral(int n)
{
    QString s;
    cn_numeral(n, s);
    return s;
}

} // namespace

QStringList zone_listing_lines()
{
    QStringList out;
    for (int k = 2; k <= 15; ++k) {
        // Zone j runs from bound j - 1 plus one to bound j, so k zones need the k + 1 bounds 0 to
        // k. Bounds 0, 11, 22, 33 give <1..11>, <12..22> and <23..33>.
        const zone_bounds& bounds = *shared_zones(k);
        out << QStringLiteral("(") + numeral(k) + QStringLiteral("区的分区设定)");
        QString line;
        for (int j = 1; j <= k; ++j) {
            QString name = k == 2 ? (j == 1 ? QStringLiteral("小区") : QStringLiteral("大区")) : numeral(j) + u'区';
            if (j > 1)
                line += QString(j <= 5 ? 10 : 9, u' ');
            line += name + u'<' + QString::number(bounds[size_t(j - 1)] + 1) + QStringLiteral("..") +
                    QString::number(bounds[size_t(j)]) + u'>';
        }
        out << line << QString();
    }
    return out;
}

QStringList pattern_listing_lines()
{
    QStringList out;
    // The tables of a group must stand together, in the order of the groups, and each group must
    // have equally many: with 12 tables and 3 groups, group 1 takes tables 4 to 7.
    const size_t per_group = pattern_name_tables.size() / pattern_name_groups.size();
    for (size_t g = 0; g < pattern_name_groups.size(); ++g) {
        if (g > 0)
            out << QString();
        out << pattern_name_groups[g];
        for (size_t t = g * per_group; t < (g + 1) * per_group; ++t) {
            QString line;
            const auto names = pattern_name_tables[t].names;
            // The number printed before a name is its index in the table, starting at 0.
            for (size_t i = 0; i < names.size(); ++i)
                line += QStringLiteral("      ") + QString::number(i) + QStringLiteral("=  ") + names[i];
            out << line;
        }
    }
    return out;
}

Tf_set::Tf_set(QWidget* parent) : tform(parent)
{
    setObjectName(QStringLiteral("f_set"));
    setWindowTitle(QStringLiteral("设置"));

    pc_set = new QTabWidget(this);
    pc_set->setObjectName(QStringLiteral("pc_set"));

    ts_fqsm = new QWidget;
    ts_fqsm->setObjectName(QStringLiteral("ts_fqsm"));
    Memo1 = make_memo(ts_fqsm, "Memo1");
    Button1 = new QPushButton(QStringLiteral("刷新"), ts_fqsm);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &Tf_set::Button1Click);
    auto* strip = new QHBoxLayout;
    strip->addStretch(1);
    strip->addWidget(Button1);
    auto* fl = new QVBoxLayout(ts_fqsm);
    fl->addWidget(Memo1, 1);
    fl->addLayout(strip);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    m_xtsm = make_memo(TabSheet1, "m_xtsm");
    auto* tl = new QVBoxLayout(TabSheet1);
    tl->addWidget(m_xtsm);

    pc_set->addTab(ts_fqsm, QStringLiteral("分区说明"));
    pc_set->addTab(TabSheet1, QStringLiteral("形态取值说明"));
    // A page lists anew whenever it comes on screen: when it is chosen, and also when the
    // settings tab itself comes back, which is when a newly chosen lottery type's zones show.
    ts_fqsm->installEventFilter(this);
    TabSheet1->installEventFilter(this);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pc_set);
}

// Choosing the page that is already current changes nothing and sends no show event, so in that
// case the zones are listed directly.
void Tf_set::FormShow()
{
    if (pc_set->currentWidget() == ts_fqsm)
        ts_fqsmShow();
    else
        pc_set->setCurrentWidget(ts_fqsm);  // its page-show handler lists the zones
}

bool Tf_set::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. Relisting then would throw the reader back to the top of the text.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (watched == ts_fqsm)
            ts_fqsmShow();
        else if (watched == TabSheet1)
            TabSheet1Show();
    }
    return tform::eventFilter(watched, event);
}

// The joiners are added only here, for display; zone_listing_lines returns its text without them.
void Tf_set::ts_fqsmShow() { fill_memo(Memo1, joined_runs(zone_listing_lines())); }

void Tf_set::TabSheet1Show() { fill_memo(m_xtsm, pattern_listing_lines()); }
