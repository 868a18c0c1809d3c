// The RAID manager's snapshot of a controller laid out by description: what a refresh loads,
// the lookups answered from it, the drive-mix matrix, and the single enclosure.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RaidManager/Array.h"
#include "RaidManager/DriveMixMatrix.h"
#include "RaidManager/EnclSlotId.h"
#include "RaidManager/EnclosureIds.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmCfg.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/ZprData.h"
#include "ConfigLayouts.h"
#include "SimHostFixture.h"

namespace {

// The configuration read, made to fail in the tests below.
const uint32_t CFG_READ = 0x04010000;

// In this host drive 15 is set to state 0x40, so only the X40 list holds it. getAllPds orders the
// unused drives, then 15, then the configured 8 to 12.
TEST(Snapshot, RefreshLoadsDrivesConfigurationAndMatrix)
{
    // Drive 15 in JBOD state joins the all-drives list after those in no array.
    layouts::ModelHost sim(simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()),
                                   layouts::drive(15, [](sim::Drive& d) { d.state = 0x40; })));
    ASSERT_NE(sim.manager, nullptr);
    ASSERT_EQ(sim.manager->refresh(), 0);
    ArrayList<PhysicalDevice*>* list = nullptr;
    ASSERT_EQ(sim.manager->getUnusedPds(&list), 0);
    EXPECT_EQ(layouts::deviceIds(list), (std::vector<uint16_t>{13, 14}));
    ASSERT_EQ(sim.manager->getPdsInStateX40(&list), 0);
    EXPECT_EQ(layouts::deviceIds(list), (std::vector<uint16_t>{15}));
    ASSERT_EQ(sim.manager->getAllPds(&list), 0);
    EXPECT_EQ(layouts::deviceIds(list), (std::vector<uint16_t>{13, 14, 15, 8, 9, 10, 11, 12}));

    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(sim.manager->getVds(&vds), 0);
    EXPECT_EQ(vds->count(), 2);
    ArrayList<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(sim.manager->getDiskGroups(&groups), 0);
    EXPECT_EQ(groups->count(), 2);
    ArrayList<Spare*>* spares = nullptr;
    ASSERT_EQ(sim.manager->getSpares(&spares), 0);
    EXPECT_EQ(spares->count(), 1);
    RmCfg* config = nullptr;
    ASSERT_EQ(sim.manager->getConfig(&config), 0);
    // The configuration hands back the same list object as getVds, compared by pointer.
    EXPECT_EQ(config->getVds(), vds);

    // Lookups answer with the snapshot's own drives.
    EnclSlotId slot3(252, 3);
    PhysicalDevice* pd = nullptr;
    EXPECT_EQ(sim.manager->findPdByEnclSlot(&slot3, &pd), 0);
    EXPECT_EQ(pd, list->get(6));
    EXPECT_EQ(layouts::pdById(sim.manager, 11), list->get(6));
    // The matrix is built during refresh.
    ASSERT_NE(dynamic_cast<SnapShotRaidManager*>(sim.manager)->getDriveMixMatrix(), nullptr);
    EXPECT_TRUE(dynamic_cast<SnapShotRaidManager*>(sim.manager)->getDriveMixMatrix()->isBuilt());
}

TEST(Snapshot, UnreadableConfigurationIsUnknownNotEmpty)
{
    layouts::ModelHost sim(simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()),
                                   simhost::withStatusFault(CFG_READ, 0x0C)));
    ASSERT_NE(sim.manager, nullptr);
    // refresh succeeds even though the configuration read fails. Each getter then reads again,
    // gets 0x0C and returns that status.
    EXPECT_EQ(sim.manager->refresh(), 0);
    ArrayList<VirtualDisk*>* vds = nullptr;
    EXPECT_EQ(sim.manager->getVds(&vds), 0x0C) << "read again, failing again: the read's status, not an empty list";
    ArrayList<DiskGroup*>* groups = nullptr;
    EXPECT_EQ(sim.manager->getDiskGroups(&groups), 0x0C);
    RmCfg* config = nullptr;
    EXPECT_EQ(sim.manager->getConfig(&config), 0x0C);
    EXPECT_EQ(config, nullptr);
    EXPECT_TRUE(dynamic_cast<SnapShotRaidManager*>(sim.manager)->getDriveMixMatrix()->isBuilt());
    // No drive list without the configuration its drives take their arrays and spares from:
    // every list answers the configuration read's status, and hands nothing out.
    ArrayList<PhysicalDevice*>* all = nullptr;
    EXPECT_EQ(sim.manager->getAllPds(&all), 0x0C);
    EXPECT_EQ(sim.manager->getUnusedPds(&all), 0x0C);
    EXPECT_EQ(sim.manager->getPdsInStateX40(&all), 0x0C);
    // None of the three failing calls wrote to `all`.
    EXPECT_EQ(all, nullptr);
}

// A configuration read that fails at the refresh only (it answers on the next send) is read
// again by the lists: the drives they hand out carry their arrays and spares, in the order of
// a refresh that read everything, and a free-drive list taken before the whole snapshot stays
// valid until the next refresh.
TEST(Snapshot, ListsAfterARefreshThatCouldNotReadTheConfigurationAreWholeAndLinked)
{
    // The fault fires on the first configuration read only, so the refresh fails to read it and
    // the getters' second read succeeds. Here drive 15 is not in state 0x40, so it is unused.
    layouts::ModelHost sim(simhost::both(
        layouts::describe(layouts::raid1Raid5WithSpares()),
        simhost::withFault(R"({"type": "status", "opcode": "0x04010000", "status": 3, "mode": "once"})")));
    ASSERT_NE(sim.manager, nullptr);
    ASSERT_EQ(sim.manager->refresh(), 0);
    ArrayList<PhysicalDevice*>* unused = nullptr;
    ASSERT_EQ(sim.manager->getUnusedPds(&unused), 0);
    EXPECT_EQ(layouts::deviceIds(unused), (std::vector<uint16_t>{13, 14, 15}));
    ArrayList<PhysicalDevice*>* all = nullptr;
    ASSERT_EQ(sim.manager->getAllPds(&all), 0);
    EXPECT_EQ(layouts::deviceIds(all), (std::vector<uint16_t>{13, 14, 15, 8, 9, 10, 11, 12}));
    // Drives 8 to 12 must each report an array, and 13 and 14 a spare, as after a full refresh.
    for (unsigned char i = 0; i < all->count(); ++i) {
        uint16_t id = 0;
        ASSERT_EQ(all->get(i)->getDeviceId(&id), 0);
        SCOPED_TRACE(id);
        Array* array = nullptr;
        ASSERT_EQ(all->get(i)->getArray(&array), 0);
        EXPECT_EQ(array != nullptr, id >= 8 && id <= 12);
        EXPECT_EQ(all->get(i)->getSpare() != nullptr, id == 13 || id == 14);
    }
    // The list taken before getAllPds still yields the same ids.
    EXPECT_EQ(layouts::deviceIds(unused), (std::vector<uint16_t>{13, 14, 15}));
}

TEST(Snapshot, MatrixCells)
{
    struct Case {
        const char* what;
        uint8_t flags[3];
        std::vector<std::vector<uint8_t>> cells;
    };
    // The flags are media, SSD interface and HDD interface mixing, the order of the getters used
    // later. A media flag of 2 gives the no-mixing cells. allowsMediaMix still returns the stored
    // 2.
    const Case cases[] = {
        {"no mixing", {0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"media mixing only", {1, 0, 0}, {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 1, 0, 1}}},
        {"interface mixing only", {0, 1, 1}, {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}}},
        {"rotating interfaces only", {0, 0, 1}, {{1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {"media flag 2 is no 1", {2, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DriveMixMatrix matrix;
        matrix.build(c.flags[0], c.flags[1], c.flags[2]);
        // The second build is ignored, so the cells reflect c.flags.
        matrix.build(1, 1, 1);   // built once: later flags change nothing
        std::vector<std::vector<uint8_t>> cells(4, std::vector<uint8_t>(4));
        for (uint8_t i = 0; i < 4; ++i)
            for (uint8_t j = 0; j < 4; ++j)
                cells[i][j] = matrix.isAllowed(i, j);
        EXPECT_EQ(cells, c.cells);
        // A row index of 4 is outside the 4 x 4 matrix and gives 0.
        EXPECT_EQ(matrix.isAllowed(4, 0), 0);
        EXPECT_EQ(matrix.allowsMediaMix(), c.flags[0]);
    }
}

// The matrix is the process's, built from the first controller refreshed: a second controller
// with other flags gets the same one, unchanged.
TEST(Snapshot, SecondControllerSharesTheFirstMatrix)
{
    // A two-controller host where only the second controller declares drive mixing, with bits 6, 5
    // and 3 (0x68) set.
    layouts::ModelHost sim(
        [](sim::HostModel& m) {
            m.controllers.at(0).info.driveMixing = 0x00;
            m.controllers.at(1).info.driveMixing = 0x68;   // bits 6, 5, 3
        },
        false, "two");
    Controller* second = sim.controllers.controller(1);
    ASSERT_NE(second, nullptr);
    RaidManager* other = getRaidManager(second);
    ASSERT_EQ(sim.manager->refresh(), 0);
    DriveMixMatrix* matrix = dynamic_cast<SnapShotRaidManager*>(sim.manager)->getDriveMixMatrix();
    // The flags are taken after the first refresh and compared again after the second controller's
    // refresh.
    const uint8_t flags[3] = {matrix->allowsMediaMix(), matrix->allowsSsdInterfaceMix(), matrix->allowsHddInterfaceMix()};
    ASSERT_EQ(other->refresh(), 0);
    EXPECT_EQ(dynamic_cast<SnapShotRaidManager*>(other)->getDriveMixMatrix(), matrix);
    EXPECT_EQ(matrix->allowsMediaMix(), flags[0]);
    EXPECT_EQ(matrix->allowsSsdInterfaceMix(), flags[1]);
    EXPECT_EQ(matrix->allowsHddInterfaceMix(), flags[2]);
}

TEST(Snapshot, DriveMixOfDrives)
{
    // Drive 8 and 9 SAS rotating, 10 SATA solid state; 0x77 is no drive (its information
    // cannot be read).
    layouts::ModelHost sim(simhost::both(layouts::describe(layouts::emptyConfiguration()), layouts::drive(10, [](sim::Drive& d) {
        d.interface = "SATA";
        d.media = "SSD";
    })));
    ASSERT_EQ(sim.manager->refresh(), 0);
    PhysicalDevice* sas = layouts::pdById(sim.manager, 8);
    PhysicalDevice* sas2 = layouts::pdById(sim.manager, 9);
    PhysicalDevice* ssd = layouts::pdById(sim.manager, 10);
    PhysicalDevice* missing = sim.rmData->pdElementFor(0x77);
    // Two SAS rotating drives may be mixed.
    uint8_t allowed = 0;
    EXPECT_EQ(sim.manager->checkDriveMix(sas, sas2, &allowed), 0);
    EXPECT_EQ(allowed, 1);
    const struct {
        PhysicalDevice* pd;
        uint8_t kind;
    } kinds[] = {
        {sas, DriveMixMatrix::KIND_SAS_HDD},
        {ssd, DriveMixMatrix::KIND_OTHER_SSD},
        {missing, DriveMixMatrix::KIND_OTHER_SSD},   // the unread codes' kind
        {nullptr, DriveMixMatrix::KIND_OTHER_SSD},
    };
    for (const auto& k : kinds) {
        uint8_t kind = 7;
        EXPECT_EQ(DriveMixMatrix::kindOf(k.pd, &kind), 0);
        EXPECT_EQ(kind, k.kind);
    }

    // The list is built with 4 as its constructor argument and starts with no entries.
    ArrayList<PhysicalDevice*> list(4);
    allowed = 0;
    EXPECT_EQ(sim.manager->checkDriveMixList(sas, &list, &allowed), 0);
    EXPECT_EQ(allowed, 1) << "an empty list";
    list.add(missing);
    list.add(sas2);
    allowed = 0;
    EXPECT_EQ(sim.manager->checkDriveMixList(sas, &list, &allowed), 0);
    EXPECT_EQ(allowed, 1) << "the drive the controller does not have is passed over";
    list.add(ssd);
    // pair and allowed start at 2, a value neither check gives, so each must be written. The
    // list's answer must equal the pair answer for sas and ssd once ssd is in the list.
    uint8_t pair = 2;
    EXPECT_EQ(sim.manager->checkDriveMix(sas, ssd, &pair), 0);
    allowed = 2;
    EXPECT_EQ(sim.manager->checkDriveMixList(sas, &list, &allowed), 0);
    EXPECT_EQ(allowed, pair);
}

TEST(Snapshot, OnlyEnclosure)
{
    struct Case {
        const char* what;
        simhost::StateEdit edit;
        int status;
        uint16_t id;
    };
    // id starts at 0x1234, so unchanged ids show as 0x1234. No enclosure gives status 0 with
    // ENCLOSURE_ID_NONE. Two enclosures give status 1, and one enclosure plus a drive at 0xFFFF
    // gives status 2. A single enclosure gives 0 and 252.
    const Case cases[] = {
        {"no enclosure", simhost::withEnclosures(0, {}), 0, ENCLOSURE_ID_NONE},
        {"two enclosures", simhost::withEnclosures(0, {252, 253}), 1, 0x1234},
        {"one enclosure and a drive attached directly",
         simhost::both(layouts::describe(layouts::emptyConfiguration()),
                       layouts::drive(9, [](sim::Drive& d) { d.enclosureId = 0xFFFF; })),
         2, 0x1234},
        {"one enclosure", layouts::describe(layouts::spannedRaid10()), 0, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layouts::ModelHost sim(c.edit);
        ASSERT_NE(sim.manager, nullptr);
        uint16_t id = 0x1234;
        RmStatus refusal = RmStatus::NONE;
        EXPECT_EQ(sim.manager->getOnlyEnclosureId(&id, &refusal), 0);
        EXPECT_EQ(exitCodeOf(refusal), c.status);
        EXPECT_EQ(id, c.id);
    }
}

// Drives whose information cannot be read tell no enclosure, not "none": with one enclosure
// listed, the only enclosure is the list's.
TEST(Snapshot, OnlyEnclosureWhenNoDriveCanBeRead)
{
    layouts::ModelHost sim(
        simhost::both(layouts::describe(layouts::spannedRaid10()), simhost::withStatusFault(0x02020000, 3)));
    ASSERT_NE(sim.manager, nullptr);
    ASSERT_EQ(sim.manager->refresh(), 0);
    uint16_t id = 0x1234;
    // The refusal starts as SEVERAL_ENCLOSURES to show the call resets it to NONE.
    RmStatus refusal = RmStatus::SEVERAL_ENCLOSURES;
    EXPECT_EQ(sim.manager->getOnlyEnclosureId(&id, &refusal), 0);
    EXPECT_EQ(refusal, RmStatus::NONE);
    EXPECT_EQ(id, 252);
}

TEST(Snapshot, VirtualDrivesOfTheSnapshotOrNew)
{
    layouts::ModelHost sim(simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()), [](sim::HostModel& m) {
        // Logical drive 1 is given sequence 9, which getVd must copy into an id that starts
        // unknown.
        m.controllers.at(0).lds.at(1).sequence = 9;
    }));
    ASSERT_EQ(sim.manager->refresh(), 0);
    ArrayList<VirtualDisk*>* vds = nullptr;
    ASSERT_EQ(sim.manager->getVds(&vds), 0);
    VdIdZpr one(1, VdIdZpr::SEQUENCE_UNKNOWN);
    VirtualDisk* vd = nullptr;
    ASSERT_EQ(sim.manager->getVd(&one, &vd), 0);
    EXPECT_EQ(vd, vds->get(1));
    EXPECT_EQ(one.getSequenceNumber(), 9);
    VdIdZpr unknown(9, VdIdZpr::SEQUENCE_UNKNOWN);
    vd = nullptr;
    // An unknown target id gives status 0 and no drive, since no read failed.
    EXPECT_EQ(sim.manager->getVd(&unknown, &vd), 0) << "none, from reads that succeeded";
    EXPECT_EQ(vd, nullptr);
    uint8_t inConfig = 0;
    EXPECT_EQ(sim.manager->findTargetIdInConfig(1, 0, &inConfig), 0);
    EXPECT_EQ(inConfig, 1);
    EXPECT_EQ(sim.manager->findTargetIdInConfig(9, 0, &inConfig), 0);
    EXPECT_EQ(inConfig, 0);

    // A parsed buffer replaces the snapshot's configuration; the elements of the one replaced
    // stay usable until the next refresh.
    ZprConfigBuffer buffer;
    // A fresh buffer read from the controller replaces the snapshot's configuration. The new list
    // is another object, yet the old one's first drive still reports RAID level 1.
    ASSERT_EQ(ZprData::instance(sim.controller)->readConfig(&buffer, 0), 0);
    VirtualDisk* old = vds->get(0);
    ASSERT_EQ(sim.manager->parseConfigBuffer(buffer), 0);
    ArrayList<VirtualDisk*>* parsed = nullptr;
    ASSERT_EQ(sim.manager->getVds(&parsed), 0);
    EXPECT_NE(parsed, vds);
    uint8_t level = 0;
    EXPECT_EQ(old->getPrimaryRaidLevel(&level), 0);
    EXPECT_EQ(level, 1);
    ASSERT_EQ(sim.manager->refresh(), 0);
}

} // namespace
