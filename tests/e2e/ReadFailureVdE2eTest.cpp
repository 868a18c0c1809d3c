// The commands on named virtual drives, and the controller commands that name virtual drives,
// when a read they depend on fails: the configuration (0x04010000), the drive list (0x02010000),
// a logical drive's information (0x03020000) or its allowed operations (0x030b0000). Unknown is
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
        {"the layout: the first drive's information cannot be read", HOST, nullptr, {{"status", LD_INFO, "3"}},
         {"-LdPdInfo", "-a0"}, 3,
         BLANK_OUT + "Adapter #0\n\nNumber of Virtual Disks: 2\n" + vdDataUnreadable(0, 0) + failed,
         {change(2, LD_INFO, "0x00000000", "0x03")}, {LD_INFO}},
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
