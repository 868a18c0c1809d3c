// The platform calls through which the file-access service (FileIO, WholeFileWriter) reaches
// the file system: opens, status queries, links, removes, renames, ownership, flags, room and
// flushes.
//
// This class is the C library, unchanged. The operating-system boundary (System/, one layer
// up) is one of its kind and installs itself here whenever it is installed, so that a file the
// program reads or writes reaches the same host as every other platform call, and a test host
// sees every call a save makes.
#ifndef PAVUTIL_FILESYSTEMCALLS_H
#define PAVUTIL_FILESYSTEMCALLS_H

#include <cstdio>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() {}

    virtual FILE* fopen(const char* path, const char* mode);
    virtual int open(const char* path, int flags, mode_t mode = 0);
    // A stream over an open descriptor, which the stream then owns.
    virtual FILE* fdopen(int fd, const char* mode);
    virtual int close(int fd);
    virtual int dup(int fd);
    virtual ssize_t pread(int fd, void* buf, size_t count, off_t offset);
    // As ioctl(2); for files, their inode flags and attributes (FS_IOC_GETFLAGS, ...).
    virtual int ioctl(int fd, unsigned long request, void* arg);

    virtual int stat(const char* path, struct stat* st);
    virtual int lstat(const char* path, struct stat* st);
    virtual ssize_t readlink(const char* path, char* buf, size_t size);
    virtual int access(const char* path, int mode);
    // The file system that `path` (through its links) lives on.
    virtual int statfs(const char* path, struct statfs* st);
    // As the C library's remove (a file, or an empty folder) and rename.
    virtual int remove(const char* path);
    virtual int rename(const char* oldPath, const char* newPath);

    // Creates `path`, which must not exist (never through a link put in its place), for
    // reading and writing, with `mode` less the umask: its descriptor, or -1 with errno.
    // `replaces` is the name the new file is made for, as the caller was given it: the file is
    // renamed over it once written whole.
    virtual int createExclusive(const char* path, mode_t mode, const char* replaces);

    virtual int fstat(int fd, struct stat* st);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fsync(int fd);
    // The disk quota of `id` (as quotactl_fd(2): `cmd` made with QCMD) on the file system of
    // the open file `fd`.
    virtual int quotactl(int fd, int cmd, int id, void* addr);

    // Extended attributes (access lists, security labels, user attributes).
    virtual ssize_t listxattr(const char* path, char* list, size_t size);
    virtual ssize_t getxattr(const char* path, const char* name, void* value, size_t size);
    virtual ssize_t flistxattr(int fd, char* list, size_t size);
    virtual int fsetxattr(int fd, const char* name, const void* value, size_t size);
};

// The calls in use: never null.
FileSystemCalls& fileSystemCalls();
// Installs other calls (the caller keeps ownership); null restores the C library.
void setFileSystemCalls(FileSystemCalls* calls);

#endif
