// Where a drive sits (behind an enclosure, the enclosure's position, the connector leading to
// it, the slot count) and what only the drive tells through pass-through reads, over drives
// that a simulated host describes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "SimHostFixture.h"
#include "Simulator/SimModel.h"

namespace {

// The answer of isBehindEnclosure, whose read must succeed; 0xEE when it fails.
int behind(PdDataZpr& data)
{
    // The sentinel 0xEE is also what the helper returns on failure, so the test shows both the
    // failed status and a wrong answer.
    uint8_t answer = 0xEE;
    const int status = data.isBehindEnclosure(&answer);
    EXPECT_EQ(status, 0);
    return status == 0 ? answer : 0xEE;
}

const uint16_t ENCLOSURE = 252;
const uint16_t DRIVE = 9;

// An enclosure's own device on the drive list, at position 2 with 12 slots.
sim::Drive enclosureDevice(uint16_t deviceId, std::vector<sim::DrivePort> ports)
{
    // The device names itself as its enclosure. The position and slot count given here are what
    // getEnclosurePosition and getEnclosureSlotCount report for it.
    sim::Drive e;
    e.deviceId = deviceId;
    e.enclosureId = deviceId;
    e.type = 0x0d;
    e.position = 2;
    e.slotCount = 12;
    e.ports = ports;
    return e;
}

sim::Drive disk(uint16_t enclosureId)
{
    sim::Drive d;
    d.deviceId = DRIVE;
    d.enclosureId = enclosureId;
    d.slot = 3;
    return d;
}

// A controller that reports its two connectors (0 internal, 1 external), with enclosure 252
// cabled to connector 1 through its second port (the first is passive), and drive 9 in it.
void standard(sim::Controller& c)
{
    // Only the drive and the enclosure remain. reportingFeatures 0x20 gives the connector
    // information, which the no-connector case turns off by setting 0. storageFeatures 0x01 allows
    // the slot count. Each connector's first field is reported as its location: connector 1 gives
    // 3. Each port names its connector in its second field and is passive when its third field is
    // true.
    c.arrays.clear();
    c.lds.clear();
    c.spares.clear();
    c.info.reportingFeatures = 0x20;
    c.info.storageFeatures = 0x01;
    c.connectorInfo.connectors = {{2, "Port 0 - 3"}, {3, "Port 4 - 7"}};
    c.drives = {disk(ENCLOSURE), enclosureDevice(ENCLOSURE, {{0x500a, 0, true}, {0x500b, 1, false}})};
}

// The drive data of device `deviceId` on a host whose first controller `edit` describes.
class Place {
public:
    Place(const std::function<void(sim::Controller&)>& edit, uint16_t deviceId = DRIVE)
        : host("one", [edit](sim::HostModel& m) { edit(m.controllers.at(0)); })
    {
        Controller* controller = controllers.controller(0);
        EXPECT_NE(controller, nullptr);
        data.reset(new PdDataZpr(controller, new PdIdZpr(0, 0, deviceId, 0)));
    }
    ~Place()
    {
        // The drive data is destroyed before the managers are released.
        data.reset();
        releaseRaidManagers();
    }
    // The pass-through commands sent (command-log notes "target=N cdb=...").
    std::vector<std::string> passThroughs() const
    {
        std::vector<std::string> notes;
        for (const std::string& line : host.commands())
            if (line.find(" frame=4 ") != std::string::npos)
                notes.push_back(line.substr(line.find("status=")));
        return notes;
    }
    std::string connectorName()
    {
        string* name = nullptr;
        // A name is returned only through a new string, which this helper deletes. The three
        // markers tell a failure, a failure that still gave a name, and a success with no
        // connector apart.
        if (data->getConnectorName(&name) != 0)
            return name == nullptr ? "<failed>" : "<failed, but a name>";
        if (name == nullptr)
            return "<no connector>";
        std::string text = name->c_str();
        delete name;
        return text;
    }

    simhost::SimHostFixture host;
    simhost::SimControllers controllers;
    std::unique_ptr<PdDataZpr> data;
};

}  // namespace

TEST(DrivePlace, DriveInAnEnclosureOnAConnector)
{
    Place p(standard);
    EXPECT_EQ(behind(*p.data), 1);
    uint8_t found = 0, position = 0, connector = 0xEE, location = 0;
    EXPECT_EQ(p.data->getEnclosurePosition(&found, &position), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(position, 2);
    found = 0;
    EXPECT_EQ(p.data->getConnectorNumber(&found, &connector), 0);
    EXPECT_EQ(found, 1);
    // The first port is passive, so the second port's connector 1 counts, and its entry gives the
    // name and location 3.
    EXPECT_EQ(connector, 1) << "port 0 is passive: port 1's connector";
    EXPECT_EQ(p.connectorName(), "Port 4 - 7");
    found = 0;
    EXPECT_EQ(p.data->getConnectorLocation(&found, &location), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(location, 3);
    uint16_t slots = 0;
    EXPECT_EQ(p.data->getEnclosureSlotCount(&slots), 0);
    // The drive's own record carries no slots; only the enclosure's record gives 12.
    EXPECT_EQ(slots, 0) << "the drive's own record: no slots";

    Place e(standard, ENCLOSURE);
    EXPECT_EQ(behind(*e.data), 1);
    found = 0;
    EXPECT_EQ(e.data->getEnclosurePosition(&found, &position), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(e.data->getEnclosureSlotCount(&slots), 0);
    EXPECT_EQ(slots, 12);
}

// "No connector" is an answer of reads that worked: status 0, nothing found, the out-values
// untouched.
TEST(DrivePlace, WhereNoConnectorLeadsToTheDrive)
{
    struct Case {
        const char* what;
        std::function<void(sim::Controller&)> edit;
        int behind;
    };
    // Only the isBehindEnclosure answer differs between the cases. Every connector and position
    // query answers status 0 with nothing found.
    const Case cases[] = {
        {"a drive in no enclosure", [](sim::Controller& c) { standard(c); c.drives[0].enclosureId = 0xFFFF; }, 0},
        {"no connector information", [](sim::Controller& c) { standard(c); c.info.reportingFeatures = 0; }, 1},
        {"an enclosure whose ports are passive or not cabled",
         [](sim::Controller& c) {
             standard(c);
             // Connector 0xFF marks the second port as not cabled, while the first port is
             // passive.
             c.drives[1].ports = {{0x500a, 0, true}, {0x500b, 0xFF, false}};
         },
         0},
        {"an enclosure on a connector the adapter does not have",
         [](sim::Controller& c) {
             standard(c);
             // Connector 2 is past the adapter's two connectors (0 and 1).
             c.drives[1].ports = {{0x500a, 2, false}};
         },
         0},
        {"two enclosures naming each other",
         [](sim::Controller& c) {
             standard(c);
             // Enclosures 252 and 253 each name the other as their enclosure, yet every query
             // still ends with nothing found.
             c.drives[1].enclosureId = 253;
             sim::Drive other = enclosureDevice(253, {{0x500c, 0, false}});
             other.enclosureId = ENCLOSURE;
             c.drives.push_back(other);
         },
         1},
    };
    for (const Case& c : cases) {
        Place p(c.edit);
        EXPECT_EQ(behind(*p.data), c.behind) << c.what;
        // The 0xEE sentinels show that `found` is written as 0 and the other out-values are left
        // alone.
        uint8_t found = 0xEE, connector = 0xEE, position = 0xEE, location = 0xEE;
        EXPECT_EQ(p.data->getConnectorNumber(&found, &connector), 0) << c.what;
        EXPECT_EQ(found, 0) << c.what;
        EXPECT_EQ(connector, 0xEE) << c.what;
        found = 0xEE;
        EXPECT_EQ(p.data->getEnclosurePosition(&found, &position), 0) << c.what;
        EXPECT_EQ(found, 0) << c.what;
        EXPECT_EQ(position, 0xEE) << c.what;
        EXPECT_EQ(p.connectorName(), "<no connector>") << c.what;
        found = 0xEE;
        EXPECT_EQ(p.data->getConnectorLocation(&found, &location), 0) << c.what;
        EXPECT_EQ(found, 0) << c.what;
        EXPECT_EQ(location, 0xEE) << c.what;
    }
}

// A read that fails on the way is no "no connector": each query answers its status.
TEST(DrivePlace, AFailedReadIsNoAnswer)
{
    struct Case {
        const char* what;
        const char* fault;
        int status;
    };
    // A failed ioctl answers 0xFFFF. The last fault applies to the record read only where the
    // mailbox matches, so other drive-record reads still work.
    const Case cases[] = {
        {"the connector information, status 0x03",
         R"({"type": "status", "opcode": "0x07030000", "status": 3})", 0x03},
        {"the connector information, status 0x0c",
         R"({"type": "status", "opcode": "0x07030000", "status": 12})", 0x0c},
        {"the connector information, a failed ioctl", R"({"type": "ioctl", "opcode": "0x07030000"})", 0xFFFF},
        {"the enclosure's information, status 0x0c",
         R"({"type": "status", "opcode": "0x02020000", "status": 12, "mailbox": {"0": "fc00"}})", 0x0c},
    };
    for (const Case& c : cases) {
        Place p([](sim::Controller& ctl) { standard(ctl); });
        p.host.change(simhost::withFault(c.fault));
        uint8_t found = 0xEE, connector = 0xEE, position = 0xEE, location = 0xEE;
        EXPECT_EQ(p.data->getConnectorNumber(&found, &connector), c.status) << c.what;
        // `found` is written as 0 on failure too; getEnclosurePosition's `found` is not checked
        // here.
        EXPECT_EQ(found, 0) << c.what;
        EXPECT_EQ(connector, 0xEE) << c.what;
        EXPECT_EQ(p.data->getEnclosurePosition(&found, &position), c.status) << c.what;
        EXPECT_EQ(position, 0xEE) << c.what;
        EXPECT_EQ(p.connectorName(), "<failed>") << c.what;
        EXPECT_EQ(p.data->getConnectorLocation(&found, &location), c.status) << c.what;
        EXPECT_EQ(location, 0xEE) << c.what;
    }
}

TEST(DrivePlace, EnclosureWithoutAQualifyingPortHasNoConnector)
{
    Place e([](sim::Controller& c) {
        standard(c);
        c.drives[1].ports = {{0x500a, 0, true}, {0x500b, 0xFF, false}};
    }, ENCLOSURE);
    uint8_t found = 0xEE, connector = 0xEE, position = 0;
    EXPECT_EQ(e.data->getConnectorNumber(&found, &connector), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(connector, 0xEE);
    EXPECT_EQ(e.connectorName(), "<no connector>") << "connector 0xFF is no connector of the adapter";
    EXPECT_EQ(e.data->getEnclosurePosition(&found, &position), 0);
    // The enclosure's own record gives its position, even though its connector lookup found
    // nothing.
    EXPECT_EQ(found, 1) << "its position does not depend on a cabled port";
    EXPECT_EQ(position, 2);
}

TEST(DrivePlace, SlotCountNeedsTheControllerFlag)
{
    Place e([](sim::Controller& c) { standard(c); c.info.storageFeatures = 0; }, ENCLOSURE);
    uint16_t slots = 0xEEEE;
    // Without the storageFeatures flag, the query answers -1 and leaves the out-value alone.
    EXPECT_EQ(e.data->getEnclosureSlotCount(&slots), -1);
    EXPECT_EQ(slots, 0xEEEE);
}

// ---------------------------------------------------------------------------------------------
// Pass-through reads.

TEST(DrivePassThrough, AtaIdentifyTextInItsOrder)
{
    Place p([](sim::Controller& c) {
        standard(c);
        sim::Drive& d = c.drives[0];
        d.interface = "SATA";
        // The SATA interface makes the drive answer the identify; the serial and model are 20
        // characters each and the firmware is 4.
        d.ataSerial = "S1234567890ABCDEFGHI";
        d.ataModel = "QUILL SATA DISK 2000";
        d.ataFirmware = "FW01";
    });
    char text[68];
    uint8_t length = 0;
    ASSERT_EQ(p.data->getAtaIdentifyText(text, &length), 0);
    EXPECT_EQ(length, 68);
    // The serial fills 20 bytes, the model is padded with blanks to 40 and the firmware to 8: 68
    // in all.
    EXPECT_EQ(std::string(text, 68), "S1234567890ABCDEFGHI"
                                     "QUILL SATA DISK 2000                    "
                                     "FW01    ");
    EXPECT_EQ(p.passThroughs(), (std::vector<std::string>{"status=0x00 target=9 cdb=a1080b"}));

    // A drive that does not answer the identify: its status, nothing written.
    Place sas(standard);
    memset(text, 'x', sizeof text);
    length = 0;
    EXPECT_EQ(sas.data->getAtaIdentifyText(text, &length), 0x2d);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(text[0], 'x');
}

TEST(DrivePassThrough, FruCruTextOfItsVendorOnly)
{
    struct Case {
        const char* vendor;
        uint8_t found;
    };
    // Only the exact first vendor gives the text; its prefix alone and another vendor answer 0
    // with status 0.
    const Case cases[] = {{"IBM-ESXS", 1}, {"IBM", 0}, {"QUILLDSK", 0}};
    for (const Case& c : cases) {
        Place p([&c](sim::Controller& ctl) {
            standard(ctl);
            ctl.drives[0].vendor = c.vendor;
            ctl.drives[0].fruText = "49Y1234";
        });
        uint8_t found = 0xEE;
        uint8_t text[12];
        memset(text, 0, sizeof text);
        EXPECT_EQ(p.data->getFruCru(&found, text), 0) << c.vendor;
        EXPECT_EQ(found, c.found) << c.vendor;
        if (c.found) {
            // The 7-character text comes back padded with blanks to 12.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 12), "49Y1234     ");
        }
    }
}

TEST(DrivePassThrough, EnclosureModelData)
{
    // The builder makes an edit for the enclosure device (drives[1]). Page 0x01's bytes 5-7 become
    // field3, 8-15 the FRU text and 26-31 the ESM text. Page 0xC3's bytes 8-11 become the zoning
    // bytes, returned as they are, zeros included.
    auto model = [](const char* vendor, const char* product) {
        return [=](sim::Controller& c) {
            standard(c);
            sim::Drive& e = c.drives[1];
            e.vendor = vendor;
            e.product = product;
            e.enclosureSerial = "SN000042";
            e.vpd01 = sim::Bytes(32, 0);
            const char fru[] = "43W7580 ";
            for (size_t i = 0; i < 8; ++i)
                e.vpd01[8 + i] = static_cast<uint8_t>(fru[i]);
            e.vpd01[5] = 'A';
            e.vpd01[6] = 'B';
            e.vpd01[7] = 'C';
            for (size_t i = 0; i < 6; ++i)
                e.vpd01[26 + i] = static_cast<uint8_t>('1' + i);
            e.vpdC3 = sim::Bytes(12, 0);
            e.vpdC3[8] = 'Z';
            e.vpdC3[11] = '2';
        };
    };
    struct Case {
        const char* what;
        const char* vendor;
        const char* product;
        EnclosureModel model;
        size_t passThroughs;
    };
    // Only two products of the first vendor are identified, after three pass-throughs (the inquiry
    // and two pages); every other enclosure stops after the inquiry.
    const Case cases[] = {
        {"a model, product padded with blanks", "IBM", "EXP2512", EnclosureModel::IDENTIFIED, 3},
        {"the other model", "IBM", "EXP2524", EnclosureModel::IDENTIFIED, 3},
        {"the FRU/CRU vendor is no enclosure model", "IBM-ESXS", "EXP2512", EnclosureModel::OTHER, 1},
        {"another product", "IBM", "EXP3000", EnclosureModel::OTHER, 1},
    };
    for (const Case& c : cases) {
        Place p(model(c.vendor, c.product), ENCLOSURE);
        EnclosureModel found = EnclosureModel::IDENTIFIED;
        uint8_t serial[8] = {}, field3[3] = {}, fru[8] = {}, esm[6] = {}, zoning[4] = {9, 9, 9, 9};
        // No record has been read yet, so NOT_READ comes back, nothing is sent and the zoning
        // bytes are zeroed.
        EXPECT_EQ(p.data->getEnclosureModelData(&found, serial, field3, fru, esm, zoning), 0)
            << "the record was not loaded yet: nothing sent, nothing failed";
        EXPECT_EQ(found, EnclosureModel::NOT_READ);
        EXPECT_EQ(p.passThroughs().size(), 0u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(zoning), 4), std::string(4, '\0'));
        uint16_t id = 0;
        // getDeviceId loads the record; clearing the log then counts only the model reads.
        ASSERT_EQ(p.data->getDeviceId(&id), 0);
        p.host.clearCommands();
        EXPECT_EQ(p.data->getEnclosureModelData(&found, serial, field3, fru, esm, zoning), 0) << c.what;
        EXPECT_EQ(found, c.model) << c.what;
        EXPECT_EQ(p.passThroughs().size(), c.passThroughs) << c.what;
        if (c.model == EnclosureModel::IDENTIFIED) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(serial), 8), "SN000042");
            EXPECT_EQ(std::string(reinterpret_cast<char*>(field3), 3), "ABC");
            EXPECT_EQ(std::string(reinterpret_cast<char*>(fru), 8), "43W7580 ");
            EXPECT_EQ(std::string(reinterpret_cast<char*>(esm), 6), "123456");
            EXPECT_EQ(std::string(reinterpret_cast<char*>(zoning), 4), std::string("Z\0\0" "2", 4));
        }
    }
}

// The inquiry, then the pages 0x01 and 0xC3 of a model: they are display-only, so a read that
// fails from any of its sends, whatever its status (the enclosure's own error 0x2d, the firmware
// refusing the frame, a failed ioctl), leaves the enclosure without identification and is no
// failure.
TEST(DrivePassThrough, EnclosureModelDataReadFails)
{
    struct Case {
        const char* fault;
        int status;
        EnclosureModel model;
    };
    // "from" faults the counted send and each one after it, while "nth" faults only that send. The
    // three sends (inquiry, page 0x01, page 0xC3) all use opcode 0x12, so only "from" with count 4
    // spares them all. Every case answers status 0.
    const Case cases[] = {
        {R"({"type": "status", "opcode": "0x12", "status": 3})", 0, EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 12, "mode": "from", "count": 2})", 0,
         EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 3, "mode": "from", "count": 3})", 0,
         EnclosureModel::NOT_GIVEN},
        {R"({"type": "ioctl", "opcode": "0x12", "mode": "from", "count": 2})", 0, EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 45, "mode": "nth", "count": 1})", 0,
         EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 45, "mode": "nth", "count": 2})", 0,
         EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 45, "mode": "nth", "count": 3})", 0,
         EnclosureModel::NOT_GIVEN},
        {R"({"type": "status", "opcode": "0x12", "status": 3, "mode": "from", "count": 4})", 0,
         EnclosureModel::IDENTIFIED},
    };
    for (const Case& c : cases) {
        Place p([](sim::Controller& ctl) {
            standard(ctl);
            sim::Drive& e = ctl.drives[1];
            e.vendor = "IBM";
            e.product = "EXP2524";
            e.vpd01 = sim::Bytes(32, 0x41);
            e.vpdC3 = sim::Bytes(12, 0x42);
        }, ENCLOSURE);
        uint16_t id = 0;
        ASSERT_EQ(p.data->getDeviceId(&id), 0);
        p.host.change(simhost::withFault(c.fault));
        EnclosureModel found = EnclosureModel::IDENTIFIED;
        uint8_t serial[8] = {}, field3[3] = {}, fru[8] = {}, esm[6] = {}, zoning[4] = {};
        EXPECT_EQ(p.data->getEnclosureModelData(&found, serial, field3, fru, esm, zoning), c.status) << c.fault;
        EXPECT_EQ(found, c.model) << c.fault;
    }
}

// A model described without one of its pages refuses it: no identification, and no failure.
TEST(DrivePassThrough, EnclosureModelWithoutAPage)
{
    for (const bool withoutC3 : {false, true}) {
        Place p([withoutC3](sim::Controller& ctl) {
            standard(ctl);
            sim::Drive& e = ctl.drives[1];
            e.vendor = "IBM";
            e.product = "EXP2512";
            // Without page 0xC3, three sends are made (the inquiry and both pages); without page
            // 0x01, only two are, as the page 0x01 refusal ends the reads.
            e.vpd01 = withoutC3 ? sim::Bytes(32, 0x41) : sim::Bytes();
            e.vpdC3 = withoutC3 ? sim::Bytes() : sim::Bytes(12, 0x42);
        }, ENCLOSURE);
        uint16_t id = 0;
        ASSERT_EQ(p.data->getDeviceId(&id), 0);
        p.host.clearCommands();
        EnclosureModel found = EnclosureModel::IDENTIFIED;
        uint8_t serial[8] = {}, field3[3] = {}, fru[8] = {}, esm[6] = {}, zoning[4] = {};
        EXPECT_EQ(p.data->getEnclosureModelData(&found, serial, field3, fru, esm, zoning), 0) << withoutC3;
        EXPECT_EQ(found, EnclosureModel::NOT_GIVEN) << withoutC3;
        EXPECT_EQ(p.passThroughs().size(), withoutC3 ? 3u : 2u) << "nothing is asked after the page refused";
    }
}

TEST(DrivePassThrough, LogPages)
{
    Place p([](sim::Controller& c) {
        standard(c);
        c.drives[0].logTemperature = 41;
        c.drives[0].bridgeFirmwareVersion = "FW 1.2.3";
        c.drives[0].bridgeBootLoaderVersion = "BL 0.9";
        c.drives[0].bridgeConfigVersion = "CFG7";
    });
    uint8_t page[158];
    memset(page, 0, sizeof page);
    EXPECT_EQ(p.data->readTemperaturePage(page), 0);
    // The temperature is read from byte 9 of the page.
    EXPECT_EQ(page[9], 41);
    memset(page, 0, sizeof page);
    EXPECT_EQ(p.data->readBridgeFirmwarePage(page, DRIVE), 0);
    // The version texts are padded with blanks: firmware at offset 126 over 12 bytes,
    // configuration at 150 over 8.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(page) + 126, 12), "FW 1.2.3    ");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(page) + 150, 8), "CFG7    ");
    EXPECT_EQ(p.passThroughs(), (std::vector<std::string>{"status=0x00 target=9 cdb=4d004d",
                                                          "status=0x00 target=9 cdb=4d0075"}));
    // A device that does not answer the page: the status's low 8 bits.
    EXPECT_EQ(p.data->readBridgeFirmwarePage(page, ENCLOSURE), 0x2d);
    EXPECT_EQ(p.data->readBridgeFirmwarePage(page, 77), 0x0c);
}

// A log page whose ioctl fails: the temperature page gives the status every pass-through reader
// gets for it, the transport's -1 cut to 16 bits; the bridge page gives its low 8 bits.
TEST(DrivePassThrough, LogPageIoctlFails)
{
    Place p([](sim::Controller& c) {
        standard(c);
        c.drives[0].logTemperature = 41;
        c.drives[0].bridgeFirmwareVersion = "FW 1.2.3";
    });
    p.host.change(simhost::withFault(R"({"type": "ioctl", "opcode": "0x4d"})"));
    uint8_t page[158];
    memset(page, 0, sizeof page);
    // The same failed ioctl gives 0xFFFF from the temperature page but 0xFF from the bridge page.
    EXPECT_EQ(p.data->readTemperaturePage(page), 0xFFFF);
    EXPECT_EQ(p.data->readBridgeFirmwarePage(page, DRIVE), 0xFF);
}

TEST(DriveTexts, Trimming)
{
    struct Case {
        const char* text;
        const char* trailing;
        const char* leading;
        const char* both;
    };
    // Trailing trimming ends the text in place. Leading trimming returns a pointer past the
    // blanks, tabs and newlines. An all-blank or empty text gives "".
    const Case cases[] = {
        {"  IBM  ", "  IBM", "IBM  ", "IBM"},
        {"EXP2512         ", "EXP2512", "EXP2512         ", "EXP2512"},
        {"\t a b \n", "\t a b", "a b \n", "a b"},
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        char buffer[32];
        // Each 32-byte buffer holds every case text with its terminator.
        strcpy(buffer, c.text);
        EXPECT_STREQ(PdDataZpr::trimTrailingSpaces(buffer), c.trailing) << "[" << c.text << "]";
        strcpy(buffer, c.text);
        EXPECT_STREQ(PdDataZpr::trimLeadingSpaces(buffer), c.leading) << "[" << c.text << "]";
        strcpy(buffer, c.text);
        EXPECT_STREQ(PdDataZpr::trimSpaces(buffer), c.both) << "[" << c.text << "]";
    }
    EXPECT_EQ(PdDataZpr::trimSpaces(nullptr), nullptr);
}

TEST(DrivePlace, PartnerDrive)
{
    Place none(standard);
    // The sentinel pointer is never dereferenced; it only shows that the -1 answer leaves the
    // out-value untouched.
    PhysicalDevice* partner = reinterpret_cast<PhysicalDevice*>(0x1);
    EXPECT_EQ(none.data->getPartnerDevice(&partner), -1);
    EXPECT_EQ(partner, reinterpret_cast<PhysicalDevice*>(0x1));

    Place paired([](sim::Controller& c) {
        standard(c);
        // The partner id names the enclosure device, so the partner reports device id 252.
        c.drives[0].partnerId = ENCLOSURE;
    });
    ASSERT_EQ(paired.data->getPartnerDevice(&partner), 0);
    ASSERT_NE(partner, nullptr);
    uint16_t id = 0;
    EXPECT_EQ(partner->getDeviceId(&id), 0);
    EXPECT_EQ(id, ENCLOSURE);
}

TEST(DrivePlace, EnclosureWithoutProperty)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> listed;   // enclosures of the enclosure list
        uint8_t property;
        int answer;
    };
    // A listed enclosure with connector 0xFF counts as having no property, and an enclosure
    // missing from the list also answers 1; only a listed enclosure with a real connector answers
    // 0.
    const Case cases[] = {
        {"listed without property", {ENCLOSURE}, 0xFF, 1},
        {"listed with a property", {ENCLOSURE}, 1, 0},
        {"not listed", {253}, 1, 1},
    };
    for (const Case& c : cases) {
        Place p([&c](sim::Controller& ctl) {
            standard(ctl);
            ctl.enclosures.clear();
            for (uint16_t id : c.listed) {
                sim::Enclosure e;
                e.deviceId = id;
                e.connector = c.property;
                ctl.enclosures.push_back(e);
            }
        });
        uint8_t none = 9;
        EXPECT_EQ(p.data->hasNoEnclosureProperty(&none), 0) << c.what;
        EXPECT_EQ(none, c.answer) << c.what;
    }
}
