/* Preloaded into emulated programs. qemu-user 7.2 reports waitid(P_PIDFD) as
 * supported but then rejects clone(CLONE_PIDFD), so every QProcess start
 * fails. Failing the waitid(P_PIDFD) probe makes Qt start processes with a
 * plain fork() instead. Every other system call passes through unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/syscall.h>

#define P_PIDFD_WHICH 3

long syscall(long number, ...)
{
    static long (*real)(long, ...);
    va_list ap;
    long a[6];
    int i;

    va_start(ap, number);
    for (i = 0; i < 6; ++i)
        a[i] = va_arg(ap, long);
    va_end(ap);
    if (number == SYS_waitid && a[0] == P_PIDFD_WHICH) {
        errno = EINVAL;
        return -1;
    }
    if (!real)
        real = (long (*)(long, ...))dlsym(RTLD_NEXT, "syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}
