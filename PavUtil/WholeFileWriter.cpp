#include "PavUtil/WholeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "PavUtil/FileIO.h"
#include "PavUtil/FileSystemCalls.h"

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
const int MAX_LINKS = 40;
// Fresh names tried before the write falls back to the name itself.
const int MAX_ATTEMPTS = 64;
const char SUFFIX_LETTERS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
const size_t SUFFIX_LENGTH = 6;

// The folder part of a path with its slash ("" for a bare name), and the rest.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isUnder(const std::string& path, const char* root)
{
    const size_t n = strlen(root);
    return path.compare(0, n, root) == 0 && (path.size() == n || path[n] == '/');
}

// A suffix nobody can count on guessing. The exclusive creation keeps the file ours whatever
// the name; the spread only keeps an earlier or a foreign file of that name from costing tries.
std::string freshSuffix()
{
    static uint64_t counter = 0;
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = (static_cast<uint64_t>(now.tv_sec) << 30) ^ static_cast<uint64_t>(now.tv_nsec) ^
                 (static_cast<uint64_t>(getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string suffix;
    for (size_t i = 0; i < SUFFIX_LENGTH; ++i, x /= sizeof SUFFIX_LETTERS - 1)
        suffix += SUFFIX_LETTERS[x % (sizeof SUFFIX_LETTERS - 1)];
    return suffix;
}

// Follows `name` through its links to the path of what it finally names: true with `target`
// set, also when that does not exist (a dangling link, or a new name); false when it cannot be
// told (a loop, an unreadable link, a link under /proc).
bool followLinks(const char* name, std::string& target)
{
    FileSystemCalls& fs = fileSystemCalls();
    target = name;
    for (int hops = 0; hops <= MAX_LINKS; ++hops) {
        struct stat st;
        if (fs.lstat(target.c_str(), &st) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(st.st_mode))
            return true;
        // A link under /proc is a window on a file some process holds open (/dev/stdout leads
        // there): its text need not be a path, and replacing the file would leave the holder
        // writing to the old one.
        if (isUnder(target, "/proc"))
            return false;
        char text[PATH_MAX];
        const ssize_t length = fs.readlink(target.c_str(), text, sizeof text);
        if (length <= 0 || static_cast<size_t>(length) >= sizeof text)
            return false;
        const std::string link(text, static_cast<size_t>(length));
        target = link[0] == '/' ? link : folderOf(target) + link;
    }
    return false;
}

// The NUL-separated names of a file's extended attributes, sorted; false when they cannot be
// read. A file system without them has none.
bool attributeNames(ssize_t (*list)(const void* of, char* into, size_t size), const void* of,
                    std::vector<std::string>& names)
{
    names.clear();
    const ssize_t size = list(of, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
    const ssize_t got = list(of, text.data(), static_cast<size_t>(size));
    if (got < 0 || got > size)
        return false;
    for (size_t at = 0; at < static_cast<size_t>(got); at += names.back().size() + 1)
        names.push_back(std::string(text.data() + at));
    std::sort(names.begin(), names.end());
    return true;
}

ssize_t listOfPath(const void* path, char* into, size_t size)
{
    return fileSystemCalls().listxattr(static_cast<const char*>(path), into, size);
}

ssize_t listOfDescriptor(const void* fd, char* into, size_t size)
{
    return fileSystemCalls().flistxattr(*static_cast<const int*>(fd), into, size);
}

} // namespace

WholeFileWriter::WholeFileWriter() : handle(nullptr), fd(-1) {}

WholeFileWriter::~WholeFileWriter()
{
    abandon();
}

void WholeFileWriter::abandon()
{
    if (handle != nullptr)
        FileIO::instance()->close(handle);   // closes the fresh file's descriptor too
    else if (fd >= 0)
        fileSystemCalls().close(fd);
    handle = nullptr;
    fd = -1;
    if (!temporary.empty())
        fileSystemCalls().remove(temporary.c_str());
    temporary.clear();
    target.clear();
}

WholeFileWriter::Plan WholeFileWriter::planFor(const char* name, std::string& found, struct stat& old) const
{
    FileSystemCalls& fs = fileSystemCalls();
    struct stat named;
    const bool exists = fs.stat(name, &named) == 0;
    if ((!exists && errno != ENOENT) || (exists && !S_ISREG(named.st_mode)))
        return Plan::IN_PLACE;   // a device, a pipe, a socket, a folder, or what cannot be seen
    if (!followLinks(name, found) || baseOf(found).empty())
        return Plan::IN_PLACE;
    if (fs.lstat(found.c_str(), &old) != 0)
        return !exists && errno == ENOENT ? Plan::NEW_FILE : Plan::IN_PLACE;
    // What the links led to must be what the name opens, and a rename must keep all of it.
    if (!exists || !S_ISREG(old.st_mode) || old.st_dev != named.st_dev || old.st_ino != named.st_ino ||
        old.st_nlink != 1 || fs.access(found.c_str(), W_OK) != 0)
        return Plan::IN_PLACE;
    return Plan::REPLACE;
}

int WholeFileWriter::createFresh(const std::string& beside, const char* name, bool replacing)
{
    const std::string folder = folderOf(beside);
    const std::string base = baseOf(beside);
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        const std::string fresh = folder + "." + base + "." + freshSuffix();
        // A replacement starts readable by its owner alone until it has the old file's mode; a
        // new file is made as "wb" makes it.
        const int made = fileSystemCalls().createExclusive(fresh.c_str(), replacing ? 0600 : 0666, name);
        if (made >= 0) {
            fd = made;
            temporary = fresh;
            return 1;
        }
        if (errno == EEXIST)
            continue;
        // Writing in place on a disk that cannot take a new empty file would only truncate
        // what the name holds.
        return errno == ENOSPC || errno == EDQUOT || errno == EIO ? -1 : 0;
    }
    return 0;
}

bool WholeFileWriter::copyAttributes(const std::string& from) const
{
    FileSystemCalls& fs = fileSystemCalls();
    std::vector<std::string> names;
    if (!attributeNames(listOfPath, from.c_str(), names))
        return false;
    for (const std::string& n : names) {
        const ssize_t size = fs.getxattr(from.c_str(), n.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        std::vector<char> value(static_cast<size_t>(size) + 1);
        const ssize_t got = fs.getxattr(from.c_str(), n.c_str(), value.data(), static_cast<size_t>(size));
        if (got != size || fs.fsetxattr(fd, n.c_str(), value.data(), static_cast<size_t>(got)) != 0)
            return false;
    }
    // The fresh file may carry what the old one lacks (the folder's default access list).
    std::vector<std::string> own;
    return attributeNames(listOfDescriptor, &fd, own) && own == names;
}

bool WholeFileWriter::takeOver(const struct stat& old, const std::string& from) const
{
    FileSystemCalls& fs = fileSystemCalls();
    struct stat now;
    if (fs.fstat(fd, &now) != 0)
        return false;
    // Owner first: a change of owner clears the set-id bits that the mode then sets.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && fs.fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (!copyAttributes(from) || fs.fchmod(fd, old.st_mode & 07777) != 0 || fs.fstat(fd, &now) != 0)
        return false;
    // A mode bit the system drops without a word (set-group-id outside the group) shows here.
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
}

FileHandle* WholeFileWriter::open(const char* name)
{
    abandon();
    if (name == nullptr)
        return nullptr;
    FileIO* io = FileIO::instance();
    std::string found;
    struct stat old = {};
    const Plan plan = planFor(name, found, old);
    if (plan != Plan::IN_PLACE) {
        const int made = createFresh(found, name, plan == Plan::REPLACE);
        if (made < 0)
            return nullptr;
        if (made > 0 && (plan == Plan::NEW_FILE || takeOver(old, found))) {
            handle = io->openDescriptor(fd, "wb");
            if (handle == nullptr) {
                fd = -1;   // closed by the failed open
                abandon();
                return nullptr;
            }
            target = found;
            return handle;
        }
        abandon();
    }
    handle = io->open(name, "wb");
    return handle;
}

int WholeFileWriter::finish()
{
    if (handle == nullptr)
        return -1;
    FileIO* io = FileIO::instance();
    if (fd < 0) {
        const int closed = io->close(handle);
        handle = nullptr;
        return closed == 0 ? 0 : -1;
    }
    FileSystemCalls& fs = fileSystemCalls();
    // On disk before the rename: a power loss after it finds the whole new file, never an
    // empty one under the name. A file system that cannot sync says so with EINVAL.
    bool whole = io->flush(handle) == 0 && (fs.fsync(fd) == 0 || errno == EINVAL);
    whole = io->close(handle) == 0 && whole;
    handle = nullptr;
    fd = -1;
    whole = whole && fs.rename(temporary.c_str(), target.c_str()) == 0;
    if (whole)
        temporary.clear();
    abandon();
    return whole ? 0 : -1;
}
