// The processor frame as the drive and virtual-drive displays follow it: creation by kind, the
// command ids, the refusal of a request of another class before anything is sent, and the
// order of the drive list.
#include "Output/ConsoleFixture.h"

#include <functional>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/VirtualDrive/LdInfoCp.h"
#include "CpMgmt/CmdPro/Drive/PdInfoCp.h"
#include "CpMgmt/CmdPro/Drive/PdListCp.h"
#include "CpMgmt/CpController.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "Parser/CfgParsedObjects.h"
#include "Parser/PdParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "SimHostFixture.h"

namespace {

// ConsoleFixture supplies screen(), the text printed so far.
class DriveDisplayProcessors : public ConsoleFixture {};

// Each row gives a processor class, its factory, its command id list and the ids expected in that
// order.
struct ProcessorClass {
    const char* name;
    std::function<CommandProcessor*(unsigned short)> create;
    std::function<ArrayList<unsigned short>*()> commandIds;
    std::vector<unsigned short> ids;
};

const ProcessorClass classes[] = {
    {"PdListCp", PdListCp::create, PdListCp::commandIds, {TOKEN_PDLIST}},
    {"PdInfoCp", PdInfoCp::create, PdInfoCp::commandIds, {TOKEN_PDINFO}},
    {"LdInfoCp", LdInfoCp::create, LdInfoCp::commandIds, {TOKEN_LDINFO}},
};

} // namespace

TEST_F(DriveDisplayProcessors, CreatedForKindZeroOnlyUnderTheirCommandIds)
{
    for (const ProcessorClass& c : classes) {
        SCOPED_TRACE(c.name);
        // Kind 0 must give a new, already-done processor on each call, while any other kind, such
        // as 1 or 0xFFFF, gives null.
        CommandProcessor* first = c.create(0);
        CommandProcessor* second = c.create(0);
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, second) << "a new object on every call";
        EXPECT_TRUE(first->isDone());
        EXPECT_EQ(c.create(1), nullptr);
        EXPECT_EQ(c.create(0xFFFF), nullptr);
        delete first;
        delete second;
        // The id list is fetched twice, so both calls must give equal lists, and each id must have
        // exactly one registered creator.
        for (int call = 0; call < 2; ++call) {
            ArrayList<unsigned short>* ids = c.commandIds();
            ASSERT_NE(ids, nullptr);
            ASSERT_EQ(ids->count(), c.ids.size());
            for (unsigned char i = 0; i < ids->count(); ++i) {
                EXPECT_EQ(ids->get(i), c.ids[i]);
                EXPECT_EQ(CpFactoryRegistry::instance()->creatorCount(c.ids[i]), 1u);
            }
            delete ids;
        }
    }
}

TEST_F(DriveDisplayProcessors, RequestOfAnotherClassIsRefusedBeforeAnythingIsSent)
{
    CpController executor(nullptr, nullptr);   // no controller: nothing can be sent
    // A drive-list request on adapter 3 is not the class that PdInfoCp or LdInfoCp expects.
    PdListParsedObject other(TOKEN_PDLIST, 3);
    PdInfoCp pdInfo;
    LdInfoCp ldInfo;
    EXPECT_EQ(pdInfo.process(&executor, &other), -1);
    EXPECT_EQ(ldInfo.process(&executor, &other), -1);
    // A null request is refused as well, and the expected text shows it under adapter number 255.
    EXPECT_EQ(ldInfo.process(&executor, nullptr), -1);
    EXPECT_EQ(screen(), "Adapter #3: Dynamic cast failed on PdInfoParsedObject *.\n"
                        "Adapter #3: Dynamic cast failed on LdInfoParsedObject *....\n"
                        "Adapter #255: Dynamic cast failed on LdInfoParsedObject *....\n");
}

// Without a controller there is no RAID manager, so each processor stops with -1 after printing
// its own message.
TEST_F(DriveDisplayProcessors, WithoutModelEachStopsWithItsMessage)
{
    CpController executor(nullptr, nullptr);
    PdListParsedObject list(TOKEN_PDLIST, 2);
    ArrayList<unsigned char> lds(1);
    lds.add(0);
    // The request is for logical drive 0 on adapter 2, as the expected lines show.
    LdInfoParsedObject ldInfoRequest(TOKEN_LDINFO, &lds, 0, 2);
    PdListCp pdList;
    LdInfoCp ldInfo;
    EXPECT_EQ(pdList.process(&executor, &list), -1);
    EXPECT_EQ(ldInfo.process(&executor, &ldInfoRequest), -1);
    EXPECT_EQ(screen(), "\nAdapter #2: Failed to get RM instance\n"
                        "\nAdapter #2: Failed to get RM instance\n");
}

TEST_F(DriveDisplayProcessors, DriveListOrderIsByEnclosureThenSlotUnreadableLast)
{
    // The drives are listed out of order to trace the sort: enclosure 17 slot 5 (11), then 252
    // slot 1 (10), 252 slot 3 (8), then enclosure 0xFFFF (9), and last the unreadable device 40.
    simhost::SimHostFixture host("one", [](sim::HostModel& model) {
        sim::Controller& c = model.controllers.at(0);
        c.drives.clear();
        const struct {
            uint16_t id, enclosure;
            uint8_t slot;
        } drives[] = {{8, 252, 3}, {9, 0xFFFF, 0}, {10, 252, 1}, {11, 17, 5}};
        for (const auto& d : drives) {
            sim::Drive drive;
            drive.deviceId = d.id;
            drive.enclosureId = d.enclosure;
            drive.slot = d.slot;
            c.drives.push_back(drive);
        }
    });
    simhost::SimControllers controllers;
    Controller* controller = controllers.controller(0);
    ASSERT_NE(controller, nullptr);
    std::vector<PhysicalDevice*> owned;
    ArrayList<PhysicalDevice*> list(8);
    // Device 40 does not exist: its enclosure and slot cannot be read.
    for (uint16_t id : {40, 8, 9, 10, 11}) {
        // `owned` keeps each device for deletion at the end and lets the unreadable one be
        // recognised by its pointer.
        owned.push_back(new PhysicalDevice(new PdDataZpr(controller, new PdIdZpr(0, 0, id, 0)), controller));
        list.add(owned.back());
    }
    list.sort(&PdListCp::compareByEnclosureAndSlot);
    std::vector<uint16_t> order;
    for (unsigned char i = 0; i < list.count(); ++i) {
        uint16_t id = 0;
        ignoreStatus(list.get(i)->getDeviceId(&id),
                     "the drive that cannot be read is told apart by its pointer");
        // Device 40 is named by identity because its id read may fail.
        order.push_back(list.get(i) == owned[0] ? 40 : id);
    }
    EXPECT_EQ(order, (std::vector<uint16_t>{11, 10, 8, 9, 40}));
    for (PhysicalDevice* drive : owned)
        delete drive;
    // RAID managers created by the reads above are released so later tests start without them.
    releaseRaidManagers();
}

namespace {

// A drive whose identity block reads and whose state (or security) details do not: what a
// controller answering the drive's record and then failing a later read of its details gives.
class DetailsUnreadable : public PdDataZpr {
public:
    // With `state` true the state details fail, and otherwise the security details fail; the other
    // part delegates to the real reader.
    DetailsUnreadable(Controller* controller, uint16_t id, bool state, int status, PdBlockRead read)
        : PdDataZpr(controller, new PdIdZpr(0, 0, id, 252)), failState(state), status(status), read(read)
    {
    }
    int formatStateDetails(string* text, PdBlockRead* failed) override
    {
        return failState ? fail(failed) : PdDataZpr::formatStateDetails(text, failed);
    }
    int formatSecurityDetails(string* text, PdBlockRead* failed) override
    {
        return failState ? PdDataZpr::formatSecurityDetails(text, failed) : fail(failed);
    }

private:
    // The read that failed is reported through *failed and its status is returned unchanged.
    int fail(PdBlockRead* failed)
    {
        *failed = read;
        return status;
    }
    bool failState;
    int status;
    PdBlockRead read;
};

} // namespace

// A drive's block is shown whole or replaced by the line naming the read that stopped it:
// nothing of its identity is printed when a later part of the block cannot be read.
TEST_F(DriveDisplayProcessors, DriveBlockIsWholeOrReplacedByItsLine)
{
    simhost::SimHostFixture host("one");
    simhost::SimControllers controllers;
    Controller* controller = controllers.controller(0);
    ASSERT_NE(controller, nullptr);
    const struct {
        const char* what;
        bool state;
        int status;
        PdBlockRead read;
        const char* line;
    } cases[] = {
        {"state details", true, 0x0c, PdBlockRead::Drive,
         "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-0)\n"},
        {"state details, failed ioctl", true, 0xFFFF, PdBlockRead::Drive,
         "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-0)\n"},
        {"security details", false, 0x03, PdBlockRead::Drive,
         "Adapter 0: Failed to Get Drive Information on Device(Encl-252 Slot-0)\n"},
        {"state details, controller information", true, 0x03, PdBlockRead::ControllerInfo,
         "Adapter #0: Failed to Perform get adapter info Operation.\n"},
        {"security details, controller information", false, 0xFFFF, PdBlockRead::ControllerInfo,
         "Adapter #0: Failed to Perform get adapter info Operation.\n"},
        {"connector information", true, 0x03, PdBlockRead::ConnectorInfo,
         "Adapter #0: Failed to Perform get connector information Operation.\n"},
        {"configuration", true, 0x0c, PdBlockRead::Configuration, "Failed to get Disk Group list\n"},
        {"drive list", false, 0x03, PdBlockRead::DriveList, "Adapter #0: Failed to Perform get PD list Operation.\n"},
    };
    // Only the text printed after `before` is compared, so each case sees just its own output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = screen().size();
        PhysicalDevice drive(new DetailsUnreadable(controller, 8, c.state, c.status, c.read), controller);
        // The status comes back unchanged, 0xFFFF included. A Drive read prints the per-device
        // line, other reads print the line of their own operation, and nothing else of the block
        // appears.
        EXPECT_EQ(printDriveBlocks(0, &drive), c.status);
        EXPECT_EQ(screen().substr(before), c.line);
    }
    releaseRaidManagers();
}
