// Preloaded into a program by bench/startup.sh: notes when the program
// hands its first frame to the X server, counted from the moment the
// launcher (first_frame_run) was about to start it. The settle timer polls
// the whole screen every 15 ms or so; this mark has no such step.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic_flag g_noted = ATOMIC_FLAG_INIT;

void noteFirstFrame()
{
    if (g_noted.test_and_set())
        return;
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const char *start = std::getenv("FIRST_FRAME_T0_NS");
    const char *log = std::getenv("FIRST_FRAME_LOG");
    if (!start || !log)
        return;
    const long long elapsed = now.tv_sec * 1000000000LL + now.tv_nsec - std::atoll(start);
    // Beside the time: the processor time of the painting thread and of the
    // whole process so far; what the first is short of the time was waiting.
    timespec thread {};
    timespec process {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    if (FILE *out = std::fopen(log, "a")) {
        std::fprintf(out, "%.4f %.4f %.4f\n", double(elapsed) / 1e9,
                     double(thread.tv_sec) + double(thread.tv_nsec) / 1e9,
                     double(process.tv_sec) + double(process.tv_nsec) / 1e9);
        std::fclose(out);
    }
    // For profiles of the start alone.
    if (std::getenv("FIRST_FRAME_EXIT"))
        ::_exit(0);
}

// The call as libxcb-shm declares it; written out here so that the bench
// needs no development package of xcb.
struct VoidCookie {
    unsigned int sequence;
};

} // namespace

// Qt's xcb backing store flushes through MIT-SHM when the server has it
// (Xvfb does).
extern "C" VoidCookie xcb_shm_put_image(void *c, uint32_t drawable, uint32_t gc,
                                        uint16_t total_width, uint16_t total_height,
                                        uint16_t src_x, uint16_t src_y, uint16_t src_width,
                                        uint16_t src_height, int16_t dst_x, int16_t dst_y,
                                        uint8_t depth, uint8_t format, uint8_t send_event,
                                        uint32_t shmseg, uint32_t offset)
{
    using Real = VoidCookie (*)(void *, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t,
                                uint16_t, uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                uint8_t, uint32_t, uint32_t);
    // A library opened with RTLD_LOCAL (Mesa's) is not behind us in the
    // global scope; its copy of libxcb-shm is found by name.
    static const auto real = [] {
        void *symbol = ::dlsym(RTLD_NEXT, "xcb_shm_put_image");
        if (!symbol) {
            if (void *library = ::dlopen("libxcb-shm.so.0", RTLD_NOW))
                symbol = ::dlsym(library, "xcb_shm_put_image");
        }
        return reinterpret_cast<Real>(symbol);
    }();
    const VoidCookie cookie = real(c, drawable, gc, total_width, total_height, src_x, src_y,
                                   src_width, src_height, dst_x, dst_y, depth, format, send_event,
                                   shmseg, offset);
    noteFirstFrame();
    return cookie;
}
