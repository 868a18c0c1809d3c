// Commands that walk over several objects or adapters, run by the real binary against simulated
// hosts where one send fails: a walk ends with its first failure that stays, a walk that a
// failed read ends still reports what it made, a file written once per adapter holds every
// adapter's part, and a drive list is whole or its failed read is named.
#include "ReadFailureE2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const CFG_ADD = "0x04020000";
const char* const FOREIGN_CLEAR = "0x04060500";
const char* const LD_SET_PROPERTIES = "0x03040000";
const char* const CC_START = "0x03050100";

const std::string WRONG_STATE =
    "\nFW error description: \n The specified device is in a state that doesn't support the requested command.  \n";

class WalksAndReportsE2e : public ReadFailureE2e {
protected:
    // Each row run on a host of tests/e2e/data/two-free-host.json (its controllers changed by
    // `edit`), in a folder where an earlier run left `fileName` holding `earlier`.
    void expectFileRows(const Edit& edit, const std::string& fileName, const std::vector<FileRunRow>& rows,
                        const std::string& earlier = "an earlier report\n")
    {
        for (const FileRunRow& row : rows) {
            SCOPED_TRACE(row.what);
            const std::string dir = hostNamed("two-free-host.json", edit, row.faults);
            const std::string work = makeTempDir("quillfile");
            std::ofstream(work + "/" + fileName, std::ios::binary) << earlier;
            const RunResult r = run(dir, row.args, work);
            EXPECT_EQ(r.exitCode, row.exitCode);
            EXPECT_EQ(r.out, row.out);
            EXPECT_EQ(readFile(work + "/" + fileName), row.file);
        }
    }
};

// What "-CfgEachDskRaid0" prints for a drive it made.
std::string made(int adapter, int vd, int slot)
{
    return "Adapter " + std::to_string(adapter) + ": Created VD " + std::to_string(vd) +
           "\nConfigured physical device at Encl-252:Slot-" + std::to_string(slot) + ".\n";
}

}  // namespace

// A walk goes on past an object whose change failed and ends with the first failure, whatever
// the later objects' outcome; the lines stay as they are. A drive that fails and is made on a
// later try of the same walk is no failure (AutoConfigE2e.EachDiskRaid0).
TEST_F(WalksAndReportsE2e, AWalkEndsWithItsFirstFailureThatStays)
{
    const nlohmann::json none;
    const std::string firstVdFailed = "Failed to set Write Policy to WriteThrough on Adapter 0, VD 0.\n";
    expectRows({
        {"-CfgForeign -Clear: the first configuration's clear is refused", "foreign-host.json", none,
         {{"status", FOREIGN_CLEAR, "0x32", "--once"}}, {"-CfgForeign", "-Clear", "-a0"}, 0x32,
         BLANK_OUT + "Failed to clear Foreign configuration 0 on controller 0.\n"
                     "Foreign configuration 1 is cleared on controller 0.\n"
                     "Foreign configuration 2 is cleared on controller 0.\n" + WRONG_STATE + exitLine("32"),
         {change(2, FOREIGN_CLEAR, "0x00000000", "0x32"), change(2, FOREIGN_CLEAR, "0x00000001"),
          change(2, FOREIGN_CLEAR, "0x00000001")}},
        {"-CfgForeign -Clear: the scan before the first clear fails on that send only", "foreign-host.json", none,
         {{"status", "0x04060100", "3", "--nth", "2"}}, {"-CfgForeign", "-Clear", "-a0"}, 3,
         BLANK_OUT + "Failed to clear Foreign configuration 0 on controller 0.\n"
                     "Foreign configuration 1 is cleared on controller 0.\n"
                     "Foreign configuration 2 is cleared on controller 0.\n" + INVALID_ARGUMENTS + exitLine("03"),
         {change(2, FOREIGN_CLEAR, "0x00000001"), change(2, FOREIGN_CLEAR, "0x00000001")}},
        // The operating-system step of the first drive made cannot read the logical-drive list:
        // the drive is made, and the run ends as when it was the last drive.
        {"-CfgEachDskRaid0: the first drive's operating-system step", "oem7-free-host.json", none,
         {{"status", "0x03010000", "3", "--nth", "2"}}, {"-CfgEachDskRaid0", "-a0"}, 3,
         BLANK_OUT + "Adapter 0: Created VD 0\nConfigured physical device at Encl-252:Slot-0.\n"
                     "Failed while adding the configuration to OS.\n" +
             made(0, 1, 1) + made(0, 2, 2) + made(0, 3, 3) + made(0, 4, 4) +
             "\n5 physical devices are Configured on adapter 0.\n\nFW error description: \n  Unknown error \n" +
             exitLine("03"),
         {change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000"),
          change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000")}},
        {"-LDSetProp -LALL: the first drive's write is refused", "drives-host.json", none,
         {{"status", LD_SET_PROPERTIES, "0x32", "--once"}}, {"-LDSetProp", "WT", "-LALL", "-a0"}, 0x32,
         BLANK_OUT + firstVdFailed + "Set Write Policy to WriteThrough on Adapter 0, VD 2 (target id: 2) success\n" +
             WRONG_STATE + exitLine("32"),
         {change(2, LD_SET_PROPERTIES, "0x00010000", "0x32"), change(2, LD_SET_PROPERTIES, "0x00010002")}},
        {"-LDSetPowerPolicy -LALL: the first drive's write is refused", "sweep-host.json", none,
         {{"status", LD_SET_PROPERTIES, "0x32", "--once"}}, {"-LDSetPowerPolicy", "-Automatic", "-LALL", "-a0"}, 0x32,
         BLANK_OUT + "Failed to set LdPowerPolicy on Adapter 0, VD 0.\n"
                     "Set LdPowerPolicy on Adapter 0, VD 2 (target id: 2) success\n" + WRONG_STATE + exitLine("32"),
         {change(2, LD_SET_PROPERTIES, "0x00010000", "0x32"), change(2, LD_SET_PROPERTIES, "0x00010002")}},
        {"-LDCC -Start -LALL: the first drive's start is refused", "drives-host.json", none,
         {{"status", CC_START, "0x32", "--once"}}, {"-LDCC", "-Start", "-LALL", "-a0"}, 0x32,
         BLANK_OUT + "Start Check Consistency on Virtual Drive 0 (target id: 0) Failed.\n"
                     "Start Check Consistency on Virtual Drive 2 (target id: 2) Success.\n" + WRONG_STATE +
             exitLine("32"),
         {change(2, CC_START, "0x00010000", "0x32"), change(2, CC_START, "0x00010002")}},
    });
}

// Adapter 1 has one free drive and a hot spare: after the drive is made, the room for another is
// read again, with the controller information, which fails from then on. The drives made are
// still counted, after the line that names the read, and the failure ends the run.
TEST_F(WalksAndReportsE2e, AWalkEndedByAFailedReadReportsWhatItMade)
{
    const nlohmann::json none;
    const std::string adapter0 = made(0, 1, 2) + made(0, 2, 3) + "\n2 physical devices are Configured on adapter 0.\n";
    const Lines allMade = {change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000"),
                           change(3, CFG_ADD, "0x00000000")};
    expectRows({
        {"no fault", "two-free-host.json", none, {}, {"-CfgEachDskRaid0", "-aALL"}, 0,
         BLANK_OUT + adapter0 + made(1, 1, 4) + "\n1 physical devices are Configured on adapter 1.\n" + exitLine("00"),
         allMade},
        {"adapter 1's controller information from its 6th send", "two-free-host.json", none,
         {{"status", "0x01010000", "3", "--host", "3", "--from", "6"}}, {"-CfgEachDskRaid0", "-aALL"}, 3,
         BLANK_OUT + adapter0 + made(1, 1, 4) + "Adapter #1: Failed to Perform configuration Operation.\n" +
             "\n1 physical devices are Configured on adapter 1.\n" + INVALID_ARGUMENTS + exitLine("03"),
         allMade},
        // A failed read before any drive is made reports no count.
        {"adapter 1's controller information from its 4th send", "two-free-host.json", none,
         {{"status", "0x01010000", "3", "--host", "3", "--from", "4"}}, {"-CfgEachDskRaid0", "-aALL"}, 3,
         BLANK_OUT + adapter0 + "Adapter #1: Failed to Perform get adapter info Operation.\n" + INVALID_ARGUMENTS +
             exitLine("03"),
         {change(2, CFG_ADD, "0x00000000"), change(2, CFG_ADD, "0x00000000")}},
    });
}

namespace {

// The summary of one adapter of tests/e2e/data/two-free-host.json as the file holds it: the
// controller on PCI bus `bus`, its drives (slot and state), its RAID 1.
std::string summaryOf(int bus, const std::vector<std::pair<int, const char*>>& drives)
{
    std::string text = "System\n\tOperating System:  Linux version 3.10.0-quill \n\tDriver Version: 06.803.01.00\n"
                       "\tCLI Version: 1.02.00\n\nHardware\n        Controller\n"
                       "                 ProductName       : QuillRAID SAS 4080-8i(Bus " + std::to_string(bus) +
                       ", Dev 0)\n                 SAS Address       : 0\n"
                       "                 FW Package Version: 4.80.0-0123\n                 Status            : Optimal\n"
                       "        BBU\n                 BBU Type          : QBU-Li100\n"
                       "                 Status            : Healthy\n\n        Enclosure\n"
                       "                 Product Id        : QSES-12         \n                 Type              : SES\n"
                       "                 Status            : OK\n\n        PD \n";
    for (const auto& drive : drives)
        text += "                Connector          : <Unknown><Encl Pos 0>: Slot " + std::to_string(drive.first) +
                "\n                Vendor Id          : QUILLDSK\n                Product Id         : QD1000SAS       \n"
                "                State              : " + drive.second +
                "\n                Disk Type          : SAS,Hard Disk Device\n"
                "                Capacity           : 931.0 GB\n                Power State        : Active\n\n";
    return text + "Storage\n\n       Virtual Drives\n                Virtual drive      : Target Id 0,VD name \n"
                  "                Size               : 931.0 GB\n                State              : Optimal\n"
                  "                RAID Level         : 1\n\n";
}

// Adapter 0 (SCSI host 2) fails its controller check's read of the controller information.
const Lines CHECK_FAILS_ON_ADAPTER_0 = {"status", "0x01010000", "0x03", "--host", "2"};
const std::string CHECK_FAILED_0 = "Adapter #0: Failed communicating to adapter...\n";

// One 32 KiB capture segment as the simulated controller returns it: its number, zeros after.
std::string captureSegment(char number)
{
    std::string segment(32768, '\0');
    segment[0] = number;
    return segment;
}

}  // namespace

// The run's first summary makes the file anew (an earlier run's text goes) and every later one
// adds its summary after it; an adapter that fails its controller check writes nothing, so the
// next one in a list starts the file. A file that cannot be written is named and ends the run (the later
// adapters are not run).
TEST_F(WalksAndReportsE2e, ASummaryFileHoldsEveryAdaptersReport)
{
    const std::string adapter0 =
        summaryOf(3, {{0, "Online"}, {1, "Online"}, {2, "Unconfigured Good"}, {3, "Unconfigured Good"}});
    const std::string adapter1 =
        summaryOf(4, {{0, "Online"}, {1, "Online"}, {4, "Unconfigured Good"}, {5, "Dedicated HotSpare"}});
    const std::string screen = "\n\n\n";   // each adapter's: the drive, virtual-drive and RAID-level headings
    expectFileRows(nullptr, "s.txt", {
        {"every adapter", {"-ShowSummary", "-f", "s.txt", "-aALL"}, {}, 0,
         BLANK_OUT + screen + screen + exitLine("00"), adapter0 + adapter1},
        {"a list of adapters, in its order", {"-ShowSummary", "-f", "s.txt", "-a1,0"}, {}, 0,
         ONE_COMMA_BLANK_OUT + screen + screen + exitLine("00"), adapter1 + adapter0},
        {"one adapter", {"-ShowSummary", "-f", "s.txt", "-a1"}, {}, 0, BLANK_OUT + screen + exitLine("00"), adapter1},
        {"adapters 0 and 1", {"-ShowSummary", "-f", "s.txt", "-a0,1"}, {}, 0,
         ONE_COMMA_BLANK_OUT + screen + screen + exitLine("00"), adapter0 + adapter1},
        {"adapters 0 and 1, adapter 0 failing its controller check", {"-ShowSummary", "-f", "s.txt", "-a0,1"},
         {CHECK_FAILS_ON_ADAPTER_0}, 3,
         ONE_COMMA_BLANK_OUT + CHECK_FAILED_0 + screen + INVALID_ARGUMENTS + exitLine("03"), adapter1},
        // -aALL stops at the adapter that failed: nothing is written, the earlier file stays.
        {"every adapter, adapter 0 failing its controller check", {"-ShowSummary", "-f", "s.txt", "-aALL"},
         {CHECK_FAILS_ON_ADAPTER_0}, 3, BLANK_OUT + CHECK_FAILED_0 + INVALID_ARGUMENTS + exitLine("03"),
         "an earlier report\n"},
        {"no space for the first adapter's summary", {"-ShowSummary", "-f", "s.txt", "-aALL"},
         {{"file", "s.txt", "write", "no-space"}}, 1, BLANK_OUT + screen + "\n File write failed \n" + exitLine("01"),
         ""},
    });
}

// The capture of every adapter lands in one file, the first adapter's first; an earlier run's
// file (three segments of its own) is replaced. The file is started before an adapter reads its
// settings: an adapter that fails after that leaves the segments it read, and a run of adapters
// that all copy nothing leaves the file empty. An adapter that fails its controller check opens
// nothing, so the next one starts the file, and a run with none past its check leaves the earlier
// file as it was. Adapter 0 holds one segment, adapter 1 two.
TEST_F(WalksAndReportsE2e, ACaptureFileHoldsEveryAdaptersCapture)
{
    const std::string captured = "Events are captured in the file aec.dat\n";
    const std::string running = "Advanced Event Capture is not stopped.\n";
    const std::string settingsFailed = "Adapter #1: Failed to Perform get AEC settings Operation.\n";
    const Lines all = {"-AdpAEC", "-Get", "-f", "aec.dat", "-aALL"};
    const Lines list = {"-AdpAEC", "-Get", "-f", "aec.dat", "-a0,1"};
    const Edit segments = [](nlohmann::json& controller) {
        controller["eventCapture"] = {{"segments", controller["host"] == 2 ? 1 : 2}};
    };
    const Lines adapter1Refused = {"status", "0x01180200", "0x61", "--host", "3"};
    const Lines adapter0Refused = {"status", "0x01180200", "0x61", "--host", "2"};
    const Lines adapter1SettingsFail = {"status", "0x01180300", "0x03", "--host", "3"};
    const Lines checkFailsOnAdapter1 = {"status", "0x01010000", "0x03", "--host", "3"};
    const std::string earlier(3 * 32768, 'E');
    expectFileRows(segments, "aec.dat", {
        {"every adapter", all, {}, 0, BLANK_OUT + captured + captured + exitLine("00"),
         captureSegment(0) + captureSegment(0) + captureSegment(1)},
        {"adapters 0 and 1", list, {}, 0, ONE_COMMA_BLANK_OUT + captured + captured + exitLine("00"),
         captureSegment(0) + captureSegment(0) + captureSegment(1)},
        {"adapters 0 and 1, adapter 0 failing its controller check", list, {CHECK_FAILS_ON_ADAPTER_0}, 3,
         ONE_COMMA_BLANK_OUT + CHECK_FAILED_0 + captured + INVALID_ARGUMENTS + exitLine("03"),
         captureSegment(0) + captureSegment(1)},
        {"adapter 1 refuses its first segment: adapter 0's capture alone", list, {adapter1Refused}, 1,
         ONE_COMMA_BLANK_OUT + captured + running + exitLine("01"), captureSegment(0)},
        {"both refuse their first segment: an empty file", list, {adapter0Refused, adapter1Refused}, 1,
         ONE_COMMA_BLANK_OUT + running + running + exitLine("01"), ""},
        {"adapter 1's settings cannot be read: adapter 0's capture alone", all, {adapter1SettingsFail}, 3,
         BLANK_OUT + captured + settingsFailed + INVALID_ARGUMENTS + exitLine("03"), captureSegment(0)},
        {"every adapter, adapter 0 failing its controller check", all, {CHECK_FAILS_ON_ADAPTER_0}, 3,
         BLANK_OUT + CHECK_FAILED_0 + INVALID_ARGUMENTS + exitLine("03"), earlier},
        {"adapters 0 and 1, both failing their controller check", list,
         {CHECK_FAILS_ON_ADAPTER_0, checkFailsOnAdapter1}, 3,
         ONE_COMMA_BLANK_OUT + CHECK_FAILED_0 + "Adapter #1: Failed communicating to adapter...\n" +
             INVALID_ARGUMENTS + exitLine("03"),
         earlier},
    }, earlier);
}

// The refresh reads the drive lists and the configuration; a read that fails there and answers
// again on the next send leaves no drive without its spare or its array: the list is the healthy
// one. A read that fails again is named and ends the command.
TEST_F(WalksAndReportsE2e, ADriveListIsWholeOrItsReadIsNamed)
{
    const nlohmann::json none;
    std::string whole = BLANK_OUT + "Adapter #0\n\n";
    for (const Shown& d : describedDrives())
        whole += driveText(d);
    whole += exitLine("00");
    expectRows({
        {"the configuration on the command's refresh only", "drives-host.json", none,
         {{"status", "0x04010000", "3", "--nth", "3"}}, {"-PDList", "-a0"}, 0, whole, {}},
        {"the JBOD list on the command's refresh only", "drives-host.json", none,
         {{"status", "0x02010100", "3", "--nth", "3"}}, {"-PDList", "-a0"}, 0, whole, {}},
        {"the JBOD list's second send of the command's refresh only", "drives-host.json", none,
         {{"status", "0x02010100", "3", "--nth", "4"}}, {"-PDList", "-a0"}, 0, whole, {}},
        {"the configuration from the command's refresh on", "drives-host.json", none,
         {{"status", "0x04010000", "3", "--from", "3"}}, {"-PDList", "-a0"}, 3,
         BLANK_OUT + "Failed to get Disk Group list\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
        {"the JBOD list from the command's refresh on", "drives-host.json", none,
         {{"status", "0x02010100", "3", "--from", "3"}}, {"-PDList", "-a0"}, 3,
         BLANK_OUT + "Adapter #0: Failed to Perform get PD list Operation.\n" + INVALID_ARGUMENTS + exitLine("03"), {}},
    });
}
