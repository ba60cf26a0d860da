// Start-up of the program against the disk and Qt tools a user already runs, all
// started the same way on one virtual X server (Xvfb) of the benchmark's own: the
// time from exec to the first paint of the top-level window, the processor time
// the program has used by then, and its resident memory 10 s after start. The
// peers are Qt Linguist (Qt 6) and gsmartcontrol (GTK 3), installed from Debian
// when missing; an empty Qt Widgets window is shown beside them for reference.
// Rounds alternate the programs and the medians are compared; the first round is a
// warm-up (it creates the settings and the history file) and is not counted.
//
//   bench_startup [--rounds N] [--no-memory]      (5 rounds by default)
//
// Our program runs on the six simulated drives with a home folder of its own, as
// every program does. On a busy machine pin the benchmark (`taskset -c 2
// bench_startup`): the X server and every program inherit it.

#include "xdisplay.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kSettleSeconds = 10;
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

struct Program {
    const char* name;
    const char* path;
    const char* debianPackage; // installed when the program is missing; null for ours
    bool peer;                 // compared with ours (the others are shown only)
};

const Program kPrograms[] = {
    {"Kestrova (simulated drives)", BENCH_PROGRAM, nullptr, false},
    {"Qt Linguist (Qt 6)", "/usr/lib/qt6/bin/linguist", "linguist-qt6", true},
    {"gsmartcontrol (GTK 3)", "/usr/sbin/gsmartcontrol", "gsmartcontrol", true},
    {"empty Qt Widgets window", BENCH_EMPTY_WINDOW, nullptr, false},
};
constexpr int kProgramCount = int(sizeof kPrograms / sizeof kPrograms[0]);
constexpr int kOurs = 0;
constexpr int kLinguist = 1; // the memory anchor (gsmartcontrol, run as root, reads the disks)

// Installs the peers and Xvfb from Debian when they are missing.
bool installMissing()
{
    QStringList missing;
    for (const Program& program : kPrograms) {
        if (program.debianPackage && !QFileInfo(QString::fromUtf8(program.path)).isExecutable())
            missing << QString::fromUtf8(program.debianPackage);
    }
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v Xvfb >/dev/null")}) != 0)
        missing << QStringLiteral("xvfb");
    if (missing.isEmpty())
        return true;
    std::printf("[bench] installing %s\n", qPrintable(missing.join(QLatin1Char(' '))));
    const QString sudo = geteuid() == 0 ? QString() : QStringLiteral("sudo ");
    const QString install =
        QStringLiteral("DEBIAN_FRONTEND=noninteractive %1apt-get install -y -qq --no-install-recommends %2 >/dev/null")
            .arg(sudo, missing.join(QLatin1Char(' ')));
    const QString script = QStringLiteral("%1 || { %2apt-get update -qq && %1; }").arg(install, sudo);
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), script}) == 0;
}

// The environment of every run: this one with a private home, temp and settings
// folder, the virtual display, and the simulated drives for ours.
std::vector<QByteArray> runEnvironment(const QString& home, const QByteArray& display)
{
    const QByteArray h = QFile::encodeName(home);
    const std::vector<std::pair<QByteArray, QByteArray>> overrides = {
        {"HOME", h},
        {"TMPDIR", h},
        {"XDG_CONFIG_HOME", h + "/.config"},
        {"XDG_DATA_HOME", h + "/.local/share"},
        {"XDG_CACHE_HOME", h + "/.cache"},
        {"XDG_RUNTIME_DIR", h},
        {"USERNAME", "kestrova-bench"},
        {"DISPLAY", display},
        {"QT_QPA_PLATFORM", "xcb"},
        {"GDK_BACKEND", "x11"},
        {"KESTROVA_PLATFORM", "sim"},
        {"KESTROVA_SIM_DIR", BENCH_SIM_DRIVES},
    };
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray e(*entry);
        const QByteArray name = e.left(e.indexOf('='));
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const auto& o) { return o.first == name; });
        if (!replaced && name != "WAYLAND_DISPLAY" && name != "LD_PRELOAD")
            environment.push_back(e);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + '=' + value);
    return environment;
}

struct Run {
    double paintMs = -1;
    double cpuMs = -1;
    double residentMiB = -1;
};

// Processor time of the process and its waited-for children, in milliseconds.
double cpuMsOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the command name (which may hold blanks): state is field 3.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble() + fields.at(13).toDouble()
        + fields.at(14).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

double residentMiBOf(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// One start of a program: its first paint, the processor time by then and, unless
// skipped, its memory 10 s after start. The program and its children end with it.
Run measure(const Program& program, std::vector<QByteArray>& environment, FirstPaintWatch& watch, bool memory)
{
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.path), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP); // its children end with it

    Run run;
    watch.forgetEarlierWindows();
    pid_t pid = -1;
    const std::int64_t startNs = monotonicNs();
    const bool started = posix_spawn(&pid, program.path, &actions, &attributes, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (!started)
        return run;
    // The program runs at the ordinary priority; the watch above it samples the
    // moment of the paint at once.
    setpriority(PRIO_PROCESS, pid, 0);
    double cpuMs = -1;
    const std::int64_t paintedNs = watch.waitForFirstPaint(60000, [&] { cpuMs = cpuMsOf(pid); });
    if (paintedNs >= 0) {
        run.paintMs = double(paintedNs - startNs) / 1e6;
        run.cpuMs = cpuMs;
    }
    if (memory && paintedNs >= 0) {
        const std::int64_t due = startNs + std::int64_t(kSettleSeconds) * 1000000000;
        std::this_thread::sleep_for(std::chrono::nanoseconds(std::max<std::int64_t>(0, due - monotonicNs())));
        run.residentMiB = residentMiBOf(pid);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return run;
}

double median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int optionValue(int argc, char* argv[], const char* name, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    }
    return fallback;
}

bool hasOption(int argc, char* argv[], const char* name)
{
    return std::any_of(argv + 1, argv + argc, [name](const char* a) { return qstrcmp(a, name) == 0; });
}

double ratio(double ours, double peer)
{
    return ours > 0 && peer > 0 ? ours / peer : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = optionValue(argc, argv, "--rounds", 5);
    const bool memory = !hasOption(argc, argv, "--no-memory");
    if (!installMissing()) {
        std::fprintf(stderr, "cannot install the peers (linguist-qt6, gsmartcontrol, xvfb)\n");
        return 1;
    }
    VirtualDisplay display;
    const bool started = display.start(kScreenWidth, kScreenHeight);
    // The watch reads the processor time of a program the moment the server reports
    // its paint: on a busy machine it runs before the programs (root only; they and
    // the X server keep the ordinary priority).
    setpriority(PRIO_PROCESS, 0, -10);
    if (!started) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    FirstPaintWatch watch;
    if (!watch.connectTo(display.name())) {
        std::fprintf(stderr, "cannot watch display %s (DAMAGE extension missing?)\n", display.name().constData());
        return 1;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    std::vector<QByteArray> environment = runEnvironment(home.path(), display.name());

    std::printf("Start-up under Xvfb (display %s, %dx%d), medians of %d alternating rounds after a warm-up:\n",
                display.name().constData(), kScreenWidth, kScreenHeight, rounds);
    std::vector<Run> runs[kProgramCount];
    for (int round = -1; round < rounds; ++round) {
        for (int i = 0; i < kProgramCount; ++i) {
            // Rotate which program goes first, so none always runs after the same one.
            const int which = (round + 1 + i) % kProgramCount;
            const Run run = measure(kPrograms[which], environment, watch, memory && round >= 0);
            if (run.paintMs < 0) {
                std::fprintf(stderr, "%s did not paint a window\n", kPrograms[which].path);
                return 1;
            }
            if (round >= 0)
                runs[which].push_back(run);
        }
    }

    double paint[kProgramCount], cpu[kProgramCount], resident[kProgramCount];
    std::printf("  %-30s %14s %14s %16s\n", "program", "first paint", "CPU at paint", "memory at 10 s");
    for (int p = 0; p < kProgramCount; ++p) {
        std::vector<double> paints, cpus, residents;
        for (const Run& run : runs[p]) {
            paints.push_back(run.paintMs);
            cpus.push_back(run.cpuMs);
            residents.push_back(run.residentMiB);
        }
        paint[p] = median(paints);
        cpu[p] = median(cpus);
        resident[p] = median(residents);
        std::printf("  %-30s %11.0f ms %11.0f ms %12.1f MiB\n", kPrograms[p].name, paint[p], cpu[p], resident[p]);
    }

    std::printf("\n  %-30s %14s %14s %16s\n", "Kestrova / peer", "first paint", "CPU at paint", "memory at 10 s");
    int fastest = -1;
    for (int p = 0; p < kProgramCount; ++p) {
        if (!kPrograms[p].peer)
            continue;
        std::printf("  %-30s %14.2f %14.2f %16.2f\n", kPrograms[p].name, ratio(paint[kOurs], paint[p]),
                    ratio(cpu[kOurs], cpu[p]), ratio(resident[kOurs], resident[p]));
        if (fastest < 0 || paint[p] < paint[fastest])
            fastest = p;
    }
    std::printf("\n  targets: first paint %.2f and CPU at paint %.2f against the faster peer (%s), each <= 1.0;\n"
                "           memory %.2f against %s, <= 1.3\n",
                ratio(paint[kOurs], paint[fastest]), ratio(cpu[kOurs], cpu[fastest]), kPrograms[fastest].name,
                ratio(resident[kOurs], resident[kLinguist]), kPrograms[kLinguist].name);
    return 0;
}
