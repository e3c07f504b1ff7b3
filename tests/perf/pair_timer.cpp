// pair_timer: runs two programs one after the other, many times over, each
// with standard input from a file and its output thrown away, and prints for
// every pair of runs one line of six numbers, in microseconds:
//   firstCpu firstWall secondCpu secondWall firstStatus secondStatus
// where cpu is user + system time of the child (from wait4) and wall is the
// time from fork to the child's end (CLOCK_MONOTONIC).
//
// usage: pair_timer RUNS STDIN FIRST SECOND
// Built and used by measure-runs; not part of the project's build.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Sample {
    long long cpu = 0;
    long long wall = 0;
    int status = -1;
};

long long micros(const timeval& t)
{
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_usec;
}

long long nowMicros()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

Sample runOnce(const char* program, const char* input)
{
    Sample s;
    const long long start = nowMicros();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) {
            _exit(127);
        }
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("wait4");
        std::exit(2);
    }
    s.wall = nowMicros() - start;
    s.cpu = micros(usage.ru_utime) + micros(usage.ru_stime);
    s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: pair_timer RUNS STDIN FIRST SECOND\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    for (int i = 0; i < runs; ++i) {
        const Sample a = runOnce(argv[3], argv[2]);
        const Sample b = runOnce(argv[4], argv[2]);
        std::printf("%lld %lld %lld %lld %d %d\n", a.cpu, a.wall, b.cpu, b.wall, a.status,
                    b.status);
    }
    return 0;
}
