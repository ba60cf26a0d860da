// Start-up of the program against the smallest Qt Widgets program that shows one
// main window, in alternating runs: the time from exec to the first painted main
// window (medians), and the resident memory and mapped shared libraries 10 s after
// start, with the window's form and theme alone beside them for comparison. The
// program runs on the six simulated drives with a settings folder of
// its own; a probe preloaded into every program reports the first paint, so
// no program is changed for the measurement. The first run of each is a
// warm-up (it creates the settings and the history file) and is not counted.
//
//   bench_startup [--rounds N] [--memory-rounds M]     (defaults 11 and 3)
//
// QT_QPA_PLATFORM is used as set (offscreen when unset). On a busy machine pin
// the benchmark (`taskset -c 2 bench_startup`): every program inherits it.

#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kSettleSeconds = 10;

struct Program {
    const char* name;
    const char* path;
};

const Program kOurs{"ours", BENCH_PROGRAM};
const Program kEmpty{"empty window", BENCH_EMPTY_WINDOW};
const Program kForm{"form and theme alone", BENCH_FORM_WINDOW};

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The environment of every run: this one plus the probe, a private home, temp and
// settings folder, and the simulated drives.
class RunEnvironment {
public:
    explicit RunEnvironment(const QString& home)
    {
        for (char** entry = environ; *entry; ++entry)
            m_base << QByteArray(*entry);
        const QByteArray h = QFile::encodeName(home);
        set("HOME", h);
        set("TMPDIR", h);
        set("XDG_CONFIG_HOME", h + "/.config");
        set("XDG_DATA_HOME", h + "/.local/share");
        set("XDG_CACHE_HOME", h + "/.cache");
        set("XDG_RUNTIME_DIR", h);
        set("USERNAME", "kestrova-bench");
        set("KESTROVA_PLATFORM", "sim");
        set("KESTROVA_SIM_DIR", BENCH_SIM_DRIVES);
        set("LD_PRELOAD", BENCH_PROBE);
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            set("QT_QPA_PLATFORM", "offscreen");
    }
    void set(const QByteArray& name, const QByteArray& value)
    {
        m_base.erase(std::remove_if(m_base.begin(), m_base.end(),
                                    [&](const QByteArray& e) { return e.startsWith(name + '='); }),
                     m_base.end());
        m_base << name + '=' + value;
    }
    std::vector<char*> withPaintFd(int fd)
    {
        m_current = m_base;
        m_current << "KESTROVA_BENCH_PAINT_FD=" + QByteArray::number(fd);
        std::vector<char*> envp;
        for (QByteArray& e : m_current)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        return envp;
    }

private:
    QList<QByteArray> m_base;
    QList<QByteArray> m_current;
};

struct Started {
    pid_t pid = -1;
    std::int64_t startNs = 0;
    int paintFd = -1; // read end: 8 bytes at the first paint
};

Started start(const Program& program, RunEnvironment& environment)
{
    Started s;
    int fds[2];
    if (pipe(fds) != 0)
        return s;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<char*> envp = environment.withPaintFd(fds[1]);
    char* argv[] = {const_cast<char*>(program.path), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    s.startNs = monotonicNs();
    if (posix_spawn(&s.pid, program.path, &actions, nullptr, argv, envp.data()) != 0)
        s.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    s.paintFd = fds[0];
    return s;
}

// Milliseconds from exec to the first painted main window; negative on failure.
double waitForFirstPaint(Started& s)
{
    pollfd p{s.paintFd, POLLIN, 0};
    std::int64_t paintedNs = 0;
    const bool painted = poll(&p, 1, 60000) == 1 && read(s.paintFd, &paintedNs, sizeof paintedNs) == sizeof paintedNs;
    close(s.paintFd);
    s.paintFd = -1;
    return painted ? (paintedNs - s.startNs) / 1e6 : -1;
}

void stop(Started& s)
{
    if (s.paintFd >= 0)
        close(s.paintFd);
    if (s.pid > 0) {
        kill(s.pid, SIGKILL);
        waitpid(s.pid, nullptr, 0);
    }
    s = Started{};
}

struct MemoryUse {
    double residentMiB = -1;
    int libraries = -1;
};

MemoryUse memoryOf(pid_t pid)
{
    MemoryUse use;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                use.residentMiB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly)) {
        QSet<QByteArray> files;
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const qsizetype slash = line.indexOf('/');
            if (slash >= 0 && line.indexOf(".so", slash) >= 0)
                files.insert(line.mid(slash));
        }
        use.libraries = int(files.size());
    }
    return use;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printRow(const char* measure, const char* unit, double ours, double anchor, double target)
{
    std::printf("  %-34s ours %8.1f %s | empty window %8.1f %s | ratio %5.2f (target <= %.1f)\n", measure, ours, unit,
                anchor, unit, anchor > 0 ? ours / anchor : 0.0, target);
}

// The comparison row: not a target, only where the form alone stands.
void printFormRow(const char* unit, double form, double anchor)
{
    std::printf("  %-34s form %8.1f %s | empty window %8.1f %s | ratio %5.2f (comparison: %s)\n", "", form, unit,
                anchor, unit, anchor > 0 ? form / anchor : 0.0, kForm.name);
}

int optionValue(int argc, char* argv[], const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    }
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = optionValue(argc, argv, "--rounds", 11);
    const int memoryRounds = optionValue(argc, argv, "--memory-rounds", 3);
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    RunEnvironment environment(home.path());
    const Program programs[] = {kOurs, kEmpty, kForm};
    constexpr int kPrograms = int(sizeof programs / sizeof programs[0]);

    std::printf("Start-up: %s on six simulated drives against %s (QT_QPA_PLATFORM=%s), alternating runs\n", kOurs.path,
                kEmpty.name, qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? qgetenv("QT_QPA_PLATFORM").constData()
                                                                          : "offscreen");
    std::vector<double> paintMs[kPrograms];
    for (int round = -1; round < rounds; ++round) {
        for (int i = 0; i < kPrograms; ++i) {
            // Rotate which program goes first, so none always runs after the same one.
            const int which = (round + 1 + i) % kPrograms;
            Started s = start(programs[which], environment);
            const double ms = s.pid > 0 ? waitForFirstPaint(s) : -1;
            stop(s);
            if (ms < 0) {
                std::fprintf(stderr, "%s did not paint its window\n", programs[which].path);
                return 1;
            }
            if (round >= 0)
                paintMs[which].push_back(ms);
        }
    }

    std::vector<double> residentMiB[kPrograms];
    std::vector<double> libraries[kPrograms];
    for (int round = 0; round < memoryRounds; ++round) {
        Started running[kPrograms];
        for (int i = 0; i < kPrograms; ++i) {
            const int which = (round + i) % kPrograms;
            running[which] = start(programs[which], environment);
            waitForFirstPaint(running[which]);
        }
        for (int i = 0; i < kPrograms; ++i) {
            const int which = (round + i) % kPrograms;
            const std::int64_t due = running[which].startNs + std::int64_t(kSettleSeconds) * 1000000000;
            std::this_thread::sleep_for(std::chrono::nanoseconds(std::max<std::int64_t>(0, due - monotonicNs())));
            const MemoryUse use = memoryOf(running[which].pid);
            residentMiB[which].push_back(use.residentMiB);
            libraries[which].push_back(use.libraries);
        }
        for (Started& s : running)
            stop(s);
    }

    char measure[64];
    std::snprintf(measure, sizeof measure, "exec -> first paint (median of %d)", rounds);
    printRow(measure, "ms", median(paintMs[0]), median(paintMs[1]), 1.5);
    printFormRow("ms", median(paintMs[2]), median(paintMs[1]));
    std::snprintf(measure, sizeof measure, "memory 10 s after start (median of %d)", memoryRounds);
    constexpr double kMiBToMB = 1.048576;
    printRow(measure, "MB", median(residentMiB[0]) * kMiBToMB, median(residentMiB[1]) * kMiBToMB, 2.0);
    printFormRow("MB", median(residentMiB[2]) * kMiBToMB, median(residentMiB[1]) * kMiBToMB);
    std::printf("  %-34s ours %8.0f    | empty window %8.0f    | form alone %4.0f\n", "shared libraries mapped at 10 s",
                median(libraries[0]), median(libraries[1]), median(libraries[2]));
    return 0;
}
