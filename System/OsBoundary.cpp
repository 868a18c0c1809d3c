/*
 * Gives every boundary operation a default that calls the C library directly. It also keeps one
 * process-wide pointer to the boundary in use, which starts at a static default object and is
 * handed to the file-system-calls service whenever it changes.
 */
#include "System/OsBoundary.h"

#include "PavUtil/FileSystemCalls.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Ignores the buffer and returns the caller's pointer, so the result lives exactly as long as the
// argument does.
const char* OsBoundary::mapPath(const char* path, char*, size_t) { return path; }

ssize_t OsBoundary::read(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }
ssize_t OsBoundary::write(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }

int OsBoundary::mknod(const char* path, mode_t mode, dev_t dev) { return ::mknod(path, mode, dev); }
int OsBoundary::unlink(const char* path) { return ::unlink(path); }

DIR* OsBoundary::opendir(const char* path) { return ::opendir(path); }
struct dirent* OsBoundary::readdir(DIR* dir) { return ::readdir(dir); }
int OsBoundary::closedir(DIR* dir) { return ::closedir(dir); }
int OsBoundary::scandir(const char* path, struct dirent*** namelist,
                        int (*filter)(const struct dirent*),
                        int (*compar)(const struct dirent**, const struct dirent**))
{
    return ::scandir(path, namelist, filter, compar);
}

int OsBoundary::uname(struct utsname* buf) { return ::uname(buf); }
int OsBoundary::system(const char* command) { return ::system(command); }
unsigned int OsBoundary::sleep(unsigned int seconds) { return ::sleep(seconds); }
time_t OsBoundary::currentTime() { return ::time(nullptr); }

const char* OsBoundary::libraryPathPattern(int attempt)
{
    // Attempt 0 is a fixed install directory, attempt 1 is the bare file name left to the dynamic
    // loader's search, and attempt 2 is the current directory.
    static const char* const patterns[] = {"/opt/QuillRAID/QuillCli/lib%s.so", "lib%s.so", "./lib%s.so"};
    return (attempt >= 0 && attempt < 3) ? patterns[attempt] : nullptr;
}

namespace {
OsBoundary defaultBoundary;
OsBoundary* current = &defaultBoundary;
}

OsBoundary& osBoundary() { return *current; }

void setOsBoundary(OsBoundary* boundary)
{
    // The pointer is set first, so the file-system-calls service receives the same non-null
    // boundary that osBoundary() now returns.
    current = boundary ? boundary : &defaultBoundary;
    // The file-access service sits below this layer: its file calls are the boundary's.
    setFileSystemCalls(current);
}
