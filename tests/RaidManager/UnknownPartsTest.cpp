// The RAID manager's lookups when a part of the controller could not be read: a configuration,
// drive list or drive information that the firmware did not give is unknown, not empty. Each
// lookup that needs the part reads it again and, when that read fails too, answers with its
// status; a read that succeeds the second time answers as a healthy controller does; absence is
// claimed only from a read that succeeded.
#include <gtest/gtest.h>

#include <string>

#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/RmDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/ZprData.h"
#include "ConfigLayouts.h"
#include "SimHostFixture.h"

namespace {

const char* const CFG_READ = "0x04010000";
const char* const PD_LIST = "0x02010000";
const char* const PD_INFO = "0x02020000";

std::string statusFault(const char* opcode, const char* mode)
{
    return std::string("{\"type\": \"status\", \"opcode\": \"") + opcode + "\", \"status\": 3, \"mode\": \"" + mode +
           "\"}";
}

std::string ioctlFault(const char* opcode)
{
    return std::string("{\"type\": \"ioctl\", \"opcode\": \"") + opcode + "\"}";
}

// What each lookup answers: its status, and for the two that can find nothing after a read
// that succeeded, whether they found the drive or virtual drive asked for.
struct Answers {
    int vds;            // getVds
    int diskGroups;     // getDiskGroups
    int vd;             // getVd of target id 1 (the RAID 5)
    int inConfig;       // findTargetIdInConfig of target id 1
    int pdBySlot;       // findPdByEnclSlot of 252:3 (a member of the RAID 5), asked first
    int allPds;         // getAllPds
    int goodBySize;     // getUnconfiguredGoodPdsBySize
};

struct Case {
    const char* what;
    std::string fault;
    Answers answers;
};

TEST(UnknownParts, EachLookupGivesTheFailedReadsStatusNotNone)
{
    const int IOCTL = 0xFFFF;
    // Drive 15 (slot 7) is the one unconfigured-good drive in no array and no spare.
    const Case cases[] = {
        // Which drives are in no array is known only from the configuration.
        {"configuration read fails", statusFault(CFG_READ, "always"), {3, 3, 3, 3, 0, 0, 3}},
        {"configuration read's ioctl fails", ioctlFault(CFG_READ), {IOCTL, IOCTL, IOCTL, IOCTL, 0, 0, IOCTL}},
        {"configuration read fails once, then answers", statusFault(CFG_READ, "once"), {0, 0, 0, 0, 0, 0, 0}},
        {"drive list fails", statusFault(PD_LIST, "always"), {0, 0, 0, 0, 3, 3, 3}},
        {"drive list's ioctl fails", ioctlFault(PD_LIST), {0, 0, 0, 0, IOCTL, IOCTL, IOCTL}},
        {"drive information fails", statusFault(PD_INFO, "always"), {0, 0, 0, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layouts::ModelHost sim(
            simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()), simhost::withFault(c.fault)));
        ASSERT_NE(sim.manager, nullptr);
        ASSERT_EQ(sim.manager->refresh(), 0) << "the adapter was read: the refresh itself succeeds";
        const Answers& a = c.answers;

        // First, before the configuration's drives enter the drive cache and answer for it.
        EnclSlotId slot3(252, 3);
        PhysicalDevice* pd = nullptr;
        EXPECT_EQ(sim.manager->findPdByEnclSlot(&slot3, &pd), a.pdBySlot);
        EXPECT_EQ(pd != nullptr, a.pdBySlot == 0);

        ArrayList<VirtualDisk*>* vds = nullptr;
        EXPECT_EQ(sim.manager->getVds(&vds), a.vds);
        EXPECT_EQ(vds != nullptr, a.vds == 0);
        ArrayList<DiskGroup*>* groups = nullptr;
        EXPECT_EQ(sim.manager->getDiskGroups(&groups), a.diskGroups);

        VdIdZpr id(1, VdIdZpr::SEQUENCE_UNKNOWN);
        VirtualDisk* vd = nullptr;
        EXPECT_EQ(sim.manager->getVd(&id, &vd), a.vd);
        EXPECT_EQ(vd != nullptr, a.vd == 0);

        uint8_t inConfig = 7;
        EXPECT_EQ(sim.manager->findTargetIdInConfig(1, 0, &inConfig), a.inConfig);
        EXPECT_EQ(inConfig, a.inConfig == 0 ? 1 : 7) << "a failed read leaves the answer untouched";

        ArrayList<PhysicalDevice*>* all = nullptr;
        EXPECT_EQ(sim.manager->getAllPds(&all), a.allPds);
        if (a.allPds == 0) {
            EXPECT_EQ(layouts::deviceIds(all).size(), 8u);
        }

        ArrayList<PhysicalDevice*>* good = nullptr;
        EXPECT_EQ(sim.manager->getUnconfiguredGoodPdsBySize(&good, 0), a.goodBySize);
        if (a.goodBySize == 0) {
            EXPECT_EQ(layouts::deviceIds(good), (std::vector<uint16_t>{15}));
            delete good;
        }
    }
}

// Absence found by reads that succeeded keeps its answer: nothing at an empty slot, no drive
// of target id 9, no unconfigured-good drive when every drive is configured.
TEST(UnknownParts, AbsenceFromAReadThatSucceededStaysAbsence)
{
    {
        layouts::ModelHost sim(layouts::describe(layouts::raid1Raid5WithSpares()));
        ASSERT_NE(sim.manager, nullptr);
        EnclSlotId empty(252, 20);
        PhysicalDevice* pd = nullptr;
        EXPECT_EQ(sim.manager->findPdByEnclSlot(&empty, &pd), 0);
        EXPECT_EQ(pd, nullptr);
        uint8_t inConfig = 7;
        EXPECT_EQ(sim.manager->findTargetIdInConfig(9, 0, &inConfig), 0);
        EXPECT_EQ(inConfig, 0);
    }
    layouts::Layout full;
    full.drives = 2;
    full.arrays = {{0, {8, 9}}};
    full.lds = {{0, 1, {0}}};
    layouts::ModelHost configured(layouts::describe(full));
    ASSERT_NE(configured.manager, nullptr);
    ArrayList<PhysicalDevice*>* good = nullptr;
    EXPECT_EQ(configured.manager->getUnconfiguredGoodPdsBySize(&good, 0), NO_DRIVE_FOUND);
}

// The fault of one row on one read: `kind` "status" (with `status`) or "ioctl"; `fromSend` 0
// for every send, else the first send that fails. `mailbox` narrows it to one drive.
std::string faultOn(const char* opcode, const char* kind, int status, int fromSend, const char* mailbox)
{
    std::string f = std::string("{\"type\": \"") + kind + "\", \"opcode\": \"" + opcode + "\"";
    if (std::string(kind) == "status")
        f += ", \"status\": " + std::to_string(status);
    if (mailbox != nullptr)
        f += std::string(", \"mailbox\": {\"0\": \"") + mailbox + "\"}";
    if (fromSend != 0)
        f += ", \"mode\": \"from\", \"count\": " + std::to_string(fromSend);
    return f + "}";
}

// The sends of drive 10's information among the commands the host received.
size_t drive10InfoSends(const simhost::SimHostFixture& host)
{
    size_t n = 0;
    for (const std::string& line : host.commandsWith(0x02020000))
        if (line.find("mbox=0x0000000a,") != std::string::npos)
            ++n;
    return n;
}

// Drive 10's information (a member of the RAID 5, slot 2), the allowed-operations word and the
// configuration fail with each kind of fault. The drive is still found through the drive list;
// each query gives the read's status and leaves its answer as it was; the failing record is
// remembered until the model is read afresh, so two reads of the model send it at most twice.
TEST(UnknownParts, DriveQueriesGiveTheReadsStatusApartFromTheAnswer)
{
    const int IOCTL = 0xFFFF;
    struct Row {
        const char* what;
        const char* kind;
        int status;      // the firmware status injected
        int fromSend;    // 0: every send fails
        int answered;    // what the queries give
        int firstSend;   // what the first send of a record gives (a later-send fault lets it through)
    };
    const Row rows[] = {
        {"status 0x03", "status", 0x03, 0, 0x03, 0x03},
        {"status 0x0B", "status", 0x0B, 0, 0x0B, 0x0B},
        {"status 0x0C", "status", 0x0C, 0, 0x0C, 0x0C},
        {"status 0x1A", "status", 0x1A, 0, 0x1A, 0x1A},
        {"a failed ioctl", "ioctl", 0, 0, IOCTL, IOCTL},
        {"status 0x0B from the second send", "status", 0x0B, 2, 0x0B, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const simhost::StateEdit reportsAllowedOperations = [](sim::HostModel& m) {
            m.controllers.at(0).info.reportingFeatures = 0x40;
        };
        layouts::ModelHost sim(simhost::both(
            simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()), reportsAllowedOperations),
            simhost::both(simhost::withFault(faultOn(PD_INFO, r.kind, r.status, r.fromSend, "0a00")),
                          simhost::both(simhost::withFault(faultOn("0x020a0000", r.kind, r.status, r.fromSend, nullptr)),
                                        simhost::withFault(faultOn(CFG_READ, r.kind, r.status, r.fromSend, nullptr))))));
        ASSERT_NE(sim.manager, nullptr);
        // Drive 10's record sent once (the first send, which a later-send fault lets through),
        // then the model read afresh, which forgets what it read.
        PhysicalDevice* first = nullptr;
        ASSERT_EQ(sim.manager->findPdByDeviceId(10, &first), 0);
        ASSERT_NE(first, nullptr);
        uint16_t state = 0x77;
        EXPECT_EQ(first->getFirmwareState(&state), r.firstSend);
        ASSERT_EQ(sim.manager->refresh(), 0) << "the model read afresh a second time";

        // Found by the drive list: the drive's own record is not needed.
        PhysicalDevice* byId = nullptr;
        EXPECT_EQ(sim.manager->findPdByDeviceId(10, &byId), 0);
        ASSERT_NE(byId, nullptr);
        EnclSlotId slot2(252, 2);
        PhysicalDevice* bySlot = nullptr;
        EXPECT_EQ(sim.manager->findPdByEnclSlot(&slot2, &bySlot), 0);
        EXPECT_EQ(bySlot, byId);
        PhysicalDevice* none = byId;
        EXPECT_EQ(sim.manager->findPdByDeviceId(0x77, &none), 0) << "the drive list was read: absent";
        EXPECT_EQ(none, nullptr);

        state = 0x77;
        EXPECT_EQ(byId->getFirmwareState(&state), r.answered);
        EXPECT_EQ(state, 0x77);
        uint16_t sector = 0x77;
        EXPECT_EQ(byId->getLogicalSectorSize(&sector), r.answered);
        EXPECT_EQ(sector, 0x77);

        // Drive 8's record reads; its allowed-operations word does not.
        PhysicalDevice* drive8 = nullptr;
        ASSERT_EQ(sim.manager->findPdByDeviceId(8, &drive8), 0);
        ASSERT_NE(drive8, nullptr);
        uint8_t stoppable = 7;
        EXPECT_EQ(drive8->canStopSecureErase(&stoppable), r.firstSend);
        if (r.firstSend != 0) {
            EXPECT_EQ(stoppable, 7);
        }
        uint8_t bit24 = 7;
        EXPECT_EQ(drive8->isAllowedOperationBit24(&bit24), r.answered);
        EXPECT_EQ(bit24, 7);

        uint8_t inConfig = 7;
        EXPECT_EQ(sim.rmData->findTargetIdInConfig(1, 0, &inConfig), r.answered);
        EXPECT_EQ(inConfig, 7);
        ZprData* cache = ZprData::existing(sim.controller);
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->findTargetIdInConfig(1, &inConfig), r.answered);
        EXPECT_EQ(inConfig, 7);

        const size_t sends = drive10InfoSends(sim.host);
        EXPECT_GE(sends, 1u);
        EXPECT_LE(sends, 2u) << "one send per read of the model afresh";
    }
}

}  // namespace
