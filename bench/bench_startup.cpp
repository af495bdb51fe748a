// Start-up to the first painted main window, against a bare maximised Qt window, in one run.
//
// Each start is a fresh process of this program (exec, so the loader and Qt's own start are
// counted), timed from just before the exec to the end of the first paint of its window: the
// program's start as src/app makes it (application object, Qt's translation, the folder's lock,
// the splash, every form, the main window shown maximised with 综合分析 open) on a copy of the
// build's program folder, and a QWidget shown maximised. Starts alternate, bare window first;
// each pair is printed with its ratio, then the medians.
//
//   bench_startup [pairs]          (9 pairs unless given)
//
// The children use the platform of the environment; on the offscreen platform (the default of
// scripts/bench) they get a screen of 1280×1024, so the program's check for a small screen
// stays quiet. For the X path: Xvfb and a window manager on a display, DISPLAY set and
// QT_QPA_PLATFORM=xcb.
#include "platform/application.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

int64_t monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Ends the child once `window` has painted for the first time: the zero timer fires when the
// event that painted it (and flushed it to the screen) has been handled.
class first_paint : public QObject {
public:
    explicit first_paint(std::function<QWidget*()> window) : window_(std::move(window)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_ && o->isWidgetType()) {
            QWidget* w = window_();
            if (w && static_cast<QWidget*>(o)->window() == w) {
                seen_ = true;
                QTimer::singleShot(0, [] {
                    const int64_t t = monotonic_ns();
                    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, &t, sizeof t);
                    _exit(0);  // the figure is taken; no teardown
                });
            }
        }
        return false;
    }

private:
    std::function<QWidget*()> window_;
    bool seen_ = false;
};

[[noreturn]] void bare_child()
{
    int argc = 1;
    char name[] = "bench_startup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget w;
    first_paint watch([&w] { return &w; });
    app.installEventFilter(&watch);
    w.showMaximized();
    QApplication::exec();
    _exit(1);
}

[[noreturn]] void program_child(const QString& folder)
{
    int argc = 1;
    char name[] = "vazazer";
    char* argv[] = {name, nullptr};
    // As src/app/start_application.cpp starts the program.
    platform::application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vazazer"));
    platform::install_qt_translation();
    first_paint watch([] { return static_cast<QWidget*>(f_main); });
    app.installEventFilter(&watch);
    shell::startup_options options;
    options.program_folder = folder;
    shell::run_program(options);
    _exit(1);
}

// Milliseconds from the exec to the child's first paint; negative when the child gave no figure
// within 30 s (a message box waiting for an answer, say).
double start_ms(const std::string& self, const char* mode, const QString& folder)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    const QByteArray folder_bytes = folder.toLocal8Bit();
    const int64_t t0 = monotonic_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        // The toolkit's remarks on the platform would only bury the figures.
        if (const int null = open("/dev/null", O_WRONLY); null >= 0)
            dup2(null, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl(self.c_str(), "bench_startup", "--child", mode, folder_bytes.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    int64_t t1 = 0;
    pollfd p{out[0], POLLIN, 0};
    const bool answered = poll(&p, 1, 30000) == 1 && read(out[0], &t1, sizeof t1) == ssize_t(sizeof t1);
    close(out[0]);
    if (!answered)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return answered ? double(t1 - t0) / 1e6 : -1;
}

// The build's program folder (build/bin) copied without the program, so the starts write
// nothing into the build.
bool copy_program_folder(const QString& from, const QString& to)
{
    if (!QFileInfo::exists(from + QStringLiteral("/database")))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(from).relativeFilePath(path);
        if (rel == QStringLiteral("vazazer") || rel == shell::lock_file_name)
            continue;
        if (it.fileInfo().isDir())
            QDir(to).mkpath(rel);
        else if (!QFile::copy(path, to + u'/' + rel))
            return false;
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--child") {
        if (std::string(argv[2]) == "bare")
            bare_child();
        program_child(QString::fromLocal8Bit(argv[3]));
    }
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (n <= 0)
        return 1;
    self.resize(size_t(n));

    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/bin/");
    const QString built = QFileInfo(QString::fromStdString(self)).absolutePath() + QStringLiteral("/../bin");
    if (!copy_program_folder(built, folder)) {
        std::fprintf(stderr, "no program folder at %s: build the target vazazer first\n", qPrintable(built));
        return 1;
    }
    // A user of their own, the same for every start; on the offscreen platform a screen the
    // size of a common desktop.
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("HOME", dir.path().toLocal8Bit());
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QFile screen(dir.path() + QStringLiteral("/screen.json"));
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1280, "height": 1024,
                            "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    std::printf("start-up to the first painted window, %d pairs on %s:\n", pairs,
                platform.isEmpty() ? "offscreen" : platform.constData());
    std::vector<double> bare, program, ratio;
    for (int i = 0; i < pairs; ++i) {
        const double b = start_ms(self, "bare", folder);
        const double p = start_ms(self, "program", folder);
        QFile::remove(folder + shell::lock_file_name);
        if (b <= 0 || p <= 0) {
            std::printf("  pair %d: a start gave no figure (bare %.1f ms, program %.1f ms)\n", i + 1, b, p);
            return 1;
        }
        bare.push_back(b);
        program.push_back(p);
        ratio.push_back(p / b);
        std::printf("  pair %d: bare window %7.1f ms, program %7.1f ms, ratio %.2f\n", i + 1, b, p, p / b);
        std::fflush(stdout);
    }
    std::printf("median: bare window %.1f ms, program %.1f ms, ratio %.2f (median of the pairs' ratios %.2f)\n",
                median(bare), median(program), median(program) / median(bare), median(ratio));
    return 0;
}
