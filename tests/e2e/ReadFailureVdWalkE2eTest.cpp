// The walks over virtual drives that change them (-CfgLdDel, -CfgTidewellDel, -LDCC, -LDInit,
// -LDBI, the SSD-cache commands) and the progress displays, with one firmware read failing:
// the configuration, the logical-drive list, the drive list, a drive's or a logical drive's
// information, the allowed-operations word, the progress, the SSD cache's association list.
// A read that fails is never an answer: the run prints the line that names it, sends nothing
// that changes the controller after it, and ends with its status; the drives a walk changed
// before it stay changed. Absence found by a read that succeeded keeps its message and result.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const char* const CFG_READ = "0x04010000";
const char* const PD_LIST = "0x02010000";
const char* const LD_LIST = "0x03010000";
const char* const LD_INFO = "0x03020000";
const char* const ALLOWED_OPS = "0x030b0000";
const char* const LD_PROGRESS = "0x03080000";
const char* const ASSOCIATIONS = "0x03100200";
const char* const INFO = "0x01010000";

// The firmware's descriptions of statuses 0x01, 0x0B and 0x0C.
std::string described(const char* text)
{
    return "\nFW error description: \n " + std::string(text) + "  \n";
}
const std::string NOT_SUPPORTED = described("The requested command is not supported at this time.");
const std::string IN_USE =
    described("The requested command cannot be completed, as specified resources are already in use.");
const std::string NO_DEVICE =
    described("The requested command cannot be completed, as the specified device does not exist.");

// The changes the walks send before a failure: deletes and consistency-check starts.
const char* const LD_DELETE = "0x03090000";
const char* const CC_START = "0x03050100";

std::string deleted(int adapter, int target)
{
    return "Adapter " + std::to_string(adapter) + ": Deleted Virtual Drive-" + std::to_string(target) + "(target id-" +
           std::to_string(target) + ")\n";
}

std::string ccStarted(int target)
{
    return "Start Check Consistency on Virtual Drive " + std::to_string(target) + " (target id: " +
           std::to_string(target) + ") Success.\n";
}

// Two mirrors, virtual drives 0 (drives 8, 9) and 1 (10, 11).
#define TWO_MIRRORS_DRIVES                                                                      \
    R"("enclosures": [{"deviceId": 252, "slots": 8}], "spares": [],)"                           \
    R"("drives": [{"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18"},)"            \
    R"({"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18"},)"                       \
    R"({"deviceId": 10, "enclosureId": 252, "slot": 2, "state": "0x18"},)"                      \
    R"({"deviceId": 11, "enclosureId": 252, "slot": 3, "state": "0x18"}],)"                     \
    R"("arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10, 11]}],)"
#define MIRROR_1 R"({"targetId": 1, "raidLevel": 1, "drivesPerSpan": 2, "drives": [10, 11], "spans": [{"array": 1}]})"

const nlohmann::json TWO_MIRRORS = nlohmann::json::parse("{" TWO_MIRRORS_DRIVES R"("lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}]}, )" MIRROR_1 "]}");
// The same where the controller reports each drive's allowed operations.
const nlohmann::json ALLOWED_WORDS = nlohmann::json::parse("{" R"("info": {"reportingFeatures": "0x40"},)"
    TWO_MIRRORS_DRIVES R"("lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}]}, )" MIRROR_1 "]}");
// The same with a consistency check running on virtual drive 0.
const nlohmann::json CHECKING_0 = nlohmann::json::parse("{" TWO_MIRRORS_DRIVES R"("lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}],
     "progress": [{"operation": "consistencyCheck", "progress": 60000, "elapsed": 30}]}, )" MIRROR_1 "]}");

// Two mirrors, each with a consistency check running, on a controller that allows background
// operations to be suspended and reports each drive's allowed operations.
const nlohmann::json CHECKING_BOTH =
    nlohmann::json::parse("{" R"("info": {"piFeatures": "0x80", "reportingFeatures": "0x40"},)" TWO_MIRRORS_DRIVES R"("lds": [
    {"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}],
     "progress": [{"operation": "consistencyCheck", "progress": 60000, "elapsed": 30}]},
    {"targetId": 1, "raidLevel": 1, "drivesPerSpan": 2, "drives": [10, 11], "spans": [{"array": 1}],
     "progress": [{"operation": "consistencyCheck", "progress": 30000, "elapsed": 30}]}]})");
const char* const BG_SUSPEND = "0x03120200";

// Two solid-state drives, free, and room for one SSD cache.
#define SSD_DRIVES                                                                              \
    R"("enclosures": [{"deviceId": 252, "slots": 8}], "spares": [],)"                           \
    R"("drives": [{"deviceId": 8, "enclosureId": 252, "slot": 0, "state": "0x18"},)"            \
    R"({"deviceId": 9, "enclosureId": 252, "slot": 1, "state": "0x18"},)"                       \
    R"({"deviceId": 10, "enclosureId": 252, "slot": 2, "state": "0x18"},)"                      \
    R"({"deviceId": 14, "enclosureId": 252, "slot": 6, "media": "SSD"},)"                       \
    R"({"deviceId": 15, "enclosureId": 252, "slot": 7, "media": "SSD"}],)"
const nlohmann::json NO_CACHE_YET = nlohmann::json::parse("{" R"("info": {"maxSscSizeGB": 1, "sscFeatures": "0x01"},)"
    SSD_DRIVES R"(
    "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10]}],
    "lds": [{"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}]},
            {"targetId": 1, "drives": [10], "spans": [{"array": 1}]}]})");
// The SSD cache 2 serves virtual drive 0.
const nlohmann::json CACHE_SERVES_0 =
    nlohmann::json::parse("{" R"("info": {"maxSscSizeGB": 2, "sscSizeGB": 1, "sscFeatures": "0x01"},)"
    SSD_DRIVES R"(
    "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10]}, {"ref": 2, "drives": [14, 15]}],
    "lds": [{"targetId": 0, "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9], "spans": [{"array": 0}],
             "cacheAssociation": 1},
            {"targetId": 1, "drives": [10], "spans": [{"array": 1}]},
            {"targetId": 2, "name": "cache0", "drivesPerSpan": 2, "drives": [14, 15], "spans": [{"array": 2}],
             "sscCache": 1}]})");

class ReadFailureVdWalkE2e : public ReadFailureE2e {};

}  // namespace

// Deleting: the configuration, the logical-drive list, a drive's information and the SSD cache's
// association list.
TEST_F(ReadFailureVdWalkE2e, Deletions)
{
    expectRows({
        {"-LALL with the configuration unreadable: nothing deleted", "one", TWO_MIRRORS, {{"status", CFG_READ, "3"}},
         {"-CfgLdDel", "-LALL", "-a0"}, 3, BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-CfgTidewellDel -LALL with the configuration unreadable: no silent success", "one", CACHE_SERVES_0,
         {{"ioctl", "--opcode", CFG_READ}}, {"-CfgTidewellDel", "-LALL", "-a0"}, 255,
         BLANK_OUT + VD_LIST_FAILED + exitLine("ffff"), {}},
        {"the logical-drive list unreadable: the count's line and its status", "one", TWO_MIRRORS,
         {{"status", LD_LIST, "3"}}, {"-CfgLdDel", "-L1", "-a0"}, 3,
         BLANK_OUT + "Failed to get VD count on adapter 0.\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"drive 1's information unreadable: drive 0 stays deleted, no snapshot is claimed for 1", "one", TWO_MIRRORS,
         {{"status", LD_INFO, "3", "--from", "2"}}, {"-CfgLdDel", "-LALL", "-Force", "-a0"}, 3,
         BLANK_OUT + deleted(0, 0) + vdDataUnreadable(0, 1) + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, LD_DELETE, "0x00010000")}},
        {"the association list unreadable: the drive the cache may serve is not deleted", "one", CACHE_SERVES_0,
         {{"status", ASSOCIATIONS, "3"}}, {"-CfgLdDel", "-L0", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform get Tidewell association Operation.\n" + INVALID_ARGUMENTS +
             exitLine("03"),
         {}},
        // Each delete's step that takes the disk out of the operating system reads the list
        // again: when that read fails, the list is named, the drive is not deleted and the walk
        // ends.
        {"the logical-drive list failing from its second read: nothing deleted", "one", TWO_MIRRORS,
         {{"status", LD_LIST, "3", "--from", "2"}}, {"-CfgLdDel", "-LALL", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"a drive the configuration read does not hold keeps its message and result", "one", TWO_MIRRORS, {},
         {"-CfgLdDel", "-L5", "-a0"}, 0, BLANK_OUT + "Adapter 0: Virtual Drive 5 Does not Exist.\n" + exitLine("00"),
         {}},
    });
}

// -CfgLdDel: a read of the step that takes a drive's disk out of the operating system fails
// (the logical-drive list, the drive's information for its identification page, the
// controller's information): that read is named, the drive is not deleted, its disk being
// unknown, and the walk ends with the read's status; the drives deleted before it stay deleted.
TEST_F(ReadFailureVdWalkE2e, DeletionStopsWhenTheOperatingSystemStepCannotRead)
{
    const char* const CONTROLLER_INFO = "0x01010000";
    expectRows({
        {"the list's second send fails with 0x01: drive 1 is not deleted", "one", TWO_MIRRORS,
         {{"status", LD_LIST, "0x01", "--from", "2"}}, {"-CfgLdDel", "-L1", "-a0"}, 1,
         BLANK_OUT + VD_LIST_FAILED + NOT_SUPPORTED + exitLine("01"), {}},
        {"the list's third send fails with 0x0B: drive 0 stays deleted, drive 1 is not", "one", TWO_MIRRORS,
         {{"status", LD_LIST, "0x0b", "--from", "3"}}, {"-CfgLdDel", "-LALL", "-a0"}, 11,
         BLANK_OUT + deleted(0, 0) + VD_LIST_FAILED + IN_USE + exitLine("0b"),
         {change(2, LD_DELETE, "0x00010000")}},
        {"the list's ioctl fails from its second send", "one", TWO_MIRRORS,
         {{"ioctl", "--opcode", LD_LIST, "--from", "2"}}, {"-CfgLdDel", "-L0,1", "-a0"}, 255,
         ONE_COMMA_BLANK_OUT + VD_LIST_FAILED + exitLine("ffff"), {}},
        {"the identification page's read of the drive's information fails with 0x0B", "one", TWO_MIRRORS,
         {{"status", LD_INFO, "0x0b", "--from", "3"}}, {"-CfgLdDel", "-LALL", "-a0"}, 11,
         BLANK_OUT + vdDataUnreadable(0, 0) + IN_USE + exitLine("0b"), {}},
        {"the controller's information for the page (its fourth send) fails with 0x0C", "one", TWO_MIRRORS,
         {{"status", CONTROLLER_INFO, "0x0c", "--from", "4"}}, {"-CfgLdDel", "-L1", "-a0"}, 12,
         BLANK_OUT + "Adapter #0: Failed to Perform get adapter info Operation.\n" + NO_DEVICE + exitLine("0c"), {}},
    });
}

// Starting and stopping operations on every drive or a named one.
TEST_F(ReadFailureVdWalkE2e, Operations)
{
    expectRows({
        {"-LDCC -Start -LALL with the configuration unreadable: nothing started", "one", TWO_MIRRORS,
         {{"status", CFG_READ, "3"}}, {"-LDCC", "-Start", "-LALL", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-LDBI -Enbl -L0 with the configuration's ioctl failing", "one", TWO_MIRRORS,
         {{"ioctl", "--opcode", CFG_READ}}, {"-LDBI", "-Enbl", "-L0", "-a0"}, 255,
         BLANK_OUT + VD_LIST_FAILED + exitLine("ffff"), {}},
        {"-LDInit -Start -full -LALL with the logical-drive list unreadable", "one", TWO_MIRRORS,
         {{"status", LD_LIST, "3"}}, {"-LDInit", "-Start", "-full", "-LALL", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform LD Operation.\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"drive 1's allowed operations unreadable: not called impossible, not started", "one", ALLOWED_WORDS,
         {{"status", ALLOWED_OPS, "3", "--from", "2"}}, {"-LDCC", "-Start", "-LALL", "-a0"}, 3,
         BLANK_OUT + ccStarted(0) + "Fail to Get VD Allowed operation. VD = 1 \n" + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, CC_START, "0x00010000")}},
        {"drive 0's progress unreadable: the abort walk goes on and ends with the read's status", "one", CHECKING_0,
         {{"status", LD_PROGRESS, "3", "--once"}}, {"-LDCC", "-Stop", "-LALL", "-a0"}, 3,
         BLANK_OUT + " Failed to get progress data for VD 0. Failed.\n" + "Check Consistency on VD #1 is not in progress.\n" +
             INVALID_ARGUMENTS + exitLine("03"),
         {}},
        {"-LDCC -Suspend -LALL, drive 0's allowed operations 0x0C: drive 1 is suspended, the read's status ends it",
         "one", CHECKING_BOTH, {{"status", ALLOWED_OPS, "0x0c", "--once"}}, {"-LDCC", "-Suspend", "-LALL", "-a0"}, 12,
         BLANK_OUT + "Fail to Get VD Allowed operation. VD = 0 \n" + "CC/BGI Suspend operation successful on VD - 1 \n" +
             NO_DEVICE + exitLine("0c"),
         {change(2, BG_SUSPEND, "0x00010001")}},
        {"-LDBI -Suspend -LALL, every allowed-operations ioctl fails: each drive named, nothing suspended", "one",
         CHECKING_BOTH, {{"ioctl", "--opcode", ALLOWED_OPS}}, {"-LDBI", "-Suspend", "-LALL", "-a0"}, 255,
         BLANK_OUT + "Fail to Get VD Allowed operation. VD = 0 \n" + "Fail to Get VD Allowed operation. VD = 1 \n" +
             exitLine("ffff"),
         {}},
        {"-LDCC -Resume -LALL, drive 1's allowed operations 0x0B: not called unresumable", "one", CHECKING_BOTH,
         {{"status", ALLOWED_OPS, "0x0b", "--from", "2"}}, {"-LDCC", "-Resume", "-LALL", "-a0"}, 11,
         BLANK_OUT + "CC/BGI Resume not allowed operation on this VD = 0 \n" +
             "Fail to Get VD Allowed operation. VD = 1 \n" + IN_USE + exitLine("0b"),
         {}},
    });
}

// The SSD cache: its drives, the configuration and its association list.
TEST_F(ReadFailureVdWalkE2e, SsdCache)
{
    expectRows({
        {"the drive list unreadable: the drive is not called missing, no cache is made", "one", NO_CACHE_YET,
         {{"status", PD_LIST, "3"}}, {"-CfgTidewellAdd", "-r0", "-Physdrv[252:6,252:7]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 6) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the configuration unreadable: no claim that there is no SSD cache", "one", CACHE_SERVES_0,
         {{"status", CFG_READ, "3"}}, {"-Tidewell", "-assign", "-L1", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}

// The SSD-cache commands read the controller information for the controller's SSD-cache
// features, its room for caches, the permission to associate drives by hand and the size of
// the caches (the 3rd send is the first after the controller check and the refresh; the 4th the
// association step's own). Unread, none of them is "not supported", "not allowed" or "no
// cache": the read is named, nothing is deleted, made or associated, and its status ends it.
TEST_F(ReadFailureVdWalkE2e, SsdCacheWithoutTheControllerInformation)
{
    const char* const SSC_HOST = "ssc-host.json";
    const std::string infoFailed = "Adapter #0: Failed to Perform get adapter info Operation.\n";
    expectRows({
        {"-CfgTidewellDel: the SSD caching unread is not 'not supported'", SSC_HOST, nullptr,
         {{"status", INFO, "0x0c", "--from", "3"}}, {"-CfgTidewellDel", "-L4", "-a0"}, 12,
         BLANK_OUT + infoFailed + NO_DEVICE + exitLine("0c"), {}},
        {"-CfgLdDel: a drive that may be a cache is not deleted", SSC_HOST, nullptr,
         {{"ioctl", "--opcode", INFO, "--from", "3"}}, {"-CfgLdDel", "-L0", "-a0"}, 255,
         BLANK_OUT + infoFailed + exitLine("ffff"), {}},
        {"-CfgTidewellAdd: the room for caches unread", SSC_HOST, nullptr, {{"status", INFO, "3", "--from", "3"}},
         {"-CfgTidewellAdd", "-PhysDrv[252:5]", "-Name", "fast", "WT", "-a0"}, 3,
         BLANK_OUT + infoFailed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-Tidewell -assign: the permission unread is not 'not allowed'", SSC_HOST, nullptr,
         {{"status", INFO, "0x0b", "--from", "3"}}, {"-Tidewell", "-assign", "-L0", "-a0"}, 11,
         BLANK_OUT + infoFailed + IN_USE + exitLine("0b"), {}},
        {"-Tidewell -assign: the caches' size unread is not 'no Tidewell'", SSC_HOST, nullptr,
         {{"ioctl", "--opcode", INFO, "--from", "4"}}, {"-Tidewell", "-assign", "-L0", "-a0"}, 255,
         BLANK_OUT + infoFailed + exitLine("ffff"), {}},
        {"-Tidewell -remove: the caches' size unread is not 'no drive associated'", SSC_HOST, nullptr,
         {{"status", INFO, "0x0c", "--from", "4"}}, {"-Tidewell", "-remove", "-L2", "-a0"}, 12,
         BLANK_OUT + infoFailed + NO_DEVICE + exitLine("0c"), {}},
        {"healthy: the cache is deleted", SSC_HOST, nullptr, {}, {"-CfgTidewellDel", "-L4", "-a0"}, 0,
         BLANK_OUT + deleted(0, 4) + exitLine("00"), {change(2, LD_DELETE, "0x00010004")}},
    });
}

// -GetBbtEntries over named drives: a drive whose bad-block log cannot be read is passed over
// after its line, and the walk ends with the first failure's status.
TEST_F(ReadFailureVdWalkE2e, BadBlockLogsGoOnPastADrive)
{
    const char* const BBM_LOG = "0x030e0100";
    nlohmann::json withBbm = TWO_MIRRORS;
    withBbm["info"] = {{"ldFeatures", "0x02"}};
    const std::string header = "\nAdapter 0 -- Virtual Drive Information:\n";
    const std::string logFailed = "Adapter 0: Get LD BBM Log Failed.\n";
    auto row = [](const char* targetId) {
        return std::string("TargetID        Corrected Entries        UnCorrected Entries\n") + targetId +
               "               0000000000000000                       0000000000000000 \n";
    };
    const Lines watched = {BBM_LOG};
    expectRows({
        {"drive 0's log fails with 0x03: drive 1 is shown", "one", withBbm, {{"status", BBM_LOG, "3", "--once"}},
         {"-GetBbtEntries", "-L0,1", "-a0"}, 3, ONE_COMMA_BLANK_OUT + header + logFailed + row("1") +
             INVALID_ARGUMENTS + exitLine("03"),
         {change(2, BBM_LOG, "0x00010000", "0x03"), change(2, BBM_LOG, "0x00010001")}, watched},
        {"drive 0's log ioctl fails: drive 1 is shown, the ioctl's status stays", "one", withBbm,
         {{"ioctl", "--opcode", BBM_LOG, "--once"}}, {"-GetBbtEntries", "-L0,1", "-a0"}, 255,
         ONE_COMMA_BLANK_OUT + header + logFailed + row("1") + exitLine("ffff"),
         {"host=2 opcode=0x030e0100 mbox=0x00010000 ioctl=-1", change(2, BBM_LOG, "0x00010001")}, watched},
        {"every log fails with 0x0C: each drive's line, the first status", "one", withBbm,
         {{"status", BBM_LOG, "0x0c"}}, {"-GetBbtEntries", "-L1,0", "-a0"}, 12,
         ONE_COMMA_BLANK_OUT + header + "Adapter 0: TargetId is invalid.\nAdapter 0: TargetId is invalid.\n" +
             NO_DEVICE + exitLine("0c"),
         {change(2, BBM_LOG, "0x00010001", "0x0c"), change(2, BBM_LOG, "0x00010000", "0x0c")}, watched},
        {"the second drive's log fails from the second send with 0x0B", "one", withBbm,
         {{"status", BBM_LOG, "0x0b", "--from", "2"}}, {"-GetBbtEntries", "-L0,1", "-a0"}, 11,
         ONE_COMMA_BLANK_OUT + header + row("0") + logFailed + IN_USE + exitLine("0b"),
         {change(2, BBM_LOG, "0x00010000"), change(2, BBM_LOG, "0x00010001", "0x0b")}, watched},
    });
}

// -LDRecon -ProgDsply: a progress that cannot be read is not "not running": the line naming the
// read, no display, and the read's status.
TEST_F(ReadFailureVdWalkE2e, ReconstructionDisplayNamesAFailedProgressRead)
{
    const std::string failed = " Failed to get progress data for VD 0.\n";
    expectRows({
        {"the progress fails with 0x03", "one", nullptr, {{"status", LD_PROGRESS, "3", "--once"}},
         {"-LDRecon", "-ProgDsply", "-L0", "-a0"}, 3, BLANK_OUT + failed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the progress fails with 0x0C", "one", nullptr, {{"status", LD_PROGRESS, "0x0c"}},
         {"-LDRecon", "-ProgDsply", "-L0", "-a0"}, 12, BLANK_OUT + failed + NO_DEVICE + exitLine("0c"), {}},
        {"the progress's ioctl fails", "one", nullptr, {{"ioctl", "--opcode", LD_PROGRESS}},
         {"-LDRecon", "-ProgDsply", "-L0", "-a0"}, 255, BLANK_OUT + failed + exitLine("ffff"), {}},
    });
}

// The progress displays: of virtual drives, and of drives (a display of the drives' commands).
TEST_F(ReadFailureVdWalkE2e, ProgressDisplays)
{
    expectRows({
        {"virtual drives with the configuration unreadable: the line, not a silent success", "one", CHECKING_0,
         {{"status", CFG_READ, "3"}}, {"-LDCC", "-ProgDsply", "-LALL", "-a0"}, 3,
         BLANK_OUT + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"a drive with the drive list unreadable: the line, not a silent success", "one", nullptr,
         {{"status", PD_LIST, "3"}}, {"-PDRbld", "-ProgDsply", "-PhysDrv[252:0]", "-a0"}, 3,
         BLANK_OUT + driveUnreadable(0, 0) + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}

// Two controllers, the second one's read failing: adapter 0's work stays, adapter 1 says which
// read failed, and the run ends with its status.
TEST_F(ReadFailureVdWalkE2e, SecondAdapter)
{
    expectRows({
        {"-LDCC -Start -LALL -aALL, the second configuration unreadable", "two", nullptr,
         {{"status", CFG_READ, "3", "--host", "3"}}, {"-LDCC", "-Start", "-LALL", "-aALL"}, 3,
         BLANK_OUT + ccStarted(0) + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, CC_START, "0x00010000")}},
        {"-LDCC -Start -LALL -aALL, the second drive list unreadable: not needed, both started", "two", nullptr,
         {{"status", PD_LIST, "3", "--host", "3"}}, {"-LDCC", "-Start", "-LALL", "-aALL"}, 0,
         BLANK_OUT + ccStarted(0) + ccStarted(0) + exitLine("00"),
         {change(2, CC_START, "0x00010000"), change(3, CC_START, "0x00010000")}},
        {"-CfgLdDel -L0 -a0,1, the second configuration unreadable", "two", nullptr,
         {{"status", CFG_READ, "3", "--host", "3"}}, {"-CfgLdDel", "-L0", "-a0,1"}, 3,
         ONE_COMMA_BLANK_OUT + deleted(0, 0) + VD_LIST_FAILED + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, LD_DELETE, "0x00010000")}},
    });
}

// -LDViewMirror names a mirror information it cannot read, and a view whose listing stops at a
// failed read ends with that read's status, not 0. The hosts report mirrors:
// tests/e2e/data/progress-host.json, and tests/e2e/data/ssc-host.json given the mirror bit,
// whose virtual drive 4 is an SSD-caching drive. A listed drive's kind (SSD-caching or not) comes from its
// information, which the mirror's configuration does not carry: unread, it decides no title,
// and the failure is named before any line of the drive's group.
TEST_F(ReadFailureVdWalkE2e, MirrorViewNamesTheFailedRead)
{
    const char* const HOST = "progress-host.json";
    const char* const SSC_HOST = "ssc-host.json";
    const nlohmann::json mirrors = nlohmann::json::parse(R"({"info": {"ldFeatures": "0x40"}})");
    const std::string groups = "Number of DISK GROUPS: 1\n\n";
    const char* const MIRROR_VIEW = "0x03110200";
    const std::string mirrorFailed = "Adapter #0: Failed to Perform get mirror information Operation.\n";
    expectRows({
        {"the mirror information's ioctl fails", HOST, nullptr, {{"ioctl", "--opcode", MIRROR_VIEW}},
         {"-LDViewMirror", "-L0", "-a0"}, 255, BLANK_OUT + mirrorFailed + exitLine("ffff"), {}},
        {"the mirror information fails with 0x0C", HOST, nullptr, {{"status", MIRROR_VIEW, "0x0c"}},
         {"-LDViewMirror", "-L0", "-a0"}, 12, BLANK_OUT + mirrorFailed + NO_DEVICE + exitLine("0c"), {}},
        {"the listed drive's information fails with 0x0B: its line before its group's, and the status", HOST,
         nullptr, {{"status", LD_INFO, "0x0b", "--mailbox", "0=00"}}, {"-LDViewMirror", "-L0", "-a0"}, 11,
         BLANK_OUT + groups + vdDataUnreadable(0, 0) + IN_USE + exitLine("0b"),
         {change(2, LD_INFO, "0x00000000", "0x0b")}, {LD_INFO}},
        {"an SSD-caching drive whose information fails once is not listed as an ordinary group", SSC_HOST, mirrors,
         {{"status", LD_INFO, "0x03", "--nth", "1"}}, {"-LDViewMirror", "-L4", "-a0"}, 3,
         BLANK_OUT + groups + vdDataUnreadable(0, 4) + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, LD_INFO, "0x00000004", "0x03")}, {LD_INFO}},
        {"healthy: the SSD-caching drive's group, the listing ending after its block", SSC_HOST, mirrors, {},
         {"-LDViewMirror", "-L4", "-a0"}, 0,
         BLANK_OUT + groups + "TIDEWELL DISK GROUP: 0\nTidewell Virtual Drive Information:\n" +
             "Tidewell Virtual Drive: 0 (Target Id: 4)\nVirtual Drive Type\t: Tidewell \nName\t\t\t: cache\n" +
             "RAID Level\t\t: Primary-0, Secondary-0\nState\t\t        : Optimal\nSize\t\t  \t: 0 KB\n" +
             "Target Id of the Associated LDs : 2\n" +
             "Default Cache Policy\t: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n" +
             "Current Cache Policy\t: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n \n" + exitLine("00"),
         {change(2, LD_INFO, "0x00000004")}, {LD_INFO}},
    });
}

// The progress lines and displays name a progress read that fails in the first pass, and end
// with its status; the lines of the other drives stay. The host
// (tests/e2e/data/progress-host.json) rebuilds the drive in slot 1.
TEST_F(ReadFailureVdWalkE2e, ProgressReadsThatFailAreNamed)
{
    const char* const HOST = "progress-host.json";
    const char* const PD_PROGRESS = "0x02060000";
    const std::string slot1Failed =
        "Adapter #0: Failed to Perform get progress on Device(Encl-252 Slot-1) Operation.\n";
    expectRows({
        {"-PDRbld -ShowProg: the first drive's progress fails, the second drive's line follows", HOST, nullptr,
         {{"status", PD_PROGRESS, "0x0c", "--mailbox", "0=0900"}},
         {"-PDRbld", "-ShowProg", "-PhysDrv[252:1,252:0]", "-a0"}, 12,
         BLANK_OUT + slot1Failed + "Device(Encl-252 Slot-0) is not in rebuild process\n" + NO_DEVICE + exitLine("0c"),
         {}},
        {"-PDRbld -ProgDsply: the first pass's progress fails: no screen", HOST, nullptr,
         {{"status", PD_PROGRESS, "3"}}, {"-PDRbld", "-ProgDsply", "-PhysDrv[252:1]", "-a0"}, 3,
         BLANK_OUT + slot1Failed + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"-PDCpyBk -ShowProg: the progress fails with 0x0B", HOST, nullptr, {{"status", PD_PROGRESS, "0x0b"}},
         {"-PDCpyBk", "-ShowProg", "-PhysDrv[252:1]", "-a0"}, 11, BLANK_OUT + slot1Failed + IN_USE + exitLine("0b"),
         {}},
    });
}

// A progress read of the screen that fails: the line shows ERROR and no time (not what it showed before),
// and once the screen is left the line naming the read, and its status. Run without a terminal,
// as a script runs it. The host (tests/e2e/data/progress-host.json) rebuilds the drive in slot 1
// and reconstructs virtual drive 0.
TEST_F(ReadFailureVdWalkE2e, ProgressScreenNamesAFailedRefresh)
{
    struct ScreenRow {
        const char* what;
        Lines fault;
        Lines args;
        int exitStatus;
        std::string out;
    };
    const std::string pressEscape = "\n\r    Press <ESC> key to quit...\n\r";
    const std::string columns = "Percent Complete                       Time Elps\n\r";
    const std::string errorBar = "**********************ERROR***********************";
    const std::string rebuildScreen = "\n      Rebuild progress of physical drives...\n\n\r" +
                                      std::string("  Enclosure:Slot               ") + columns +
                                      "       252 :01     " + errorBar + "\n\r" + pressEscape;
    const std::string reconScreen = "  Reconstruction\n Progress of Virtual Drives...\n\n\r" +
                                    std::string("  Virtual Drive #              ") + columns +
                                    "          0         " + errorBar + "\n\r" + pressEscape;
    const std::string slot1Failed =
        "Adapter #0: Failed to Perform get progress on Device(Encl-252 Slot-1) Operation.\n";
    const std::vector<ScreenRow> rows = {
        {"-PDRbld -ProgDsply: the screen's progress read fails with 0x03",
         {"status", "0x02060000", "3", "--from", "2"}, {"-PDRbld", "-ProgDsply", "-PhysDrv[252:1]", "-a0"}, 3,
         BLANK_OUT + rebuildScreen + slot1Failed + INVALID_ARGUMENTS + exitLine("03")},
        {"-LDRecon -ProgDsply: the screen's progress read fails with 0x0C",
         {"status", LD_PROGRESS, "0x0c", "--from", "2"},
         {"-LDRecon", "-ProgDsply", "-L0", "-a0"}, 12,
         BLANK_OUT + reconScreen + " Failed to get progress data for VD 0.\n" + NO_DEVICE + exitLine("0c")},
        {"-LDRecon -ProgDsply: the screen's progress ioctl fails", {"ioctl", "--opcode", LD_PROGRESS, "--from", "2"},
         {"-LDRecon", "-ProgDsply", "-L0", "-a0"}, 255,
         BLANK_OUT + reconScreen + " Failed to get progress data for VD 0.\n" + exitLine("ffff")},
    };
    for (const ScreenRow& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dir = hostNamed("progress-host.json", nullptr, {row.fault});
        RunSpec spec;
        spec.args = row.args;
        spec.env = {{"QUILLCLI_SIM_HOST", dir}, {"TERM", "quill-no-such-terminal"}};
        const RunResult r = runProgram(spec);
        cleanup.push_back(r.workDir);
        EXPECT_EQ(r.exitCode, row.exitStatus);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(changesLogged(dir, {}), Lines{});
    }
}

// -getLdExpansionInfo and -LdExpansion: a drive of an array whose information cannot be read
// leaves the array's smallest drive unknown: that drive's line instead of its virtual drive's
// lines (no room computed without it, no array grown), and the walk goes on. The host
// (tests/e2e/data/expansion-host.json): virtual drive 1 on the drives in slots 0 and 1, 2 on
// those in slots 2 to 4, both with room to grow.
TEST_F(ReadFailureVdWalkE2e, ExpansionNamesAnUnreadableDrive)
{
    const char* const HOST = "expansion-host.json";
    const char* const PD_INFO = "0x02020000";
    expectRows({
        {"the info: the first array's drive fails with 0x0C", HOST, nullptr,
         {{"status", PD_INFO, "0x0c", "--mailbox", "0=0800"}}, {"-getLdExpansionInfo", "-LALL", "-a0"}, 12,
         BLANK_OUT + driveUnreadable(0, 0) + "\nVirtual Disk: 2 (Target Id: 2)\n" +
             "Expansion                                                     : Possible\n" +
             "Size available to grow within Array                           : 1.814 TB\n" +
             "Size available to grow within Disks that belong to the Array  : 0 KB\n" + NO_DEVICE + exitLine("0c"),
         {}},
        {"the expansion: the second array's drive fails with 0x03: only drive 1 grows", HOST, nullptr,
         {{"status", PD_INFO, "3", "--mailbox", "0=0a00"}}, {"-LdExpansion", "-p20", "-LALL", "-a0"}, 3,
         BLANK_OUT + "Expansion of Virtual Drive 1 on Adapter 0 Success.\n" + driveUnreadable(0, 2) +
             INVALID_ARGUMENTS + exitLine("03"),
         {change(2, "0x04060000", "0x00000000"), change(2, "0x03070100", "0x00010001")}},
    });
}
