// first_frame_run PROGRAM [ARGS...]: notes the time and becomes PROGRAM, so
// the preloaded first_frame_hook can count from here.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame_run PROGRAM [ARGS...]\n");
        return 2;
    }
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const std::string start = std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
    ::setenv("FIRST_FRAME_T0_NS", start.c_str(), 1);
    ::execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
