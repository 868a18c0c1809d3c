/*
 * Gives the fuzz targets a harness that keeps a run from waiting or touching the system. Standard
 * output and the console printer go to /dev/null. The printer's key stream is a cookie stream that
 * aborts when read. A ForbiddingBoundary, installed as the OS boundary, turns every platform call
 * into an abort that names the call. quietConsole and forbidPlatformCalls run once at start-up and
 * resetConsole before each input. allowInputFile opens the boundary's fopen to a single opener,
 * and inputText turns raw input into text.
 */
#include "FuzzSupport.h"

#include "Output/PavaneLog.h"
#include "Output/VoPrint.h"
#include "System/OsBoundary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Prints the call and its detail to stderr, then aborts, so the fuzzer records a crash that names
// the call. A null detail prints as empty.
[[noreturn]] void forbidden(const char* call, const char* detail)
{
    std::fprintf(stderr, "fuzz: the code under test made a platform call: %s(%s)\n", call,
                 detail != nullptr ? detail : "");
    std::abort();
}

// The read function of the printer's key stream: any attempt to read a key ends the run.
ssize_t promptRead(void*, char*, size_t)
{
    forbidden("page prompt", "paging waited for a key");
}

// Each override aborts through the noreturn forbidden(), so none needs a return statement. fopen
// is the only call that can pass, and only once an opener has been set.
class ForbiddingBoundary : public OsBoundary {
public:
    // Null until allowInputFile sets it. The boundary is a single static object that nothing here
    // clears, so the opener stays in place for every later input.
    FILE* (*inputOpener)(const char* path, const char* mode) = nullptr;

    int open(const char* path, int, mode_t) override { forbidden("open", path); }
    int close(int) override { forbidden("close", ""); }
    int dup(int) override { forbidden("dup", ""); }
    ssize_t pread(int, void*, size_t, off_t) override { forbidden("pread", ""); }
    int ioctl(int, unsigned long, void*) override { forbidden("ioctl", ""); }
    ssize_t read(int, void*, size_t) override { forbidden("read", ""); }
    ssize_t write(int, const void*, size_t) override { forbidden("write", ""); }
    FILE* fopen(const char* path, const char* mode) override
    {
        // With no opener set, fopen is forbidden like every other call.
        if (inputOpener == nullptr)
            forbidden("fopen", path);
        return inputOpener(path, mode);
    }
    FILE* fdopen(int, const char*) override { forbidden("fdopen", ""); }
    int remove(const char* path) override { forbidden("remove", path); }
    int rename(const char* path, const char*) override { forbidden("rename", path); }
    int createExclusive(const char* path, mode_t, const char*) override { forbidden("createExclusive", path); }
    int fstat(int, struct stat*) override { forbidden("fstat", ""); }
    int fchown(int, uid_t, gid_t) override { forbidden("fchown", ""); }
    int fchmod(int, mode_t) override { forbidden("fchmod", ""); }
    int fsync(int) override { forbidden("fsync", ""); }
    int quotactl(int, int, int, void*) override { forbidden("quotactl", ""); }
    ssize_t listxattr(const char* path, char*, size_t) override { forbidden("listxattr", path); }
    ssize_t getxattr(const char* path, const char*, void*, size_t) override { forbidden("getxattr", path); }
    ssize_t flistxattr(int, char*, size_t) override { forbidden("flistxattr", ""); }
    int fsetxattr(int, const char*, const void*, size_t) override { forbidden("fsetxattr", ""); }
    int mknod(const char* path, mode_t, dev_t) override { forbidden("mknod", path); }
    int stat(const char* path, struct stat*) override { forbidden("stat", path); }
    int lstat(const char* path, struct stat*) override { forbidden("lstat", path); }
    int access(const char* path, int) override { forbidden("access", path); }
    int statfs(const char* path, struct statfs*) override { forbidden("statfs", path); }
    int unlink(const char* path) override { forbidden("unlink", path); }
    ssize_t readlink(const char* path, char*, size_t) override { forbidden("readlink", path); }
    DIR* opendir(const char* path) override { forbidden("opendir", path); }
    struct dirent* readdir(DIR*) override { forbidden("readdir", ""); }
    int closedir(DIR*) override { forbidden("closedir", ""); }
    int scandir(const char* path, struct dirent***, int (*)(const struct dirent*),
                int (*)(const struct dirent**, const struct dirent**)) override
    {
        forbidden("scandir", path);
    }
    int uname(struct utsname*) override { forbidden("uname", ""); }
    int system(const char* command) override { forbidden("system", command); }
    unsigned int sleep(unsigned int) override { forbidden("sleep", ""); }
    const char* libraryPathPattern(int) override { forbidden("library load", ""); }
};

}  // namespace

void quietConsole()
{
    // This calls the C library directly instead of the OsBoundary, so the redirect works whichever
    // boundary is installed.
    int null = ::open("/dev/null", O_WRONLY);
    // If /dev/null cannot be opened, standard output is left as it is.
    if (null >= 0) {
        // The flush writes any bytes already buffered to the old target before the descriptor is
        // replaced.
        std::fflush(stdout);
        ::dup2(null, STDOUT_FILENO);
        ::close(null);
    }
    // These streams are static: they are made on the first call and reused by any later call.
    static FILE* screen = std::fopen("/dev/null", "w");
    static cookie_io_functions_t promptFunctions = {promptRead, nullptr, nullptr, nullptr};
    // A read-only stream with a null cookie and only the read function set.
    static FILE* keys = fopencookie(nullptr, "r", promptFunctions);
    VoPrint::instance()->setConsoleStreams(screen, keys);
    // The per-input settings are also applied here, so the first input starts from them.
    resetConsole();
}

void resetConsole()
{
    VoPrint* printer = VoPrint::instance();
    printer->setPageLength(0);
    // The line count is cleared so that the count left by the previous input does not carry into
    // the next.
    printer->setLineCount(0);
    printer->setMode(VOPRINT_MODE_SCREEN);
    setAppLogMode(LOGMODE_OFF);
    setDebugLogMode(LOGMODE_OFF);
}

namespace {
// A static object at file scope, so that allowInputFile can reach it and the address handed to
// setOsBoundary stays valid for the whole process.
ForbiddingBoundary forbiddingBoundary;
}

void forbidPlatformCalls()
{
    setOsBoundary(&forbiddingBoundary);
}

void allowInputFile(FILE* (*opener)(const char* path, const char* mode))
{
    forbiddingBoundary.inputOpener = opener;
}

bool inputText(const unsigned char* data, size_t size, std::string& text)
{
    // Any NUL in the input makes this return false and leaves `text` unchanged. An empty input has
    // no NUL, so it gives an empty text and true.
    if (std::memchr(data, 0, size) != nullptr)
        return false;
    text.assign(reinterpret_cast<const char*>(data), size);
    return true;
}
