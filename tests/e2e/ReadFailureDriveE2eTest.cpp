// The drive commands when a read they depend on fails, through the real binary: the drive list
// (0x02010000), a drive's information (0x02020000), the configuration (0x04010000) or a virtual
// drive's allowed-operations word (0x030b0000), each failing always, from a later send or in its
// ioctl. A read that failed is never a drive "not found", a drive "not in appropriate state", a
// drive outside every disk group, an empty drive block or a refusal: the command prints the line
// naming the read, sends nothing more that acts on a drive, and ends with the read's status
// (0xffff, exit status 255, for a failed ioctl). A walk keeps what it did before the failure. A
// drive missing from a drive list that WAS read is still "not found".
//
// Each row gives the console output, the exit status, and the commands that reached the
// controller: those that change it, and the reads that follow only a drive found (the key id).
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const char* const KEY_ID = "0x01150301";

// Virtual drive 1 of the erase host with its secure erase running.
const nlohmann::json ERASE_RUNNING_ON_VD1 = nlohmann::json::parse(R"({"lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "sizeBlocks": 1952448512, "drives": [8, 9],
     "spans": [{"array": 0}], "encryption": 1},
    {"targetId": 1, "raidLevel": 1, "drivesPerSpan": 2, "sizeBlocks": 1952448512, "drives": [13, 15],
     "spans": [{"array": 1}], "progress": [{"operation": "secureErase", "progress": 1000}]}]})");

class ReadFailureDriveE2e : public ReadFailureE2e {};

TEST_F(ReadFailureDriveE2e, AFailedReadIsNeitherAbsenceNorARefusal)
{
    const Lines listFails = {"status", "0x02010000", "3"};
    const Lines infoFails = {"status", "0x02020000", "3"};
    const std::string failed = INVALID_ARGUMENTS + exitLine("03");
    expectRows({
        {"a display of a drive whose information cannot be read", "configs", nullptr, {infoFails},
         {"-pdInfo", "-PhysDrv[252:0]", "-a0"}, 3, BLANK_OUT + driveUnreadable(0, 0) + failed, {}},
        {"a drive's place: the configuration", "configs", nullptr, {{"status", "0x04010000", "3"}},
         {"-pdInfo", "-PhysDrv[252:0]", "-a0"}, 3, BLANK_OUT + "Failed to get Disk Group list\n" + failed, {}},
        {"the drive list display: no empty block for a drive that cannot be read; each one is named", "configs",
         nullptr, {infoFails}, {"-PDList", "-a0"}, 3,
         BLANK_OUT + "Adapter #0\n\n" + driveUnreadable(0, 2) + driveUnreadable(0, 3) + driveUnreadable(0, 4) +
             driveUnreadable(0, 5) + driveUnreadable(0, 6) + driveUnreadable(0, 0) + driveUnreadable(0, 1) + failed,
         {}},
        {"the drive list's ioctl fails", "configs", nullptr, {{"ioctl", "--opcode", "0x02010000"}},
         {"-PdLocate", "-start", "-PhysDrv[252:2]", "-a0"}, 255, BLANK_OUT + driveUnreadable(0, 2) + exitLine("ffff"),
         {}},
        {"a state change keeps the drive changed before the one that cannot be read", "configs", nullptr,
         {{"status", "0x02020000", "3", "--from", "4"}}, {"-PDMakeJBOD", "-PhysDrv[252:2,252:3]", "-a0"}, 3,
         BLANK_OUT + "Adapter: 0: EnclId-252 SlotId-2 state changed to JBOD.\n" + driveUnreadable(0, 3) +
             failed,
         {change(2, "0x02030100", "0x0001000a")}},
        {"the drive list from its second send: removal", "configs", nullptr,
         {{"status", "0x02010000", "3", "--from", "2"}}, {"-PdPrpRmv", "-PhysDrv[252:2]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 2) + failed, {}},
        {"a copyback's destination cannot be read", "configs", nullptr, {{"status", "0x02020000", "3", "--from", "3"}},
         {"-PDCpyBk", "-Start", "-PhysDrv[252:0,252:2]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 2) + failed, {}},
        {"drive firmware: no drive passed over as not found", "configs", nullptr, {listFails},
         {"-PdFwDownload", "-PhysDrv[252:4]", "-f", "fw.bin", "-a0"}, 3, BLANK_OUT + driveUnreadable(0, 4) + failed,
         {}},
        {"a drive's key id", "security-host.json", nullptr, {listFails}, {"-GetKeyID", "-PhysDrv[252:1]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 1) + failed, {}, {KEY_ID}},
        {"an unread state is no wrong state for a secure erase", "configs", nullptr, {infoFails},
         {"-SecureErase", "-Start", "Simple", "-PhysDrv[252:4]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 4) + failed, {}},
        {"\"?\" resolves to the enclosure of the list when no drive can be read", "configs", nullptr, {infoFails},
         {"-PDOffline", "-PhysDrv[?:1]", "-a0"}, 3, BLANK_OUT + driveUnreadable(0, 1) + failed, {}},
        {"two controllers: the second one's drive list fails", "two", nullptr,
         {{"status", "0x02010000", "3", "--host", "3"}}, {"-PDOffline", "-PhysDrv[252:1]", "-aALL"}, 3,
         BLANK_OUT + "Adapter: 0: EnclId-252 SlotId-1 state changed to OffLine.\n" + driveUnreadable(1, 1) + failed,
         {change(2, "0x02030100", "0x00010009")}},
        {"a drive absent from a drive list that was read is still not found", "configs", nullptr, {},
         {"-PDOffline", "-PhysDrv[252:7]", "-a0"}, 1,
         BLANK_OUT + "Adapter 0: Device at Enclosure - 252, Slot - 7 is not found.\n" + exitLine("01"), {}},
    });
}

// The drive blocks of -PDList and -pdInfo are built whole or not at all: a drive whose blocks
// cannot be read is named by the drive list's address in its place and the display goes on to
// the next drive, ending with the first failure's status.
TEST_F(ReadFailureDriveE2e, DriveBlocksAreWholeOrNamed)
{
    const std::vector<Shown>& d = describedDrives();
    const std::string notFound = "\nFW error description: \n The requested command cannot be completed, as the "
                                 "specified device does not exist.  \n";
    const std::string busy = "\nFW error description: \n The requested command cannot be completed, as specified "
                             "resources are already in use.  \n";
    const Lines slot2FromItsSecondSend = {"status", "0x02020000", "0x0C", "--mailbox", "0=0a00", "--from", "2"};
    expectRows({
        {"the drive list: a drive whose information fails from its second send sorts last, named",
         "drives-host.json", nullptr, {slot2FromItsSecondSend}, {"-PDList", "-a0"}, 12,
         BLANK_OUT + "Adapter #0\n\n" + driveText(d[0]) + driveText(d[1]) + driveText(d[3]) + driveText(d[4]) +
             driveText(d[5]) + driveText(d[6]) + driveUnreadable(0, 2) + notFound + exitLine("0c"),
         {}},
        {"the drive list: the ioctl fails for one drive from its second send", "drives-host.json", nullptr,
         {{"ioctl", "--opcode", "0x02020000", "--mailbox", "0=0a00", "--from", "2"}}, {"-PDList", "-a0"}, 255,
         BLANK_OUT + "Adapter #0\n\n" + driveText(d[0]) + driveText(d[1]) + driveText(d[3]) + driveText(d[4]) +
             driveText(d[5]) + driveText(d[6]) + driveUnreadable(0, 2) + exitLine("ffff"),
         {}},
        {"drive information: the first drive named cannot be read, the second is shown", "drives-host.json",
         nullptr, {{"status", "0x02020000", "0x0B", "--mailbox", "0=0800"}},
         {"-pdInfo", "-PhysDrv[252:0,252:1]", "-a0"}, 11,
         BLANK_OUT + driveUnreadable(0, 0) + driveText(d[1]) + busy + exitLine("0b"), {}},
        {"drive information: status 0x03 for the second drive named", "drives-host.json", nullptr,
         {{"status", "0x02020000", "3", "--mailbox", "0=0900"}}, {"-pdInfo", "-PhysDrv[252:0,252:1]", "-a0"}, 3,
         BLANK_OUT + driveText(d[0]) + driveUnreadable(0, 1) + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}

// A controller without the drive list's query (0x02, its firmware's word that it has no such
// command) names no JBOD drive: the list shows every other drive and ends 0. Any other status of
// the query stays the drive list's failure.
TEST_F(ReadFailureDriveE2e, TheDriveListOfAControllerWithoutItsQuery)
{
    // The drives host with its unconfigured drive (slot 6) made a JBOD drive.
    const nlohmann::json withJbod = nlohmann::json::parse(R"({"drives": [
        {"deviceId": 252, "enclosureId": 252, "slot": 0, "type": 13, "position": 1},
        {"deviceId": 14, "enclosureId": 252, "slot": 6, "state": "0x40", "temperature": 33},
        {"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18", "temperature": 30},
        {"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18", "temperature": 31},
        {"deviceId": 10, "enclosureId": 252, "slot": 2, "state": "0x18", "temperature": 30},
        {"deviceId": 11, "enclosureId": 252, "slot": 3, "state": "0x18", "temperature": 30},
        {"deviceId": 12, "enclosureId": 252, "slot": 4, "state": "0x18", "temperature": 30},
        {"deviceId": 13, "enclosureId": 252, "slot": 5, "state": "0x2", "temperature": 29}]})");
    const std::vector<Shown>& d = describedDrives();
    const std::string others = BLANK_OUT + "Adapter #0\n\n" + driveText(d[0]) + driveText(d[1]) + driveText(d[2]) +
                               driveText(d[3]) + driveText(d[4]) + driveText(d[5]);
    const std::string listUnread = BLANK_OUT + "Adapter #0: Failed to Perform get PD list Operation.\n";
    const Lines query = {"status", "0x02010100", "0x02"};
    expectRows({
        {"healthy: the JBOD drive is listed", "drives-host.json", withJbod, {}, {"-PDList", "-a0"}, 0,
         others + driveText({14, 6, "JBOD", "33C (91.40 F)", "", ""}) + exitLine("00"), {}},
        {"the query answers 0x02: the list without the JBOD drive", "drives-host.json", withJbod, {query},
         {"-PDList", "-a0"}, 0, others + exitLine("00"), {}},
        {"a controller that lacks the query", "drives-host.json",
         nlohmann::json::object({{"drives", withJbod["drives"]}, {"lacks", {"driveListQuery"}}}), {},
         {"-PDList", "-a0"}, 0, others + exitLine("00"), {}},
        {"a host without JBOD drives: the whole list", "configs", nullptr, {query}, {"-PDGetNum", "-a0"}, 7,
         BLANK_OUT + " Number of Physical Drives on Adapter 0: 7\n" + exitLine("07"), {}},
        {"the query answers 0x03: the drive list's failure", "drives-host.json", withJbod,
         {{"status", "0x02010100", "3"}}, {"-PDList", "-a0"}, 3, listUnread + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the query's ioctl fails", "drives-host.json", withJbod, {{"ioctl", "--opcode", "0x02010100"}},
         {"-PDList", "-a0"}, 255, listUnread + exitLine("ffff"), {}},
    });
}

TEST_F(ReadFailureDriveE2e, TheCommandsOwnReadsOfTheFirmware)
{
    const std::string failed = INVALID_ARGUMENTS + exitLine("03");
    expectRows({
        {"missing drives: the configuration", "configs", nullptr, {{"status", "0x04010000", "3"}},
         {"-PdGetMissing", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform read configuration Operation.\n" + failed, {}},
        {"replace missing: the drive list", "configs", nullptr, {{"status", "0x02010000", "3"}},
         {"-PdReplaceMissing", "-PhysDrv[252:2]", "-Array0", "-row0", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform read PD list Operation.\n" + failed, {}},
        {"a virtual drive's erase: its allowed operations", "erase-host.json", nullptr,
         {{"status", "0x030b0000", "3"}}, {"-SecureErase", "-Start", "Simple", "-L1", "-a0"}, 3,
         BLANK_OUT + ALLOWED_OPS_UNREADABLE + failed, {}},
        {"every virtual drive: the one started before stays started", "erase-host.json", nullptr,
         {{"status", "0x030b0000", "3", "--from", "2"}}, {"-SecureErase", "-Start", "Simple", "-LALL", "-a0"}, 3,
         BLANK_OUT + "Adapter 0: Secure Erase is started on Virtual Drive 0.\n" + ALLOWED_OPS_UNREADABLE + failed,
         {change(2, "0x03130100", "0x00010000")}},
        {"a stop: its allowed operations", "erase-host.json", ERASE_RUNNING_ON_VD1,
         {{"ioctl", "--opcode", "0x030b0000"}}, {"-SecureErase", "-Stop", "-L1", "-a0"}, 255,
         BLANK_OUT + ALLOWED_OPS_UNREADABLE + exitLine("ffff"), {}},
        {"drive firmware: whether the download is blocked (the controller information after the check)", "one",
         nullptr, {{"status", "0x01010000", "0x0c", "--from", "3"}},
         {"-PdFwFlash", "-PhysDrv[252:3]", "-f", "fw.bin", "-a0"}, 12,
         BLANK_OUT + "Adapter #0: Failed to Perform get adapter info Operation.\n" +
             "\nFW error description: \n The requested command cannot be completed, as the specified device does not "
             "exist.  \n" + exitLine("0c"),
         {}},
        {"drive firmware: the same read's ioctl fails", "one", nullptr,
         {{"ioctl", "--opcode", "0x01010000", "--from", "3"}}, {"-PdFwDownload", "-PhysDrv[252:2]", "-f", "fw.bin", "-a0"},
         255, BLANK_OUT + "Adapter #0: Failed to Perform get adapter info Operation.\n" + exitLine("ffff"), {}},
    });
}

}  // namespace
