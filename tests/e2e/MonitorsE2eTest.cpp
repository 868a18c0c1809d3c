// The monitors through the real binary on described hosts: drive performance monitor
// statistics ("-DpmStat"), advanced event capture ("-AdpAEC") and the controller performance
// monitor ("-PerfMon"): console, exit code, the firmware commands (with the mailboxes of the
// monitors' own), the files written and the state the controller keeps.
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Opcodes are kept as the exact hex text of the simulator's command log, because sent() builds
// expected log lines from them and mailboxes() searches the log for them. mailboxes() also tells
// some of them apart by pointer, so the constants must stay single named objects.
const char* const INFO = "0x01010000";
const char* const OEM = "0x010e8481";
const char* const DPM_GET = "0x0a010000";
const char* const DPM_STATS = "0x0a020000";
const char* const DPM_SET = "0x0a030000";
const char* const AEC_CONTROL = "0x01180100";
const char* const AEC_DUMP = "0x01180200";
const char* const AEC_SETTINGS = "0x01180300";
const char* const PERF_START = "0x01170100";
const char* const PERF_RESULTS = "0x01170200";
const char* const LD_INFO = "0x03020000";

// Builds one expected log line with the opcode and status the simulator records. Success is
// written "0x00", so sent(DPM_STATS, "0x2d") is the same read answered with status 0x2d.
std::string sent(const char* opcode, const char* status = "0x00")
{
    return std::string("host=2 opcode=") + opcode + " status=" + status;
}

// A run of n identical expected lines; for example, repeat(sent(DPM_STATS), 8) stands for two
// statistics reads for each of four drives.
Lines repeat(const std::string& line, size_t n)
{
    return Lines(n, line);
}

// A drive's histogram block: its head, then bins 1 to 38 with the counts given first, 0 after.
std::string histogramBlock(int enclosure, int deviceId, const std::vector<int>& counts)
{
    // Upper bounds of bins 1 to 36 only. Bins 37 and 38 have no number here and are printed as the
    // words "10000" and "10000+".
    static const int BOUNDS[] = {1,   2,   3,   4,   5,   6,   7,    8,    9,    10,   20,   30,   40,
                                 50,  60,  70,  80,  90,  100, 200,  300,  400,  500,  600,  700,  800,
                                 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    const std::string rule = "------------------------------------------  \n";
    // A negative enclosure prints "N/A"; histogramBlock(-1, 23, ...) is the block of the drive
    // that has no enclosure.
    std::string text = "Enclosure Device ID: " + (enclosure < 0 ? std::string("N/A") : std::to_string(enclosure)) +
                       "\nSlot Number: 0\nDevice Id: " + std::to_string(deviceId) + "\n\n" + rule +
                       "Bin       Respose Time (ms)   IO Count \n" + rule;
    for (int bin = 1; bin <= 38; ++bin) {
        // Counts past the given list are 0, so {3, 20} fills bin 1 with 3 and bin 2 with 20 and
        // leaves bins 3 to 38 at zero.
        const int count = bin <= static_cast<int>(counts.size()) ? counts[bin - 1] : 0;
        char line[80];
        // Both formats fill 20 columns before the count: "%-10d" plus ten spaces for bins 1 to 36,
        // and "%-17s" plus three spaces for the textual bounds of bins 37 and 38.
        if (bin <= 36)
            snprintf(line, sizeof line, "%-4d      %-10d          %d\n", bin, BOUNDS[bin - 1], count);
        else
            snprintf(line, sizeof line, "%-4d      %-17s   %d\n", bin, bin == 37 ? "10000" : "10000+", count);
        text += line;
    }
    // The closing rule and three newlines follow every block, so blocks of several drives can be
    // joined one after another.
    return text + rule + "\n\n\n";
}

std::string repeatText(const std::string& text, size_t n)
{
    std::string all;
    for (size_t i = 0; i < n; ++i)
        all += text;
    return all;
}

// Discovery, the model's refresh and the controller check of adapter 0; then, with `refreshed`,
// the processor's own refresh; then its own commands.
Lines after(bool refreshed, const Lines& own)
{
    // The DPM and event-capture cases pass true, and the performance-monitor cases pass false.
    // With false, the two refresh reads between the OEM command and the command's own lines are
    // not expected.
    return Lines{sent(INFO)} + refreshReads(2) + Lines{sent(OEM)} + (refreshed ? refreshReads(2) : Lines()) + own;
}

std::string configHead(const char* onOff = "ON", int averaging = 0, int latency = 0)
{
    // The defaults "ON", 0 and 0 match a dpm section that sets only configuration and
    // ticksPerSecond, as in the longest-commands, histogram and extended tests.
    return std::string("Drive Performance Monitor Configuration for 0\nPerformance Monitor: ") + onOff +
           "\nMax commands for averaging: " + std::to_string(averaging) + "\nMax latency commands to save: " +
           std::to_string(latency) + "\n\n";
}

// One program run: the controller edit and the faults it is run with, and everything expected
// back.
struct Case {
    // Label shown by SCOPED_TRACE, so a failed expectation names its case.
    const char* what;
    nlohmann::json edit;            // merged into the controller
    // Each fault is handed to addSimFault after the state is written and before the program
    // starts.
    std::vector<Lines> faults;
    // The command line given to the program.
    Lines args;
    // Expected exit code. The exit line in the console text carries it separately, as with 0xff
    // shown as "ffff".
    int exitCode;
    std::string out;                // after the blank-out line
    // Expected firmware commands, compared after withoutModelReads has filtered the log.
    Lines commands;
    Lines mailboxes;                // "opcode=... mbox=..." of the monitors' own commands, when given
};

class MonitorsE2e : public ::testing::Test {
protected:
    // Removes every directory collected in cleanup: the parents of the simulated hosts, run work
    // directories and the temporary folders the tests make.
    void TearDown() override
    {
        for (const std::string& dir : cleanup)
            removeTree(dir);
    }

    std::string host(const Case& run)
    {
        // Each case gets a fresh host, so no state carries over from one case to the next, even
        // within the same expectRuns call.
        std::string dir = makeSimHost("one");
        // The parent of the host directory is recorded, so TearDown removes the whole tree made
        // for the host.
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        const std::string path = dir + "/state.json";
        nlohmann::json state = nlohmann::json::parse(readFile(path));
        // An empty edit, such as the {} of the "not announced" case, is a null json and leaves
        // controller 0 as the simulator described it.
        if (!run.edit.is_null())
            state["controllers"][0].merge_patch(run.edit);
        // The temporary stream is flushed and closed at the end of the statement, before the
        // faults are added and the program reads the state.
        std::ofstream(path) << state.dump(2);
        for (const Lines& fault : run.faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        return dir;
    }

    // Keeps only the log lines of the monitors' own opcodes, in log order, each cut to start at
    // "opcode=".
    static Lines mailboxes(const std::string& hostDir)
    {
        Lines out;
        std::istringstream log(readFile(hostDir + "/commands.log"));
        std::string line;
        while (std::getline(log, line))
            for (const char* op : {DPM_STATS, DPM_SET, AEC_CONTROL, AEC_DUMP, PERF_START, PERF_RESULTS}) {
                // The trailing space makes the match stop at the end of the opcode, so an opcode
                // cannot match a longer one that begins with the same text.
                size_t at = line.find(std::string("opcode=") + op + " ");
                if (at == std::string::npos)
                    continue;
                // The data length where the command moves data.
                size_t end = line.find(op == DPM_SET || op == AEC_CONTROL || op == PERF_START ? " len=" : " status=");
                // If the marker is absent, end is npos and substr keeps the rest of the line.
                out.push_back(line.substr(at, end - at));
            }
        return out;
    }

    // Runs each case; returns the last run (its files) and leaves its host in lastHost.
    RunResult expectRuns(const std::vector<Case>& runs, const std::string& workDir = "")
    {
        RunResult last;
        for (const Case& run : runs) {
            SCOPED_TRACE(run.what);
            // lastHost always ends as the last case's host, which is what controllerState() reads.
            lastHost = host(run);
            RunSpec spec;
            spec.args = run.args;
            // The program finds its simulated host only through this variable.
            spec.env = {{"QUILLCLI_SIM_HOST", lastHost}};
            spec.workDir = workDir;
            last = runProgram(spec);
            // A work directory the caller gives is the caller's to remove; only the directories
            // the harness picks are recorded here.
            if (workDir.empty())
                cleanup.push_back(last.workDir);
            EXPECT_EQ(last.exitCode, run.exitCode);
            // Every expected console text is compared with BLANK_OUT put before it, so cases write
            // only what follows it.
            EXPECT_EQ(last.out, BLANK_OUT + run.out);
            EXPECT_EQ(last.err, "");
            EXPECT_EQ(withoutModelReads(loggedFirmwareCommands(lastHost)), run.commands);
            // Cases with an empty list skip the mailbox check, so only the cases that list
            // mailboxes pin them.
            if (!run.mailboxes.empty()) {
                EXPECT_EQ(mailboxes(lastHost), run.mailboxes);
            }
        }
        // Only the last run's result comes back; the files of earlier runs in the same call are
        // not kept.
        return last;
    }

    nlohmann::json controllerState() const
    {
        // Reads what the simulator saved for controller 0 after the last run, so it is only
        // meaningful after expectRuns.
        return nlohmann::json::parse(readFile(lastHost + "/state.json"))["controllers"][0];
    }

    // Directories removed in TearDown.
    Lines cleanup;
    // Host of the most recent run.
    std::string lastHost;
};

// Four drives: two in enclosure 8 (slots 1 and 0), one in enclosure 9, one without enclosure;
// drive 22's statistics given, the others answer the simulator's marker (type, device id).
nlohmann::json fourDrives(const nlohmann::json& dpm)
{
    // The drives are listed 20, 21, 22, 23, but the expected display runs 22 and 21 (enclosure 8,
    // slots 0 and 1), then 20, then 23. Drive 22 has no slot key and is shown in slot 0; drive 23
    // has no enclosure and is shown as N/A.
    return {
        {"enclosures", {{{"deviceId", 8}}, {{"deviceId", 9}}}},
        {"drives",
         {{{"deviceId", 20}, {"enclosureId", 9}},
          {{"deviceId", 21}, {"enclosureId", 8}, {"slot", 1}},
          {{"deviceId", 22}, {"enclosureId", 8}, {"dpmStatistics", "64000000" "00080000" "f4010000" "03000000"}},
          {{"deviceId", 23}}}},
        {"lds", nlohmann::json::array()},
        {"arrays", nlohmann::json::array()},
        {"dpm", dpm},
    };
}

// Heading of the running-average table, printed after configHead and before the first drive's row.
const std::string RA_HEAD =
    "Requested data: Running Average Drive Statistics\n\n"
    "Enclosure   Slot                           Queue      Xfer       Resp\n"
    "Device ID | Number | Device Id |  IOPs  |  Depth  |   Rate    |  Time\n"
    "          |        |           |        |         |   (MB/s)  |  (ms)\n\n";

}  // namespace

TEST_F(MonitorsE2e, DpmRunningAverageOfEveryDrive)
{
    // These values come out as configHead("ON", 16, 10): configuration 1 is expected as ON, with
    // the two maxima shown as given.
    const nlohmann::json dpm = {{"configuration", 1}, {"maxAveragingCommands", 16}, {"maxLatencyCommands", 10},
                                {"ticksPerSecond", 1000}};
    // In the second case the third statistics read and every read after it answer 0x2d. Drive 22
    // reads twice and gets its row; each later drive stops after one failed read. That gives 2 + 3
    // = 5 reads and three failure lines in place of three rows.
    expectRuns({
        {"enclosure 8 by slot, then 9, then the drive without enclosure", fourDrives(dpm), {},
         {"-DpmStat", "-Dsply", "-Ra", "-a0"}, 0,
         configHead("ON", 16, 10) + RA_HEAD +
             "8           0        22         100      3         2.0000       500.0000   \n"
             "8           1        21         4        0         0.0205       0.0000     \n"
             "9           0        20         4        0         0.0195       0.0000     \n"
             "         N/A0        23         4        0         0.0225       0.0000     \n" + exitLine("00"),
         after(true, Lines{sent(DPM_GET)} + repeat(sent(DPM_STATS), 8)), {}},
        {"failed statistics reads: each drive named in place of its row", fourDrives(dpm),
         {{"status", DPM_STATS, "0x2d", "--from", "3"}}, {"-DpmStat", "-Dsply", "-Ra", "-a0"}, 0x2d,
         configHead("ON", 16, 10) + RA_HEAD + "8           0        22         100      3         2.0000       500.0000   \n" +
             repeatText("Adapter #0: Failed to Perform get DPM data Operation.\n", 3) + DEVICE_BUSY + exitLine("2d"),
         after(true, {sent(DPM_GET), sent(DPM_STATS), sent(DPM_STATS), sent(DPM_STATS, "0x2d"), sent(DPM_STATS, "0x2d"),
                      sent(DPM_STATS, "0x2d")}),
         {}},
        {"the configuration cannot be read", fourDrives(dpm), {{"status", DPM_GET, "0x2d"}},
         {"-DpmStat", "-Dsply", "-Ra", "-a0"}, 0x2d,
         "Adapter #0: Failed to Perform get DPM performance monitoring configuration Operation.\n" + DEVICE_BUSY +
             exitLine("2d"),
         after(true, {sent(DPM_GET, "0x2d")}), {}},
    });
}

// A drive whose information or statistics cannot be read is named in place of its block, the
// display goes on with the other drives in their order, and it ends with the first failure's
// status; never a drive left out with exit 0.
TEST_F(MonitorsE2e, DpmDriveThatCannotBeReadIsNamed)
{
    const nlohmann::json dpm = {{"configuration", 1}, {"maxAveragingCommands", 16}, {"maxLatencyCommands", 10},
                                {"ticksPerSecond", 1000}};
    // The error description for status 0x0c is printed once, after all drives, not after the drive
    // that failed.
    const std::string noDevice =
        "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";
    const std::string row22 = "8           0        22         100      3         2.0000       500.0000   \n";
    const std::string rows20and23 = "9           0        20         4        0         0.0195       0.0000     \n"
                                    "         N/A0        23         4        0         0.0225       0.0000     \n";
    const std::string drive21 = "Adapter 0: Failed to Get Drive Information on Device(Encl-8 Slot-1)\n";
    // Drive 21 (0x15) is named by byte 0 of the mailbox of its information and statistics reads.
    const Lines info21 = {"status", "0x02020000", "0x0c", "--mailbox", "0=15"};
    // A drive whose information read fails gets no statistics reads, so six remain for the other
    // three drives. When its statistics fail instead, its first read is the only one, which gives
    // 2 + 1 + 2 + 2 = 7. With -PhysDrv[8:1] only drive 21 is asked, so nothing follows the
    // configuration read.
    expectRuns({
        {"every drive: drive 21's information, status 0x0c", fourDrives(dpm), {info21}, {"-DpmStat", "-Dsply", "-Ra", "-a0"},
         0x0c, configHead("ON", 16, 10) + RA_HEAD + row22 + drive21 + rows20and23 + noDevice + exitLine("0c"),
         after(true, Lines{sent(DPM_GET)} + repeat(sent(DPM_STATS), 6)), {}},
        {"every drive: drive 21's information, a failed ioctl", fourDrives(dpm),
         {{"ioctl", "--opcode", "0x02020000", "--mailbox", "0=15"}}, {"-DpmStat", "-Dsply", "-Hist", "-a0"}, 0xff,
         configHead("ON", 16, 10) + histogramBlock(8, 22, {100, 2048, 500, 3}) + drive21 +
             histogramBlock(9, 20, {3, 20}) + histogramBlock(-1, 23, {3, 23}) + exitLine("ffff"),
         after(true, Lines{sent(DPM_GET)} + repeat(sent(DPM_STATS), 6)), {}},
        {"every drive: drive 21's statistics", fourDrives(dpm), {{"status", DPM_STATS, "0x0c", "--mailbox", "0=15"}},
         {"-DpmStat", "-Dsply", "-Ra", "-a0"}, 0x0c,
         configHead("ON", 16, 10) + RA_HEAD + row22 + "Adapter #0: Failed to Perform get DPM data Operation.\n" +
             rows20and23 + noDevice + exitLine("0c"),
         after(true, {sent(DPM_GET), sent(DPM_STATS), sent(DPM_STATS), sent(DPM_STATS, "0x0c"), sent(DPM_STATS),
                      sent(DPM_STATS), sent(DPM_STATS), sent(DPM_STATS)}),
         {}},
        {"the drive named: its information, status 0x0c", fourDrives(dpm), {info21},
         {"-DpmStat", "-Dsply", "-Hist", "-PhysDrv[8:1]", "-a0"}, 0x0c,
         configHead("ON", 16, 10) + drive21 + noDevice + exitLine("0c"), after(true, {sent(DPM_GET)}), {}},
    });
}

TEST_F(MonitorsE2e, DpmLongestCommandsHistogramAndExtended)
{
    // No maxima are given, so the configuration head shows the defaults of zero.
    const nlohmann::json dpm = {{"configuration", 1}, {"ticksPerSecond", 1000}};
    // Entry 0: start 100, end 600 ticks, stamped 86400 (2000-01-02 00:00:00), a READ(10) block.
    nlohmann::json lct = fourDrives(dpm);
    // Index 2 of fourDrives's list is drive 22 in enclosure 8, slot 0, the drive -PhysDrv[8:0]
    // selects. At 1000 ticks per second the entry's 500 ticks show as 500.0000 ms.
    lct["drives"][2]["dpmStatistics"] = std::string(24, '0') + "64000000" "58020000" "80510100" "28000000001000000008000000000000";
    // A row for an entry with nothing recorded: zero date and time, 0.0000 ms and sixteen "00 "
    // bytes.
    const std::string zeroRow = "0         0         0.0000    " + [] {
        std::string s;
        for (int i = 0; i < 16; ++i)
            s += "00 ";
        return s;
    }() + "\n";
    std::string zeroRows;
    // Nine empty rows follow the filled one, so the table lists ten entries in all.
    for (int i = 0; i < 9; ++i)
        zeroRows += zeroRow;
    const std::string drive22 = "Enclosure Device ID: 8\nSlot Number: 0\nDevice Id: 22\n";
    expectRuns({
        {"longest commands", lct, {}, {"-DpmStat", "-Dsply", "-Lct", "-PhysDrv[8:0]", "-a0"}, 0,
         configHead() + drive22 + "                    Resp \nDate    |   Time  | Time(ms) | CDB/ATA Task File(hex)\n" +
             std::string(77, '-') + "\n\n" +
             "00-01-02  00:00:00  500.0000  28 00 00 00 00 10 00 00 00 08 00 00 00 00 00 00 \n" + zeroRows + "\n" +
             exitLine("00"),
         after(true, {sent(DPM_GET), sent(DPM_STATS), sent(DPM_STATS)}),
         {"opcode=0x0a020000 mbox=0x00010016,0x00000002,0x00000000 len=56",
          "opcode=0x0a020000 mbox=0x00010016,0x00000002,0x00000000 len=400"}},
    });

    nlohmann::json hist = fourDrives(dpm);
    // The expected bins below put 7 in bin 1 and 42 in bin 38 and zero in every bin between.
    hist["drives"][2]["dpmStatistics"] = "07000000" + std::string(36 * 8, '0') + "2a000000";
    std::string bins;
    // The same bounds as histogramBlock's table, kept here so the test states its expected text on
    // its own.
    const int bounds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90,
                          100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    for (int bin = 1; bin <= 36; ++bin) {
        char line[80];
        snprintf(line, sizeof line, "%-4d      %-10d          %d\n", bin, bounds[bin - 1], bin == 1 ? 7 : 0);
        bins += line;
    }
    // Bins 37 and 38 are written out, and their spacing lines up with the numbered bins above
    // them.
    bins += "37        10000               0\n38        10000+              42\n";
    const std::string rule = "------------------------------------------  \n";
    expectRuns({
        {"histogram: 36 bounds, then 10000 and 10000+", hist, {}, {"-DpmStat", "-Dsply", "-Hist", "-PhysDrv[8:0]", "-a0"},
         0, configHead() + drive22 + "\n" + rule + "Bin       Respose Time (ms)   IO Count \n" + rule + bins + rule + "\n\n\n" +
             exitLine("00"),
         after(true, {sent(DPM_GET), sent(DPM_STATS), sent(DPM_STATS)}),
         {"opcode=0x0a020000 mbox=0x00010016,0x00000003,0x00000000 len=152",
          "opcode=0x0a020000 mbox=0x00010016,0x00000003,0x00000000 len=40"}},
    });
}

TEST_F(MonitorsE2e, DpmExtendedAndClear)
{
    const nlohmann::json dpm = {{"configuration", 1}, {"ticksPerSecond", 1000}};
    nlohmann::json ext = fourDrives(dpm);
    // The expected row prints ######## in two command columns, while the other counters show as
    // plain numbers.
    ext["drives"][2]["dpmStatistics"] = std::string(32, '0') + "0a00000000000000" "1400000000000000" "0100000000000000"
                                        "ffffffff" "05000000" "ffffffff" "09000000";
    expectRuns({
        {"extended statistics", ext, {}, {"-DpmStat", "-Dsply", "-Ext", "-PhysDrv[8:0]", "-a0"}, 0,
         configHead() + "Enclosure Device ID: 8\nSlot Number: 0\nDevice Id: 22\n" +
             "  Sectors                                      Commands\n" + std::string(79, '-') + "\n" +
             "Read        Write       Write-FUA      Read        Write       Write-FUA  Flush \n" + std::string(79, '-') +
             " \n" + "10          20          1              ########    5           ########    9         \n\n" +
             exitLine("00"),
         after(true, {sent(DPM_GET), sent(DPM_STATS), sent(DPM_STATS)}), {}},
        {"clearing the extended statistics: action 2, mask 16", ext, {}, {"-DpmStat", "-Clear", "-Ext", "-a0"}, 0,
         "Successfully cleared DPM Extended drive statistics\n" + exitLine("00"), after(true, {sent(DPM_SET)}),
         {"opcode=0x0a030000 mbox=0x00000002,0x00000010,0x00000000"}},
    });
    // The clear leaves its mask in the host's saved state, as hex text.
    EXPECT_EQ(controllerState()["dpm"]["cleared"], "0x10");
    // With -Lct the clear's mask word becomes 2 instead of 16. The refusal message has no newline
    // before the DEVICE_BUSY text.
    expectRuns({
        {"a refused clear passes the status on", ext, {{"status", DPM_SET, "0x2d"}}, {"-DpmStat", "-Clear", "-Lct", "-a0"},
         0x2d, "failed to Clear LCT" + DEVICE_BUSY + exitLine("2d"), after(true, {sent(DPM_SET, "0x2d")}),
         {"opcode=0x0a030000 mbox=0x00000002,0x00000002,0x00000000"}},
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

// Console text of -Show for STOPPED: 500, 77, 3 and mask 12 are the values STOPPED sets.
const std::string AEC_SETTINGS_OFF =
    "Advanced Event Capture Settings: \n\nAEC enabled : Yes \nAdvanced Event Capture : Stopped \n"
    "Capture Mode : Continuous \nNumber of events to capture : 500 \nNumber of events captured in buffer : 77 \n"
    "Number of segments in buffer : 3 \nHost filter mask : 12 \nFirmware filter mask : 0 \n";

// state 1 shows as Stopped; a successful -Start leaves state 2 in the saved state.
const nlohmann::json STOPPED = {
    {"eventCapture", {{"state", 1}, {"startValue", 500}, {"captured", 77}, {"segments", 3}, {"filterMask", 12}}}};

}  // namespace

TEST_F(MonitorsE2e, EventCaptureControlAndSettings)
{
    // The start mailbox carries the event count: 250 is 0xfa.
    expectRuns({
        {"show: mode 0 is continuous", STOPPED, {}, {"-AdpAEC", "-Show", "-a0"}, 0, AEC_SETTINGS_OFF + exitLine("00"),
         after(true, {sent(AEC_SETTINGS)}), {}},
        {"start with a number of events", STOPPED, {}, {"-AdpAEC", "-Start", "-NumEvents", "250", "-a0"}, 0,
         "Advanced Event Capture is started.\n" + exitLine("00"), after(true, {sent(AEC_CONTROL)}),
         {"opcode=0x01180100 mbox=0x00000002,0x000000fa,0x00000000"}},
    });
    EXPECT_EQ(controllerState()["eventCapture"]["state"], 2);
    expectRuns({
        {"stop", STOPPED, {}, {"-AdpAEC", "-Stop", "-a0"}, 0, "Advanced Event Capture is stopped.\n" + exitLine("00"),
         after(true, {sent(AEC_CONTROL)}), {"opcode=0x01180100 mbox=0x00000001,0x00000000,0x00000000"}},
        {"disable", STOPPED, {}, {"-AdpAEC", "-Disable", "-a0"}, 0, "Advanced Event Capture is disabled.\n" + exitLine("00"),
         after(true, {sent(AEC_CONTROL)}), {"opcode=0x01180100 mbox=0x00000000,0x00000000,0x00000000"}},
        {"full capture mode", STOPPED, {}, {"-AdpAEC", "-CaptureMode", "-Full", "-a0"}, 0,
         "Advanced Event Capture mode is set.\n" + exitLine("00"), after(true, {sent(AEC_CONTROL)}),
         {"opcode=0x01180100 mbox=0x00000003,0x00000001,0x00000000"}},
        {"filter mask set: action 4, group, mask", STOPPED, {}, {"-AdpAEC", "-Filter", "3", "-Group", "5", "-a0"}, 0,
         "Advanced Event Capture filter mask is set. \n" + exitLine("00"), after(true, {sent(AEC_CONTROL)}),
         {"opcode=0x01180100 mbox=0x00000004,0x00000005,0x00000003"}},
    });
    // The filter-set host began at mask 12 (0xc); or-ing in 3 gives 15, saved as "0xf".
    EXPECT_EQ(controllerState()["eventCapture"]["filterMask"], "0xf");
    // A refused control command exits 1 and prints only the exit line, with no firmware error
    // text.
    expectRuns({
        {"filter mask cleared", STOPPED, {}, {"-AdpAEC", "-Clear", "4", "-Group", "5", "-a0"}, 0,
         "Advanced Event Capture mode filter mask is cleared. \n" + exitLine("00"), after(true, {sent(AEC_CONTROL)}),
         {"opcode=0x01180100 mbox=0x00000005,0x00000005,0x00000004"}},
        {"a refused control command: -1, nothing printed", STOPPED, {{"status", AEC_CONTROL, "0x2d"}},
         {"-AdpAEC", "-Stop", "-a0"}, 1, exitLine("01"), after(true, {sent(AEC_CONTROL, "0x2d")}), {}},
        {"show: the settings cannot be read, status 0x0b", STOPPED, {{"status", AEC_SETTINGS, "0x0b"}},
         {"-AdpAEC", "-Show", "-a0"}, 0x0b,
         "Adapter #0: Failed to Perform get AEC settings Operation.\n\nFW error description: \n"
         " The requested command cannot be completed, as specified resources are already in use.  \n" + exitLine("0b"),
         after(true, {sent(AEC_SETTINGS, "0x0b")}), {}},
        {"show: the settings read's ioctl fails", STOPPED, {{"ioctl", "--opcode", AEC_SETTINGS}},
         {"-AdpAEC", "-Show", "-a0"}, 0xff, "Adapter #0: Failed to Perform get AEC settings Operation.\n" + exitLine("ffff"),
         after(true, {"host=2 opcode=0x01180300 ioctl=-1"}), {}},
    });
    // controllerState reads only the last case's host, where the ioctl failed and nothing was
    // changed, so the mask is still STOPPED's 12.
    EXPECT_EQ(controllerState()["eventCapture"]["filterMask"], "0xc");
}

TEST_F(MonitorsE2e, EventCaptureCopiedToAFile)
{
    // Each dump read asks for one segment by number in its first mailbox word, and segments 0, 1
    // and 2 come in that order.
    RunResult r = expectRuns({
        {"three segments, in order, 32 KiB each", STOPPED, {}, {"-AdpAEC", "-Get", "-f", "cap.dat", "-a0"}, 0,
         "Events are captured in the file cap.dat\n" + exitLine("00"),
         after(true, Lines{sent(AEC_SETTINGS)} + repeat(sent(AEC_DUMP), 3)),
         {"opcode=0x01180200 mbox=0x00000000,0x00000000,0x00000000 len=32768",
          "opcode=0x01180200 mbox=0x00000001,0x00000000,0x00000000 len=32768",
          "opcode=0x01180200 mbox=0x00000002,0x00000000,0x00000000 len=32768"}},
    });
    // Three segments of 32768 bytes make 98304 bytes.
    ASSERT_EQ(r.files["cap.dat"].size(), 3u * 32768u);
    // The first byte of the second segment is 1 and of the third is 2, which shows the segments
    // were written in the order read.
    EXPECT_EQ(r.files["cap.dat"][32768], '\x01');
    EXPECT_EQ(r.files["cap.dat"][65536], '\x02');

    // Without -f the file is named KWAEC.dat, and when no dump read is sent it is still created,
    // empty.
    r = expectRuns({
        {"no segments: an empty file, the default name", {{"eventCapture", {{"state", 1}}}}, {}, {"-AdpAEC", "-Get", "-a0"},
         0, "Events are captured in the file KWAEC.dat\n" + exitLine("00"), after(true, {sent(AEC_SETTINGS)}), {}},
    });
    ASSERT_EQ(r.files.count("KWAEC.dat"), 1u);
    EXPECT_EQ(r.files["KWAEC.dat"], "");

    // The file is started before the settings are read: a run that copies nothing leaves it
    // empty, one that stops at a later segment leaves the segments read before; never the 96 KiB
    // of an earlier run's capture that lay in the folder.
    struct Row {
        // The case run for this row.
        Case run;
        // The file the run writes in its work directory.
        const char* fileName;
        // Size the file must have afterwards.
        size_t fileSize;
    } rows[] = {
        {{"while the capture runs: refused at the first segment", {{"eventCapture", {{"state", 2}, {"segments", 2}}}}, {},
          {"-AdpAEC", "-Get", "-a0"}, 1, "Advanced Event Capture is not stopped.\n" + exitLine("01"),
          after(true, {sent(AEC_SETTINGS), sent(AEC_DUMP, "0x61")}), {}},
         "KWAEC.dat", 0},
        {{"the first segment answers 0x61", STOPPED, {{"status", AEC_DUMP, "0x61", "--nth", "1"}},
          {"-AdpAEC", "-Get", "-f", "cap.dat", "-a0"}, 1, "Advanced Event Capture is not stopped.\n" + exitLine("01"),
          after(true, {sent(AEC_SETTINGS), sent(AEC_DUMP, "0x61")}), {}},
         "cap.dat", 0},
        {{"the settings cannot be read: named, nothing captured", STOPPED, {{"status", AEC_SETTINGS, "0x0c"}},
          {"-AdpAEC", "-Get", "-f", "cap.dat", "-a0"}, 0x0c,
          "Adapter #0: Failed to Perform get AEC settings Operation.\n\nFW error description: \n"
          " The requested command cannot be completed, as the specified device does not exist.  \n" + exitLine("0c"),
          after(true, {sent(AEC_SETTINGS, "0x0c")}), {}},
         "cap.dat", 0},
        {{"the settings read's ioctl fails", STOPPED, {{"ioctl", "--opcode", AEC_SETTINGS}},
          {"-AdpAEC", "-Get", "-a0"}, 0xff, "Adapter #0: Failed to Perform get AEC settings Operation.\n" +
          exitLine("ffff"), after(true, {"host=2 opcode=0x01180300 ioctl=-1"}), {}},
         "KWAEC.dat", 0},
        {{"the second segment cannot be read: named, never written as events", STOPPED,
          {{"status", AEC_DUMP, "0x1a", "--from", "2"}}, {"-AdpAEC", "-Get", "-f", "cap.dat", "-a0"}, 0x1a,
          "Adapter #0: Failed to Perform get AEC data Operation.\n\nFW error description: \n"
          " Requested command cannot be completed as maximum supported virtual disks are already configured.  \n" +
              exitLine("1a"),
          after(true, {sent(AEC_SETTINGS), sent(AEC_DUMP), sent(AEC_DUMP, "0x1a")}), {}},
         "cap.dat", 32768},
        {{"the second segment answers 0x61", STOPPED, {{"status", AEC_DUMP, "0x61", "--nth", "2"}},
          {"-AdpAEC", "-Get", "-f", "cap.dat", "-a0"}, 1, "Advanced Event Capture is not stopped.\n" + exitLine("01"),
          after(true, {sent(AEC_SETTINGS), sent(AEC_DUMP), sent(AEC_DUMP, "0x61")}), {}},
         "cap.dat", 32768},
    };
    // Each row runs in its own folder that already holds 98304 bytes of 'E' under the row's file
    // name. Any 'E' left over means the old contents survived the run.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.run.what);
        const std::string earlier = makeTempDir("quillcapture");
        // expectRuns records no directory it is given, so this one is recorded here.
        cleanup.push_back(earlier);
        std::ofstream(earlier + "/" + row.fileName, std::ios::binary) << std::string(3 * 32768, 'E');
        // A single-case call on the pre-filled folder, so the program writes over the earlier
        // capture.
        expectRuns({row.run}, earlier);
        const std::string file = readFile(earlier + "/" + row.fileName);
        ASSERT_EQ(file.size(), row.fileSize);
        EXPECT_EQ(file.find('E'), std::string::npos);
    }

    // A file that cannot be created ends the command before anything is read.
    expectRuns({
        {"a file that cannot be created", STOPPED, {}, {"-AdpAEC", "-Get", "-f", "no/such/dir/cap.dat", "-a0"}, 1,
         "ERROR: Failed to open file no/such/dir/cap.dat.\n" + exitLine("01"), after(true, {}), {}},
    });
}

// ---------------------------------------------------------------------------------------------

namespace {

// Controller info with ldFeatures 8. The "not announced" case, which lacks it, gets "Performance
// Monitor is not supported".
const nlohmann::json MONITORED = {{"info", {{"ldFeatures", 8}}}};

// A results buffer of the described controller (one ordinary virtual drive: 272 bytes): cache
// metrics, one target entry, and the virtual-drive section at 144 with one entry.
std::string fullResults()
{
    // Little-endian hex of a 32-bit word: u32(144) is "90000000" and u32(1) is "01000000".
    auto u32 = [](unsigned v) {
        char b[9];
        snprintf(b, sizeof b, "%02x%02x%02x%02x", v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, v >> 24);
        return std::string(b);
    };
    // Nine words and four more bytes make a 40-byte head. The first word, 144, is where the
    // virtual-drive section starts: 40 bytes of head plus 104 of target entry.
    std::string h = u32(144) + u32(60) + u32(10) + u32(20) + u32(30) + u32(40) + u32(50) + u32(60) + u32(70) +
                    "0000" "0100";                                   // no SSD-cache entries, one target
    // The target entry's opening 8 bytes; with its 24 counter words it comes to 104 bytes.
    std::string target = "05" + std::string(14, '0');               // target 5
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned k = 0; k < 6; ++k)
            target += u32(100 * (row + 1) + k);
    // Target 7, idle 9, then read and write MB 11 and 12; with the 26 counters that follow, the
    // section is 128 bytes, and 144 + 128 gives the 272 the run asks for.
    std::string vd = u32(120) + u32(60) + "07" "00" "0900" + std::string(8, '0') + u32(11) + u32(12);
    for (unsigned k = 0; k < 26; ++k)
        vd += u32(k + 1);
    return h + target + vd;
}

// Text written when the buffer reports nothing. Each fetch adds one of these blocks to the file.
const std::string NONE_BLOCK = "CACHE METRICS,None to Report\nLD OVERALL METRICS,None to Report\n\n\n\n";

}  // namespace

TEST_F(MonitorsE2e, PerformanceMonitorStartAndStop)
{
    // With no interval the start mailbox carries 5; 1440 is 0x5a0. Stop sends the same opcode with
    // all words zero.
    expectRuns({
        {"start without an interval: 5 seconds", MONITORED, {}, {"-PerfMon", "-Start", "-a0"}, 0, exitLine("00"),
         after(false, {sent(INFO), sent(PERF_START)}), {"opcode=0x01170100 mbox=0x00000005,0x00000000,0x00000000"}},
    });
    EXPECT_EQ(controllerState()["perfMon"]["interval"], 5);
    expectRuns({
        {"start with an interval", MONITORED, {}, {"-PerfMon", "-Start", "-Interval", "1440", "-a0"}, 0, exitLine("00"),
         after(false, {sent(INFO), sent(PERF_START)}), {"opcode=0x01170100 mbox=0x000005a0,0x00000000,0x00000000"}},
        {"stop: the start opcode with a zero mailbox", MONITORED, {}, {"-PerfMon", "-Stop", "-a0"}, 0, exitLine("00"),
         after(false, {sent(INFO), sent(PERF_START)}), {"opcode=0x01170100 mbox=0x00000000,0x00000000,0x00000000"}},
        {"a refused start", MONITORED, {{"status", PERF_START, "0x2d"}}, {"-PerfMon", "-Stop", "-a0"}, 0x2d,
         "Adapter #0: Failed to Perform PerfMonCp Operation.\n" + DEVICE_BUSY + exitLine("2d"),
         after(false, {sent(INFO), sent(PERF_START, "0x2d")}), {}},
        {"not announced", {}, {}, {"-PerfMon", "-Stop", "-a0"}, 1, "Performance Monitor is not supported\n" + exitLine("01"),
         after(false, {sent(INFO)}), {}},
        {"the information cannot be read", MONITORED, {{"status", INFO, "0x2d", "--from", "3"}},
         {"-PerfMon", "-Stop", "-a0"}, 0x2d, "Adapter #0: Failed to Perform PerfMon Operation.\n" + DEVICE_BUSY + exitLine("2d"),
         after(false, {sent(INFO, "0x2d")}), {}},
    });
}

TEST_F(MonitorsE2e, PerformanceMonitorResults)
{
    // One folder is shared by all runs of this test, so each fetch adds to the same perf.csv until
    // it is removed.
    const std::string dir = makeTempDir("quillperf");
    cleanup.push_back(dir);
    const Lines results = {"-PerfMon", "-GetResults", "-f", "perf.csv", "-a0"};
    // One ordinary drive: 48 + 224 bytes.
    RunResult r = expectRuns({
        {"an empty buffer, fetched twice: appended", MONITORED, {}, results, 0, exitLine("00"),
         after(false, {sent(INFO), sent(LD_INFO), sent(PERF_RESULTS)}), {"opcode=0x01170200 mbox=0x00000000,0x00000000,0x00000000 len=272"}},
        {"", MONITORED, {}, results, 0, exitLine("00"), after(false, {sent(INFO), sent(LD_INFO), sent(PERF_RESULTS)}), {}},
    }, dir);
    // Two fetches of an empty buffer leave two "None to Report" blocks one after another.
    EXPECT_EQ(r.files["perf.csv"], NONE_BLOCK + NONE_BLOCK);

    nlohmann::json full = MONITORED;
    full["perfMon"] = {{"results", fullResults()}};
    // The file is removed first, so the comparison covers this run's text alone.
    std::remove((dir + "/perf.csv").c_str());
    r = expectRuns({{"cache metrics, a target and a virtual drive", full, {}, results, 0, exitLine("00"),
                     after(false, {sent(INFO), sent(LD_INFO), sent(PERF_RESULTS)}), {}}},
                   dir);
    // Collection Period takes the second word, 60. The read-ahead lines print the words in the
    // order 30, 50, 40, 60, not in buffer order.
    EXPECT_EQ(r.files["perf.csv"],
              "CACHE METRICS\n,Collection Period (sec),60\n,Avg Dirty Cache (pct cache size),10\n"
              ",Avg Cache Used (pct cache size),20\n,Read Ahead Cache (MB),30\n,Unused Read Ahead Cache (MB),50\n"
              ",Read Ahead SSC (MB),40\n,Unused Read Ahead SSC (MB),60\n,Flush Block Time (ms),70\n"
              ",Target LD,5\n,,,Histogram,Size\n,,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB\n"
              ",,,Cache Read Count,100,101,102,103,104,105\n,,,Cache Write Count,200,201,202,203,204,205\n"
              ",,,SSC Read Count,300,301,302,303,304,305\n,,,SSC Write Count,400,401,402,403,404,405\n"
              "LD OVERALL METRICS\n,Collection Period (sec),60\n,Target LD,7\n,,,Idle Time (sec),9\n,,,Read MB,11\n"
              ",,,Write MB,12\n,,,Histogram,Size,,,,,,Randomness\n"
              ",,,Range,<=512Bytes,<=4KB,<=16KB,<=64KB,<=256KB,>256KB,Sequential,<=64K,<=512K,<=16M,<=256MB,<=1GB,>1GB\n"
              ",,,Read Count,1,2,3,4,5,6,13,14,15,16,17,18,19\n"
              ",,,Write Count,7,8,9,10,11,12,20,21,22,23,24,25,26\n\n\n\n");

    // Three ordinary drives and one SSD cache: 48 + 3 x 224 + 116 bytes.
    nlohmann::json four = MONITORED;
    // Four virtual drives give four information reads. The cached one takes 116 bytes and each of
    // the others 224, so 48 + 3 x 224 + 116 makes 836.
    four["lds"] = {{{"targetId", 0}}, {{"targetId", 1}}, {{"targetId", 2}}, {{"targetId", 3}, {"sscCache", 1}}};
    four["arrays"] = nlohmann::json::array();
    four["drives"] = nlohmann::json::array();
    std::remove((dir + "/perf.csv").c_str());
    expectRuns({
        {"the length follows the virtual drives", four, {}, results, 0, exitLine("00"),
         after(false, Lines{sent(INFO)} + repeat(sent(LD_INFO), 4) + Lines{sent(PERF_RESULTS)}), {"opcode=0x01170200 mbox=0x00000000,0x00000000,0x00000000 len=836"}},
        {"a failed read still appends the empty text", MONITORED, {{"status", PERF_RESULTS, "0x2d"}}, results, 0x2d,
         "Adapter #0: Failed to Perform PerfMonCp Operation.\n" + DEVICE_BUSY + exitLine("2d"),
         after(false, {sent(INFO), sent(LD_INFO), sent(PERF_RESULTS, "0x2d")}), {}},
    }, dir);
    // The empty buffer of the first case and the failed read of the second each add one block.
    EXPECT_EQ(readFile(dir + "/perf.csv"), NONE_BLOCK + NONE_BLOCK);
}

// A results file that does not take the text (the disk is full; the close fails) fails the
// command with the write-failure message, as every other writer of a named file does.
TEST_F(MonitorsE2e, PerformanceMonitorResultsFileThatFails)
{
    const Lines results = {"-PerfMon", "-GetResults", "-f", "perf.csv", "-a0"};
    const Lines commands = after(false, {sent(INFO), sent(LD_INFO), sent(PERF_RESULTS)});
    // A write that fails and a close that fails end in the same message and exit 1; the firmware
    // commands are sent in full either way.
    expectRuns({
        {"every write fails", MONITORED, {{"file", "perf.csv", "write", "no-space"}}, results, 1,
         "\n File write failed \n" + exitLine("01"), commands, {}},
        {"the close fails", MONITORED, {{"file", "perf.csv", "close", "io"}}, results, 1,
         "\n File write failed \n" + exitLine("01"), commands, {}},
    });
}
