/* Kills the game at a chosen disk write to its progress file, as a crash or a pulled plug would.
 *
 * Loaded into the real program with LD_PRELOAD by tests/app/action_saves_test.cpp. Every write
 * system call (write, pwrite, pwrite64) on a descriptor whose file's path starts with
 * VK_KILL_PATH counts; the one numbered VK_KILL_AT_WRITE (from 1) is never made: the process gets
 * SIGKILL instead. With VK_WRITE_COUNT_FILE set, the number of writes made so far is kept in that
 * file, so a run that is not killed tells how many writes its action takes. With VK_FLOCK_DELAY_MS
 * set, each flock of the progress file waits that long first, so a test can move files in between
 * (what another copy of the game does to a damaged file); VK_FLOCK_WAITING_FILE is made when
 * the wait begins. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

static long writes_seen;

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off64_t);

static int is_progress_file(int fd) {
    const char* prefix = getenv("VK_KILL_PATH");
    if (!prefix || !*prefix || fd < 0) return 0;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) return 0;
    path[n] = '\0';
    return strncmp(path, prefix, strlen(prefix)) == 0;
}

static void note_count(void) {
    const char* file = getenv("VK_WRITE_COUNT_FILE");
    if (!file || !*file) return;
    if (!real_write) real_write = dlsym(RTLD_NEXT, "write");
    const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    char text[32];
    const int length = snprintf(text, sizeof text, "%ld\n", writes_seen);
    real_write(fd, text, (size_t)length);
    close(fd);
}

/* Called before each counted write: dies instead of making the chosen one. */
static void before_write(int fd) {
    if (!is_progress_file(fd)) return;
    const char* at = getenv("VK_KILL_AT_WRITE");
    ++writes_seen;
    if (at && atol(at) == writes_seen) raise(SIGKILL);
    note_count();
}

ssize_t write(int fd, const void* buffer, size_t size) {
    if (!real_write) real_write = dlsym(RTLD_NEXT, "write");
    before_write(fd);
    return real_write(fd, buffer, size);
}

ssize_t pwrite(int fd, const void* buffer, size_t size, off_t offset) {
    if (!real_pwrite) real_pwrite = dlsym(RTLD_NEXT, "pwrite");
    before_write(fd);
    return real_pwrite(fd, buffer, size, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t size, off64_t offset) {
    if (!real_pwrite64) real_pwrite64 = dlsym(RTLD_NEXT, "pwrite64");
    before_write(fd);
    return real_pwrite64(fd, buffer, size, offset);
}

int flock(int fd, int operation) {
    static int (*real_flock)(int, int);
    if (!real_flock) real_flock = dlsym(RTLD_NEXT, "flock");
    const char* delay = getenv("VK_FLOCK_DELAY_MS");
    if (delay && is_progress_file(fd)) {
        const char* waiting = getenv("VK_FLOCK_WAITING_FILE");  /* says the wait has begun */
        if (waiting) close(open(waiting, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        usleep((useconds_t)atol(delay) * 1000);
    }
    return real_flock(fd, operation);
}
