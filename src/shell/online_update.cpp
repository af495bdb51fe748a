#include "shell/online_update.h"
#include "core/draw_text.h"
#include "platform/convert.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/settings_store.h"
#include "platform/shell.h"
#include "platform/write_refusal.h"
#include "shell/u_informdownload.h"
#include "shell/u_showpic.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

QString notice_openweb;
QString notice_runupdate;
QString notice_text;
QString notice_downloads;

int notice_timeout_ms = notice_default_timeout_ms;

namespace {

// The page is searched as the bytes it was sent in, so markers are turned into the same bytes.
using platform::from_gbk;
using platform::to_gbk;

// A decimal field of a draw entry: leading blanks, then digits only.
std::optional<int32_t> entry_field(QByteArrayView bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    if (i == bytes.size())
        return std::nullopt;
    int32_t v = 0;
    for (; i < bytes.size(); ++i) {
        if (bytes[i] < '0' || bytes[i] > '9')
            return std::nullopt;
        v = v * 10 + (bytes[i] - '0');
    }
    return v;
}

// The 21 characters after an entry's key: the issue (7), six main numbers and the special
// number (2 each). Nothing is stored that the page does not plainly say, so an entry that is cut
// short, holds a non-digit or breaks the pools of the current type is no draw at all.
std::optional<draw_numbers> read_entry(const QByteArray& entries, qsizetype at)
{
    constexpr qsizetype entry_size = 7 + 7 * 2;
    if (at + entry_size > entries.size())
        return std::nullopt;
    const QByteArrayView e = QByteArrayView(entries).sliced(at, entry_size);
    draw_numbers d;
    const std::optional<int32_t> issue = entry_field(e.first(7));
    if (!issue)
        return std::nullopt;
    d.issue = *issue;
    for (int k = 0; k < 7; ++k) {
        const std::optional<int32_t> v = entry_field(e.sliced(7 + 2 * k, 2));
        if (!v)
            return std::nullopt;
        if (k < 6)
            d.reds[size_t(k)] = *v;
        else
            d.blue = *v;
    }
    // A pseudo issue from the page would be taken for the prediction row or the candidate draw.
    if (is_pseudo_issue(d.issue) || !normalize_draw(d, red_max, blue_max).isEmpty())
        return std::nullopt;
    return d;
}

} // namespace

QString read_tag_section(const QByteArray& page, const QString& name)
{
    const QByteArray tag = to_gbk(name);
    const qsizetype opening = page.indexOf(QByteArray(tag + ':'));
    const qsizetype closing = page.indexOf(QByteArray(':' + tag));
    if (opening < 0 || closing < 0)
        return QString();
    const qsizetype start = opening + tag.size() + 1;
    if (closing < start)
        return QString();
    return from_gbk(QByteArrayView(page).sliced(start, closing - start));
}

int32_t read_announced_version(const QByteArray& page)
{
    const QByteArray marker = to_gbk(QStringLiteral("新版本号:"));
    const qsizetype at = page.indexOf(marker);
    if (at < 0)
        return 0;
    QString field = from_gbk(page.mid(at + marker.size(), 4));
    qsizetype blanks = 0;
    while (blanks < field.size() && field[blanks] == u' ')
        ++blanks;
    field.remove(0, blanks);
    int32_t v = 0;
    return platform::try_str_to_int(field, v) ? v : 0;
}

void save_notice_settings(int32_t announced_version)
{
    platform::settings_store& s = platform::settings_store::instance();
    if (s.write_values({{QStringLiteral("inform"), notice_text},
                        {QStringLiteral("newbbh"), int(announced_version)},
                        {QStringLiteral("readieonrun"), notice_runupdate},
                        {QStringLiteral("downloadie"), notice_downloads}}))
        return;
    platform::show_write_refusal({QStringLiteral("无法保存设置文件“") + s.file() + QStringLiteral("”"),
                                  QStringLiteral("新的公告没有保存，只在这次运行中显示"), QStringLiteral("再做一次在线更新")},
                                 s.file(), platform::settings_write_refusal(s.file()));
}

namespace {

// Where each key "nnnnnnn:" first stands in the text, by entry number, in one pass: every colon
// after seven digits is the end of the one key that can end there.
std::vector<std::pair<int32_t, qsizetype>> first_keys(const QByteArray& entries)
{
    std::vector<std::pair<int32_t, qsizetype>> keys;
    const char* p = entries.constData();
    for (qsizetype i = 7; i < entries.size(); ++i) {
        if (p[i] != ':')
            continue;
        int32_t n = 0;
        qsizetype k = i - 7;
        for (; k < i && p[k] >= '0' && p[k] <= '9'; ++k)
            n = n * 10 + (p[k] - '0');
        if (k == i)
            keys.emplace_back(n, i + 1);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
               keys.end());
    return keys;
}

} // namespace

namespace {

// The draws of the page a refused save did not take, by issue: each of a few, else the first,
// the last and how many.
QString page_draws_words(const std::vector<draw_numbers>& added)
{
    QString t = QStringLiteral("公告页上");
    if (added.size() <= 5) {
        for (size_t i = 0; i < added.size(); ++i)
            t += (i > 0 ? QStringLiteral("、第") : QStringLiteral("第")) + QString::number(added[i].issue) + u'期';
    } else {
        const auto [lo, hi] = std::minmax_element(added.begin(), added.end(),
                                                  [](const draw_numbers& a, const draw_numbers& b) { return a.issue < b.issue; });
        t += QStringLiteral("第") + QString::number(lo->issue) + QStringLiteral("期至第") + QString::number(hi->issue) +
             QStringLiteral("期共") + QString::number(added.size()) + u'期';
    }
    return t + QStringLiteral("的开奖数据没有存入");
}

} // namespace

int merge_online_draws(const QByteArray& entries, t_s_dm& store, QString* not_saved)
{
    // The look-ups move the cursor and the appends fill slots; a save that does not happen puts
    // all of it back, so memory holds no draw the file lacks.
    const store_undo undo(store);
    const std::vector<std::pair<int32_t, qsizetype>> keys = first_keys(entries);
    auto key = keys.begin();
    std::vector<draw_numbers> added;
    // Once a draw is taken the lookups are against the stored issues and the taken ones; before
    // that the store is asked itself, whose cursor the skip over known entries needs.
    std::unordered_set<int32_t> known;
    int64_t n = 1;
    while (n <= 9999999) {
        while (key != keys.end() && key->first < n)
            ++key;
        if (key == keys.end() || key->first != n)
            break;
        const std::optional<draw_numbers> d = read_entry(entries, key->second);
        if (!d) {
            ++n;
            continue;
        }
        bool stored;
        if (added.empty()) {
            store.setkey();
            store.setfieldvalue(tdrawrec::issue, d->issue);
            stored = store.gotokey();
        } else {
            stored = known.count(d->issue) != 0;
        }
        if (stored) {
            if (n == 1) {
                // The page lists consecutive draws in store order: everything up to the newest
                // stored draw is known already and is not even looked up.
                const int32_t behind = newest_real_draw(store) - store.recno();
                n += std::max<int32_t>(behind, 0) + 1;
            } else {
                ++n;
            }
            continue;
        }
        if (added.empty()) {
            known.reserve(size_t(store.recordcount()) + keys.size());
            for (int32_t i = 1; i <= store.recordcount(); ++i)
                known.insert(store.record(i)[tdrawrec::issue]);
        }
        added.push_back(*d);
        known.insert(d->issue);
        ++n;
    }
    if (added.empty())
        return 0;
    // A refusal names the draws that stay out; the corner notice says it again.
    const QString unsaved = page_draws_words(added);
    const unsaved_change_scope words(store, {unsaved, QStringLiteral("再做一次数据更新，或者重新启动程序")});
    const auto refused = [&] {
        if (not_saved)
            *not_saved = unsaved + QStringLiteral("数据文件。");
        return 0;
    };
    // A draw file that could not be read is not replaced by the page's few draws.
    if (!store.check_writable())
        return refused();

    for (const draw_numbers& d : added) {
        store.append();
        store.setfieldvalue(tdrawrec::issue, d.issue);
        for (int k = 0; k < 6; ++k)
            store.setfieldvalue(tdrawrec::red1 + k, d.reds[size_t(k)]);
        store.setfieldvalue(tdrawrec::blue, d.blue);
        // The slot may still hold a dropped candidate's working values.
        for (int f = tdrawrec::blue + 1; f < tdrawrec::field_count; ++f)
            store.setfieldvalue(f, 0);
    }
    // One save for them all sorts the prediction row back behind them. When the file cannot be
    // written the user has been told, and the undo record has taken the draws out again.
    if (!store.post())
        return refused();
    return int(added.size());
}

namespace {
QString notice_address() { return platform::settings_store::instance().read_string(notice_url_setting).trimmed(); }
} // namespace

bool online_update_configured() { return !notice_address().isEmpty(); }

void online_update()
{
    if (cur_cpstyle != 0)
        return;
    const QString url = notice_address();
    if (url.isEmpty())
        return;
    const platform::http_result reply =
        platform::http_get(url, notice_timeout_ms > 0 ? notice_timeout_ms : notice_default_timeout_ms);
    if (!reply.ok)
        return;
    const QByteArray& page = reply.body;
    // The wait is over once the page is here: whatever the update has to say (the notice, a
    // refused save) is shown with the wait window out of the way, not under it.
    if (f_showpic)
        f_showpic->hide();

    const QString version = QString::number(app_version);
    notice_openweb = read_tag_section(page, QStringLiteral("打开网页"));
    notice_runupdate = read_tag_section(page, QStringLiteral("启动时更新"));
    notice_text = read_tag_section(page, version + QStringLiteral("提示")) +
                  read_tag_section(page, QStringLiteral("公共提示"));
    notice_downloads = read_tag_section(page, version + QStringLiteral("下载地址"));
    save_notice_settings(read_announced_version(page));

    // The page's notice may tell of the draws it lists: after a refused save it would claim an
    // update the file does not hold, so the corner says instead which draws stayed out.
    const QByteArray marker = to_gbk(QStringLiteral("中奖数据"));
    const qsizetype at = page.indexOf(marker);
    if (at >= 0) {
        QString not_saved;
        merge_online_draws(page.mid(at + marker.size()), dm, &not_saved);
        if (!not_saved.isEmpty())
            notice_text = not_saved;
        refresh_latest_draw();
    }
    show_notice_window();
}

void open_download_entries()
{
    // The addresses come from a web page: they are only ever handed to the browser, and the
    // shell refuses anything that is not an http or https address.
    QString rest = notice_downloads;
    for (qsizetype end = rest.indexOf(u'$'); end >= 0; end = rest.indexOf(u'$')) {
        const QString entry = rest.left(end).trimmed();
        rest.remove(0, end + 1);
        if (!entry.isEmpty())
            platform::shell_open_url(entry);
    }
}
