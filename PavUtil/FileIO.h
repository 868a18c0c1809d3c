// The single file-access service of the program.
//
// Every file the program reads or writes goes through FileIO::instance(): logs, the /proc
// entries read during controller discovery, saved configurations, firmware images and the
// files of particular commands. An open file is an opaque FileHandle that callers pass back to
// the service; they never see the stream underneath.
//
// The service prints nothing and keeps no error state: every operation returns the C library's
// result (null from open, short counts from read and write, -1 from seek and tell, null from
// gets) and the caller decides what to report. A null handle is answered like a failed
// stream instead of being dereferenced.
#ifndef PAVUTIL_FILEIO_H
#define PAVUTIL_FILEIO_H

#include <cstdarg>
#include <cstdio>

// Seek origins: from the start and from the end of the file. Any other value goes to fseek
// unchanged, so 0 (SEEK_SET) also means from the start.
const int FILEIO_SEEK_BEGIN = -2;
const int FILEIO_SEEK_END = -1;

class FileHandle {
public:
    virtual ~FileHandle() {}
};

class FileIO {
public:
    // The one service of the process, made on first use.
    static FileIO* instance();

    // New handle, or null when the file cannot be opened (mode as for fopen). Paths are given
    // as on a real host; the installed file-system calls (FileSystemCalls.h) map them.
    virtual FileHandle* open(const char* path, const char* mode) = 0;
    // New handle over an open descriptor, which the handle then owns (mode as for fdopen); null
    // when no stream can be made, the descriptor closed: it is the service's in either case.
    virtual FileHandle* openDescriptor(int fd, const char* mode) = 0;
    // Hands what the stream holds to the system; 0, or EOF when a write failed.
    virtual int flush(FileHandle* handle) = 0;
    // Closes the stream and deletes the handle; 0 when every write, the final flush and the
    // close succeeded, else EOF (a writer learns here that its text did not all reach the file).
    virtual int close(FileHandle* handle) = 0;
    // Whole elements read / written.
    virtual unsigned long long read(void* buffer, unsigned int size, unsigned int count,
                                    FileHandle* handle) = 0;
    virtual unsigned long long write(const void* data, unsigned int size, unsigned int count,
                                     FileHandle* handle) = 0;
    // 0 on success, -1 on failure.
    virtual long long seek(FileHandle* handle, long long offset, int origin) = 0;
    // The current position, -1 on failure.
    virtual long long tell(FileHandle* handle) = 0;
    // Characters written, negative on failure.
    virtual int printf(FileHandle* handle, const char* format, ...)
        __attribute__((format(printf, 3, 4))) = 0;
    // At most size - 1 bytes up to and including a newline, then a NUL; null at end of file,
    // on failure, or when size is below 1.
    virtual char* gets(char* buffer, int size, FileHandle* handle) = 0;
    // Non-zero when the stream's error indicator is set.
    virtual int error(FileHandle* handle) = 0;
    // Conversions assigned, or EOF.
    virtual int scanf(FileHandle* handle, const char* format, ...)
        __attribute__((format(scanf, 3, 4))) = 0;
    // Non-zero when the stream's end-of-file indicator is set.
    virtual int eof(FileHandle* handle) = 0;
    // 0 on success.
    virtual int remove(const char* path) = 0;
    virtual int rename(const char* oldPath, const char* newPath) = 0;

    virtual ~FileIO() {}

    // The forms with an argument list, for callers that format on behalf of their own callers.
    virtual int vprintf(FileHandle* handle, const char* format, va_list args)
        __attribute__((format(printf, 3, 0))) = 0;
    virtual int vscanf(FileHandle* handle, const char* format, va_list args)
        __attribute__((format(scanf, 3, 0))) = 0;
};

// The files a command run writes for its adapters, named on its command line (a report, an
// event list, a capture). The run's first open of a path starts the file anew ("w", or "wb" when
// `binary`); every later open of the same path in the process adds to what the run wrote before
// ("a", "ab"). So the file holds this run's output alone, every adapter's part in turn, whichever
// adapter is the first to reach it: one that fails before it opens the file leaves the start to
// the next. The path is compared as given (one command line names it one way). Null when the
// file cannot be opened; a failed open starts nothing.
FileHandle* openRunOutput(const char* path, bool binary);
// Forgets the paths opened so far, as a new run would: for tests that run several commands in
// one process. A real run is one process and never calls it.
void forgetRunOutputs();

class FileHandleLibStdC : public FileHandle {
public:
    explicit FileHandleLibStdC(FILE* stream = nullptr) : stream(stream) {}
    FILE* getStream() const { return stream; }
    void setStream(FILE* s) { stream = s; }

private:
    FILE* stream;
};

// The service over the C library's buffered streams, opened, removed and renamed through the
// installed file-system calls.
class FileIOLibStdC : public FileIO {
public:
    FileHandle* open(const char* path, const char* mode) override;
    FileHandle* openDescriptor(int fd, const char* mode) override;
    int flush(FileHandle* handle) override;
    int close(FileHandle* handle) override;
    unsigned long long read(void* buffer, unsigned int size, unsigned int count,
                            FileHandle* handle) override;
    unsigned long long write(const void* data, unsigned int size, unsigned int count,
                             FileHandle* handle) override;
    long long seek(FileHandle* handle, long long offset, int origin) override;
    long long tell(FileHandle* handle) override;
    int printf(FileHandle* handle, const char* format, ...) override
        __attribute__((format(printf, 3, 4)));
    char* gets(char* buffer, int size, FileHandle* handle) override;
    int error(FileHandle* handle) override;
    int scanf(FileHandle* handle, const char* format, ...) override
        __attribute__((format(scanf, 3, 4)));
    int eof(FileHandle* handle) override;
    int remove(const char* path) override;
    int rename(const char* oldPath, const char* newPath) override;
    int vprintf(FileHandle* handle, const char* format, va_list args) override
        __attribute__((format(printf, 3, 0)));
    int vscanf(FileHandle* handle, const char* format, va_list args) override
        __attribute__((format(scanf, 3, 0)));
};

#endif
