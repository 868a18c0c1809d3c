// The three text blocks of a drive against drives that a simulated host describes: whole blocks
// for a typical drive, and a table of the lines that each edge case changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "SimHostFixture.h"
#include "Simulator/SimModel.h"

namespace {


// The host's first controller holds just this drive (and enclosure 252); `features` are the
// controller's power-feature bits (bit 3: temperatures in the drive record).
simhost::StateEdit onlyDrive(const sim::Drive& drive, uint8_t powerFeatures = 0)
{
    // The edit copies `drive` into the lambda, so it can outlive the call. It rebuilds controller
    // 0 from scratch: the given drive is its only drive, and arrays, logical drives and spares are
    // emptied so the drive belongs to none of them.
    return [=](sim::HostModel& model) {
        sim::Controller& c = model.controllers.at(0);
        c.drives = {drive};
        c.arrays.clear();
        c.lds.clear();
        c.spares.clear();
        sim::Enclosure enclosure;
        enclosure.deviceId = 252;
        c.enclosures = {enclosure};
        // The enclosure's own device, which knows the enclosure's position.
        sim::Drive device;
        // The enclosure's device uses the same id as the enclosure (252). This matches the default
        // `enclosureId` of the drive from `sasDrive`, so "Enclosure position: 1" in the identity
        // block comes from this device.
        device.deviceId = 252;
        device.enclosureId = 252;
        device.type = 0x0d;
        device.position = 1;
        // ... and hangs on the controller's only connector, which the controller reports.
        device.ports = {{0x5000c50001a2b3ffull, 0, false}};
        c.drives.push_back(device);
        c.info.powerFeatures = powerFeatures;
        // This sets one reporting bit and leaves the others as the model had them;
        // `powerFeatures`, by contrast, is overwritten.
        c.info.reportingFeatures |= 0x20;
        c.connectorInfo.connectors = {{2, "Port 0 - 3"}};
    };
}

// `Blocks` holds the three texts, the status each formatter returned and the read each one
// reported. The -2 defaults are never a formatter's result, and the `Drive` defaults stand until a
// formatter writes its read.
struct Blocks {
    std::string identity, state, security;
    int identityStatus = -2, stateStatus = -2, securityStatus = -2;
    PdBlockRead identityRead = PdBlockRead::Drive, stateRead = PdBlockRead::Drive, securityRead = PdBlockRead::Drive;
};

// `blocksOf` builds a one-drive host and formats all three blocks of that drive. A `foreignState`
// of 0xFFFF means no foreign state is stored. `passThroughs`, when given, collects the host's
// frame-4 commands, each cut to start at "opcode=". A non-empty `fault` is applied together with
// the one-drive edit.
Blocks blocksOf(const sim::Drive& drive, uint8_t powerFeatures = 0, uint16_t foreignState = 0xFFFF,
                std::vector<std::string>* passThroughs = nullptr, const simhost::StateEdit& fault = {})
{
    simhost::SimHostFixture host("one", fault ? simhost::both(onlyDrive(drive, powerFeatures), fault)
                                              : onlyDrive(drive, powerFeatures));
    Blocks out;
    {
        // The inner scope ends the controllers, and `releaseRaidManagers` runs, before the
        // fixture's command log is read below. The fixture itself lives until the function
        // returns.
        simhost::SimControllers controllers;
        Controller* controller = controllers.controller(0);
        EXPECT_NE(controller, nullptr);
        // The id carries controller 0, the drive's slot, its device id and its enclosure id, so
        // the drive is looked up exactly as the host describes it.
        PdDataZpr data(controller, new PdIdZpr(0, drive.slot, drive.deviceId, drive.enclosureId));
        if (foreignState != 0xFFFF) {
            // The stored state is set before any formatting, so every block sees it.
            EXPECT_EQ(data.setForeignState(foreignState), 0);
        }
        string identity, state, security;
        // The formatters run in a fixed order: identity, state, security. Every status and read is
        // kept whether or not the call succeeded.
        out.identityStatus = data.toString(&identity, &out.identityRead);
        out.stateStatus = data.formatStateDetails(&state, &out.stateRead);
        out.securityStatus = data.formatSecurityDetails(&security, &out.securityRead);
        // Going through `c_str()` turns each result into a `std::string`. The copy stops at the
        // first NUL.
        out.identity = identity.c_str();
        out.state = state.c_str();
        out.security = security.c_str();
        releaseRaidManagers();
    }
    if (passThroughs != nullptr)
        for (const std::string& line : host.commands())
            if (line.find("frame=4") != std::string::npos)
                passThroughs->push_back(line.substr(line.find("opcode=")));
    return out;
}

bool hasLine(const std::string& block, const std::string& line)
{
    // `hasLine` is a plain substring search, so the "lines" in the tables below can be fragments
    // or run across several newlines.
    return block.find(line) != std::string::npos;
}

sim::Drive sasDrive()
{
    sim::Drive d;
    d.deviceId = 9;
    d.sequence = 3;
    d.enclosureId = 252;
    d.slot = 3;
    d.state = 0x18;
    // 2097152 sectors of 512 bytes are 1 GB, shown as 0x200000 sectors. The two smaller counts,
    // 0x1ff800 and 0x1ff400 sectors, come out as 1023.0 MB and 1022.5 MB.
    d.rawBlocks = 2097152;          // 1 GB
    d.nonCoercedBlocks = 2095104;
    d.coercedBlocks = 2094080;
    d.mediaErrors = 2;
    d.otherErrors = 1;
    d.temperature = 30;
    // Both ports are active. The expected text prints `linkSpeed` 3 for port 0 and
    // `secondLinkSpeed` 2 for port 1, as 6.0 and 3.0 Gb/s.
    d.ports = {{0x5000c50001a2b3c1ull, 0, false}, {0x5000c50001a2b3c2ull, 1, false}};
    d.linkSpeed = 3;
    d.secondLinkSpeed = 2;
    d.connectedPorts = 1;
    // The order is year, month, day, hour, minute, second. The state block prints it without zero
    // padding as " 3-7-2014  9:5:30".
    d.diagnosticsDate = {2014, 3, 7, 9, 5, 30};
    // Device identification: one NAA descriptor, then a SCSI name string.
    d.vpd83 = {0x00, 0x83, 0x00, 0x1c, 0x01, 0x03, 0x00, 0x08, 0x50, 0x00, 0xc5, 0x00, 0x01, 0xa2, 0xb3, 0xc0,
               0x03, 0x08, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x00, 'n',  'a',  'a',  '.',  '5',  '0',  '0',  '0'};
    return d;
}

} // namespace

TEST(DriveText, OnlineSasDriveInAnEnclosure)
{
    // With power features 0x08, the temperature comes from the drive record: 30 C, shown as 86.00
    // F (30 × 9/5 + 32). No foreign state is stored, so the security block shows "Foreign State:
    // None".
    Blocks b = blocksOf(sasDrive(), 0x08);
    // The WWN comes from the SCSI name string in `vpd83`, not from the NAA descriptor.
    EXPECT_EQ(b.identity, "Enclosure Device ID: 252\n"
                          "Slot Number: 3\n"
                          "Enclosure position: 1\n"
                          "Device Id: 9\n"
                          "WWN: naa.5000\n"
                          "Sequence Number: 3\n"
                          "Media Error Count: 2\n"
                          "Other Error Count: 1\n"
                          "Predictive Failure Count: 0\n"
                          "Last Predictive Failure Event Seq Number: 0\n"
                          "PD Type: SAS\n");
    EXPECT_EQ(b.state, "Raw Size: 1.0 GB [0x200000 Sectors]\n"
                       "Non Coerced Size: 1023.0 MB [0x1ff800 Sectors]\n"
                       "Coerced Size: 1022.5 MB [0x1ff400 Sectors]\n"
                       "Sector Size:  512\n"
                       "Firmware state: Online, Spun Up\n"
                       "Device Firmware Level: A001\n"
                       "Shield Counter: 0\n"
                       "Successful diagnostics completion on (MM-DD-YYYY):  3-7-2014  9:5:30\n"
                       "SAS Address(0): 0x5000c50001a2b3c1\n"
                       "SAS Address(1): 0x5000c50001a2b3c2\n"
                       "Connected Port Number: 0 \n"
                       "Inquiry Data: QUILLDSKQD1000SAS       A001                    ");
    // The security block ends with two extra newlines after the S.M.A.R.T line.
    EXPECT_EQ(b.security, "FDE Capable: Not Capable\n"
                          "FDE Enable: Disable\n"
                          "Secured: Unsecured\n"
                          "Locked: Unlocked\n"
                          "Needs EKM Attention: No\n"
                          "Foreign State: None \n"
                          "Device Speed: 6.0Gb/s \n"
                          "Link Speed: 6.0Gb/s \n"
                          "Media Type: Hard Disk Device\n"
                          "Drive Temperature :30C (86.00 F)\n"
                          "PI Eligibility:  No \n"
                          "Drive is formatted for PI information:  No\n"
                          "PI: No PI\n"
                          "Port-0 :\n"
                          "Port status: Active\n"
                          "Port's Linkspeed: 6.0Gb/s \n"
                          "Port-1 :\n"
                          "Port status: Active\n"
                          "Port's Linkspeed: 3.0Gb/s \n"
                          "Drive has flagged a S.M.A.R.T alert : No\n"
                          "\n\n");
}

// Each case starts from `sasDrive`, changes a few fields, and lists the text that must appear in
// each block, plus text that must appear in none of them.
TEST(DriveText, EdgeCasesChangeTheirLines)
{
    struct Case {
        const char* what;
        sim::Drive drive;
        uint8_t powerFeatures;
        uint16_t foreignState;
        std::vector<std::string> identityLines, stateLines, securityLines;
        std::vector<std::string> absent;   // in no block
    };
    // `drive` accepts only a capture-free lambda, which converts to the function pointer. It
    // applies that edit to a fresh `sasDrive`.
    auto drive = [](void (*edit)(sim::Drive&)) {
        sim::Drive d = sasDrive();
        edit(d);
        return d;
    };
    // 4096-byte sectors: 1000 × 4096 = 4,096,000 bytes, and 4,096,000 / 1,048,576 ≈ 3.906 MB.
    // 512-byte sectors: 1000 × 512 = 512,000 bytes = 500 KB. A sector size of 0 is sized as 512
    // but still printed as 0. For foreign drives, a stored state of 0x00 hides the foreign lines;
    // without a stored state, the foreign and foreign-secure lines appear.
    const Case cases[] = {
        {"4K sectors: 1000 sectors are 4000 KB", drive([](sim::Drive& d) { d.sectorSize = 4096; d.rawBlocks = 1000; }),
         8, 0xFFFF, {}, {"Raw Size: 3.906 MB [0x3e8 Sectors]\n", "Sector Size:  4096\n"}, {}, {}},
        {"512-byte sectors: 1000 sectors are 500 KB", drive([](sim::Drive& d) { d.rawBlocks = 1000; }), 8, 0xFFFF,
         {}, {"Raw Size: 500 KB [0x3e8 Sectors]\n"}, {}, {}},
        {"sector size 0 counts as 512", drive([](sim::Drive& d) { d.sectorSize = 0; d.rawBlocks = 1000; }), 8, 0xFFFF,
         {}, {"Raw Size: 500 KB [0x3e8 Sectors]\n", "Sector Size:  0\n"}, {}, {}},
        {"outside any enclosure", drive([](sim::Drive& d) { d.enclosureId = 0xFFFF; }), 8, 0xFFFF,
         {"Enclosure Device ID: N/A\n", "Enclosure position: N/A\n"}, {}, {}, {}},
        {"outside any enclosure with a position of its own",
         drive([](sim::Drive& d) { d.enclosureId = 0xFFFF; d.position = 4; }), 8, 0xFFFF,
         {"Enclosure position: 4\n"}, {}, {}, {}},
        {"never diagnosed", drive([](sim::Drive& d) { d.diagnosticsDate.clear(); }), 8, 0xFFFF, {},
         {"Successful diagnostics completion on :  N/A\n"}, {}, {}},
        {"a foreign drive shows its stored state and no foreign lines",
         drive([](sim::Drive& d) { d.configFlags = 0x10; }), 8, 0x00, {},
         {"Firmware state: Unconfigured(good), Spun Up\n"}, {"Foreign State: None \n"}, {"Foreign Secure"}},
        {"a foreign drive without stored state", drive([](sim::Drive& d) { d.configFlags = 0x10; d.security = 0x10; }),
         8, 0xFFFF, {}, {},
         {"Foreign State: Foreign \nForeign Secure: Drive is secured by a foreign lock key\n"}, {}},
        {"spun-down hot spare", drive([](sim::Drive& d) { d.state = 0x02; d.powerState = 1; }), 8, 0xFFFF, {},
         {"Firmware state: Hotspare, Spun down\n"}, {}, {}},
        {"in transition", drive([](sim::Drive& d) { d.powerState = 0xFF; }), 8, 0xFFFF, {},
         {"Firmware state: Online, Transition\n"}, {}, {}},
        {"unknown state", drive([](sim::Drive& d) { d.state = 0x33; }), 8, 0xFFFF, {}, {"Firmware state: Unknown\n"},
         {}, {}},
        {"spun down, no temperature in the record", drive([](sim::Drive& d) { d.powerState = 1; }), 0, 0xFFFF, {}, {},
         {"Drive Temperature : N/A\n"}, {}},
        {"port 0 passive: port 1 shows the first speed",
         drive([](sim::Drive& d) { d.ports[0].passive = true; }), 8, 0xFFFF, {}, {},
         {"Port-0 :\nPort status: Passive\nPort's Linkspeed: 3.0Gb/s \n",
          "Port-1 :\nPort status: Active\nPort's Linkspeed: 6.0Gb/s \n"},
         {}},
        {"protection information", drive([](sim::Drive& d) { d.protection = 0x1A; }), 8, 0xFFFF, {}, {},
         {"PI Eligibility:  Yes \nNumber of bytes of user data in LBA: 512 \n",
          "Drive is formatted for PI information:  Yes \n", "PI: PI with type 2\n"},
         {}},
        {"not supported wins over not certified",
         drive([](sim::Drive& d) { d.unsupported = 1; d.notCertified = 1; }), 8, 0xFFFF, {}, {},
         {"Drive:  Not Supported\n"}, {"Not Certified"}},
        {"bridge and wide port", drive([](sim::Drive& d) {
             // One predictive failure also turns the S.M.A.R.T alert line to "Yes", as the
             // expected security text shows.
             d.bridgeVendor = "BRIDGEVN";
             d.bridgeProduct = "BRPROD";
             d.bridgeRevision = "R1";
             d.widePort = true;
             d.media = "SSD";
             d.predictiveFailures = 1;
         }),
         8, 0xFFFF, {"Predictive Failure Count: 1\n"}, {},
         {"Media Type: Solid State Device\n", "Drive has flagged a S.M.A.R.T alert : Yes\n",
          "SasSataBridge Vendor :  BRIDGEVN\nSasSataBridge Product Id :  BRPROD  \n"
          "SasSataBridge Product Revision Level :  R1  Wide Port Capable\n\n\n"},
         {}},
    };
    // Every case builds its own host through `blocksOf`, so no edit carries over to the next case.
    for (const Case& c : cases) {
        Blocks b = blocksOf(c.drive, c.powerFeatures, c.foreignState);
        for (const std::string& line : c.identityLines)
            EXPECT_TRUE(hasLine(b.identity, line)) << c.what << ": " << line << "\n" << b.identity;
        for (const std::string& line : c.stateLines)
            EXPECT_TRUE(hasLine(b.state, line)) << c.what << ": " << line << "\n" << b.state;
        for (const std::string& line : c.securityLines)
            EXPECT_TRUE(hasLine(b.security, line)) << c.what << ": " << line << "\n" << b.security;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(hasLine(b.identity + b.state + b.security, text)) << c.what << ": " << text;
    }
}

TEST(DriveText, TapeAndUnreadableDrive)
{
    // A tape drive's identity block has only five lines, and its state and security blocks are
    // empty. Link speed 4 is printed as 12.0 Gb/s.
    sim::Drive tape = sasDrive();
    tape.type = 1;
    tape.interface = "FC";
    tape.linkSpeed = 4;
    Blocks b = blocksOf(tape, 8);
    EXPECT_EQ(b.identity, "Device Id: 9\n"
                          "Inquiry Data: QUILLDSKQD1000SAS       A001                    \n"
                          "SCSI Device Type : Tape\n"
                          "Interface Type: FC\n"
                          "Link Speed: 12.0Gb/s \n");
    EXPECT_EQ(b.state, "");
    EXPECT_EQ(b.security, "");

    // A device id the controller does not have: every block gives the read's status, no text.
    simhost::SimHostFixture host("one", onlyDrive(sasDrive(), 8));
    simhost::SimControllers controllers;
    // Device id 77 is not on the controller, so every block fails its read.
    PdDataZpr missing(controllers.controller(0), new PdIdZpr(0, 7, 77, 252));
    string text = "untouched";
    // A null read pointer is accepted. Each call returns the read's status, 0x0c, and writes
    // nothing to `text`.
    EXPECT_EQ(missing.toString(&text, nullptr), 0x0c);
    EXPECT_EQ(missing.formatStateDetails(&text, nullptr), 0x0c);
    EXPECT_EQ(missing.formatSecurityDetails(&text, nullptr), 0x0c);
    EXPECT_EQ(std::string(text.c_str()), "untouched");
    // This releases the managers before `controllers` and `host` go out of scope, as `blocksOf`
    // also does.
    releaseRaidManagers();
}

// A block that a read stops names that read: the drive's own information, or the connector
// information that leads to its enclosure's position (the identity block alone reads it).
TEST(DriveText, AStoppedBlockNamesTheReadThatStoppedIt)
{
    // Each case injects one status fault for one opcode. It records the status every block should
    // return and the read the identity block should name.
    const struct {
        const char* what;
        uint32_t opcode;
        uint8_t status;
        int identityStatus, stateStatus, securityStatus;
        PdBlockRead identityRead;
    } cases[] = {
        {"the connector information", 0x07030000, 0x03, 0x03, 0, 0, PdBlockRead::ConnectorInfo},
        {"the drive's information", 0x02020000, 0x0c, 0x0c, 0x0c, 0x0c, PdBlockRead::Drive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Blocks b = blocksOf(sasDrive(), 8, 0xFFFF, nullptr, simhost::withStatusFault(c.opcode, c.status));
        EXPECT_EQ(b.identityStatus, c.identityStatus);
        EXPECT_EQ(b.identityRead, c.identityRead);
        // A stopped identity block leaves its text empty.
        EXPECT_EQ(b.identity, "");
        EXPECT_EQ(b.stateStatus, c.stateStatus);
        EXPECT_EQ(b.securityStatus, c.securityStatus);
        // The read is told only of a block that was stopped.
        if (c.stateStatus != 0) {
            EXPECT_EQ(b.stateRead, PdBlockRead::Drive);
            EXPECT_EQ(b.securityRead, PdBlockRead::Drive);
        }
    }
}

// Each `vpd83` below replaces the drive's page. The expected WWN is the text that must sit between
// "WWN: " and the next line.
TEST(DriveText, WorldWideNameFromBoundedDescriptors)
{
    struct Case {
        const char* what;
        sim::Bytes vpd83;
        const char* wwn;
    };
    const Case cases[] = {
        {"a later name replaces an earlier one",
         {0, 0x83, 0, 24, 0x03, 0x08, 0, 6, 0, 0, 0, 0, 'a', 'b', 0x03, 0x08, 0, 6, 0, 0, 0, 0, 'c', 'd', 0, 0, 0, 0},
         "cd"},
        {"a name too short to hold a character is skipped",
         {0, 0x83, 0, 16, 0x03, 0x08, 0, 6, 0, 0, 0, 0, 'a', 'b', 0x03, 0x08, 0, 4, 0, 0, 0, 0}, "ab"},
        {"a descriptor reaching past the area is never copied",
         {0, 0x83, 0, 0xFF, 0x03, 0x08, 0, 6, 0, 0, 0, 0, 'a', 'b', 0x03, 0x08, 0, 0xF0, 0, 0, 0, 0, 'x'}, "ab"},
        {"a page length past the area stops at its end",
         [] {
             // A 128-byte page of zeros whose length field claims more than the buffer holds. No
             // name is found, so the WWN is empty.
             sim::Bytes area(128, 0);
             area[3] = 0xFF;
             return area;
         }(),
         ""},
        {"no descriptors", {0, 0x83, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        sim::Drive d = sasDrive();
        d.vpd83 = c.vpd83;
        Blocks b = blocksOf(d, 8);
        // Appending "\nSequence" anchors the end of the WWN, so an empty `wwn` means "WWN: " is
        // followed directly by the newline.
        EXPECT_TRUE(hasLine(b.identity, std::string("WWN: ") + c.wwn + "\nSequence")) << c.what << "\n" << b.identity;
    }
}

TEST(DriveText, SataIdentifyAndPassThroughReads)
{
    sim::Drive sata = sasDrive();
    sata.interface = "SATA";
    // A SATA drive has no SCSI name string here. Its WWN line shows 500123456789abcd.
    sata.vpd83 = {0, 0, 0, 0, 0, 0, 0, 0, 0x50, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd};
    sata.ataSerial = "SN9";
    sata.ataModel = "QUILLDSK QD1000SAS";
    sata.ataFirmware = "A001";
    std::vector<std::string> sent;
    Blocks b = blocksOf(sata, 8, 0xFFFF, &sent);
    EXPECT_TRUE(hasLine(b.identity, "WWN: 500123456789abcd\n")) << b.identity;
    EXPECT_TRUE(hasLine(b.identity, "PD Type: SATA\n")) << b.identity;
    // For SATA, the inquiry data is built from the ATA serial, model and firmware, each padded to
    // a fixed width, instead of the record's inquiry text.
    EXPECT_TRUE(hasLine(b.state, "Inquiry Data: SN9                 QUILLDSK QD1000SAS                      A001    "))
        << b.state;
    // Exactly one frame-4 pass-through is sent, and its opcode starts with 0x000000a1.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].substr(0, 18), "opcode=0x000000a1 ");

    // A spun-up SAS drive on a controller that keeps no temperatures in the drive record: the
    // temperature log page; spun down: no read at all.
    sim::Drive sas = sasDrive();
    sas.logTemperature = 41;
    sent.clear();
    // With power features 0, the temperature comes from the log page: 41 C is shown as 105.80 F
    // (41 × 1.8 + 32).
    b = blocksOf(sas, 0, 0xFFFF, &sent);
    EXPECT_TRUE(hasLine(b.security, "Drive Temperature :41C (105.80 F)\n")) << b.security;
    EXPECT_EQ(sent.size(), 2u) << "the inquiry for the FRU text and the temperature page";
    // A power state of 1 means spun down. The temperature page is then not read, and the line
    // shows N/A.
    sas.powerState = 1;
    sent.clear();
    b = blocksOf(sas, 0, 0xFFFF, &sent);
    EXPECT_TRUE(hasLine(b.security, "Drive Temperature : N/A\n")) << b.security;
    EXPECT_EQ(sent.size(), 1u) << "only the inquiry";
}

// The drive's own pages are display-only: whatever status the read of one ends with (the drive's
// own error 0x2d, whether it is described without the page or the refusal is injected, the
// firmware refusing the frame, a failed ioctl), the drive is one without that page, the block
// shows what it shows for such a drive and is given whole.
TEST(DriveText, ADrivePageThatCannotBeReadIsOneItDoesNotGive)
{
    // Each drive variant differs from its pair only in whether the host describes the page, so
    // each case can tell a page that was given from one the drive does not have.
    sim::Drive sata = sasDrive();
    sata.interface = "SATA";
    sata.ataModel = "QUILLDSK QD1000SAS";
    sim::Drive sataWithoutIdentify = sata;
    sataWithoutIdentify.ataModel.clear();
    sim::Drive fru = sasDrive();
    fru.vendor = "IBM-ESXS";
    fru.fruText = "FRU0042";
    sim::Drive fruRefused = fru;
    fruRefused.rejectsInquiry = true;
    sim::Drive warm = sasDrive();
    warm.logTemperature = 41;
    sim::Drive warmRefused = warm;
    warmRefused.rejectsTemperaturePage = true;
    sim::Drive bridged = sasDrive();
    bridged.bridgeVendor = "BRIDGEVN";
    bridged.bridgeFirmwareVersion = "FW0102";
    sim::Drive bridgedWithoutPage = bridged;
    bridgedWithoutPage.bridgeFirmwareVersion.clear();
    const std::string record = "Inquiry Data: QUILLDSKQD1000SAS       A001                    ";
    // This prefix is completed in each case with an opcode and a closing brace, forming an
    // ioctl-failure fault description.
    const std::string ioctl = R"({"type": "ioctl", "opcode": ")";
    const struct {
        const char* what;
        sim::Drive drive;
        uint8_t powerFeatures;   // 8: the temperature in the drive record, no log page read
        std::string fault;       // a fault description, "" none
        const char* line;        // shown by the block
        const char* notShown;    // "" none to look for
    } cases[] = {
        {"SATA, identify given", sata, 8, "",
         "Inquiry Data:                     QUILLDSK QD1000SAS                              ", ""},
        {"SATA, described without the identify", sataWithoutIdentify, 8, "", record.c_str(), ""},
        {"SATA, the identify refused", sata, 8, R"({"type": "status", "opcode": "0xa1", "status": 45})", record.c_str(),
         "QUILLDSK QD1000SAS"},
        {"SATA, the identify's frame refused", sata, 8, R"({"type": "status", "opcode": "0xa1", "status": 2})",
         record.c_str(), "QUILLDSK QD1000SAS"},
        {"SATA, the identify's ioctl fails", sata, 8, ioctl + R"(0xa1"})", record.c_str(), "QUILLDSK QD1000SAS"},
        {"SAS, FRU/CRU text given", fru, 8, "", "IBM FRU/CRU: FRU0042     ", ""},
        {"SAS, the inquiry refused", fruRefused, 8, "", "Inquiry Data: IBM-ESXS", "FRU/CRU"},
        {"SAS, the inquiry's frame refused", fru, 8, R"({"type": "status", "opcode": "0x12", "status": 12})",
         "Inquiry Data: IBM-ESXS", "FRU/CRU"},
        {"SAS, the inquiry's ioctl fails", fru, 8, ioctl + R"(0x12"})", "Inquiry Data: IBM-ESXS", "FRU/CRU"},
        {"temperature page given", warm, 0, "", "Drive Temperature :41C (105.80 F)\n", ""},
        {"temperature page refused", warmRefused, 0, "", "Drive Temperature : N/A\n", ""},
        {"temperature page's frame refused", warm, 0, R"({"type": "status", "opcode": "0x4d", "status": 3})",
         "Drive Temperature : N/A\n", ""},
        {"temperature page's ioctl fails", warm, 0, ioctl + R"(0x4d"})", "Drive Temperature : N/A\n", ""},
        {"bridge page given", bridged, 8, "", "SasSataBridge FW Version: FW0102      \n", ""},
        {"bridge without its page", bridgedWithoutPage, 8, "", "SasSataBridge Product Revision Level :      \n",
         "FW Version"},
        {"bridge page's frame refused", bridged, 8, R"({"type": "status", "opcode": "0x4d", "status": 11})",
         "SasSataBridge Product Revision Level :      \n", "FW Version"},
        {"bridge page's ioctl fails", bridged, 8, ioctl + R"(0x4d"})",
         "SasSataBridge Product Revision Level :      \n", "FW Version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty fault passes a default `StateEdit`, which `blocksOf` treats as no fault.
        const Blocks b = blocksOf(c.drive, c.powerFeatures, 0xFFFF, nullptr,
                                  c.fault.empty() ? simhost::StateEdit() : simhost::withFault(c.fault));
        // No refusal of a drive page fails the block: both blocks return 0.
        EXPECT_EQ(b.stateStatus, 0);
        EXPECT_EQ(b.securityStatus, 0);
        const std::string shown = b.state + b.security;
        EXPECT_TRUE(hasLine(shown, c.line)) << shown;
        // The S.M.A.R.T line is the last line of the security block, so finding it shows that
        // formatting went on past the unreadable page.
        EXPECT_TRUE(hasLine(b.security, "Drive has flagged a S.M.A.R.T alert : No\n")) << "the block goes on:\n" << shown;
        // Cases with no text to look for use "", so this is checked only when there is text.
        if (*c.notShown != '\0') {
            EXPECT_FALSE(hasLine(shown, c.notShown)) << shown;
        }
    }
}

TEST(DriveText, BridgeFirmwareVersionsFromTheBridgePage)
{
    // The bridge page supplies three versions, each printed on its own line below the product
    // revision level.
    sim::Drive bridged = sasDrive();
    bridged.bridgeVendor = "BRIDGEVN";
    bridged.bridgeProduct = "BRPROD";
    bridged.bridgeRevision = "R1";
    bridged.bridgeFirmwareVersion = "FW0102";
    bridged.bridgeBootLoaderVersion = "BL03";
    bridged.bridgeConfigVersion = "CF4";
    Blocks b = blocksOf(bridged, 8);
    // Each version is padded to a fixed field width, and the block ends with two extra newlines
    // after the last bridge line.
    EXPECT_TRUE(hasLine(b.security, "SasSataBridge Product Revision Level :  R1  \n"
                                    "SasSataBridge FW Version: FW0102      \n"
                                    "SasSataBridge BTLDR Ver: BL03        \n"
                                    "SasSataBridge CFG Ver: CF4     \n\n"))
        << b.security;
}
