// Deleting a logical drive, clearing the configuration, spinning up drives before a
// configuration and choosing a free target id, over simulated hosts: the firmware commands
// from the command log, the operating-system step from what it asks and writes, and the
// controller's state after the change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PavUtil/List.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmData.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "ConfigLayouts.h"
#include "SimHostFixture.h"
#include "Simulator/SimHost.h"
#include "Simulator/SimModel.h"
#include "Simulator/SimOsBoundary.h"
#include "Simulator/SimState.h"

namespace {

const uint32_t LD_GET_LIST = 0x03010000;
const uint32_t LD_GET_INFO = 0x03020000;
const uint32_t LD_DELETE = 0x03090000;
const uint32_t CFG_CLEAR = 0x04030000;
const uint32_t GET_ASSOCIATIONS = 0x03100200;
const uint32_t ADP_GET_INFO = 0x01010000;
const uint32_t PD_LIST_OPERATION = 0x020D0200;
const uint32_t LD_LIST_QUERY = 0x03010100;

// Returns the first controller of the simulated host's live model, so each call sees the state
// after every command sent so far; at() throws if the model has no controller.
const sim::Controller& state(simhost::SimHostFixture& host) { return host.host().state().model().controllers.at(0); }

// Searches the model's drives in order for the device id and returns the first match's state; 0xEE
// comes back when no drive has the id, so a missing drive fails any expectation of a real state.
uint8_t driveState(simhost::SimHostFixture& host, uint16_t deviceId)
{
    for (const sim::Drive& d : state(host).drives)
        if (d.deviceId == deviceId)
            return d.state;
    return 0xEE;
}

// Logical drives 0 .. n - 1, RAID 0, each on an array of one drive (device ids 8, 9, ...).
simhost::StateEdit withRaid0Lds(unsigned n)
{
    // The edit captures n by value, so it can run later, whenever the fixture applies it to the
    // model.
    return [n](sim::HostModel& model) {
        sim::Controller& c = model.controllers.at(0);
        // Clears the preset's logical drives and arrays first, so only these n logical drives and
        // their n arrays exist.
        c.lds.clear();
        c.arrays.clear();
        for (unsigned t = 0; t < n; ++t) {
            const uint16_t drive = static_cast<uint16_t>(8 + t);
            sim::LogicalDrive ld;
            ld.targetId = static_cast<uint8_t>(t);
            // Sequence 0x20 + t: for t = 1 it is 0x21, and the first test expects the delete's
            // first mailbox word 0x00210001, which holds this sequence in its upper half and
            // target id 1 in its lower half.
            ld.sequence = static_cast<uint16_t>(0x20 + t);
            ld.drives = {drive};
            sim::Span span;
            span.array = static_cast<uint16_t>(t);
            ld.spans = {span};
            c.lds.push_back(ld);
            sim::Array array;
            array.ref = static_cast<uint16_t>(t);
            array.drives = {drive};
            c.arrays.push_back(array);
            // Index t of the drive list is marked online, which assumes the preset lists drive 8 +
            // t at index t; at() throws if the preset has fewer than n drives.
            c.drives.at(t).state = sim::PD_STATE_ONLINE;
        }
    };
}

// The disk node of the first logical drive names an address without a logical drive, so that
// the operating-system step cannot find its disk.
void loseFirstDisk(simhost::SimHostFixture& host)
{
    sim::NodeInfo node;
    // ASSERT in a void helper only returns from the helper on failure; the calling test goes on,
    // so its later expectations also report.
    ASSERT_TRUE(sim::SimOsBoundary::readNode(host.dir() + "/dev/sda", node));
    // Target 40 is outside 0 .. n - 1 for the small n used here, so no logical drive owns the
    // address the node now names.
    node.scsi.target = 40;
    ASSERT_EQ(::unlink((host.dir() + "/dev/sda").c_str()), 0);
    ASSERT_EQ(sim::SimOsBoundary::writeNode(host.dir() + "/dev/sda", node, 0660), 0);
}

// Members initialize in declaration order: the controllers, then the manager of controller 0, then
// its data access, which stays null without a manager or when the data access is not an RmDataZpr.
struct Manager {
    simhost::SimControllers controllers;
    RaidManager* manager = getRaidManager(controllers.controller(0));
    RmDataZpr* rmData = manager != nullptr ? dynamic_cast<RmDataZpr*>(manager->getRmData()) : nullptr;
};

}  // namespace

TEST(ConfigChange, DeleteWithoutTheOsStepSendsOnlyTheDelete)
{
    simhost::SimHostFixture host("one", withRaid0Lds(3));
    Manager m;
    ASSERT_NE(m.rmData, nullptr);
    // Drops the commands logged while the manager was built, so the counts below see only what
    // deleteVd sends.
    host.clearCommands();
    // With an unknown sequence the manager supplies it: the logged mailbox carries 0x21, the
    // sequence this layout gives target 1.
    VdIdZpr id(1, VdIdZpr::SEQUENCE_UNKNOWN);
    // The 7 passed here reappears as the second mailbox word of the delete, and with these
    // arguments no drive information is read.
    EXPECT_EQ(m.manager->deleteVd(&id, 1, 7, nullptr), 0);
    EXPECT_EQ(host.commandsWith(LD_DELETE),
              (std::vector<std::string>{"opcode=0x03090000 mbox=0x00210001,0x00000007,0x00000000 len=0 status=0x00"}));
    EXPECT_EQ(host.count(LD_GET_INFO), 0u) << "the disk was not looked for";
    // After target 1 goes, index 1 holds target 2, its array is removed with it, drive 9 becomes
    // unconfigured good, and drive 10 stays online.
    ASSERT_EQ(state(host).lds.size(), 2u);
    EXPECT_EQ(state(host).lds[1].targetId, 2);
    EXPECT_EQ(state(host).arrays.size(), 2u) << "the array only drive 1 used went with it";
    EXPECT_EQ(driveState(host, 9), sim::PD_STATE_UNCONFIGURED_GOOD);
    EXPECT_EQ(driveState(host, 10), sim::PD_STATE_ONLINE);
}

TEST(ConfigChange, DeleteRemovesTheDiskFirstAndReportsAFailedOsStep)
{
    {
        simhost::SimHostFixture host("one", withRaid0Lds(2));
        Manager m;
        host.clearCommands();
        VdIdZpr id(0, VdIdZpr::SEQUENCE_UNKNOWN);
        EXPECT_EQ(m.manager->deleteVd(&id, 0, 0, nullptr), 0);
        std::vector<uint32_t> sent = host.opcodes();
        ASSERT_FALSE(sent.empty());
        // The delete is the last command, so every information read of the operating-system step
        // came before it.
        EXPECT_EQ(sent.back(), LD_DELETE);
        EXPECT_NE(host.count(LD_GET_INFO), 0u) << "the OS step read the drive before the delete";
    }
    {
        simhost::SimHostFixture host("one", withRaid0Lds(2));
        loseFirstDisk(host);
        Manager m;
        VdIdZpr id(0, VdIdZpr::SEQUENCE_UNKNOWN);
        // -2 reports a delete the controller carried out while the disk could not be found; the
        // logical-drive count of 1 confirms the delete went through.
        EXPECT_EQ(m.manager->deleteVd(&id, 0, 0, nullptr), -2) << "deleted, but the disk was not found";
        EXPECT_EQ(state(host).lds.size(), 1u);
    }
}

TEST(ConfigChange, DeleteOfAnUnknownDriveSendsNothing)
{
    simhost::SimHostFixture host("one", withRaid0Lds(2));
    Manager m;
    host.clearCommands();
    VdIdZpr id(5, VdIdZpr::SEQUENCE_UNKNOWN);
    // Target 5 does not exist in a two-drive layout, and a null id is refused too; both give -1
    // before any command, as the zero delete count shows.
    EXPECT_EQ(m.manager->deleteVd(&id, 0, 0, nullptr), -1);
    EXPECT_EQ(m.manager->deleteVd(nullptr, 0, 0, nullptr), -1);
    EXPECT_EQ(host.count(LD_DELETE), 0u);
}

TEST(ConfigChange, RefusedDeleteBringsTheDiskBack)
{
    simhost::SimHostFixture host("one", simhost::both(withRaid0Lds(2), simhost::withStatusFault(LD_DELETE, 0x0C)));
    Manager m;
    VdIdZpr id(0, VdIdZpr::SEQUENCE_UNKNOWN);
    // The firmware's refusal status is returned as is, and the write of "- - -" to the host's scan
    // file asks for a rescan of every channel, target and LUN, bringing the removed disk back.
    EXPECT_EQ(m.manager->deleteVd(&id, 0, 0, nullptr), 0x0C);
    EXPECT_EQ(host.file("sys/class/scsi_host/host2/scan"), "- - -") << "the host was rescanned";
    EXPECT_EQ(state(host).lds.size(), 2u);
}

TEST(ConfigChange, ClearTakesTheOsStepUnlessAPlainClearMeetsSsdCacheData)
{
    // The clear's first mailbox word is 0 for a plain clear and 1 for a forced one.
    const char* const PLAIN = "opcode=0x04030000 mbox=0x00000000,0x00000000,0x00000000 len=0 status=0x00";
    const char* const FORCED = "opcode=0x04030000 mbox=0x00000001,0x00000000,0x00000000 len=0 status=0x00";
    struct Case {
        const char* what;
        bool associated;
        uint8_t associationFault;   // the status the association read answers (0: none)
        uint8_t force;
        int result;
        const char* clearLine;      // null: no clear sent
        bool osStep;
        ClearUnread::Read unread;
    } cases[] = {
        {"plain clear", false, 0, 0, 0, PLAIN, true, ClearUnread::Read::NONE},
        {"plain clear with SSD-cache data", true, 0, 0, 0x66,
         "opcode=0x04030000 mbox=0x00000000,0x00000000,0x00000000 len=0 status=0x66", false, ClearUnread::Read::NONE},
        {"forced clear with SSD-cache data", true, 0, 1, 0, FORCED, true, ClearUnread::Read::NONE},
        // Without the list a plain clear cannot tell whether the disks must stay: nothing is sent.
        {"unreadable association list", false, 0x0C, 0, 0x0C, nullptr, false, ClearUnread::Read::SSD_CACHE_LIST},
        {"a forced clear does not ask the list", false, 0x0C, 1, 0, FORCED, true, ClearUnread::Read::NONE},
        {"a controller without the association command keeps no SSD-cache data", false, 0x02, 0, 0, PLAIN, true,
         ClearUnread::Read::NONE},
    };
    // Each row builds its own host, so faults and associations of one row never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simhost::SimHostFixture host("one", [&c](sim::HostModel& model) {
            withRaid0Lds(2)(model);
            // Only logical drive 1 carries the association, and only in the rows that ask for it.
            model.controllers.at(0).lds.at(1).cacheAssociation = c.associated ? 1 : 0;
            if (c.associationFault != 0)
                simhost::withStatusFault(GET_ASSOCIATIONS, c.associationFault)(model);
        });
        Manager m;
        host.clearCommands();
        ClearUnread unread;
        // In the "plain clear with SSD-cache data" row the clear is still sent and the controller
        // answers it 0x66, which becomes the result.
        EXPECT_EQ(m.manager->clearConfig(c.force, &unread), c.result);
        EXPECT_EQ(unread.read, c.unread);
        // The status is filled in only when a read is named; rows without a failed read expect 0.
        EXPECT_EQ(unread.status, c.unread == ClearUnread::Read::NONE ? 0 : c.result);
        EXPECT_EQ(host.commandsWith(CFG_CLEAR),
                  c.clearLine != nullptr ? std::vector<std::string>{c.clearLine} : std::vector<std::string>{});
        // A logical-drive list read is taken as the sign that the operating-system step ran.
        EXPECT_EQ(host.count(LD_GET_LIST) != 0, c.osStep);
        EXPECT_EQ(state(host).lds.empty(), c.result == 0);
        // Success empties the configuration and frees drive 8; every failing row leaves drive 8
        // online.
        EXPECT_EQ(driveState(host, 8), c.result == 0 ? sim::PD_STATE_UNCONFIGURED_GOOD : sim::PD_STATE_ONLINE);
    }
}

// A read of the step that takes the disks out of the operating system that fails stops the
// clear before anything is sent, and names itself; the drive of a failed information read is
// the one the list gave.
TEST(ConfigChange, ClearStopsAtAFailedReadOfTheOsStep)
{
    struct Case {
        const char* what;
        uint32_t opcode;
        uint8_t status;
        ClearUnread::Read unread;
        unsigned targetId;
    } cases[] = {
        {"the logical-drive list", LD_GET_LIST, 0x0C, ClearUnread::Read::LD_LIST, 0},
        {"a drive's information", LD_GET_INFO, 0x0B, ClearUnread::Read::LD_INFO, 0},
        {"the controller information", ADP_GET_INFO, 0x1A, ClearUnread::Read::CONTROLLER_INFO, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simhost::SimHostFixture host("one", withRaid0Lds(2));
        Manager m;
        host.clearCommands();
        // The fault is installed after the manager exists, so only reads made from clearConfig on
        // meet it.
        host.change(simhost::withStatusFault(c.opcode, c.status));
        ClearUnread unread;
        EXPECT_EQ(m.manager->clearConfig(0, &unread), c.status);
        EXPECT_EQ(unread.read, c.unread);
        // In the information row the failed read is of target 0, the first drive the list gave;
        // the other rows expect 0 as well.
        EXPECT_EQ(unread.targetId, c.targetId);
        EXPECT_EQ(unread.status, c.status);
        EXPECT_TRUE(host.commandsWith(CFG_CLEAR).empty());
        EXPECT_EQ(state(host).lds.size(), 2u);
    }
}

TEST(ConfigChange, ClearKeepsJbodDrivesAndFreesSpares)
{
    simhost::SimHostFixture host("one", [](sim::HostModel& model) {
        withRaid0Lds(1)(model);
        sim::Controller& c = model.controllers.at(0);
        // Drive 10 gets state 0x40 and drive 11 state 0x02 plus a spare entry; the clear is
        // expected to leave drive 10 as it is and turn drive 11 unconfigured good.
        c.drives.at(2).state = 0x40;
        c.drives.at(3).state = 0x02;
        sim::Spare spare;
        spare.deviceId = c.drives.at(3).deviceId;
        c.spares = {spare};
    });
    Manager m;
    EXPECT_EQ(m.manager->clearConfig(0, nullptr), 0);
    EXPECT_TRUE(state(host).spares.empty());
    EXPECT_EQ(driveState(host, 10), 0x40);
    EXPECT_EQ(driveState(host, 11), sim::PD_STATE_UNCONFIGURED_GOOD);
}

TEST(ConfigChange, SpinUpWithoutTheCapabilityReturnsAtOnce)
{
    simhost::SimHostFixture host("one", [](sim::HostModel& model) { model.controllers.at(0).drives.at(2).powerState = 1; });
    Manager m;
    ArrayList<ArrayList<PhysicalDevice*>*> spans;
    ArrayList<PhysicalDevice*> drives;
    // The lookup reads the drive list, which is why the command log is cleared only afterwards.
    drives.add(layouts::pdById(m.manager, 10));   // looked up in the drive list, read here
    spans.add(&drives);
    host.clearCommands();
    // Sentinels: unchanged values prove the call wrote neither output.
    uint32_t spunUp = 0xEEEE;
    uint32_t total = 0xEEEE;
    EXPECT_EQ(m.manager->spinUpDrives(&spans, &spunUp, &total), 0);
    // Only the controller information is read; the test expects the call to stop there without
    // sending any spin-up request.
    EXPECT_EQ(host.opcodes(), std::vector<uint32_t>{ADP_GET_INFO});
    EXPECT_EQ(spunUp, 0xEEEEu);
    EXPECT_EQ(total, 0xEEEEu);
}

TEST(ConfigChange, SpinUpSendsThePendingListAgainWhileTheControllerIsBusy)
{
    simhost::SimHostFixture host("one", [](sim::HostModel& model) {
        sim::Controller& c = model.controllers.at(0);
        // Unlike the previous test, this sets the power features, and the spin-up path then
        // collects and sends a pending list.
        c.info.powerFeatures = 0x02;
        c.drives.at(2).powerState = 1;
        c.drives.at(3).powerState = 1;
        sim::Fault busy;
        busy.opcode = PD_LIST_OPERATION;
        busy.status = 0x55;
        // ONCE makes only the first list operation answer 0x55; the resend succeeds.
        busy.mode = sim::FaultMode::ONCE;
        model.faults.push_back(busy);
    });
    Manager m;
    ArrayList<ArrayList<PhysicalDevice*>*> spans;
    ArrayList<PhysicalDevice*> first;
    ArrayList<PhysicalDevice*> second;
    first.add(layouts::pdById(m.manager, 8));
    first.add(layouts::pdById(m.manager, 10));
    second.add(layouts::pdById(m.manager, 11));
    spans.add(&first);
    spans.add(&second);
    host.clearCommands();
    uint32_t spunUp = 0;
    uint32_t total = 0;
    // The first call collects the pending list and returns the busy status; total counts only
    // drives 10 and 11, the two spun down, not drive 8.
    EXPECT_EQ(m.manager->spinUpDrives(&spans, &spunUp, &total), 0x55);
    EXPECT_EQ(total, 2u) << "drives 10 and 11 are spun down";
    const uint64_t before = host.clock();
    total = 0xEEEE;
    // The second call resends the list kept from the first, without collecting it again, so total
    // keeps its sentinel.
    EXPECT_EQ(m.manager->spinUpDrives(&spans, &spunUp, &total), 0);
    EXPECT_EQ(spunUp, 2u);
    EXPECT_EQ(total, 0xEEEEu) << "the pending list was not collected again";
    // The simulated clock advances by exactly 5 during the retry.
    EXPECT_EQ(host.clock() - before, 5u) << "a five-second pause after the list";
    // Only one controller information read across both calls: the kept list made the second read
    // unnecessary.
    EXPECT_EQ(host.count(ADP_GET_INFO), 1u);
    EXPECT_EQ(host.commandsWith(PD_LIST_OPERATION),
              (std::vector<std::string>{"opcode=0x020d0200 mbox=0x00000000,0x00000000,0x00000000 len=14 status=0x55",
                                        "opcode=0x020d0200 mbox=0x00000000,0x00000000,0x00000000 len=14 status=0x00"}));
    // Index 2 is drive 10, now spun up.
    EXPECT_EQ(state(host).drives.at(2).powerState, 0);
    // The list is empty again: the next call asks the controller afresh.
    ArrayList<ArrayList<PhysicalDevice*>*> none;
    // With the list sent, an empty span list still reads the controller information afresh, as the
    // count rising to 2 shows, and reports a total of 0.
    EXPECT_EQ(m.manager->spinUpDrives(&none, &spunUp, &total), 0);
    EXPECT_EQ(total, 0u);
    EXPECT_EQ(host.count(ADP_GET_INFO), 2u);
}

TEST(ConfigChange, FreeTargetIdSkipsUsedAndReservedIds)
{
    struct Case {
        const char* what;
        uint8_t storageFeatures;
        std::vector<uint8_t> reserved;
        bool listFails;
        int status;
        int expected;
    } cases[] = {
        {"ids 0 and 1 used, 2 reserved with snapshots", 0x40, {2}, false, 0, 3},
        {"without snapshots or SSD caching the list is not asked", 0x00, {2}, false, 0, 2},
        {"an unreadable list chooses no id: its status, the id untouched", 0x40, {}, true, 0x0C, 77},
    };
    // Targets 0 and 1 are used by the two logical drives in every row; the rows differ in
    // features, reserved ids and a list fault.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simhost::SimHostFixture host("one", [&c](sim::HostModel& model) {
            withRaid0Lds(2)(model);
            // The list query is sent only when these features are non-zero: with 0 the reserved id
            // 2 is never learned, so 2 is chosen.
            model.controllers.at(0).info.storageFeatures = c.storageFeatures;
            model.controllers.at(0).reservedTargetIds = c.reserved;
            if (c.listFails)
                simhost::withStatusFault(LD_LIST_QUERY, 0x0C)(model);
        });
        Manager m;
        ASSERT_NE(m.rmData, nullptr);
        host.clearCommands();
        int targetId = 77;
        bool listUnread = false;
        // On a failed list the query's status is returned, the out id keeps 77 and listUnread is
        // set.
        EXPECT_EQ(m.rmData->findFreeTargetId(&targetId, &listUnread), c.status);
        EXPECT_EQ(targetId, c.expected);
        EXPECT_EQ(listUnread, c.listFails);
        EXPECT_EQ(host.count(LD_LIST_QUERY) != 0, c.storageFeatures != 0);
    }
}

TEST(ConfigChange, FreeTargetIdIsTheLowestAndStopsAtTheLimit)
{
    simhost::SimHostFixture host("one", [](sim::HostModel& model) {
        withRaid0Lds(3)(model);
        sim::Controller& c = model.controllers.at(0);
        // Erasing index 1 leaves targets 0 and 2, so the lowest free id is 1, below the limit of
        // 3.
        c.lds.erase(c.lds.begin() + 1);
        c.info.maxVirtualDrives = 3;
    });
    Manager m;
    int targetId = 77;
    EXPECT_EQ(m.rmData->findFreeTargetId(&targetId), 0);
    EXPECT_EQ(targetId, 1) << "the gap, not the highest plus one";
    // The limit is changed in the model and refresh() makes the manager read it; with limit 1 only
    // id 0 is allowed, and it is used.
    host.change([](sim::HostModel& model) { model.controllers.at(0).info.maxVirtualDrives = 1; });
    EXPECT_EQ(m.manager->refresh(), 0);
    EXPECT_EQ(m.rmData->findFreeTargetId(&targetId), 0);
    // Running out of ids is not an error: status 0 and the id -1.
    EXPECT_EQ(targetId, -1) << "none free below the limit";
}
