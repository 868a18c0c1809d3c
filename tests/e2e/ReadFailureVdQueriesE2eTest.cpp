// The virtual-drive commands whose answer is one read of the drive (its allowed-operations word,
// its information) and the walks over virtual drives, with that read failing with statuses other
// than 3, a failed ioctl, or from a later send. A read that fails is never an answer: not "no
// mirror", not a deletion without the operating-system step. A walk goes on past a drive whose
// own record failed and ends with the first failure's status; a failed read of what the whole
// walk depends on (the logical-drive count, the configuration) stops it.
//
// The host is tests/e2e/data/drives-host.json: virtual drives 0 (RAID 1) and 2 (RAID 5), the
// controller reporting mirrors and allowed-operations words, each drive's word allowing a
// consistency check (bit 2) and having a mirror (bit 16).
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {


const char* const HOST = "drives-host.json";
const char* const CC_START = "0x03050100";
const char* const MIRROR_JOIN = "0x03110300";

const std::string IN_USE =
    "\nFW error description: \n The requested command cannot be completed, as specified resources are already in "
    "use.  \n";
const std::string NO_DEVICE =
    "\nFW error description: \n The requested command cannot be completed, as the specified device does not "
    "exist.  \n";
const std::string NO_ROOM = "\nFW error description: \n Requested command cannot be completed as maximum supported "
                            "virtual disks are already configured.  \n";

class ReadFailureVdQueriesE2e : public ReadFailureE2e {};

// The controller reporting mirrors and allowed-operations words, the description's drives with
// their words set (a merge patch replaces arrays: the whole list goes in).
nlohmann::json withWords()
{
    nlohmann::json description =
        nlohmann::json::parse(readFile(std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + HOST));
    nlohmann::json lds = description["controllers"][0]["lds"];
    for (nlohmann::json& ld : lds)
        ld["allowedOperations"] = "0x00010004";
    return {{"info", {{"ldFeatures", "0x40"}, {"reportingFeatures", "0x40"}}}, {"lds", lds}};
}

}  // namespace

// -LDJoinMirror and -LDViewMirror: a word that cannot be read is not "VD does not have mirror".
TEST_F(ReadFailureVdQueriesE2e, MirrorCommandsNameTheAllowedOperationsRead)
{
    const nlohmann::json words = withWords();
    expectRows({
        {"the first drive's word fails with 0x1A: drive 2 is joined, the run ends with 0x1A", HOST, words,
         {{"status", "0x030b0000", "0x1a", "--mailbox", "0=00"}}, {"-LDJoinMirror", "-DataSrc", "0", "-LALL", "-a0"},
         26, BLANK_OUT + ALLOWED_OPS_UNREADABLE + NO_ROOM + exitLine("1a"), {change(2, MIRROR_JOIN, "0x00010002")}},
        {"the word fails from its second read with 0x0C: drive 0 stays joined", HOST, words,
         {{"status", "0x030b0000", "0x0c", "--from", "2"}}, {"-LDJoinMirror", "-DataSrc", "0", "-LALL", "-a0"}, 12,
         BLANK_OUT + ALLOWED_OPS_UNREADABLE + NO_DEVICE + exitLine("0c"), {change(2, MIRROR_JOIN, "0x00010000")}},
        {"the view: the word's ioctl fails", HOST, words, {{"ioctl", "--opcode", "0x030b0000"}},
         {"-LDViewMirror", "-L0", "-a0"}, 255, BLANK_OUT + ALLOWED_OPS_UNREADABLE + exitLine("ffff"), {}},
        {"a word that was read and has no mirror keeps its answer", HOST,
         {{"info", {{"ldFeatures", "0x40"}, {"reportingFeatures", "0x40"}}}}, {},
         {"-LDJoinMirror", "-DataSrc", "0", "-L0", "-a0"}, 1, BLANK_OUT + "VD does not have mirror" + exitLine("01"),
         {}},
    });
}

// -CfgLdDel: the operating-system step reads the drive's information again; when that read
// fails, the drive is not deleted (its disk would stay in the system) and the walk ends.
TEST_F(ReadFailureVdQueriesE2e, DeletionKeepsADriveWhoseDiskCannotBeTold)
{
    const nlohmann::json none = nullptr;
    expectRows({
        {"the information's second send fails: nothing deleted", HOST, none,
         {{"status", "0x03020000", "3", "--from", "2"}}, {"-CfgLdDel", "-L0", "-a0"}, 3,
         BLANK_OUT + vdDataUnreadable(0, 0) + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"with 0x0B on the first of two drives: neither is deleted", HOST, none,
         {{"status", "0x03020000", "0x0b", "--from", "2"}}, {"-CfgLdDel", "-L0,2", "-a0"}, 11,
         "," + BLANK_OUT + vdDataUnreadable(0, 0) + IN_USE + exitLine("0b"), {}},
        {"the information's ioctl fails", HOST, none, {{"ioctl", "--opcode", "0x03020000"}},
         {"-CfgLdDel", "-L2", "-a0"}, 255, BLANK_OUT + vdDataUnreadable(0, 2) + exitLine("ffff"), {}},
    });
}

// The walk: past a drive whose own record failed it goes on; without the count or the
// configuration it stops.
TEST_F(ReadFailureVdQueriesE2e, AWalkGoesOnPastADriveAndStopsWithoutTheList)
{
    const nlohmann::json words = withWords();
    const std::string drive2Shown =
        "Virtual Drive: 2 (Target Id: 2)\nName                :parity\n"
        "RAID Level          : Primary-5, Secondary-0, RAID Level Qualifier-3\nSize                : 1.818 TB\n"
        "Sector Size         : 512\nParity Size         : 931.0 GB\nState               : Optimal\n"
        "Strip Size          : 64 KB\nNumber Of Drives    : 3\nSpan Depth          : 1\n"
        "Default Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
        "Current Cache Policy: WriteBack, ReadAhead, Direct, No Write Cache if Bad BBU\n"
        "Default Access Policy: Read/Write\nCurrent Access Policy: Read/Write\n"
        "Disk Cache Policy   : Disk's Default\nEncryption Type     : None\nIs VD Cached: No\n\n\n";
    expectRows({
        {"the first drive's word fails with 0x0C: drive 2 is started, the run ends with 0x0C", HOST, words,
         {{"status", "0x030b0000", "0x0c", "--mailbox", "0=00"}}, {"-LDCC", "-Start", "-LALL", "-a0"}, 12,
         BLANK_OUT + "Fail to Get VD Allowed operation. VD = 0 \n" +
             "Start Check Consistency on Virtual Drive 2 (target id: 2) Success.\n" + NO_DEVICE + exitLine("0c"),
         {change(2, CC_START, "0x00010002")}},
        {"the first drive's information fails with 0x0B: drive 2 is shown", HOST, nullptr,
         {{"status", "0x03020000", "0x0b", "--mailbox", "0=00"}}, {"-LDInfo", "-LALL", "-a0"}, 11,
         BLANK_OUT + "\nAdapter 0 -- Virtual Drive Information:\n" + vdDataUnreadable(0, 0) + drive2Shown + IN_USE +
             exitLine("0b"),
         {}},
        {"the logical-drive count fails with 0x0C: nothing started", HOST, words,
         {{"status", "0x03010000", "0x0c"}}, {"-LDCC", "-Start", "-LALL", "-a0"}, 12,
         BLANK_OUT + "Adapter #0: Failed to Perform LD Operation.\n" + NO_DEVICE + exitLine("0c"), {}},
        {"the configuration fails with 0x1A: no bad blocks cleared", HOST, nullptr,
         {{"status", "0x04010000", "0x1a"}}, {"-LDBBMClr", "-LALL", "-a0"}, 26,
         BLANK_OUT + VD_LIST_FAILED + NO_ROOM + exitLine("1a"), {}},
    });
}
