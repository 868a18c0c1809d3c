// The commands that asked the model about a drive, or about the configuration a drive display
// leans on, and took a failed read for an answer: the preserved cache of a blocked virtual drive
// (discarded when the configuration could not be read), a secure erase whose allowed-operations
// word could not be read ("can not be stopped"), the boot drive whose drive information could
// not be read ("no boot drive", and at -Set "not a JBOD disk"), a dedicated spare whose array
// member could not be read. Each now prints the line that names the read, sends nothing that
// changes the controller after it and ends with the read's status (0xffff, exit status 255, for
// a failed ioctl), with statuses 0x0B, 0x0C and 0x1A, a failed ioctl and a failure from a later
// send.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const char* const CFG_READ = "0x04010000";
const char* const PD_INFO = "0x02020000";
const char* const PD_ALLOWED = "0x020a0000";

// The firmware's descriptions of the statuses the rows inject.
const std::string IN_USE =
    "\nFW error description: \n The requested command cannot be completed, as specified resources are already in use.  \n";
const std::string NO_DEVICE = "\nFW error description: \n The requested command cannot be completed, as the specified "
                              "device does not exist.  \n";
const std::string MAX_VDS_1A = "\nFW error description: \n Requested command cannot be completed as maximum "
                               "supported virtual disks are already configured.  \n";

const std::string ALLOWED_UNREADABLE = "Adapter #0: Failed to Perform get allowed operations Operation.\n";

// Virtual drive 0 of the "one" host blocked, its cache preserved.
const nlohmann::json BLOCKED_WITH_CACHE = nlohmann::json::parse(R"({"lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "sizeBlocks": 1952448512, "drives": [8, 9],
     "spans": [{"array": 0}], "preservedCache": 1, "currentAccessPolicy": 3}]})");

// Drive 10 of the "one" host (252:2) a JBOD disk and the boot drive.
const nlohmann::json BOOT_FROM_JBOD_DISK = nlohmann::json::parse(R"({"drives": [
    {"deviceId": 8, "enclosureId": 252, "state": "0x18"},
    {"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18"},
    {"deviceId": 10, "enclosureId": 252, "slot": 2, "state": "0x40"},
    {"deviceId": 11, "enclosureId": 252, "slot": 3},
    {"deviceId": 252, "enclosureId": 252, "type": "0xd"}],
    "bios": {"bootDevice": 10, "bootIsPhysical": 1}})");

// Drive 14 of the erase host (252:6) with its secure erase running.
const nlohmann::json ERASE_RUNNING_ON_SLOT6 = nlohmann::json::parse(R"({"drives": [
    {"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18", "security": "0x07"},
    {"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18", "security": "0x07"},
    {"deviceId": 10, "enclosureId": 252, "slot": 2, "security": "0x07", "flags362": "0x02"},
    {"deviceId": 11, "enclosureId": 252, "slot": 3, "security": "0x1f"},
    {"deviceId": 12, "enclosureId": 252, "slot": 4, "security": "0x07"},
    {"deviceId": 13, "enclosureId": 252, "slot": 5, "state": "0x18"},
    {"deviceId": 14, "enclosureId": 252, "slot": 6, "progress": [{"operation": "secureErase", "progress": 1000}]},
    {"deviceId": 15, "enclosureId": 252, "slot": 7, "state": "0x18"}]})");

class ReadFailureDriveQueriesE2e : public ReadFailureE2e {};

TEST_F(ReadFailureDriveQueriesE2e, AFailedReadIsNoAnswerAndChangesNothingAfterIt)
{
    const std::string cacheHeader = BLANK_OUT + "Adapter #0\n\n";
    expectRows({
        // The blocked drive's cache would be discarded if "no configuration" meant "no drive".
        {"discard: the configuration, status 0x0B", "one", BLOCKED_WITH_CACHE, {{"status", CFG_READ, "0x0b"}},
         {"-DiscardPreservedCache", "-L0", "-a0"}, 0x0b, cacheHeader + VD_LIST_FAILED + IN_USE + exitLine("0b"), {}},
        {"discard -Lall -force: the configuration's ioctl", "one", BLOCKED_WITH_CACHE,
         {{"ioctl", "--opcode", CFG_READ}}, {"-DiscardPreservedCache", "-Lall", "-force", "-a0"}, 255,
         cacheHeader + VD_LIST_FAILED + exitLine("ffff"), {}},
        // The configuration is read once, by the controller check: no later send to fail.
        {"discard -L0 -force: the configuration, status 0x1A", "one", BLOCKED_WITH_CACHE,
         {{"status", CFG_READ, "0x1a"}}, {"-DiscardPreservedCache", "-L0", "-force", "-a0"}, 0x1a,
         cacheHeader + VD_LIST_FAILED + MAX_VDS_1A + exitLine("1a"), {}},
        {"the preserved-cache list: the configuration, status 0x0C", "one", BLOCKED_WITH_CACHE,
         {{"status", CFG_READ, "0x0c"}}, {"-GetPreservedCacheList", "-a0"}, 0x0c,
         cacheHeader + VD_LIST_FAILED + NO_DEVICE + exitLine("0c"), {}},

        // An allowed-operations word that cannot be read is not "can not be stopped".
        {"erase stop: the drive's allowed operations, status 0x1A", "erase-host.json", ERASE_RUNNING_ON_SLOT6,
         {{"status", PD_ALLOWED, "0x1a"}}, {"-SecureErase", "-Stop", "-PhysDrv[252:6]", "-a0"}, 0x1a,
         BLANK_OUT + ALLOWED_UNREADABLE + MAX_VDS_1A + exitLine("1a"), {}},
        {"erase stop: the allowed-operations word's ioctl", "erase-host.json", ERASE_RUNNING_ON_SLOT6,
         {{"ioctl", "--opcode", PD_ALLOWED}}, {"-SecureErase", "-Stop", "-PhysDrv[252:6]", "-a0"}, 255,
         BLANK_OUT + ALLOWED_UNREADABLE + exitLine("ffff"), {}},

        // The boot drive whose information cannot be read is not "no boot drive".
        {"boot drive shown: its information, status 0x0B", "one", BOOT_FROM_JBOD_DISK,
         {{"status", PD_INFO, "0x0b", "--mailbox", "0=0a00"}}, {"-AdpBootDrive", "-Get", "-a0"}, 0x0b,
         BLANK_OUT + driveUnreadable(0, 2) + IN_USE + exitLine("0b"), {}},
        {"boot drive shown: its information's ioctl", "one", BOOT_FROM_JBOD_DISK,
         {{"ioctl", "--opcode", PD_INFO, "--mailbox", "0=0a00"}}, {"-AdpBootDrive", "-Get", "-a0"}, 255,
         BLANK_OUT + driveUnreadable(0, 2) + exitLine("ffff"), {}},
        // Nor is the drive that cannot be read "not a JBOD disk"; the BIOS data is not written.
        {"boot drive set: its information from its second send, status 0x0C", "one", BOOT_FROM_JBOD_DISK,
         {{"status", PD_INFO, "0x0c", "--mailbox", "0=0a00", "--from", "2"}},
         {"-AdpBootDrive", "-Set", "-PhysDrv[252:2]", "-a0"}, 0x0c,
         BLANK_OUT + driveUnreadable(0, 2) + NO_DEVICE + exitLine("0c"), {}},
        {"boot drive set: its information, status 0x1A", "one", BOOT_FROM_JBOD_DISK,
         {{"status", PD_INFO, "0x1a", "--mailbox", "0=0a00"}}, {"-AdpBootDrive", "-Set", "-PhysDrv[252:2]", "-a0"},
         0x1a, BLANK_OUT + driveUnreadable(0, 2) + MAX_VDS_1A + exitLine("1a"), {}},

        // A dedicated spare's array member whose sector size cannot be read: no spare made.
        {"dedicated spare: the array member's information, status 0x0B", "one", nullptr,
         {{"status", PD_INFO, "0x0b", "--mailbox", "0=0800"}},
         {"-PDHSP", "-Set", "-Dedicated", "-Array0", "-PhysDrv[252:3]", "-a0"}, 0x0b,
         BLANK_OUT + PD_INFO_FAILED + IN_USE + exitLine("0b"), {}},
    });
}

}  // namespace
