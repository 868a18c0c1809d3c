// The configuration display, the virtual-drive layout, the drive counts, the virtual-drive
// properties, power-saving policy, mirror and bad-block commands through QuillCliSim, against
// hosts made from tests/e2e/data/drives-host.json: the console output, the exit code, the firmware
// commands the run sent and, for the changes, what a later command shows.
#include "DrivesHostTexts.h"
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A rule of 78 equals signs, which opens and closes the summary block.
const std::string RULE = std::string(78, '=') + "\n";
// The adapter summary that opens both configuration displays, even one with no disk group.
const std::string SUMMARY = RULE +
                            "Adapter: 0\nProduct Name: QuillRAID SAS 4080-8i\nMemory: 1024MB\nBBU: Present\n"
                            "Serial No: QR408000101\n" +
                            RULE;

// Writes the span reference as "0x0" followed by the decimal ref, so it matches the display only
// for refs 0 to 9.
std::string spanText(int ref, int pds, int spares)
{
    return "Span Reference: 0x0" + std::to_string(ref) + "\nNumber of PDs: " + std::to_string(pds) +
           "\nNumber of VDs: 1\nNumber of dedicated Hotspares: " + std::to_string(spares) + "\n";
}

// The drive lists of the two arrays, as the configuration display numbers them.
std::string physicalDisks(std::initializer_list<int> slots)
{
    // Disk numbers restart at 0 in each list, whatever slots are passed.
    std::string text = "Physical Disk Information:\n";
    int k = 0;
    for (int slot : slots)
        text += "Physical Disk: " + std::to_string(k++) + "\n" + driveText(describedDrives()[slot]);
    return text;
}

std::string layoutDisks(std::initializer_list<int> slots)
{
    std::string text;
    int k = 0;
    for (int slot : slots)
        text += "\nPD: " + std::to_string(k++) + " Information\n" + driveText(describedDrives()[slot]);
    return text;
}

// The lines of the output that give its layout (titles and counts), without the element blocks.
std::string layoutLines(const std::string& out)
{
    // Lines that begin with one of these are kept. "Physical Disk" also keeps "Physical Disk
    // Information", and "Virtual Drive" lines are kept by either of two prefixes.
    static const char* const prefixes[] = {"Number of DISK", "DISK GROUP", "SPANNED", "TIDEWELL", "SPAN:",
                                           "Number of Spans", "Number of PDs", "Span:", "Virtual Drive:",
                                           "Virtual Drive Information", "Tidewell Virtual Drive", "Physical Disk",
                                           "PD:", "Number of Virtual", "Exit Code"};
    std::istringstream in(out);
    std::string line;
    std::string kept;
    while (std::getline(in, line))
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                kept += line + "\n";
                break;
            }
    return kept;
}

// The raw lines of the host's command log with the opcode.
std::vector<std::string> rawLines(const std::string& hostDir, const std::string& opcode)
{
    std::istringstream in(readFile(hostDir + "/commands.log"));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        if (line.find("opcode=" + opcode + " ") != std::string::npos)
            lines.push_back(line.substr(line.find("opcode=")));
    return lines;
}

// A value of the host's state after the runs: the first controller's logical drive with the
// target id.
nlohmann::json ldState(const std::string& hostDir, int targetId)
{
    nlohmann::json state = nlohmann::json::parse(readFile(hostDir + "/state.json"));
    // The first logical drive with that target id is returned; if none matches, a null json comes
    // back.
    for (const nlohmann::json& ld : state["controllers"][0]["lds"])
        if (ld["targetId"] == targetId)
            return ld;
    return nlohmann::json();
}

struct Case {
    std::vector<std::string> args;
    // Any comma lines from the scanner are also left out; expectCases builds them.
    std::string out;      // after the blank-out line, without the exit line
    // Hex text: exitLine shows it as written, and the exit status is checked after parsing it as
    // base 16.
    const char* exitCode;
};

class LdViewsE2e : public DrivesHostE2e {
protected:
    // Runs the cases in order on one host.
    void expectCases(const std::string& hostDir, const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            std::string line;
            for (const std::string& a : c.args)
                line += " " + a;
            SCOPED_TRACE(line);
            RunResult r = run(hostDir, c.args);
            // The scanner's line starts with one comma for each comma of the line.
            std::string commas(static_cast<size_t>(std::count(line.begin(), line.end(), ',')), ',');
            EXPECT_EQ(r.out, commas + BLANK_OUT + c.out + exitLine(c.exitCode));
            // Parses as base 16, so "2d" expects exit status 45 and "0c" expects 12.
            EXPECT_EQ(r.exitCode, std::stoi(c.exitCode, nullptr, 16));
        }
    }
};

} // namespace

TEST_F(LdViewsE2e, ConfigurationDisplayWalksDiskGroupsSpansAndDrives)
{
    std::string dir = host();
    RunResult r = run(dir, {"-CfgDsply", "-a0"});
    // Disk group 0 is the parity drive's array (span reference 0x01, drives 2 to 4), listed before
    // the mirror's array (reference 0x00), which alone has a dedicated hotspare.
    EXPECT_EQ(r.out, BLANK_OUT + SUMMARY + "Number of DISK GROUPS: 2\n\n" + "DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n" +
                         spanText(1, 3, 0) + "Virtual Drive Information:\nVirtual Drive: 2 (Target Id: 2)\n" +
                         PARITY_BLOCK + physicalDisks({2, 3, 4}) + "DISK GROUP: 1\nNumber of Spans: 1\nSPAN: 0\n" +
                         spanText(0, 2, 1) + "Virtual Drive Information:\nVirtual Drive: 0 (Target Id: 0)\n" +
                         MIRROR_BLOCK + physicalDisks({0, 1}) + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> log = loggedFirmwareCommands(dir);
    // The controller check's read and its refresh's, the summary's and the display's refresh.
    EXPECT_EQ(sent(log, "0x01010000"), 4u);
    // Nothing the display sent was answered with an error status.
    for (const std::string& line : log)
        EXPECT_NE(line.find("status=0x00"), std::string::npos) << line;
}

TEST_F(LdViewsE2e, ConfigurationDisplaysWithoutConfiguration)
{
    // Empty lists replace the configuration, so the host has no drive groups, virtual drives or
    // spares.
    std::string dir = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    expectCases(dir, {
                         {{"-CfgDsply", "-a0"}, SUMMARY + "Number of DISK GROUPS: 0\n\n", "00"},
                         {{"-CfgTidewellDsply", "-a0"}, SUMMARY, "00"},
                     });
}

TEST_F(LdViewsE2e, ConfigurationDisplayEndsWhenTheControllerCannotBeRead)
{
    // The third read of the controller information is the summary's: named, and its status.
    std::string dir = host(nlohmann::json::object(), {{"status", "0x01010000", "0x2d", "--from", "3"}});
    expectCases(dir, {{{"-CfgDsply", "-a0"},
                       "Adapter #0: Failed to Perform get/print controller properties Operation.\n" + DEVICE_BUSY, "2d"}});
    // Exactly three reads: the command stops at the failed one and reads nothing more.
    EXPECT_EQ(sent(loggedFirmwareCommands(dir), "0x01010000"), 3u);
    // A separate host, so its read count starts again and the third read is again the one that
    // fails.
    std::string ssd = host(nlohmann::json::object(), {{"status", "0x01010000", "0x2d", "--from", "3"}});
    expectCases(ssd, {{{"-CfgTidewellDsply", "-a0"},
                       "Adapter #0: Failed to Perform get/print controller properties Operation.\n" + DEVICE_BUSY, "2d"}});
}

// The SSD-cache drive's block shows the list of the drives it serves: a list that cannot be read
// replaces the block by the line naming the list and ends with the read's status, never
// "None" (whatever the OEM data says of SSD caching).
TEST_F(LdViewsE2e, SsdCacheDisplayWithoutItsAssociationList)
{
    // Target 1 has an SSD cache association, and target 5 is the SSD-cache drive on array 2, which
    // the SSD-cache display shows.
    const nlohmann::json cached = nlohmann::json::parse(R"({
        "lds": [
          {"targetId": 1, "name": "cached", "cacheAssociation": 1, "drives": [8], "spans": [{"array": 0}]},
          {"targetId": 5, "name": "cache", "sscCache": 1, "drives": [12], "spans": [{"array": 2}]}],
        "arrays": [{"ref": 0, "drives": [8]}, {"ref": 2, "drives": [12]}],
        "spares": []})");
    const std::string noDevice =
        "\nFW error description: \n The requested command cannot be completed, as the specified device does not exist.  \n";
    // Output up to the line that names the failed association read; each fault's own end is added
    // after it.
    const std::string head = "TIDEWELL DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\nSpan Reference: 0x02\nNumber of PDs: 1\n"
                             "Number of VDs: 1\nNumber of dedicated Hotspares: 0\nVirtual Drive Information:\n"
                             "Virtual Drive: 0 (Target Id: 5)\nAdapter #0: Failed to Perform get Tidewell association Operation.\n";
    struct Row {
        std::vector<std::string> fault;
        std::string end;
        int exitCode;
    } rows[] = {
        {{"status", "0x03100200", "0x03"}, INVALID_ARGUMENTS + exitLine("03"), 0x03},
        {{"status", "0x03100200", "0x0c"}, noDevice + exitLine("0c"), 0x0c},
        {{"ioctl", "--opcode", "0x03100200"}, exitLine("ffff"), 0xff},
    };
    RunResult healthy = run(host(cached), {"-CfgTidewellDsply", "-a0"});
    // Without a fault, the same host shows the associated target id 1, so the rows below show what
    // a fault takes away.
    EXPECT_NE(healthy.out.find("Target Id of the Associated LDs : 1\n"), std::string::npos) << healthy.out;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault.at(0) + " " + row.fault.at(row.fault.size() - 1));
        // Each row gets a fresh host, so only one fault is active at a time.
        RunResult r = run(host(cached, {row.fault}), {"-CfgTidewellDsply", "-a0"});
        EXPECT_EQ(r.exitCode, row.exitCode);
        const std::string end = head + row.end;
        // ASSERT guards the substr below, which would throw if the output were shorter than the
        // expected end.
        ASSERT_GE(r.out.size(), end.size()) << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << r.out;
        // The association line is missing in every fault case.
        EXPECT_EQ(r.out.find("Associated LDs"), std::string::npos);
    }
}

// A spanned disk group shows its group text once, then every span; an SSD-caching drive is titled
// with its own prefix and number 0 in the full display, and only its spans show in the SSD-cache
// display, where its drives are numbered across the display.
TEST_F(LdViewsE2e, ConfigurationDisplayOfSpannedAndSsdCachingDrives)
{
    // Target 1 spans arrays 0 and 1, with two drives each; target 5 is the SSD-cache drive on
    // array 2.
    std::string dir = host(nlohmann::json::parse(R"({
        "lds": [
          {"targetId": 1, "name": "spanned", "raidLevel": 1, "drivesPerSpan": 2, "spanDepth": 2,
           "drives": [8, 9, 10, 11], "spans": [{"array": 0}, {"array": 1}]},
          {"targetId": 5, "name": "cache", "sscCache": 1, "drives": [12], "spans": [{"array": 2}]}],
        "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10, 11]}, {"ref": 2, "drives": [12]}],
        "spares": []})"));
    RunResult full = run(dir, {"-CfgDsply", "-a0"});
    // In the full display the spanned group text appears once, with each span repeating its
    // virtual-drive and disk lists numbered from 0. The SSD-cache group comes after it, numbered
    // 0.
    EXPECT_EQ(layoutLines(full.out), "Number of DISK GROUPS: 2\n"
                                     "SPANNED DISK GROUP: 0\nNumber of Spans: 2\nSPAN: 0\nNumber of PDs: 2\n"
                                     "Virtual Drive Information:\nVirtual Drive: 1 (Target Id: 1)\n"
                                     "Physical Disk Information:\nPhysical Disk: 0\nPhysical Disk: 1\n"
                                     "SPAN: 1\nNumber of PDs: 2\n"
                                     "Virtual Drive Information:\nVirtual Drive: 1 (Target Id: 1)\n"
                                     "Physical Disk Information:\nPhysical Disk: 0\nPhysical Disk: 1\n"
                                     "TIDEWELL DISK GROUP: 0\n"
                                     "Tidewell Virtual Drive Information:\nTidewell Virtual Drive: 0 (Target Id: 5)\n"
                                     "Physical Disk Information:\nPhysical Disk: 0\n"
                                     "Exit Code: 0x00\n");
    RunResult ssd = run(dir, {"-CfgTidewellDsply", "-a0"});
    // The SSD-cache display still prints the spanned group's title line but none of its spans,
    // then only the cache drive's group.
    EXPECT_EQ(layoutLines(ssd.out), "SPANNED DISK GROUP: 0\nTIDEWELL DISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n"
                                    "Number of PDs: 1\nVirtual Drive Information:\nVirtual Drive: 0 (Target Id: 5)\n"
                                    "Physical Disk Information:\nPhysical Disk: 0\nExit Code: 0x00\n");
    RunResult layout = run(dir, {"-LdPdInfo", "-a0"});
    // The layout view numbers the SSD-cache drive by its target id (5) rather than by position.
    EXPECT_EQ(layoutLines(layout.out), "Number of Virtual Disks: 2\nVirtual Drive: 1 (Target Id: 1)\n"
                                       "Number of Spans: 2\nSpan: 0 - Number of PDs: 2\nPD: 0 Information\n"
                                       "PD: 1 Information\nSpan: 1 - Number of PDs: 2\nPD: 0 Information\n"
                                       "PD: 1 Information\nTidewell Virtual Drive: 5 (Target Id: 5)\n"
                                       "Number of Spans: 1\nSpan: 0 - Number of PDs: 1\nPD: 0 Information\n"
                                       "Exit Code: 0x00\n");
}

TEST_F(LdViewsE2e, LayoutOfEveryVirtualDriveByTargetId)
{
    std::string dir = host();
    // Virtual drives are listed by target id, 0 before 2, with each one's span and its disks
    // numbered from 0.
    expectCases(dir, {{{"-LdPdInfo", "-a0"},
                       "Adapter #0\n\nNumber of Virtual Disks: 2\nVirtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK +
                           "Number of Spans: 1\nSpan: 0 - Number of PDs: 2\n" + layoutDisks({0, 1}) +
                           "Virtual Drive: 2 (Target Id: 2)\n" + PARITY_BLOCK +
                           "Number of Spans: 1\nSpan: 0 - Number of PDs: 3\n" + layoutDisks({2, 3, 4}),
                       "00"}});
    std::string empty = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    expectCases(empty, {{{"-LdPdInfo", "-a0"}, "Adapter #0\n\nNumber of Virtual Disks: 0\n", "00"}});
    // Once the model's reads are removed, an empty configuration still costs three
    // controller-information reads and one 0x010e8481 command, in this order.
    EXPECT_EQ(withoutModelReads(loggedFirmwareCommands(empty)),
              (std::vector<std::string>{"host=2 opcode=0x01010000 status=0x00", "host=2 opcode=0x01010000 status=0x00",
                                        "host=2 opcode=0x010e8481 status=0x00",
                                        "host=2 opcode=0x01010000 status=0x00"}));
}

TEST_F(LdViewsE2e, DriveCountsAreTheExitCode)
{
    std::string dir = host();
    expectCases(dir, {
                         {{"-LDGetNum", "-a0"}, " Number of Virtual Drives Configured on Adapter 0: 2\n", "02"},
                         // The seven disks; the enclosure's own entry does not count.
                         {{"-PDGetNum", "-a0"}, " Number of Physical Drives on Adapter 0: 7\n", "07"},
                     });
    // The counts come from the model's reads alone.
    std::vector<std::string> log = withoutModelReads(loggedFirmwareCommands(dir));
    // Across the two runs, four controller-information reads remain after the model's reads are
    // removed.
    EXPECT_EQ(sent(log, "0x01010000"), 4u);
    // Besides those four reads, only two other commands go out for both counts.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(LdViewsE2e, PropertiesShown)
{
    std::string dir = host();
    // A virtual drive that is not configured prints this line and is skipped.
    const std::string missing3 = "Adapter 0: Virtual Drive 3 Does not Exist.\n";
    expectCases(dir, {
        {{"-LDGetProp", "-Cache", "-Lall", "-a0"},
         "Adapter 0-VD 0(target id: 0): Cache Policy:WriteBack, ReadAhead, Direct, No Write Cache if bad BBU\n"
         "Adapter 0-VD 2(target id: 2): Cache Policy:WriteBack, ReadAhead, Direct, No Write Cache if bad BBU\n",
         "00"},
        {{"-LDGetProp", "-Access", "-L2", "-a0"},
         "Adapter 0-VD 2(target id: 2): Access Policy: Read/Write\nCurrent Access Policy: Read/Write\n\n", "00"},
        {{"-LDGetProp", "-DskCache", "-L0", "-a0"}, "Adapter 0-VD 0(target id: 0): Disk Write Cache : Disk's Default\n",
         "00"},
        {{"-LDGetProp", "-Name", "-L2,0", "-a0"},
         "Adapter 0-VD 2(target id: 2): Name: parity\nAdapter 0-VD 0(target id: 0): Name: mirror\n", "00"},
        {{"-LDGetProp", "-Consistency", "-L0", "-a0"}, "Virtual Drive:00(Target ID 00): Consistent.\n", "00"},
        {{"-LDGetProp", "-PSPolicy", "-L0", "-a0"}, "Adapter does not support Power savings on logical drives.\n", "01"},
        {{"-LDGetProp", "-DsblPI", "-L0", "-a0"}, "\nThis feature is not supported on Adapter\n", "01"},
        // A drive that is not configured is reported and does not change the result.
        {{"-LDGetProp", "-Cache", "-L3", "-a0"}, missing3, "00"},
        {{"-LDGetProp", "-Name", "-L3,2", "-a0"}, missing3 + "Adapter 0-VD 2(target id: 2): Name: parity\n", "00"},
    });
    // A host with no virtual drive refuses any property read with exit 01, even for -L0.
    std::string none = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    expectCases(none, {{{"-LDGetProp", "-Cache", "-L0", "-a0"}, "No Logical drive configured.\n", "01"}});
}

TEST_F(LdViewsE2e, PowerSavingAndProtectionInformationShownWhereSupported)
{
    // Target 0 stores policy 6 as its default and 254 as its current policy, with PI type 3; the
    // features edit makes both properties readable.
    std::string dir = host(nlohmann::json::parse(R"({"info": {"ldFeatures": "0x10", "piFeatures": "0x01"},
        "lds": [{"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
                 "spans": [{"array": 0}], "powerSavingPolicy": 6, "currentPowerSavingPolicy": 254, "piType": 3}],
        "arrays": [{"ref": 0, "drives": [8, 9]}], "spares": []})"));
    expectCases(dir, {
        // Without the mode "maximum without caching" the controller calls its level maximum.
        {{"-LDGetProp", "-PSPolicy", "-L0", "-a0"},
         "\nVirtual Drive:00(Target ID 00):  .\n\n\nDefault power saving policy : Maximum\n"
         "Current power saving policy : None\n\n",
         "00"},
        {{"-LDGetProp", "-DsblPI", "-L0", "-a0"}, "Virtual Drive:00(Target ID 00): .\nPI Enabled :  Yes,PI with type 3\n",
         "00"},
        {{"-LDSetProp", "-DsblPI", "-L0", "-a0"}, "Set PI Disabled on Adapter 0, VD 0 (target id: 0) success\n", "00"},
        {{"-LDGetProp", "-DsblPI", "-L0", "-a0"}, "Virtual Drive:00(Target ID 00): .\nPI Enabled :  No \n ", "00"},
    });
    // Across the four runs, one command with opcode 0x03140100 is logged.
    EXPECT_EQ(rawLines(dir, "0x03140100").size(), 1u);
}

TEST_F(LdViewsE2e, PropertyChangesAreShownAfterwards)
{
    std::string dir = host();
    // Eight changes run first, then the reads below on the same host show that each one stuck.
    expectCases(dir, {
        {{"-LDSetProp", "-Name", "Data1", "-L0", "-a0"}, "Set name to Data1 on Adapter 0, VD 0 (target id: 0) success\n",
         "00"},
        {{"-LDSetProp", "-WT", "-Lall", "-a0"},
         "Set Write Policy to WriteThrough on Adapter 0, VD 0 (target id: 0) success\n"
         "Set Write Policy to WriteThrough on Adapter 0, VD 2 (target id: 2) success\n",
         "00"},
        {{"-LDSetProp", "ADRA", "-L2", "-a0"},
         "Set Read Policy to Adaptive ReadAhead on Adapter 0, VD 2 (target id: 2) success\n", "00"},
        {{"-LDSetProp", "CachedBadBBU", "-L2", "-a0"}, "Set Write Cache OK if bad BBU on Adapter 0, VD 2 (target id: 2) success\n",
         "00"},
        {{"-LDSetProp", "-Cached", "-L2", "-a0"}, "Set Cache Policy to Cached on Adapter 0, VD 2 (target id: 2) success\n",
         "00"},
        {{"-LDSetProp", "-RO", "-L0", "-a0"}, "Set Access Policy to Read Only on Adapter 0, VD 0 (target id: 0) success\n",
         "00"},
        {{"-LDSetProp", "-DisDskCache", "-L0", "-a0"},
         "Set Disk Cache Policy to Disabled on Adapter 0, VD 0 (target id: 0) success\n", "00"},
        {{"-LDSetProp", "-Inconsistent", "-L2", "-a0"},
         "Set target Inconsistent on Adapter 0, VD 2 (target id: 2) success\n", "00"},
        {{"-LDGetProp", "-Name", "-L0", "-a0"}, "Adapter 0-VD 0(target id: 0): Name: Data1\n", "00"},
        {{"-LDGetProp", "-Cache", "-Lall", "-a0"},
         "Adapter 0-VD 0(target id: 0): Cache Policy:WriteThrough, ReadAhead, Direct, No Write Cache if bad BBU\n"
         "Adapter 0-VD 2(target id: 2): Cache Policy:WriteThrough, ReadAdaptive, Cached, Write Cache OK if bad BBU\n",
         "00"},
        {{"-LDGetProp", "-Access", "-L0", "-a0"},
         "Adapter 0-VD 0(target id: 0): Access Policy: ReadOnly\nCurrent Access Policy: ReadOnly\n\n", "00"},
        {{"-LDGetProp", "-DskCache", "-L0", "-a0"}, "Adapter 0-VD 0(target id: 0): Disk Write Cache : Disabled\n",
         "00"},
        {{"-LDGetProp", "-Consistency", "-L2", "-a0"}, "Virtual Drive:02(Target ID 02): Inconsistent.\n", "00"},
    });
    // Each change of the properties is one write; the consistency mark is its own command.
    EXPECT_EQ(rawLines(dir, "0x03040000").size(), 8u);
    // The consistency mark's first mailbox word holds target id 2, the drive marked inconsistent.
    EXPECT_EQ(rawLines(dir, "0x0305e100"),
              (std::vector<std::string>{"opcode=0x0305e100 mbox=0x00000002,0x00000000,0x00000000 len=0 status=0x00"}));
}

// The name field holds 15 characters: a longer name is refused before anything is written.
TEST_F(LdViewsE2e, NameLongerThanTheFieldIsRefused)
{
    // Sixteen characters are refused with nothing written; fifteen are accepted, and the name
    // reads back whole.
    std::string dir = host();
    expectCases(dir, {
        {{"-LDSetProp", "-Name", "abcdefghijklmnop", "-L0", "-a0"}, "\nAdapter 0: Set Property Failed on Vd object\n",
         "01"},
        {{"-LDSetProp", "-Name", "abcdefghijklmno", "-L0", "-a0"},
         "Set name to abcdefghijklmno on Adapter 0, VD 0 (target id: 0) success\n", "00"},
        {{"-LDGetProp", "-Name", "-L0", "-a0"}, "Adapter 0-VD 0(target id: 0): Name: abcdefghijklmno\n", "00"},
    });
    // Only the accepted fifteen-character name reaches the controller as a write.
    EXPECT_EQ(rawLines(dir, "0x03040000").size(), 1u);
}

TEST_F(LdViewsE2e, WriteBackChecksTheBattery)
{
    const std::string noBattery = "No battery present\n";
    const std::string wb = "Set Write Policy to WriteBack on Adapter 0, VD 0 (target id: 0) success\n";
    const std::string shownWt =
        "Adapter 0-VD 0(target id: 0): Cache Policy:WriteThrough, ReadAhead, Direct, No Write Cache if bad BBU\n";
    const std::string shownWb =
        "Adapter 0-VD 0(target id: 0): Cache Policy:WriteBack, ReadAhead, Direct, No Write Cache if bad BBU\n";
    // Target 0 stores defaultCachePolicy 4 and reads back as WriteThrough. The battery status type
    // is 0, which the runs report as no battery present.
    const char* writeThrough = R"({"battery": {"status": {"type": 0}},
        "lds": [{"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
                 "spans": [{"array": 0}], "defaultCachePolicy": 4}], "arrays": [{"ref": 0, "drives": [8, 9]}],
        "spares": []})";
    std::string dir = host(nlohmann::json::parse(writeThrough));
    expectCases(dir, {
        // With -Immediate the policy stays as it was.
        {{"-LDSetProp", "-WB", "-Immediate", "-L0", "-a0"}, noBattery + "\nAdapter 0: Set Property Failed on Vd object\n",
         "01"},
        {{"-LDGetProp", "-Cache", "-L0", "-a0"}, shownWt, "00"},
        // Without it the change stands, with a note.
        {{"-LDSetProp", "-WB", "-L0", "-a0"},
         noBattery + "\nSo policy Change to WB will not come into effect immediately\n\n" + wb, "00"},
        {{"-LDGetProp", "-Cache", "-L0", "-a0"}, shownWb, "00"},
    });
    // Only the run without -Immediate writes the property.
    EXPECT_EQ(rawLines(dir, "0x03040000").size(), 1u);
    // Two commands with opcode 0x05010000 are logged across the four runs.
    EXPECT_EQ(rawLines(dir, "0x05010000").size(), 2u);
    nlohmann::json learning = nlohmann::json::parse(writeThrough);
    // The firmware status 0x40 gives the learn-cycle refusal, and 0x400 below gives the
    // replacement refusal.
    learning["battery"]["status"] = {{"firmwareStatus", "0x40"}};
    std::string busy = host(learning);
    expectCases(busy, {{{"-LDSetProp", "-WB", "-Immediate", "-L0", "-a0"},
                        "Learn cycle is active currently\n\nAdapter 0: Set Property Failed on Vd object\n", "01"}});
    learning["battery"]["status"] = {{"firmwareStatus", "0x400"}};
    std::string worn = host(learning);
    expectCases(worn, {{{"-LDSetProp", "-WB", "-Immediate", "-L0", "-a0"},
                        "Battery needs replacement\n\nAdapter 0: Set Property Failed on Vd object\n", "01"}});
    // An empty battery status lets -WB with -Immediate succeed at once.
    learning["battery"]["status"] = nlohmann::json::object();
    std::string good = host(learning);
    expectCases(good, {{{"-LDSetProp", "-WB", "-Immediate", "-L0", "-a0"}, wb, "00"}});
}

TEST_F(LdViewsE2e, DiskCacheChangeRefusedByTheController)
{
    // This ldOperations value makes the program refuse any disk-cache change.
    std::string dir = host(nlohmann::json::parse(R"({"info": {"ldOperations": "0x2f"}})"));
    // Refused before any drive is looked at: the drive named does not exist.
    expectCases(dir, {{{"-LDSetProp", "-EnDskCache", "-L7", "-a0"},
                       "Change setting of DiskCache Policy on Adapter 0 is not supported.\n", "01"}});
    // The refusal comes before any property write.
    EXPECT_EQ(rawLines(dir, "0x03040000").size(), 0u);
}

TEST_F(LdViewsE2e, RemoveBlockedAccess)
{
    // Target 0 has currentAccessPolicy 3 and a cache association, so it reads back as blocked with
    // its reason; target 2 is not blocked.
    const char* blocked = R"({"lds": [
        {"targetId": 2, "name": "parity", "raidLevel": 5, "raidQualifier": 3, "drivesPerSpan": 3,
         "drives": [10, 11, 12], "spans": [{"array": 1}]},
        {"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
         "spans": [{"array": 0}], "currentAccessPolicy": 3, "cacheAssociation": 1}]})";
    std::string dir = host(nlohmann::json::parse(blocked));
    expectCases(dir, {
        {{"-LDGetProp", "-Access", "-L0", "-a0"},
         "Adapter 0-VD 0(target id: 0): Access Policy: Read/Write\nCurrent Access Policy: Blocked\n"
         "Reason for difference in Access Policy: Associated Tidewell - SSD Caching virtual drive is offline\n\n",
         "00"},
        // One command for every drive.
        {{"-LDSetProp", "-RemoveBlocked", "-LALL", "-a0"}, "Adapter 0: Remove Blocked access is Success\n", "00"},
        {{"-LDGetProp", "-Access", "-L0", "-a0"},
         "Adapter 0-VD 0(target id: 0): Access Policy: Read/Write\nCurrent Access Policy: Read/Write\n\n", "00"},
        {{"-LDSetProp", "-RemoveBlocked", "-LALL", "-a0"},
         "Access Policy is not Blocked on Vd object or SSCD is not Offline \n", "00"},
    });
    // Removing blocked access from all drives logs a single command whose first mailbox word ends
    // in 0xff. The second run, with nothing blocked, sends nothing.
    EXPECT_EQ(rawLines(dir, "0x03040010"),
              (std::vector<std::string>{"opcode=0x03040010 mbox=0x000100ff,0x00000000,0x00000000 len=0 status=0x00"}));
    std::string one = host(nlohmann::json::parse(blocked));
    expectCases(one, {{{"-LDSetProp", "-RemoveBlocked", "-L0", "-a0"},
                       "Set Remove Blocked access  on Adapter 0, VD 0 (target id: 0) success\n", "00"}});
    // Naming target 0 sends the same command with the word ending in 0x00.
    EXPECT_EQ(rawLines(one, "0x03040010"),
              (std::vector<std::string>{"opcode=0x03040010 mbox=0x00010000,0x00000000,0x00000000 len=0 status=0x00"}));
}

TEST_F(LdViewsE2e, PowerSavingPolicyByTheControllerLevels)
{
    struct Row {
        const char* features;     // info.ldFeatures
        const char* word;
        // Also the value expected in the saved state; a refusal leaves the stored policy absent,
        // which reads as 0.
        int written;              // -1: refused, nothing written
    };
    // The word mapping depends on ldFeatures. With 0x10, -Maximum stores 6 and
    // -MaximumWithoutCaching is refused. With 0x30, -Maximum stores 2, -MaximumWithoutCaching 6,
    // -Automatic 1 and -None 254.
    const Row rows[] = {
        {"0x10", "-Maximum", 6},
        {"0x10", "-MaximumWithoutCaching", -1},
        {"0x30", "-Maximum", 2},
        {"0x30", "-MaximumWithoutCaching", 6},
        {"0x30", "-Automatic", 1},
        {"0x30", "-None", 254},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.features) + " " + row.word);
        // powerSavingOptions 0x00 in the defaults allows a per-drive setting and both maximum
        // levels; a fresh host per row keeps each result apart.
        std::string dir = host(nlohmann::json::parse(std::string(R"({"info": {"ldFeatures": ")") + row.features +
                                                     R"("}, "mfcDefaults": {"powerSavingOptions": "0x00"}})"));
        expectCases(dir, {{{"-LDSetPowerPolicy", row.word, "-L0", "-a0"},
                           row.written < 0 ? "Invalid power savings level input.\n"
                                           : "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n",
                           row.written < 0 ? "01" : "00"}});
        // value() reads 0 when the key is missing, so a refused row expects the stored policy to
        // be absent or 0.
        EXPECT_EQ(ldState(dir, 0).value("powerSavingPolicy", 0), row.written < 0 ? 0 : row.written);
        EXPECT_EQ(rawLines(dir, "0x010e0201").size(), row.written < 0 ? 1u : 1u);
    }
}

TEST_F(LdViewsE2e, PowerSavingPolicyOfSeveralDrivesAndRefusals)
{
    std::string dir = host(nlohmann::json::parse(R"({"info": {"ldFeatures": "0x30"},
        "mfcDefaults": {"powerSavingOptions": "0x00"}})"));
    expectCases(dir, {
        {{"-LDSetPowerPolicy", "-None", "-LALL", "-a0"},
         "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n"
         "Set LdPowerPolicy on Adapter 0, VD 2 (target id: 2) success\n",
         "00"},
        {{"-LDSetPowerPolicy", "-Default", "-L0,7", "-a0"},
         "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\nAdapter 0: Virtual Drive 7 Does not Exist.\n",
         "00"},
    });
    // -Default stores 0 on target 0, after the earlier -None had stored 254 on both drives.
    EXPECT_EQ(ldState(dir, 0).value("powerSavingPolicy", 0), 0);
    // The fallback -1 makes a missing key fail, so target 2 must still hold 254 from the -None
    // run.
    EXPECT_EQ(ldState(dir, 2).value("powerSavingPolicy", -1), 254);
    struct Refusal {
        const char* edit;
        const char* word;
        std::string out;
    };
    const Refusal refusals[] = {
        {R"({"info": {"ldFeatures": "0x00"}})", "-Automatic",
         "Adapter does not support Power savings on logical drives.\n"},
        {R"({"info": {"ldFeatures": "0x30"}, "mfcDefaults": {"powerSavingOptions": "0x08"}})", "-Automatic",
         "Power savings level cannot be set on per logical drive basis.\n"},
        // Defaults that are not set allow the setting per drive but refuse both maximum levels.
        {R"({"info": {"ldFeatures": "0x30"}, "mfcDefaults": {"powerSavingOptions": "0xff"}})", "-Maximum",
         "Maximum power saving on logical drives is not allowed\n"},
        {R"({"info": {"ldFeatures": "0x30"}, "lds": [], "arrays": [], "spares": []})", "-Automatic",
         "Adapter 0: No Virtual Drive Configured.\n"},
    };
    // Each refusal gets a fresh host, and no property write may reach its controller.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.edit);
        std::string refused = host(nlohmann::json::parse(r.edit));
        expectCases(refused, {{{"-LDSetPowerPolicy", r.word, "-L0", "-a0"}, r.out, "01"}});
        EXPECT_EQ(rawLines(refused, "0x03040000").size(), 0u);
    }
    // The same 0xff defaults that refuse -Maximum above accept -Automatic.
    std::string unset = host(nlohmann::json::parse(R"({"info": {"ldFeatures": "0x30"},
        "mfcDefaults": {"powerSavingOptions": "0xff"}})"));
    expectCases(unset, {{{"-LDSetPowerPolicy", "-Automatic", "-L0", "-a0"},
                         "Set LdPowerPolicy on Adapter 0, VD 0 (target id: 0) success\n", "00"}});
}

TEST_F(LdViewsE2e, MirrorCommands)
{
    // This ldFeatures value turns on the mirror commands; the default host refuses them.
    std::string dir = host(nlohmann::json::parse(R"({"info": {"ldFeatures": "0x40"}})"));
    expectCases(dir, {
        {{"-LDBreakMirror", "-L0", "-a0"}, "\nInvalid operation!! \nBreak mirror is an offline operation.\n", "01"},
        {{"-LDJoinMirror", "-DataSrc", "1", "-L0", "-a0"},
         "Performing this operation will change the Data on Source VD.\n"
         " use -force option if you are sure to perform this operation\n",
         "01"},
        {{"-LDJoinMirror", "-DataSrc", "1", "-Force", "-L0", "-a0"}, "", "00"},
        {{"-LDJoinMirror", "-DataSrc", "0", "-L2", "-a0"}, "", "00"},
        {{"-LDJoinMirror", "-DataSrc", "0", "-L5", "-a0"}, "Adapter 0: Virtual Drive 5 Does not Exist.\n", "01"},
    });
    // The break is refused before its command is sent.
    EXPECT_EQ(rawLines(dir, "0x03110100").size(), 0u);
    // Each join's first mailbox word ends in the target id (0, then 2), and the second word holds
    // the -DataSrc value (1, then 0). The refused join and the one on missing drive 5 send
    // nothing.
    EXPECT_EQ(rawLines(dir, "0x03110300"),
              (std::vector<std::string>{"opcode=0x03110300 mbox=0x00010000,0x00000001,0x00000000 len=0 status=0x00",
                                        "opcode=0x03110300 mbox=0x00010002,0x00000000,0x00000000 len=0 status=0x00"}));
    // The view lists each drive's mirror configuration, the drive numbered within its span.
    RunResult view = run(dir, {"-LDViewMirror", "-LALL", "-a0"});
    // The view shows each drive as its own one-group configuration, so each drive's virtual drive
    // is numbered 0 within it, with target id 2 still shown for the parity drive.
    EXPECT_EQ(layoutLines(view.out), "Number of DISK GROUPS: 1\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n"
                                     "Number of PDs: 2\nVirtual Drive Information:\nVirtual Drive: 0 (Target Id: 0)\n"
                                     "Physical Disk Information:\nPhysical Disk: 0\nPhysical Disk: 1\n"
                                     "Number of DISK GROUPS: 1\nDISK GROUP: 0\nNumber of Spans: 1\nSPAN: 0\n"
                                     "Number of PDs: 3\nVirtual Drive Information:\nVirtual Drive: 0 (Target Id: 2)\n"
                                     "Physical Disk Information:\nPhysical Disk: 0\nPhysical Disk: 1\n"
                                     "Physical Disk: 2\nExit Code: 0x00\n");
    EXPECT_NE(view.out.find(spanText(0, 2, 1) + "Virtual Drive Information:\nVirtual Drive: 0 (Target Id: 0)\n" +
                            "Name                :mirror\n"),
              std::string::npos)
        << view.out;
    EXPECT_NE(view.out.find("Physical Disk: 1\nEnclosure Device ID: 252\nSlot Number: 1\n"), std::string::npos)
        << view.out;
    // One mirror read for each of the two drives of -LALL.
    EXPECT_EQ(rawLines(dir, "0x03110200").size(), 2u);
}

TEST_F(LdViewsE2e, MirrorCommandsRefused)
{
    std::string unsupported = host();
    expectCases(unsupported, {{{"-LDViewMirror", "-L0", "-a0"}, "\nThis feature is not supported\n", "01"}});
    // A controller that keeps allowed-operation words tells which drives have a mirror.
    std::string noMirror = host(nlohmann::json::parse(R"({"info": {"ldFeatures": "0x40", "reportingFeatures": "0x40"}})"));
    expectCases(noMirror, {
        {{"-LDViewMirror", "-L0", "-a0"}, "VD does not have mirror", "01"},
        {{"-LDJoinMirror", "-DataSrc", "0", "-L0", "-a0"}, "VD does not have mirror", "01"},
    });
    EXPECT_EQ(rawLines(noMirror, "0x03110200").size() + rawLines(noMirror, "0x03110300").size(), 0u);
}

TEST_F(LdViewsE2e, BadBlockTableCleared)
{
    // Only target 2 has a bad block, along with corrected and uncorrected counts; the mirror has
    // none.
    const char* lds = R"({"info": {"ldFeatures": "0x02"}, "lds": [
        {"targetId": 2, "name": "parity", "raidLevel": 5, "raidQualifier": 3, "drivesPerSpan": 3,
         "drives": [10, 11, 12], "spans": [{"array": 1}], "badBlocks": 1, "bbmCorrected": 7, "bbmUncorrected": 3},
        {"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
         "spans": [{"array": 0}]}]})";
    std::string dir = host(nlohmann::json::parse(lds));
    expectCases(dir, {
        {{"-LDBBMClr", "-LALL", "-a0"}, "\nThere is no Bad Block to clear.\n\nSuccessfully cleared BBM Log.\n", "00"},
        {{"-LDBBMClr", "-L2", "-a0"}, "\nThere is no Bad Block to clear.\n", "00"},
        {{"-LDBBMClr", "-L4", "-a0"}, "Adapter 0: Virtual Drive 4 Does not Exist.\n", "01"},
    });
    // One clear command for the whole test: target 2, with its id in the low byte of the first
    // mailbox word.
    EXPECT_EQ(rawLines(dir, "0x030e0000"),
              (std::vector<std::string>{"opcode=0x030e0000 mbox=0x00010002,0x00000000,0x00000000 len=0 status=0x00"}));
    nlohmann::json without = nlohmann::json::parse(lds);
    without["info"]["ldFeatures"] = "0x00";
    std::string unsupported = host(without);
    // The missing drive is reported first, then the unsupported clear ends the run with exit 01.
    expectCases(unsupported, {{{"-LDBBMClr", "-L4,2", "-a0"},
                               "Adapter 0: Virtual Drive 4 Does not Exist.\n\nLDBBM Clear is not supported.\n", "01"}});
    EXPECT_EQ(rawLines(unsupported, "0x030e0000").size(), 0u);
}

TEST_F(LdViewsE2e, BadBlockTableEntries)
{
    const std::string header = "\nAdapter 0 -- Virtual Drive Information:\n";
    const std::string columns = "TargetID        Corrected Entries        UnCorrected Entries\n";
    // Expected table row: the target id, 14 spaces, the corrected count, 22 spaces, the
    // uncorrected count, then a trailing space.
    auto row = [](const char* targetId, const char* corrected, const char* uncorrected) {
        return std::string(targetId) + " " + std::string(14, ' ') + corrected + " " + std::string(22, ' ') +
               uncorrected + " \n";
    };
    // Target 2 carries sequence 0x1234 and both counts; target 0 only an uncorrected count, so its
    // corrected column reads as zeros.
    const char* lds = R"({"info": {"ldFeatures": "0x02"}, "lds": [
        {"targetId": 2, "sequence": "0x1234", "name": "parity", "raidLevel": 5, "raidQualifier": 3,
         "drivesPerSpan": 3, "drives": [10, 11, 12], "spans": [{"array": 1}], "bbmCorrected": 7,
         "bbmUncorrected": 3},
        {"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
         "spans": [{"array": 0}], "bbmUncorrected": 12}]})";
    std::string dir = host(nlohmann::json::parse(lds));
    const std::string zero = "0000000000000000";
    expectCases(dir, {
        {{"-GetBbtEntries", "-L2", "-a0"}, header + columns + row("2", "0000000000000007", "0000000000000003"), "00"},
        {{"-GetBbtEntries", "-L0,2", "-a0"},
         header + columns + row("0", zero.c_str(), "0000000000000012") + columns +
             row("2", "0000000000000007", "0000000000000003"),
         "00"},
        {{"-GetBbtEntries", "-LALL", "-a0"},
         header + columns + row("0", zero.c_str(), "0000000000000012") +
             row("2", "0000000000000007", "0000000000000003"),
         "00"},
        {{"-GetBbtEntries", "-L5", "-a0"}, header + "Adapter 0: Virtual Drive 5 Does not Exist.\n", "01"},
    });
    // By reference: the sequence number 0x1234 in mailbox bytes 2-3; the list once, mailbox zero.
    EXPECT_EQ(rawLines(dir, "0x030e0100"),
              (std::vector<std::string>{"opcode=0x030e0100 mbox=0x12340002,0x00000000,0x00000000 len=32 status=0x00",
                                        "opcode=0x030e0100 mbox=0x00010000,0x00000000,0x00000000 len=32 status=0x00",
                                        "opcode=0x030e0100 mbox=0x12340002,0x00000000,0x00000000 len=32 status=0x00"}));
    // The 2056-byte list read goes out once, from the -LALL run.
    EXPECT_EQ(rawLines(dir, "0x030e0200"),
              (std::vector<std::string>{"opcode=0x030e0200 mbox=0x00000000,0x00000000,0x00000000 len=2056 status=0x00"}));
    nlohmann::json disabled = nlohmann::json::parse(lds);
    disabled["info"]["ldFeatures"] = "0x00";
    // With ldFeatures cleared the firmware refuses the log read, whether one drive or all are
    // asked for.
    std::string off = host(disabled);
    // The firmware's status ends the command, and the program describes it.
    const std::string notEnabled = header + "Adapter 0: LD bad block management is not enabled.\n" +
                                   "\nFW error description: \n The requested command is not supported at this time.  \n";
    expectCases(off, {
        {{"-GetBbtEntries", "-L2", "-a0"}, notEnabled, "01"},
        {{"-GetBbtEntries", "-LALL", "-a0"}, notEnabled, "01"},
    });
}

TEST_F(LdViewsE2e, BadBlockTableOfAnUnknownTarget)
{
    // The firmware answers the log read with status 12 (no such target): its own line for each
    // drive, the walk goes on, the status ends the command and the program describes it.
    const char* lds = R"({"info": {"ldFeatures": "0x02"}})";
    // Every read of the bad-block log answers 0x0c, not only the first.
    std::string dir = host(nlohmann::json::parse(lds), {{"status", "0x030e0100", "0x0c"}});
    expectCases(dir, {{{"-GetBbtEntries", "-L2,0", "-a0"},
                       "\nAdapter 0 -- Virtual Drive Information:\nAdapter 0: TargetId is invalid.\n"
                       "Adapter 0: TargetId is invalid.\n"
                       "\nFW error description: \n The requested command cannot be completed, as the specified "
                       "device does not exist.  \n",
                       "0c"}});
    // One log read per named target, 2 then 0, so the walk goes on after the first failure.
    EXPECT_EQ(rawLines(dir, "0x030e0100").size(), 2u);
}

TEST_F(LdViewsE2e, FreeSpaceOfEverySpan)
{
    // The parity drive takes blocks 0x1000 to 0x2000 of its 0x3000-block array: two free extents
    // of 0x1000 blocks on each of three drives, each holding 0x2000 blocks at RAID 5. The mirror's
    // array has no room left.
    std::string dir = host(nlohmann::json::parse(R"({
        "lds": [
          {"targetId": 2, "name": "parity", "raidLevel": 5, "raidQualifier": 3, "drivesPerSpan": 3,
           "drives": [10, 11, 12], "spans": [{"array": 1, "startBlock": 4096, "blockCount": 4096}]},
          {"targetId": 0, "name": "mirror", "raidLevel": 1, "drivesPerSpan": 2, "drives": [8, 9],
           "spans": [{"array": 0}]}],
        "arrays": [{"ref": 0, "drives": [8, 9]}, {"ref": 1, "drives": [10, 11, 12], "sizeBlocks": 12288}]})"));
    // Each slot holds 0x2000 blocks, two extents of 0x1000 on each of two data drives. 0x2000
    // blocks of 512 bytes is 4194304 bytes, shown as 4.0 MB, and the two slots add to 0x4000
    // blocks, 8.0 MB.
    expectCases(dir, {{{"-CfgFreeSpaceinfo", "-a0"},
                       "Number of DISK GROUPS: 2\n\nDISK GROUP: 0 Number of Spans: 1\n\n"
                       "SPAN: 0 Number of Free Space Slots: 2\n"
                       "Slot: 0 Free space: 0x2000 blocks(4.0 MB)\nSlot: 1 Free space: 0x2000 blocks(4.0 MB)\n"
                       "SPAN: 0 Total Number of Free Space : 0x4000 blocks(8.0 MB)\n\n"
                       "DISK GROUP: 1 Number of Spans: 1\n\nSPAN: 0 Number of Free Space Slots: 0\n",
                       "00"}});
    // Free space is worked out from the model's reads; beyond them, only three controller reads
    // and one 0x010e8481 command go out.
    EXPECT_EQ(withoutModelReads(loggedFirmwareCommands(dir)),
              (std::vector<std::string>{"host=2 opcode=0x01010000 status=0x00", "host=2 opcode=0x01010000 status=0x00",
                                        "host=2 opcode=0x010e8481 status=0x00",
                                        "host=2 opcode=0x01010000 status=0x00"}));
    // With no array, only the zero group count is printed.
    std::string empty = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    expectCases(empty, {{{"-CfgFreeSpaceinfo", "-a0"}, "Number of DISK GROUPS: 0\n\n", "00"}});
}

TEST_F(LdViewsE2e, ReconstructionStartedAndFollowed)
{
    std::string dir = host();
    expectCases(dir, {
        {{"-LDRecon", "-ShowProg", "-L0", "-a0"}, "Reconstruction on VD #0 is not in Progress.\n", "00"},
        {{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-a0"},
         "Start Reconstruction of Virtual Drive Success.\n", "00"},
    });
    // Starting the reconstruction puts a progress entry on target 0 in the saved state.
    nlohmann::json started = ldState(dir, 0)["progress"][0];
    EXPECT_EQ(started["operation"], "reconstruction");
    EXPECT_EQ(started["newRaidLevel"], 5);
    EXPECT_EQ(started["reconstructKind"], "add");
    // The added drive, given as enclosure 252 slot 6, is device 14.
    EXPECT_EQ(started["reconstructDrives"], nlohmann::json::array({14}));
    EXPECT_EQ(rawLines(dir, "0x03070100"),
              (std::vector<std::string>{"opcode=0x03070100 mbox=0x00010000,0x00000000,0x00000000 len=136 status=0x00"}));
    RunSpec advance;
    advance.program = QUILLSIM_BIN;
    // Advances the simulator's clock by 60 seconds. At 656/65535 per second, 60 × 656 = 39360, and
    // 39360 / 65535 ≈ 0.60, shown as 60%.
    advance.args = {"advance", dir, "60"};
    EXPECT_EQ(runProgram(advance).exitCode, 0);
    // 60 s at 656/65535 a second.
    expectCases(dir, {{{"-LDRecon", "-ShowProg", "-L0", "-a0"},
                       "Reconstruction on VD #0 (target id #0) Completed 60% in 1 Minutes.\n", "00"}});
}

TEST_F(LdViewsE2e, ReconstructionCodesAndRefusals)
{
    struct Row {
        std::vector<std::string> args;
        std::string out;
        const char* exitCode;
        // Counts of 0x03070100 commands; refused rows expect none.
        size_t starts;          // reconstruction requests sent
    };
    const std::string started = "Start Reconstruction of Virtual Drive Success.\n";
    const std::string secured = "\nAtleast one drive in the disk group selected is secured by FDE.\nAny data on the "
                                "drives will be permanently lost. use -force option if you are sure to perform this "
                                "operation\n";
    const Row rows[] = {
        {{"-LDRecon", "-Start", "-r0", "-Rmv", "-PhysDrv[252:4]", "-L2", "-a0"}, started, "00", 1},
        {{"-LDRecon", "-Start", "-r6", "-L2", "-a0"}, started, "00", 1},
        {{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:9]", "-L0", "-a0"},
         "Adapter #0: Failed to Perform LD reconstruction Operation.\n", "01", 0},
        {{"-LDRecon", "-Start", "-r5", "-L1", "-a0"}, "Adapter 0: Virtual Drive 1 Does not Exist.\n", "01", 0},
    };
    for (const Row& row : rows) {
        // The trace names each row by its fourth argument.
        SCOPED_TRACE(row.args[3]);
        std::string dir = host();
        expectCases(dir, {{row.args, row.out, row.exitCode}});
        EXPECT_EQ(rawLines(dir, "0x03070100").size(), row.starts);
    }
    // A separate host, so the saved progress entry is the one from this run.
    std::string removed = host();
    expectCases(removed, {{{"-LDRecon", "-Start", "-r0", "-Rmv", "-PhysDrv[252:4]", "-L2", "-a0"}, started, "00"}});
    EXPECT_EQ(ldState(removed, 2)["progress"][0]["reconstructKind"], "remove");
    // With nothing configured, both the no-configuration line and the missing-drive line are
    // printed.
    std::string none = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    expectCases(none, {{{"-LDRecon", "-Start", "-r5", "-L0", "-a0"},
                        "Adapter 0: No Virtual Drive Configured.\nAdapter 0: Virtual Drive 0 Does not Exist.\n", "01"}});
    nlohmann::json drives = drivesHost()["controllers"][0]["drives"];
    // The second described drive gets a 4096-byte sector size, which the run refuses as a sector
    // size mismatch.
    drives[1]["sectorSize"] = 4096;
    std::string mismatch = host({{"drives", drives}});
    expectCases(mismatch, {{{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-a0"},
                            "Reconstruction operation failed due to sector size mismatch.", "01"}});
    drives[1]["sectorSize"] = 512;
    // Back to 512 bytes, but now with this security value: the run asks for -Force, and the forced
    // run starts.
    drives[1]["security"] = "0x07";
    std::string locked = host({{"drives", drives}});
    expectCases(locked, {
        {{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-a0"}, secured, "01"},
        {{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-Force", "-a0"}, started, "00"},
    });
    // Of the mismatch run and the two locked runs, only the forced one sends the start command.
    EXPECT_EQ(rawLines(mismatch, "0x03070100").size() + rawLines(locked, "0x03070100").size(), 1u);
}

TEST_F(LdViewsE2e, ReconstructionAddsOnlyWhatMatchesAPresentMember)
{
    // The mirror's array has lost both drives: no present member shows the sector size, so
    // the added drive is refused and nothing is sent.
    nlohmann::json edit = nlohmann::json::parse(R"({"arrays": [{"ref": 0, "drives": [65535, 65535],
        "sizeBlocks": 1952448512}, {"ref": 1, "drives": [10, 11, 12]}], "spares": []})");
    nlohmann::json drives = drivesHost()["controllers"][0]["drives"];
    for (nlohmann::json& d : drives)
        if (d["deviceId"] == 8 || d["deviceId"] == 9 || d["deviceId"] == 13)
            d["state"] = 0;
    edit["drives"] = drives;
    std::string dir = host(edit);
    expectCases(dir, {{{"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-a0"},
                       "Reconstruction operation failed due to sector size mismatch.", "01"}});
    EXPECT_EQ(rawLines(dir, "0x03070100").size(), 0u);
}

TEST_F(LdViewsE2e, ReconstructionSpinsAddedDrivesUpFirst)
{
    // The added drive is spun down on a controller that spins drives up before a configuration
    // change: it is spun up, then the reconstruction starts with it.
    nlohmann::json drives = drivesHost()["controllers"][0]["drives"];
    // Marks the second described drive as spun down; this powerFeatures value makes the program
    // spin drives up before the change.
    drives[1]["powerState"] = "0xff";
    std::string dir = host({{"drives", drives}, {"info", {{"powerFeatures", "0x0a"}}}});
    RunResult r = run(dir, {"-LDRecon", "-Start", "-r5", "-Add", "-PhysDrv[252:6]", "-L0", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "\nSpin up of 1 drives is successful\n" + "Start Reconstruction of Virtual Drive Success.\n" + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
    // The spin-up request, then the start.
    std::vector<std::string> log = rawLines(dir, "0x020d0200");
    // at(0) throws if no start command was logged, so the comparison below sees the spin-up first,
    // then the start.
    log.push_back(rawLines(dir, "0x03070100").at(0));
    EXPECT_EQ(log, (std::vector<std::string>{"opcode=0x020d0200 mbox=0x00000000,0x00000000,0x00000000 len=12 status=0x00",
                                             "opcode=0x03070100 mbox=0x00010000,0x00000000,0x00000000 len=136 status=0x00"}));
    EXPECT_EQ(ldState(dir, 0)["progress"][0]["reconstructDrives"], nlohmann::json::array({14}));
}

TEST_F(LdViewsE2e, ReconstructionDisplayWhenNothingRuns)
{
    std::string dir = host();
    RunSpec spec;
    // -ProgDsply asks for the continuous progress display.
    spec.args = {"-LDRecon", "-ProgDsply", "-L0", "-a0"};
    // A terminal the program cannot open: the display stays on the plain console.
    spec.env = {{"QUILLCLI_SIM_HOST", dir}, {"TERM", "quill-no-such-terminal"}};
    RunResult r = runProgram(spec);
    cleanup.push_back(r.workDir);
    // The display starts all the same, and ends after its first cycle.
    EXPECT_EQ(r.out, BLANK_OUT + "Reconstruction on VD #0 is not in Progress.\n  Reconstruction\n"
                                 " Progress of Virtual Drives...\n\n\r"
                                 "  Virtual Drive #              Percent Complete                       Time Elps\n\r"
                                 "          0         " +
                         std::string(23, '*') + "00 %" + std::string(23, '*') + " 00:00:00\n\r" +
                         "\n\r    Press <ESC> key to quit...\n\r" + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
    // Two progress reads with opcode 0x03080000 are logged.
    EXPECT_EQ(rawLines(dir, "0x03080000").size(), 2u);
}
