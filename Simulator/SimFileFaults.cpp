/*
 * Wraps a real stdio stream in a cookie stream that fails as a host-model file fault says. A
 * caller looks up the fault by exact path with findFileFault, then opens through openFaultyFile or
 * openFaultyDescriptor; the FaultyFile cookie's callbacks forward reads and seeks to the real
 * stream and fail either every write or the close.
 */
#include "Simulator/SimFileFaults.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sys/types.h>

namespace sim {

namespace {

struct FaultyFile {
    FILE* real;
    FileFailure fail;
    int error;
};

int errnoOf(FileError error)
{
    return error == FileError::NO_SPACE ? ENOSPC : EIO;
}

ssize_t faultyRead(void* cookie, char* buffer, size_t size)
{
    FaultyFile* f = static_cast<FaultyFile*>(cookie);
    size_t got = fread(buffer, 1, size, f->real);
    // Only an empty read with an error reports -1; a short read passes on its count.
    return got == 0 && ferror(f->real) ? -1 : static_cast<ssize_t>(got);
}

// A cookie stream's write reports a failure by writing nothing (0), with errno set.
ssize_t faultyWrite(void* cookie, const char* buffer, size_t size)
{
    FaultyFile* f = static_cast<FaultyFile*>(cookie);
    if (f->fail == FileFailure::WRITE) {
        errno = f->error;
        return 0;
    }
    return static_cast<ssize_t>(fwrite(buffer, 1, size, f->real));
}

int faultySeek(void* cookie, off64_t* position, int whence)
{
    FaultyFile* f = static_cast<FaultyFile*>(cookie);
    // The new offset is read back with ftello so the cookie stream learns where the real stream
    // now stands.
    if (fseeko(f->real, static_cast<off_t>(*position), whence) != 0)
        return -1;
    *position = static_cast<off64_t>(ftello(f->real));
    return 0;
}

int faultyClose(void* cookie)
{
    FaultyFile* f = static_cast<FaultyFile*>(cookie);
    int result = fclose(f->real);
    // The failure kind and errno are copied before the cookie is deleted; a CLOSE fault reports -1
    // even when the real close succeeded.
    const bool failClose = f->fail == FileFailure::CLOSE;
    const int error = f->error;
    delete f;
    if (failClose) {
        errno = error;
        return -1;
    }
    return result;
}

} // namespace

const FileFault* findFileFault(const HostModel& host, const char* path)
{
    if (path == nullptr)
        return nullptr;
    for (const FileFault& f : host.fileFaults)
        if (f.path == path)
            return &f;
    return nullptr;
}

namespace {

// A stream over `real` that fails as `fault` says; `real` is closed when none can be made.
FILE* faultyStream(const FileFault& fault, FILE* real, const char* mode)
{
    FaultyFile* cookie = new (std::nothrow) FaultyFile{real, fault.fail, errnoOf(fault.error)};
    if (cookie == nullptr) {
        fclose(real);
        return nullptr;
    }
    const cookie_io_functions_t functions = {faultyRead, faultyWrite, faultySeek, faultyClose};
    FILE* stream = fopencookie(cookie, mode, functions);
    // When fopencookie fails, both the real stream and the cookie are released and null is
    // returned.
    if (stream == nullptr) {
        fclose(real);
        delete cookie;
    }
    return stream;
}

} // namespace

FILE* openFaultyFile(const FileFault& fault, const std::string& file, const char* mode)
{
    FILE* real = fopen(file.c_str(), mode);
    return real == nullptr ? nullptr : faultyStream(fault, real, mode);
}

FILE* openFaultyDescriptor(const FileFault& fault, int fd, const char* mode)
{
    FILE* real = fdopen(fd, mode);
    return real == nullptr ? nullptr : faultyStream(fault, real, mode);
}

} // namespace sim
