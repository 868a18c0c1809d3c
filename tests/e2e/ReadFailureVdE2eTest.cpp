// The commands on named virtual drives, and the controller commands that name virtual drives,
// when a read they depend on fails: the configuration (0x04010000), the drive list (0x02010000),
// a logical drive's information (0x03020000) or its allowed operations (0x030b0000), or a read a
// virtual drive's block is made from after its information (the manufacturing OEM data
// 0x010e8481, the SSD-cache association list 0x03100200). Unknown is
// not absent: each run prints the one line that names the read, sends nothing that changes
// the controller after it, and ends with the read's status (a failed ioctl: 0xFFFF, exit status
// 255). A walk keeps what it did before the failure. Absence seen in a read that succeeded keeps
// its message and result.
//
// What the rows rely on:
// - The host is tests/e2e/data/drives-host.json: virtual drives 0 (RAID 1 on slots 0 and 1, with
//   the dedicated spare in slot 5) and 2 (RAID 5 on slots 2 to 4), an unconfigured disk in slot
//   6; a row turns on the controller features its command checks before any drive.
// - The RAID manager's refresh reads the configuration twice (its first block, then the whole),
//   so a configuration read that fails from its second send fails the refresh as well.
// - Beside the commands that change the controller, a row pins the reads that show where a walk
//   stopped or which read failed.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const char* const HOST = "drives-host.json";

const std::string LD_HEADER = "\nAdapter 0 -- Virtual Drive Information:\n";

const char* const LD_INFO = "0x03020000";
const char* const ASSOCIATIONS = "0x03100200";
const char* const ALLOWED_OPS = "0x030b0000";
const char* const MFC_DEFAULTS = "0x010e0201";
const char* const CC_SCHEDULE = "0x01140200";
const char* const KEY_ID = "0x01150301";

// Faults, as the arguments of "quillsim fault HOST ...".
const Lines CONFIG_FAILS = {"status", "0x04010000", "3"};

class ReadFailureVdE2e : public ReadFailureE2e {};

} // namespace

TEST_F(ReadFailureVdE2e, AFailedReadEndsTheCommandWithItsLineAndStatus)
{
    const std::string mirrorShown = "Virtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK +
                                    "\n\nNumber of Dedicated Hot Spares: 1\n    0 : EnclId - 252 SlotId - 5 \n";
    const std::string failed = INVALID_ARGUMENTS + exitLine("03");
    expectRows({
        {"a display: the configuration cannot be read", HOST, nullptr, {CONFIG_FAILS}, {"-LDInfo", "-L0,2", "-a0"}, 3,
         ONE_COMMA_BLANK_OUT + LD_HEADER + VD_LIST_FAILED + failed, {}},
        {"a display walk: drive 0 is shown, drive 2's information cannot be read", HOST, nullptr,
         {{"status", LD_INFO, "3", "--mailbox", "0=02"}}, {"-LDInfo", "-LALL", "-a0"}, 3,
         BLANK_OUT + LD_HEADER + mirrorShown + vdDataUnreadable(0, 2) + failed,
         {change(2, LD_INFO, "0x00000000"), change(2, ASSOCIATIONS, "0x00000000"),
          change(2, LD_INFO, "0x00000002", "0x03")},
         {LD_INFO, ASSOCIATIONS}},
        {"the layout: no drive's information can be read, each drive is named", HOST, nullptr,
         {{"status", LD_INFO, "3"}}, {"-LdPdInfo", "-a0"}, 3,
         BLANK_OUT + "Adapter #0\n\nNumber of Virtual Disks: 2\n" + vdDataUnreadable(0, 0) + vdDataUnreadable(0, 2) + failed,
         {change(2, LD_INFO, "0x00000000", "0x03"), change(2, LD_INFO, "0x00000002", "0x03")}, {LD_INFO}},
        {"the layout: a member drive's information cannot be read, so no empty block is shown", HOST, nullptr,
         {{"status", "0x02020000", "3"}}, {"-LdPdInfo", "-a0"}, 3,
         BLANK_OUT + "Adapter #0\n\nNumber of Virtual Disks: 2\nVirtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK +
             "Number of Spans: 1\nSpan: 0 - Number of PDs: 2\n" + driveUnreadable(0, 0) + failed,
         {change(2, LD_INFO, "0x00000000"), change(2, ASSOCIATIONS, "0x00000000")}, {LD_INFO, ASSOCIATIONS}},
        {"a property change: nothing is written", HOST, nullptr, {CONFIG_FAILS}, {"-LDSetProp", "WT", "-L0", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + failed, {}},
        {"a property shown: the configuration read's ioctl fails", HOST, nullptr,
         {{"ioctl", "--opcode", "0x04010000"}}, {"-LDGetProp", "-Cache", "-L2", "-a0"}, 255,
         BLANK_OUT + VD_LIST_FAILED + exitLine("ffff"), {}},
        {"the power policy: the configuration fails from its second read", HOST, {{"info", {{"ldFeatures", "0x30"}}}},
         {{"status", "0x04010000", "3", "--from", "2"}}, {"-LDSetPowerPolicy", "-None", "-L0", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + failed, {change(2, MFC_DEFAULTS, "0x00000000")}, {MFC_DEFAULTS}},
        {"a reconstruction: the named drive is not taken for absent", HOST, nullptr, {CONFIG_FAILS},
         {"-LDRecon", "-Start", "-r0", "-L0", "-a0"}, 3, BLANK_OUT + VD_LIST_FAILED + failed, {}},
        {"a reconstruction adding a drive: the drive list cannot be read", HOST, nullptr,
         {{"ioctl", "--opcode", "0x02010000"}},
         {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L2", "-a0"}, 255,
         BLANK_OUT + driveUnreadable(0, 6) + exitLine("ffff"), {}},
        {"joining mirrors: nothing is joined", HOST, {{"info", {{"ldFeatures", "0x40"}}}}, {CONFIG_FAILS},
         {"-LDJoinMirror", "-DataSrc", "0", "-L0,2", "-a0"}, 3, ONE_COMMA_BLANK_OUT + VD_LIST_FAILED + failed, {}},
        {"making drives secure: nothing is made secure", HOST, nullptr, {CONFIG_FAILS},
         {"-LDMakeSecure", "-L0,2", "-a0"}, 3, ONE_COMMA_BLANK_OUT + VD_LIST_FAILED + failed, {}},
        {"expansion: allowed operations that cannot be read are not 'not possible'", HOST,
         {{"info", {{"storageFeatures", "0x10"}, {"reportingFeatures", "0x40"}}}}, {{"status", ALLOWED_OPS, "3"}},
         {"-getLdExpansionInfo", "-L0", "-a0"}, 3, BLANK_OUT + ALLOWED_OPS_UNREADABLE + failed,
         {change(2, ALLOWED_OPS, "0x00000000", "0x03")}, {ALLOWED_OPS}},
        {"the boot drive: nothing is set", HOST, nullptr, {CONFIG_FAILS}, {"-AdpBootDrive", "-Set", "-L0", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + failed, {}},
        {"the check schedule's excluded drives: the schedule is not written", HOST, nullptr, {CONFIG_FAILS},
         {"-AdpCcSched", "-ModeSeq", "-ExcludeLD", "-L0,2", "-a0"}, 3, ONE_COMMA_BLANK_OUT + VD_LIST_FAILED + failed,
         {change(2, CC_SCHEDULE, "0x00000000")}, {CC_SCHEDULE}},
        {"a drive's key id: the drive list cannot be read", HOST,
         {{"info", {{"storageFeatures", "0x04"}, {"securityState", "0x40"}}}}, {{"status", "0x02010000", "3"}},
         {"-GetKeyID", "-PhysDrv[252:0]", "-a0"}, 3, BLANK_OUT + driveUnreadable(0, 0) + failed, {}, {KEY_ID}},
        {"two adapters: adapter 0 is changed, adapter 1's configuration cannot be read", "two", nullptr,
         {{"status", "0x04010000", "3", "--host", "3"}}, {"-LDSetProp", "WT", "-L0", "-aALL"}, 3,
         BLANK_OUT + "Set Write Policy to WriteThrough on Adapter 0, VD 0 (target id: 0) success\n" + VD_LIST_FAILED +
             failed,
         {change(2, "0x03040000", "0x00010000")}},
        {"absence in a configuration that was read keeps its message and result", HOST, nullptr, {},
         {"-LDSetProp", "WT", "-L5", "-a0"}, 0,
         BLANK_OUT + "Adapter 0: Virtual Drive 5 Does not Exist.\n" + exitLine("00"), {}},
    });
}

namespace {

const char* const OEM_DATA = "0x010e8481";

// The controller relies on the SSD-cache association list (its OEM data's SSD-caching byte).
const nlohmann::json RELIES_ON_ASSOCIATIONS = {{"mfcOemData", {{"enableSSC", 1}}}};

// The manufacturing OEM data fails from its second send: the controller check's read of the OEM
// id is the first.
// The OEM data fails from its `from`th send: the 1st is the controller check's, which the check
// ignores; -CfgForeign reads it once more for its key dialect before the block's read.
Lines oemDataFails(const char* status, const char* from = "2")
{
    return {"status", OEM_DATA, status, "--from", from};
}

const std::string RESOURCES_IN_USE =
    "\nFW error description: \n The requested command cannot be completed, as specified resources are already in use.  \n";
const std::string MAXIMUM_VDS = "\nFW error description: \n Requested command cannot be completed as maximum "
                                "supported virtual disks are already configured.  \n";

// What -CfgDsply shows of the controller and the configuration before the first virtual drive's
// block: the preset "configs" (one RAID 1 on two drives) and drives-host.json (its disk group 0
// is the RAID 5, target id 2, on three drives).
std::string cfgDsplyHead(const char* serial, int groups, int spanRef, int drives, int target)
{
    const std::string ruler(78, '=');
    return ruler + "\nAdapter: 0\nProduct Name: QuillRAID SAS 4080-8i\nMemory: 1024MB\nBBU: Present\nSerial No: " +
           serial + "\n" + ruler + "\nNumber of DISK GROUPS: " + std::to_string(groups) +
           "\n\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\nSpan Reference: 0x0" + std::to_string(spanRef) +
           "\nNumber of PDs: " + std::to_string(drives) +
           "\nNumber of VDs: 1\nNumber of dedicated Hotspares: 0\nVirtual Drive Information:\nVirtual Drive: " +
           std::to_string(target) + " (Target Id: " + std::to_string(target) + ")\n";
}

// What -CfgForeign shows of tests/e2e/data/foreign-host.json before its virtual drive's block.
std::string foreignHead(const std::string& title, int target)
{
    return title + "Number of DISK GROUPS: 1\n\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n"
                   "Virtual Drive Information:\nVirtual Drive: 0 (Target Id: " + std::to_string(target) + ")\n";
}

const std::string LD_PD_HEAD = "Adapter #0\n\nNumber of Virtual Disks: ";

} // namespace

// -LDSetPowerPolicy reads the controller information (its 3rd send, after the discovery's and
// the controller check's) and the manufacturing defaults before any drive: unread, the
// controller is not said to lack power savings, the read is named, no drive is written, and
// the read's status ends the command.
TEST_F(ReadFailureVdE2e, PowerPolicyNamesTheControllerReads)
{
    const char* const SWEEP_HOST = "sweep-host.json";
    const Lines automatic = {"-LDSetPowerPolicy", "-Automatic", "-LALL", "-a0"};
    const std::string infoFailed = "Adapter #0: Failed to Perform get adapter info Operation.\n";
    const std::string defaultsFailed = "\nFailed to read MFC default data from adapter\n";
    expectRows({
        {"the controller information 0x0C", SWEEP_HOST, nullptr, {{"status", "0x01010000", "0x0c", "--from", "3"}},
         automatic, 12, BLANK_OUT + infoFailed + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the controller information by a failed ioctl", SWEEP_HOST, nullptr,
         {{"ioctl", "--opcode", "0x01010000", "--from", "3"}}, automatic, 255, BLANK_OUT + infoFailed + exitLine("ffff"),
         {}},
        {"the manufacturing defaults 0x0B", SWEEP_HOST, nullptr, {{"status", MFC_DEFAULTS, "0x0b"}},
         {"-LDSetPowerPolicy", "-Maximum", "-L0", "-a0"}, 11, BLANK_OUT + defaultsFailed + RESOURCES_IN_USE +
         exitLine("0b"), {change(2, MFC_DEFAULTS, "0x00000000", "0x0b")}, {MFC_DEFAULTS}},
        {"healthy", SWEEP_HOST, nullptr, {}, automatic, 0,
         BLANK_OUT + "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n" +
             "Set LdPowerPolicy on Adapter 0, VD 2 (target id: 2) success\n" + exitLine("00"),
         {change(2, "0x03040000", "0x00010000"), change(2, "0x03040000", "0x00010002")}},
    });
}

// A virtual drive's block is made from reads after the drive's information: the manufacturing
// OEM data (read again, here failing from its second send) and the SSD-cache association list
// on a controller that relies on it. Either failing is named by its own line, not the drive's,
// whose read answered, and no block is shown for the drive, where an empty block and exit 0
// were shown before. -LDInfo and -LdPdInfo go on to the next drive and end with the first
// failure's status; the configuration displays (-CfgDsply, -CfgForeign) end at the drive, as at
// a drive whose information fails.
TEST_F(ReadFailureVdE2e, AVirtualDrivesBlockThatCannotBeMadeNamesTheReadThatFailed)
{
    const nlohmann::json none;
    const char* const FOREIGN_HOST = "foreign-host.json";
    const std::string FOREIGN_DISPLAY = "Foreign configuration 0 on controller 0:\n";
    const std::string FOREIGN_PREVIEW = "Foreign configuration 0 on controller 0(after import):\n";
    const std::string oem = "Adapter #0: Failed to Perform get OEM data Operation.\n";
    const std::string list = "Adapter #0: Failed to Perform get Tidewell association Operation.\n";
    const std::string failed = INVALID_ARGUMENTS + exitLine("03");
    expectRows({
        {"-LDInfo -L0: the OEM data, 0x03", "one", none, {oemDataFails("3")}, {"-LDInfo", "-L0", "-a0"}, 3,
         BLANK_OUT + LD_HEADER + oem + failed, {}},
        {"-LDInfo -LALL: the OEM data, 0x0C", "one", none, {oemDataFails("0x0c")},
         {"-LDInfo", "-LALL", "-a0"}, 12, BLANK_OUT + LD_HEADER + oem + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-LDInfo -LALL: the OEM data, every send a failed ioctl", "one", none, {{"ioctl", "--opcode", OEM_DATA}},
         {"-LDInfo", "-LALL", "-a0"}, 255, BLANK_OUT + LD_HEADER + oem + exitLine("ffff"), {}},
        {"-LDInfo -LALL -aALL: the OEM data fails for both drives, the walk goes on", HOST, none,
         {oemDataFails("0x0b")}, {"-LDInfo", "-LALL", "-aALL"}, 11,
         BLANK_OUT + LD_HEADER + oem + oem + RESOURCES_IN_USE + exitLine("0b"),
         {change(2, LD_INFO, "0x00000000"), change(2, LD_INFO, "0x00000002")}, {LD_INFO}},
        {"-CfgDsply: the OEM data, 0x03", "configs", none, {oemDataFails("3")}, {"-CfgDsply", "-a0"}, 3,
         BLANK_OUT + cfgDsplyHead("QR408001001", 1, 0, 2, 0) + oem + failed, {}},
        {"-CfgDsply: the OEM data from its 1st send, failed ioctl", "configs", none,
         {{"ioctl", "--opcode", OEM_DATA}}, {"-CfgDsply", "-a0"}, 255,
         BLANK_OUT + cfgDsplyHead("QR408001001", 1, 0, 2, 0) + oem + exitLine("ffff"), {}},
        {"-LdPdInfo: the OEM data, 0x0C", "configs", none, {oemDataFails("0x0c")}, {"-LdPdInfo", "-a0"}, 12,
         BLANK_OUT + LD_PD_HEAD + "1\n" + oem + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-CfgForeign -Dsply: the OEM data, 0x03", FOREIGN_HOST, none, {oemDataFails("3", "3")},
         {"-CfgForeign", "-Dsply", "-a0"}, 3, BLANK_OUT + foreignHead(FOREIGN_DISPLAY, 0) + oem + failed, {}},
        {"-CfgForeign -Preview: the OEM data, 0x1A", FOREIGN_HOST, none, {oemDataFails("0x1a", "3")},
         {"-CfgForeign", "-Preview", "0", "-a0"}, 26,
         BLANK_OUT + foreignHead(FOREIGN_PREVIEW, 1) + oem + MAXIMUM_VDS + exitLine("1a"), {}},
        {"-LDInfo -L0: the association list, failed ioctl", "one", RELIES_ON_ASSOCIATIONS,
         {{"ioctl", "--opcode", ASSOCIATIONS}}, {"-LDInfo", "-L0", "-a0"}, 255,
         BLANK_OUT + LD_HEADER + list + exitLine("ffff"), {}},
        {"-LDInfo -LALL -aALL: drive 0's association list, 0x03; drive 2 is still shown", HOST,
         RELIES_ON_ASSOCIATIONS, {{"status", ASSOCIATIONS, "3", "--mailbox", "0=00"}}, {"-LDInfo", "-LALL", "-aALL"},
         3, BLANK_OUT + LD_HEADER + list + "Virtual Drive: 2 (Target Id: 2)\n" + PARITY_BLOCK + "\n\n" + failed,
         {change(2, ASSOCIATIONS, "0x00000000", "0x03"), change(2, ASSOCIATIONS, "0x00000002")}, {ASSOCIATIONS}},
        {"-LDInfo -LALL: the association list from its 2nd send, 0x0C; drive 0 is shown", HOST,
         RELIES_ON_ASSOCIATIONS, {{"status", ASSOCIATIONS, "0x0c", "--from", "2"}}, {"-LDInfo", "-LALL", "-a0"}, 12,
         BLANK_OUT + LD_HEADER + "Virtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK +
             "\n\nNumber of Dedicated Hot Spares: 1\n    0 : EnclId - 252 SlotId - 5 \n" + list + NO_SUCH_DEVICE +
             exitLine("0c"),
         {change(2, ASSOCIATIONS, "0x00000000"), change(2, ASSOCIATIONS, "0x00000002", "0x0c")}, {ASSOCIATIONS}},
        {"-CfgDsply: the association list, 0x0C", HOST, RELIES_ON_ASSOCIATIONS, {{"status", ASSOCIATIONS, "0x0c"}},
         {"-CfgDsply", "-a0"}, 12,
         BLANK_OUT + cfgDsplyHead("QR408000101", 2, 1, 3, 2) + list + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-LdPdInfo: the association list, 0x1A: the layout goes on past drive 0", HOST, RELIES_ON_ASSOCIATIONS,
         {{"status", ASSOCIATIONS, "0x1a"}}, {"-LdPdInfo", "-a0"}, 26,
         BLANK_OUT + LD_PD_HEAD + "2\n" + list + list + MAXIMUM_VDS + exitLine("1a"),
         {change(2, ASSOCIATIONS, "0x00000000", "0x1a"), change(2, ASSOCIATIONS, "0x00000002", "0x1a")}, {ASSOCIATIONS}},
        {"-CfgForeign -Dsply: the association list, 0x03", FOREIGN_HOST, RELIES_ON_ASSOCIATIONS,
         {{"status", ASSOCIATIONS, "3"}}, {"-CfgForeign", "-Dsply", "-a0"}, 3,
         BLANK_OUT + foreignHead(FOREIGN_DISPLAY, 0) + list + failed, {}},
        {"-CfgForeign -Preview: the association list, 0x0B", FOREIGN_HOST, RELIES_ON_ASSOCIATIONS,
         {{"status", ASSOCIATIONS, "0x0b"}}, {"-CfgForeign", "-Preview", "0", "-a0"}, 11,
         BLANK_OUT + foreignHead(FOREIGN_PREVIEW, 1) + list + RESOURCES_IN_USE + exitLine("0b"), {}},
    });
}

// Displays that show something more than a block name each read it depends on: the dedicated
// spare of a virtual drive (its drive's information, read at the refresh), the drives of
// -Version -PD (the list of drives in the JBOD state, asked again when the refresh could not
// read it) and the PCI location of -ShowSummary (the driver's PCI information). None of them
// shows a failed read as "no spare", another list or "Bus 0, Dev 0".
TEST_F(ReadFailureVdE2e, ADisplayNamesTheReadsItShows)
{
    const Lines spareFails = {"status", "0x02020000", "0x0c", "--mailbox", "0=0d000000"};
    const Lines spareIoctl = {"ioctl", "--opcode", "0x02020000", "--mailbox", "0=0d000000"};
    const std::string mirror = BLANK_OUT + LD_HEADER + "Virtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK + "\n\n";
    const std::string versionHead = BLANK_OUT + "Location\tModel\t        Fw Version\n";
    const std::string pdListUnreadable = "Adapter #0: Failed to Perform get PD list Operation.\n";
    const std::string summaryHead = BLANK_OUT + "System\n\tOperating System:  Linux version 3.10.0-quill \n"
                                                "\tDriver Version: 06.803.01.00\n\tCLI Version: 1.02.00\n";
    const std::string pciUnreadable = "Adapter #0: Failed to Perform get PCI information Operation.\n";
    expectRows({
        {"-LDInfo: the dedicated spare's drive cannot be read, 0x0C", HOST, nullptr, {spareFails},
         {"-LDInfo", "-L0", "-a0"}, 12, mirror + driveUnreadable(0, 5) + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-LDInfo: the dedicated spare's drive, failed ioctl", HOST, nullptr, {spareIoctl}, {"-LDInfo", "-L0", "-a0"},
         255, mirror + driveUnreadable(0, 5) + exitLine("ffff"), {}},
        {"-Version -PD: the JBOD list, 0x03", "one", nullptr, {{"status", "0x02010100", "3"}}, {"-Version", "-PD", "-a0"},
         3, versionHead + pdListUnreadable + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-Version -PD: the JBOD list, failed ioctl", "one", nullptr, {{"ioctl", "--opcode", "0x02010100"}},
         {"-Version", "-PD", "-a0"}, 255, versionHead + pdListUnreadable + exitLine("ffff"), {}},
        {"-ShowSummary: the PCI information, 0x0C", "one", nullptr, {{"status", "0xf0010200", "0x0c"}},
         {"-ShowSummary", "-a0"}, 12, summaryHead + pciUnreadable + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-ShowSummary: the PCI information, failed ioctl", "one", nullptr, {{"ioctl", "--opcode", "0xf0010200"}},
         {"-ShowSummary", "-a0"}, 255, summaryHead + pciUnreadable + exitLine("ffff"), {}},
    });
}

// A virtual drive of a foreign configuration is foreign: the controller does not know such a
// drive, and its own read's failure is taken as zeros, whatever its members answer. A member
// whose information cannot be read (here slot 6, the only drive of foreign configuration 1,
// whose read fails at the refresh from the 12th send of the drive information) is named after
// the virtual drive's block, with its read's status. A member that answers "no such device" is a
// missing drive, shown as such.
TEST_F(ReadFailureVdE2e, AForeignVirtualDrivesUnreadableMemberIsNamed)
{
    const char* const FOREIGN_HOST = "foreign-host.json";
    const char* const DRIVE_INFO = "0x02020000";
    const Lines display = {"-CfgForeign", "-Dsply", "1", "-a0"};
    const std::string head = BLANK_OUT + "Foreign configuration 1 on controller 0:\nNumber of DISK GROUPS: 1\n\n"
                                         "DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\nVirtual Drive Information:\n"
                                         "Virtual Drive: 0 (Target Id: 1)\n";
    // The virtual drive's own lines come from the foreign configuration, which was read: a drive
    // of the configuration is foreign whatever its members answer.
    const std::string vdBlock = singleDriveBlock("single") +
             "Physical Disk Information:\n"
             "Physical Disk: 0\n";
    expectRows({
        {"the drive information from its 12th send, 0x03", FOREIGN_HOST, nullptr,
         {{"status", DRIVE_INFO, "3", "--from", "12"}}, display, 3,
         head + vdBlock + driveUnreadable(0, 6) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the drive information from its 12th send, failed ioctl", FOREIGN_HOST, nullptr,
         {{"ioctl", "--opcode", DRIVE_INFO, "--from", "12"}}, display, 255,
         head + vdBlock + driveUnreadable(0, 6) + exitLine("ffff"), {}},
        {"the drive information from its 1st send, 0x03", FOREIGN_HOST, nullptr, {{"status", DRIVE_INFO, "3"}},
         display, 3, head + vdBlock + driveUnreadable(0, 6) + INVALID_ARGUMENTS + exitLine("03"), {}},
        // A drive the controller does not have is missing; its virtual drive is still one of
        // the foreign configuration's, read as the controller cannot know it yet.
        {"the drive information from its 12th send, 0x0C: the drive is missing", FOREIGN_HOST, nullptr,
         {{"status", DRIVE_INFO, "0x0c", "--from", "12"}}, display, 0,
         head + vdBlock + "This Physical Disk is Missing.\n" +
             exitLine("00"),
         {}},
    });
}
