// A file the user names for writing, written so that a write that fails (a full disk, an I/O
// error) keeps what the name held before, wherever that can be done without changing anything
// but the content.
//
// The name is the user's: it is written where it points, as an open with "wb" would write it.
// The new content goes to a fresh file beside the one the name finally names, which is renamed
// over it once written whole and flushed to disk, only when that rename changes nothing but the
// content:
//   - a link (a chain of them, relative or not) is followed to its file and stays a link; a
//     dangling link gets the file it names, as "wb" would create it;
//   - an existing file is replaced only when it is a regular file with one link that the user
//     may write, and the new file could be given its owner, group, mode and extended
//     attributes; a new file gets 0666 less the umask, as "wb" gives it;
//   - anything else (a device, a pipe, a socket, a file with other links or of an owner the
//     user cannot give a file to, a folder the user cannot write, a name too long for a fresh
//     one beside it) is written in place with "wb", and the open fails where "wb" fails.
// The fresh file is created exclusively under a new name, and removed on every failure: no
// file or folder the writer did not create is ever removed or replaced. A file system that
// fails the fresh file's creation itself (full, out of quota, failing) fails the write before
// the named file is touched.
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
    enum class Plan { IN_PLACE, NEW_FILE, REPLACE };

    Plan planFor(const char* name, std::string& target, struct stat& old) const;
    // Creates the fresh file beside `target`: 1 when it is open (fd, temporary), 0 when there
    // can be none (write in place), -1 when the file system failed its creation.
    int createFresh(const std::string& target, const char* name, bool replacing);
    bool takeOver(const struct stat& old, const std::string& target) const;
    bool copyAttributes(const std::string& from) const;
    // Closes what is open and removes a fresh file.
    void abandon();

    FileHandle* handle;
    int fd;                  // the fresh file's descriptor, -1 when writing in place
    std::string temporary;   // the fresh file's name
    std::string target;      // what the fresh file replaces
};

#endif
