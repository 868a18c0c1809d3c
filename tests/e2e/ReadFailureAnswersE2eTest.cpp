// The configuration commands whose model answers ("not possible", "no room", "no drive found")
// share their values with firmware statuses 0x0B, 0x1A and 0x0C: with a read failing with one
// of those statuses, or with a failed ioctl, each command prints the line naming the read, sends
// nothing that changes the controller after it, keeps what it made before, and ends with the
// read's status (a failed ioctl: 0xFFFF, exit status 255), never with the answer of the same
// value.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const char* const CFG_READ = "0x04010000";
const char* const PD_LIST = "0x02010000";
const char* const PD_INFO = "0x02020000";
const char* const ASSOCIATIONS = "0x03100200";
const char* const LD_LIST = "0x03010000";

// The commands these rows see change the controller.
const char* const CFG_ADD = "0x04020000";
const char* const SET_ASSOCIATIONS = "0x03100100";

const char* const FOREIGN_HOST = "foreign-host.json";

const std::string UNUSED_DRIVES_FAILED = "Adapter #0: Failed to Perform to get unconfig pd list Operation.\n";
const std::string ASSOCIATIONS_FAILED = "Adapter #0: Failed to Perform get Tidewell association Operation.\n";
const std::string CONFIGURATION_FAILED = "Adapter #0: Failed to Perform configuration Operation.\n";
const std::string CONFIGURE_FAILED = "\nAdapter 0: Configure Adapter Failed\n";

// The descriptions the entry point prints for the statuses that equal a model answer.
const std::string RESOURCES_IN_USE =
    "\nFW error description: \n The requested command cannot be completed, as specified resources are already in use.  \n";
const std::string MAXIMUM_VDS = "\nFW error description: \n Requested command cannot be completed as maximum "
                                "supported virtual disks are already configured.  \n";

std::string made(int target, int slot)
{
    return "Adapter 0: Created VD " + std::to_string(target) + "\nConfigured physical device at Encl-252:Slot-" +
           std::to_string(slot) + ".\n";
}

// The "configs" preset with SSD caching and a cache (target id 1) on drive 252:6.
const nlohmann::json WITH_CACHE = nlohmann::json::parse(R"({
    "info": {"maxSscSizeGB": 2, "sscSizeGB": 1, "sscFeatures": "0x01"},
    "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [14]}],
    "lds": [{"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "sizeBlocks": 1952448512, "drives": [8, 9],
             "spans": [{"array": 0}]},
            {"targetId": 1, "name": "cache0", "drives": [14], "spans": [{"array": 1}], "sscCache": 1}]})");

// Foreign configuration 0 of foreign-host.json up to its first drive, after `title`, with the
// target id the display (0) or the preview (1) gives its virtual drive.
std::string foreignHead(const std::string& title, int target)
{
    return title + "Number of DISK GROUPS: 1\n\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n"
                   "Virtual Drive Information:\nVirtual Drive: 0 (Target Id: " +
           std::to_string(target) +
           ")\n"
           "Name                :moved\n"
           "RAID Level          : Primary-1, Secondary-0, RAID Level Qualifier-0\n"
           "Size                : 931.0 GB\nSector Size         : 512\nMirror Data         : 931.0 GB\n"
           "State               : Optimal\nStrip Size          : 64 KB\nNumber Of Drives    : 2\n"
           "Span Depth          : 1\n"
           "Default Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
           "Current Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
           "Default Access Policy: Read/Write\nCurrent Access Policy: Read/Write\n"
           "Disk Cache Policy   : Disk's Default\nEncryption Type     : None\nIs VD Cached: No\n"
           "Physical Disk Information:\nPhysical Disk: 0\n";
}

const std::string FOREIGN_DISPLAY_TITLE = "Foreign configuration 0 on controller 0:\n";
const std::string FOREIGN_PREVIEW_TITLE = "Foreign configuration 0 on controller 0(after import):\n";

class ReadFailureAnswersE2e : public ReadFailureE2e {};


TEST_F(ReadFailureAnswersE2e, OneDrivePerDiskEndsAtADriveThatCannotBeRead)
{
    const nlohmann::json none;
    expectRows({
        // Drive 252:5 (device 13) is read again before each next drive: its third read fails.
        // Not "no more room" (0x1A) or "not possible" (0x0B): the walk ends with the line.
        {"a drive's information: 0x0B from its third send", "configs", none,
         {{"status", PD_INFO, "0x0b", "--mailbox", "0=0d", "--from", "3"}}, {"-CfgEachDskRaid0", "-a0"}, 11,
         BLANK_OUT + made(1, 2) + made(2, 3) + made(3, 4) + driveUnreadable(0, 5) +
             "\n3 physical devices are Configured on adapter 0.\n" + RESOURCES_IN_USE + exitLine("0b"),
         {change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000")}},
        {"a drive's information: 0x1A from its second send", "configs", none,
         {{"status", PD_INFO, "0x1a", "--mailbox", "0=0b", "--from", "2"}}, {"-CfgEachDskRaid0", "-a0"}, 26,
         BLANK_OUT + made(1, 2) + driveUnreadable(0, 3) + "\n1 physical devices are Configured on adapter 0.\n" +
             MAXIMUM_VDS + exitLine("1a"),
         {change(2, CFG_ADD, "0x00000000")}},
        // The first drive is made; the association list is unknown, so the walk ends there with
        // one line, not one per drive.
        {"the SSD cache's association list: 0x0C", "configs", WITH_CACHE, {{"status", ASSOCIATIONS, "0x0c"}},
         {"-CfgEachDskRaid0", "-Cache", "-a0"}, 12,
         BLANK_OUT + "Adapter 0: Created VD 2\n" + ASSOCIATIONS_FAILED +
             "Configured physical device at Encl-252:Slot-2.\n\n1 physical devices are Configured on adapter 0.\n" +
             NO_SUCH_DEVICE + exitLine("0c"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"the SSD cache's association list: failed ioctl from the second send", "configs", WITH_CACHE,
         {{"ioctl", "--opcode", ASSOCIATIONS, "--from", "2"}}, {"-CfgEachDskRaid0", "-Cache", "-a0"}, 255,
         BLANK_OUT + "Adapter 0: Created VD 2\nSuccessfully assigned VD to Cache  \n" +
             "Configured physical device at Encl-252:Slot-2.\nAdapter 0: Created VD 3\n" + ASSOCIATIONS_FAILED +
             "Configured physical device at Encl-252:Slot-3.\n\n2 physical devices are Configured on adapter 0.\n" +
             exitLine("ffff"),
         {change(2, CFG_ADD, "0x00000000"), change(2, SET_ASSOCIATIONS, "0x000000ff"), change(2, CFG_ADD, "0x00000000")}},
    });
}

TEST_F(ReadFailureAnswersE2e, AllFreeDrivesAreUnknownNotNone)
{
    const nlohmann::json none;
    // Whatever read fails with 0x0C, the command does not claim "No Configurable Disk".
    expectRows({
        {"the drive list: 0x0C", "configs", none, {{"status", PD_LIST, "0x0c"}}, {"-CfgAllFreeDrv", "-r0", "-a0"},
         12, BLANK_OUT + UNUSED_DRIVES_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the configuration: 0x0C", "configs", none, {{"status", CFG_READ, "0x0c"}}, {"-CfgAllFreeDrv", "-r0", "-a0"},
         12, BLANK_OUT + UNUSED_DRIVES_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the first unused drive's information: 0x0C", "configs", none,
         {{"status", PD_INFO, "0x0c", "--mailbox", "0=0a"}}, {"-CfgAllFreeDrv", "-r0", "-a0"}, 12,
         BLANK_OUT + UNUSED_DRIVES_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the configuration: failed ioctl", "configs", none, {{"ioctl", "--opcode", CFG_READ}},
         {"-CfgAllFreeDrv", "-r0", "-a0"}, 255, BLANK_OUT + UNUSED_DRIVES_FAILED + exitLine("ffff"), {}},
        {"the drive list: 0x1A", "configs", none, {{"status", PD_LIST, "0x1a"}}, {"-CfgAllFreeDrv", "-r5", "-a0"}, 26,
         BLANK_OUT + UNUSED_DRIVES_FAILED + MAXIMUM_VDS + exitLine("1a"), {}},
    });
}

TEST_F(ReadFailureAnswersE2e, ForeignConfigurationsNameADriveThatCannotBeRead)
{
    const nlohmann::json none;
    // Drive 252:4 (device 12) is the first drive of foreign configuration 0: what was printed
    // before it stays, and the drive is not called missing.
    expectRows({
        {"display: the first drive's information, 0x0B", FOREIGN_HOST, none,
         {{"status", PD_INFO, "0x0b", "--mailbox", "0=0c"}}, {"-CfgForeign", "-Dsply", "-a0"}, 11,
         BLANK_OUT + foreignHead(FOREIGN_DISPLAY_TITLE, 0) + driveUnreadable(0, 4) + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"preview: the first drive's information, 0x1A", FOREIGN_HOST, none,
         {{"status", PD_INFO, "0x1a", "--mailbox", "0=0c"}}, {"-CfgForeign", "-Preview", "0", "-a0"}, 26,
         BLANK_OUT + foreignHead(FOREIGN_PREVIEW_TITLE, 1) + driveUnreadable(0, 4) + MAXIMUM_VDS + exitLine("1a"), {}},
        {"display: every drive's information, failed ioctl", FOREIGN_HOST, none, {{"ioctl", "--opcode", PD_INFO}},
         {"-CfgForeign", "-Dsply", "-a0"}, 255,
         BLANK_OUT + foreignHead(FOREIGN_DISPLAY_TITLE, 0) + driveUnreadable(0, 4) + exitLine("ffff"), {}},
        {"display: every drive's information, 0x03", FOREIGN_HOST, none, {{"status", PD_INFO, "3"}},
         {"-CfgForeign", "-Dsply", "-a0"}, 3,
         BLANK_OUT + foreignHead(FOREIGN_DISPLAY_TITLE, 0) + driveUnreadable(0, 4) + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}

// -CfgLdAdd on a logical-drive list that cannot be read: the room on fresh drives is unknown.
// Its status 0x0B (or 0x1A) is the firmware's, with its description, never the model's "not
// possible" (11) or "no room" (26), whose message would be "Configuration is currently not
// possible"; nothing is added.
TEST_F(ReadFailureAnswersE2e, TheLogicalDriveListIsNotTheModelsAnswer)
{
    const nlohmann::json none;
    const Lines args = {"-CfgLdAdd", "-r0[252:2]", "-a0"};
    expectRows({
        {"the logical-drive list: 0x0B", "configs", none, {{"status", LD_LIST, "0x0b"}}, args, 11,
         BLANK_OUT + CONFIGURATION_FAILED + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"the logical-drive list: 0x1A", "configs", none, {{"status", LD_LIST, "0x1a"}}, args, 26,
         BLANK_OUT + CONFIGURATION_FAILED + MAXIMUM_VDS + exitLine("1a"), {}},
        {"the logical-drive list: failed ioctl", "configs", none, {{"ioctl", "--opcode", LD_LIST}}, args, 255,
         BLANK_OUT + CONFIGURATION_FAILED + exitLine("ffff"), {}},
    });
}

// A fresh plan asks whether enough unused drives mix with each drive it places. Drive 252:5
// (device 13, an SSD) has information that cannot be read: where its kind could make the
// answer (a SAS drive beside 252:2 for a RAID 1 or 5) the command names it and adds nothing;
// where no kind could (a RAID 0 of one drive, or a RAID 1 of the two SSDs beside an unread
// 252:3) the drive is made as on a healthy controller.
TEST_F(ReadFailureAnswersE2e, AFreshPlanNamesAnUnusedDriveWhoseKindDecides)
{
    const nlohmann::json none;
    const Lines raid1 = {"-CfgLdAdd", "-r1[252:2,252:3]", "-a0"};
    expectRows({
        {"RAID 1: drive 252:5, 0x0C", "configs", none, {{"status", PD_INFO, "0x0c", "--mailbox", "0=0d"}}, raid1, 12,
         BLANK_OUT + driveUnreadable(0, 5) + CONFIGURE_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"RAID 1: drive 252:5, 0x03 from its second send", "configs", none,
         {{"status", PD_INFO, "3", "--mailbox", "0=0d", "--from", "2"}}, raid1, 3,
         BLANK_OUT + driveUnreadable(0, 5) + CONFIGURE_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"RAID 1: drive 252:5, failed ioctl", "configs", none, {{"ioctl", "--opcode", PD_INFO, "--mailbox", "0=0d"}},
         raid1, 255, BLANK_OUT + driveUnreadable(0, 5) + CONFIGURE_FAILED + exitLine("ffff"), {}},
        {"RAID 5: drive 252:5, 0x1A from its second send", "configs", none,
         {{"status", PD_INFO, "0x1a", "--mailbox", "0=0d", "--from", "2"}},
         {"-CfgLdAdd", "-r5[252:2,252:3,252:4]", "-a0"}, 26,
         BLANK_OUT + driveUnreadable(0, 5) + CONFIGURE_FAILED + MAXIMUM_VDS + exitLine("1a"), {}},
        {"RAID 0 of one drive: drive 252:5 cannot change the answer", "configs", none,
         {{"status", PD_INFO, "0x0c", "--mailbox", "0=0d"}}, {"-CfgLdAdd", "-r0[252:2]", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: Created VD 1\n\nAdapter 0: Configured the Adapter!!\n" + exitLine("00"),
         {change(2, CFG_ADD, "0x00000000")}},
        {"RAID 1 of the two SSDs: drive 252:3 cannot change the answer", "configs", none,
         {{"status", PD_INFO, "0x0b", "--mailbox", "0=0b"}}, {"-CfgLdAdd", "-r1[252:5,252:6]", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: Created VD 1\n\nAdapter 0: Configured the Adapter!!\n" + exitLine("00"),
         {change(2, CFG_ADD, "0x00000000")}},
    });
}

// -CfgLdAdd of a RAID 1 on preset "one" sends the controller information read seven times on a
// healthy host. Its sixth or its seventh send failing names the read, fails the configuration
// and ends with the read's status: no configuration is added after a read it depends on failed.
TEST_F(ReadFailureAnswersE2e, ALaterControllerInformationReadStopsTheAdd)
{
    const nlohmann::json none;
    const Lines raid1 = {"-CfgLdAdd", "-r1[252:2,252:3]", "-a0"};
    const std::string failed = BLANK_OUT + "Adapter #0: Failed to Perform get adapter info Operation.\n" +
                               CONFIGURE_FAILED;
    struct Kind {
        const char* what;
        Lines fault;   // before "--from N"
        int exitStatus;
        std::string description;
        const char* exitCode;
    };
    const Kind kinds[] = {
        {"0x03", {"status", e2ecase::INFO, "3"}, 3, INVALID_ARGUMENTS, "03"},
        {"0x0C", {"status", e2ecase::INFO, "0x0c"}, 12, NO_SUCH_DEVICE, "0c"},
        {"0x1A", {"status", e2ecase::INFO, "0x1a"}, 26, MAXIMUM_VDS, "1a"},
        {"failed ioctl", {"ioctl", "--opcode", e2ecase::INFO}, 255, "", "ffff"},
    };
    std::vector<std::string> names;   // the rows' names, kept in place while the rows run
    names.reserve(2 * (sizeof kinds / sizeof kinds[0]));
    std::vector<ReadFailureRow> rows;
    for (const char* from : {"6", "7"}) {
        for (const Kind& k : kinds) {
            names.push_back(std::string("the controller information: ") + k.what + " from its send " + from);
            Lines fault = k.fault;
            fault.insert(fault.end(), {"--from", from});
            rows.push_back({names.back().c_str(), "one", none, {fault}, raid1, k.exitStatus,
                            failed + k.description + exitLine(k.exitCode), {}});
        }
    }
    expectRows(rows);
}

}  // namespace
