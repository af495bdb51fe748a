#include "shell/startup.h"
#include "combination/u_checkreward.h"
#include "combination/u_condchoice.h"
#include "combination/u_enterblue.h"
#include "combination/u_getchoiceextend.h"
#include "combination/u_getchoiceextend_plus.h"
#include "combination/u_groupfilter.h"
#include "combination/u_qh.h"
#include "combination/u_selfcond.h"
#include "combination/u_wsset.h"
#include "combination/u_xgzh.h"
#include "combination/u_zh.h"
#include "indicators/u_addselfzb.h"
#include "indicators/u_collectgs.h"
#include "indicators/u_fazh.h"
#include "indicators/u_fazh_set.h"
#include "indicators/u_filter_zbpxz.h"
#include "indicators/u_fqfw.h"
#include "indicators/u_fzsr.h"
#include "indicators/u_resulttjq.h"
#include "indicators/u_scfa.h"
#include "indicators/u_searchgs.h"
#include "indicators/u_selfsh_set.h"
#include "indicators/u_tdsh.h"
#include "indicators/u_tyzsd_modify.h"
#include "indicators/u_zbpx.h"
#include "indicators/u_zbpxz.h"
#include "indicators/u_zbzh_set.h"
#include "indicators/u_zj1.h"
#include "shell/u_addsj.h"
#include "shell/u_cpstyle.h"
#include "shell/u_gxsjq.h"
#include "shell/u_help.h"
#include "shell/u_informdownload.h"
#include "shell/u_main.h"
#include "shell/u_runpic.h"
#include "shell/u_set.h"
#include "shell/u_showpic.h"
#include "views/u_bluefxd.h"
#include "views/u_coldhot.h"
#include "views/u_fxd.h"
#include "views/u_hns_save.h"
#include "views/u_jzset.h"
#include "views/u_largerset.h"
#include "views/u_moredb.h"
#include "views/u_selfhns.h"
#include "views/u_tjq.h"
#include "views/u_xtqz.h"
#include "views/u_zsdset.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace shell {

namespace {

std::vector<QWidget*> g_created;

template <class T>
void make(T*& form)
{
    form = new T();
    g_created.push_back(form);
}

template <class T>
void delete_form(T*& form)
{
    delete form;
    form = nullptr;
}

} // namespace

QString default_program_folder() { return program_folder_path(QCoreApplication::applicationDirPath()); }

program_lock::program_lock(const QString& program_folder)
    : path_(program_folder_path(program_folder) + lock_file_name), file_(std::make_unique<QLockFile>(path_))
{
    // A copy on another computer sharing the folder: nothing here can tell whether it runs.
    // The folder may as well have been moved here after a crash there (or the host name of a
    // container changed), so the user hears which file to delete when nothing runs there.
    const auto of_another_host = [this](qint64 pid, const QString& host, const QString& app) {
        if (pid <= 0 || app.isEmpty() || host.isEmpty() || host == QSysInfo::machineHostName())
            return false;
        other_host_ = host;
        return true;
    };
    // Asked before the lock file's own stale check: that one takes a lock bearing this machine's
    // id for one of this host whatever host name it names (a container shares the id of the
    // machine it runs on), and would take such a lock over when its number names no process here.
    {
        qint64 pid = 0;
        QString host, app;
        if (file_->getLockInfo(&pid, &host, &app) && of_another_host(pid, host, app)) {
            held_elsewhere_ = true;
            return;
        }
    }
    // A running copy holds its lock however long it runs; only a dead copy's lock is stale.
    // A lock that names a process no longer running on this host is taken over by the lock
    // file itself.
    file_->setStaleLockTime(0);
    if (file_->tryLock(0) || file_->error() != QLockFile::LockFailedError)
        return;
    // A lock that names no process of this program (empty, cut short, garbage: a crash between
    // creating the file and writing it) has no owner either. A copy that is starting writes its
    // lock at once, so a lock still naming nobody a moment later is left over from a crash.
    const auto names_a_live_owner = [this, &of_another_host] {
        qint64 pid = 0;
        QString host, app;
        if (!file_->getLockInfo(&pid, &host, &app) || pid <= 0 || app.isEmpty())
            return false;
        if (of_another_host(pid, host, app))
            return true;
        other_host_.clear();
        return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    };
    if (!names_a_live_owner()) {
        QThread::msleep(200);
        if (!names_a_live_owner()) {
            file_->removeStaleLockFile();
            if (file_->tryLock(0) || file_->error() != QLockFile::LockFailedError)
                return;
        }
    }
    held_elsewhere_ = true;
}

program_lock::~program_lock() = default;

QString program_lock::held_text() const
{
    if (other_host_.isEmpty())
        return already_running_text;
    return QStringLiteral("这个程序文件夹由计算机“%1”上的 vazazer 使用（锁文件“%2”）。"
                          "如果 vazazer 没有在“%1”上运行，删除这个锁文件是安全的，删除后就可以启动。")
        .arg(other_host_, QDir::toNativeSeparators(path_));
}

int run_program(const startup_options& options)
{
    const QString folder = options.program_folder.isEmpty() ? default_program_folder()
                                                            : program_folder_path(options.program_folder);
    const program_lock lock(folder);
    if (lock.held_elsewhere()) {
        platform::show_message(lock.held_text());
        return 1;
    }
    startup_options opened = options;
    opened.program_folder = folder;
    create_forms(opened);
    f_main->show();  // its show handler docks the screens, updates the data and opens 综合分析
    const int rc = QApplication::exec();
    free_forms();
    return rc;
}

const std::vector<QWidget*>& created_forms() { return g_created; }

void create_forms(const startup_options& options)
{
    const QString folder = options.program_folder.isEmpty() ? default_program_folder()
                                                            : program_folder_path(options.program_folder);
    g_created.clear();
    if (options.splash) {
        f_runpic = new Tf_runpic(folder);
        f_runpic->show();
        f_runpic->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // f_main first: its create handler fills the shared state every later create handler reads.
    f_main = new Tf_main(folder);
    g_created.push_back(f_main);
    make(f_tjq);
    make(f_gxsjq);
    make(f_zh);
    make(f_fxd);
    make(f_bluefxd);
    make(f_enterblue);
    make(f_selfcond);
    make(f_checkreward);
    make(f_help);
    make(f_coldhotset);
    make(f_informdownload);
    make(f_xgzh);
    make(f_showpic);
    make(f_getchoiceextend);
    make(f_zbpx);
    make(f_zbpxz);
    make(f_fzsr);
    make(f_set);
    make(f_addselfzb);
    make(f_tdsh);
    make(f_getchoiceextend_plus);
    make(f_searchgs);
    make(f_selfsh_set);
    make(f_scfa);
    make(f_selfhns);
    make(f_addsj);
    make(f_cpstyle);
    make(f_zj1);
    make(f_fqfw);
    make(f_zbzh_set);
    make(f_xtqz);
    make(f_tyzsd_modify);
    make(f_wsset);
    make(f_collectgs);
    make(f_resultjq);
    make(f_moredb);
    make(f_filter_zbpxz);
    make(f_condchoice);
    make(f_qh);
    make(f_groupfilter);
    make(f_jzset);
    make(f_hns_save);
    make(f_fazh);
    make(f_fazh_set);
    make(f_largerset);
    make(f_zsdset);

    delete_form(f_runpic);
}

void free_forms()
{
    delete_form(f_runpic);
    g_created.clear();
    // Docked screens are children of the main window's sheets; they go before it.
    delete_form(f_zsdset);
    delete_form(f_largerset);
    delete_form(f_fazh_set);
    delete_form(f_fazh);
    delete_form(f_hns_save);
    delete_form(f_jzset);
    delete_form(f_groupfilter);
    delete_form(f_qh);
    delete_form(f_condchoice);
    delete_form(f_filter_zbpxz);
    delete_form(f_moredb);
    delete_form(f_resultjq);
    delete_form(f_collectgs);
    delete_form(f_wsset);
    delete_form(f_tyzsd_modify);
    delete_form(f_xtqz);
    delete_form(f_zbzh_set);
    delete_form(f_fqfw);
    delete_form(f_zj1);
    delete_form(f_cpstyle);
    delete_form(f_addsj);
    delete_form(f_selfhns);
    delete_form(f_scfa);
    delete_form(f_selfsh_set);
    delete_form(f_searchgs);
    delete_form(f_getchoiceextend_plus);
    delete_form(f_tdsh);
    delete_form(f_addselfzb);
    delete_form(f_set);
    delete_form(f_fzsr);
    delete_form(f_zbpxz);
    delete_form(f_zbpx);
    delete_form(f_getchoiceextend);
    delete_form(f_showpic);
    delete_form(f_xgzh);
    delete_form(f_informdownload);
    delete_form(f_coldhotset);
    delete_form(f_help);
    delete_form(f_checkreward);
    delete_form(f_selfcond);
    delete_form(f_enterblue);
    delete_form(f_bluefxd);
    delete_form(f_fxd);
    delete_form(f_zh);
    delete_form(f_gxsjq);
    delete_form(f_tjq);
    delete_form(f_main);
}

} // namespace shell
