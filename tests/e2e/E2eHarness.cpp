/*
 * Starts the programs under test as child processes with a chosen environment, standard input and
 * working folder, and returns their output, exit code and every file they leave in that folder.
 * runProgram spawns the program, feeds its input and drains both outputs through one poll loop,
 * waits for it, then collects the folder. Simulated hosts are made with quillsim; HostTemplates
 * makes each preset or description once and hands every caller a fresh copy, removing its
 * originals when the process ends. The remaining helpers read a host's commands.log and reduce its
 * lines to short comparable strings.
 */
#include "E2eHarness.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated buffer; the tag
// "quillrun" gives "/tmp/quillrun-" plus six characters.
std::string makeTempDir(const char* tag)
{
    std::string pattern = std::string("/tmp/") + tag + "-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    return buf.data();
}

void removeTree(const std::string& dir)
{
    // Empty paths and any path outside "/tmp/" are refused, so a stray entry in a cleanup list
    // removes nothing elsewhere.
    if (dir.empty() || dir.rfind("/tmp/", 0) != 0)
        return;
    std::string cmd = "rm -rf '" + dir + "'";
    if (::system(cmd.c_str()) != 0) {
        // Left behind for inspection; nothing else to do.
    }
}

// A file that cannot be opened yields an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Maps each regular file below `dir` to its contents, keyed by its path relative to the starting
// folder (for example "out/report.txt"); lstat keeps symbolic links from being followed, and links
// and other kinds of entries are left out.
static void collectFiles(const std::string& dir, const std::string& prefix,
                         std::map<std::string, std::string>& files)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = dir + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode))
            files[prefix + name] = readFile(path);
        else if (S_ISDIR(st.st_mode))
            collectFiles(path, prefix + name + "/", files);
    }
    closedir(d);
}

RunResult runProgram(const RunSpec& spec)
{
    RunResult result;
    // A given workDir is used as it is; otherwise each run gets a new folder, which the caller
    // must remove.
    std::string program = spec.program.empty() ? std::string(QUILLCLISIM_BIN) : spec.program;
    result.workDir = spec.workDir.empty() ? makeTempDir("quillrun") : spec.workDir;

    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe))
        throw std::runtime_error("pipe failed");

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        // Inherited QUILLCLI_ and SYSFS_PATH variables are dropped, so only spec.env can set them
        // for the program.
        if (kv.rfind("QUILLCLI_", 0) == 0 || kv.rfind("SYSFS_PATH=", 0) == 0)
            continue;
        // A variable the run sets replaces the inherited one (the first of two would win).
        bool replaced = false;
        for (const auto& own : spec.env)
            replaced = replaced || kv.rfind(own.first + "=", 0) == 0;
        if (replaced)
            continue;
        envStrings.push_back(kv);
    }
    for (const auto& kv : spec.env)
        envStrings.push_back(kv.first + "=" + kv.second);

    // posix_spawn starts the program without copying this (large) process's page tables, as a
    // fork would: the sweep starts tens of thousands of programs.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : spec.args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& kv : envStrings)
        envp.push_back(const_cast<char*>(kv.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // After the dup2 steps the child closes all six originals; a child still holding the write end
    // of its own input pipe would never see end of file on standard input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    // The child starts in workDir, the folder that is collected once it exits.
    posix_spawn_file_actions_addchdir_np(&actions, result.workDir.c_str());
    // Standard input is in the pipe before the program starts: a program that polls for a key
    // (the progress displays' Escape) finds it at its first look, however busy the machine is.
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    if (!spec.stdinText.empty()) {
        // Non-blocking, this write takes only what the pipe buffer holds; a partial count is kept
        // and the rest is fed in the loop, and a failed write (-1) counts as nothing written.
        fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
        const ssize_t w = write(inPipe[1], spec.stdinText.data(), spec.stdinText.size());
        written = w > 0 ? static_cast<size_t>(w) : 0;
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + program + ": " + strerror(spawned));
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    // Feed the rest of standard input and drain both outputs together, so no pipe fills and blocks.
    int inFd = inPipe[1];
    // When all input fit, or there was none (0 == 0), the write end closes now so the program sees
    // end of file at once.
    if (written == spec.stdinText.size()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    // The descriptor list is rebuilt on each pass from the streams still open; poll waits without
    // a time limit, retries after a signal, and any other poll error ends the loop.
    while (outOpen || errOpen) {
        struct pollfd fds[3];
        int n = 0;
        int outIdx = -1, errIdx = -1, inIdx = -1;
        if (outOpen) { fds[n] = {outPipe[0], POLLIN, 0}; outIdx = n++; }
        if (errOpen) { fds[n] = {errPipe[0], POLLIN, 0}; errIdx = n++; }
        if (inFd >= 0) { fds[n] = {inFd, POLLOUT, 0}; inIdx = n++; }
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event, including a hang-up, leads to a read; a read of 0 (end of file) or an error
        // marks that stream finished.
        if (outIdx >= 0 && fds[outIdx].revents) {
            ssize_t r = read(outPipe[0], buf, sizeof buf);
            if (r > 0) result.out.append(buf, r); else outOpen = false;
        }
        if (errIdx >= 0 && fds[errIdx].revents) {
            ssize_t r = read(errPipe[0], buf, sizeof buf);
            if (r > 0) result.err.append(buf, r); else errOpen = false;
        }
        if (inIdx >= 0 && fds[inIdx].revents) {
            ssize_t w = write(inFd, spec.stdinText.data() + written, spec.stdinText.size() - written);
            if (w > 0) written += w;
            // A failed write, or the last byte written, closes the input so the child's read ends.
            if (w < 0 || written == spec.stdinText.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0)
        close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal reports 128 plus its number, as a shell does: signal 9 gives
    // 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Files are gathered only after waitpid, so everything the program wrote before exiting is
    // seen.
    collectFiles(result.workDir, "", result.files);
    return result;
}

// Copies the folder `from` to `to` (made here): folders, regular files with their modes, and
// symbolic links as they are. A host folder holds nothing else, and its links are relative.
static bool copyTree(const std::string& from, const std::string& to)
{
    struct stat st;
    // mkdir fails when `to` already exists; the copy gets the source's permission bits, subject to
    // the umask.
    if (lstat(from.c_str(), &st) != 0 || mkdir(to.c_str(), st.st_mode & 07777) != 0)
        return false;
    DIR* d = opendir(from.c_str());
    if (!d)
        return false;
    bool ok = true;
    while (struct dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string src = from + "/" + name, dst = to + "/" + name;
        if (lstat(src.c_str(), &st) != 0) {
            ok = false;
        } else if (S_ISDIR(st.st_mode)) {
            // The recursive copy runs before `&& ok`, so an earlier failure does not skip the
            // remaining entries.
            ok = copyTree(src, dst) && ok;
        } else if (S_ISLNK(st.st_mode)) {
            // readlink does not NUL-terminate, so the zero-filled buffer has one spare byte; a
            // length other than st_size counts as failure.
            std::vector<char> target(st.st_size + 1, '\0');
            ok = readlink(src.c_str(), target.data(), st.st_size) == st.st_size &&
                 symlink(target.data(), dst.c_str()) == 0 && ok;
        } else {
            std::error_code failed;
            // The error_code form of copy_file returns false instead of throwing; chmod then gives
            // the copy the source's mode bits.
            ok = std::filesystem::copy_file(src, dst, failed) && chmod(dst.c_str(), st.st_mode & 07777) == 0 && ok;
        }
    }
    closedir(d);
    return ok;
}

// The hosts made so far in this test process, by what they were made from; each is made once
// ("quillsim create" costs a program start, and more under the sanitizers) and every further
// call gets a copy. They go when the process ends.
namespace {
class HostTemplates {
public:
    ~HostTemplates()
    {
        for (const auto& made : dirs_)
            removeTree(made.second);
    }

    // A fresh copy of the host made from a preset, or from a description when there is one.
    std::string copyOf(const std::string& preset, const std::string* description)
    {
        // The "--from" and "--preset" prefixes keep a description and a preset with the same text
        // apart; when a description is given, the preset is ignored.
        std::string key = description ? "--from\n" + *description : "--preset\n" + preset;
        auto found = dirs_.find(key);
        // create runs only when nothing is cached; if it throws, nothing is stored and the next
        // call tries again.
        if (found == dirs_.end())
            found = dirs_.emplace(key, create(preset, description)).first;
        // Copies are not kept in dirs_, so removing a copy is left to the caller and the
        // destructor removes only the originals.
        std::string dir = makeTempDir("quillhost");
        if (!copyTree(found->second + "/host", dir + "/host"))
            throw std::runtime_error("copying the simulated host " + found->second + " failed");
        return dir + "/host";
    }

private:
    static std::string create(const std::string& preset, const std::string* description)
    {
        std::string dir = makeTempDir("quillhost");
        RunSpec spec;
        spec.program = QUILLSIM_BIN;
        spec.args = {"create", dir + "/host", "--preset", preset};
        if (description) {
            std::ofstream(dir + "/description.json") << *description;
            // A description replaces the preset arguments with "--from" and the file written
            // beside the host.
            spec.args = {"create", dir + "/host", "--from", dir + "/description.json"};
        }
        RunResult r = runProgram(spec);
        removeTree(r.workDir);
        // On failure the partly made folder is removed and the exception carries quillsim's
        // standard error.
        if (r.exitCode != 0) {
            removeTree(dir);
            throw std::runtime_error("quillsim create failed: " + r.err);
        }
        return dir;
    }

    std::map<std::string, std::string> dirs_;
};

HostTemplates& hostTemplates()
{
    // Built on first use and destroyed at process exit, which is when the cached hosts are
    // removed.
    static HostTemplates templates;
    return templates;
}
} // namespace

std::string makeSimHost(const std::string& preset)
{
    return hostTemplates().copyOf(preset, nullptr);
}

std::string makeSimHostFrom(const std::string& description)
{
    return hostTemplates().copyOf("", &description);
}

std::string addSimFault(const std::string& hostDir, const std::vector<std::string>& faultArgs)
{
    RunSpec spec;
    spec.program = QUILLSIM_BIN;
    spec.args = {"fault", hostDir};
    spec.args.insert(spec.args.end(), faultArgs.begin(), faultArgs.end());
    RunResult r = runProgram(spec);
    removeTree(r.workDir);
    // An empty string means success, which is what callers compare against.
    return r.exitCode == 0 ? "" : "quillsim fault failed: " + r.err;
}

std::string commandLogField(const std::string& line, const std::string& key)
{
    // The leading space means a key that opens the line is not found; for "... opcode=0x03040000
    // status=0x00" and key "opcode", `from` is at+8, the first character after "=", and the value
    // runs to the next space or to the end of the line.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

std::vector<std::string> loggedFirmwareCommands(const std::string& hostDir)
{
    std::vector<std::string> result;
    std::istringstream log(readFile(hostDir + "/commands.log"));
    std::string line;
    // Each line becomes "host=… opcode=… outcome"; a later word of the same kind overwrites an
    // earlier one, a missing word leaves an empty piece between the spaces, and a missing log
    // gives an empty list.
    while (std::getline(log, line)) {
        std::istringstream words(line);
        std::string word, host, opcode, outcome;
        while (words >> word) {
            if (word.rfind("host=", 0) == 0)
                host = word;
            else if (word.rfind("opcode=", 0) == 0)
                opcode = word;
            else if (word.rfind("status=", 0) == 0 || word.rfind("ioctl=", 0) == 0 ||
                     word.rfind("rejected=", 0) == 0)
                outcome = word;
        }
        result.push_back(host + " " + opcode + " " + outcome);
    }
    return result;
}

std::vector<std::string> withoutModelReads(const std::vector<std::string>& log)
{
    // The spaces on both sides make each pattern match only a whole opcode word in the middle of a
    // line, as loggedFirmwareCommands builds its lines.
    static const char* const modelReads[] = {" opcode=0x02010000 ", " opcode=0x02010100 ", " opcode=0x02020000 ",
                                             " opcode=0x04010000 ", " opcode=0x03010000 ", " opcode=0x09010000 "};
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        bool model = false;
        for (const char* read : modelReads)
            model = model || line.find(read) != std::string::npos;
        if (!model)
            kept.push_back(line);
    }
    return kept;
}

std::vector<std::string> refreshReads(unsigned host)
{
    // One expected line in the three-word form of loggedFirmwareCommands: host 1 gives "host=1
    // opcode=0x01010000 status=0x00".
    return {"host=" + std::to_string(host) + " opcode=0x01010000 status=0x00"};
}
