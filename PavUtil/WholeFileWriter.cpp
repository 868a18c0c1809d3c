#include "PavUtil/WholeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/quota.h>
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
// What a fresh name adds to the base it is made from: a dot before it, a dot and the suffix after.
const size_t FRESH_EXTRA = 2 + SUFFIX_LENGTH;
// Inode flags that say how a file system lays a file out, set by it on every new file alike; the
// others (append-only, immutable, nodump, noatime, no copy-on-write, ...) are the file's own.
const int LAYOUT_FLAGS = FS_EXTENT_FL | FS_INLINE_DATA_FL | FS_HUGE_FILE_FL | FS_EOFBLOCKS_FL | FS_EA_INODE_FL |
                         FS_INDEX_FL | FS_DIRTY_FL | FS_COMPRBLK_FL;
// Quotas are counted in blocks of this many bytes.
const uint64_t QUOTA_BLOCK = 1024;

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

// A folder as a path of its own.
const char* pathOf(const std::string& folder)
{
    return folder.empty() ? "." : folder.c_str();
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

// A folder opened to ask its file system about it (flags, quotas) or to flush its entries.
int openFolder(const std::string& folder)
{
    return fileSystemCalls().open(pathOf(folder), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
}

// A folder on /proc or /sys, or one whose file system cannot be told: its entries are windows
// on the kernel and on files that processes hold open (/proc/self/fd/N leads to whatever the
// descriptor holds, whatever the link's text says), never files of their own to replace.
bool isWindow(const std::string& folder, struct statfs* into = nullptr)
{
    struct statfs fs;
    if (fileSystemCalls().statfs(pathOf(folder), &fs) != 0)
        return true;
    if (into != nullptr)
        *into = fs;
    return fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC;
}

// Follows `name` through its links to the path of what it finally names: true with `target`
// set, also when that does not exist (a dangling link, or a new name); false when it cannot be
// told (a loop, an unreadable link) or a link lives on a window.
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
        if (isWindow(folderOf(target)))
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

// An ioctl a file system without inode flags does not know.
bool unknownRequest(int error)
{
    return error == ENOTTY || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL;
}

// The inode flags of an open file (0 on a file system without them), false when they cannot be
// read.
bool flagsOf(int fd, int& flags)
{
    flags = 0;
    return fileSystemCalls().ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 || unknownRequest(errno);
}

// The project of an open file (0 on a file system without projects), and whether new files in it
// (a folder) take it; false when it cannot be read.
bool projectOf(int fd, unsigned& project, bool* inherited = nullptr)
{
    struct fsxattr attributes = {};
    project = 0;
    if (inherited != nullptr)
        *inherited = false;
    if (fileSystemCalls().ioctl(fd, FS_IOC_FSGETXATTR, &attributes) != 0)
        return unknownRequest(errno);
    project = attributes.fsx_projid;
    if (inherited != nullptr)
        *inherited = (attributes.fsx_xflags & FS_XFLAG_PROJINHERIT) != 0;
    return true;
}

// A folder in which a fresh file can be made and renamed over a name: one that is neither
// append-only (no entry may go) nor immutable, as far as can be seen.
bool takesRenames(const std::string& folder)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int dir = openFolder(folder);
    if (dir < 0)
        return false;
    int flags = 0;
    const bool takes = flagsOf(dir, flags) && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
    fs.close(dir);
    return takes;
}

// True when `quota` leaves no room for one more block.
bool blocksSpent(const struct if_dqblk& quota)
{
    const uint64_t next = quota.dqb_curspace + QUOTA_BLOCK;
    if (quota.dqb_bhardlimit != 0 && next > quota.dqb_bhardlimit * QUOTA_BLOCK)
        return true;
    return quota.dqb_bsoftlimit != 0 && next > quota.dqb_bsoftlimit * QUOTA_BLOCK && quota.dqb_btime != 0 &&
           static_cast<time_t>(quota.dqb_btime) <= time(nullptr);
}

// True when a block quota that a new file in `folder` counts against (its user's, its group's,
// its project's) is spent, or when that cannot be told.
bool blockQuotaSpent(const std::string& folder)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int dir = openFolder(folder);
    if (dir < 0)
        return true;
    struct stat st;
    unsigned project = 0;
    bool inherited = false;
    bool spent = fs.fstat(dir, &st) != 0 || !projectOf(dir, project, &inherited);
    if (!spent) {
        // A new file takes a set-group-id folder's group, and a project that its folder hands on.
        const struct {
            int type;
            unsigned id;
        } quotas[] = {{USRQUOTA, geteuid()},
                      {GRPQUOTA, (st.st_mode & S_ISGID) != 0 ? st.st_gid : getegid()},
                      {PRJQUOTA, inherited ? project : 0}};
        for (const auto& q : quotas) {
            struct if_dqblk quota = {};
            const int rc = fs.quotactl(dir, QCMD(Q_GETQUOTA, q.type), static_cast<int>(q.id), &quota);
            // ESRCH: no quota of this kind is kept on the file system.
            if (rc != 0 ? errno != ESRCH : blocksSpent(quota)) {
                spent = true;
                break;
            }
        }
    }
    fs.close(dir);
    return spent;
}

// After `error` (ENOSPC or EDQUOT) from a file system: true when it has no free block for this
// user, or a block quota of theirs is spent, or that cannot be told. A file system can refuse a
// new file and still have room for content: a full inode table, an inode quota.
bool noRoomLeft(const std::string& folder, int error)
{
    if (error == EDQUOT)
        return blockQuotaSpent(folder);
    struct statfs fs;
    return fileSystemCalls().statfs(pathOf(folder), &fs) != 0 || fs.f_bavail == 0;
}

bool roomError(int error)
{
    return error == ENOSPC || error == EDQUOT;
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

// Flushes a folder's entries to disk: 0 when done, or when the folder cannot be opened to do it.
int flushFolder(const std::string& folder)
{
    FileSystemCalls& fs = fileSystemCalls();
    const int dir = openFolder(folder);
    if (dir < 0)
        return 0;
    const int flushed = fs.fsync(dir) == 0 || errno == EINVAL ? 0 : -1;
    fs.close(dir);
    return flushed;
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

WholeFileWriter::Plan WholeFileWriter::planFor(const char* name) const
{
    FileSystemCalls& fs = fileSystemCalls();
    Plan plan;
    struct stat named;
    const bool exists = fs.stat(name, &named) == 0;
    if ((!exists && errno != ENOENT) || (exists && !S_ISREG(named.st_mode)))
        return plan;   // a device, a pipe, a socket, a folder, or what cannot be seen
    if (!followLinks(name, plan.target) || baseOf(plan.target).empty())
        return plan;
    const bool found = fs.lstat(plan.target.c_str(), &plan.old) == 0;
    if (!found && (exists || errno != ENOENT))
        return plan;
    // What the links led to must be what the name opens, and a rename must keep all of it: only
    // the user's own file with no other name is replaced, never given to anyone.
    if (found && (!exists || !S_ISREG(plan.old.st_mode) || plan.old.st_dev != named.st_dev ||
                  plan.old.st_ino != named.st_ino || plan.old.st_nlink != 1 || plan.old.st_uid != geteuid()))
        return plan;
    const std::string folder = folderOf(plan.target);
    struct statfs where;
    if (isWindow(folder, &where) || !takesRenames(folder))
        return plan;
    plan.nameMax = static_cast<size_t>(where.f_namelen);
    if (!found) {
        plan.kind = Kind::NEW_FILE;
        return plan;
    }
    // Opened for writing as "wb" will open it, but not truncated: a file the user may not write,
    // or that the system holds (a running program, a flag), is written in place, so that the
    // open there fails as it would.
    const int file = fs.open(plan.target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return plan;
    struct stat opened;
    if (fs.fstat(file, &opened) == 0 && opened.st_dev == plan.old.st_dev && opened.st_ino == plan.old.st_ino &&
        flagsOf(file, plan.kept.flags) && projectOf(file, plan.kept.project))
        plan.kind = Kind::REPLACE;
    fs.close(file);
    return plan;
}

int WholeFileWriter::createFresh(const Plan& plan)
{
    const std::string folder = folderOf(plan.target);
    // The fresh name must fit the folder whatever the target's length: its base is cut to make
    // room for what the fresh name adds.
    if (plan.nameMax < FRESH_EXTRA || folder.size() + FRESH_EXTRA >= PATH_MAX)
        return 0;
    const size_t room = std::min(plan.nameMax, PATH_MAX - 1 - folder.size()) - FRESH_EXTRA;
    const std::string base = baseOf(plan.target).substr(0, room);
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        const std::string fresh = folder + "." + base + "." + freshSuffix();
        // A replacement starts readable by its owner alone until it has the old file's mode; a
        // new file is made as "wb" makes it.
        const int made = fileSystemCalls().createExclusive(fresh.c_str(), plan.kind == Kind::REPLACE ? 0600 : 0666,
                                                           named.c_str());
        if (made >= 0) {
            fd = made;
            temporary = fresh;
            return 1;
        }
        if (errno == EEXIST)
            continue;
        // Writing in place on a disk without room for the content would only truncate what the
        // name holds.
        return roomError(errno) && noRoomLeft(folder, errno) ? -1 : 0;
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

bool WholeFileWriter::takeOver(const Plan& plan) const
{
    FileSystemCalls& fs = fileSystemCalls();
    const struct stat& old = plan.old;
    struct stat now;
    if (fs.fstat(fd, &now) != 0 || now.st_uid != old.st_uid)
        return false;
    // The group alone: the owner is already the user's, and no file is given to anyone else.
    // Group first: a change of group clears the set-id bits that the mode then sets.
    if (now.st_gid != old.st_gid && fs.fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    if (!copyAttributes(plan.target) || fs.fchmod(fd, old.st_mode & 07777) != 0 || fs.fstat(fd, &now) != 0)
        return false;
    // A mode bit the system drops without a word (set-group-id outside the group) shows here.
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid || (now.st_mode & 07777) != (old.st_mode & 07777))
        return false;
    // Flags are never set here (some only root may set): the fresh file must already carry the
    // old one's, as a folder that hands its flags on gives them to both.
    Inode fresh;
    return flagsOf(fd, fresh.flags) && projectOf(fd, fresh.project) &&
           (fresh.flags & ~LAYOUT_FLAGS) == (plan.kept.flags & ~LAYOUT_FLAGS) && fresh.project == plan.kept.project;
}

FileHandle* WholeFileWriter::open(const char* name)
{
    abandon();
    if (name == nullptr)
        return nullptr;
    named = name;
    FileIO* io = FileIO::instance();
    const Plan plan = planFor(name);
    if (plan.kind != Kind::IN_PLACE) {
        const int made = createFresh(plan);
        if (made < 0)
            return nullptr;
        if (made > 0 && (plan.kind == Kind::NEW_FILE || takeOver(plan))) {
            handle = io->openDescriptor(fd, "wb");
            if (handle == nullptr) {
                fd = -1;   // closed by the failed open
                abandon();
                return nullptr;
            }
            target = plan.target;
            return handle;
        }
        abandon();
    }
    handle = io->open(name, "wb");
    return handle;
}

int WholeFileWriter::writeInPlace(int content)
{
    FileIO* io = FileIO::instance();
    if (content < 0 || (handle = io->open(named.c_str(), "wb")) == nullptr)
        return -1;
    char block[65536];
    bool whole = true;
    for (off_t at = 0; whole;) {
        const ssize_t got = fileSystemCalls().pread(content, block, sizeof block, at);
        if (got == 0)
            break;
        whole = got > 0 && io->write(block, static_cast<unsigned>(got), 1, handle) == 1;
        at += got;
    }
    whole = io->close(handle) == 0 && whole;
    handle = nullptr;
    return whole ? 0 : -1;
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
    // Kept open past the close, for a rename the system refuses: the content is then written
    // in place from here.
    const int content = whole ? fs.dup(fd) : -1;
    whole = io->close(handle) == 0 && whole;
    handle = nullptr;
    fd = -1;
    int result = -1;
    if (whole) {
        const std::string folder = folderOf(target);
        if (fs.rename(temporary.c_str(), target.c_str()) == 0) {
            temporary.clear();
            // The new entry on disk too, so that a power loss after "saved" finds the save.
            result = flushFolder(folder);
        } else if (errno != EIO && !(roomError(errno) && noRoomLeft(folder, errno))) {
            // Refused (a file mounted onto the name, another file system, a protected entry):
            // the name is written as "wb" writes it.
            result = writeInPlace(content);
        }
    }
    if (content >= 0)
        fs.close(content);
    abandon();
    return result;
}
