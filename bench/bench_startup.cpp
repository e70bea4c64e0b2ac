// Start-up: time from process start to the first painted main window, as a ratio to a bare Qt
// window started the same way in the same run, and the program's peak memory. The processor time
// of each whole run (to its exit, threads included) is printed too: it varies far less than the
// wall-clock time when the machine is busy.
// Run: ninja -C build bench_startup ombrel bench_bare_window && build/bench/bench_startup
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Run
{
    double seconds = -1;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

Run start(const char *program)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("OMBREL_BENCH_FIRST_PAINT", "1", 1);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Run run;
    char line[64] = {};
    const ssize_t n = read(out[0], line, sizeof line - 1);
    if (n > 0)
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    close(out[0]);
    int status = 0;
    struct rusage usage
    { };
    wait4(pid, &status, 0, &usage);
    run.peakKiB = usage.ru_maxrss;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<double> bare, ombrel, bareCpu, ombrelCpu;
    long peak = 0, barePeak = 0;
    start(OMBREL_BIN); // warm the caches once
    for (int i = 0; i < rounds; ++i) {
        const Run b = start(BARE_BIN);
        const Run o = start(OMBREL_BIN);
        if (b.seconds < 0 || o.seconds < 0) {
            std::fputs("bench_startup: a program did not report its first paint\n", stderr);
            return 1;
        }
        bare.push_back(b.seconds);
        ombrel.push_back(o.seconds);
        bareCpu.push_back(b.cpuSeconds);
        ombrelCpu.push_back(o.cpuSeconds);
        peak = std::max(peak, o.peakKiB);
        barePeak = std::max(barePeak, b.peakKiB);
    }
    const double b = median(bare), o = median(ombrel);
    std::printf("bare Qt window: %.1f ms to first paint (median of %d), peak %ld KiB\n", b * 1000, rounds, barePeak);
    std::printf("ombrel:         %.1f ms to first paint (median of %d), peak %ld KiB\n", o * 1000, rounds, peak);
    std::printf("start-up ratio: %.2fx (target <= 2x)\n", o / b);
    const double bc = median(bareCpu), oc = median(ombrelCpu);
    std::printf("processor time of a whole run: bare %.1f ms, ombrel %.1f ms, ratio %.2fx\n", bc * 1000, oc * 1000, oc / bc);
    return 0;
}
