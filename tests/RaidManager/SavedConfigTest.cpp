// The saved-configuration file through the model, over simulated hosts: the file a save
// writes (read back byte by byte), saves that fail and what they leave, the files a restore
// refuses before it sends anything, and what a restore sends and leaves on the controller.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PavUtil/LeView.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/SavedConfigHeader.h"
#include "SimHostFixture.h"
#include "Simulator/SimHost.h"
#include "Simulator/SimModel.h"
#include "Simulator/SimState.h"

namespace {

// Opcodes matched against the simulated host's command log and used as fault targets. A save reads
// with CFG_READ and GET_PROPERTIES, while a restore changes the controller with CFG_ADD,
// SET_PROPERTIES and PD_LIST_OPERATION. Counting those three tells whether anything reached the
// controller.
const uint32_t CFG_READ = 0x04010000;
const uint32_t CFG_ADD = 0x04020000;
const uint32_t GET_PROPERTIES = 0x01020100;
const uint32_t SET_PROPERTIES = 0x01020200;
const uint32_t PD_LIST_OPERATION = 0x020D0200;

// The file of the host below: an 88-byte header, a buffer of 616 bytes (header, one array,
// one logical drive, one spare) and the 64-byte properties.
const size_t FILE_SIZE = 768;
// The offsets follow from the sizes: ARRAY = 88 + 32 = 120, LD = 120 + 288 = 408, SPARE = 408 +
// 256 = 664 and PROPERTIES = 88 + 616 = 704. The 64 bytes of properties then end at 768, which is
// FILE_SIZE.
const size_t BUFFER = 88;
const size_t BUFFER_SIZE = 616;
const size_t ARRAY = BUFFER + 32;
const size_t LD = ARRAY + 288;
const size_t SPARE = LD + 256;
const size_t PROPERTIES = BUFFER + BUFFER_SIZE;

// Reads `width` bytes at `at` as a little-endian number, walking from the highest byte down and
// shifting 8 bits each step. For example, the bytes 0x68 0x02 0x00 0x00 at width 4 give 0x268 =
// 616. bytes.at throws std::out_of_range if the field runs past the end of the string.
uint64_t le(const std::string& bytes, size_t at, int width)
{
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// Writes the low `width` bytes of `value`, least significant first, and drops any higher bytes.
// For example, putLe(f, 40, 616, 4) writes 0x68 0x02 0x00 0x00.
void putLe(std::string& bytes, size_t at, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

// The test's own checksum: 0 minus the sum of the buffer's size / 4 words.
void fixChecksum(std::string& file)
{
    // The buffer size is taken from the header field at 40, and the result is stored at 44. The
    // loop stops at that size or at the end of the file, whichever comes first, so a size larger
    // than the file sums only the whole words present. 0u - sum wraps modulo 2^32, so the words
    // plus the checksum add to 0.
    const uint32_t size = static_cast<uint32_t>(le(file, 40, 4));
    uint32_t sum = 0;
    for (size_t at = 0; at + 4 <= size && BUFFER + at + 4 <= file.size(); at += 4)
        sum += static_cast<uint32_t>(le(file, BUFFER + at, 4));
    putLe(file, 44, 0u - sum, 4);
}

// Truncates the file and writes the bytes as given. An ASSERT inside a void helper returns from
// the helper only, so the calling test goes on after a failed open.
void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// The entries of `dir` whose names start with `prefix`: a fresh file of a save left behind.
std::vector<std::string> entriesStartingWith(const std::string& dir, const std::string& prefix)
{
    // Returns an empty list when the directory cannot be opened. rfind(prefix, 0) == 0 is a prefix
    // test, and the prefixes used here begin with ".saved.cfg.".
    std::vector<std::string> found;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return found;
    while (const struct dirent* e = readdir(d))
        if (std::string(e->d_name).rfind(prefix, 0) == 0)
            found.push_back(e->d_name);
    closedir(d);
    return found;
}

// model() edits the first controller of a host model before it is used. state() reads the
// simulator's live model after commands have run, which is what the restore tests check. Both use
// .at(0), which throws when there is no controller.
sim::Controller& model(sim::HostModel& m) { return m.controllers.at(0); }
const sim::Controller& state(simhost::SimHostFixture& host) { return host.host().state().model().controllers.at(0); }

// Linear search by device id. Returns nullptr when no drive has that id.
sim::Drive* drive(sim::Controller& c, uint16_t deviceId)
{
    for (sim::Drive& d : c.drives)
        if (d.deviceId == deviceId)
            return &d;
    return nullptr;
}

// Erases only the first drive with the id and returns, or does nothing if none matches. Later
// drives shift down, so indexes into c.drives change after a removal.
void removeDrive(sim::Controller& c, uint16_t deviceId)
{
    for (size_t i = 0; i < c.drives.size(); ++i)
        if (c.drives[i].deviceId == deviceId) {
            c.drives.erase(c.drives.begin() + static_cast<long>(i));
            return;
        }
}

// The preset's mirror (target id 0 on drives 8 and 9, array 0) and drive 10 as a global spare.
void withSpare(sim::HostModel& m)
{
    // Replaces the spares list rather than appending to it, and sets drive 10's own state too. The
    // model then carries the spare both in the list and on the drive.
    sim::Spare spare;
    spare.deviceId = 10;
    model(m).spares = {spare};
    drive(model(m), 10)->state = 0x02;
}

// The configuration cleared as a clear leaves it: every drive unconfigured good.
void cleared(sim::HostModel& m)
{
    // Drives stay in the model with their other fields untouched. Edits made after cleared() can
    // still set sequence or power state on them.
    sim::Controller& c = model(m);
    c.lds.clear();
    c.arrays.clear();
    c.spares.clear();
    for (sim::Drive& d : c.drives)
        d.state = sim::PD_STATE_UNCONFIGURED_GOOD;
}

// Members are initialised in declaration order, so `controllers` exists before getRaidManager is
// handed its first controller.
struct Manager {
    simhost::SimControllers controllers;
    RaidManager* manager = getRaidManager(controllers.controller(0));
};

bool exists(const std::string& path)
{
    // lstat does not follow a final symbolic link, so a link counts as existing even when it
    // points nowhere.
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A host with the spare, whose configuration was saved into `file` (the saved bytes in
// `saved`) and which was then changed by `edit`; its command log is empty.
struct SavedHost {
    // `host` is built first with the spare preset, and `file` is derived from its folder. The save
    // runs in an inner scope so the Manager is gone before the file is read. `saved` therefore
    // holds the configuration from before `edit`, and the log is cleared last.
    explicit SavedHost(const simhost::StateEdit& edit = simhost::StateEdit()) : host("one", withSpare)
    {
        {
            Manager m;
            EXPECT_EQ(m.manager->saveConfig(file.c_str()), 0);
        }
        saved = testsupport::readText(file, "<missing>");
        if (edit)
            host.change(edit);
        host.clearCommands();
    }
    // The restore of `bytes` (of `path` when given), and only its commands in the log.
    int restore(const std::string& bytes, const std::string& path = "")
    {
        // Always writes `bytes` to `file`, even when another path is given. The missing-file case
        // therefore fails on the path alone. The log is cleared after the Manager is built, so
        // only restoreConfig's commands remain, and its status is returned unchanged.
        writeBytes(file, bytes);
        Manager m;
        host.clearCommands();
        return m.manager->restoreConfig((path.empty() ? file : path).c_str(), nullptr);
    }
    // Nothing that changes the controller reached it.
    bool nothingChanged() const
    {
        // Counts only the three changing opcodes; reads may still have been sent.
        return host.count(CFG_ADD) == 0 && host.count(SET_PROPERTIES) == 0 && host.count(PD_LIST_OPERATION) == 0;
    }

    // `file` is initialised from host.dir(), so `host` must stay declared before it.
    simhost::SimHostFixture host;
    std::string file = host.dir() + "/saved.cfg";
    std::string saved;
};

}  // namespace

TEST(SavedConfig, SaveWritesHeaderBufferAndProperties)
{
    simhost::SimHostFixture host("one", withSpare);
    Manager m;
    const std::string file = host.dir() + "/saved.cfg";
    ASSERT_EQ(m.manager->saveConfig(file.c_str()), 0);
    const std::string bytes = testsupport::readText(file);
    ASSERT_EQ(bytes.size(), FILE_SIZE);
    // The version is seven characters padded with a NUL to 8 bytes. The signature that follows
    // fills a 32-byte field, padded with NULs.
    EXPECT_EQ(bytes.substr(0, 8), std::string("1.00.00\0", 8));
    EXPECT_EQ(bytes.substr(8, 32), std::string("ORVANESASCONFIGSTRUCT") + std::string(11, '\0'));
    EXPECT_EQ(le(bytes, 40, 4), 616u);
    // 0x300 = 768 = 616 + 152, where 152 is the 88-byte header plus the 64 bytes of properties.
    EXPECT_EQ(le(bytes, 48, 8), 0x300u) << "the total length: size + 152";
    EXPECT_EQ(bytes.substr(56, 32), std::string(32, '\0'));
    // Starts from the stored checksum at 44 and adds the 154 words of the buffer (bytes 88 to
    // 703). The properties are not part of the sum.
    uint32_t sum = static_cast<uint32_t>(le(bytes, 44, 4));
    for (size_t at = BUFFER; at < PROPERTIES; at += 4)
        sum += static_cast<uint32_t>(le(bytes, at, 4));
    EXPECT_EQ(sum, 0u) << "words and checksum add up to 0";
    // The buffer as the controller gave it: its size, one record of each kind, the members and
    // the spare; then the properties record with the controller's sequence number and rates.
    EXPECT_EQ(le(bytes, BUFFER, 4), 616u);
    // The three counts in the buffer's header: one array, one logical drive and one spare record.
    EXPECT_EQ(le(bytes, BUFFER + 4, 2), 1u);
    EXPECT_EQ(le(bytes, BUFFER + 8, 2), 1u);
    EXPECT_EQ(le(bytes, BUFFER + 12, 2), 1u);
    // The array's drive count is 2. Its member device ids sit at ARRAY+32 and ARRAY+40, 8 bytes
    // apart.
    EXPECT_EQ(le(bytes, ARRAY + 8, 1), 2u);
    EXPECT_EQ(le(bytes, ARRAY + 32, 2), 8u);
    EXPECT_EQ(le(bytes, ARRAY + 40, 2), 9u);
    EXPECT_EQ(le(bytes, LD + 32, 1), 1u) << "RAID 1";
    EXPECT_EQ(le(bytes, SPARE, 2), 10u);
    // The properties record begins with the sequence number, which is 1 at the save. The restore
    // test compares against this value.
    EXPECT_EQ(le(bytes, PROPERTIES, 2), 1u);
    EXPECT_EQ(le(bytes, PROPERTIES + 8, 1), 30u) << "the rebuild rate";
    // The fresh file is named by a "." prefix on the target's name. A successful save leaves none
    // behind.
    EXPECT_EQ(entriesStartingWith(host.dir(), ".saved.cfg."), std::vector<std::string>()) << "no fresh file left";
    EXPECT_EQ(host.count(CFG_ADD) + host.count(SET_PROPERTIES), 0u) << "a save changes nothing";
}

TEST(SavedConfig, AFailedSaveKeepsThePreviousFile)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> prepare;
        std::string target;               // relative to the host folder
        uint32_t faultOpcode;             // 0: none
        int result;
        bool previousKept;                // a file "previous" at the target stays as it was
    };
    // The first two cases fail on the file system with -1 and never leave a file at the target.
    // The last two inject status 0x2d into one read, and saveConfig returns that status while the
    // earlier "previous" file stays unchanged.
    const std::vector<Case> cases = {
        {"a directory that does not exist", [](const std::string&) {}, "missing/saved.cfg", 0, -1, false},
        {"the target cannot be replaced",
         [](const std::string& dir) { ::mkdir((dir + "/dir.cfg").c_str(), 0700); writeBytes(dir + "/dir.cfg/x", "x"); },
         "dir.cfg", 0, -1, false},
        {"the configuration cannot be read", [](const std::string&) {}, "saved.cfg", CFG_READ, 0x2d, true},
        {"the properties cannot be read", [](const std::string&) {}, "saved.cfg", GET_PROPERTIES, 0x2d, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fault is installed only when an opcode is given.
        simhost::SimHostFixture host("one", c.faultOpcode != 0 ? simhost::withStatusFault(c.faultOpcode, 0x2d)
                                                               : simhost::StateEdit());
        const std::string target = host.dir() + "/" + c.target;
        c.prepare(host.dir());
        // Only the cases that keep a previous file get one. For the others the target is a missing
        // folder or a folder.
        if (c.previousKept)
            writeBytes(target, "previous");
        Manager m;
        EXPECT_EQ(m.manager->saveConfig(target.c_str()), c.result);
        if (c.previousKept) {
            EXPECT_EQ(testsupport::readText(target), "previous");
        } else if (c.target == "dir.cfg") {
            EXPECT_EQ(testsupport::readText(target + "/x"), "x");
        } else {
            EXPECT_FALSE(exists(target));
        }
        // rfind gives npos when there is no '/', and npos + 1 wraps to 0. So "saved.cfg" stays
        // whole, while "missing/saved.cfg" becomes "saved.cfg".
        const std::string base = c.target.substr(c.target.rfind('/') + 1);
        EXPECT_EQ(entriesStartingWith(host.dir(), "." + base + "."), std::vector<std::string>()) << "no fresh file left";
    }
}

// Names beside the target are the user's, whatever they look like: a save writes its fresh file
// under a name of its own and never removes, replaces or writes through what it finds there.
TEST(SavedConfig, NamesBesideTheTargetStayTheUsers)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> prepare;
        std::function<void(const std::string& dir)> check;
    };
    // Three kinds of entry sit at saved.cfg.tmp: a folder with a file in it, a symbolic link to a
    // file named victim, and a regular file.
    const std::vector<Case> cases = {
        {"a folder named like the target's temporary file",
         [](const std::string& dir) {
             ::mkdir((dir + "/saved.cfg.tmp").c_str(), 0700);
             writeBytes(dir + "/saved.cfg.tmp/x", "x");
         },
         [](const std::string& dir) { EXPECT_EQ(testsupport::readText(dir + "/saved.cfg.tmp/x"), "x"); }},
        {"a link named like it, to another file",
         [](const std::string& dir) {
             writeBytes(dir + "/victim", "victim");
             // The link target is relative, so it resolves to victim in the same folder.
             ASSERT_EQ(::symlink("victim", (dir + "/saved.cfg.tmp").c_str()), 0);
         },
         [](const std::string& dir) {
             struct stat st;
             // lstat confirms the entry is still a link rather than a file put in its place. The
             // unchanged victim shows nothing was written through the link.
             ASSERT_EQ(::lstat((dir + "/saved.cfg.tmp").c_str(), &st), 0);
             EXPECT_TRUE(S_ISLNK(st.st_mode));
             EXPECT_EQ(testsupport::readText(dir + "/victim"), "victim");
         }},
        {"a file named like it", [](const std::string& dir) { writeBytes(dir + "/saved.cfg.tmp", "mine"); },
         [](const std::string& dir) { EXPECT_EQ(testsupport::readText(dir + "/saved.cfg.tmp"), "mine"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without withSpare there is no spare record, so the buffer is 40 bytes shorter: 576 bytes
        // and a file of 88 + 576 + 64 = 728.
        simhost::SimHostFixture host("one");
        const std::string file = host.dir() + "/saved.cfg";
        c.prepare(host.dir());
        // The target already holds "previous", which a successful save must replace.
        writeBytes(file, "previous");
        Manager m;
        ASSERT_EQ(m.manager->saveConfig(file.c_str()), 0);
        EXPECT_EQ(testsupport::readText(file).size(), 728u) << "a buffer of 576 bytes";
        c.check(host.dir());
        EXPECT_EQ(entriesStartingWith(host.dir(), ".saved.cfg."), std::vector<std::string>()) << "no fresh file left";
    }
}

TEST(SavedConfig, TheChecksumLeavesTrailingBytesOut)
{
    uint8_t bytes[] = {1, 0, 0, 0, 2, 0, 0, 0, 0xff, 0xff, 0xff};
    // The words 1 and 2 sum to 3, and 0 - 3 = 0xFFFFFFFD. The three trailing bytes do not form a
    // whole word and are left out. Zeroing the last of them therefore gives the same result.
    EXPECT_EQ(SavedConfigHeader::checksumOf(LeView(static_cast<const uint8_t*>(bytes), sizeof bytes), 11), 0xFFFFFFFDu);
    bytes[10] = 0;
    EXPECT_EQ(SavedConfigHeader::checksumOf(LeView(static_cast<const uint8_t*>(bytes), sizeof bytes), 11), 0xFFFFFFFDu);
}

TEST(SavedConfig, ARestoreRefusesADamagedFileWithoutSendingAnything)
{
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        // When set, the test recomputes the checksum after the damage. The refusal must then come
        // from the structure checks, not from the checksum.
        bool checksumFixed;               // the damage is hidden from the checksum
    };
    // Worked sizes: "a size below a configuration header" keeps 16 buffer bytes, giving a total of
    // 88 + 16 + 64 = 168. The 612 case leaves 4 of the 616 buffer bytes unaccounted for. "counts
    // beyond the buffer" declares two arrays where only one fits. The empty and header-only files
    // have no buffer to sum.
    const std::vector<Case> cases = {
        {"one byte longer than its length field", [](std::string& f) { f.push_back('\0'); }, false},
        {"one byte shorter", [](std::string& f) { f.pop_back(); }, false},
        {"a signature one letter off", [](std::string& f) { f[8 + 6] = 'F'; }, false},
        {"one bit of the buffer flipped", [](std::string& f) { f[LD + 4] ^= 0x01; }, false},
        {"a size below a configuration header",
         [](std::string& f) {
             f = f.substr(0, BUFFER + 16) + f.substr(PROPERTIES);
             putLe(f, 40, 16, 4);
             putLe(f, 48, 168, 8);
         },
         true},
        {"a size that does not fill the file", [](std::string& f) { putLe(f, 40, 612, 4); }, true},
        {"the buffer's own size differs", [](std::string& f) { putLe(f, BUFFER, 620, 4); }, true},
        {"an array record size of 280", [](std::string& f) { putLe(f, BUFFER + 6, 280, 2); }, true},
        {"counts beyond the buffer", [](std::string& f) { putLe(f, BUFFER + 4, 2, 2); }, true},
        {"33 drives in an array", [](std::string& f) { putLe(f, ARRAY + 8, 33, 1); }, true},
        {"9 spans in a logical drive", [](std::string& f) { putLe(f, LD + 37, 9, 1); }, true},
        {"17 array references of a spare", [](std::string& f) { putLe(f, SPARE + 7, 17, 1); }, true},
        {"an empty file", [](std::string& f) { f.clear(); }, false},
        {"a header alone", [](std::string& f) { f.resize(88); putLe(f, 48, 88, 8); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The controller is cleared, so it would take the saved configuration. Any refusal then
        // comes from the file itself.
        SavedHost h(cleared);
        std::string bytes = h.saved;
        c.damage(bytes);
        if (c.checksumFixed)
            fixChecksum(bytes);
        EXPECT_EQ(h.restore(bytes), -1);
        EXPECT_TRUE(h.host.commands().empty()) << "the file is refused before the controller is asked anything";
    }
    // The saved bytes are valid but are written to another name, so only the missing path can
    // cause the refusal.
    SavedHost h(cleared);
    EXPECT_EQ(h.restore(h.saved, h.host.dir() + "/none.cfg"), -1) << "no such file";
    EXPECT_TRUE(h.host.commands().empty());
}

TEST(SavedConfig, ARestoreTakesAnotherVersionAndBytesAfterTheSignature)
{
    // The checksum covers only the buffer, so these header edits need no fixChecksum. The
    // 21-letter signature ends with its NUL at byte 29, and bytes 30 and 39 lie after it inside
    // the 32-byte field.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> cases = {
        {"version 9.99.99", [](std::string& f) { f.replace(0, 7, "9.99.99"); }},
        {"bytes after the signature's NUL", [](std::string& f) { f[8 + 22] = 'X'; f[8 + 31] = 'Y'; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SavedHost h(cleared);
        std::string bytes = h.saved;
        c.second(bytes);
        EXPECT_EQ(h.restore(bytes), 0);
        EXPECT_EQ(state(h.host).lds.size(), 1u);
    }
}

TEST(SavedConfig, ARestoreSendsTheFileFittedToTheControllerOfNow)
{
    // Since the save: the configuration cleared, drives 8 and 10 with new records, the
    // properties changed (their sequence number moved on to 5).
    SavedHost h([](sim::HostModel& m) {
        // The sequence numbers that drives 8 and 10 carry at the save are replaced. Properties
        // sequence 5 and rebuild rate 77 also replace the saved 1 and 30.
        cleared(m);
        drive(model(m), 8)->sequence = 0x31;
        drive(model(m), 10)->sequence = 0x44;
        model(m).properties.sequence = 5;
        model(m).properties.rebuildRate = 77;
    });
    ASSERT_EQ(h.restore(h.saved), 0);
    const std::vector<uint32_t> sent = h.host.opcodes();
    std::vector<uint32_t> changes;
    for (uint32_t op : sent)
        if (op == CFG_ADD || op == SET_PROPERTIES || op == PD_LIST_OPERATION)
            changes.push_back(op);
    // Exactly one add followed by one properties write. No PD_LIST_OPERATION is sent because no
    // drive is spun down.
    EXPECT_EQ(changes, (std::vector<uint32_t>{CFG_ADD, SET_PROPERTIES}));
    bool fullLength = false;
    // The add's log line must show len=616 and status 0x00, so the whole buffer size from the
    // header was sent and accepted.
    for (const std::string& line : h.host.commands())
        fullLength = fullLength || line.find("opcode=0x04020000 mbox=0x00000000,0x00000000,0x00000000 len=616 status=0x00") !=
                                       std::string::npos;
    EXPECT_TRUE(fullLength) << "the buffer is sent with the header's size, taken by the controller";
    // The controller took the drives' current sequence numbers and the logical drive's cleared
    // one (it refuses anything else), and the properties with its own sequence number, which
    // it then moved on.
    const sim::Controller& c = state(h.host);
    ASSERT_EQ(c.lds.size(), 1u);
    EXPECT_EQ(c.lds[0].targetId, 0);
    EXPECT_EQ(c.lds[0].raidLevel, 1);
    ASSERT_EQ(c.arrays.size(), 1u);
    EXPECT_EQ(c.arrays[0].drives, (std::vector<uint16_t>{8, 9}));
    ASSERT_EQ(c.spares.size(), 1u);
    EXPECT_EQ(c.spares[0].deviceId, 10);
    // The first drive in the model's list is online again after the add.
    EXPECT_EQ(c.drives[0].state, sim::PD_STATE_ONLINE);
    // The saved rebuild rate of 30 replaces the edited 77.
    EXPECT_EQ(c.properties.rebuildRate, 30);
    // The controller's current number 5 was sent and the controller then advanced it to 6. Sending
    // the saved 1 would have left 2.
    EXPECT_EQ(c.properties.sequence, 6) << "5 sent, then moved on; the saved 1 would give 2";
}

TEST(SavedConfig, ARestoreRefusesDrivesAndTargetIdsBeforeChangingAnything)
{
    struct Case {
        const char* what;
        simhost::StateEdit edit;
    };
    // Each case is refused with -1. In the last case, the spare's missing drive is found before
    // any spin-up, so no PD_LIST_OPERATION goes out.
    const std::vector<Case> cases = {
        {"a member drive gone", [](sim::HostModel& m) { cleared(m); removeDrive(model(m), 9); }},
        {"the spare's drive gone", [](sim::HostModel& m) { cleared(m); removeDrive(model(m), 10); }},
        {"the configuration still there", [](sim::HostModel&) {}},
        {"the spare's drive a JBOD drive", [](sim::HostModel& m) { cleared(m); drive(model(m), 10)->state = 0x40; }},
        {"target id 0 configured on another drive",
         [](sim::HostModel& m) {
             cleared(m);
             sim::Array a;
             a.ref = 1;
             a.drives = {11};
             sim::LogicalDrive ld;
             ld.targetId = 0;
             ld.drives = {11};
             sim::Span span;
             span.array = 1;
             ld.spans = {span};
             model(m).arrays = {a};
             model(m).lds = {ld};
             drive(model(m), 11)->state = sim::PD_STATE_ONLINE;
         }},
        {"a spun-down member and the spare gone: no spin-up",
         [](sim::HostModel& m) {
             cleared(m);
             model(m).info.powerFeatures = 0x02;
             drive(model(m), 8)->powerState = 1;
             removeDrive(model(m), 10);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedHost h(c.edit);
        EXPECT_EQ(h.restore(h.saved), -1);
        // Only changing commands are excluded; reads made by the checks may be in the log.
        EXPECT_TRUE(h.nothingChanged());
    }
}

TEST(SavedConfig, ARestoreKeepsAMissingMember)
{
    SavedHost h([](sim::HostModel& m) {
        cleared(m);
        removeDrive(model(m), 9);
    });
    std::string bytes = h.saved;
    // The second member, at ARRAY+40, is marked 0xFFFF. The buffer changed, so the checksum is
    // recomputed.
    putLe(bytes, ARRAY + 40, 0xFFFF, 2);
    fixChecksum(bytes);
    ASSERT_EQ(h.restore(bytes), 0);
    const sim::Controller& c = state(h.host);
    ASSERT_EQ(c.arrays.size(), 1u);
    // The missing member is kept as 0xFFFF, and the logical drive comes up in state 2.
    EXPECT_EQ(c.arrays[0].drives, (std::vector<uint16_t>{8, 0xFFFF}));
    ASSERT_EQ(c.lds.size(), 1u);
    EXPECT_EQ(c.lds[0].state, 2) << "degraded";
}

TEST(SavedConfig, ARestoreSpinsDrivesUpOnlyAfterTheChecks)
{
    SavedHost h([](sim::HostModel& m) {
        cleared(m);
        // Power features 0x02 with drive 9 at power state 1 makes drive 9 the one to spin up.
        model(m).info.powerFeatures = 0x02;
        drive(model(m), 9)->powerState = 1;
    });
    ASSERT_EQ(h.restore(h.saved), 0);
    std::vector<uint32_t> changes;
    for (uint32_t op : h.host.opcodes())
        if (op == CFG_ADD || op == SET_PROPERTIES || op == PD_LIST_OPERATION)
            changes.push_back(op);
    // The spin-up is sent after the checks and before the add.
    EXPECT_EQ(changes, (std::vector<uint32_t>{PD_LIST_OPERATION, CFG_ADD, SET_PROPERTIES})) << "drive 9 alone";
    // drives[1] is drive 9, back at power state 0.
    EXPECT_EQ(state(h.host).drives[1].powerState, 0);
}

TEST(SavedConfig, ARestoreReturnsTheFirmwaresRefusal)
{
    struct Case {
        const char* what;
        uint32_t opcode;
        std::vector<uint32_t> changes;
        size_t lds;
    };
    // Each case injects 0x0c into one step, and restoreConfig returns it. Nothing after the
    // failing step is sent. The logical drive count is 0 when the add failed, and 1 when only the
    // properties write failed, because the add already took effect.
    const std::vector<Case> cases = {
        {"the spin-up", PD_LIST_OPERATION, {PD_LIST_OPERATION}, 0},
        {"the configuration add", CFG_ADD, {PD_LIST_OPERATION, CFG_ADD}, 0},
        {"the properties write: the configuration stays", SET_PROPERTIES,
         {PD_LIST_OPERATION, CFG_ADD, SET_PROPERTIES}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // both() applies the edit and then installs the fault.
        SavedHost h(simhost::both(
            [](sim::HostModel& m) {
                cleared(m);
                model(m).info.powerFeatures = 0x02;
                drive(model(m), 8)->powerState = 1;
            },
            simhost::withStatusFault(c.opcode, 0x0c)));
        EXPECT_EQ(h.restore(h.saved), 0x0c);
        std::vector<uint32_t> changes;
        for (uint32_t op : h.host.opcodes())
            if (op == CFG_ADD || op == SET_PROPERTIES || op == PD_LIST_OPERATION)
                changes.push_back(op);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(state(h.host).lds.size(), c.lds);
    }
}
