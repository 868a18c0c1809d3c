// The drive list, drive information and virtual-drive information through QuillCliSim, against
// hosts made from descriptions: the whole console output, the exit code and the firmware
// commands the run sent.
#include "DrivesHostTexts.h"
#include "E2eHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::string MIRROR_SHOWN = "Virtual Drive: 0 (Target Id: 0)\n" + MIRROR_BLOCK +
                                 "\n\nNumber of Dedicated Hot Spares: 1\n    0 : EnclId - 252 SlotId - 5 \n";
const std::string PARITY_SHOWN = "Virtual Drive: 2 (Target Id: 2)\n" + PARITY_BLOCK + "\n\n";
const std::string LD_HEADER = "\nAdapter 0 -- Virtual Drive Information:\n";

class DriveViewsE2e : public DrivesHostE2e {};

} // namespace

TEST_F(DriveViewsE2e, DriveListShowsEveryDiskByEnclosureAndSlot)
{
    std::string dir = host();
    RunResult r = run(dir, {"-PDList", "-aALL"});
    std::string expected = BLANK_OUT + "Adapter #0\n\n";
    for (const Shown& d : describedDrives())
        expected += driveText(d);
    EXPECT_EQ(r.out, expected + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> log = loggedFirmwareCommands(dir);
    // Two refreshes (the controller check's and the command's own), each reading the drive list
    // for the drive cache and for the drives in no array, and the configuration's header and
    // then all of it.
    EXPECT_EQ(sent(log, "0x02010000"), 4u);
    EXPECT_EQ(sent(log, "0x04010000"), 4u);
    EXPECT_EQ(sent(log, "0x00000012"), 7u) << "each disk's inquiry data, asked for its FRU text";
    EXPECT_EQ(sent(log, "0x0000004d"), 0u) << "temperatures come from the drive records";
    for (const std::string& line : log)
        EXPECT_NE(line.find("status=0x00"), std::string::npos) << line;
}

TEST_F(DriveViewsE2e, DriveListOfAHostWithoutDrivesIsItsHeader)
{
    std::string dir = host(nlohmann::json::parse(R"({"drives": [], "lds": [], "arrays": [], "spares": [],
        "enclosures": []})"));
    RunResult r = run(dir, {"-PDList", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + "Adapter #0\n\n" + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(DriveViewsE2e, DriveListFailsWithTheFirmwareStatus)
{
    std::string dir = host(nlohmann::json::object(), {{"status", "0x02010000", "0x2d", "--from", "2"}});
    RunResult r = run(dir, {"-PDList", "-a0"});
    EXPECT_EQ(r.exitCode, 0x2d);
    EXPECT_NE(r.out.find("Adapter #0: Failed to Perform get PD list Operation.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Enclosure Device ID"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - exitLine("2d").size()), exitLine("2d"));
}

TEST_F(DriveViewsE2e, DriveInformationOfNamedDrives)
{
    std::string dir = host();
    const Shown& slot2 = describedDrives()[2];
    const Shown& slot5 = describedDrives()[5];
    struct Case {
        std::vector<std::string> args;
        std::string out;
        int exitCode;
    };
    const Case cases[] = {
        {{"-pdInfo", "-PhysDrv[252:2,252:14]", "-a0"},
         driveText(slot2) + "Adapter 0: Device at Enclosure - 252, Slot - 14 is not found.\n" + exitLine("00"), 0},
        {{"-pdInfo", "-PhysDrv[252:5,252:2,252:5]", "-a0"},
         driveText(slot5) + driveText(slot2) + driveText(slot5) + exitLine("00"), 0},
        {{"-pdInfo", "-PhysDrv[?:2]", "-a0"}, driveText(slot2) + exitLine("00"), 0},
        {{"-pdInfo", "-PhysDrv[:3]", "-a0"},
         "Adapter 0: Device at Enclosure - N/A, Slot - 3 is not found.\n" + exitLine("00"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult r = run(dir, c.args);
        EXPECT_EQ(r.out, BLANK_OUT + c.out);
        EXPECT_EQ(r.exitCode, c.exitCode);
    }
}

TEST_F(DriveViewsE2e, UnresolvedEnclosureEndsTheDriveInformation)
{
    std::string dir = host(nlohmann::json::parse(R"({"enclosures": [{"deviceId": 252}, {"deviceId": 17}]})"));
    RunResult r = run(dir, {"-pdInfo", "-PhysDrv[252:2,?:3,252:4]", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + driveText(describedDrives()[2]) +
                         "Enclosure ID could not be resolved. \nMultiple enclosures detected.\n" + exitLine("01"));
    EXPECT_EQ(r.exitCode, 1);
}

TEST_F(DriveViewsE2e, VirtualDriveInformation)
{
    std::string dir = host();
    struct Case {
        std::vector<std::string> args;
        std::string out;
        const char* exitCode;
    };
    const std::string missing1 = "Adapter 0: Virtual Drive 1 Does not Exist.\n";
    const Case cases[] = {
        {{"-LDInfo", "-Lall", "-a0"}, LD_HEADER + MIRROR_SHOWN + PARITY_SHOWN, "00"},
        {{"-LDInfo", "-L2,0,2", "-a0"}, LD_HEADER + PARITY_SHOWN + MIRROR_SHOWN + PARITY_SHOWN, "00"},
        {{"-LDInfo", "-L1", "-a0"}, LD_HEADER + missing1, "01"},
        {{"-LDInfo", "-L1,2", "-a0"}, LD_HEADER + missing1 + PARITY_SHOWN, "00"},
        {{"-LDInfo", "-L2,1", "-a0"}, LD_HEADER + PARITY_SHOWN + missing1, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult r = run(dir, c.args);
        // The scanner's line starts with one comma for each comma of the drive list.
        std::string commas(static_cast<size_t>(std::count(c.args[1].begin(), c.args[1].end(), ',')), ',');
        EXPECT_EQ(r.out, commas + BLANK_OUT + c.out + exitLine(c.exitCode));
        EXPECT_EQ(r.exitCode, std::stoi(c.exitCode, nullptr, 16));
    }
}

TEST_F(DriveViewsE2e, VirtualDriveInformationWithoutVirtualDrives)
{
    std::string dir = host(nlohmann::json::parse(R"({"lds": [], "arrays": [], "spares": []})"));
    RunResult r = run(dir, {"-LDInfo", "-L0", "-a0"});
    EXPECT_EQ(r.out, BLANK_OUT + LD_HEADER + "Adapter 0: No Virtual Drive Configured.\n" + exitLine("00"));
    EXPECT_EQ(r.exitCode, 0);
}

namespace {

// Drives that give every page a block shows: a SAS drive with an IBM-ESXS FRU/CRU text (slot 1),
// a SATA drive with identify texts (slot 2), a drive with a log temperature (slot 3), a drive
// behind a SAS-SATA bridge with its firmware page (slot 4).
const char* const PAGES_HOST = R"({"format": 1, "controllers": [{"host": 2,
    "enclosures": [{"deviceId": 252, "slots": 8}],
    "drives": [
        {"deviceId": 252, "enclosureId": 252, "slot": 0, "type": 13},
        {"deviceId": 8, "enclosureId": 252, "slot": 1, "interface": "SAS", "vendor": "IBM-ESXS",
         "product": "QD1000SAS", "fruText": "FRU0042"},
        {"deviceId": 9, "enclosureId": 252, "slot": 2, "interface": "SATA", "vendor": "ATA", "product": "QD1000SATA",
         "ataModel": "QUILLDSK QD1000SATA", "ataSerial": "S123", "ataFirmware": "F1"},
        {"deviceId": 10, "enclosureId": 252, "slot": 3, "interface": "SAS", "logTemperature": 41},
        {"deviceId": 11, "enclosureId": 252, "slot": 4, "interface": "SAS", "bridgeVendor": "BRIDGEVN",
         "bridgeProduct": "BRPROD", "bridgeRevision": "R1", "bridgeFirmwareVersion": "FW0102",
         "bridgeBootLoaderVersion": "BL03", "bridgeConfigVersion": "CF4"}]}]})";

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

// A page a drive gives only itself is display-only: whatever status its read ends with (the
// drive's own error 0x2d, the firmware refusing the frame 0x03, a failed ioctl, which the readers
// get as 0xFFFF and the bridge page's reader as its low 8 bits, 0xFF), the block is shown whole with the page's marker in place of its line
// (no FRU/CRU line, the inquiry text of the drive's record, "N/A", no bridge versions), and the
// command ends 0. A status other than the drive's own refusal goes into the debug log, naming the
// drive, the page and the status, never on the console.
TEST_F(DriveViewsE2e, ADrivePageThatCannotBeReadCostsItsLine)
{
    struct Page {
        const char* what;
        const char* drive;       // -PhysDrv
        const char* opcode;      // the page's read
        const char* nth;         // its send
        std::string shown;       // the healthy block's line of the page
        std::string marker;      // what stands for it
        const char* logged;      // the debug log's line for the page, up to its status
        const char* ioctlFailed; // the status it logs for a failed ioctl
    };
    const Page pages[] = {
        {"FRU/CRU inquiry", "-PhysDrv[252:1]", "0x12", "1", "\nIBM FRU/CRU: FRU0042     ", "",
         "Device Id 8: standard inquiry data not read, status ", "0x0000ffff"},
        {"ATA identify", "-PhysDrv[252:2]", "0xa1", "1",
         "Inquiry Data: S123                QUILLDSK QD1000SATA                     F1      \n",
         "Inquiry Data: ATA     QD1000SATA      A001                    \n",
         "Device Id 9: ATA identify data not read, status ", "0x0000ffff"},
        {"temperature page", "-PhysDrv[252:3]", "0x4d", "1", "Drive Temperature :41C (105.80 F)\n",
         "Drive Temperature : N/A\n", "Device Id 10: temperature log page not read, status ", "0x0000ffff"},
        {"bridge page", "-PhysDrv[252:4]", "0x4d", "2",
         "\nSasSataBridge FW Version: FW0102      \nSasSataBridge BTLDR Ver: BL03        \nSasSataBridge CFG Ver: CF4     ",
         "", "Device Id 11: SAS-SATA bridge firmware log page not read, status ", "0x000000ff"},
    };
    struct Failure {
        const char* status;      // the status the firmware ends the read with; null: the ioctl fails
        const char* logged;      // the end of the debug log's line; "": nothing logged
    };
    const Failure failures[] = {
        {"0x2d", ""},
        {"0x03", "0x00000003; shown as not given\n"},
        {nullptr, "; shown as not given\n"},
    };
    for (const Page& page : pages) {
        const std::string healthyHost = makeSimHostFrom(PAGES_HOST);
        cleanup.push_back(healthyHost.substr(0, healthyHost.rfind('/')));
        const RunResult healthy = run(healthyHost, {"-pdInfo", page.drive, "-a0"});
        ASSERT_EQ(healthy.exitCode, 0) << healthy.out;
        ASSERT_NE(healthy.out.find(page.shown), std::string::npos) << page.what << ": the healthy block shows it\n"
                                                                   << healthy.out;
        for (const Failure& failure : failures) {
            SCOPED_TRACE(std::string(page.what) + ", " + (failure.status ? failure.status : "a failed ioctl"));
            const std::string dir = makeSimHostFrom(PAGES_HOST);
            cleanup.push_back(dir.substr(0, dir.rfind('/')));
            const Lines fault = failure.status ? Lines{"status", page.opcode, failure.status, "--nth", page.nth}
                                               : Lines{"ioctl", "--opcode", page.opcode, "--nth", page.nth};
            EXPECT_EQ(addSimFault(dir, fault), "");
            const RunResult r = run(dir, {"-pdInfo", page.drive, "-a0"});
            EXPECT_EQ(r.exitCode, 0);
            EXPECT_EQ(r.out, replaced(healthy.out, page.shown, page.marker));
            const std::string log = r.files.count("VoDbg.log") ? r.files.at("VoDbg.log") : "";
            if (*failure.logged == '\0')
                EXPECT_EQ(log.find("Device Id"), std::string::npos) << "the drive's own refusal is not logged\n" << log;
            else
                EXPECT_NE(log.find(std::string(page.logged) + (failure.status ? "" : page.ioctlFailed) + failure.logged),
                          std::string::npos)
                    << log;
            EXPECT_EQ(r.out.find("not read"), std::string::npos) << "never on the console";
        }
    }
}

// A controller that answers a page's read with another status than the device's own refusal
// loses no drive and no block: the command shows what the healthy host shows (the drives of
// these presets give none of the pages) and ends 0.
TEST_F(DriveViewsE2e, APageFailureCostsNoDriveAndNoBlock)
{
    struct Case {
        const char* what;
        const char* preset;
        std::vector<Lines> faults;
        Lines args;
    };
    const Case cases[] = {
        {"the first temperature page refused by the firmware: drive 8's block is whole", "one",
         {{"status", "0x4d", "0x03", "--nth", "1"}}, {"-PDList", "-a0"}},
        {"every inquiry refused by the firmware: every drive block of the configuration", "configs",
         {{"status", "0x12", "0x03"}}, {"-CfgDsply", "-a0"}},
        {"every pass-through refused by the firmware: every drive of every adapter", "configs",
         {{"status", "0x12", "0x03"}, {"status", "0x4d", "0x03"}, {"status", "0xa1", "0x03"}}, {"-PDList", "-aALL"}},
        {"every pass-through's ioctl fails", "one",
         {{"ioctl", "--opcode", "0x12"}, {"ioctl", "--opcode", "0x4d"}, {"ioctl", "--opcode", "0xa1"}},
         {"-PDList", "-a0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string healthyHost = makeSimHost(c.preset);
        cleanup.push_back(healthyHost.substr(0, healthyHost.rfind('/')));
        const RunResult healthy = run(healthyHost, c.args);
        ASSERT_EQ(healthy.exitCode, 0);
        const std::string dir = makeSimHost(c.preset);
        cleanup.push_back(dir.substr(0, dir.rfind('/')));
        for (const Lines& fault : c.faults)
            EXPECT_EQ(addSimFault(dir, fault), "");
        const RunResult r = run(dir, c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, healthy.out);
        const Lines log = loggedFirmwareCommands(dir);
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
            return l.find("status=0x03") != std::string::npos || l.find("ioctl=") != std::string::npos;
        })) << "the fault fired";
    }
    // Preset one's first temperature page refused: all four drives, drive 8's firmware state among them.
    const std::string dir = makeSimHost("one");
    cleanup.push_back(dir.substr(0, dir.rfind('/')));
    EXPECT_EQ(addSimFault(dir, {"status", "0x4d", "0x03", "--nth", "1"}), "");
    const RunResult r = run(dir, {"-PDList", "-a0"});
    EXPECT_EQ(r.exitCode, 0);
    size_t blocks = 0;
    for (size_t at = r.out.find("Firmware state: "); at != std::string::npos; at = r.out.find("Firmware state: ", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 4u) << r.out;
    EXPECT_NE(r.out.find("Device Id: 8\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Failed"), std::string::npos) << r.out;
}
