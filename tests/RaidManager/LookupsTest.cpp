// The drive, virtual-drive and enclosure lookups of the controller's RmData against simulated
// hosts laid out by description.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "ConfigLayouts.h"
#include "SimHostFixture.h"

namespace {

// Drives 8-9 in array 0, the others outside any array: 10 unconfigured, 11 JBOD, 12-14 the
// shielded states, 15 a tape; 16 is the enclosure's own entry.
simhost::StateEdit drivesOfEveryKind()
{
    // Eight drives with ids 8 to 15 from layouts::describe. Array 0 holds 8 and 9, and the one
    // logical drive has target id 0 on array 0.
    layouts::Layout l;
    l.drives = 8;
    l.arrays = {{0, {8, 9}}};
    l.lds = {{0, 1, {0}}};
    simhost::StateEdit edit = layouts::describe(l);
    // Each pair is a device id and the state written into it. 0x40 is the JBOD state that
    // getPdsInStateX40 looks for below.
    const std::vector<std::pair<uint16_t, uint8_t>> states = {{11, 0x40}, {12, 0x80}, {13, 0x82}, {14, 0x90}};
    for (const auto& s : states)
        edit = simhost::both(edit, layouts::drive(s.first, [s](sim::Drive& d) { d.state = s.second; }));
    edit = simhost::both(edit, layouts::drive(15, [](sim::Drive& d) { d.type = 1; }));
    // Pushed last, with a device id equal to its enclosure id, this entry lies outside describe's
    // eight drives.
    return simhost::both(edit, [](sim::HostModel& m) {
        sim::Drive own;
        own.deviceId = 16;
        own.enclosureId = 16;
        own.type = 0x0d;
        m.controllers.at(0).drives.push_back(own);
    });
}

// The drive at the address, from a drive list that can be read.
PhysicalDevice* driveAt(RmDataZpr* rmData, EnclSlotId* address)
{
    // The lookup is checked with EXPECT, not ASSERT, because ASSERT cannot be used in a function
    // that returns a value. A failed lookup is still recorded and yields null.
    PhysicalDevice* pd = nullptr;
    EXPECT_EQ(rmData->findPdByEnclSlot(address, &pd), 0);
    return pd;
}

TEST(Lookups, DrivesByAddressAndById)
{
    layouts::ModelHost sim(drivesOfEveryKind());
    ASSERT_NE(sim.rmData, nullptr);
    // Worked example: drive slots follow the ids from 8, so slot 2 holds device 10 and slot 7 the
    // tape, device 15.
    EnclSlotId disk(252, 2);
    PhysicalDevice* found = driveAt(sim.rmData, &disk);
    ASSERT_NE(found, nullptr);
    uint16_t id = 0;
    ASSERT_EQ(found->getDeviceId(&id), 0);
    EXPECT_EQ(id, 10);
    // A second lookup of the same address returns the very same pointer, and so does the lookup by
    // id.
    EXPECT_EQ(driveAt(sim.rmData, &disk), found) << "the second time from the cache";
    EXPECT_EQ(layouts::pdById(sim.rmData, 10), found);

    EnclSlotId tape(252, 7);
    // The tape sits at slot 7 but is not returned by address. Slot 20 holds no drive at all.
    EXPECT_EQ(driveAt(sim.rmData, &tape), nullptr);
    EnclSlotId empty(252, 20);
    EXPECT_EQ(driveAt(sim.rmData, &empty), nullptr);

    // An id that the drive list, read, does not hold is absent.
    EXPECT_EQ(layouts::pdById(sim.rmData, 0x77), nullptr);
    // The configuration reader's own step still makes an element for any id, placed nowhere.
    PhysicalDevice* unknown = sim.rmData->pdElementFor(0x77);
    ASSERT_NE(unknown, nullptr);
    PdIdZpr* where = dynamic_cast<PdIdZpr*>(unknown->getId());
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->getEnclosureIndex(), 255);
    EXPECT_EQ(where->getSlotNumber(), 255);
    EXPECT_EQ(where->getDeviceId(), 0x77);
    EXPECT_EQ(where->getEnclosureDeviceId(), 0xFFFF);
}

TEST(Lookups, DriveListsAndCounts)
{
    layouts::ModelHost sim(drivesOfEveryKind());
    ASSERT_NE(sim.rmData, nullptr);
    ArrayList<PhysicalDevice*>* unused = nullptr;
    ASSERT_EQ(sim.rmData->getUnusedPds(&unused), 0);
    // Not the array's drives, not JBOD nor shielded, not the enclosure; the tape is listed.
    EXPECT_EQ(layouts::deviceIds(unused), (std::vector<uint16_t>{10, 15}));
    // Only the list is deleted here, not its elements. The loop below deletes the elements as
    // well.
    delete unused;

    ArrayList<PhysicalDevice*>* jbod = nullptr;
    ASSERT_EQ(sim.rmData->getPdsInStateX40(&jbod), 0);
    EXPECT_EQ(layouts::deviceIds(jbod), (std::vector<uint16_t>{11}));
    delete jbod;

    for (bool raw : {true, false}) {
        ArrayList<PhysicalDevice*>* all = nullptr;
        ASSERT_EQ(raw ? sim.rmData->getAllPdsRaw(&all) : sim.rmData->getAllPds(&all), 0);
        // Worked example: the raw list holds all nine entries, ids 8 to 16 including the
        // enclosure's own. The other list holds one fewer.
        EXPECT_EQ(all->count(), raw ? 9 : 8);
        for (unsigned char i = 0; i < all->count(); ++i)
            delete all->get(i);
        delete all;
    }
    uint16_t disks = 0;
    ASSERT_EQ(sim.rmData->countDiskPds(&disks), 0);
    EXPECT_EQ(disks, 8);
}

TEST(Lookups, LockedForeignDrivesAreCounted)
{
    // Security bits: 3 locked, 4 foreign lock, 5 key attention.
    layouts::ModelHost sim(simhost::both(
        simhost::both(layouts::describe(layouts::emptyConfiguration()), layouts::drive(8, [](sim::Drive& d) { d.security = 0x18; })),
        layouts::drive(9, [](sim::Drive& d) { d.security = 0x38; })));
    ASSERT_NE(sim.rmData, nullptr);
    uint16_t count = 0;
    ASSERT_EQ(sim.rmData->countLockedForeignPds(&count), 0);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(sim.rmData->countEkmAttentionPds(&count), 0);
    EXPECT_EQ(count, 1);
}

// Logical drives with target ids 0 and 5: an id is found by the entry that carries it.
TEST(Lookups, VirtualDrivesByTargetId)
{
    layouts::Layout l;
    l.drives = 4;
    l.arrays = {{0, {8, 9}}, {1, {10, 11}}};
    l.lds = {{0, 1, {0}}, {5, 1, {1}}};
    layouts::ModelHost sim(simhost::both(layouts::describe(l), [](sim::HostModel& m) {
        // The second logical drive, target 5, gets sequence number 7. The lookups below must copy
        // that number into the id passed in.
        m.controllers.at(0).lds.at(1).sequence = 7;
    }));
    ASSERT_NE(sim.rmData, nullptr);
    uint8_t count = 0;
    ASSERT_EQ(sim.rmData->getVdCount(&count), 0);
    EXPECT_EQ(count, 2);

    VirtualDisk* vd = nullptr;
    VdIdZpr two(2, VdIdZpr::SEQUENCE_UNKNOWN);
    // For a list that was read, a target id with no entry gives status 0 and a null drive.
    EXPECT_EQ(sim.rmData->createVd(&two, &vd), 0) << "a list that was read and has no such drive";
    EXPECT_EQ(vd, nullptr);
    VdIdZpr none(255, VdIdZpr::SEQUENCE_UNKNOWN);
    // Target id 255 is refused with -1.
    EXPECT_EQ(sim.rmData->createVd(&none, &vd), -1);
    EXPECT_EQ(vd, nullptr);
    VdIdZpr five(5, VdIdZpr::SEQUENCE_UNKNOWN);
    ASSERT_EQ(sim.rmData->createVd(&five, &vd), 0);
    ASSERT_NE(vd, nullptr);
    // Finding the drive writes its sequence 7 into the caller's id, which began as
    // SEQUENCE_UNKNOWN, and into the element's own id.
    EXPECT_EQ(five.getSequenceNumber(), 7);
    EXPECT_EQ(dynamic_cast<VdIdZpr*>(vd->getId())->getSequenceNumber(), 7);
    // Only the status of getName is checked; the name's text is not compared.
    char name[16] = "x";
    EXPECT_EQ(vd->getName(name, sizeof name), 0) << "the element reads its own logical drive";
    delete vd;

    VdIdZpr again(5, VdIdZpr::SEQUENCE_UNKNOWN);
    // With null as the second argument, refreshVd fails when the last argument is 0. When it is 1,
    // it succeeds and fills in the sequence number.
    EXPECT_EQ(sim.rmData->refreshVd(&again, nullptr, 0), -1);
    EXPECT_EQ(sim.rmData->refreshVd(&again, nullptr, 1), 0);
    EXPECT_EQ(again.getSequenceNumber(), 7);

    uint8_t inConfig = 9;
    // Target 5, which an entry carries, gives 1; target 2, which no entry carries, gives 0.
    EXPECT_EQ(sim.rmData->findTargetIdInConfig(5, 0, &inConfig), 0);
    EXPECT_EQ(inConfig, 1);
    EXPECT_EQ(sim.rmData->findTargetIdInConfig(2, 1, &inConfig), 0);
    EXPECT_EQ(inConfig, 0);

    ArrayList<PhysicalDevice*> members(4);
    // Target 5 lies on array 1, so its members are drives 10 and 11.
    ASSERT_EQ(sim.rmData->getVdPds(&members, 5), 0);
    EXPECT_EQ(layouts::deviceIds(&members), (std::vector<uint16_t>{10, 11}));
    EXPECT_EQ(sim.rmData->getVdPds(nullptr, 5), -1);
}

TEST(Lookups, SortByTargetId)
{
    ArrayList<VirtualDisk*> vds(4);
    std::vector<VirtualDisk*> made;
    for (uint16_t id : {3, 1, 2}) {
        // These elements have no controller; the only data they carry is a VdIdZpr with the target
        // id and sequence 0.
        made.push_back(new VirtualDisk(new VdDataZpr(nullptr, new VdIdZpr(id, 0)), nullptr));
        vds.add(made.back());
    }
    layouts::ModelHost sim(layouts::describe(layouts::emptyConfiguration()));
    ASSERT_NE(sim.rmData, nullptr);
    // The sort reorders the list in place, so 3, 1, 2 becomes 1, 2, 3.
    ASSERT_EQ(sim.rmData->sortVdsByTargetId(&vds), 0);
    std::vector<unsigned> order;
    for (unsigned char i = 0; i < vds.count(); ++i)
        order.push_back(dynamic_cast<VdId*>(vds.get(i)->getId())->getTargetId());
    EXPECT_EQ(order, (std::vector<unsigned>{1, 2, 3}));
    // The elements are deleted through made, not through the list, which only points to them.
    for (VirtualDisk* vd : made)
        delete vd;
}

TEST(Lookups, Enclosures)
{
    layouts::ModelHost sim(simhost::both(simhost::withEnclosures(0, {252, 253}), [](sim::HostModel& m) {
        m.controllers.at(0).enclosures.at(1).connector = 5;
    }));
    ASSERT_NE(sim.rmData, nullptr);
    uint32_t count = 0;
    ASSERT_EQ(sim.rmData->getEnclosureCount(&count), 0);
    EXPECT_EQ(count, 2u);
    uint16_t id = 0;
    // Indexes start at 0, so index 1 is the second enclosure, id 253.
    ASSERT_EQ(sim.rmData->getEnclosureId(1, &id), 0);
    EXPECT_EQ(id, 253);
    id = 0x1234;
    // Index 2 is one past the two enclosures. It is refused with -1, and the output is left as it
    // was.
    EXPECT_EQ(sim.rmData->getEnclosureId(2, &id), -1);
    EXPECT_EQ(id, 0x1234);
    uint8_t property = 0xAA;
    // This lookup takes an enclosure id, not an index, and gives 5, the connector set for 253
    // above.
    ASSERT_EQ(sim.rmData->getEnclosureProperty(253, &property), 0);
    EXPECT_EQ(property, 5);
    property = 0xAA;
    // An enclosure id that is not present still returns 0 but writes nothing.
    EXPECT_EQ(sim.rmData->getEnclosureProperty(31, &property), 0);
    EXPECT_EQ(property, 0xAA);
}

// Counts of the logical-drive and enclosure lists beyond their room refuse the list.
TEST(Lookups, CorruptListCountsAreRefused)
{
    struct Case {
        uint32_t opcode;
        uint32_t offset;
    };
    for (const Case& c : {Case{0x03010000, 0}, Case{0x09010000, 0}}) {
        SCOPED_TRACE(c.opcode);
        // The lambda captures c by reference. That is sound because ModelHost runs it within this
        // same iteration.
        layouts::ModelHost sim([&c](sim::HostModel& m) {
            sim::Fault f;
            f.type = sim::FaultType::CORRUPT;
            f.opcode = c.opcode;
            f.offset = c.offset;
            // The fault overwrites the first four reply bytes of the given opcode with the
            // little-endian count 200, which the list has no room for.
            f.data = {200, 0, 0, 0};
            m.faults.push_back(f);
        });
        ASSERT_NE(sim.rmData, nullptr);
        uint8_t vds = 0;
        uint32_t enclosures = 0;
        if (c.opcode == 0x03010000)
            EXPECT_EQ(sim.rmData->getVdCount(&vds), -1);
        else
            EXPECT_EQ(sim.rmData->getEnclosureCount(&enclosures), -1);
    }
}

} // namespace
