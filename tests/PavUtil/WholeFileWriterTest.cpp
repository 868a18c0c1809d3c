// The writer of a file named by the user: where a fresh file renamed over the name keeps an
// earlier file whole, and where it writes in place, over file-system calls that fail on demand.
#include "PavUtil/FileIO.h"
#include "PavUtil/FileSystemCalls.h"
#include "PavUtil/WholeFileWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/quota.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The C library's calls, but the calls named in `failing` (one or more, separated by spaces)
// fail with `error` (from their `from`-th call on, counting them together from 1, for `times`
// calls); every path created and removed is kept. Beyond failures, the calls can report a file
// system with less room or shorter names, scripted quotas, another inode, other inode flags or
// another project.
class FailingCalls : public FileSystemCalls {
public:
    std::string failing;
    int error = 0;
    int from = 1;
    int times = 1000;
    std::vector<std::string> created;
    std::vector<std::string> removed;
    int fopens = 0;

    // What statfs reports in place of the disk's own answer: the blocks and inodes free for the
    // user, and the longest name; -1 leaves the disk's.
    long freeBlocks = -1;
    long freeInodes = -1;
    long nameLength = -1;

    // Once `scriptedQuotas` is set, the quota of each kind (user, group, project) that
    // Q_GETQUOTA reports, whatever the id: its limits, or its error (ESRCH: no quota of that
    // kind is kept on the file system).
    struct Quota {
        int error = ESRCH;
        struct if_dqblk limits = {};
    };
    bool scriptedQuotas = false;
    Quota quotas[PRJQUOTA + 1];

    // stat (not lstat, not fstat) of the file with this inode reports another one, as a name
    // that opens another file than its links lead to.
    ino_t anotherInodeFor = 0;
    // The file with this inode is reported with these inode flags added and dropped, and in this
    // project.
    ino_t reportFor = 0;
    int flagsAdded = 0;
    int flagsDropped = 0;
    unsigned project = 0;

    FILE* fopen(const char* path, const char* mode) override
    {
        ++fopens;
        return fails("fopen") ? nullptr : FileSystemCalls::fopen(path, mode);
    }
    FILE* fdopen(int fd, const char* mode) override
    {
        return fails("fdopen") ? nullptr : FileSystemCalls::fdopen(fd, mode);
    }
    int stat(const char* path, struct stat* st) override
    {
        if (fails("stat"))
            return -1;
        const int rc = FileSystemCalls::stat(path, st);
        if (rc == 0 && anotherInodeFor != 0 && st->st_ino == anotherInodeFor)
            st->st_ino = anotherInodeFor + 1;
        return rc;
    }
    int statfs(const char* path, struct statfs* st) override
    {
        if (fails("statfs"))
            return -1;
        const int rc = FileSystemCalls::statfs(path, st);
        if (rc == 0 && freeBlocks >= 0)
            st->f_bavail = static_cast<fsblkcnt_t>(freeBlocks);
        if (rc == 0 && freeInodes >= 0)
            st->f_ffree = static_cast<fsfilcnt_t>(freeInodes);
        if (rc == 0 && nameLength >= 0)
            st->f_namelen = nameLength;
        return rc;
    }
    int ioctl(int fd, unsigned long request, void* arg) override
    {
        if (fails("ioctl"))
            return -1;
        const int rc = FileSystemCalls::ioctl(fd, request, arg);
        struct stat st = {};
        if (rc != 0 || reportFor == 0 || ::fstat(fd, &st) != 0 || st.st_ino != reportFor)
            return rc;
        if (request == FS_IOC_GETFLAGS)
            *static_cast<int*>(arg) = (*static_cast<int*>(arg) | flagsAdded) & ~flagsDropped;
        if (request == FS_IOC_FSGETXATTR)
            static_cast<struct fsxattr*>(arg)->fsx_projid = project;
        return rc;
    }
    int quotactl(int fd, int cmd, int id, void* addr) override
    {
        if (!scriptedQuotas)
            return FileSystemCalls::quotactl(fd, cmd, id, addr);
        const int type = cmd & SUBCMDMASK;
        if (static_cast<unsigned>(cmd) >> SUBCMDSHIFT != Q_GETQUOTA || type > PRJQUOTA) {
            errno = EINVAL;
            return -1;
        }
        if (quotas[type].error != 0) {
            errno = quotas[type].error;
            return -1;
        }
        *static_cast<struct if_dqblk*>(addr) = quotas[type].limits;
        return 0;
    }
    int remove(const char* path) override
    {
        removed.push_back(path);
        return FileSystemCalls::remove(path);
    }
    int rename(const char* from, const char* to) override
    {
        return fails("rename") ? -1 : FileSystemCalls::rename(from, to);
    }
    int createExclusive(const char* path, mode_t mode, const char* replaces) override
    {
        if (fails("createExclusive"))
            return -1;
        const int fd = FileSystemCalls::createExclusive(path, mode, replaces);
        if (fd >= 0)
            created.push_back(path);
        return fd;
    }
    int fchmod(int fd, mode_t mode) override { return fails("fchmod") ? -1 : FileSystemCalls::fchmod(fd, mode); }
    int fsync(int fd) override { return fails("fsync") ? -1 : FileSystemCalls::fsync(fd); }
    ssize_t listxattr(const char* path, char* list, size_t size) override
    {
        return fails("listxattr") ? -1 : FileSystemCalls::listxattr(path, list, size);
    }
    ssize_t flistxattr(int fd, char* list, size_t size) override
    {
        return fails("flistxattr") ? -1 : FileSystemCalls::flistxattr(fd, list, size);
    }

    // Quota limits as the kernel reports them: blocks in KiB, the space in use in bytes.
    static struct if_dqblk limits(uint64_t blockLimit, uint64_t usedBytes, uint64_t inodeLimit = 0,
                                  uint64_t usedInodes = 0)
    {
        struct if_dqblk quota = {};
        quota.dqb_bhardlimit = blockLimit;
        quota.dqb_curspace = usedBytes;
        quota.dqb_ihardlimit = inodeLimit;
        quota.dqb_curinodes = usedInodes;
        quota.dqb_valid = QIF_ALL;
        return quota;
    }

private:
    bool fails(const char* call)
    {
        if ((" " + failing + " ").find(" " + std::string(call) + " ") == std::string::npos)
            return false;
        ++seen;
        if (seen < from || seen >= from + times)
            return false;
        errno = error;
        return true;
    }
    int seen = 0;
};

// What became of an earlier file under a save: replaced by a fresh file (a new inode), written
// in place (the same inode, through the name), or kept as it was (the save failed).
enum Outcome { REPLACED, IN_PLACE, KEPT };

class WholeFileWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pavutil-writer-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        setFileSystemCalls(&calls);
    }
    void TearDown() override
    {
        setFileSystemCalls(nullptr);
        changeFlags(dir, 0, FS_APPEND_FL);   // a test that stopped early leaves the folder removable
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    std::string path(const char* name) const { return dir + "/" + name; }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void put(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

    // Writes `text` through a writer opened on `name`: the open's handle was there, and the
    // finish's result.
    static int save(const std::string& name, const std::string& text, bool* opened = nullptr)
    {
        WholeFileWriter writer;
        FileHandle* file = writer.open(name.c_str());
        if (opened != nullptr)
            *opened = file != nullptr;
        if (file == nullptr)
            return -1;
        FileIO::instance()->write(text.data(), 1, static_cast<unsigned>(text.size()), file);
        return writer.finish();
    }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        DIR* d = opendir(dir.c_str());
        while (const struct dirent* e = d != nullptr ? readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        if (d != nullptr)
            closedir(d);
        return names;
    }

    static ino_t inode(const std::string& file)
    {
        struct stat st = {};
        ::stat(file.c_str(), &st);
        return st.st_ino;
    }

    // A save of "new save" over "earlier save" at `file`, whose inode was `before`, ended with
    // `outcome`.
    void expectOutcome(const std::string& file, ino_t before, Outcome outcome) const
    {
        EXPECT_EQ(read(file), outcome == KEPT ? "earlier save" : "new save");
        if (outcome == REPLACED)
            EXPECT_NE(inode(file), before);
        else
            EXPECT_EQ(inode(file), before);
        EXPECT_EQ(calls.fopens, outcome == IN_PLACE ? 1 : 0) << "written in place through the name itself";
    }

    // Sets the flags `set` and clears `clear` on a file or folder: false (with errno) when the
    // file system refuses.
    static bool changeFlags(const std::string& file, int set, int clear)
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = (flags | set) & ~clear;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        errno = error;
        return done;
    }

    // The names of a file's extended attributes.
    static std::set<std::string> attributes(const std::string& file)
    {
        char list[4096] = {};
        const ssize_t size = ::listxattr(file.c_str(), list, sizeof list);
        std::set<std::string> names;
        for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(strlen(list + at)) + 1)
            names.insert(list + at);
        return names;
    }

    std::string dir;
    FailingCalls calls;
};

} // namespace

// Every way the file system can turn a replacement down, with an earlier file at the name: a
// fresh file replaces it (a new inode), the save is written in place (the same inode: what the
// name held is truncated and rewritten, as "wb" does), or the save fails before the name is
// touched, which it does only where the disk has no room left for the content (no free block, a
// block quota spent, or quotas that cannot be read). Whatever the way, the folder ends with the
// name alone, and the only file ever removed is a fresh file the writer made.
TEST_F(WholeFileWriterTest, AnEarlierFileIsReplacedWrittenInPlaceOrKept)
{
    // The room the file system reports beside the failure (statfs, and the quotas by kind).
    enum Room {
        AS_IT_IS,
        NO_FREE_BLOCK,
        NO_FREE_INODE,
        USER_BLOCKS_SPENT,
        USER_BLOCKS_SHORT_OF_ONE,
        GROUP_BLOCKS_SPENT,
        PROJECT_BLOCKS_SPENT,
        INODES_SPENT,
        QUOTAS_UNREADABLE,
    };
    struct Row {
        const char* what;
        const char* failing;
        int error;
        int from;
        int times;
        Room room;
        bool opens;
        int result;
        Outcome outcome;
    };
    const Row rows[] = {
        {"nothing fails", "", 0, 1, 0, AS_IT_IS, true, 0, REPLACED},
        {"the folder may not be written", "createExclusive", EACCES, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the name is too long for a fresh one", "createExclusive", ENAMETOOLONG, 1, 1000, AS_IT_IS, true, 0,
         IN_PLACE},
        {"a read-only file system", "createExclusive", EROFS, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the disk is full", "createExclusive", ENOSPC, 1, 1000, NO_FREE_BLOCK, false, -1, KEPT},
        {"the disk has blocks left but no inode", "createExclusive", ENOSPC, 1, 1000, NO_FREE_INODE, true, 0,
         IN_PLACE},
        {"the quota is used up", "createExclusive", EDQUOT, 1, 1000, USER_BLOCKS_SPENT, false, -1, KEPT},
        {"the quota has less than a block left", "createExclusive", EDQUOT, 1, 1000, USER_BLOCKS_SHORT_OF_ONE, false,
         -1, KEPT},
        {"the group's quota is used up", "createExclusive", EDQUOT, 1, 1000, GROUP_BLOCKS_SPENT, false, -1, KEPT},
        {"the project's quota is used up", "createExclusive", EDQUOT, 1, 1000, PROJECT_BLOCKS_SPENT, false, -1,
         KEPT},
        {"the quota of files is used up, blocks are left", "createExclusive", EDQUOT, 1, 1000, INODES_SPENT, true, 0,
         IN_PLACE},
        {"the quotas cannot be read", "createExclusive", EDQUOT, 1, 1000, QUOTAS_UNREADABLE, false, -1, KEPT},
        {"the disk fails", "createExclusive", EIO, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"a fresh name is taken, the next is free", "createExclusive", EEXIST, 1, 1, AS_IT_IS, true, 0, REPLACED},
        {"the mode cannot be given", "fchmod", EPERM, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the attributes cannot be read", "listxattr", EIO, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the file system has no extended attributes", "listxattr flistxattr", ENOTSUP, 1, 1000, AS_IT_IS, true, 0,
         REPLACED},
        {"the file system has no inode flags", "ioctl", ENOTTY, 1, 1000, AS_IT_IS, true, 0, REPLACED},
        {"the file system does not do inode flags", "ioctl", EOPNOTSUPP, 1, 1000, AS_IT_IS, true, 0, REPLACED},
        {"the file system takes no such request", "ioctl", EINVAL, 1, 1000, AS_IT_IS, true, 0, REPLACED},
        {"the inode flags cannot be read", "ioctl", EIO, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"no stream over the fresh file", "fdopen", ENOMEM, 1, 1000, AS_IT_IS, false, -1, KEPT},
        {"the flush to disk fails", "fsync", EIO, 1, 1000, AS_IT_IS, true, -1, KEPT},
        {"the file system cannot flush to disk", "fsync", EINVAL, 1, 1000, AS_IT_IS, true, 0, REPLACED},
        // The name already holds the new content, but it may not be on disk yet.
        {"the folder's flush to disk fails", "fsync", EIO, 2, 1000, AS_IT_IS, true, -1, REPLACED},
        {"the rename fails", "rename", EIO, 1, 1000, AS_IT_IS, true, -1, KEPT},
        {"a file is mounted onto the name", "rename", EBUSY, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the name is on another file system than its folder", "rename", EXDEV, 1, 1000, AS_IT_IS, true, 0,
         IN_PLACE},
        {"the entry may not be replaced", "rename", EPERM, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the rename is not allowed", "rename", EACCES, 1, 1000, AS_IT_IS, true, 0, IN_PLACE},
        {"the rename finds the disk full", "rename", ENOSPC, 1, 1000, NO_FREE_BLOCK, true, -1, KEPT},
        {"the rename finds no free inode", "rename", ENOSPC, 1, 1000, NO_FREE_INODE, true, 0, IN_PLACE},
        {"the rename finds the quota used up", "rename", EDQUOT, 1, 1000, USER_BLOCKS_SPENT, true, -1, KEPT},
        {"the rename finds the quota of files used up", "rename", EDQUOT, 1, 1000, INODES_SPENT, true, 0, IN_PLACE},
    };
    // Limits in KiB, use in bytes: 100 KiB, of which 99.5 KiB leaves no room for a block.
    const struct if_dqblk spent = FailingCalls::limits(100, 100 * 1024);
    const struct if_dqblk shortOfOne = FailingCalls::limits(100, 99 * 1024 + 512);
    const struct if_dqblk filesSpent = FailingCalls::limits(100, 99 * 1024, 10, 10);
    const struct if_dqblk unlimited = FailingCalls::limits(0, 50 * 1024);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = path("saved.cfg");
        put(name, "earlier save");
        const ino_t before = inode(name);
        calls = FailingCalls();
        calls.failing = row.failing;
        calls.error = row.error;
        calls.from = row.from;
        calls.times = row.times;
        switch (row.room) {
        case AS_IT_IS:
            break;
        case NO_FREE_BLOCK:
            calls.freeBlocks = 0;
            calls.freeInodes = 1000;
            break;
        case NO_FREE_INODE:
            calls.freeBlocks = 1000;
            calls.freeInodes = 0;
            break;
        case QUOTAS_UNREADABLE:
            calls.scriptedQuotas = true;
            for (FailingCalls::Quota& quota : calls.quotas)
                quota.error = ENOSYS;
            break;
        default:
            calls.scriptedQuotas = true;
            calls.quotas[USRQUOTA] = {0, unlimited};
            if (row.room == USER_BLOCKS_SPENT)
                calls.quotas[USRQUOTA] = {0, spent};
            if (row.room == USER_BLOCKS_SHORT_OF_ONE)
                calls.quotas[USRQUOTA] = {0, shortOfOne};
            if (row.room == INODES_SPENT)
                calls.quotas[USRQUOTA] = {0, filesSpent};
            if (row.room == GROUP_BLOCKS_SPENT)
                calls.quotas[GRPQUOTA] = {0, spent};
            if (row.room == PROJECT_BLOCKS_SPENT)
                calls.quotas[PRJQUOTA] = {0, spent};
            break;
        }
        bool opened = false;
        EXPECT_EQ(save(name, "new save", &opened), row.result);
        EXPECT_EQ(opened, row.opens);
        expectOutcome(name, before, row.outcome);
        EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
        for (const std::string& gone : calls.removed)
            EXPECT_NE(std::find(calls.created.begin(), calls.created.end(), gone), calls.created.end()) << gone;
        EXPECT_LE(calls.created.size(), 1u + (row.error == EEXIST ? 1u : 0u));
    }
}

// A fresh file has a name of its own beside the target, made anew each time: never the name
// plus a fixed ending, which could be the user's.
TEST_F(WholeFileWriterTest, TheFreshFileIsNamedAnewBesideTheTarget)
{
    put(path("saved.cfg"), "earlier");
    ASSERT_EQ(save(path("saved.cfg"), "one"), 0);
    ASSERT_EQ(save(path("saved.cfg"), "two"), 0);
    ASSERT_EQ(calls.created.size(), 2u);
    EXPECT_NE(calls.created[0], calls.created[1]);
    for (const std::string& fresh : calls.created) {
        EXPECT_EQ(fresh.rfind(dir + "/.saved.cfg.", 0), 0u) << fresh;
        EXPECT_EQ(fresh.size(), (dir + "/.saved.cfg.").size() + 6) << fresh;
    }
}

// A new file gets the mode "wb" gives it, 0666 less the umask; a replaced one keeps its own.
TEST_F(WholeFileWriterTest, ModesOfNewAndReplacedFiles)
{
    const mode_t saved = umask(027);
    ASSERT_EQ(save(path("new.cfg"), "x"), 0);
    put(path("old.cfg"), "earlier");
    ASSERT_EQ(::chmod(path("old.cfg").c_str(), 0604), 0);
    ASSERT_EQ(save(path("old.cfg"), "x"), 0);
    umask(saved);
    struct stat st = {};
    ASSERT_EQ(::stat(path("new.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat(path("old.cfg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// An earlier file's extended attributes (its access list, its labels, the user's own) go with
// it to the fresh file, or the save is written in place: a rename never drops them.
TEST_F(WholeFileWriterTest, ExtendedAttributesAreKept)
{
    put(path("saved.cfg"), "earlier");
    if (::setxattr(path("saved.cfg").c_str(), "user.origin", "backup", 6, 0) != 0)
        GTEST_SKIP() << "this file system takes no user attributes: " << strerror(errno);
    ASSERT_EQ(save(path("saved.cfg"), "new save"), 0);
    char value[16] = {};
    EXPECT_EQ(::getxattr(path("saved.cfg").c_str(), "user.origin", value, sizeof value), 6);
    EXPECT_EQ(std::string(value), "backup");
    EXPECT_EQ(read(path("saved.cfg")), "new save");
    EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
}

// A writer left unfinished (its caller's write failed) removes its fresh file and leaves the
// earlier file whole; one writing in place leaves what was written, as "wb" does.
TEST_F(WholeFileWriterTest, AnAbandonedWriteLeavesNoFreshFile)
{
    put(path("saved.cfg"), "earlier");
    {
        WholeFileWriter writer;
        ASSERT_NE(writer.open(path("saved.cfg").c_str()), nullptr);
    }
    EXPECT_EQ(read(path("saved.cfg")), "earlier");
    EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
    calls.failing = "createExclusive";
    calls.error = EACCES;
    {
        WholeFileWriter writer;
        ASSERT_NE(writer.open(path("saved.cfg").c_str()), nullptr);
    }
    EXPECT_EQ(read(path("saved.cfg")), "") << "truncated by the open in place";
}

// A name that leads through /proc (as /dev/stdout does) to a file some process holds open, or to
// a pipe, is written through the name and never replaced: the holder goes on with what it holds.
// What counts is where a link lives, not how its path is spelt: /dev/fd leads to /proc, a path
// may start with two slashes, and a link of the user's may name /dev/fd.
TEST_F(WholeFileWriterTest, AWindowOnAnOpenFileIsWrittenInPlace)
{
    put(path("held.cfg"), "earlier");
    const int held = ::open(path("held.cfg").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const std::string number = std::to_string(held);
    ASSERT_EQ(::symlink(("/dev/fd/" + number).c_str(), path("window.cfg").c_str()), 0);
    const ino_t before = inode(path("held.cfg"));
    const struct {
        const char* what;
        std::string name;
    } rows[] = {
        {"the descriptor's link on /proc", "/proc/self/fd/" + number},
        {"the descriptor's link through /dev/fd", "/dev/fd/" + number},
        {"a path to /proc that starts with two slashes", "//proc/self/fd/" + number},
        {"a link in a folder of the user's to /dev/fd", path("window.cfg")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        put(path("held.cfg"), "earlier");
        calls = FailingCalls();
        EXPECT_EQ(save(row.name, "new save"), 0);
        EXPECT_EQ(inode(path("held.cfg")), before);
        EXPECT_EQ(read(path("held.cfg")), "new save");
        EXPECT_EQ(calls.fopens, 1) << "written through the name";
        EXPECT_TRUE(calls.created.empty()) << "no fresh file beside it";
        EXPECT_EQ(entries(), (std::set<std::string>{"held.cfg", "window.cfg"}));
    }
    ::close(held);
    char text[64] = {};
    EXPECT_EQ(::readlink(path("window.cfg").c_str(), text, sizeof text - 1),
              static_cast<ssize_t>(("/dev/fd/" + number).size()));
    EXPECT_EQ(std::string(text), "/dev/fd/" + number) << "the link stays a link";

    calls = FailingCalls();
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(save("/proc/self/fd/" + std::to_string(ends[1]), "through"), 0);
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(calls.created.empty()) << "no fresh file beside the pipe";
}

// The C library's exclusive creation never opens what is already at the name, a link least of
// all (a link put where a fresh name was chosen would else lead the save anywhere): it refuses
// with EEXIST and leaves the file, the link and what the link names as they were.
TEST_F(WholeFileWriterTest, TheExclusiveCreationTakesNothingThatIsThere)
{
    put(path("file.cfg"), "earlier");
    ASSERT_EQ(::symlink("file.cfg", path("link.cfg").c_str()), 0);
    ASSERT_EQ(::symlink("missing.cfg", path("dangling.cfg").c_str()), 0);
    const ino_t before = inode(path("file.cfg"));
    const struct {
        const char* what;
        const char* name;
    } rows[] = {
        {"an existing file", "file.cfg"},
        {"a link to an existing file", "link.cfg"},
        {"a link to nothing", "dangling.cfg"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        errno = 0;
        const int fd = FileSystemCalls().createExclusive(path(row.name).c_str(), 0600, path(row.name).c_str());
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, EEXIST);
        if (fd >= 0)
            ::close(fd);
        EXPECT_EQ(read(path("file.cfg")), "earlier");
        EXPECT_EQ(inode(path("file.cfg")), before);
        char text[32] = {};
        EXPECT_EQ(::readlink(path("link.cfg").c_str(), text, sizeof text - 1), 8);
        EXPECT_EQ(std::string(text), "file.cfg");
        EXPECT_EQ(::readlink(path("dangling.cfg").c_str(), text, sizeof text - 1), 11);
        EXPECT_EQ(std::string(text), "missing.cfg");
        EXPECT_EQ(entries(), (std::set<std::string>{"file.cfg", "link.cfg", "dangling.cfg"}));
    }
}

// A fresh file takes the earlier file's group, but is never given to another user: another
// user's file is written in place, and keeps its owner.
TEST_F(WholeFileWriterTest, TheGroupGoesWithTheFreshFileTheOwnerNever)
{
    const struct {
        const char* what;
        uid_t owner;   // -1: the user's
        gid_t group;
        Outcome outcome;
    } rows[] = {
        {"the user's file of another group", static_cast<uid_t>(-1), 65534, REPLACED},
        {"another user's file", 65534, 65534, IN_PLACE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        put(path("saved.cfg"), "earlier save");
        if (::chown(path("saved.cfg").c_str(), row.owner, row.group) != 0)
            GTEST_SKIP() << "a file cannot be given to another user or group here: " << strerror(errno);
        const ino_t before = inode(path("saved.cfg"));
        calls = FailingCalls();
        EXPECT_EQ(save(path("saved.cfg"), "new save"), 0);
        expectOutcome(path("saved.cfg"), before, row.outcome);
        struct stat st = {};
        ASSERT_EQ(::stat(path("saved.cfg").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, row.owner == static_cast<uid_t>(-1) ? geteuid() : row.owner);
        EXPECT_EQ(st.st_gid, row.group);
        EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
        ::unlink(path("saved.cfg").c_str());
    }
}

// A name that opens another file than the one its links lead to (the tree changed between the
// looks) cannot be told to be that file: the save goes through the name, in place.
TEST_F(WholeFileWriterTest, ANameThatOpensAnotherFileIsWrittenInPlace)
{
    put(path("saved.cfg"), "earlier save");
    const ino_t before = inode(path("saved.cfg"));
    calls.anotherInodeFor = before;
    EXPECT_EQ(save(path("saved.cfg"), "new save"), 0);
    EXPECT_EQ(inode(path("saved.cfg")), before);
    EXPECT_EQ(read(path("saved.cfg")), "new save");
    EXPECT_EQ(calls.fopens, 1);
    EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
}

// A folder whose default access list gives every new file an access list of its own: a fresh
// file would carry one that the earlier file lacks, so the save is written in place and the
// earlier file keeps exactly the attributes it had.
TEST_F(WholeFileWriterTest, AFolderThatGivesNewFilesAnAccessListKeepsTheSaveInPlace)
{
    put(path("saved.cfg"), "earlier save");
    const std::set<std::string> had = attributes(path("saved.cfg"));
    // The kernel's form: a version (2), then entries of a tag, a permission and an id, little
    // endian. A named user's entry (nobody, 65534) makes it more than the mode can say.
    std::string list;
    const auto u16 = [&list](unsigned v) { list += static_cast<char>(v & 0xff), list += static_cast<char>(v >> 8); };
    const auto u32 = [&u16](unsigned v) { u16(v & 0xffff), u16(v >> 16); };
    const auto entry = [&](unsigned tag, unsigned perm, unsigned id) { u16(tag), u16(perm), u32(id); };
    u32(2);
    entry(0x01, 6, 0xffffffff);   // the owner: read and write
    entry(0x02, 4, 65534);        // a named user: read
    entry(0x04, 4, 0xffffffff);   // the group: read
    entry(0x10, 4, 0xffffffff);   // the mask: read
    entry(0x20, 4, 0xffffffff);   // others: read
    if (::setxattr(dir.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "this file system takes no access lists: " << strerror(errno);
    put(path("probe.cfg"), "");
    ASSERT_EQ(attributes(path("probe.cfg")).count("system.posix_acl_access"), 1u)
        << "a new file in the folder gets an access list";
    ASSERT_EQ(::unlink(path("probe.cfg").c_str()), 0);
    const ino_t before = inode(path("saved.cfg"));
    EXPECT_EQ(save(path("saved.cfg"), "new save"), 0);
    EXPECT_EQ(inode(path("saved.cfg")), before);
    EXPECT_EQ(read(path("saved.cfg")), "new save");
    EXPECT_EQ(attributes(path("saved.cfg")), had);
    EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
}

// An earlier file with an inode flag of its own (chattr +d: left out of dumps) would lose it to
// a fresh file: the save is written in place and the flag stays.
TEST_F(WholeFileWriterTest, AFileWithAFlagOfItsOwnKeepsTheSaveInPlace)
{
    put(path("saved.cfg"), "earlier save");
    if (!changeFlags(path("saved.cfg"), FS_NODUMP_FL, 0))
        GTEST_SKIP() << "this file system takes no inode flags: " << strerror(errno);
    const ino_t before = inode(path("saved.cfg"));
    EXPECT_EQ(save(path("saved.cfg"), "new save"), 0);
    EXPECT_EQ(inode(path("saved.cfg")), before);
    EXPECT_EQ(read(path("saved.cfg")), "new save");
    EXPECT_NE(testsupport::inodeFlags(path("saved.cfg")) & FS_NODUMP_FL, 0);
    EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
}

// What an earlier file's inode carries beyond its content: a flag of its own (no access times,
// no copy on write) or a project of its own (the project quotas count it there) would be lost to
// a fresh file, so the save is written in place; how the file system lays the file out (extents,
// data inline) is the file system's own business, and the file is replaced.
TEST_F(WholeFileWriterTest, AnEarlierFileIsReplacedOnlyWhenTheFreshOneTakesItsFlagsAndProject)
{
    const struct {
        const char* what;
        int added;
        int dropped;
        unsigned project;
        Outcome outcome;
    } rows[] = {
        {"no access times kept", FS_NOATIME_FL, 0, 0, IN_PLACE},
        {"no copy on write", FS_NOCOW_FL, 0, 0, IN_PLACE},
        {"a project of its own", 0, 0, 7, IN_PLACE},
        {"laid out before extents were", 0, FS_EXTENT_FL, 0, REPLACED},
        {"its data kept inline", FS_INLINE_DATA_FL, 0, 0, REPLACED},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        put(path("saved.cfg"), "earlier save");
        const ino_t before = inode(path("saved.cfg"));
        calls = FailingCalls();
        calls.reportFor = before;
        calls.flagsAdded = row.added;
        calls.flagsDropped = row.dropped;
        calls.project = row.project;
        EXPECT_EQ(save(path("saved.cfg"), "new save"), 0);
        expectOutcome(path("saved.cfg"), before, row.outcome);
        EXPECT_EQ(entries(), std::set<std::string>{"saved.cfg"});
    }
}

// In an append-only folder no entry may go, so a fresh file could neither replace the name nor
// be removed: none is made, and the save is written in place.
TEST_F(WholeFileWriterTest, AnAppendOnlyFolderKeepsTheSaveInPlace)
{
    put(path("saved.cfg"), "earlier save");
    if (!changeFlags(dir, FS_APPEND_FL, 0))
        GTEST_SKIP() << "this file system takes no append-only folder: " << strerror(errno);
    const ino_t before = inode(path("saved.cfg"));
    const int result = save(path("saved.cfg"), "new save");
    const std::set<std::string> left = entries();
    ASSERT_TRUE(changeFlags(dir, 0, FS_APPEND_FL)) << strerror(errno);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(inode(path("saved.cfg")), before);
    EXPECT_EQ(read(path("saved.cfg")), "new save");
    EXPECT_EQ(left, std::set<std::string>{"saved.cfg"});
}

// However long the name, the fresh one fits the file system (its longest name as statfs says):
// what the fresh name keeps of the name is cut short, and the earlier file is still replaced.
TEST_F(WholeFileWriterTest, AFreshNameFitsTheFileSystem)
{
    const struct {
        const char* what;
        size_t length;
        long nameLength;   // -1: as the file system says (255 on the usual ones)
        size_t longest;
    } rows[] = {
        {"a 250-character name where names end at 255", 250, -1, 255},
        {"a 40-character name where names end at 30", 40, 30, 30},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string base;
        for (size_t i = 0; i < row.length; ++i)
            base += static_cast<char>('a' + i % 26);
        const std::string name = path(base.c_str());
        put(name, "earlier save");
        ASSERT_EQ(read(name), "earlier save");
        const ino_t before = inode(name);
        calls = FailingCalls();
        calls.nameLength = row.nameLength;
        EXPECT_EQ(save(name, "new save"), 0);
        EXPECT_NE(inode(name), before);
        EXPECT_EQ(read(name), "new save");
        ASSERT_EQ(calls.created.size(), 1u);
        const std::string fresh = calls.created[0].substr(dir.size() + 1);
        EXPECT_LE(fresh.size(), row.longest) << fresh;
        EXPECT_EQ(fresh.rfind("." + base.substr(0, 20), 0), 0u) << fresh;
        EXPECT_EQ(fresh[fresh.size() - 7], '.') << fresh;
        EXPECT_EQ(entries(), std::set<std::string>{base});
        ::unlink(name.c_str());
    }
}

// A program file that is running cannot be opened for writing (the kernel answers "text file
// busy"): the save is refused as "wb" is refused, and the program is never replaced under it.
TEST_F(WholeFileWriterTest, ARunningProgramIsRefusedNotReplaced)
{
    const std::string program = path("sleeper");
    std::filesystem::copy_file("/bin/sleep", program);
    ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
    char name[] = "sleeper";
    char seconds[] = "30";
    char* argv[] = {name, seconds, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    const int probe = ::open(program.c_str(), O_WRONLY | O_CLOEXEC);
    const int probeError = errno;
    if (probe >= 0)
        ::close(probe);
    const ino_t before = inode(program);
    const std::string bytes = read(program);
    bool opened = true;
    const int result = probe < 0 && probeError == ETXTBSY ? save(program, "new save", &opened) : 0;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    if (probe >= 0 || probeError != ETXTBSY)
        GTEST_SKIP() << "this kernel lets a running program be opened for writing";
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(inode(program), before);
    EXPECT_EQ(read(program), bytes);
    EXPECT_TRUE(calls.created.empty()) << "no fresh file beside it";
    EXPECT_EQ(entries(), std::set<std::string>{"sleeper"});
}
