// How a read that fails ends a command on one adapter and on several: the drive counts, the
// dispatcher's own controller check, a list of adapters and -aALL, the write-back property and
// the drives' versions. Unknown is not absent: a count that cannot be read is -1, never a status
// that reads as a count; a read the controller check ignores leaves no status for the exit code;
// a list of adapters runs every adapter and ends with the first failing adapter's result; a
// display names the read that failed and ends with its status (a failed ioctl: 0xFFFF, exit
// status 255), keeping the rows it read before.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

class ReadFailureDispatchE2e : public ReadFailureE2e {};

const char* const CFG_READ = "0x04010000";
const char* const PD_LIST = "0x02010000";
const char* const PD_INFO = "0x02020000";
const char* const LD_LIST = "0x03010000";
const char* const BBU_STATUS = "0x05010000";
const char* const OEM_DATA = "0x010e8481";
const char* const CONTROLLER_INFO = "0x01010000";
const char* const PR_STATUS = "0x01070100";
const char* const PR_PROPERTIES = "0x01070200";
const char* const CC_SCHEDULE = "0x01140200";
const char* const LD_PROGRESS = "0x03080000";
const char* const LD_SET_PROPERTIES = "0x03040000";

// Deleting a virtual drive: the change these rows may send.
const char* const LD_DELETE = "0x03090000";

// The mailbox that picks one drive's information by its device id (drive 252:N is device 8 + N
// on the presets).
const char* const DRIVE_252_0 = "0=08000000";
const char* const DRIVE_252_2 = "0=0a000000";
const char* const DRIVE_252_3 = "0=0b000000";

std::string fwError(const char* description)
{
    return std::string("\nFW error description: \n ") + description + "  \n";
}

const std::string RESOURCES_IN_USE =
    fwError("The requested command cannot be completed, as specified resources are already in use.");
const std::string VD_MAXIMUM =
    fwError("Requested command cannot be completed as maximum supported virtual disks are already configured.");

std::string pdCount(int adapter, int count)
{
    return " Number of Physical Drives on Adapter " + std::to_string(adapter) + ": " + std::to_string(count) + "\n";
}

std::string pdCountFailed(int adapter)
{
    return "Adapter " + std::to_string(adapter) + ": Failed to get PD Count\n";
}

std::string vdCount(int adapter, int count)
{
    return " Number of Virtual Drives Configured on Adapter " + std::to_string(adapter) + ": " + std::to_string(count) +
           "\n";
}

std::string vdCountFailed(int adapter)
{
    return "Failed to get VD count on adapter " + std::to_string(adapter) + ".\n";
}

std::string deleted(int adapter)
{
    return "Adapter " + std::to_string(adapter) + ": Deleted Virtual Drive-0(target id-0)\n";
}

std::string writeBackPossible(int adapter)
{
    return "\nAdapter " + std::to_string(adapter) + ": Write Back is possible now\n";
}

std::string batteryFailed(int adapter)
{
    return "Adapter " + std::to_string(adapter) + ": Get BBU Status Failed.\n";
}

// A virtual drive's progress could not be read.
std::string progressFailed(int target)
{
    return " Failed to get progress data for VD " + std::to_string(target) + ".\n";
}

std::string pdListFailed(int adapter)
{
    return "Adapter #" + std::to_string(adapter) + ": Failed to Perform get PD list Operation.\n";
}

const std::string DISK_GROUPS_FAILED = "Failed to get Disk Group list\n";

// -Version -PD on the presets: the heading, then the drives outside every disk group and those
// of the disk group, each with its model and revision.
const std::string VERSION_HEADING = "Location\tModel\t        Fw Version\n";
std::string versionRow(int slot)
{
    return "252 " + std::to_string(slot) + " \t\tQD1000SAS       A001\n";
}

// The separator the parser prints for each further adapter of a list.
const std::string LIST_OF_TWO = "," + BLANK_OUT;


// A count that cannot be read is -1 (exit 1, no firmware description), so a status of 3 or 11
// never reads as three or eleven drives; over several adapters a failed count wins.
TEST_F(ReadFailureDispatchE2e, Counts)
{
    const nlohmann::json none;
    expectRows({
        {"-PDGetNum: the drive list, status 0x0B", "one", none, {{"status", PD_LIST, "0x0b"}}, {"-PDGetNum", "-a0"}, 1,
         BLANK_OUT + pdCountFailed(0) + exitLine("01"), {}},
        {"-PDGetNum: the drive list, status 3", "one", none, {{"status", PD_LIST, "3"}}, {"-PDGetNum", "-a0"}, 1,
         BLANK_OUT + pdCountFailed(0) + exitLine("01"), {}},
        {"-PDGetNum: the drive list's ioctl fails", "one", none, {{"ioctl", "--opcode", PD_LIST}}, {"-PDGetNum", "-a0"},
         1, BLANK_OUT + pdCountFailed(0) + exitLine("01"), {}},
        {"-LDGetNum: the logical-drive list, status 0x0C", "one", none, {{"status", LD_LIST, "0x0c"}},
         {"-LDGetNum", "-a0"}, 1, BLANK_OUT + vdCountFailed(0) + exitLine("01"), {}},
        {"-LDGetNum: the logical-drive list, status 0x1A", "one", none, {{"status", LD_LIST, "0x1a"}},
         {"-LDGetNum", "-a0"}, 1, BLANK_OUT + vdCountFailed(0) + exitLine("01"), {}},
        // The first adapter's count fails, the second's is read: the failure is not lost.
        {"-PDGetNum -a0,1: the first adapter's list fails", "two", none, {{"status", PD_LIST, "0x1a", "--host", "2"}},
         {"-PDGetNum", "-a0,1"}, 1, LIST_OF_TWO + pdCountFailed(0) + pdCount(1, 4) + exitLine("01"), {}},
        {"-LDGetNum -aALL: the first adapter's list fails, the second still counts", "two", none,
         {{"ioctl", "--opcode", LD_LIST, "--host", "2"}}, {"-LDGetNum", "-aALL"}, 1,
         BLANK_OUT + vdCountFailed(0) + vdCount(1, 1) + exitLine("01"), {}},
        // The refresh of each adapter reads the drive list in two passes: the third send is the
        // second adapter's.
        {"-PDGetNum -a0,1: a later send, the second adapter's list", "two", none,
         {{"status", PD_LIST, "3", "--from", "3"}}, {"-PDGetNum", "-a0,1"}, 1,
         LIST_OF_TWO + pdCount(0, 4) + pdCountFailed(1) + exitLine("01"), {}},
        {"-PDGetNum -a0,1: every count read: the last count", "two", none, {}, {"-PDGetNum", "-a0,1"}, 4,
         LIST_OF_TWO + pdCount(0, 4) + pdCount(1, 4) + exitLine("04"), {}},
    });
}

// The controller check reads the OEM data only to pick the wording of firmware errors; when that
// read fails the command runs and ends as on a healthy controller: the count is the exit code,
// with no firmware description.
TEST_F(ReadFailureDispatchE2e, AReadTheCheckIgnoresLeavesNoStatus)
{
    const nlohmann::json none;
    expectRows({
        {"-PDGetNum: the OEM data, status 3", "one", none, {{"status", OEM_DATA, "3"}}, {"-PDGetNum", "-a0"}, 4,
         BLANK_OUT + pdCount(0, 4) + exitLine("04"), {}},
        {"-PDGetNum: the OEM data, status 0x1A", "one", none, {{"status", OEM_DATA, "0x1a"}}, {"-PDGetNum", "-a0"}, 4,
         BLANK_OUT + pdCount(0, 4) + exitLine("04"), {}},
        {"-LDGetNum: the OEM data's ioctl fails", "one", none, {{"ioctl", "--opcode", OEM_DATA}}, {"-LDGetNum", "-a0"},
         1, BLANK_OUT + vdCount(0, 1) + exitLine("01"), {}},
        {"-PDGetNum -a0,1: the second adapter's OEM data, a later send", "two", none,
         {{"status", OEM_DATA, "0x0b", "--from", "2"}}, {"-PDGetNum", "-a0,1"}, 4,
         LIST_OF_TWO + pdCount(0, 4) + pdCount(1, 4) + exitLine("04"), {}},
        // A failure of the command's own still ends with its read's status and description.
        {"-PDGetNum: the OEM data and then the drive list fail", "one", none,
         {{"status", OEM_DATA, "0x0b"}, {"status", PD_LIST, "0x0c"}}, {"-PDGetNum", "-a0"}, 1,
         BLANK_OUT + pdCountFailed(0) + exitLine("01"), {}},
        {"-Version -PD: the OEM data fails, a drive's information then", "one", none,
         {{"status", OEM_DATA, "3"}, {"status", PD_INFO, "0x0c", "--mailbox", DRIVE_252_3}}, {"-Version", "-PD", "-a0"},
         12, BLANK_OUT + VERSION_HEADING + versionRow(2) + driveUnreadable(0, 3) + NO_SUCH_DEVICE + exitLine("0c"), {}},
    });
}

// A list of adapters runs every adapter named and ends with the first failing adapter's result,
// its firmware status and description; -aALL stops at the first adapter that fails.
TEST_F(ReadFailureDispatchE2e, AdapterLists)
{
    const nlohmann::json none;
    expectRows({
        {"-CfgLdDel -a0,1: the first adapter's configuration, status 3", "two", none,
         {{"status", CFG_READ, "3", "--host", "2"}}, {"-CfgLdDel", "-L0", "-a0,1"}, 3,
         LIST_OF_TWO + VD_LIST_FAILED + deleted(1) + INVALID_ARGUMENTS + exitLine("03"), {change(3, LD_DELETE, "0x00010000")}},
        {"-CfgLdDel -a0,1: the first adapter's configuration, status 0x0C", "two", none,
         {{"status", CFG_READ, "0x0c", "--host", "2"}}, {"-CfgLdDel", "-L0", "-a0,1"}, 12,
         LIST_OF_TWO + VD_LIST_FAILED + deleted(1) + NO_SUCH_DEVICE + exitLine("0c"), {change(3, LD_DELETE, "0x00010000")}},
        {"-CfgLdDel -a0,1: the first adapter's configuration's ioctl fails", "two", none,
         {{"ioctl", "--opcode", CFG_READ, "--host", "2"}}, {"-CfgLdDel", "-L0", "-a0,1"}, 255,
         LIST_OF_TWO + VD_LIST_FAILED + deleted(1) + exitLine("ffff"), {change(3, LD_DELETE, "0x00010000")}},
        {"-CfgLdDel -a0,1: the second adapter's configuration, status 0x0B", "two", none,
         {{"status", CFG_READ, "0x0b", "--host", "3"}}, {"-CfgLdDel", "-L0", "-a0,1"}, 11,
         LIST_OF_TWO + deleted(0) + VD_LIST_FAILED + RESOURCES_IN_USE + exitLine("0b"), {change(2, LD_DELETE, "0x00010000")}},
        {"-CfgLdDel -a0,1: both adapters fail: the first one's status", "two", none,
         {{"status", CFG_READ, "0x1a", "--host", "2"}, {"status", CFG_READ, "0x0b", "--host", "3"}},
         {"-CfgLdDel", "-L0", "-a0,1"}, 26, LIST_OF_TWO + VD_LIST_FAILED + VD_LIST_FAILED + VD_MAXIMUM + exitLine("1a"),
         {}},
        {"-CfgLdDel -aALL: the first adapter fails, the second is not run", "two", none,
         {{"status", CFG_READ, "0x0c", "--host", "2"}}, {"-CfgLdDel", "-L0", "-aALL"}, 12,
         BLANK_OUT + VD_LIST_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"-AdpGetProp WBSupport -a0,1: the first adapter's battery status", "two", none,
         {{"status", BBU_STATUS, "0x0b", "--host", "2"}}, {"-AdpGetProp", "WBSupport", "-a0,1"}, 11,
         LIST_OF_TWO + batteryFailed(0) + writeBackPossible(1) + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"-AdpGetProp WBSupport -a0,1: a later send, the second adapter's battery status", "two", none,
         {{"ioctl", "--opcode", BBU_STATUS, "--from", "2"}}, {"-AdpGetProp", "WBSupport", "-a0,1"}, 255,
         LIST_OF_TWO + writeBackPossible(0) + batteryFailed(1) + exitLine("ffff"), {}},
        {"-Version -PD -a0,1: the first adapter's drive list", "two", none,
         {{"status", PD_LIST, "0x1a", "--host", "2"}}, {"-Version", "-PD", "-a0,1"}, 26,
         LIST_OF_TWO + VERSION_HEADING + pdListFailed(0) + VERSION_HEADING + versionRow(2) + versionRow(3) +
             versionRow(0) + versionRow(1) + VD_MAXIMUM + exitLine("1a"),
         {}},
    });
}

// -AdpGetProp WBSupport: a battery status or a configuration that cannot be read is neither
// "possible" nor "not possible".
TEST_F(ReadFailureDispatchE2e, WriteBackSupport)
{
    const nlohmann::json none;
    const Lines args = {"-AdpGetProp", "WBSupport", "-a0"};
    expectRows({
        {"the battery status, status 0x0B", "one", none, {{"status", BBU_STATUS, "0x0b"}}, args, 11,
         BLANK_OUT + batteryFailed(0) + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"the battery status, status 0x0C", "one", none, {{"status", BBU_STATUS, "0x0c"}}, args, 12,
         BLANK_OUT + batteryFailed(0) + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the battery status's ioctl fails", "one", none, {{"ioctl", "--opcode", BBU_STATUS}}, args, 255,
         BLANK_OUT + batteryFailed(0) + exitLine("ffff"), {}},
        {"the configuration, status 3", "one", none, {{"status", CFG_READ, "3"}}, args, 3,
         BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the configuration, status 0x1A", "one", none, {{"status", CFG_READ, "0x1a"}}, args, 26,
         BLANK_OUT + VD_LIST_FAILED + VD_MAXIMUM + exitLine("1a"), {}},
        {"the configuration's ioctl fails", "one", none, {{"ioctl", "--opcode", CFG_READ}}, args, 255,
         BLANK_OUT + VD_LIST_FAILED + exitLine("ffff"), {}},
        {"a virtual drive's progress, status 3: no claim that nothing is reconstructing", "one", none,
         {{"status", LD_PROGRESS, "3"}}, args, 3, BLANK_OUT + progressFailed(0) + INVALID_ARGUMENTS + exitLine("03"),
         {}},
        {"healthy", "one", none, {}, args, 0, BLANK_OUT + writeBackPossible(0) + exitLine("00"), {}},
    });
}

// -LDSetProp WB asks the same check. With -Immediate the policy is written only where the check
// passes: a read it cannot make ends the command with its status, nothing written. Without it
// the policy is written whatever the check answers (the check only says whether it takes effect
// at once): a read that failed is named, never told as "will not come into effect
// immediately", and its status ends the command, after the other adapters of a list ran.
TEST_F(ReadFailureDispatchE2e, WriteBackPolicyWhoseCheckCannotBeRead)
{
    const nlohmann::json none;
    const std::string setOn0 = "Set Write Policy to WriteBack on Adapter 0, VD 0 (target id: 0) success\n";
    const std::string setOn1 = "Set Write Policy to WriteBack on Adapter 1, VD 0 (target id: 0) success\n";
    expectRows({
        {"adapter 0's battery status 0x0C: both written, the read's status ends the list", "two", none,
         {{"status", BBU_STATUS, "0x0c", "--host", "2"}}, {"-LDSetProp", "WB", "-L0", "-a0,1"}, 12,
         LIST_OF_TWO + batteryFailed(0) + setOn0 + setOn1 + NO_SUCH_DEVICE + exitLine("0c"),
         {change(2, LD_SET_PROPERTIES, "0x00010000"), change(3, LD_SET_PROPERTIES, "0x00010000")}},
        {"adapter 1's battery status by a failed ioctl", "two", none, {{"ioctl", "--opcode", BBU_STATUS, "--host", "3"}},
         {"-LDSetProp", "WB", "-L0", "-a0,1"}, 255, LIST_OF_TWO + setOn0 + batteryFailed(1) + setOn1 + exitLine("ffff"),
         {change(2, LD_SET_PROPERTIES, "0x00010000"), change(3, LD_SET_PROPERTIES, "0x00010000")}},
        {"-Immediate, the battery status by a failed ioctl: nothing written", "one", none,
         {{"ioctl", "--opcode", BBU_STATUS}}, {"-LDSetProp", "WB", "-Immediate", "-L0", "-a0"}, 255,
         BLANK_OUT + batteryFailed(0) + exitLine("ffff"), {}},
        {"-Immediate, a virtual drive's progress 0x0B: nothing written", "one", none, {{"status", LD_PROGRESS, "0x0b"}},
         {"-LDSetProp", "WB", "-Immediate", "-L0", "-a0"}, 11, BLANK_OUT + progressFailed(0) + RESOURCES_IN_USE +
         exitLine("0b"), {}},
        {"healthy, both adapters", "two", none, {}, {"-LDSetProp", "WB", "-L0", "-a0,1"}, 0,
         LIST_OF_TWO + setOn0 + setOn1 + exitLine("00"),
         {change(2, LD_SET_PROPERTIES, "0x00010000"), change(3, LD_SET_PROPERTIES, "0x00010000")}},
    });
}

// -Version -PD: the rows read before a failed read stay; the read is named; the command ends
// with its status.
TEST_F(ReadFailureDispatchE2e, DriveVersions)
{
    const nlohmann::json none;
    const Lines args = {"-Version", "-PD", "-a0"};
    expectRows({
        {"the drive list, status 3", "one", none, {{"status", PD_LIST, "3"}}, args, 3,
         BLANK_OUT + VERSION_HEADING + pdListFailed(0) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the drive list's ioctl fails", "one", none, {{"ioctl", "--opcode", PD_LIST}}, args, 255,
         BLANK_OUT + VERSION_HEADING + pdListFailed(0) + exitLine("ffff"), {}},
        // Without the configuration the configured drives would be listed in another order.
        {"the configuration, status 0x0B", "one", none, {{"status", CFG_READ, "0x0b"}}, args, 11,
         BLANK_OUT + VERSION_HEADING + DISK_GROUPS_FAILED + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"the first drive's information, status 0x0C", "one", none,
         {{"status", PD_INFO, "0x0c", "--mailbox", DRIVE_252_2}}, args, 12,
         BLANK_OUT + VERSION_HEADING + driveUnreadable(0, 2) + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the third drive's information, status 0x1A", "one", none,
         {{"status", PD_INFO, "0x1a", "--mailbox", DRIVE_252_0}}, args, 26,
         BLANK_OUT + VERSION_HEADING + versionRow(2) + versionRow(3) + driveUnreadable(0, 0) + VD_MAXIMUM + exitLine("1a"),
         {}},
        {"the second drive's information's ioctl fails", "one", none,
         {{"ioctl", "--opcode", PD_INFO, "--mailbox", DRIVE_252_3}}, args, 255,
         BLANK_OUT + VERSION_HEADING + versionRow(2) + driveUnreadable(0, 3) + exitLine("ffff"), {}},
        {"healthy", "one", none, {}, args, 0,
         BLANK_OUT + VERSION_HEADING + versionRow(2) + versionRow(3) + versionRow(0) + versionRow(1) + exitLine("00"),
         {}},
    });
}

const std::string ADAPTER_INFO_FAILED = "Adapter #0: Failed to Perform get adapter info Operation.\n";
const std::string OEM_DATA_FAILED = "Adapter #0: Failed to Perform get OEM data Operation.\n";

// What -AdpBbuCmd shows of the battery of preset "one" after its status: the charge time, the
// capacity, the design and the properties.
const std::string BATTERY_CHARGE_TIME = "  Battery backup charge time : 12 hours\n";
const std::string BATTERY_CAPACITY =
    "\nBBU Capacity Info for Adapter: 0\n\n"
    "  Relative State of Charge: 100 %\n  Absolute State of charge: 98 %\n  Remaining Capacity: 1200 mAh\n"
    "  Full Charge Capacity: 1215 mAh\n  Run time to empty: Battery is not being charged.  \n"
    "  Average time to empty: Battery is not being charged.  \n"
    "  Estimated Time to full recharge: Battery is not being charged.  \n  Cycle Count: 3\n"
    "Max Error = 2 %\nRemaining Capacity Alarm = 120 mAh\nRemining Time Alarm = 10 Min\n";
const std::string BATTERY_DESIGN_AND_PROPERTIES =
    "\nBBU Design Info for Adapter: 0\n\n  Date of Manufacture: 06/14, 2013\n  Design Capacity: 1215 mAh\n"
    "  Design Voltage: 3700 mV\n  Specification Info: 33\n  Serial Number: 4711\n"
    "  Pack Stat Configuration: 0x2a00\n  Manufacture Name: QUILLPOWER\n  Firmware Version   : 01.30.02\n"
    "  Device Name: QBU-L1\n  Device Chemistry: LION\n  Battery FRU: N/A\nModule Version = 01.30.02\n"
    "  Transparent Learn = 0\n  App Data = 0\n\nBBU Properties for Adapter: 0\n\n  Auto Learn Period: 28 Days\n"
    "  Next Learn time: Sat Jan  1 00:00:00 2000\n  Learn Delay Interval:0 Hours\n  Auto-Learn Mode: Enabled\n";

const std::string BATTERY_AFTER_STATUS = BATTERY_CHARGE_TIME + BATTERY_CAPACITY + BATTERY_DESIGN_AND_PROPERTIES;

// The battery's state needs the controller information's battery-backup flag (its third read,
// after the two refreshes): unread, the state is not "Missing" but the read is named; the
// combined display goes on with what it can read and ends with that read's status.
TEST_F(ReadFailureDispatchE2e, BatteryStateWithoutTheBatteryBackupFlag)
{
    const nlohmann::json none;
    expectRows({
        {"combined display: the controller information, 0x03 from its third send", "one", none,
         {{"status", CONTROLLER_INFO, "3", "--from", "3"}}, {"-AdpBbuCmd", "-a0"}, 3,
         BLANK_OUT + ADAPTER_INFO_FAILED + BATTERY_AFTER_STATUS + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"combined display: the controller information's ioctl fails from its third send", "one", none,
         {{"ioctl", "--opcode", CONTROLLER_INFO, "--from", "3"}}, {"-AdpBbuCmd", "-a0"}, 255,
         BLANK_OUT + ADAPTER_INFO_FAILED + BATTERY_AFTER_STATUS + exitLine("ffff"), {}},
        {"status display: the controller information, 0x0C from its third send", "one", none,
         {{"status", CONTROLLER_INFO, "0x0c", "--from", "3"}}, {"-AdpBbuCmd", "-GetBbuStatus", "-a0"}, 12,
         BLANK_OUT + ADAPTER_INFO_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
    });
}

// The key commands pick their dialect by the OEM id: an OEM data read that fails picks none.
// The command names the read and ends with its status; no key is made, changed or destroyed.
TEST_F(ReadFailureDispatchE2e, KeyCommandsWithoutTheOemId)
{
    const nlohmann::json none;
    const nlohmann::json oem2KeyHeld = {{"mfcOemData", {{"oemId", 2}}},
                                        {"info", {{"securityState", "0x42"}}},
                                        {"securityKeys", {{"key", "Pa55-phrase"}}}};
    const nlohmann::json keyHeld = {{"info", {{"securityState", "0x42"}}},
                                    {"securityKeys", {{"key", "Tr0ub4dor+3"}, {"keyId", "k1"}}}};
    const Lines deleteKey = {"-DeleteSecurityKey", "-Force", "-a0"};
    // With the OEM data unread at the controller check too, firmware errors take the standard
    // wording; read there and failing later, OEM 2's.
    expectRows({
        // 0x02 is no failure of the read: the controller has no OEM data, so it is of no OEM and
        // takes the key dialect, which refuses the delete word before anything is sent.
        {"delete on OEM 2: the OEM data answers invalid command", "one", oem2KeyHeld, {{"status", OEM_DATA, "0x02"}},
         deleteKey, 1, BLANK_OUT + "Invalid input\n" + exitLine("01"), {}},
        {"delete on OEM 2: the OEM data, 0x0B from its second send", "one", oem2KeyHeld,
         {{"status", OEM_DATA, "0x0b", "--from", "2"}}, deleteKey, 11,
         BLANK_OUT + OEM_DATA_FAILED + fwError(" The requested command cannot be completed, as specified resources "
                                               "are already in use.") + exitLine("0b"),
         {}},
        {"delete on OEM 2: the OEM data's ioctl fails", "one", oem2KeyHeld, {{"ioctl", "--opcode", OEM_DATA}},
         deleteKey, 255, BLANK_OUT + OEM_DATA_FAILED + exitLine("ffff"), {}},
        // Once taken for the ordinary dialect, this destroyed the key.
        {"destroy: the OEM data, 0x03", "one", keyHeld, {{"status", OEM_DATA, "3"}},
         {"-DestroySecurityKey", "-Force", "-a0"}, 3, BLANK_OUT + OEM_DATA_FAILED + INVALID_ARGUMENTS + exitLine("03"),
         {}},
        {"change on OEM 2: the OEM data, 0x1A from its second send", "one", oem2KeyHeld,
         {{"status", OEM_DATA, "0x1a", "--from", "2"}},
         {"-ChangeSecurityKey", "-OldPassphrase", "Pa55-phrase", "-Passphrase", "N3w.Phrase-9", "-a0"}, 26,
         BLANK_OUT + OEM_DATA_FAILED + fwError(" Requested command cannot be completed as maximum supported virtual "
                                               "drives are already configured.") + exitLine("1a"),
         {}},
        // A configuration's encryption word belongs to one OEM or the others: unread, nothing is
        // made. Without such a word the encryption check passes over the OEM, but the plan's
        // defaults (the drive cache, the write policy) follow it: their read of the same data
        // fails next, is named as the plan's defaults, and nothing is made either.
        {"-CfgLdAdd -FDE: the OEM data, 0x0B from its second send", "configs", none,
         {{"status", OEM_DATA, "0x0b", "--from", "2"}}, {"-CfgLdAdd", "-r0[252:2]", "-FDE", "-a0"}, 11,
         BLANK_OUT + OEM_DATA_FAILED + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"-CfgLdAdd without an encryption word: the OEM data, 0x0B from its second send", "configs", none,
         {{"status", OEM_DATA, "0x0b", "--from", "2"}}, {"-CfgLdAdd", "-r0[252:2]", "-a0"}, 11,
         BLANK_OUT + "Adapter #0: Failed to Perform get VD defaults Operation.\n" +
             "\nAdapter 0: Configure Adapter Failed\n" + RESOURCES_IN_USE + exitLine("0b"),
         {}},
        {"-CfgForeign -Scan: the OEM data, 0x0C from its second send", "one", none,
         {{"status", OEM_DATA, "0x0c", "--from", "2"}}, {"-CfgForeign", "-Scan", "-a0"}, 12,
         BLANK_OUT + OEM_DATA_FAILED + NO_SUCH_DEVICE + exitLine("0c"), {}},
    });
}

}  // namespace

const std::string PR_HEADER = "Adapter 0: Patrol Read Information:\n\n";
const std::string PR_UNREAD = "Adapter #0: Failed to Perform get Patrol Read info Operation.\n";

// The patrol read's records answer its display and its stop: a failed read is never a mode
// ("Auto"), a state ("Unknown", "Stopped") or a count, and no stop is sent without the state.
TEST_F(ReadFailureDispatchE2e, PatrolReadWithoutItsRecords)
{
    const nlohmann::json none;
    const Lines info = {"-AdpPR", "-Info", "-a0"};
    const std::string modeAndDelay = "Patrol Read Mode: Auto\nPatrol Read Execution Delay: 168 hours\n";
    expectRows({
        {"the properties, status 0x0C: no mode", "one", none, {{"status", PR_PROPERTIES, "0x0c"}}, info, 12,
         BLANK_OUT + PR_HEADER + PR_UNREAD + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"the status record, 0x03 from its second send: no state", "one", none,
         {{"status", PR_STATUS, "3", "--from", "2"}}, info, 3,
         BLANK_OUT + PR_HEADER + modeAndDelay + "Number of iterations completed: 0 \n" + PR_UNREAD + INVALID_ARGUMENTS +
             exitLine("03"),
         {}},
        {"the status record's ioctl fails: no count", "one", none, {{"ioctl", "--opcode", PR_STATUS}}, info, 255,
         BLANK_OUT + PR_HEADER + modeAndDelay + PR_UNREAD + exitLine("ffff"), {}},
        {"stop: the state, status 0x1A: nothing stopped", "one", none, {{"status", PR_STATUS, "0x1a"}},
         {"-AdpPR", "-Stop", "-a0"}, 26, BLANK_OUT + PR_UNREAD + VD_MAXIMUM + exitLine("1a"), {}},
        {"stop: the state's ioctl fails: nothing stopped", "one", none, {{"ioctl", "--opcode", PR_STATUS}},
         {"-AdpPR", "-Stop", "-a0"}, 255, BLANK_OUT + PR_UNREAD + exitLine("ffff"), {}},
    });
}

// A controller without the patrol-read status (0x02, its firmware's word that it has no such
// command) shows its patrol read in an unknown state, with no run completed and no count of
// drives, and ends 0; a stop is sent, since the patrol read may be running. Any other status of
// the same read stays its failure, and nothing is stopped.
TEST_F(ReadFailureDispatchE2e, PatrolReadOfAControllerWithoutItsStatus)
{
    const Lines info = {"-AdpPR", "-Info", "-a0"};
    const Lines stop = {"-AdpPR", "-Stop", "-a0"};
    const std::string modeAndDelay = "Patrol Read Mode: Auto\nPatrol Read Execution Delay: 168 hours\n";
    const std::string unknown = BLANK_OUT + PR_HEADER + modeAndDelay +
                                "Number of iterations completed: 0 \nCurrent State: Unknown\n"
                                "Patrol Read on SSD Devices: Disabled\n" + exitLine("00");
    const std::string stopped = BLANK_OUT + "Adapter 0: Patrol Read is stopped.\n" + exitLine("00");
    const std::string stopSent = change(2, "0x01070500", "0x00000000");
    const nlohmann::json lacking = {{"lacks", {"patrolReadStatus"}}};
    expectRows({
        {"information, the status answers 0x02", "drives-host.json", nullptr, {{"status", PR_STATUS, "0x02"}}, info, 0,
         unknown, {}},
        {"information, a controller that lacks the status", "drives-host.json", lacking, {}, info, 0, unknown, {}},
        {"information, the status answers 0x03", "drives-host.json", nullptr, {{"status", PR_STATUS, "3"}}, info, 3,
         BLANK_OUT + PR_HEADER + modeAndDelay + PR_UNREAD + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"stop, the state answers 0x02: the stop is sent", "drives-host.json", nullptr, {{"status", PR_STATUS, "0x02"}},
         stop, 0, stopped, {stopSent}},
        {"stop, a controller that lacks the status: the stop is sent", "drives-host.json", lacking, {}, stop, 0,
         stopped, {stopSent}},
        {"stop, the state answers 0x03: nothing stopped", "drives-host.json", nullptr, {{"status", PR_STATUS, "3"}},
         stop, 3, BLANK_OUT + PR_UNREAD + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"stop, the state's ioctl fails: nothing stopped", "drives-host.json", nullptr,
         {{"ioctl", "--opcode", PR_STATUS}}, stop, 255, BLANK_OUT + PR_UNREAD + exitLine("ffff"), {}},
    });
}

// Suspending and resuming the patrol read need the firmware's permission, a bit of the
// controller information (its 3rd send, after the controller check and the refresh): unread,
// the permission is named, not refused, and nothing is suspended or resumed.
TEST_F(ReadFailureDispatchE2e, PatrolReadSuspendWithoutThePermission)
{
    const std::string infoFailed = "Adapter #0: Failed to Perform get adapter info Operation.\n";
    expectRows({
        {"suspend, status 0x0C", "sweep-host.json", nullptr, {{"status", CONTROLLER_INFO, "0x0c", "--from", "3"}},
         {"-AdpPR", "-Suspend", "-a0"}, 12, BLANK_OUT + infoFailed + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"resume, a failed ioctl", "sweep-host.json", nullptr, {{"ioctl", "--opcode", CONTROLLER_INFO, "--from", "3"}},
         {"-AdpPR", "-Resume", "-a0"}, 255, BLANK_OUT + infoFailed + exitLine("ffff"), {}},
        {"healthy suspend", "sweep-host.json", nullptr, {}, {"-AdpPR", "-Suspend", "-a0"}, 0,
         BLANK_OUT + "Patrol Read Suspend Successfull.\n" + exitLine("00"), {change(2, "0x01070600", "0x00000000")}},
    });
}

// Only the firmware's refusal of the schedule's opcode says "not supported"; any other failed
// read of the schedule is named as such, with its status.
TEST_F(ReadFailureDispatchE2e, CheckScheduleThatCannotBeRead)
{
    const nlohmann::json none;
    const std::string unread = "Adapter 0: Failed to get scheduled CC information.\n";
    expectRows({
        {"information, status 0x0C", "one", none, {{"status", CC_SCHEDULE, "0x0c"}}, {"-AdpCcSched", "-Info", "-a0"},
         12, BLANK_OUT + unread + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"a mode, the read's ioctl fails: nothing written", "one", none, {{"ioctl", "--opcode", CC_SCHEDULE}},
         {"-AdpCcSched", "-ModeConc", "-a0"}, 255, BLANK_OUT + unread + exitLine("ffff"), {}},
    });
}

// -ScheduleLearn refuses a transparent-learn capacitor module by the battery's type: unread,
// the type is not 0 (which would let the schedule be written) but named, and nothing is written.
TEST_F(ReadFailureDispatchE2e, LearnScheduleWithoutTheBatteryType)
{
    const nlohmann::json transparent6 = {{"info", {{"spareFeatures", "0x80"}}},
                                         {"battery", {{"status", {{"type", 6}}}, {"design", {{"transparentLearn", 1}}}}}};
    const std::string unread = "Adapter 0: Get BBU Status Info Failed.\n";
    expectRows({
        {"disable, the type's read 0x0C (the status record's second send)", "one", transparent6,
         {{"status", BBU_STATUS, "0x0c", "--from", "2"}}, {"-AdpBbuCmd", "-ScheduleLearn", "-Dsbl", "-a0"}, 12,
         BLANK_OUT + unread + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"a start time, the type's read 0x03 (the second send)", "one", transparent6,
         {{"status", BBU_STATUS, "3", "--from", "2"}}, {"-AdpBbuCmd", "-ScheduleLearn", "-STARTTIME", "MON", "22", "-a0"},
         3, BLANK_OUT + unread + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}

// The status display of preset "one"'s battery.
const std::string BATTERY_STATUS =
    "BBU status for Adapter: 0\n\nBatteryType: QBU-Li100\nVoltage: 4050 mV\nCurrent: 0 mA\nTemperature: 30 C\n"
    "Battery State: Optimal\nBBU Firmware Status:\n\n  Charging Status              : None\n  Voltage                                 : OK\n"
    "  Temperature                             : OK\n  Learn Cycle Requested\t                  : No\n"
    "  Learn Cycle Active                      : No\n  Learn Cycle Status                      : OK\n"
    "  Learn Cycle Timeout                     : No\n  I2c Errors Detected                     : No\n"
    "  Battery Pack Missing                    : No\n  Battery Replacement required            : No\n"
    "  Remaining Capacity Low                  : No\n  Periodic Learn Required                 : No\n"
    "  Transparent Learn                       : No\n  No space to cache offload               : No\n"
    "  Pack is about to fail & should be replaced : No\n  Module microcode update required        : No\n"
    "\n\nGasGuageStatus:\n  Fully Discharged        : No\n  Fully Charged           : Yes\n  Discharging             : No\n"
    "  Initialized             : Yes\n  Remaining Time Alarm    : No\n  Remaining Capacity Alarm: No\n"
    "  Discharge Terminated    : No\n  Over Temperature        : No\n  Charging Terminated     : No\n"
    "  Over Charged            : No\n  Relative State of Charge: 100 %\n  Charger System State: 0\n"
    "  Charger System Ctrl: 0\n  Charging current: 0 mA\n  Absolute state of charge: 98 %\n  Max Error: 2 %\n";

// The combined display leaves the capacity out for a capacitor module only, by the battery's
// type (its first status read): unread, the type is not 0, the capacity's place names the read,
// the display goes on and ends with that read's status.
TEST_F(ReadFailureDispatchE2e, CombinedBatteryDisplayWithoutTheType)
{
    const nlohmann::json none;
    const std::string unread = "Adapter 0: Get BBU Status Info Failed.\n";
    expectRows({
        {"the type's read, 0x03 once", "one", none, {{"status", BBU_STATUS, "3", "--once"}}, {"-AdpBbuCmd", "-a0"}, 3,
         BLANK_OUT + BATTERY_STATUS + BATTERY_CHARGE_TIME + unread + BATTERY_DESIGN_AND_PROPERTIES + INVALID_ARGUMENTS +
             exitLine("03"),
         {}},
        {"the type's read's ioctl fails once", "one", none, {{"ioctl", "--opcode", BBU_STATUS, "--once"}},
         {"-AdpBbuCmd", "-a0"}, 255,
         BLANK_OUT + BATTERY_STATUS + BATTERY_CHARGE_TIME + unread + BATTERY_DESIGN_AND_PROPERTIES + exitLine("ffff"), {}},
        {"the status display does not need the type: as on a healthy host", "one", none,
         {{"status", BBU_STATUS, "0x0c", "--once"}}, {"-AdpBbuCmd", "-GetBbuStatus", "-a0"}, 0,
         BLANK_OUT + BATTERY_STATUS + exitLine("00"), {}},
    });
}

// A controller property that a capability bit of the controller information gates is never
// refused as "not supported" from a read that failed, and a property change whose properties
// cannot be read names that read; nothing is written in either case. (The 3rd controller
// information send is the command's own, after the two of the refresh and the check.)
TEST_F(ReadFailureDispatchE2e, AdapterPropertiesNameTheReadsTheyDependOn)
{
    const std::string infoFailed = "Adapter #0: Failed to Perform get adapter info Operation.\n";
    const std::string propertiesFailed = "Adapter 0: Failed to Get Adapter Properties.\n";
    const Lines powerSaving = {"-AdpGetProp", "DefaultLdPSPolicy", "-a0"};
    const Lines rebuildRate = {"-AdpSetProp", "RebuildRate", "40", "-a0"};
    const Lines perfModeSet = {"-AdpSetProp", "-PerfMode", "1", "-MaxFlushLines", "4", "-NumIOsToOrder", "8", "-a0"};
    expectRows({
        {"a gated property, the controller information 0x0C", "one", nullptr,
         {{"status", "0x01010000", "0x0c", "--from", "3"}}, powerSaving, 12,
         BLANK_OUT + infoFailed + NO_SUCH_DEVICE + exitLine("0c"), {}},
        {"a gated property, the controller information by a failed ioctl", "one", nullptr,
         {{"ioctl", "--opcode", "0x01010000", "--from", "3"}}, powerSaving, 255,
         BLANK_OUT + infoFailed + exitLine("ffff"), {}},
        {"a change, the properties 0x03", "one", nullptr, {{"status", "0x01020100", "3"}}, rebuildRate, 3,
         BLANK_OUT + propertiesFailed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"a change, the properties by a failed ioctl", "one", nullptr, {{"ioctl", "--opcode", "0x01020100"}},
         rebuildRate, 255, BLANK_OUT + propertiesFailed + exitLine("ffff"), {}},
        {"the tuning mode's change, the controller information 0x0B: not 'Fw Not Support'", "sweep-host.json",
         nullptr, {{"status", CONTROLLER_INFO, "0x0b", "--from", "3"}}, perfModeSet, 11,
         BLANK_OUT + infoFailed + RESOURCES_IN_USE + exitLine("0b"), {}},
        {"the tuning modes' values, the controller information by a failed ioctl", "sweep-host.json", nullptr,
         {{"ioctl", "--opcode", CONTROLLER_INFO, "--from", "3"}}, {"-AdpGetProp", "PerfModeValues", "-a0"}, 255,
         BLANK_OUT + infoFailed + exitLine("ffff"), {}},
        {"the tuning mode, the controller information 3", "sweep-host.json", nullptr,
         {{"status", CONTROLLER_INFO, "3", "--from", "3"}}, {"-AdpGetProp", "PerfMode", "-a0"}, 3,
         BLANK_OUT + infoFailed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the tuning mode's change, healthy", "sweep-host.json", nullptr, {}, perfModeSet, 0,
         BLANK_OUT + "Adapter 0: Set Perf Mode :  1 Max Flush Lines :  4 , Number of Order IOs : 8 \n success.\n" +
             exitLine("00"),
         {change(2, "0x01020200", "0x00000000")}},
    });
}
