/*
 * Implements the file service over C stdio streams, each wrapped in a FileHandleLibStdC that
 * callers get back from open or openDescriptor. Every operation unwraps the handle through
 * streamOf, so a null handle, or one without a stream, takes the same failure path as a failed
 * stream. The one service lives in static storage for the whole process. openRunOutput keeps a
 * process-wide set of paths to choose between starting a file and adding to it.
 */
#include "PavUtil/FileIO.h"

#include "PavUtil/FileSystemCalls.h"
#include "PavUtil/Memory.h"

#include <new>
#include <set>
#include <string>

namespace {

// The paths this process has opened through openRunOutput.
std::set<std::string>& runOutputs()
{
    // A function-local static is built on first use, so calls made while other statics are being
    // initialized still find the set.
    static std::set<std::string> opened;
    return opened;
}

FILE* streamOf(FileHandle* handle)
{
    // Handles must come from this service, which makes only FileHandleLibStdC; static_cast does no
    // run-time check of the type.
    FileHandleLibStdC* h = static_cast<FileHandleLibStdC*>(handle);
    return h == nullptr ? nullptr : h->getStream();
}

// A handle over `stream`, or null (the stream closed) when none can be made.
FileHandle* handleOver(FILE* stream)
{
    if (stream == nullptr)
        return nullptr;
    FileHandleLibStdC* handle = new (noThrowNew) FileHandleLibStdC(stream);
    // Closing here keeps a failed allocation from leaving the FILE open with nothing able to reach
    // it.
    if (handle == nullptr) {
        std::fclose(stream);
        return nullptr;
    }
    return handle;
}

} // namespace

FileIO* FileIO::instance()
{
    // Made on first use and deliberately never destroyed: log writers that run from other
    // static destructors at exit still find a working service (it holds no resources).
    alignas(FileIOLibStdC) static unsigned char storage[sizeof(FileIOLibStdC)];
    static FileIO* service = new (storage) FileIOLibStdC();
    return service;
}

FileHandle* openRunOutput(const char* path, bool binary)
{
    FileIO* io = FileIO::instance();
    if (path == nullptr || io == nullptr)
        return nullptr;
    // For example, the first open of a report path uses "w" and empties the file; a second adapter
    // that opens the same path gets "a" and writes after the first adapter's part.
    const bool started = runOutputs().count(path) != 0;
    FileHandle* file = io->open(path, started ? (binary ? "ab" : "a") : (binary ? "wb" : "w"));
    if (file != nullptr && !started)
        runOutputs().insert(path);
    return file;
}

void forgetRunOutputs()
{
    runOutputs().clear();
}

FileHandle* FileIOLibStdC::open(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    return handleOver(fileSystemCalls().fopen(path, mode));
}

FileHandle* FileIOLibStdC::openDescriptor(int fd, const char* mode)
{
    if (fd < 0)
        return nullptr;
    FILE* stream = mode != nullptr ? fileSystemCalls().fdopen(fd, mode) : nullptr;
    // A failed fdopen leaves the descriptor open, so it is closed here; after a success, fclose in
    // close closes the descriptor along with the stream.
    if (stream == nullptr) {
        fileSystemCalls().close(fd);
        return nullptr;
    }
    return handleOver(stream);
}

int FileIOLibStdC::flush(FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr)
        return EOF;
    // fflush can succeed after an earlier write has already failed, so ferror is checked as well,
    // and any failed write since opening makes the result EOF.
    return std::fflush(stream) != 0 || std::ferror(stream) != 0 ? EOF : 0;
}

int FileIOLibStdC::close(FileHandle* handle)
{
    if (handle == nullptr)
        return EOF;
    FILE* stream = streamOf(handle);
    if (stream == nullptr) {
        // A handle without a stream is still deleted, so close always disposes of any non-null
        // handle it is given.
        delete handle;
        return EOF;
    }
    // A write that failed earlier leaves only the stream's error indicator behind: the final
    // flush and close may well succeed, yet the file misses text.
    const bool failedBefore = std::ferror(stream) != 0;
    int result = std::fclose(stream);
    delete handle;
    return failedBefore ? EOF : result;
}

unsigned long long FileIOLibStdC::read(void* buffer, unsigned int size, unsigned int count,
                                       FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr || buffer == nullptr)
        return 0;
    // fread counts whole elements: with size 4, count 10 and 6 bytes left in the file, the result
    // is 1.
    return std::fread(buffer, size, count, stream);
}

unsigned long long FileIOLibStdC::write(const void* data, unsigned int size, unsigned int count,
                                        FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr || data == nullptr)
        return 0;
    return std::fwrite(data, size, count, stream);
}

long long FileIOLibStdC::seek(FileHandle* handle, long long offset, int origin)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr)
        return -1;
    // Any other origin, SEEK_CUR among them, reaches fseeko unchanged.
    int whence = origin;
    if (origin == FILEIO_SEEK_BEGIN)
        whence = SEEK_SET;
    else if (origin == FILEIO_SEEK_END)
        whence = SEEK_END;
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}

long long FileIOLibStdC::tell(FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr)
        return -1;
    return static_cast<long long>(ftello(stream));
}

int FileIOLibStdC::printf(FileHandle* handle, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The variadic form forwards to vprintf, so the null checks live in one place.
    int result = vprintf(handle, format, args);
    va_end(args);
    return result;
}

int FileIOLibStdC::vprintf(FileHandle* handle, const char* format, va_list args)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr || format == nullptr)
        return -1;
    return std::vfprintf(stream, format, args);
}

char* FileIOLibStdC::gets(char* buffer, int size, FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr || buffer == nullptr || size < 1)
        return nullptr;
    return std::fgets(buffer, size, stream);
}

int FileIOLibStdC::error(FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    // A null handle reports an error, as a failed stream would.
    return stream == nullptr ? 1 : std::ferror(stream);
}

int FileIOLibStdC::scanf(FileHandle* handle, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = vscanf(handle, format, args);
    va_end(args);
    return result;
}

int FileIOLibStdC::vscanf(FileHandle* handle, const char* format, va_list args)
{
    FILE* stream = streamOf(handle);
    if (stream == nullptr || format == nullptr)
        return EOF;
    return std::vfscanf(stream, format, args);
}

int FileIOLibStdC::eof(FileHandle* handle)
{
    FILE* stream = streamOf(handle);
    // A null handle reports end of file, so a loop that reads until eof stops at once.
    return stream == nullptr ? 1 : std::feof(stream);
}

int FileIOLibStdC::remove(const char* path)
{
    return path == nullptr ? -1 : fileSystemCalls().remove(path);
}

int FileIOLibStdC::rename(const char* oldPath, const char* newPath)
{
    if (oldPath == nullptr || newPath == nullptr)
        return -1;
    return fileSystemCalls().rename(oldPath, newPath);
}
