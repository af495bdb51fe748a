// Start-up to the first painted main window, against a bare maximised Qt window, in one run.
//
// Each start is a fresh process of this program (exec, so the loader and Qt's own start are
// counted), timed from just before the exec to the end of the first paint of its window: the
// program's start as src/app makes it (application object, Qt's translation, the folder's lock,
// the splash, every form, the main window shown maximised with 综合分析 open) on a copy of the
// build's program folder, and a QWidget shown maximised. Starts alternate, bare window first;
// each pair is printed with its ratio, then the medians.
//
// A third start per pair shows the floor that creating every form before the window sets: a
// bare application makes the widgets the program's forms hold at their first paint, as plain Qt
// widgets of the same classes and numbers, the combo boxes made as the program makes them
// (counted by the program's start of the same pair, without the widgets Qt makes for their
// owners), then shows the bare window.
//
//   bench_startup [pairs]          (9 pairs unless given)
//
// The children use the platform of the environment; on the offscreen platform (the default of
// scripts/bench) they get a screen of 1280×1024, so the program's check for a small screen
// stays quiet. For the X path: Xvfb and a window manager on a display, DISPLAY set and
// QT_QPA_PLATFORM=xcb.
#include "platform/application.h"
#include "platform/combo_box.h"
#include "shell/startup.h"
#include "shell/u_main.h"

#include "bench_support.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

// The Qt classes the census knows, each with a way to make one under a parent (none for a
// form); a widget of another class counts as the nearest of these it derives from.
using maker = std::function<QWidget*(QWidget*)>;
template <class W>
maker text_maker(const char* text)
{
    return [text](QWidget* p) { return new W(QString::fromUtf8(text), p); };
}
template <class W>
maker plain_maker()
{
    return [](QWidget* p) { return new W(p); };
}
QComboBox* combo_with_items(QWidget* p)
{
    auto* c = new platform::combo_box(p);
    c->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    return c;
}
const std::map<std::string, maker>& makers()
{
    static const std::map<std::string, maker> table = {
        {"QWidget", plain_maker<QWidget>()},
        {"QFrame", plain_maker<QFrame>()},
        {"QLabel", text_maker<QLabel>("标签")},
        {"QPushButton", text_maker<QPushButton>("按钮")},
        {"QToolButton", plain_maker<QToolButton>()},
        {"QCheckBox", text_maker<QCheckBox>("选项")},
        {"QRadioButton", text_maker<QRadioButton>("单选")},
        {"QGroupBox", text_maker<QGroupBox>("分组")},
        {"QLineEdit", plain_maker<QLineEdit>()},
        {"QComboBox", [](QWidget* p) { return combo_with_items(p); }},
        // A combo box that built its drop-down list.
        {"QComboBox+list",
         [](QWidget* p) {
             QComboBox* c = combo_with_items(p);
             c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
             return c;
         }},
        // Editable as the program makes its boxes: a line edit, neither list nor completer yet.
        {"QComboBox+editable",
         [](QWidget* p) {
             QComboBox* c = combo_with_items(p);
             platform::set_editable(c, true, platform::typing::as_typed);
             return c;
         }},
        {"QScrollBar", plain_maker<QScrollBar>()},
        {"QProgressBar", plain_maker<QProgressBar>()},
        {"QAbstractScrollArea", plain_maker<QAbstractScrollArea>()},
        {"QPlainTextEdit", plain_maker<QPlainTextEdit>()},
        {"QTextBrowser", plain_maker<QTextBrowser>()},
        {"QListView", plain_maker<QListView>()},
        {"QListWidget", plain_maker<QListWidget>()},
        {"QTreeWidget", plain_maker<QTreeWidget>()},
        {"QTabWidget", plain_maker<QTabWidget>()},
        {"QMenu", plain_maker<QMenu>()},
        {"QMenuBar", plain_maker<QMenuBar>()},
        {"QStatusBar", plain_maker<QStatusBar>()},
        {"QMainWindow", [](QWidget*) { return new QMainWindow; }},
        {"QDialog", [](QWidget*) { return new QDialog; }},
    };
    return table;
}

bool named_internal(const QObject* o)
{
    return o && o->objectName().startsWith(QLatin1String("qt_"));
}

// Widgets Qt makes for the widgets that own them: a combo box's line edit and list, a scroll
// area's viewport and bars, a tab widget's bar and stack, an item view's header.
bool made_by_owner(const QWidget* w)
{
    const QObject* parent = w->parent();
    if (named_internal(w))
        return true;
    if (qobject_cast<const QScrollBar*>(w) && parent && parent->objectName().startsWith(QLatin1String("qt_scrollarea")))
        return true;
    if (qobject_cast<const QToolButton*>(w) && qobject_cast<const QTabBar*>(parent))
        return true;
    const char* cls = w->metaObject()->className();
    for (const char* own : {"QComboBoxPrivateContainer", "QComboBoxListView", "QComboBoxPrivateScroller", "QHeaderView"})
        if (std::strcmp(cls, own) == 0)
            return true;
    if (qobject_cast<const QLineEdit*>(w) && qobject_cast<const QComboBox*>(parent))
        return true;
    if (qobject_cast<const QTabWidget*>(parent) && (qobject_cast<const QTabBar*>(w) || std::strcmp(cls, "QStackedWidget") == 0))
        return true;
    return qobject_cast<const QMainWindow*>(parent) && (qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w));
}

std::string census_class(const QWidget* w)
{
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->isEditable())
            return "QComboBox+editable";
        for (const QObject* child : c->children())
            if (std::strcmp(child->metaObject()->className(), "QComboBoxPrivateContainer") == 0)
                return "QComboBox+list";
        return "QComboBox";
    }
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
        if (makers().count(m->className()))
            return m->className();
    return "QWidget";
}

// The census of the program's widgets, one "class count" line each, top-level forms apart.
void write_census(const QString& path)
{
    std::map<std::string, int> count;
    int forms = 0;
    for (QWidget* w : QApplication::allWidgets()) {
        if (QByteArray(w->metaObject()->className()).startsWith("Tf_"))
            ++forms;
        else if (!made_by_owner(w))
            ++count[census_class(w)];
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    out << "forms " << forms << '\n';
    for (const auto& [cls, n] : count)
        out << QString::fromStdString(cls) << ' ' << n << '\n';
}

// Ends the child once `window` has painted for the first time: the zero timer fires when the
// event that painted it (and flushed it to the screen) has been handled.
class first_paint : public QObject {
public:
    // With a census path, the child writes there the census of its widgets after the figure.
    explicit first_paint(std::function<QWidget*()> window, QString census = QString())
        : window_(std::move(window)), census_(std::move(census))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !seen_ && o->isWidgetType()) {
            QWidget* w = window_();
            if (w && static_cast<QWidget*>(o)->window() == w) {
                seen_ = true;
                QTimer::singleShot(0, [census = census_] {
                    const int64_t t = monotonic_ns();
                    if (!census.isEmpty())
                        write_census(census);
                    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, &t, sizeof t);
                    _exit(0);  // the figure is taken; no teardown
                });
            }
        }
        return false;
    }

private:
    std::function<QWidget*()> window_;
    QString census_;
    bool seen_ = false;
};

// A QWidget shown maximised; the child ends at its first paint.
[[noreturn]] void show_bare_window(QApplication& app)
{
    QWidget w;
    first_paint watch([&w] { return &w; });
    app.installEventFilter(&watch);
    w.showMaximized();
    QApplication::exec();
    _exit(1);
}

[[noreturn]] void bare_child()
{
    int argc = 1;
    char name[] = "bench_startup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    show_bare_window(app);
}

// Beside the program folder: the census the program start writes and the widgets start reads.
QString census_path(const QString& folder) { return QDir(folder).absoluteFilePath(QStringLiteral("../census.txt")); }

[[noreturn]] void widgets_child(const QString& folder)
{
    int argc = 1;
    char name[] = "bench_startup";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QFile f(census_path(folder));
    if (!f.open(QIODevice::ReadOnly))
        _exit(1);
    std::vector<QWidget*> forms;
    std::vector<std::pair<std::string, int>> widgets;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(u' ');
        if (parts.size() != 2)
            continue;
        const int n = parts[1].toInt();
        if (parts[0] == QLatin1String("forms"))
            for (int i = 0; i < n; ++i)
                forms.push_back(new QWidget);
        else
            widgets.emplace_back(parts[0].toStdString(), n);
    }
    if (forms.empty())
        _exit(1);
    // Spread over the forms as the program's screens hold them, each kind in turn.
    size_t next = 0;
    for (const auto& [cls, n] : widgets)
        for (int i = 0; i < n; ++i)
            makers().at(cls)(forms[next++ % forms.size()]);
    show_bare_window(app);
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
    first_paint watch([] { return static_cast<QWidget*>(f_main); }, census_path(folder));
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
        if (std::string(argv[2]) == "widgets")
            widgets_child(QString::fromLocal8Bit(argv[3]));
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
    std::vector<double> bare, program, ratio, widgets, floor_ratio;
    for (int i = 0; i < pairs; ++i) {
        const double b = start_ms(self, "bare", folder);
        const double p = start_ms(self, "program", folder);
        QFile::remove(folder + shell::lock_file_name);
        const double w = start_ms(self, "widgets", folder);
        if (b <= 0 || p <= 0 || w <= 0) {
            std::printf("  pair %d: a start gave no figure (bare %.1f ms, program %.1f ms, widgets %.1f ms)\n", i + 1,
                        b, p, w);
            return 1;
        }
        bare.push_back(b);
        program.push_back(p);
        ratio.push_back(p / b);
        widgets.push_back(w);
        floor_ratio.push_back(w / b);
        std::printf("  pair %d: bare window %s%7.1f ms, program %7.1f ms, ratio %.2f; the forms' widgets alone %s%7.1f ms, "
                    "ratio %.2f\n",
                    i + 1, vzbench::ref_figure, b, p, p / b, vzbench::ref_figure, w, w / b);
        std::fflush(stdout);
    }
    std::printf("median: bare window %s%.1f ms, program %.1f ms, ratio %.2f (median of the pairs' ratios %.2f)\n",
                vzbench::ref_figure, median(bare), median(program), median(program) / median(bare), median(ratio));
    std::printf("        the forms' widgets alone %s%.1f ms, ratio %.2f (median of the pairs' ratios %.2f)\n",
                vzbench::ref_figure, median(widgets), median(widgets) / median(bare), median(floor_ratio));
    return 0;
}
