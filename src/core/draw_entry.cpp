/*
 * Puts one draw into a store, as a new record or over the one with the same issue. `add_draw` runs
 * its steps as the body of `save_change`: read the typed draw, normalize it, look up its issue,
 * write the fields, then post. A false from that body ends the command at that step.
 */
#include "core/draw_entry.h"

#include "platform/dialogs.h"

void overwrite_draw(t_s_dm& store, const draw_numbers& d)
{
    store.edit();
    store.setfieldvalue(tdrawrec::issue, d.issue);
    for (int i = 0; i < 6; ++i)
        store.setfieldvalue(tdrawrec::red1 + i, d.reds[size_t(i)]);
    store.setfieldvalue(tdrawrec::blue, d.blue);
}

void append_draw(t_s_dm& store, const draw_numbers& d)
{
    store.append();
    // A fresh record sits in a slot that may still hold an earlier draw's working values (or a
    // prediction row's mark); a new draw starts clean.
    for (int i = tdrawrec::blue + 1; i < tdrawrec::field_count; ++i)
        store.setfieldvalue(i, 0);
    overwrite_draw(store, d);
}

add_outcome add_draw(t_s_dm& store, const std::function<std::optional<draw_numbers>()>& typed, on_stored_issue stored,
              int32_t red_max, int32_t special_max)
{
    // Holds for every way out except a refused stored issue and a successful post.
    add_outcome outcome = add_outcome::not_saved;
    save_change(store, [&] {
        std::optional<draw_numbers> d = typed();
        if (!d)
            return false;
        // Done before the lookup and the writes, so a bad draw touches no record; it also sorts
        // the main numbers of `*d`, which gives the order stored.
        if (const QString why = normalize_draw(*d, red_max, special_max); !why.isEmpty()) {
            platform::show_message(why);
            return false;
        }
        store.setkey();
        store.setfieldvalue(tdrawrec::issue, d->issue);
        bool appended = false;
        if (!store.gotokey()) {
            append_draw(store, *d);
            appended = true;
        } else if (stored == on_stored_issue::overwrite) {
            overwrite_draw(store, *d);
        } else {
            platform::show_message(QStringLiteral("数据库中已经存在此期的记录"));
            outcome = add_outcome::stored_already;
            return false;
        }
        // A stored issue got here only to be overwritten.
        const QString issue = QStringLiteral("第") + QString::number(d->issue) + QStringLiteral("期");
        // Named so that it lives until the body returns and its words are in place while `post`
        // runs.
        const unsaved_change_scope words(
            store, {issue + (appended ? QStringLiteral("没有存入") : QStringLiteral("的修改没有保存，数据文件中仍是原来的号码")),
                    QStringLiteral("再添加一次")});
        if (!store.post())
            return false;
        outcome = add_outcome::saved;
        return true;
    });
    return outcome;
}
