#include "PavUtil/FileSystemCalls.h"

#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

FILE* FileSystemCalls::fopen(const char* path, const char* mode) { return ::fopen(path, mode); }
FILE* FileSystemCalls::fdopen(int fd, const char* mode) { return ::fdopen(fd, mode); }
int FileSystemCalls::close(int fd) { return ::close(fd); }

int FileSystemCalls::stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileSystemCalls::lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
ssize_t FileSystemCalls::readlink(const char* path, char* buf, size_t size) { return ::readlink(path, buf, size); }
int FileSystemCalls::access(const char* path, int mode) { return ::access(path, mode); }
int FileSystemCalls::remove(const char* path) { return ::remove(path); }
int FileSystemCalls::rename(const char* oldPath, const char* newPath) { return ::rename(oldPath, newPath); }

int FileSystemCalls::createExclusive(const char* path, mode_t mode, const char*)
{
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSystemCalls::fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int FileSystemCalls::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystemCalls::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystemCalls::fsync(int fd) { return ::fsync(fd); }

ssize_t FileSystemCalls::listxattr(const char* path, char* list, size_t size) { return ::listxattr(path, list, size); }
ssize_t FileSystemCalls::getxattr(const char* path, const char* name, void* value, size_t size)
{
    return ::getxattr(path, name, value, size);
}
ssize_t FileSystemCalls::flistxattr(int fd, char* list, size_t size) { return ::flistxattr(fd, list, size); }
int FileSystemCalls::fsetxattr(int fd, const char* name, const void* value, size_t size)
{
    return ::fsetxattr(fd, name, value, size, 0);
}

namespace {
FileSystemCalls libraryCalls;
FileSystemCalls* installed = &libraryCalls;
}

FileSystemCalls& fileSystemCalls() { return *installed; }

void setFileSystemCalls(FileSystemCalls* calls) { installed = calls != nullptr ? calls : &libraryCalls; }
