// The sweep's rule that a run's failure lines name the read that failed, on literal runs: the
// check must pass a run that names the read and fail one that names another read or only a
// generic line.
#include "ReadSweepReads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The healthy run that every case is judged against. It shows the drive-information heading and
// exit code 0x00, and none of its lines is a failure line.
const char* const HEALTHY = "                                     \n"
                            "Adapter 0 -- Virtual Drive Information:\n"
                            "Virtual Drive: 0 (Target Id: 0)\n"
                            "Name                :\n"
                            "\nExit Code: 0x00\n";

// One row of the naming rule: the read that failed, the run's console, the command line, and the
// verdict expected back. An empty kind together with an empty sample means the check passes the
// run.
struct NamingCase {
    const char* what;
    const char* opcode;     // the read that failed
    const char* out;        // what the run shows
    const char* kind;       // the verdict's kind; "" none
    const char* sample;     // the line at fault
    // Rows that give only four strings take this logical-drive information line. Rows for other
    // commands override it, and for several of them the verdict turns on it.
    const char* commandLine = "-LDInfo -L0 -a0";
};

// Several rows pair the same console with another opcode or command line, so the verdict is shown
// to turn on them. "Failed to Clear Configuration." passes after the adapter-info line under
// 0x01010000. The same line fails alone as a generic line, and fails under 0x02010000 as naming
// another read. The last row keeps exit code 0x03 with no failure line and expects no verdict.
const std::vector<NamingCase> CASES = {
    {"the drive's own read, named", "0x03020000",
     "                                     \n"
     "Adapter 0 -- Virtual Drive Information:\n"
     "Failed to get VD data on Adapter 0, VD 0\n"
     "\nFW error description: \n  The requested command has invalid arguments.  \n\nExit Code: 0x03\n",
     "", ""},
    {"the OEM data failed, the line names the drive's read", "0x010e8481",
     "                                     \n"
     "Adapter 0 -- Virtual Drive Information:\n"
     "Failed to get VD data on Adapter 0, VD 0\n"
     "\nExit Code: 0x03\n",
     "a failure line names another read than the one that failed", "Failed to get VD data on Adapter 0, VD 0"},
    {"the controller information named, then a consequence", "0x01010000",
     "Adapter #0: Failed to Perform get adapter info Operation.\n"
     "Adapter 0: Failed to Clear Configuration.\n"
     "\nExit Code: 0x03\n",
     "", "", "-CfgClr -a0"},
    {"a consequence alone", "0x01010000",
     "Adapter 0: Failed to Clear Configuration.\n"
     "\nExit Code: 0x03\n",
     "only a generic failure line: none names the read that failed", "Adapter 0: Failed to Clear Configuration.",
     "-CfgClr -a0"},
    {"a consequence after a read it does not follow", "0x02010000",
     "Adapter 0: Failed to Clear Configuration.\n"
     "\nExit Code: 0x03\n",
     "a failure line names another read than the one that failed", "Adapter 0: Failed to Clear Configuration.",
     "-CfgClr -a0"},
    {"a setter's outcome on another command", "0x01020100",
     "Failed to Set data on Adapter 0\n"
     "\nExit Code: 0x03\n",
     "a failure line names another read than the one that failed", "Failed to Set data on Adapter 0",
     "-AdpSetTime 20130528 13:05:00 -a0"},
    {"the same setter's outcome on its own command", "0x01020100",
     "Failed to Set data on Adapter 0\n"
     "\nExit Code: 0x03\n",
     "", "", "-AdpAutoRbld -Dsbl -a0"},
    {"the read named, then another read named", "0x03010000",
     "Failed to get Virtual Drive list\n"
     "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-0)\n"
     "\nExit Code: 0x03\n",
     "a failure line names another read than the one that failed",
     "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-0)"},
    {"the logical-drive count named, then the event log command's closing line", "0x03010000",
     "Adapter #0: Failed to Perform VD count Operation.\n"
     "AdpEventLog failed\n"
     "\nExit Code: 0x03\n",
     "", "", "-AdpEventLog -GetCCIncon -f cc.txt -LALL -a0"},
    {"the event log command's closing line alone, another read failed", "0x03010000",
     "AdpEventLog failed\n"
     "\nExit Code: 0x03\n",
     "only a generic failure line: none names the read that failed", "AdpEventLog failed",
     "-AdpEventLog -GetCCIncon -f cc.txt -LALL -a0"},
    {"the closing line names the event log's own read", "0x01040400",
     "AdpEventLog failed\n"
     "\nExit Code: 0x03\n",
     "", ""},
    {"a setter's outcome may stand alone", "0x01070200",
     "Adapter 0: Failed to set Patrol Read Mode\n"
     "\nExit Code: 0x03\n",
     "", "", "-AdpPR -Dsbl -a0"},
    {"a progress bar that shows ERROR names the progress read", "0x03080000",
     "\r          0         **********************ERROR***********************\n"
     "\nExit Code: 0x03\n",
     "", ""},
    {"the same bar when the drive's information failed", "0x03020000",
     "\r          0         **********************ERROR***********************\n"
     "\nExit Code: 0x03\n",
     "a failure line names another read than the one that failed",
     "\r          0         **********************ERROR***********************"},
    {"no failure line: not this rule's to judge", "0x03020000", "Adapter 0 -- Virtual Drive Information:\n\nExit Code: 0x03\n",
     "", ""},
};

// A single test walks every row. EXPECT_EQ keeps going after a mismatch, so each failing row
// reports itself by its `what` text.
TEST(ReadSweepReads, AFailureLineMustNameTheReadThatFailed)
{
    for (const NamingCase& c : CASES) {
        // The verdict is a pair: first the kind of violation, second the line at fault.
        const auto verdict = failedReadUnnamed(HEALTHY, c.out, c.opcode, c.commandLine);
        EXPECT_EQ(verdict.first, c.kind) << c.what;
        EXPECT_EQ(verdict.second, c.sample) << c.what;
    }
}

// The healthy run's own failure line is not new; a second one is.
TEST(ReadSweepReads, NewFailureLinesCountTheHealthyRunsOwn)
{
    // The trailing "x" is no failure line, so only the repeated PD-count line can count as new.
    const std::string healthy = "Adapter 1: Failed to get PD Count\nx\n";
    EXPECT_EQ(newFailureLines(healthy, "Adapter 1: Failed to get PD Count\nx\n"), std::vector<std::string>{});
    // One copy in the healthy run and two in this run leave exactly one new copy, so duplicates
    // are counted rather than merged.
    EXPECT_EQ(newFailureLines(healthy, "Adapter 1: Failed to get PD Count\nAdapter 1: Failed to get PD Count\n"),
              std::vector<std::string>{"Adapter 1: Failed to get PD Count"});
}

} // namespace
