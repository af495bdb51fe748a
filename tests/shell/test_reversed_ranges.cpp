// A typed range whose lower bound lies above its upper bound, in every form where such a range
// bounds a computation: refused with one message, the focus on the lower box with its text
// selected, and nothing changed (results, store, files, what the form shows).
#include "indicators/indicator_fixture.h"

#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_zh.h"
#include "core/condition_state.h"
#include "core/shared_state.h"
#include "indicators/u_filter_zbpxz.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_scfa.h"
#include "indicators/u_searchgs.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <map>

namespace {

// The wording expected from a refused row that names no message of its own; the comparison is
// exact, so a changed character fails the row.
const QString reversed = QStringLiteral("取值最小值不能大于最大值");

// The test bodies take one snapshot with now() after the reversed range is typed and another after
// the command, and compare them. A store, file or list that a refusal must leave alone is covered
// only once it is a member of state.
class reversed_ranges : public indtest::started_program {
protected:
    // Everything a refused command must leave as it was.
    struct state {
        std::vector<tdrawrec> draws;
        int32_t recno = 0;
        std::map<QString, QByteArray> files;
        std::vector<tcombo> results;
        QStringList blue_results;
        QString shown;  // what the form under test shows of its outcome

        bool operator==(const state&) const = default;
    };

    // Reads the live forms and the store directly, so it must run while they exist. Pass an empty
    // function when the form has no outcome of its own to compare; shown is then an empty string
    // in both snapshots and takes no part in the result.
    state now(const std::function<QString()>& shown) const
    {
        state s;
        // Records are numbered from 1, and the last one is recordcount() itself.
        for (int32_t r = 1; r <= dm.recordcount(); ++r)
            s.draws.push_back(dm.record(r));
        s.recno = dm.recno();
        // Hidden files and subfolders are walked too. Because the map is keyed by path, a file
        // that was added or removed breaks the equality just as changed bytes do.
        QDirIterator it(pf.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QByteArray b;
            platform::read_file(path, b);
            s.files[path] = b;
        }
        // Results are stored from slot 1, so slot 0 is skipped: with a resultcount of 7 the copy
        // takes results[1] to results[7]. With a count of 0 both pointers are equal and the copy
        // is empty.
        s.results.assign(f_zh->results.get() + 1, f_zh->results.get() + 1 + f_zh->resultcount);
        for (int i = 0; i < f_zh->lb_bluefilter->count(); ++i)
            s.blue_results << f_zh->lb_bluefilter->item(i)->text();
        s.shown = shown ? shown() : QString();
        return s;
    }

    // The text must match an entry of the list: findText gives -1 otherwise, and
    // setCurrentIndex(-1) leaves the combo with nothing chosen.
    static void set_combo(QComboBox* c, const char* text) { c->setCurrentIndex(c->findText(QString::fromLatin1(text))); }

    // The values the value-choice dialog shows chosen, as text.
    static QString chosen_text()
    {
        // The blank after each value keeps different choices apart: 1 and 2 give "1 2 ", while 12
        // gives "12 ".
        QString out;
        for (int32_t v : f_getchoiceextend->chosen_values())
            out += QString::number(v) + u' ';
        return out;
    }
    static QString checked_text()
    {
        QString out;
        for (int32_t v : f_getchoiceextend_plus->checked_values())
            out += QString::number(v) + u' ';
        return out;
    }
};

TEST_F(reversed_ranges, are_refused_with_the_focus_on_the_lower_box_and_nothing_changed)
{
    // A run first, so the results and the re-test have something to keep.
    f_main->n_zh->trigger();
    // The numbers 1 to 9 get -1 and the other 24 get 0. Index 0 isn't touched, as the numbers
    // index the array directly.
    for (int n = 1; n <= 33; ++n)
        f_zh->kxflag[size_t(n)] = n <= 9 ? -1 : 0;
    f_zh->b_filter->click();
    // With an empty result list the later comparisons would hold trivially, and the re-test row
    // would have nothing to work on.
    ASSERT_GT(f_zh->resultcount, 0);

    // One refused command. The loop calls set before the first snapshot and act between the two,
    // so set may open forms and change state freely, while act may change nothing.
    struct row {
        const char* what;
        std::function<QWidget*()> set;  // types the reversed range, gives the lower box
        std::function<void()> act;
        std::function<QString()> shown;
        // Leaving this null has a second effect: the loop then also checks that the text of the
        // lower box is selected.
        const char* message = nullptr;  // the reversed-range message unless given
    };
    // Builds the set step for a range on the 超强组号 form. The returned function keeps copies of the
    // pointers, not of the texts, which is enough for string literals because they live as long as
    // the program.
    const auto zh_range = [](const char* box, const char* from, const char* to, const char* lo, const char* hi) {
        return [=]() -> QWidget* {
            // Unticking first makes the click below end in the ticked state whatever came before.
            // The click matters because setChecked() alone doesn't emit clicked.
            vztest::named_child<QCheckBox>(f_zh, QString::fromLatin1(box))->setChecked(false);
            vztest::named_child<QCheckBox>(f_zh, QString::fromLatin1(box))->click();
            auto* a = vztest::named_child<QLineEdit>(f_zh, QString::fromLatin1(from));
            a->setText(QString::fromLatin1(lo));
            vztest::named_child<QLineEdit>(f_zh, QString::fromLatin1(to))->setText(QString::fromLatin1(hi));
            return a;
        };
    };
    // Unticks the range conditions that earlier rows left on. Otherwise the 5..2 of the 标准差 row
    // would still be active in the 离散系数 row and could raise the expected message in its place. The
    // state is tested first because a click on an unticked box would tick it.
    const auto zh_off = [] {
        for (const char* b : {"cb_bzc", "cb_lsxs", "cb_rcnumlimit"})
            if (vztest::named_child<QCheckBox>(f_zh, QString::fromLatin1(b))->isChecked())
                vztest::named_child<QCheckBox>(f_zh, QString::fromLatin1(b))->click();
    };
    // Builds the set step for both value-choice dialogs; prepare supplies the dialog, and the box
    // names are looked up as children of whichever one it returns.
    const auto choice_rule = [](std::function<choice_dialog_base*()> prepare, const char* box, const char* from, const char* to, const char* lo,
                                const char* hi) {
        return [=]() -> QWidget* {
            // The value range is set up before the dialog is shown, and the reset comes before
            // choosing all, so the full choice is what the first snapshot sees.
            choice_dialog_base* d = prepare();
            d->show();
            d->b_resetClick();
            d->b_allselClick();  // every value chosen: a refused selection must not unchoose them
            vztest::named_child<QCheckBox>(d, QString::fromLatin1(box))->click();
            auto* a = vztest::named_child<QLineEdit>(d, QString::fromLatin1(from));
            a->setText(QString::fromLatin1(lo));
            vztest::named_child<QLineEdit>(d, QString::fromLatin1(to))->setText(QString::fromLatin1(hi));
            return a;
        };
    };
    // The values 0 to 33 take in each range typed into this dialog, such as 20..10, so the order
    // of the bounds is the only thing wrong with them.
    const std::function<choice_dialog_base*()> plain_choice = [] {
        setup_choice_range(0, 33, 12);
        return static_cast<choice_dialog_base*>(f_getchoiceextend);
    };
    // The wider dialog is set up through its own method, with values up to 300 so that 200..20
    // lies inside.
    const std::function<choice_dialog_base*()> plus_choice = [] {
        f_getchoiceextend_plus->setup_choice_range(0, 300, 12);
        return static_cast<choice_dialog_base*>(f_getchoiceextend_plus);
    };
    const auto tjxz = [](bool plus) {
        return [plus] {
            // Both branches need one common type, so the first pointer is cast to the base class
            // and the second then converts by itself.
            choice_dialog_base* d = plus ? static_cast<choice_dialog_base*>(f_getchoiceextend_plus) : f_getchoiceextend;
            d->GroupBox1->b_tjxz->click();
        };
    };

    // The rows share the same forms and run in order, and some lean on the row before, so moving
    // one can break another. The values vary the comparison: 7.5..7.25 is reversed only if the
    // fractions count, as both cut down to 7, and -1..-2 only if the sign does.
    const row rows[] = {
        {"超强组号 标准差 5..2", zh_range("cb_bzc", "me_bzcfrom", "me_bzcto", "5", "2"), [] { f_zh->b_filter->click(); }},
        {"超强组号 离散系数 40..10", zh_range("cb_lsxs", "me_lsxsfrom", "me_lsxsto", "40", "10"),
         [] { f_zh->b_filter->click(); }},
        {"超强组号 re-test 离散系数 40..10", zh_range("cb_lsxs", "me_lsxsfrom", "me_lsxsto", "40", "10"),
         [] { f_zh->b_contfilterClick(); }},
        {"超强组号 总容错 5..2",
         [] () -> QWidget* {
             // The loop has just unticked this box, so one click turns it on. The bounds here are
             // combo boxes, which is why the loop reads the typed text from either kind of widget.
             f_zh->cb_rcnumlimit->click();
             set_combo(f_zh->combo_rcnum_from, "5");
             set_combo(f_zh->combo_rcnum_to, "2");
             return f_zh->combo_rcnum_from;
         },
         [] { f_zh->b_filter->click(); }},
        {"蓝号 二期均值 9.5..3",
         [] () -> QWidget* {
             vztest::named_child<QCheckBox>(f_zh, QStringLiteral("cb_bluetwojz"))->click();
             auto* a = vztest::named_child<QLineEdit>(f_zh, QStringLiteral("e_bluetwojzfrom"));
             a->setText(QStringLiteral("9.5"));
             vztest::named_child<QLineEdit>(f_zh, QStringLiteral("e_bluetwojzto"))->setText(QStringLiteral("3"));
             return a;
         },
         [] { f_zh->b_bluefilterClick(); }},
        {"指标管理 formula 200..20",
         [] () -> QWidget* {
             // Opens the form for this row and the next one, which only switches to the other
             // radio button.
             f_main->n_zbpx->trigger();
             f_zbpx->rb_selfzb->setChecked(true);
             f_zbpx->e_selfzb->setText(QStringLiteral("z_hz"));
             f_zbpx->me_zbqzfrom->setText(QStringLiteral("200"));
             f_zbpx->me_zbqzto->setText(QStringLiteral("20"));
             return f_zbpx->me_zbqzfrom;
         },
         [] { f_zbpx->b_ok->click(); },
         []() -> QString { return f_zbpxz->windowTitle() + QString::number(f_zbpxz->is_open()) + cur_zb_formula; }},
        {"指标管理 built-in 9..3",
         [] () -> QWidget* {
             f_zbpx->rb_yyzb->setChecked(true);
             f_zbpx->e_yyzb->setText(QStringLiteral("z_hz"));
             // The blanks matter: as text, " 9" sorts before "3 ", so only a comparison of the
             // numbers finds this range reversed.
             f_zbpx->me_zbqzfrom->setText(QStringLiteral(" 9"));
             f_zbpx->me_zbqzto->setText(QStringLiteral("3 "));
             return f_zbpx->me_zbqzfrom;
         },
         [] { f_zbpx->b_ok->click(); },
         []() -> QString { return f_zbpxz->windowTitle() + QString::number(f_zbpxz->is_open()) + cur_zb_code; }},
        {"分区范围 9..3",
         [] () -> QWidget* {
             // An ordered 1..16 is in the boxes while the form is being shown, and 9..3 is typed
             // over it afterwards.
             f_fqfw->me_zbqzfrom->setText(QStringLiteral("1"));
             f_fqfw->me_zbqzto->setText(QStringLiteral("16"));
             f_fqfw->show();
             f_fqfw->me_zbqzfrom->setText(QStringLiteral("9"));
             f_fqfw->me_zbqzto->setText(QStringLiteral("3"));
             return f_fqfw->me_zbqzfrom;
         },
         [] { f_fqfw->b_apply->click(); },
         []() -> QString { return f_fqfw->Memo1->toPlainText() + QString::number(f_fqfw->range_from) + u' ' +
                     QString::number(f_fqfw->range_to); }},
        {"取值选择 振幅 9..3",
         choice_rule(plain_choice, "cb_change", "me_changefrom", "me_changeto", "9", "3"), tjxz(false),
         chosen_text},
        {"取值选择 取值范围 20..10",
         choice_rule(plain_choice, "cb_qzfw", "me_qzfwfrom", "me_qzfwto", "20", "10"), tjxz(false),
         chosen_text},
        {"取值选择 二期均值 7.5..7.25",
         choice_rule(plain_choice, "cb_twojz", "me_twojzfrom", "me_twojzto", "7.5", "7.25"), tjxz(false),
         chosen_text},
        {"取值选择(2000) 取值范围 200..20",
         choice_rule(plus_choice, "cb_qzfw", "me_qzfwfrom", "me_qzfwto", "200", "20"), tjxz(true),
         checked_text},
        {"取值选择(2000) 二期均值 -1..-2",
         choice_rule(plus_choice, "cb_twojz", "me_twojzfrom", "me_twojzto", "-1", "-2"), tjxz(true),
         checked_text},
        {"公式搜索 取值范围 10..1",
         [] () -> QWidget* {
             f_searchgs->show();
             f_searchgs->e_qzfrom->setText(QStringLiteral("10"));
             f_searchgs->e_qzto->setText(QStringLiteral("1"));
             return f_searchgs->e_qzfrom;
         },
         [] { f_searchgs->b_beginss->click(); },
         []() -> QString { return f_searchgs->windowTitle() + QString::number(f_searchgs->running()); }},
        {"公式搜索 目标准确率 90..80",
         [] () -> QWidget* {
             // Repairs the range left by the row before: 10..16 is in order, so only the 90..80
             // below can be refused.
             f_searchgs->e_qzto->setText(QStringLiteral("16"));
             f_searchgs->e_mbzql->setText(QStringLiteral("90"));
             f_searchgs->e_mbzqlto->setText(QStringLiteral("80"));
             return f_searchgs->e_mbzql;
         },
         [] { f_searchgs->b_beginss->click(); },
         []() -> QString { return f_searchgs->windowTitle() + QString::number(f_searchgs->running()); },
         "目标准确率的下限不能大于上限。"},
        {"方案优化 取值范围 12..1",
         [] () -> QWidget* {
             f_searchgs->hide();
             f_scfa->schememode = false;
             f_scfa->show();
             f_scfa->e_qzfrom->setText(QStringLiteral("12"));
             f_scfa->e_qzto->setText(QStringLiteral("1"));
             return f_scfa->e_qzfrom;
         },
         [] { f_scfa->b_beginsc->click(); },
         []() -> QString { return f_scfa->windowTitle() + QString::number(f_scfa->running()); }},
        {"方案优化 目标准确率 90..80",
         [] () -> QWidget* {
             // The lower box still holds 12 from the row before. 12..12 is an allowed range, which
             // leaves 90..80 as the only reversed pair.
             f_scfa->e_qzto->setText(QStringLiteral("12"));
             f_scfa->rb_sssc->setChecked(true);
             f_scfa->e_mbzqlfrom->setText(QStringLiteral("90"));
             f_scfa->e_mbzqlto->setText(QStringLiteral("80"));
             return f_scfa->e_mbzqlfrom;
         },
         [] { f_scfa->b_beginsc->click(); },
         []() -> QString { return f_scfa->windowTitle() + QString::number(f_scfa->running()); },
         "目标准确率的下限不能大于上限。"},
        {"信号图 过滤设置 9..3",
         [] () -> QWidget* {
             f_scfa->hide();
             open_zbpxz(0, 40, QStringLiteral("主区和值"), QStringLiteral("z_hz"), QString(), zbpxz_showing::docked);
             f_zbpxz->pc_zbpxz->setCurrentWidget(f_zbpxz->ts_ftc);
             // Typed ahead although the dialog isn't open yet, because the loop reads the lower
             // box before act runs. The hook types the same pair again, so the text before and
             // after can be compared.
             f_filter_zbpxz->me_qzfwfrom->setText(QStringLiteral("9"));
             f_filter_zbpxz->me_qzfwto->setText(QStringLiteral("3"));
             return f_filter_zbpxz->me_qzfwfrom;
         },
         [] {
             // The dialog proposes the series' range; the user types the reversed one over it.
             vztest::responder().modal_hooks.push_back([](QDialog& d) {
                 // The cast is unchecked: the next modal dialog to open must be the filter dialog.
                 auto& f = static_cast<Tf_filter_zbpxz&>(d);
                 f.show();
                 f.me_qzfwfrom->setText(QStringLiteral("9"));
                 f.me_qzfwto->setText(QStringLiteral("3"));
                 f.b_ok->click();
                 // Hands back the result the dialog itself holds after its OK button, so the
                 // caller isn't told of an acceptance that didn't happen.
                 return f.result();
             });
             f_zbpxz->b_ftc_filter->click();
         },
         []() -> QString {
             // A filter that got through would show as a higher count, in the stored conditions or
             // in the list on the 超强组号 form.
             return QString::number(selfzb.count) + u' ' + QString::number(f_zh->lb_selfzb->count()) +
                    QString::number(f_zbpxz->is_open());
         }},
    };
    int shot = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Must come before set, which ticks the box this row needs.
        zh_off();
        QWidget* lo = r.set();
        ASSERT_TRUE(lo);
        // Typing or an earlier refusal may have left the focus on the lower box, and the focus
        // check would then pass without the command doing anything.
        lo->window()->setFocus();  // anywhere but the lower box
        ASSERT_NE(lo->window()->focusWidget(), lo);
        const auto typed = [](QWidget* w) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                return e->text();
            if (auto* c = qobject_cast<QComboBox*>(w))
                return c->currentText();
            return QString();
        };
        // Read back from the box instead of taken from the row, so the reference is the text as
        // the box holds it.
        const QString lo_typed = typed(lo);
        const state before = now(r.shown);
        // Drops messages from earlier rows and from set, so the list compared below holds what act
        // raised.
        vztest::responder().clear();
        r.act();
        // Comparing whole lists demands exactly one message: a second one fails as surely as none.
        EXPECT_EQ(vztest::responder().texts(), QStringList{r.message ? QString::fromUtf8(r.message) : reversed});
        // For a window, focusWidget() is the child that has the focus or would get it on
        // activation, so this doesn't depend on the window being active.
        EXPECT_EQ(lo->window()->focusWidget(), lo);
        EXPECT_TRUE(lo->isVisibleTo(lo->window()));  // a box behind another page is brought forward
        EXPECT_TRUE(now(r.shown) == before);
        // The typed bound stays as typed, and selected where the shared check told it, so what the
        // user types next replaces it.
        EXPECT_EQ(typed(lo), lo_typed);
        // An empty text would make the comparison above meaningless; it is also what typed() gives
        // for a widget of another kind.
        EXPECT_FALSE(lo_typed.isEmpty());
        if (!r.message) {
            auto* combo = qobject_cast<QComboBox*>(lo);
            // A combo box that can't be edited has no line edit, and the selection check is then
            // skipped.
            if (QLineEdit* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(lo)) {
                EXPECT_EQ(e->selectedText(), lo_typed);
            }
        }
        // The number is padded to two digits, so the first row gives 01.png and the files sort in
        // row order.
        EXPECT_TRUE(vztest::write_screenshot(QStringLiteral("reversed_ranges/%1.png").arg(++shot, 2, 10, QLatin1Char('0')),
                                             lo->window()->grab().toImage()));
    }
    f_getchoiceextend->hide();
    f_getchoiceextend_plus->hide();
    f_fqfw->hide();
    f_scfa->hide();
    f_filter_zbpxz->hide();
}

// Bounds in order, and equal bounds, still run: the refusal is about the order alone.
TEST_F(reversed_ranges, equal_and_ordered_bounds_still_run)
{
    f_main->n_zh->trigger();
    // Eight numbers are marked, which gives 28 combinations of six.
    for (int n = 1; n <= 33; ++n)
        f_zh->kxflag[size_t(n)] = n <= 8 ? -1 : 0;
    // Both conditions are switched off so that the σ range alone decides the count checked below.
    f_zh->cb_notequaldist->setChecked(false);
    f_zh->cb_specnext->setChecked(false);
    vztest::named_child<QCheckBox>(f_zh, QStringLiteral("cb_bzc"))->click();
    f_zh->me_bzcfrom->setText(QStringLiteral("1"));
    f_zh->me_bzcto->setText(QStringLiteral("2"));
    f_zh->b_filter->click();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    // σ divides by six here. Leaving out 1 and 2, 1 and 8, or 7 and 8 gives 1.71; leaving out 1
    // and 3, 1 and 7, 2 and 8, or 6 and 8 gives 1.97. The next value is 2.11, so seven remain.
    // Dividing by five would keep only the first three.
    EXPECT_EQ(f_zh->resultcount, 7);  // σ within 1..2: seven of the 28 of 1..8
    f_zh->me_bzcto->setText(QStringLiteral("1"));
    // The range is now 1..1. No combination reaches a σ that low, so only the absence of a message
    // is checked.
    f_zh->b_filter->click();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());

    f_main->n_zbpx->trigger();
    f_zbpx->rb_selfzb->setChecked(true);
    f_zbpx->e_selfzb->setText(QStringLiteral("z_hz"));
    f_zbpx->me_zbqzfrom->setText(QStringLiteral("20"));
    f_zbpx->me_zbqzto->setText(QStringLiteral("20"));
    f_zbpx->b_ok->click();
    EXPECT_TRUE(vztest::responder().texts().isEmpty());
    // Shows that the equal bounds were passed on to the indicator window, not merely accepted in
    // silence.
    EXPECT_EQ(f_zbpxz->qzfrom, 20);
    EXPECT_EQ(f_zbpxz->qzto, 20);
}

} // namespace
