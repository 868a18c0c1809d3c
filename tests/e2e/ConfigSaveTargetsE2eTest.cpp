// Where a saved configuration lands (-CfgSave -f NAME): the name is the user's, so the save goes
// where it points and changes nothing there but the content. Each row lays out a work folder,
// runs the real binary on a simulated host in it, and checks what NAME is afterwards, the bytes
// it leads to, the whole folder (nothing added, nothing removed, no fresh file left over), the
// mode, owner and links where the row is about them, the console and the exit code.
#include "FirmwareCaseE2e.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <linux/fs.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace e2ecase;

const std::string SAVED_OUT = BLANK_OUT + "Config data is saved to the file.\n" + exitLine("00");
const std::string FAILED_OUT = BLANK_OUT + "Failed to get config data.\n" + exitLine("01");

// The head of a save of the preset's configuration, and its whole length (a header of 88 bytes,
// the configuration buffer of 576 and the controller properties of 64).
const std::string SAVE_HEAD("1.00.00\0ORVANESASCONFIGSTRUCT\0", 30);
const size_t SAVE_SIZE = 728;

// What a name held before the run: longer than a save, so that a write in place that does not
// truncate leaves a tail that shows.
const std::string EARLIER = "an earlier save\n" + std::string(1000, '.');

// The user a run drops to when the test runs as root, so that permissions apply to it.
const uid_t NOBODY = 65534;
const char* const SETPRIV = "/usr/bin/setpriv";

// What a layout did that must be undone before its folder can go, whether the row passed or
// not: the mounts it made, and the inode flags (chattr) it set, by path.
struct Undo {
    Lines mounts;
    std::vector<std::pair<std::string, int>> flags;
};

// Where a row's layout puts things: the work folder, the name given to -f, who runs the
// program (the owner of "the user's own" files), and what is to be undone after the row.
struct Place {
    std::string work;
    std::string name;
    uid_t uid;
    gid_t gid;
    Undo* undo;

    std::string at(const std::string& relative) const { return work + "/" + relative; }
};

// Lays out the work folder before the run: "" when it is ready, else why the row cannot run
// on this machine (a call the system refuses to this user).
using Layout = std::string (*)(const Place&);

enum class Kind { REGULAR, LINK, CHAR_DEVICE, FIFO };
// The bytes NAME leads to: the save, what it held before, or none to look at (a device).
enum class Bytes { SAVE, EARLIER, NONE };
// What NAME leads to after the run, against what it led to before: the same file (written in
// place), a new one (a fresh file renamed over it), or either.
enum class Inode { ANY, SAME, NEW };
// Who runs the program: the test's own user, or a user without privileges (the test's own when
// it has none, else nobody) for whom the permissions of the files apply.
enum class Runner { SELF, UNPRIVILEGED };

// Of what NAME leads to, where a row is about it; -1 is not looked at. `flags` are inode flags
// (chattr) it must still have.
struct Meta {
    int mode;
    long uid;
    long gid;
    int links;
    Inode inode;
    int flags = 0;
};
const Meta ANY_META = {-1, -1, -1, -1, Inode::ANY};

struct Row {
    const char* what;
    Layout lay;            // null: an empty work folder
    std::string name;      // given to -f
    Lines fault;           // the arguments of one "quillsim fault HOST ...", when any
    Runner runner;
    mode_t umask;          // the program's
    int exitCode;
    std::string out;
    Kind kind;             // of NAME itself afterwards (lstat)
    Bytes bytes;           // at NAME, through its links; a pipe's: what its reader received
    Lines listing;         // the work folder afterwards, whole, the program's own log aside
    Meta meta;
};

std::string describe(const std::string& content)
{
    if (content.size() == SAVE_SIZE && content.compare(0, SAVE_HEAD.size(), SAVE_HEAD) == 0)
        return "save";
    if (content == EARLIER)
        return "earlier";
    if (content.size() > 40)
        return std::to_string(content.size()) + " bytes";
    std::string quoted = "\"";
    for (char c : content)
        quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
    return quoted + "\"";
}

// Every entry under `dir`, by name, as "name/" (a folder, then its entries), "name -> text" (a
// link), "name (fifo)", "name (char MAJOR,MINOR)", or "name: WHAT" (a regular file, WHAT its
// content described). A pipe or a device is never opened.
void listInto(const std::string& dir, const std::string& prefix, Lines& out)
{
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr) << dir << ": " << strerror(errno);
    Lines names;
    while (struct dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && !(prefix.empty() && name == "QuillSAS.log"))
            names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            out.push_back(prefix + name + " (gone)");
        } else if (S_ISDIR(st.st_mode)) {
            out.push_back(prefix + name + "/");
            listInto(path, prefix + name + "/", out);
        } else if (S_ISLNK(st.st_mode)) {
            std::vector<char> text(static_cast<size_t>(st.st_size) + 1, '\0');
            const ssize_t n = readlink(path.c_str(), text.data(), text.size() - 1);
            out.push_back(prefix + name + " -> " + std::string(text.data(), n > 0 ? static_cast<size_t>(n) : 0));
        } else if (S_ISFIFO(st.st_mode)) {
            out.push_back(prefix + name + " (fifo)");
        } else if (S_ISCHR(st.st_mode)) {
            out.push_back(prefix + name + " (char " + std::to_string(major(st.st_rdev)) + "," +
                          std::to_string(minor(st.st_rdev)) + ")");
        } else if (S_ISREG(st.st_mode)) {
            out.push_back(prefix + name + ": " + describe(readFile(path)));
        } else {
            out.push_back(prefix + name + " (other)");
        }
    }
}

Lines listing(const std::string& dir)
{
    Lines out;
    listInto(dir, "", out);
    return out;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::REGULAR: return "regular file";
    case Kind::LINK: return "symbolic link";
    case Kind::CHAR_DEVICE: return "character device";
    case Kind::FIFO: return "fifo";
    }
    return "?";
}

std::string kindOf(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return std::string("missing: ") + strerror(errno);
    if (S_ISLNK(st.st_mode))
        return kindName(Kind::LINK);
    if (S_ISCHR(st.st_mode))
        return kindName(Kind::CHAR_DEVICE);
    if (S_ISFIFO(st.st_mode))
        return kindName(Kind::FIFO);
    if (S_ISREG(st.st_mode))
        return kindName(Kind::REGULAR);
    return "other";
}

// Layout steps; a failure the row does not expect fails the test.
void put(const std::string& path, const std::string& content, mode_t mode)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path << ": " << strerror(errno);
    EXPECT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    EXPECT_EQ(::fchmod(fd, mode), 0);
    ::close(fd);
}

void folder(const std::string& path)
{
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path << ": " << strerror(errno);
}

void linkTo(const char* text, const std::string& path)
{
    ASSERT_EQ(::symlink(text, path.c_str()), 0) << path << ": " << strerror(errno);
}

// Sets inode flags (chattr) on a file or folder, to be cleared after the row: "" when set, else
// why the file system or the user refuses.
std::string addFlags(const Place& p, const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int now = 0;
    const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0 &&
                     (now |= flags, ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0);
    const std::string why = set ? "" : std::string("setting inode flags is refused (") + strerror(errno) + ")";
    if (fd >= 0)
        ::close(fd);
    if (set)
        p.undo->flags.emplace_back(path, flags);
    return why;
}

// Mounts at `path` for the row, to be unmounted after it: "" when mounted, else why the
// machine refuses.
std::string mountAt(const Place& p, const std::string& source, const std::string& path, const char* type,
                    unsigned long how, const char* options)
{
    if (::mount(source.c_str(), path.c_str(), type, how, options) != 0)
        return "mounting " + source + " is refused (" + strerror(errno) + ")";
    p.undo->mounts.push_back(path);
    return "";
}

// Gives a file to another user: "" when done, else why it cannot be (only root may, and the
// test's own user is no other).
std::string giveAway(const std::string& path, uid_t uid, gid_t gid)
{
    if (uid == geteuid())
        return "user " + std::to_string(uid) + " runs the test itself; another user's file needs root";
    if (::chown(path.c_str(), uid, gid) != 0)
        return "giving a file to user " + std::to_string(uid) + " is refused (" + strerror(errno) + "); it needs root";
    return "";
}

// A reader of a pipe, blocked in its open until a writer comes. finish() lets a reader go that
// no writer ever met, and returns what it received.
class PipeReader {
public:
    explicit PipeReader(const std::string& path) : path_(path), thread_([this] { read(); }) {}
    ~PipeReader()
    {
        if (thread_.joinable())
            finish();
    }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    std::string finish()
    {
        // A writer that comes and goes without a word ends the reader's wait with an end of
        // input; ENXIO: the reader is not (or no longer) in its open, so look again.
        while (!done_) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                break;
            }
            if (errno != ENXIO) {
                ADD_FAILURE() << "cannot let the pipe's reader go: " << strerror(errno);
                break;
            }
            std::this_thread::yield();
        }
        thread_.join();
        return got_;
    }

private:
    void read()
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) != 0) {
                if (n > 0)
                    got_.append(buf, static_cast<size_t>(n));
                else if (errno != EINTR)
                    break;
            }
            ::close(fd);
        }
        done_ = true;
    }

    std::string path_;
    std::string got_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// True when every folder on the way to `path` lets others through and others may run it: a
// user who neither owns it nor is in its group can start it.
bool othersCanRun(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        struct stat st;
        if (stat(path.substr(0, at).c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) != 0;
}

// Opens a folder tree to everyone (the host folder, which an unprivileged run reads and writes).
void openToAll(const std::string& dir)
{
    namespace fs = std::filesystem;
    const auto all = fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all;
    const auto rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    fs::permissions(dir, all, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_symlink())
            continue;
        fs::permissions(entry.path(), entry.is_directory() ? all : rw, fs::perm_options::add);
    }
}

class ConfigSaveTargetsE2e : public FirmwareCaseE2e {
protected:
    void TearDown() override
    {
        undoRow();
        // A folder a row took the owner's write from is given it back, or it could not go.
        for (const std::string& dir : cleanup) {
            std::error_code ignored;
            if (dir.rfind("/tmp/", 0) == 0 && std::filesystem::is_directory(dir, ignored))
                std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        FirmwareCaseE2e::TearDown();
    }

    // Clears the flags the last row's layout set and takes down its mounts (a folder that only
    // takes additions, or a mount, would keep the work folder from going).
    void undoRow()
    {
        for (const auto& [path, flags] : undo.flags) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            int now = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0) {
                now &= ~flags;
                EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &now), 0) << path << ": " << strerror(errno);
            }
            if (fd >= 0)
                ::close(fd);
        }
        for (auto at = undo.mounts.rbegin(); at != undo.mounts.rend(); ++at)
            EXPECT_EQ(::umount2(at->c_str(), MNT_DETACH), 0) << *at << ": " << strerror(errno);
        undo = Undo();
    }

    // Sets the program, and the arguments before the command line, that run it as `runner`:
    // false, with `why`, when it cannot be run so here.
    bool programFor(Runner runner, RunSpec& spec, std::string& why)
    {
        if (runner == Runner::SELF || geteuid() != 0)
            return true;
        if (access(SETPRIV, X_OK) != 0) {
            why = std::string("running as an unprivileged user needs ") + SETPRIV;
            return false;
        }
        std::string program = QUILLCLISIM_BIN;
        if (!othersCanRun(program)) {
            const std::string copyDir = makeTempDir("quillprogram");
            cleanup.push_back(copyDir);
            const std::string copy = copyDir + "/QuillCliSim";
            std::error_code failed;
            std::filesystem::copy_file(program, copy, failed);
            EXPECT_FALSE(failed) << failed.message();
            EXPECT_EQ(::chmod(copyDir.c_str(), 0755), 0);
            EXPECT_EQ(::chmod(copy.c_str(), 0755), 0);
            program = copy;
        }
        spec.program = SETPRIV;
        spec.args = {"--reuid=" + std::to_string(NOBODY), "--regid=" + std::to_string(NOBODY), "--clear-groups",
                     program};
        return true;
    }

    // Runs one row; "" when it ran, else why it could not here.
    std::string runRow(const Row& row)
    {
        RunSpec spec;
        std::string why;
        if (!programFor(row.runner, spec, why))
            return why;
        const bool dropped = !spec.program.empty();
        const uid_t uid = dropped ? NOBODY : geteuid();
        const gid_t gid = dropped ? NOBODY : getegid();

        Case made{"", "one", {}, {}, {}, 0, "", {}, {}};
        if (!row.fault.empty())
            made.faults = {row.fault};
        const std::string hostDir = host(made);
        const Place place{makeTempDir("quilltargets"), row.name, uid, gid, &undo};
        cleanup.push_back(place.work);
        if (dropped) {
            EXPECT_EQ(::chmod(hostDir.substr(0, hostDir.rfind('/')).c_str(), 0755), 0);
            openToAll(hostDir);
            EXPECT_EQ(::chown(place.work.c_str(), uid, gid), 0) << strerror(errno);
        }
        EXPECT_EQ(::chmod(place.work.c_str(), 0755), 0);
        if (row.lay != nullptr) {
            why = row.lay(place);
            if (!why.empty() || ::testing::Test::HasFatalFailure())
                return why;
        }

        const std::string named = place.at(row.name);
        struct stat before;
        const bool existed = ::stat(named.c_str(), &before) == 0;
        std::unique_ptr<PipeReader> reader;
        struct stat own;
        if (::lstat(named.c_str(), &own) == 0 && S_ISFIFO(own.st_mode))
            reader = std::make_unique<PipeReader>(named);

        spec.args.insert(spec.args.end(), {"-CfgSave", "-f", row.name, "-a0"});
        spec.env = {{"QUILLCLI_SIM_HOST", hostDir}};
        spec.workDir = place.work;
        const mode_t testMask = ::umask(row.umask);
        RunResult r = runProgram(spec);
        ::umask(testMask);
        const std::string piped = reader ? reader->finish() : std::string();

        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.exitCode, row.exitCode);
        EXPECT_EQ(kindOf(named), kindName(row.kind));
        const std::string bytes = reader ? piped : readFile(named);
        if (row.bytes == Bytes::SAVE) {
            EXPECT_EQ(bytes.size(), SAVE_SIZE);
            EXPECT_EQ(bytes.substr(0, SAVE_HEAD.size()), SAVE_HEAD);
        } else if (row.bytes == Bytes::EARLIER) {
            EXPECT_EQ(bytes, EARLIER);
        }
        EXPECT_EQ(listing(place.work), row.listing);
        expectMeta(named, row.meta, existed ? &before : nullptr);
        return "";
    }

    static void expectMeta(const std::string& named, const Meta& meta, const struct stat* before)
    {
        struct stat after;
        if (meta.mode < 0 && meta.uid < 0 && meta.gid < 0 && meta.links < 0 && meta.inode == Inode::ANY &&
            meta.flags == 0)
            return;
        ASSERT_EQ(::stat(named.c_str(), &after), 0) << strerror(errno);
        if (meta.mode >= 0) {
            EXPECT_EQ(after.st_mode & 07777, static_cast<mode_t>(meta.mode)) << std::oct << (after.st_mode & 07777);
        }
        if (meta.uid >= 0) {
            EXPECT_EQ(static_cast<long>(after.st_uid), meta.uid);
        }
        if (meta.gid >= 0) {
            EXPECT_EQ(static_cast<long>(after.st_gid), meta.gid);
        }
        if (meta.links >= 0) {
            EXPECT_EQ(after.st_nlink, static_cast<nlink_t>(meta.links));
        }
        if (meta.inode != Inode::ANY) {
            ASSERT_NE(before, nullptr) << "nothing was there before the run";
            const bool same = before->st_dev == after.st_dev && before->st_ino == after.st_ino;
            EXPECT_EQ(same, meta.inode == Inode::SAME) << (same ? "written in place" : "replaced by another file");
        }
        if (meta.flags != 0) {
            const int flags = testsupport::inodeFlags(named);
            EXPECT_GE(flags, 0) << "its inode flags cannot be read";
            EXPECT_EQ(flags & meta.flags, meta.flags) << std::hex << flags;
        }
    }

    Undo undo;
};

// The earlier save, in a folder of its own, that the links below lead to.
void earlierBackup(const Place& p, mode_t mode)
{
    folder(p.at("backups"));
    put(p.at("backups/2026-12-01.cfg"), EARLIER, mode);
}

}  // namespace

TEST_F(ConfigSaveTargetsE2e, TheNameIsWrittenWhereItPoints)
{
    const std::string longName = std::string(248, 'n') + ".cfg";
    const std::string nearlyLongest = std::string(246, 'n') + ".cfg";
    // Where the kernel guards files in sticky folders open to all (fs.protected_regular), even
    // root's opens of another user's file there are refused; a kernel without the setting has
    // no such guard.
    const std::string guard = readFile("/proc/sys/fs/protected_regular");
    const bool othersGuarded = !guard.empty() && guard[0] != '0';
    const std::vector<Row> rows = {
        {"a relative link to an earlier save in another folder: the save replaces that file, the link stays",
         [](const Place& p) {
             earlierBackup(p, 0600);
             linkTo("backups/2026-12-01.cfg", p.at("current.cfg"));
             return std::string();
         },
         "current.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::LINK, Bytes::SAVE,
         {"backups/", "backups/2026-12-01.cfg: save", "current.cfg -> backups/2026-12-01.cfg"},
         {0600, -1, -1, 1, Inode::NEW}},
        {"a chain of two links, the second relative to its own folder",
         [](const Place& p) {
             earlierBackup(p, 0640);
             folder(p.at("links"));
             linkTo("../backups/2026-12-01.cfg", p.at("links/latest.cfg"));
             linkTo("links/latest.cfg", p.at("current.cfg"));
             return std::string();
         },
         "current.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::LINK, Bytes::SAVE,
         {"backups/", "backups/2026-12-01.cfg: save", "current.cfg -> links/latest.cfg", "links/",
          "links/latest.cfg -> ../backups/2026-12-01.cfg"},
         {0640, -1, -1, 1, Inode::NEW}},
        {"a dangling link: the file it names is made, the link stays",
         [](const Place& p) {
             folder(p.at("backups"));
             linkTo("backups/2026-12-02.cfg", p.at("current.cfg"));
             return std::string();
         },
         "current.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::LINK, Bytes::SAVE,
         {"backups/", "backups/2026-12-02.cfg: save", "current.cfg -> backups/2026-12-02.cfg"},
         {0644, -1, -1, 1, Inode::ANY}},
        {"a full disk under a link: the earlier save it leads to is kept",
         [](const Place& p) {
             earlierBackup(p, 0600);
             linkTo("backups/2026-12-01.cfg", p.at("current.cfg"));
             return std::string();
         },
         "current.cfg", {"file", "current.cfg", "write", "no-space"}, Runner::SELF, 022, 1, FAILED_OUT, Kind::LINK,
         Bytes::EARLIER, {"backups/", "backups/2026-12-01.cfg: earlier", "current.cfg -> backups/2026-12-01.cfg"},
         {0600, -1, -1, 1, Inode::SAME}},
        {"a character device (a twin of /dev/null) is written as it is",
         [](const Place& p) {
             const std::string node = p.at(p.name);
             if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 return std::string("making a character device is refused (") + strerror(errno) + ")";
             EXPECT_EQ(::chmod(node.c_str(), 0666), 0);
             const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
             if (fd < 0)
                 return std::string("the work folder's file system opens no device (") + strerror(errno) + ")";
             ::close(fd);
             return std::string();
         },
         "null", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::CHAR_DEVICE, Bytes::NONE, {"null (char 1,3)"},
         {0666, -1, -1, 1, Inode::SAME}},
        {"a pipe with a reader gets the save through the pipe, which stays",
         [](const Place& p) {
             EXPECT_EQ(::mkfifo(p.at(p.name).c_str(), 0600), 0) << strerror(errno);
             return std::string();
         },
         "pipe", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::FIFO, Bytes::SAVE, {"pipe (fifo)"},
         {0600, -1, -1, 1, Inode::SAME}},
        {"the user's own file NAME.tmp is kept",
         [](const Place& p) {
             put(p.at("backup"), EARLIER, 0644);
             put(p.at("backup.tmp"), "the user's notes\n", 0644);
             return std::string();
         },
         "backup", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"backup: save", "backup.tmp: \"the user's notes\\n\""}, {0644, -1, -1, 1, Inode::NEW}},
        {"the user's own empty folder NAME.tmp is kept",
         [](const Place& p) {
             folder(p.at("backup.tmp"));
             return std::string();
         },
         "backup", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE, {"backup: save", "backup.tmp/"},
         ANY_META},
        {"another user's 0600 file with a second link is written in place, through both names",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0600);
             const std::string why = giveAway(p.at(p.name), 65534, 65534);
             if (why.empty()) {
                 EXPECT_EQ(::link(p.at(p.name).c_str(), p.at("saved-link.cfg").c_str()), 0) << strerror(errno);
             }
             return why;
         },
         "saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"saved-link.cfg: save", "saved.cfg: save"}, {0600, 65534, 65534, 2, Inode::SAME}},
        {"another user's 0640 file with one link is written in place, still theirs, its group and mode kept",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0640);
             return giveAway(p.at(p.name), 65534, 65534);
         },
         "saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE, {"saved.cfg: save"},
         {0640, 65534, 65534, 1, Inode::SAME}},
        {"as root, another user's file in a sticky folder open to all is written in place, where the "
         "kernel lets such an open through, and else refused and kept",
         [](const Place& p) {
             folder(p.at("shared"));
             EXPECT_EQ(::chmod(p.at("shared").c_str(), 01777), 0) << strerror(errno);
             put(p.at(p.name), EARLIER, 0644);
             return giveAway(p.at(p.name), 65534, 65534);
         },
         "shared/saved.cfg", {}, Runner::SELF, 022, othersGuarded ? 1 : 0, othersGuarded ? FAILED_OUT : SAVED_OUT,
         Kind::REGULAR, othersGuarded ? Bytes::EARLIER : Bytes::SAVE,
         {"shared/", othersGuarded ? "shared/saved.cfg: earlier" : "shared/saved.cfg: save"},
         {0644, 65534, 65534, 1, Inode::SAME}},
        {"a file with the no-dump flag is written in place and keeps the flag",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0644);
             return addFlags(p, p.at(p.name), FS_NODUMP_FL);
         },
         "saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE, {"saved.cfg: save"},
         {0644, -1, -1, 1, Inode::SAME, FS_NODUMP_FL}},
        {"a file bound onto the name (a bind mount) is written through the mount",
         [](const Place& p) {
             earlierBackup(p, 0600);
             put(p.at(p.name), "", 0644);
             return mountAt(p, p.at("backups/2026-12-01.cfg"), p.at(p.name), nullptr, MS_BIND, nullptr);
         },
         "saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"backups/", "backups/2026-12-01.cfg: save", "saved.cfg: save"}, {0600, -1, -1, 1, Inode::SAME}},
        {"an earlier save in a folder that only takes additions is written in place",
         [](const Place& p) {
             folder(p.at("saves"));
             put(p.at(p.name), EARLIER, 0644);
             return addFlags(p, p.at("saves"), FS_APPEND_FL);
         },
         "saves/saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"saves/", "saves/saved.cfg: save"}, {0644, -1, -1, 1, Inode::SAME}},
        {"a new name in a folder that only takes additions is made",
         [](const Place& p) {
             folder(p.at("saves"));
             return addFlags(p, p.at("saves"), FS_APPEND_FL);
         },
         "saves/saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"saves/", "saves/saved.cfg: save"}, {0644, -1, -1, 1, Inode::ANY}},
        {"a read-only file in the user's own folder is refused and kept",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0444);
             EXPECT_EQ(::chown(p.at(p.name).c_str(), p.uid, p.gid), 0) << strerror(errno);
             return std::string();
         },
         "saved.cfg", {}, Runner::UNPRIVILEGED, 022, 1, FAILED_OUT, Kind::REGULAR, Bytes::EARLIER,
         {"saved.cfg: earlier"}, {0444, -1, -1, 1, Inode::SAME}},
        {"a file the user may write in a folder the user cannot is written in place",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0666);
             EXPECT_EQ(::chmod(p.work.c_str(), 0555), 0);
             return std::string();
         },
         "saved.cfg", {}, Runner::UNPRIVILEGED, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE, {"saved.cfg: save"},
         {0666, -1, -1, 1, Inode::SAME}},
        {"a name of 252 characters is replaced through a fresh file of a shorter name",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0644);
             return std::string();
         },
         longName, {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE, {longName + ": save"},
         {0644, -1, -1, 1, Inode::NEW}},
        {"a full disk under a name of 250 characters keeps the earlier save",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0644);
             return std::string();
         },
         nearlyLongest, {"file", nearlyLongest, "write", "no-space"}, Runner::SELF, 022, 1, FAILED_OUT, Kind::REGULAR,
         Bytes::EARLIER, {nearlyLongest + ": earlier"}, {0644, -1, -1, 1, Inode::SAME}},
        {"a full disk keeps the earlier save",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0644);
             return std::string();
         },
         "saved.cfg", {"file", "saved.cfg", "write", "no-space"}, Runner::SELF, 022, 1, FAILED_OUT, Kind::REGULAR,
         Bytes::EARLIER, {"saved.cfg: earlier"}, {0644, -1, -1, 1, Inode::SAME}},
        {"a close that fails keeps the earlier save",
         [](const Place& p) {
             put(p.at(p.name), EARLIER, 0644);
             return std::string();
         },
         "saved.cfg", {"file", "saved.cfg", "close", "io"}, Runner::SELF, 022, 1, FAILED_OUT, Kind::REGULAR,
         Bytes::EARLIER, {"saved.cfg: earlier"}, {0644, -1, -1, 1, Inode::SAME}},
        {"an earlier save on a disk with blocks to spare but no free inode is written in place, whole",
         [](const Place& p) {
             folder(p.at("small"));
             const std::string why =
                 mountAt(p, "tmpfs", p.at("small"), "tmpfs", 0, "size=1m,nr_inodes=2,mode=0755");
             if (!why.empty())
                 return why;
             put(p.at(p.name), EARLIER, 0644);
             struct statfs fs = {};
             EXPECT_EQ(::statfs(p.at("small").c_str(), &fs), 0) << strerror(errno);
             EXPECT_EQ(fs.f_ffree, 0u) << "the small disk still has an inode free";
             EXPECT_GT(fs.f_bavail, 0u) << "the small disk has no block free";
             return std::string();
         },
         "small/saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT, Kind::REGULAR, Bytes::SAVE,
         {"small/", "small/saved.cfg: save"}, {0644, -1, -1, 1, Inode::SAME}},
        {"a new file under umask 022 is 0644", nullptr, "saved.cfg", {}, Runner::SELF, 022, 0, SAVED_OUT,
         Kind::REGULAR, Bytes::SAVE, {"saved.cfg: save"}, {0644, -1, -1, 1, Inode::ANY}},
        {"a new file under umask 077 is 0600", nullptr, "saved.cfg", {}, Runner::SELF, 077, 0, SAVED_OUT,
         Kind::REGULAR, Bytes::SAVE, {"saved.cfg: save"}, {0600, -1, -1, 1, Inode::ANY}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string why = runRow(row);
        undoRow();
        if (!why.empty())
            std::cout << "[  SKIPPED ] row \"" << row.what << "\": " << why << std::endl;
        if (HasFatalFailure())
            return;
    }
}
