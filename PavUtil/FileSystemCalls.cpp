/*
 * Forwards file-system operations to the C library and kernel, adding fixed flags in a few places,
 * and holds the process-wide pointer through which callers reach the installed implementation.
 * Subclasses override the virtual members. setFileSystemCalls swaps the pointer and
 * fileSystemCalls reads it on every call, so a swap affects only later calls.
 */
#include "PavUtil/FileSystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

FILE* FileSystemCalls::fopen(const char* path, const char* mode) { return ::fopen(path, mode); }
int FileSystemCalls::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
FILE* FileSystemCalls::fdopen(int fd, const char* mode) { return ::fdopen(fd, mode); }
int FileSystemCalls::close(int fd) { return ::close(fd); }
// F_DUPFD_CLOEXEC with 0 gives the lowest free descriptor, like dup, but with close-on-exec set,
// so the copy does not leak into child programs.
int FileSystemCalls::dup(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }
ssize_t FileSystemCalls::pread(int fd, void* buf, size_t count, off_t offset) { return ::pread(fd, buf, count, offset); }
int FileSystemCalls::ioctl(int fd, unsigned long request, void* arg) { return ::ioctl(fd, request, arg); }

int FileSystemCalls::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileSystemCalls::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
ssize_t FileSystemCalls::readlink(const char* path, char* buf, size_t size) { return ::readlink(path, buf, size); }
int FileSystemCalls::access(const char* path, int mode) { return ::access(path, mode); }
int FileSystemCalls::statfs(const char* path, struct statfs* st) { return ::statfs(path, st); }
int FileSystemCalls::remove(const char* path) { return ::remove(path); }
int FileSystemCalls::rename(const char* oldPath, const char* newPath) { return ::rename(oldPath, newPath); }

int FileSystemCalls::createExclusive(const char* path, mode_t mode, const char*)
{
    // With O_CREAT, O_EXCL fails with EEXIST when anything already has the name, even a dangling
    // link. The third parameter is ignored here and exists only for overriding hosts.
    return ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSystemCalls::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystemCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystemCalls::fsync(int fd) { return ::fsync(fd); }

int FileSystemCalls::quotactl(int fd, int cmd, int id, void* addr)
{
#ifdef SYS_quotactl_fd
    // quotactl_fd is reached by raw syscall number and only when the kernel headers define it.
    // Otherwise the call reports ENOSYS with -1, as an unknown syscall would.
    return static_cast<int>(::syscall(SYS_quotactl_fd, fd, cmd, id, addr));
#else
    (void)fd, (void)cmd, (void)id, (void)addr;
    errno = ENOSYS;
    return -1;
#endif
}

ssize_t FileSystemCalls::listxattr(const char* path, char* list, size_t size) { return ::listxattr(path, list, size); }
ssize_t FileSystemCalls::getxattr(const char* path, const char* name, void* value, size_t size)
{
    return ::getxattr(path, name, value, size);
}
ssize_t FileSystemCalls::flistxattr(int fd, char* list, size_t size) { return ::flistxattr(fd, list, size); }
int FileSystemCalls::fsetxattr(int fd, const char* name, const void* value, size_t size)
{
    // Flags 0 let the call create the attribute or replace an existing one of that name.
    return ::fsetxattr(fd, name, value, size, 0);
}

namespace {
// The default implementation, owned here, is what a null install restores.
FileSystemCalls libraryCalls;
FileSystemCalls* installed = &libraryCalls;
}

FileSystemCalls& fileSystemCalls() { return *installed; }

void setFileSystemCalls(FileSystemCalls* calls) { installed = calls != nullptr ? calls : &libraryCalls; }
