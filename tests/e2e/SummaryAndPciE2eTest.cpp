// The system summary ("-ShowSummary") and the PCI location display ("-AdpGetPciInfo") through
// the real binary and simulated hosts: console, exit code, the summary file, and the firmware
// commands each controller received.
#include "FirmwareCaseE2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace {

using namespace e2ecase;

// Adds nothing to FirmwareCaseE2e. The tests below use its expectRuns, runCase, host, cleanup,
// makeTempDir and runProgram as they stand.
class SummaryAndPciE2e : public FirmwareCaseE2e {};

// Builds the block expected for one controller. Bus, device and function are passed as strings
// already in the form the tool prints, so the caller writes hex digits without a prefix or
// padding.
std::string pciBlock(int adapter, const char* bus, const char* device, const char* function)
{
    return "PCI information for Controller " + std::to_string(adapter) + "\n--------------------------------\n" +
           "Bus Number      : " + bus + "\nDevice Number   : " + device + "\nFunction Number : " + function + "\n\n";
}

}  // namespace

// The location comes from discovery: no firmware command beyond the dispatcher's own.
TEST_F(SummaryAndPciE2e, PciLocation)
{
    // A location of bus 0x1a, device 0x1f, function 7 must print as "1a", "1f" and "7": lowercase
    // hex with no 0x and no leading zero.
    const nlohmann::json location = {{"pci", {{"bus", 0x1a}, {"device", 0x1f}, {"function", 7}}}};
    // The rows log only the dispatcher's information read, and each action is given an empty list
    // of its own commands. This shows the display sends the controller no further firmware
    // command. In the -aALL row, preset "two" puts adapter 0 on bus 3 and adapter 1 on bus 4, and
    // a block is printed for each in adapter order.
    expectRuns({
        {"hexadecimal without prefix", "one", location, {}, {"-AdpGetPciInfo", "-a0"}, 0,
         BLANK_OUT + pciBlock(0, "1a", "1f", "7") + exitLine("00"), Lines{sent(2, INFO)} + action(2, false, {}), {}},
        {"-aALL: one block per controller", "two", {}, {}, {"-AdpGetPciInfo", "-aALL"}, 0,
         BLANK_OUT + pciBlock(0, "3", "0", "0") + pciBlock(1, "4", "0", "0") + exitLine("00"),
         Lines{sent(2, INFO), sent(3, INFO)} + action(2, false, {}) + action(3, false, {}), {}},
    }, {});
}

namespace {

// Opcodes written as the logged strings. They are compared as text against the sent entries and
// the fault specs, so they must match that form exactly.
const char* const MFC_DEFAULTS = "0x010e0201";
const char* const DRIVER_INFO = "0xf0010200";
const char* const BBU_STATUS = "0x05010000";
const char* const BBU_DESIGN = "0x05030000";
const char* const CONNECTORS = "0x07030000";
const char* const PD_PROGRESS = "0x02060000";
const char* const LD_INFO = "0x03020000";

// A controller with an enclosure (its own entry among the drives), two array members in it, a
// hot spare attached directly that is being cleared, and a RAID 50 logical drive running a
// check and a reconstruction.
const nlohmann::json CONTROLLER = nlohmann::json::parse(R"({
  "mfcDefaults": {"sasAddress": "0x5a0b0c0d00000000"},
  "enclosures": [{"deviceId": 252, "slots": 12}],
  "drives": [
    {"deviceId": 252, "type": 13, "enclosureId": 252, "vendor": "QUILL", "product": "QSES-12"},
    {"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18", "vendor": "QV", "product": "QD1000SAS"},
    {"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18", "media": "SSD", "interface": "SATA",
     "security": 1},
    {"deviceId": 10, "slot": 2, "state": "0x2", "progress": [{"operation": "clear"}]}
  ],
  "lds": [{"targetId": 0, "name": "data", "raidLevel": 5, "spanDepth": 3, "sizeBlocks": 1952448512,
           "drives": [8, 9], "spans": [{"array": 0}],
           "progress": [{"operation": "consistencyCheck"}, {"operation": "reconstruction"}]}],
  "arrays": [{"ref": 0, "drives": [8, 9]}]
})");

// The first part of every summary, on the screen and in the file. The rows where a read fails show
// this part is already written before any controller read fails.
const std::string SYSTEM =
    "System\n\tOperating System:  Linux version 3.10.0-quill \n\tDriver Version: 06.803.01.00\n";
// Has no trailing newline because the screen and file reports continue differently after
// "Optimal". The SAS address is the mfcDefaults value printed without its 0x. "Bus 3, Dev 0"
// depends on the driver-information read, as withoutDriverInfo shows.
const std::string CONTROLLER_LINES =
    "Hardware\n        Controller\n                 ProductName       : QuillRAID SAS 4080-8i(Bus 3, Dev 0)\n"
    "                 SAS Address       : 5a0b0c0d00000000\n                 FW Package Version: 4.80.0-0123\n"
    "                 Status            : Optimal";
// Product ids are padded to 16 columns ("QSES-12" plus 9 spaces), as are the drives' "QD1000SAS"
// plus 7 spaces. Vendor ids are padded to 8 columns ("QV" plus 6 spaces).
const std::string ENCLOSURE =
    "\n        Enclosure\n                 Product Id        : QSES-12         \n"
    "                 Type              : SES\n                 Status            : OK\n\n";

// The connector argument carries its own line ending, and the operation argument is either empty
// or a whole line. Product id, capacity and power state are the same for every drive in these
// reports. Each block ends with a blank line.
std::string driveBlock(const std::string& connector, const std::string& vendor, const std::string& state,
                       const std::string& type, const std::string& operation)
{
    // The connector text is placed right after the label with no newline of its own, so screen and
    // file can differ in its spacing alone.
    return "                Connector          : " + connector + "                Vendor Id          : " + vendor +
           "\n                Product Id         : QD1000SAS       \n                State              : " + state +
           "\n                Disk Type          : " + type + "\n                Capacity           : 931.0 GB\n"
           "                Power State        : Active\n" + operation + "\n";
}

// The screen form differs from FILE_REPORT in five ways. It has a space before each connector's
// line end and inside "<Encl Pos 0 >". It has "Target Id 0 ," and "50 ". It runs the two
// logical-drive operations together, and it has no newline after the battery's "Healthy". RAID 50
// comes from raidLevel 5 with spanDepth 3; the one-span row in SummaryStatusAndNames shows 5.
const std::string SCREEN_REPORT =
    SYSTEM + "\tCLI Version: 1.02.00\n\n" + CONTROLLER_LINES +
    "\n        BBU\n                 BBU Type          : QBU-Li100\n                 Status            : Healthy" +
    ENCLOSURE + "        PD \n" +
    driveBlock("<Unknown><Encl Pos 0 >: Slot 0 \n", "QV      ", "Online", "SAS,Hard Disk Device", "") +
    driveBlock("<Unknown><Encl Pos 0 >: Slot 1 \n", "QUILLDSK", "Online", "SATA,FDE,Solid State Device", "") +
    driveBlock("<Unknown>: Slot 2 \n", "QUILLDSK", "Dedicated HotSpare", "SAS,Hard Disk Device",
               "                Operation In Progress : Clear\n") +
    "Storage\n\n       Virtual Drives\n                Virtual drive      : Target Id 0 ,VD name data\n"
    "                Size               : 931.0 GB\n                State              : Optimal\n"
    "                Operation In Progress : Consistency CheckReconstruction\n"
    "                RAID Level         : 50 \n\n";

// The file form trims those trailing spaces, puts each operation on its own line and adds a
// newline after "Healthy", so the file has a blank line before the Enclosure heading.
const std::string FILE_REPORT =
    SYSTEM + "\tCLI Version: 1.02.00\n\n" + CONTROLLER_LINES +
    "\n        BBU\n                 BBU Type          : QBU-Li100\n                 Status            : Healthy\n" +
    ENCLOSURE + "        PD \n" +
    driveBlock("<Unknown><Encl Pos 0>: Slot 0\n", "QV      ", "Online", "SAS,Hard Disk Device", "") +
    driveBlock("<Unknown><Encl Pos 0>: Slot 1\n", "QUILLDSK", "Online", "SATA,FDE,Solid State Device", "") +
    driveBlock("<Unknown> : Slot 2\n", "QUILLDSK", "Dedicated HotSpare", "SAS,Hard Disk Device",
               "                Operation In Progress : Clear\n") +
    "Storage\n\n       Virtual Drives\n                Virtual drive      : Target Id 0,VD name data\n"
    "                Size               : 931.0 GB\n                State              : Optimal\n"
    "                Operation In Progress : Consistency Check\nReconstruction\n"
    "                RAID Level         : 50\n\n";

// The summary's own commands on adapter 0 after the dispatcher's (the model's list and drive
// reads are left out of the comparison).
Lines summaryCommands(const Lines& own, const char* driverInfoStatus = "0x00")
{
    // The dispatcher's information read on host 2 comes first. Inside the action come the
    // summary's own information read, the driver-information read with the given status, the mfc
    // defaults, and then the rows' own commands in order. Only the driver-information status
    // changes between rows: 0x00 normally, 0x02 for a driver lacking the command.
    return Lines{sent(2, INFO)} +
           action(2, false, Lines{sent(2, INFO), sent(2, DRIVER_INFO, driverInfoStatus), sent(2, MFC_DEFAULTS)} + own);
}

// The report with the controller's bus and device as a driver without its information command
// leaves them.
std::string withoutDriverInfo(std::string report)
{
    // The report holds this text once, in CONTROLLER_LINES. If it were absent, find would return
    // npos and replace would throw std::out_of_range, failing the test.
    const std::string located = "(Bus 3, Dev 0)";
    report.replace(report.find(located), located.size(), "(Bus 0, Dev 0)");
    return report;
}

// The battery's status and design reads, sent on host 2 right after the mfc defaults and before
// any drive read.
const Lines BATTERY_READS = {sent(2, BBU_STATUS), sent(2, BBU_DESIGN)};

}  // namespace

TEST_F(SummaryAndPciE2e, SummaryOnTheScreen)
{
    // After the battery come three progress reads, one per drive; the enclosure's own entry among
    // the drives gets none. The connector table is read before the third progress read, for
    // deviceId 10, which has no enclosureId. The logical-drive read comes last. In the third row
    // the summary's own information read fails with 0x2d (45). Only the System part has been
    // printed by then, the blank line after the CLI version is never written, and the code becomes
    // the exit status.
    expectRuns({
        {"the whole report", "one", CONTROLLER, {}, {"-ShowSummary", "-a0"}, 0,
         BLANK_OUT + SCREEN_REPORT + exitLine("00"),
         // Per drive its progress, and the connector table for the one attached directly; then
         // the logical drive's information.
         summaryCommands(BATTERY_READS + Lines{sent(2, PD_PROGRESS), sent(2, PD_PROGRESS), sent(2, CONNECTORS),
                                               sent(2, PD_PROGRESS), sent(2, LD_INFO)}),
         {}},
        {"a driver without its information command (invalid command): bus 0, device 0, the rest as before", "one",
         CONTROLLER, {{"status", DRIVER_INFO, "0x02"}}, {"-ShowSummary", "-a0"}, 0,
         BLANK_OUT + withoutDriverInfo(SCREEN_REPORT) + exitLine("00"),
         summaryCommands(BATTERY_READS + Lines{sent(2, PD_PROGRESS), sent(2, PD_PROGRESS), sent(2, CONNECTORS),
                                               sent(2, PD_PROGRESS), sent(2, LD_INFO)},
                         "0x02"),
         {}},
        {"the information read fails", "one", {}, {{"status", INFO, "0x2d", "--from", "3"}}, {"-ShowSummary", "-a0"},
         0x2d,
         BLANK_OUT + SYSTEM + "\tCLI Version: 1.02.00\nAdapter #0: Failed to Perform AdpAll information Operation.\n" +
             "\nFW error description: \n The requested operation could not be completed as device is busy or "
             "unexpected error occurred.  \n" + exitLine("2d"),
         Lines{sent(2, INFO)} + action(2, false, {sent(2, INFO, "0x2d")}), {}},
    }, {});
}

// With -f the report goes to the file; the screen keeps only the newlines of the drive and
// virtual-drive headings and of the RAID level.
TEST_F(SummaryAndPciE2e, SummaryToAFile)
{
    // Only the command line matters here: runCase builds the host and runs it, and the fields
    // below are checked by hand. dir receives the host folder.
    Case run{"file", "one", CONTROLLER, {}, {"-ShowSummary", "-f", "sum.txt", "-a0"}, 0, "", {}, {}};
    std::string dir;
    RunResult r = runCase(run, &dir);
    EXPECT_EQ(r.exitCode, 0);
    // With -f the screen keeps exactly three newlines, one each for the drive heading, the
    // virtual-drive heading and the RAID level.
    EXPECT_EQ(r.out, BLANK_OUT + "\n\n\n" + exitLine("00"));
    EXPECT_EQ(r.files["sum.txt"], FILE_REPORT);
    // The report must be complete in sum.txt itself, with no sum.txt.tmp left beside it.
    EXPECT_EQ(r.files.count("sum.txt.tmp"), 0u);
}

const char* const ENCLOSURE_LIST = "0x09010000";
// The description printed after a 0x2d status; it is the same text as DEVICE_BUSY in the other
// test file.
const std::string BUSY_DESCRIPTION =
    "\nFW error description: \n The requested operation could not be completed as device is busy or "
    "unexpected error occurred.  \n";

// A failure after the file was opened ends the command with the file holding the parts written
// before it; a file that cannot be opened ends the command first.
TEST_F(SummaryAndPciE2e, SummaryFileKeepsWhatWasWrittenBeforeAFailure)
{
    // shown is the screen text between BLANK_OUT and the exit line; file is what sum.txt must hold
    // afterwards.
    struct Row {
        Case run;
        std::string shown;
        std::string file;
    } rows[] = {
        // The enclosure list is read with the other records, before the controller part.
        {{"the enclosure list cannot be read", "one", CONTROLLER, {{"status", ENCLOSURE_LIST, "0x2d"}},
          {"-ShowSummary", "-f", "sum.txt", "-a0"}, 0, "", {}, {}},
         "Failed to get Enclosure List...\n" + BUSY_DESCRIPTION,
         SYSTEM + "\tCLI Version: 1.02.00\n\n"},
        // The connector table is read for the drive attached directly, the third one.
        // The failure is named; the file holds no label without its value.
        {{"the connector table cannot be read", "one", CONTROLLER, {{"status", CONNECTORS, "0x2d"}},
          {"-ShowSummary", "-f", "sum.txt", "-a0"}, 0, "", {}, {}},
         "\nAdapter #0: Failed to Perform get connector information Operation.\n" + BUSY_DESCRIPTION,
         SYSTEM + "\tCLI Version: 1.02.00\n\n" + CONTROLLER_LINES +
             "\n        BBU\n                 BBU Type          : QBU-Li100\n"
             "                 Status            : Healthy\n" +
             ENCLOSURE + "        PD \n" +
             driveBlock("<Unknown><Encl Pos 0>: Slot 0\n", "QV      ", "Online", "SAS,Hard Disk Device", "") +
             driveBlock("<Unknown><Encl Pos 0>: Slot 1\n", "QUILLDSK", "Online", "SATA,FDE,Solid State Device", "")},
    };
    // Each row expects exit 0x2d whatever exit code its Case holds, since runCase's result is
    // checked here directly.
    for (Row& row : rows) {
        SCOPED_TRACE(row.run.what);
        std::string dir;
        RunResult r = runCase(row.run, &dir);
        EXPECT_EQ(r.exitCode, 0x2d);
        EXPECT_EQ(r.out, BLANK_OUT + row.shown + exitLine("2d"));
        // For the enclosure-list row the file holds only SYSTEM and the CLI version line, because
        // the list is read before the Hardware part is written. For the connector row it holds the
        // first two drive blocks, without the "Connector" label of the third.
        EXPECT_EQ(r.files["sum.txt"], row.file);
        EXPECT_EQ(r.files.count("sum.txt.tmp"), 0u);
    }

    // The folder is missing, so opening fails before anything of the report is written. Exit 1 and
    // the single message are the whole output.
    Case unopenable{"no such folder", "one", {}, {}, {"-ShowSummary", "-f", "no/such/dir/sum.txt", "-a0"}, 0, "", {}, {}};
    std::string dir;
    RunResult r = runCase(unopenable, &dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, BLANK_OUT + "Failed to open the file\n" + exitLine("01"));
}

// The summary runs in a folder that holds the file already: a file of that name is replaced, by
// the whole report or by what was written before a failure; a file that cannot take the report
// (a full device) fails the command.
TEST_F(SummaryAndPciE2e, SummaryReplacesAnEarlierFile)
{
    // fullDevice makes sum.txt a link to /dev/full, where every write fails for lack of space.
    struct Row {
        const char* what;
        std::vector<Lines> faults;
        bool fullDevice;
        int exitCode;
        std::string out;
        std::string file;
    } rows[] = {
        {"a whole report", {}, false, 0, BLANK_OUT + "\n\n\n" + exitLine("00"), FILE_REPORT},
        {"the enclosure list cannot be read", {{"status", ENCLOSURE_LIST, "0x2d"}}, false, 0x2d,
         BLANK_OUT + "Failed to get Enclosure List...\n" + BUSY_DESCRIPTION + exitLine("2d"),
         SYSTEM + "\tCLI Version: 1.02.00\n\n"},
        {"the file is a full device", {}, true, 1, BLANK_OUT + "\n\n\n\n File write failed \n" + exitLine("01"), ""},
        // The host's file system refuses the report: no space at a write, an I/O error at the close.
        {"a write finds no space", {{"file", "sum.txt", "write", "no-space"}}, false, 1,
         BLANK_OUT + "\n\n\n\n File write failed \n" + exitLine("01"), ""},
        {"the close fails", {{"file", "sum.txt", "close", "io"}}, false, 1,
         BLANK_OUT + "\n\n\n\n File write failed \n" + exitLine("01"), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row gets a fresh working folder, registered for cleanup, so no row sees another's
        // file.
        const std::string work = makeTempDir("quillwork");
        cleanup.push_back(work);
        // The earlier file is over 4096 bytes, longer than any expected content. A replacement
        // that kept old bytes past the new end would then show in the comparison.
        if (row.fullDevice)
            ASSERT_EQ(symlink("/dev/full", (work + "/sum.txt").c_str()), 0);
        else
            std::ofstream(work + "/sum.txt") << "earlier report, longer than the part written before a failure\n"
                                             << std::string(4096, 'x') << "\n";
        // This test runs the program itself rather than through runCase, so that the working
        // folder, and with it the relative sum.txt, is the prepared one. QUILLCLI_SIM_HOST points
        // the tool at the host built from the case.
        Case run{row.what, "one", CONTROLLER, row.faults, {"-ShowSummary", "-f", "sum.txt", "-a0"}, 0, "", {}, {}};
        const std::string dir = host(run);
        RunSpec spec;
        spec.args = run.args;
        spec.env = {{"QUILLCLI_SIM_HOST", dir}};
        spec.workDir = work;
        RunResult r = runProgram(spec);
        EXPECT_EQ(r.exitCode, row.exitCode);
        EXPECT_EQ(r.out, row.out);
        // The file is compared only for the whole report and the enclosure failure. For the full
        // device, sum.txt is the link, not a regular file.
        if (!row.fullDevice && row.exitCode != 1) {
            EXPECT_EQ(readFile(work + "/sum.txt"), row.file);
        }
        EXPECT_EQ(r.files.count("sum.txt.tmp"), 0u);
    }
}

// What turns the controller's status, and the other lines that depend on one record, each
// checked by the part of the screen report it changes.
TEST_F(SummaryAndPciE2e, SummaryStatusAndNames)
{
    // merge_patch merges objects key by key but replaces arrays whole. That is why drives and ld
    // below copy the whole array and patch one element.
    auto with = [](const nlohmann::json& change) {
        nlohmann::json c = CONTROLLER;
        c.merge_patch(change);
        return c;
    };
    // Index 1 is deviceId 8; index 0 is the enclosure's own entry.
    auto drives = [](nlohmann::json change) {
        nlohmann::json d = CONTROLLER["drives"];
        d[1].merge_patch(change);
        return nlohmann::json{{"drives", d}};
    };
    // Progress is erased so that no operation line separates the state and RAID-level lines from
    // what the rows look for.
    auto ld = [](nlohmann::json change) {
        nlohmann::json l = CONTROLLER["lds"];
        l[0].merge_patch(change);
        l[0].erase("progress");
        return nlohmann::json{{"lds", l}};
    };
    // The status line directly followed by the BBU heading proves that the controller's status,
    // not another line, changed to Need Attention.
    const std::string attention = "                 Status            : Need Attention\n        BBU";
    struct Row {
        const char* what;
        nlohmann::json edit;
        std::vector<Lines> faults;
        std::string expected;
    };
    // The faulty-enclosure edit replaces the whole enclosures array, dropping "slots". Its
    // expected text shows the enclosure's own Status turning to Faulty as well as the
    // controller's. In the no-battery row, status 0x22 on the battery-status read drops the
    // battery part, and Enclosure follows Optimal directly.
    const std::vector<Row> rows = {
        {"a failed drive", with(drives({{"state", "0x11"}})), {}, attention},
        {"a faulty enclosure", with({{"enclosures", {{{"deviceId", 252}, {"status", 1}}}}}), {},
         attention + "\n                 BBU Type          : QBU-Li100\n                 Status            : Healthy\n"
                     "        Enclosure\n                 Product Id        : QSES-12         \n"
                     "                 Type              : SES\n                 Status            : Faulty\n"},
        {"a degraded logical drive", with(ld({{"state", 2}})), {}, attention},
        {"one uncorrectable memory error", with({{"info", {{"uncorrectableErrors", 1}}}}), {}, attention},
        {"a battery bit without a name: no status text", with({{"battery", {{"status", {{"firmwareStatus", "0x2000"}}}}}}),
         {}, attention + "\n                 BBU Type          : QBU-Li100\n                 Status            : \n"},
        {"the first named battery bit", with({{"battery", {{"status", {{"firmwareStatus", "0x0220"}}}}}}), {},
         "                 Status            : Learn Cycle Requested\n"},
        {"no battery hardware: no battery part, still optimal", CONTROLLER, {{"status", BBU_STATUS, "0x22"}},
         "                 Status            : Optimal\n        Enclosure\n"},
        {"enclosure type 7", with({{"enclosures", {{{"deviceId", 252}, {"type", 7}}}}}), {},
         "                 Type              : Unknown\n"},
        {"RAID 5 of one span", with(ld({{"spanDepth", 1}})), {}, "                RAID Level         : 5 \n"},
        {"level 17 spanned", with(ld({{"raidLevel", 17}, {"spanDepth", 2}})), {},
         "                RAID Level         : 10 \n"},
        {"an SSD cache", with(ld({{"sscCache", 1}})), {}, "                RAID Level         : Tidewell \n\n"},
        {"a foreign drive", with(drives({{"configFlags", 16}})), {}, "                State              : Foreign\n"},
    };
    // Every row must still succeed. Each checks only that its expected text appears somewhere in
    // the screen output.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Case run{row.what, "one", row.edit, row.faults, {"-ShowSummary", "-a0"}, 0, "", {}, {}};
        std::string dir;
        RunResult r = runCase(run, &dir);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find(row.expected), std::string::npos) << r.out;
    }
}

// The host's version files: without them their lines are left out.
TEST_F(SummaryAndPciE2e, SummaryWithoutHostVersionFiles)
{
    Case run{"no files", "one", CONTROLLER, {}, {"-ShowSummary", "-a0"}, 0, "", {}, {}};
    // With both version files edited this way, the report goes straight from the System heading to
    // the CLI version line.
    run.hostEdit = {{"procVersion", ""}, {"driverVersionFile", ""}};
    std::string dir;
    RunResult r = runCase(run, &dir);
    EXPECT_EQ(r.exitCode, 0);
    // A position of 0 means the output starts with this text, so nothing comes before the CLI
    // version line.
    EXPECT_EQ(r.out.find(BLANK_OUT + "System\n\tCLI Version: 1.02.00\n\nHardware\n"), 0u);

    // hostEdit is replaced here, so only procVersion changes. A line with no parenthesis is
    // printed whole, and its own newline plus the tool's give a blank line before Driver Version.
    run.hostEdit = {{"procVersion", "Linux version 5.4 no parenthesis\n"}};
    r = runCase(run, &dir);
    EXPECT_NE(r.out.find("System\n\tOperating System:  Linux version 5.4 no parenthesis\n\n\tDriver Version"),
              std::string::npos);
}

// A controller that reports its connectors (tests/e2e/data/connector-host.json): four drives
// behind enclosure 252 on connector 0, a fifth attached directly to connector 1. The connector
// table is read twice: with the records (1st send) and for the drive attached directly (2nd).
// A failed read is named and ends the command with its status; no "Connector" label goes out
// without its value, on the screen or in the file.
TEST_F(SummaryAndPciE2e, SummaryNamesAFailedConnectorRead)
{
    const std::string failed = "Adapter #0: Failed to Perform get connector information Operation.\n";
    // A failure on the first send comes right after the CLI version line, before the blank line
    // and the Hardware part.
    const std::string afterRecords = "\tCLI Version: 1.02.00\n" + failed;
    // A failure on the second send comes after the last enclosure drive's block, before the
    // directly attached drive's block.
    const std::string afterDrives = "                Power State        : Active\n\n" + failed;
    const std::string& invalid = INVALID_ARGUMENTS;
    const std::string& noDevice = NO_SUCH_DEVICE;
    struct Row {
        const char* what;
        Lines fault;
        Lines args;
        int exitCode;
        std::string tail;
        // The number of "Connector" labels expected on the screen.
        size_t connectorLines;
    };
    // Healthy gives five labels, one per drive. A first-send failure prints none, and a
    // second-send failure prints the four enclosure drives' labels. Statuses 0x03 and 0x0c exit
    // with 3 and 12 and add their descriptions; a failed ioctl exits 255, printed as "ffff", with
    // no description. In the file row the screen shows only its newline before the failure.
    const std::vector<Row> rows = {
        {"healthy", {}, {"-ShowSummary", "-a0"}, 0,
         "                Connector          : Port 0 - 3<Internal><Encl Pos 1 >: Slot 3 \n"
         "                Vendor Id          : QUILLDSK\n"
         "                Product Id         : QD1000SAS       \n"
         "                State              : Unconfigured Good\n"
         "                Disk Type          : SAS,Hard Disk Device\n"
         "                Capacity           : 931.0 GB\n"
         "                Power State        : Active\n\n"
         "                Connector          : Port 4 - 7<External>: Slot 5 \n",
         5},
        {"status 0x03 from the 1st send", {"status", "0x07030000", "0x03"}, {"-ShowSummary", "-a0"}, 3,
         afterRecords + invalid + exitLine("03"), 0},
        {"status 0x0c from the 1st send", {"status", "0x07030000", "0x0c"}, {"-ShowSummary", "-a0"}, 12,
         afterRecords + noDevice + exitLine("0c"), 0},
        {"a failed ioctl from the 1st send", {"ioctl", "--opcode", "0x07030000"}, {"-ShowSummary", "-a0"}, 255,
         afterRecords + exitLine("ffff"), 0},
        {"status 0x03 from the 2nd send", {"status", "0x07030000", "0x03", "--from", "2"}, {"-ShowSummary", "-a0"}, 3,
         afterDrives + invalid + exitLine("03"), 4},
        {"status 0x0c from the 2nd send", {"status", "0x07030000", "0x0c", "--from", "2"}, {"-ShowSummary", "-a0"},
         12, afterDrives + noDevice + exitLine("0c"), 4},
        {"a failed ioctl from the 2nd send", {"ioctl", "--opcode", "0x07030000", "--from", "2"},
         {"-ShowSummary", "-a0"}, 255, afterDrives + exitLine("ffff"), 4},
        {"to a file, status 0x03 from the 2nd send", {"status", "0x07030000", "0x03", "--from", "2"},
         {"-ShowSummary", "-f", "sum.txt", "-a0"}, 3, "\n" + failed + invalid + exitLine("03"), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new host is built from the data file for each row, so a fault added in one row never
        // reaches the next. Its parent folder is the one cleaned up.
        const std::string dir =
            makeSimHostFrom(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/connector-host.json"));
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        if (!row.fault.empty()) {
            EXPECT_EQ(addSimFault(dir, row.fault), "");
        }
        RunSpec spec;
        spec.args = row.args;
        spec.env = {{"QUILLCLI_SIM_HOST", dir}};
        const RunResult r = runProgram(spec);
        cleanup.push_back(r.workDir);
        EXPECT_EQ(r.exitCode, row.exitCode);
        ASSERT_GE(r.out.size(), row.tail.size()) << r.out;
        // The healthy row's text may appear anywhere, but a failure's text must end the output.
        if (row.exitCode == 0)
            EXPECT_NE(r.out.find(row.tail), std::string::npos) << r.out;
        else
            EXPECT_EQ(r.out.substr(r.out.size() - row.tail.size()), row.tail) << r.out;
        // Counts each occurrence of the label by searching again from one past the last match.
        size_t labels = 0;
        for (size_t at = r.out.find("Connector          : "); at != std::string::npos;
             at = r.out.find("Connector          : ", at + 1))
            ++labels;
        EXPECT_EQ(labels, row.connectorLines);
        // Only the -f row writes sum.txt. Its file must end with a drive block's closing blank
        // line, so no Connector label is left without its value. It must also hold the file form
        // of the first connector, without the screen's spaces.
        if (r.files.count("sum.txt") != 0) {
            const std::string& file = r.files.at("sum.txt");
            const std::string end = "                Power State        : Active\n\n";
            ASSERT_GE(file.size(), end.size());
            EXPECT_EQ(file.substr(file.size() - end.size()), end) << "no label without its value";
            EXPECT_NE(file.find("Port 0 - 3<Internal><Encl Pos 1>: Slot 3\n"), std::string::npos) << file;
        }
    }
}
