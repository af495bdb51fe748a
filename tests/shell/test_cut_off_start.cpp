// A draw file cut off in its save whose copy is gone: the start asks the user, who may write it,
// whether to take it as it is now, after checking it whole as a draw file; yes takes it off its
// mark and reads it, no keeps it unread and unwritten until a start where the answer is yes.
#include "program_folder.h"

#include "core/shared_state.h"
#include "platform/crash_copy.h"
#include "shell/startup.h"
#include "support/crash_save.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/xattr.h>

namespace {

using shelltest::history;
using shelltest::program_folder;

bool marked(const QString& path)
{
    return ::lgetxattr(QFile::encodeName(path).constData(), platform::crash_copy::mark_name, nullptr, 0) >= 0;
}

using vztest::on_disk;

} // namespace

TEST(CutOffStart, ADrawFileWhoseCopyIsGoneIsOfferedAsItIsNowAndEachAnswerHolds)
{
    const struct {
        const char* what;
        platform::answer answer;
        bool taken;
    } rows[] = {
        {"yes", platform::answer::yes, true},
        {"no", platform::answer::no, false},
        {"Enter, the default", platform::answer::enter, false},
    };
    auto& log = vztest::responder();
    const std::vector<tdrawrec> draws{history().begin(), history().begin() + 200};
    std::vector<tdrawrec> earlier{history().front()};
    earlier.front()[tdrawrec::issue] = 2002001;
    earlier.insert(earlier.end(), draws.begin(), draws.end());  // every byte moves
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        program_folder pf;
        pf.write_draws(0, draws);
        const QString path = pf.file(QStringLiteral("database/basedata0.rec"));
        ASSERT_TRUE(vztest::killed_in_place(path, shelltest::draw_file_bytes(earlier), 6000, 0, 0, true));
        const QStringList copies = vztest::copies_in(pf.file(QStringLiteral("database")));
        ASSERT_EQ(copies.size(), 1);
        ASSERT_TRUE(QFile::remove(pf.file(QStringLiteral("database/") + copies.front())));
        const QByteArray torn = on_disk(path);
        ASSERT_TRUE(marked(path));

        for (int start = 0; start < (r.taken ? 1 : 2); ++start) {
            SCOPED_TRACE(start);
            log.clear();
            log.answers.push_back(r.answer);
            shell::create_forms({pf.path(), false});
            // One question, naming the file, what the check found (the cut fell between two draws'
            // numbers, so every record passes) and what the file may lack; nothing else about it.
            int questions = 0;
            for (const auto& shown : log.log) {
                if (!shown.text.contains(path))
                    continue;
                EXPECT_TRUE(shown.question) << qPrintable(shown.text);
                ++questions;
                EXPECT_EQ(shown.kind, platform::buttons::yes_no_default_no);
                for (const char* words : {"已经不在了", "按开奖记录检查，它现在的200条记录都完好", "可能缺少或重复了一些开奖记录", "要按它现在的内容读入吗"})
                    EXPECT_TRUE(shown.text.contains(QString::fromUtf8(words))) << words << "\n" << qPrintable(shown.text);
            }
            EXPECT_EQ(questions, 1);
            EXPECT_EQ(log.unanswered, 0);
            EXPECT_EQ(on_disk(path), torn);
            if (r.taken) {
                EXPECT_FALSE(marked(path));
                EXPECT_EQ(dm.recordcount(), int32_t(torn.size() / tdrawrec::byte_size));
                EXPECT_EQ(dm.unread_reason(), QString());
            } else {
                EXPECT_TRUE(marked(path));
                EXPECT_EQ(dm.recordcount(), 0);
                EXPECT_NE(dm.unread_reason(), QString());
            }
            shell::free_forms();
        }
    }
    log.clear();
}
