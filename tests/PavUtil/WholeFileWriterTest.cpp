// The writer of a file named by the user: where a fresh file renamed over the name keeps an
// earlier file whole, and where it writes in place, over file-system calls that fail on demand.
#include "PavUtil/FileIO.h"
#include "PavUtil/FileSystemCalls.h"
#include "PavUtil/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// The C library's calls, but the call named `failing` fails with `error` (from its `from`-th
// call on, counting from 1, for `times` calls); every path created and removed is kept.
class FailingCalls : public FileSystemCalls {
public:
    std::string failing;
    int error = 0;
    int from = 1;
    int times = 1000;
    std::vector<std::string> created;
    std::vector<std::string> removed;
    int fopens = 0;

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
        return fails("stat") ? -1 : FileSystemCalls::stat(path, st);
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

private:
    bool fails(const char* call)
    {
        if (failing != call)
            return false;
        ++seen;
        if (seen < from || seen >= from + times)
            return false;
        errno = error;
        return true;
    }
    int seen = 0;
};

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

    std::string dir;
    FailingCalls calls;
};

} // namespace

// Every way the file system can turn a replacement down, with an earlier file at the name: a
// fresh file replaces it (a new inode), the save is written in place (the same inode: what the
// name held is truncated and rewritten, as "wb" does), or the save fails before the name is
// touched. Whatever the way, the folder ends with the name alone, and the only file ever
// removed is a fresh file the writer made.
TEST_F(WholeFileWriterTest, AnEarlierFileIsReplacedWrittenInPlaceOrKept)
{
    enum Outcome { REPLACED, IN_PLACE, KEPT };
    struct Row {
        const char* what;
        const char* failing;
        int error;
        int from;
        int times;
        bool opens;
        int result;
        Outcome outcome;
    };
    const Row rows[] = {
        {"nothing fails", "", 0, 1, 0, true, 0, REPLACED},
        {"the folder may not be written", "createExclusive", EACCES, 1, 1000, true, 0, IN_PLACE},
        {"the name is too long for a fresh one", "createExclusive", ENAMETOOLONG, 1, 1000, true, 0, IN_PLACE},
        {"a read-only file system", "createExclusive", EROFS, 1, 1000, true, 0, IN_PLACE},
        {"the disk is full", "createExclusive", ENOSPC, 1, 1000, false, -1, KEPT},
        {"the quota is used up", "createExclusive", EDQUOT, 1, 1000, false, -1, KEPT},
        {"the disk fails", "createExclusive", EIO, 1, 1000, false, -1, KEPT},
        {"a fresh name is taken, the next is free", "createExclusive", EEXIST, 1, 1, true, 0, REPLACED},
        {"the mode cannot be given", "fchmod", EPERM, 1, 1000, true, 0, IN_PLACE},
        {"the attributes cannot be read", "listxattr", EIO, 1, 1000, true, 0, IN_PLACE},
        {"no stream over the fresh file", "fdopen", ENOMEM, 1, 1000, false, -1, KEPT},
        {"the flush to disk fails", "fsync", EIO, 1, 1000, true, -1, KEPT},
        {"the file system cannot flush to disk", "fsync", EINVAL, 1, 1000, true, 0, REPLACED},
        {"the rename fails", "rename", EIO, 1, 1000, true, -1, KEPT},
    };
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
        bool opened = false;
        EXPECT_EQ(save(name, "new save", &opened), row.result);
        EXPECT_EQ(opened, row.opens);
        EXPECT_EQ(read(name), row.outcome == KEPT ? "earlier save" : "new save");
        if (row.outcome == REPLACED)
            EXPECT_NE(inode(name), before);
        else
            EXPECT_EQ(inode(name), before);
        EXPECT_EQ(calls.fopens, row.outcome == IN_PLACE ? 1 : 0) << "written in place through the name itself";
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
TEST_F(WholeFileWriterTest, AWindowOnAnOpenFileIsWrittenInPlace)
{
    put(path("held.cfg"), "earlier");
    const int held = ::open(path("held.cfg").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const ino_t before = inode(path("held.cfg"));
    EXPECT_EQ(save("/proc/self/fd/" + std::to_string(held), "new save"), 0);
    ::close(held);
    EXPECT_EQ(inode(path("held.cfg")), before);
    EXPECT_EQ(read(path("held.cfg")), "new save");

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_EQ(save("/proc/self/fd/" + std::to_string(ends[1]), "through"), 0);
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 7);
    EXPECT_EQ(std::string(got), "through");
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(calls.created.empty()) << "no fresh file beside either";
    EXPECT_EQ(entries(), std::set<std::string>{"held.cfg"});
}
