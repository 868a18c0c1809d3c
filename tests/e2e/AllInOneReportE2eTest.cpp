// The all-in-one diagnostic report ("-AdpAlILog") through the real binary and simulated hosts:
// the whole report against a checked-in expected text, the banner, the host lines, the event
// history's batches, and every read that fails named on its line, with the first failure's
// status as the result.
#include "FirmwareCaseE2e.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using namespace e2ecase;

class AllInOneReportE2e : public FirmwareCaseE2e {
protected:
    // The report's host: the checked-in description, with `edit` merged into the description
    // and `controllerEdit` into its controller.
    std::string reportHost(const nlohmann::json& edit = nullptr, const nlohmann::json& controllerEdit = nullptr)
    {
        nlohmann::json state = nlohmann::json::parse(readFile(dataFile("allinone-host.json")));
        if (!edit.is_null())
            state.merge_patch(edit);
        if (!controllerEdit.is_null())
            state["controllers"][0].merge_patch(controllerEdit);
        const std::string dir = makeSimHostFrom(state.dump(2));
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        return dir;
    }

    // The report's host with a second controller like the first (SCSI host 3, PCI bus 4).
    std::string twoControllerHost()
    {
        nlohmann::json state = nlohmann::json::parse(readFile(dataFile("allinone-host.json")));
        nlohmann::json second = state["controllers"][0];
        second["host"] = 3;
        second["pci"] = {{"bus", 4}};
        state["controllers"].push_back(second);
        const std::string dir = makeSimHostFrom(state.dump(2));
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        return dir;
    }

    static std::string dataFile(const char* name) { return std::string(QUILL_SOURCE_DIR) + "/tests/e2e/data/" + name; }

    // The command on a host, in UTC.
    RunResult run(const std::string& hostDir, const Lines& args)
    {
        RunSpec spec;
        spec.args = args;
        spec.env = {{"QUILLCLI_SIM_HOST", hostDir}, {"TZ", "UTC"}};
        RunResult r = runProgram(spec);
        cleanup.push_back(r.workDir);
        return r;
    }

    // "status target cdb" of every pass-through the host received ("ioctl=-1 errno=N" for one
    // whose ioctl failed).
    static Lines passThroughs(const std::string& hostDir)
    {
        Lines out;
        std::istringstream log(readFile(hostDir + "/commands.log"));
        std::string line;
        while (std::getline(log, line)) {
            if (line.find(" frame=4 ") == std::string::npos)
                continue;
            const size_t status = line.find("status=");
            out.push_back(line.substr(status != std::string::npos ? status : line.find("ioctl=")));
        }
        return out;
    }

    // The "opcode=... mbox=... len=..." of the log's commands with that opcode.
    static Lines withLength(const std::string& hostDir, const std::string& opcode)
    {
        Lines out;
        std::istringstream log(readFile(hostDir + "/commands.log"));
        std::string line;
        while (std::getline(log, line)) {
            const size_t at = line.find("opcode=" + opcode + " ");
            if (at != std::string::npos)
                out.push_back(line.substr(at, line.find(" status=") - at));
        }
        return out;
    }
};

std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t start = text.find(from);
    if (start == std::string::npos)
        return "<" + from + " missing>";
    const size_t end = text.find(to, start + from.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

// Drives in and outside an enclosure, two logical drives (one of two spans on two arrays), a
// battery, events of three kinds and terminal-log text: the whole report, then the commands it
// sent to the drives themselves.
TEST_F(AllInOneReportE2e, WholeReport)
{
    const std::string dir = reportHost();
    RunResult r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, BLANK_OUT + readFile(dataFile("allinone-report.txt")) + exitLine("00"));
    EXPECT_EQ(passThroughs(dir), (Lines{
                                     "status=0x00 target=8 cdb=b71500",
                                     "status=0x00 target=8 cdb=b70d00",
                                     "status=0x00 target=9 cdb=b71500",
                                     "status=0x00 target=9 cdb=b70d00",
                                     "status=0x00 target=10 cdb=b71500",
                                     "status=0x00 target=10 cdb=b70d00",
                                     "status=0x00 target=11 cdb=b71500",
                                     "status=0x00 target=11 cdb=b70d00",
                                     "status=0x00 target=20 cdb=b71500",
                                     "status=0x00 target=20 cdb=b70d00",
                                 }));
    // The temporary file of the host pipelines is gone.
    EXPECT_EQ(readFile(dir + "/..rdlog.tmp.tmp"), "");
    std::ifstream left(dir + "/..rdlog.tmp.tmp");
    EXPECT_FALSE(left.good());
}

// -aALL and -a0,1: one complete report per controller, each with its banner and its own number.
TEST_F(AllInOneReportE2e, OneReportPerController)
{
    const std::string dir = twoControllerHost();
    RunResult r = run(dir, {"-AdpAlILog", "-aALL"});
    EXPECT_EQ(r.exitCode, 0);
    std::string report = readFile(dataFile("allinone-report.txt"));
    std::string second1 = report;
    second1.replace(second1.find("Adapter #0"), 10, "Adapter #1");
    second1.replace(second1.find("controller 0:"), 13, "controller 1:");
    EXPECT_EQ(r.out, BLANK_OUT + report + second1 + exitLine("00"));
    // Two adapters named one by one (the scanner echoes the list's comma).
    r = run(dir, {"-AdpAlILog", "-a0,1"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "," + BLANK_OUT + report + second1 + exitLine("00"));
}

// The banner follows the controller's PCI vendor id.
TEST_F(AllInOneReportE2e, BannerByVendorId)
{
    const std::string kolvex = reportHost(nullptr, {{"info", {{"vendorId", "0x1c5a"}}}});
    RunResult r = run(kolvex, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find("Date/Time:")),
              BLANK_OUT +
                  "\n     Kolvex(R) RAID Command Line Utilities Version "
                  "     =========================================================================\n\nAdapter #0\n\n");
    const std::string other = reportHost(nullptr, {{"info", {{"vendorId", "0x1c5b"}}}});
    r = run(other, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.out.substr(0, r.out.find("Date/Time:")),
              BLANK_OUT + "\n      SAS RAID Management Tool Command Line Utilities \n"
                          "     ===================================================\n\nAdapter #0\n\n");
}

// The host date in local time with AM/PM: both date lines of the report.
TEST_F(AllInOneReportE2e, HostDateAndTime)
{
    struct Row {
        uint64_t time;
        const char* line;
    };
    const Row rows[] = {
        {1781051400, "Date/Time:          Wed Jun 10 12:30:00 AM\n"},   // 00:30
        {1781094600, "Date/Time:          Wed Jun 10 12:30:00 PM\n"},   // 12:30
        {1781096705, "Date/Time:          Wed Jun 10 01:05:05 PM\n"},   // 13:05
        {1781135999, "Date/Time:          Wed Jun 10 11:59:59 PM\n"},   // 23:59
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        RunResult r = run(reportHost({{"hostTime", row.time}}), {"-AdpAlILog", "-a0"});
        const size_t first = r.out.find(row.line);
        ASSERT_NE(first, std::string::npos);
        EXPECT_NE(r.out.find(row.line, first + 1), std::string::npos);
    }
}

// The host lines when the host's files say otherwise: a kernel text without "(", no driver
// version file, a version line without its newline, no processor model line, and a stale
// temporary file left by an earlier run.
TEST_F(AllInOneReportE2e, HostLines)
{
    const std::string head = "Adapter #0\n\nDate/Time:          Wed Jun 10 11:50:05 AM\n";
    struct Row {
        const char* what;
        nlohmann::json edit;
        std::string lines;
    };
    const Row rows[] = {
        {"a kernel text without an opening parenthesis is shown whole", {{"procVersion", "Linux 6.1 quill\n"}},
         "Operating System:   Linux 6.1 quill\n\nPhysical Memory:    8041236 \nOperating Version:  Linux 6.1 quill\n\n"
         "Driver Name:        quillraid_sas\nDriver Version:     06.803.01.00\n"
         "Processor:          Quill Virtual CPU @ 2.40GHz\n"},
        {"without the driver version file: no driver lines, the newline stays", {{"driverVersionFile", ""}},
         "Operating System:   Linux version 3.10.0-quill \nPhysical Memory:    8041236 \n"
         "Operating Version:  Linux version 3.10.0-quill \n\nProcessor:          Quill Virtual CPU @ 2.40GHz\n"},
        {"a version line without a newline keeps its last character", {{"driverVersionFile", "07.1"}},
         "Operating System:   Linux version 3.10.0-quill \nPhysical Memory:    8041236 \n"
         "Operating Version:  Linux version 3.10.0-quill \nDriver Name:        quillraid_sas\n"
         "Driver Version:     07.1\nProcessor:          Quill Virtual CPU @ 2.40GHz\n"},
        {"the first processor's model only; memory as the line gives it",
         {{"procCpuinfo", "processor\t: 0\nmodel name\t: Quill A\nprocessor\t: 1\nmodel name\t: Quill B\n"},
          {"procMeminfo", "MemTotal:       16318596 kB\n"}},
         "Operating System:   Linux version 3.10.0-quill \nPhysical Memory:    16318596 \n"
         "Operating Version:  Linux version 3.10.0-quill \nDriver Name:        quillraid_sas\n"
         "Driver Version:     06.803.01.00\nProcessor:          Quill A\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RunResult r = run(reportHost(row.edit), {"-AdpAlILog", "-a0"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(between(r.out, head, "\n\n     RAID Controller"), head + row.lines);
    }
}

TEST_F(AllInOneReportE2e, StaleTemporaryFileIsReplaced)
{
    const std::string dir = reportHost();
    {
        std::ofstream(dir + "/..rdlog.tmp.tmp") << "MemTotal:  stale stale stale\n";
    }
    RunResult r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_NE(r.out.find("Physical Memory:    8041236 \n"), std::string::npos);
    std::ifstream left(dir + "/..rdlog.tmp.tmp");
    EXPECT_FALSE(left.good());
}

// The event history reads at most 32 events a request, numbering each reply's events from its
// first record; a log whose newest number is below its oldest shows no event.
TEST_F(AllInOneReportE2e, EventHistoryBatches)
{
    nlohmann::json events = nlohmann::json::array();
    for (int seq = 101; seq <= 140; ++seq)
        events.push_back({{"seq", seq}, {"time", 86400 * (seq - 100)}, {"class", 0}, {"description", "tick"}});
    const std::string dir = reportHost(nullptr, {{"eventLog", {{"newest", 140}, {"oldest", 101}, {"events", events}}}});
    RunResult r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(withLength(dir, "0x01040300"),
              (Lines{"opcode=0x01040300 mbox=0x00000065,0x0000ffff,0x00000000 len=8200",
                     "opcode=0x01040300 mbox=0x00000085,0x0000ffff,0x00000000 len=2056"}));
    EXPECT_NE(r.out.find("------------\n101: 00-01-02,00:00:00 Info:tick\n102: 00-01-03,00:00:00 Info:tick\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("132: 00-02-02,00:00:00 Info:tick\n133: 00-02-03,00:00:00 Info:tick\n"), std::string::npos);
    EXPECT_NE(r.out.find("140: 00-02-10,00:00:00 Info:tick\n\n\n                              Online History"),
              std::string::npos);

    const std::string backwards = reportHost(nullptr, {{"eventLog", {{"newest", 3}, {"oldest", 9}}}});
    r = run(backwards, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(withLength(backwards, "0x01040300"), Lines{});
    EXPECT_NE(r.out.find("EVENT DETAILS\n------------\n\n\n                              Online History"),
              std::string::npos);
}

// Failures: the controller information read ends the command with only its message.
TEST_F(AllInOneReportE2e, ControllerInformationUnreadable)
{
    const std::string dir = reportHost();
    EXPECT_EQ(addSimFault(dir, {"status", INFO, "0x2d", "--from", "3"}), "");
    RunResult r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0x2d);
    EXPECT_EQ(r.out, BLANK_OUT + "Adapter #0: Failed to Perform AdpAll information Operation.\n" +
                         "\nFW error description: \n The requested operation could not be completed as device is busy or "
                         "unexpected error occurred.  \n" + exitLine("2d"));
}

// A read that fails is never shown as content: its line names it in place of the lines it would
// have given, and the report ends with the first failure's status and description. A drive's,
// a logical drive's, a defect list's, the battery's and the terminal log's reads leave the rest
// of the report; the drive list, the logical-drive list and the event log end it after their
// line.
TEST_F(AllInOneReportE2e, ReadsThatFailAreNamed)
{
    const std::string busy = "\nFW error description: \n The requested operation could not be completed as device is "
                             "busy or unexpected error occurred.  \n";
    const std::string noDevice = "\nFW error description: \n The requested command cannot be completed, as the "
                                 "specified device does not exist.  \n";
    const std::string inUse = "\nFW error description: \n The requested command cannot be completed, as specified "
                              "resources are already in use.  \n";
    const std::string termLog = "Firmware Term Log Information on controller 0:\n\n";
    struct Row {
        const char* what;
        std::vector<Lines> faults;
        nlohmann::json controllerEdit;
        int exitCode;
        std::string end;      // the report's last lines, the exit line included
        Lines shown;          // lines (or runs of lines) the report holds
        Lines notShown;       // texts it does not hold
    };
    const Row rows[] = {
        {"battery status", {{"status", "0x05010000", "0x0c", "--from", "1"}}, nullptr, 0x0c,
         noDevice + exitLine("0c"),
         {"\n\nBBU Properties\n--------------\nAdapter #0: Failed to Perform get battery status Operation.\n\n\n\n\n"
          "                              Device Information",
          termLog + "T0: firmware started\n"},
         {"BBU Battery Type:", "No Battery", "BBU Voltage:", "learnCycleTimeout:"}},
        {"battery status, failed ioctl", {{"ioctl", "--opcode", "0x05010000", "--from", "1"}}, nullptr, 0xff,
         "\n" + exitLine("ffff"), {"--------------\nAdapter #0: Failed to Perform get battery status Operation.\n\n"},
         {"BBU Battery Type:", "No Battery"}},
        // A controller without a battery says so (0x22): its section shows type 0 and no
        // readings, and the report does not fail for it.
        {"no battery: the firmware's own word", {{"status", "0x05010000", "0x22", "--from", "1"}}, nullptr, 0,
         exitLine("00"),
         {"\n\nBBU Properties\n--------------\nBBU Battery Type:                             No Battery\n\n\n\n\n"
          "                              Device Information",
          termLog + "T0: firmware started\n"},
         {"Failed to Perform get battery status", "BBU Voltage:", "learnCycleTimeout:"}},
        {"no battery: a controller that lacks it", {}, {{"lacks", {"battery"}}}, 0, exitLine("00"),
         {"--------------\nBBU Battery Type:                             No Battery\n\n"},
         {"Failed to Perform get battery status", "BBU Voltage:"}},
        {"battery design of a type named by it", {{"status", "0x05030000", "0x0b", "--from", "1"}},
         {{"battery", {{"status", {{"type", 6}}}}}}, 0x0b, inUse + exitLine("0b"),
         {"--------------\nAdapter #0: Failed to Perform get battery design info Operation.\n\n"
          "BBU Voltage:                                  4050 mV\n"},
         {"BBU Battery Type:"}},
        {"drive list", {{"status", "0x02010000", "0x2d", "--from", "3"}}, nullptr, 0x2d,
         "Adapter #0: Failed to Perform get PD list Operation.\n" + busy + exitLine("2d"), {},
         {"Device Information", "Online History"}},
        {"one drive's information: the other drives follow",
         {{"status", "0x02020000", "0x0c", "--mailbox", "0=09", "--from", "2"}}, nullptr, 0x0c,
         noDevice + exitLine("0c"),
         {"\n\nAdapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-2)\n\nDevice Name:",
          "Device ID:           10 ", "Online History"},
         {"Device ID:           9 "}},
        {"a drive's information read again for the logical drives",
         {{"status", "0x02020000", "0x0c", "--mailbox", "0=09", "--from", "3"}}, nullptr, 0x0c,
         noDevice + exitLine("0c"),
         {"Number of Physical Devices  : 2 \nDevice IDs:     8 \n"
          "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-2)\n\n\n\n",
          "Device ID:           9 ", "Online History"},
         {"Device IDs:     9", "Device IDs:     0"}},
        {"logical-drive list", {{"status", "0x03010000", "0x2d", "--from", "1"}}, nullptr, 0x2d,
         "Slot Number          5 \n\n\nFailed to get Virtual Drive list\n" + busy + exitLine("2d"), {},
         {"# of Logical Drives", "Online History"}},
        {"each logical drive's information: the next drive follows", {{"status", "0x03020000", "0x0b", "--from", "1"}},
         nullptr, 0x0b, inUse + exitLine("0b"),
         {"Size                 : 244 MB\nFailed to get VD data on Adapter 0, VD 0\n",
          "Size                 : 1953 MB\nFailed to get VD data on Adapter 0, VD 1\n", "Online History"},
         {"Detail Logical Drive Information", "Device IDs:"}},
        {"event-log information", {{"status", "0x01040100", "0x2d", "--from", "1"}}, nullptr, 0x2d,
         "\n\nAdapter #0: Failed to Perform get event log information Operation.\n" + busy + exitLine("2d"), {},
         {"Sequence # of", "Online History"}},
        {"events", {{"status", "0x01040300", "0x2d", "--from", "1"}}, nullptr, 0x2d,
         "EVENT DETAILS\n------------\nAdapter #0: Failed to Perform get events Operation.\n" + busy + exitLine("2d"),
         {}, {"Online History"}},
        {"terminal log", {{"status", "0x01090200", "0x2d", "--from", "1"}}, nullptr, 0x2d, busy + exitLine("2d"),
         {termLog + "Error reading firmware term log data.\n\n\nDate/Time:"}, {"T0: firmware started"}},
        {"the first failure gives the result", {{"status", "0x05010000", "0x0c", "--from", "1"},
                                                {"status", "0x01090200", "0x2d", "--from", "1"}},
         nullptr, 0x0c, noDevice + exitLine("0c"),
         {"Adapter #0: Failed to Perform get battery status Operation.\n", "Error reading firmware term log data.\n"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string dir = reportHost(nullptr, row.controllerEdit);
        for (const Lines& fault : row.faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        RunResult r = run(dir, {"-AdpAlILog", "-a0"});
        EXPECT_EQ(r.exitCode, row.exitCode);
        ASSERT_GE(r.out.size(), row.end.size());
        EXPECT_EQ(r.out.substr(r.out.size() - row.end.size()), row.end);
        for (const std::string& text : row.shown)
            EXPECT_NE(r.out.find(text), std::string::npos) << text;
        for (const std::string& text : row.notShown)
            EXPECT_EQ(r.out.find(text), std::string::npos) << text;
    }
}

// Drive 8's defect lists (12 primary, 3 grown defects), and those of a drive whose device id is
// above 255 (drive 20 given the id 276, 0x114: its pass-throughs go to target 20, the id's low 8
// bits). The lists are display-only: whatever status a list's read ends with (the drive keeping no
// such list refuses it with a device error, 0x2d; the firmware refuses the frame; the ioctl fails,
// which the reader gets as 0xFFFF), "---" stands for its count and the report goes on and ends 0.
// Without the primary list both counts show "---" and the grown list is not asked for. A status
// other than the drive's own refusal goes into the debug log, naming the drive by its whole device
// id and the list, never on the console.
TEST_F(AllInOneReportE2e, DefectListsADriveDoesNotGive)
{
    const std::string busSas = "DDF State:           SAS\n";
    const std::string rawSize = "Raw size:          953869 MB";
    const std::string neither = busSas + "Primary Defect:    ---                      Grown Defect:        ---\n" + rawSize;
    // Each drive's pass-throughs on a healthy host, in the report's order.
    const std::vector<std::pair<int, Lines>> healthy = {
        {8, {"status=0x00 target=8 cdb=b71500", "status=0x00 target=8 cdb=b70d00"}},
        {9, {"status=0x00 target=9 cdb=b71500", "status=0x00 target=9 cdb=b70d00"}},
        {10, {"status=0x00 target=10 cdb=b71500", "status=0x00 target=10 cdb=b70d00"}},
        {11, {"status=0x00 target=11 cdb=b71500", "status=0x00 target=11 cdb=b70d00"}},
        {20, {"status=0x00 target=20 cdb=b71500", "status=0x00 target=20 cdb=b70d00"}}};
    struct Row {
        const char* what;
        int drive;                    // the drive of the row: its device id in the checked-in host
        nlohmann::json edit;          // merged into its description
        Lines fault;                  // quillsim fault arguments, empty: none
        std::string shown;            // its lines from its DDF State on
        Lines driveReads;             // its pass-throughs as the command log shows them (a frame the
                                      // firmware refuses or an ioctl that fails: that alone)
        const char* logged;           // the debug log's line, "" none
    };
    const nlohmann::json id276 = {{"deviceId", 276}};
    const Row rows[] = {
        {"the drive keeps no primary list", 8, {{"rejectsPrimaryDefects", true}}, {}, neither,
         {"status=0x2d target=8 cdb=b71500"}, ""},
        {"the drive keeps no grown list", 8, {{"rejectsGrownDefects", true}}, {},
         busSas + "Primary Defect:    12                       Grown Defect:        ---\n" + rawSize,
         {"status=0x00 target=8 cdb=b71500", "status=0x2d target=8 cdb=b70d00"}, ""},
        {"the drive keeps neither list", 8, {{"rejectsPrimaryDefects", true}, {"rejectsGrownDefects", true}}, {},
         neither, {"status=0x2d target=8 cdb=b71500"}, ""},
        {"the primary list refused 0x2d by a fault", 8, nullptr, {"status", "0xb7", "0x2d", "--nth", "1"}, neither,
         {"status=0x2d"}, ""},
        {"the firmware refuses the primary list's frame", 8, nullptr, {"status", "0xb7", "0x03", "--nth", "1"},
         neither, {"status=0x03"},
         "Device Id 8: primary defect list not read, status 0x00000003; shown as not given\n"},
        {"the firmware refuses the grown list's frame", 8, nullptr, {"status", "0xb7", "0x0c", "--nth", "2"},
         busSas + "Primary Defect:    12                       Grown Defect:        ---\n" + rawSize,
         {"status=0x00 target=8 cdb=b71500", "status=0x0c"},
         "Device Id 8: grown defect list not read, status 0x0000000c; shown as not given\n"},
        {"the primary list's ioctl fails", 8, nullptr, {"ioctl", "--opcode", "0xb7", "--nth", "1"}, neither,
         {"ioctl=-1 errno=5"}, "Device Id 8: primary defect list not read, status 0x0000ffff; shown as not given\n"},
        {"drive 276: the firmware refuses its primary list's frame", 20, id276,
         {"status", "0xb7", "0x03", "--nth", "9"}, neither, {"status=0x03"},
         "Device Id 276: primary defect list not read, status 0x00000003; shown as not given\n"},
        {"drive 276: its grown list's ioctl fails", 20, id276, {"ioctl", "--opcode", "0xb7", "--nth", "10"},
         busSas + "Primary Defect:    0                        Grown Defect:        ---\n" + rawSize,
         {"status=0x00 target=20 cdb=b71500", "ioctl=-1 errno=5"},
         "Device Id 276: grown defect list not read, status 0x0000ffff; shown as not given\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        nlohmann::json state = nlohmann::json::parse(readFile(dataFile("allinone-host.json")));
        nlohmann::json pds = state["controllers"][0]["drives"];
        for (nlohmann::json& pd : pds)
            if (pd["deviceId"] == row.drive && !row.edit.is_null())
                pd.merge_patch(row.edit);
        const std::string dir = reportHost(nullptr, {{"drives", pds}});
        if (!row.fault.empty()) {
            EXPECT_EQ(addSimFault(dir, row.fault), "");
        }
        RunResult r = run(dir, {"-AdpAlILog", "-a0"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_NE(r.out.find(row.shown), std::string::npos) << r.out;
        // The report goes on to its end, and names no failure.
        EXPECT_NE(r.out.find("Online History"), std::string::npos);
        EXPECT_EQ(r.out.find("Failed to"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("not read"), std::string::npos) << "never on the console";
        EXPECT_EQ(r.out.substr(r.out.size() - exitLine("00").size()), exitLine("00"));
        const std::string log = r.files.count("VoDbg.log") ? r.files.at("VoDbg.log") : "";
        if (*row.logged != '\0') {
            EXPECT_NE(log.find(row.logged), std::string::npos) << log;
            EXPECT_EQ(log.find("Device Id"), log.rfind("Device Id")) << "one line:\n" << log;
        } else {
            EXPECT_EQ(log.find("Device Id"), std::string::npos) << "the drive's own refusal is not logged:\n" << log;
        }
        // The other drives are asked as usual, at the same targets.
        Lines expected;
        for (const auto& drive : healthy) {
            const Lines& reads = drive.first == row.drive ? row.driveReads : drive.second;
            expected.insert(expected.end(), reads.begin(), reads.end());
        }
        EXPECT_EQ(passThroughs(dir), expected);
    }
}

// -aALL with one controller's reads failing: that adapter's failed records are named in its
// own report, and the command ends with the first failure's status.
TEST_F(AllInOneReportE2e, OneControllerOfTwoFails)
{
    const std::string dir = twoControllerHost();
    EXPECT_EQ(addSimFault(dir, {"status", "0x05010000", "0x0c", "--host", "3", "--from", "1"}), "");
    EXPECT_EQ(addSimFault(dir, {"status", "0x01090200", "0x2d", "--host", "3", "--from", "1"}), "");
    RunResult r = run(dir, {"-AdpAlILog", "-aALL"});
    EXPECT_EQ(r.exitCode, 0x0c);
    const size_t second1 = r.out.find("\nAdapter #1\n");
    ASSERT_NE(second1, std::string::npos);
    // Adapter 0's report is whole: nothing in it failed.
    EXPECT_EQ(r.out.find("Adapter #0: Failed"), std::string::npos);
    EXPECT_GT(r.out.find("Adapter #1: Failed to Perform get battery status Operation.\n"), second1);
    EXPECT_NE(r.out.find("BBU Battery Type:                             QBU-Li100"), std::string::npos);
    EXPECT_GT(r.out.find("Firmware Term Log Information on controller 1:\n\nError reading firmware term log data.\n"), second1);
    const std::string tail = "\nFW error description: \n The requested command cannot be completed, as the specified "
                             "device does not exist.  \n" + exitLine("0c");
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// Counts that lie are clamped to the room of their record: a logical-drive list claiming 200
// drives walks its 64 entries, a span count of 200 its 8 spans, an event reply claiming 200
// events the 3 its buffer holds.
TEST_F(AllInOneReportE2e, LyingCounts)
{
    std::string dir = reportHost();
    EXPECT_EQ(addSimFault(dir, {"corrupt", "0x01040300", "0", "c8000000"}), "");
    RunResult r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("3: 04-02-29,00:00:00 WARNING:"), std::string::npos);
    EXPECT_EQ(r.out.find("\n4: "), std::string::npos);

    dir = reportHost();
    EXPECT_EQ(addSimFault(dir, {"corrupt", "0x03020000", "37", "c8"}), "");
    r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("# of spans                     : 200"), std::string::npos);
    EXPECT_NE(r.out.find("Span# 7 "), std::string::npos);
    EXPECT_EQ(r.out.find("Span# 8 "), std::string::npos);

    dir = reportHost();
    EXPECT_EQ(addSimFault(dir, {"corrupt", "0x03010000", "0", "c8000000"}), "");
    r = run(dir, {"-AdpAlILog", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("# of Logical Drives :64 \n"), std::string::npos);
    EXPECT_NE(r.out.find("\nLogical Drive# 63 \n"), std::string::npos);
    EXPECT_EQ(r.out.find("\nLogical Drive# 64 \n"), std::string::npos);
}

// The redundant space of the second logical drive (4,000,000 blocks of 512 bytes on two spans)
// by its RAID level and drives per span; layouts without room for parity show 0.
TEST_F(AllInOneReportE2e, RedundantSpace)
{
    struct Row {
        int level;
        int perSpan;
        const char* line;
    };
    const Row rows[] = {
        {5, 2, "Total Redundant space(MB)       : 3906"},    // 4,000,000 / 1 x 2 spans
        {5, 3, "Total Redundant space(MB)       : 1953"},    // 4,000,000 / 2 x 2
        {5, 1, "Total Redundant space(MB)       : 0"},
        {6, 4, "Total Redundant space(MB)       : 3906"},    // 4,000,000 / 2 x 2 x 2
        {6, 2, "Total Redundant space(MB)       : 0"},
        {6, 1, "Total Redundant space(MB)       : 0"},
        {17, 3, "Total Redundant space(MB)       : 3906"},   // 4,000,000 x 2
        {0, 2, "Total Redundant space(MB)       : 0"},
    };
    nlohmann::json state = nlohmann::json::parse(readFile(dataFile("allinone-host.json")));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.level) + "/" + std::to_string(row.perSpan));
        nlohmann::json lds = state["controllers"][0]["lds"];
        lds[1]["raidLevel"] = row.level;
        lds[1]["drivesPerSpan"] = row.perSpan;
        RunResult r = run(reportHost(nullptr, {{"lds", lds}}), {"-AdpAlILog", "-a0"});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(between(r.out, "Logical Drive name             : striped\n", "\n\nDefault Read"),
                  std::string("Logical Drive name             : striped\n") + row.line);
    }
}
