// The configuration, SAS and report commands when a read they depend on fails: the configuration,
// the drive list, a drive's or a virtual drive's information, or the controller information,
// with a firmware status or a failed ioctl. Unknown is not absent: each row's command prints one
// line naming the read, sends nothing that changes the controller after it, and ends with the
// read's status (a failed ioctl: 0xFFFF, exit status 255); what it did before the failure stays.
// Beside them, absence found by a read that succeeded keeps its message, and a command that does
// not depend on the failing read answers as on a healthy host.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const char* const CFG_READ = "0x04010000";
const char* const PD_LIST = "0x02010000";
const char* const PD_INFO = "0x02020000";
const char* const LD_INFO = "0x03020000";
const char* const CONTROLLER_INFO = "0x01010000";
const char* const OEM_DATA = "0x010e8481";

// Making a virtual drive: what the drive-creation rows change.
const char* const CFG_ADD = "0x04020000";

// The host of the drive-creation rows: drives 252:0-1 hold virtual drives 0 and 1, 252:2-7 are
// unconfigured (252:5 is device 13), slot 12 is empty.
const char* const LDADD_HOST = "ldadd-host.json";

const std::string CFG_FAILED = "\nAdapter 0: Configure Adapter Failed\n";
const std::string UNUSED_DRIVES_FAILED = "Adapter #0: Failed to Perform to get unconfig pd list Operation.\n";

// The controller summary and layout that -CfgDsply prints for the "configs" preset before the
// first virtual drive's block.
const std::string CONFIGS_LAYOUT_HEAD =
    "==============================================================================\n"
    "Adapter: 0\nProduct Name: QuillRAID SAS 4080-8i\nMemory: 1024MB\nBBU: Present\nSerial No: QR408001001\n"
    "==============================================================================\n"
    "Number of DISK GROUPS: 1\n\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\nSpan Reference: 0x00\n"
    "Number of PDs: 2\nNumber of VDs: 1\nNumber of dedicated Hotspares: 0\nVirtual Drive Information:\n"
    "Virtual Drive: 0 (Target Id: 0)\n";

// The performance-monitor heading of -DpmStat -Dsply on the "configs" preset.
const std::string DPM_HEADING = "Drive Performance Monitor Configuration for 0\nPerformance Monitor: OFF\n"
                                "Max commands for averaging: 0\nMax latency commands to save: 0\n\n";

class ReadFailureConfigE2e : public ReadFailureE2e {};

TEST_F(ReadFailureConfigE2e, AReadThatFailsIsNamedAndEndsTheCommand)
{
    const nlohmann::json pci = {{"info", {{"pciMaxLinkSpeed", 3}, {"linkSpeed", 2}}}};
    const nlohmann::json connectors = {{"connectorModes", {{"modes", {1, 3}}}}};
    expectRows({
        // Automatic configuration: the free drives are unknown, not none.
        {"all free drives: the drive list cannot be read", "configs", nullptr, {{"status", PD_LIST, "3"}},
         {"-CfgAllFreeDrv", "-r0", "-a0"}, 3,
         BLANK_OUT + UNUSED_DRIVES_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"all free drives: the drives' information cannot be read (failed ioctl)", "configs", nullptr,
         {{"ioctl", "--opcode", PD_INFO}}, {"-CfgAllFreeDrv", "-r5", "-a0"}, 255,
         BLANK_OUT + UNUSED_DRIVES_FAILED + exitLine("ffff"), {}},
        // One named drive: not "is not Disk" from a list that was not read.
        {"a named drive: the drive list cannot be read", LDADD_HOST, nullptr, {{"status", PD_LIST, "3"}},
         {"-CfgLdAdd", "-r0[252:5]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 5) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"a named drive: no drive at the address of a list that was read", LDADD_HOST, nullptr, {},
         {"-CfgLdAdd", "-r0[252:12]", "-a0"}, 12,
         BLANK_OUT + "\nDevice at [252 : 12] is not Disk\n" + CFG_FAILED + exitLine("0c"), {}},
        {"a named drive of a span: its information cannot be read", LDADD_HOST, nullptr,
         {{"status", PD_INFO, "3", "--mailbox", "0=0d"}},
         {"-CfgSpanAdd", "-r10", "-Array0[252:2,252:3]", "-Array1[252:4,252:5]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 5) + INVALID_ARGUMENTS + exitLine("03"), {}},
        // The free space of a disk group is judged against the configuration, which must be read.
        {"drives of a disk group: the configuration cannot be read", LDADD_HOST, nullptr, {{"status", CFG_READ, "3"}},
         {"-CfgLdAdd", "-r1[252:0,252:1]", "-sz10GB", "-a0"}, 3,
         BLANK_OUT + "Failed to get Disk Group list\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
        // The drive made stays; the spare is not set and the command does not claim success.
        {"a hot spare's information cannot be read after the drive is made", LDADD_HOST, nullptr,
         {{"status", PD_INFO, "3", "--mailbox", "0=0d", "--from", "3"}},
         {"-CfgLdAdd", "-r1[252:2,252:3]", "-Hsp[252:5]", "-a0"}, 3,
         BLANK_OUT + "Adapter 0: Created VD 2\n" + driveUnreadable(0, 5) + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"one drive per disk: the unused drives cannot be read again after the first", "configs", nullptr,
         {{"status", PD_LIST, "3", "--from", "5"}}, {"-CfgEachDskRaid0", "-a0"}, 3,
         BLANK_OUT + "Adapter 0: Created VD 1\nConfigured physical device at Encl-252:Slot-2.\n" + UNUSED_DRIVES_FAILED +
             "\n1 physical devices are Configured on adapter 0.\n" + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, CFG_ADD, "0x00000000")}},
        // Displays: the block of what could not be read is not left out in silence.
        {"the configuration display: a virtual drive's information cannot be read", "configs", nullptr,
         {{"status", LD_INFO, "3"}}, {"-CfgDsply", "-a0"}, 3,
         BLANK_OUT + CONFIGS_LAYOUT_HEAD + vdDataUnreadable(0, 0) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"drive statistics of a named drive: the drive list cannot be read", "configs", nullptr,
         {{"status", PD_LIST, "3"}}, {"-DpmStat", "-Dsply", "-Hist", "-PhysDrv[252:0]", "-a0"}, 3,
         BLANK_OUT + DPM_HEADING + driveUnreadable(0, 0) + INVALID_ARGUMENTS + exitLine("03"), {}},
        // A drive of the configuration is known by its device id alone: the line names the read.
        // Each drive is named in place of its block, in slot order, as -PDList names them.
        {"drive statistics of every drive: the drives' information cannot be read", "configs", nullptr,
         {{"status", PD_INFO, "3"}}, {"-DpmStat", "-Dsply", "-Lct", "-a0"}, 3,
         BLANK_OUT + DPM_HEADING + driveUnreadable(0, 0) + driveUnreadable(0, 1) + driveUnreadable(0, 2) +
             driveUnreadable(0, 3) + driveUnreadable(0, 4) + driveUnreadable(0, 5) + driveUnreadable(0, 6) +
             INVALID_ARGUMENTS + exitLine("03"),
         {}},
        {"the summary to a file: the drive list cannot be read (failed ioctl)", "configs", nullptr,
         {{"ioctl", "--opcode", PD_LIST}}, {"-ShowSummary", "-f", "s.txt", "-a0"}, 255,
         BLANK_OUT + "Adapter #0: Failed to Perform get PD list Operation.\n" + exitLine("ffff"), {}},
        // A count that cannot be read is -1, not the read's status (3 would read as three
        // drives), and it wins over the other adapter's count.
        {"drive counts: the second adapter's drive list cannot be read", "two", nullptr,
         {{"status", PD_LIST, "3", "--host", "3"}}, {"-PDGetNum", "-aALL"}, 1,
         BLANK_OUT + " Number of Physical Drives on Adapter 0: 4\nAdapter 1: Failed to get PD Count\n" + exitLine("01"),
         {}},
        {"PCI link speed: the controller information cannot be read", "configs", pci,
         {{"status", CONTROLLER_INFO, "3", "--from", "3"}}, {"-PciSetLinkSpeed", "3", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform Controller information Operation.\n" + INVALID_ARGUMENTS +
             exitLine("03"),
         {}},
        // Connector modes are their own record: the drive list does not decide them.
        {"connectors while the drive list cannot be read", "configs", connectors, {{"status", PD_LIST, "3"}},
         {"-AdpGetConnectorMode", "-ConnectorAll", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: Total Connector Count is 2\nAdapter 0: Connector 0 Mode Internal\n"
                     "Adapter 0: Connector 1 Mode Auto\n" + exitLine("00"),
         {}},
    });
}

// A record that an earlier read of the command did not load is read, and checked, where it is
// needed: the controller information of the adapter element a refresh made anew (its flat phy
// numbering), and a new drive's member after the refresh that follows its creation (its block
// size, against which each spare is matched).
TEST_F(ReadFailureConfigE2e, ARecordNoEarlierReadLoadedIsChecked)
{
    const std::string adapterInfoFailed = "Adapter #0: Failed to Perform get adapter info Operation.\n";
    const std::string noSuchDevice =
        "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";
    const std::string created = "Adapter 0: Created VD 2\n";
    // The controller check reads the controller information twice; the third send is the
    // counters' own, after their refresh.
    expectRows({
        {"phy error counters: the controller information, 0x03 from its third send", "one", nullptr,
         {{"status", CONTROLLER_INFO, "3", "--from", "3"}}, {"-PhyErrorCounters", "-a0"}, 3,
         BLANK_OUT + adapterInfoFailed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"phy error counters: the controller information, 0x0C from its third send", "one", nullptr,
         {{"status", CONTROLLER_INFO, "0x0c", "--from", "3"}}, {"-PhyErrorCounters", "-a0"}, 12,
         BLANK_OUT + adapterInfoFailed + noSuchDevice + exitLine("0c"), {}},
        {"phy error counters: the controller information's ioctl fails from its third send", "one", nullptr,
         {{"ioctl", "--opcode", CONTROLLER_INFO, "--from", "3"}}, {"-PhyErrorCounters", "-a0"}, 255,
         BLANK_OUT + adapterInfoFailed + exitLine("ffff"), {}},
        // Device 10 (252:2) is read a third time by the refresh after the drive is made.
        {"spares of a new drive: its member's information, 0x03 from its third send", LDADD_HOST, nullptr,
         {{"status", PD_INFO, "3", "--mailbox", "0=0a", "--from", "3"}},
         {"-CfgLdAdd", "-r1[252:2,252:3]", "-Hsp[252:5]", "-a0"}, 3,
         BLANK_OUT + created + driveUnreadable(0, 2) + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"spares of a new drive: its member's information, 0x0C from its third send", LDADD_HOST, nullptr,
         {{"status", PD_INFO, "0x0c", "--mailbox", "0=0a", "--from", "3"}},
         {"-CfgLdAdd", "-r1[252:2,252:3]", "-Hsp[252:5]", "-a0"}, 12,
         BLANK_OUT + created + driveUnreadable(0, 2) + noSuchDevice + exitLine("0c"),
         {change(2, CFG_ADD, "0x00000000")}},
    });
}

// The drive-cache default of a new drive follows the controller's OEM: on OEM 7 and 9 a new
// drive's disk cache is disabled. The OEM data (0x010e8481) behind it is read by the controller
// check (its 1st send), then for the plan and its level: when a read the plan needs fails, the
// default is unknown, so nothing is created (never a drive with the disk's default cache, which
// nobody asked for); the line names the plan's defaults and the run ends with the read's status.
// An SSD cache likewise, on the "one" host with two SSDs and room for a cache. The healthy run
// of the same line creates the drive with its disk cache disabled.
TEST_F(ReadFailureConfigE2e, APlanWhoseOemDefaultCannotBeReadCreatesNothing)
{
    const char* const OEM7_HOST = "oem7-host.json";
    const nlohmann::json oem9 = {{"mfcOemData", {{"oemId", 9}}}};
    const Lines ldAdd = {"-CfgLdAdd", "-r1[252:2,252:3]", "-a0"};
    const std::string defaultsFailed = "Adapter #0: Failed to Perform get VD defaults Operation.\n";
    const std::string noSuchDevice = "\nFW error description: \n The requested command cannot be completed, as the "
                                     "specified device does not exist.  \n";
    const std::string created = "Adapter 0: Created VD 1\n\nAdapter 0: Configured the Adapter!!\n";
    // Room for one SSD cache, two SSDs at 252:6-7 beside virtual drives 0 (252:0-1) and 1 (252:2).
    const nlohmann::json oem7SsdCache = nlohmann::json::parse(R"({"mfcOemData": {"oemId": 7},
        "info": {"maxSscSizeGB": 1, "sscFeatures": "0x01"}, "enclosures": [{"deviceId": 252, "slots": 8}],
        "spares": [], "drives": [{"deviceId": 252, "enclosureId": 252, "type": "0xd", "position": 1},
          {"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18"},
          {"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18"},
          {"deviceId": 10, "enclosureId": 252, "slot": 2, "state": "0x18"},
          {"deviceId": 11, "enclosureId": 252, "slot": 3},
          {"deviceId": 14, "enclosureId": 252, "slot": 6, "media": "SSD"},
          {"deviceId": 15, "enclosureId": 252, "slot": 7, "media": "SSD"}],
        "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10]}],
        "lds": [{"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}]},
                {"targetId": 1, "drives": [10], "spans": [{"array": 1}]}]})");
    const Lines sscAdd = {"-CfgTidewellAdd", "-r0", "-Physdrv[252:6,252:7]", "-a0"};
    expectRows({
        {"OEM 7, healthy: the drive is made", OEM7_HOST, nullptr, {}, ldAdd, 0, BLANK_OUT + created + exitLine("00"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"OEM 7: the OEM data, 0x03 from its 1st send", OEM7_HOST, nullptr, {{"status", OEM_DATA, "3"}}, ldAdd, 3,
         BLANK_OUT + defaultsFailed + CFG_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"OEM 7: the OEM data, 0x03 from its 2nd send", OEM7_HOST, nullptr, {{"status", OEM_DATA, "3", "--from", "2"}},
         ldAdd, 3, BLANK_OUT + defaultsFailed + CFG_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"OEM 7: the OEM data, 0x0C from its 3rd send", OEM7_HOST, nullptr,
         {{"status", OEM_DATA, "0x0c", "--from", "3"}}, ldAdd, 12,
         BLANK_OUT + defaultsFailed + CFG_FAILED + noSuchDevice + exitLine("0c"), {}},
        {"OEM 7: the OEM data's ioctl fails from its 2nd send", OEM7_HOST, nullptr,
         {{"ioctl", "--opcode", OEM_DATA, "--from", "2"}}, ldAdd, 255,
         BLANK_OUT + defaultsFailed + CFG_FAILED + exitLine("ffff"), {}},
        {"OEM 9, healthy: the drive is made", OEM7_HOST, oem9, {}, ldAdd, 0, BLANK_OUT + created + exitLine("00"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"OEM 9: the OEM data, 0x0C from its 1st send", OEM7_HOST, oem9, {{"status", OEM_DATA, "0x0c"}}, ldAdd, 12,
         BLANK_OUT + defaultsFailed + CFG_FAILED + noSuchDevice + exitLine("0c"), {}},
        {"OEM 7, one drive per disk: the OEM data, 0x03 from its 2nd send", OEM7_HOST, nullptr,
         {{"status", OEM_DATA, "3", "--from", "2"}}, {"-CfgEachDskRaid0", "-a0"}, 3,
         BLANK_OUT + defaultsFailed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"OEM 7, all free drives: the OEM data's ioctl fails from its 3rd send", OEM7_HOST, nullptr,
         {{"ioctl", "--opcode", OEM_DATA, "--from", "3"}}, {"-CfgAllFreeDrv", "-r0", "-a0"}, 255,
         BLANK_OUT + defaultsFailed + CFG_FAILED + exitLine("ffff"), {}},
        // An SSD cache takes its write policy from the request: after the plan's own read (the
        // 2nd send) only the level's, which it does not need, reads the OEM data again.
        {"OEM 7, an SSD cache: healthy", "one", oem7SsdCache, {}, sscAdd, 0,
         BLANK_OUT + "Adapter 0: Created VD 2\n" + exitLine("00"), {change(2, CFG_ADD, "0x00000000")}},
        {"OEM 7, an SSD cache: the OEM data, 0x03 from its 2nd send", "one", oem7SsdCache,
         {{"status", OEM_DATA, "3", "--from", "2"}}, sscAdd, 3,
         BLANK_OUT + defaultsFailed + CFG_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"OEM 7, an SSD cache: the OEM data's ioctl fails from its 2nd send", "one", oem7SsdCache,
         {{"ioctl", "--opcode", OEM_DATA, "--from", "2"}}, sscAdd, 255,
         BLANK_OUT + defaultsFailed + CFG_FAILED + exitLine("ffff"), {}},
    });
}

// What the healthy OEM 7 run above made: the new drive's disk cache is disabled, as the OEM's
// default says.
TEST_F(ReadFailureConfigE2e, TheOem7DefaultDisablesTheNewDrivesDiskCache)
{
    const std::string dir = hostNamed("oem7-host.json", nullptr, {});
    const RunResult made = run(dir, {"-CfgLdAdd", "-r1[252:2,252:3]", "-a0"});
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const RunResult shown = run(dir, {"-LDInfo", "-L1", "-a0"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.out.find("\nDisk Cache Policy   : Disabled\n"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.out.find("Disk's Default"), std::string::npos) << shown.out;
}

}  // namespace
