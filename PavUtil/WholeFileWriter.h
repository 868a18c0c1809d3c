// A file the user names for writing, written so that a write that fails (a full disk, an I/O
// error) keeps what the name held before, wherever that can be done without changing anything
// but the content.
//
// The name is the user's: it is written where it points, as an open with "wb" would write it.
// The new content goes to a fresh file beside the one the name finally names, which is renamed
// over it once written whole and flushed to disk (the folder too), only when that rename changes
// nothing but the content:
//   - a link (a chain of them, relative or not) is followed to its file and stays a link; a
//     dangling link gets the file it names, as "wb" would create it; a link that lives on /proc
//     (a window on a file some process holds open: /dev/stdout, /dev/fd/N) is never followed
//     past, whatever its text;
//   - an existing file is replaced only when it is the user's own regular file with one link,
//     which the user may open for writing (no running program), whose inode flags and project
//     are those a fresh file gets, in a folder that is neither append-only nor immutable, and
//     the fresh file took its group, mode and extended attributes exactly; a new file gets 0666
//     less the umask, as "wb" gives it;
//   - anything else (a device, a pipe, another user's file, a file with other links or flags, a
//     folder the user cannot write, ...) is written in place with "wb", and the open fails
//     where "wb" fails, so the kernel decides as it would for that open. A rename the system
//     refuses (a file mounted onto the name, ...) writes the content in place too.
// The fresh file is created exclusively under a new name that fits the file system whatever
// the name's length, and removed on every failure: no file or folder the writer did not create
// is ever removed or replaced, and no file is given to another user. A file system without a
// free block (or a user whose block quota is spent) fails the write before the named file is
// touched: writing in place there would only truncate it.
#ifndef PAVUTIL_WHOLEFILEWRITER_H
#define PAVUTIL_WHOLEFILEWRITER_H

#include <string>
#include <sys/stat.h>

class FileHandle;

class WholeFileWriter {
public:
    WholeFileWriter();
    // An unfinished write is abandoned: the file is closed, a fresh file removed.
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // The handle to write the content through (FileIO), or null when the name cannot be
    // written. The writer keeps the handle: finish() closes it.
    FileHandle* open(const char* name);
    // Closes the file; a fresh file is flushed to disk and renamed over the name. 0 when the
    // whole content reached the name, else -1: a fresh file is then removed, and the name keeps
    // what it held before (a file written in place keeps what was written).
    int finish();

private:
    // What a file must keep through a rename beyond its owner, group, mode and attributes: its
    // inode flags (chattr) and its project.
    struct Inode {
        int flags = 0;
        unsigned project = 0;
    };
    enum class Kind { IN_PLACE, NEW_FILE, REPLACE };
    struct Plan {
        Kind kind = Kind::IN_PLACE;
        std::string target;   // what the name finally names
        struct stat old = {}; // that file, when it exists
        Inode kept;
        size_t nameMax = 0;   // the longest name its folder takes
    };

    Plan planFor(const char* name) const;
    // Creates the fresh file beside the plan's target: 1 when it is open (fd, temporary), 0 when
    // there can be none (write in place), -1 when the file system has no room left for it.
    int createFresh(const Plan& plan);
    bool takeOver(const Plan& plan) const;
    bool copyAttributes(const std::string& from) const;
    // After a refused rename: the content of the fresh file (read through `content`, a
    // descriptor of its own) written to the name in place, as "wb" writes it.
    int writeInPlace(int content);
    // Closes what is open and removes a fresh file.
    void abandon();

    FileHandle* handle;
    int fd;                  // the fresh file's descriptor, -1 when writing in place
    std::string temporary;   // the fresh file's name
    std::string target;      // what the fresh file replaces
    std::string named;       // the name as the caller gave it
};

#endif
