// The RAID manager's lookups when a part of the controller could not be read: a configuration,
// drive list or drive information that the firmware did not give is unknown, not empty. Each
// lookup that needs the part reads it again and, when that read fails too, answers with its
// status; a read that succeeds the second time answers as a healthy controller does; absence is
// claimed only from a read that succeeded.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/RmStatus.h"
#include "RaidManager/UnConfiguredVd.h"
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
const char* const OEM_DATA = "0x010e8481";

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
        // Which drives are in no array, and which are spares, is known only from the
        // configuration: no drive list is given without it.
        {"configuration read fails", statusFault(CFG_READ, "always"), {3, 3, 3, 3, 0, 3, 3}},
        {"configuration read's ioctl fails", ioctlFault(CFG_READ), {IOCTL, IOCTL, IOCTL, IOCTL, 0, IOCTL, IOCTL}},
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
        EXPECT_EQ(sim.manager->getUnconfiguredGoodPdsBySize(0, &good), a.goodBySize);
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
    ASSERT_EQ(configured.manager->getUnconfiguredGoodPdsBySize(0, &good), 0);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->count(), 0u);
    delete good;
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

namespace {

// A fault kind of the table below: a status (or a failed ioctl) on the opcode a query reads,
// always or from a later send.
struct FaultKind {
    const char* what;
    int status;          // the status the firmware gives (0xFFFF: the ioctl fails)
    const char* mode;    // "always", or "from" the second matching send
};

std::string faultOf(const FaultKind& kind, const char* opcode)
{
    if (kind.status == 0xFFFF)
        return ioctlFault(opcode);
    std::string text = std::string("{\"type\": \"status\", \"opcode\": \"") + opcode +
                       "\", \"status\": " + std::to_string(kind.status) + ", \"mode\": \"" + kind.mode + "\"";
    if (std::string(kind.mode) == "from")
        text += ", \"count\": 2";
    return text + "}";
}

// What a query gave: its status, and its answer in a few words ("-" when the out-values were
// left alone).
struct Given {
    int status;
    std::string answer;
};

bool operator==(const Given& a, const Given& b)
{
    return a.status == b.status && a.answer == b.answer;
}

std::ostream& operator<<(std::ostream& os, const Given& g)
{
    return os << "{" << g.status << ", \"" << g.answer << "\"}";
}

const char* const ENCLOSURE_LIST = "0x09010000";
const char* const PD_QUERY = "0x02010100";

// The queries of the configuration commands, each on the host of raid1Raid5WithSpares (drive
// 15 the one unconfigured-good drive) with its read failing.
Given unconfiguredGood(RaidManager* m)
{
    ArrayList<PhysicalDevice*>* list = nullptr;
    const int status = m->getUnconfiguredGoodPdsBySize(0, &list);
    std::string answer = list == nullptr ? "-" : std::to_string(list->count()) + " drives";
    delete list;
    return {status, answer};
}

std::string roomText(const VdRoom& room)
{
    return "possible " + std::to_string(room.possible) + ", why " + std::to_string(exitCodeOf(room.why)) +
           (room.unreadableDrive != nullptr ? ", a drive named" : "");
}

Given freshRoom(RaidManager* m)
{
    VdRoom room;
    const int status = m->canCreateVdOnFreshPds(&room);
    return {status, roomText(room)};
}

Given freeSpaceRoom(RaidManager* m)
{
    ArrayList<DiskGroup*>* groups = nullptr;
    if (m->getDiskGroups(&groups) != 0 || groups == nullptr || groups->count() == 0)
        return {-100, "no disk group"};
    VdRoom room;
    const int status = m->canCreateVdOnFreeSpace(groups->get(0), &room);
    return {status, roomText(room)};
}

Given spanCheck(RaidManager* m)
{
    ArrayList<PhysicalDevice*> span(4);
    span.add(layouts::pdById(m, 15));
    ArrayList<ArrayList<PhysicalDevice*>*> spans(4);
    spans.add(&span);
    SpanCheckAnswer answer;
    const int status = m->validateSpanDrives(&spans, &answer);
    return {status, "verdict " + std::to_string(static_cast<int>(answer.verdict)) +
                        (answer.unreadableDrive != nullptr ? ", a drive named" : "")};
}

Given driveMix(RaidManager* m)
{
    uint8_t allowed = 7;
    const int status = m->checkDriveMix(layouts::pdById(m, 8), layouts::pdById(m, 15), &allowed);
    return {status, "allowed " + std::to_string(allowed)};
}

Given driveMixList(RaidManager* m)
{
    ArrayList<PhysicalDevice*> members(4);
    members.add(layouts::pdById(m, 8));
    members.add(layouts::pdById(m, 9));
    uint8_t allowed = 7;
    const int status = m->checkDriveMixList(layouts::pdById(m, 15), &members, &allowed);
    return {status, "allowed " + std::to_string(allowed)};
}

Given onlyEnclosure(RaidManager* m)
{
    uint16_t id = 0x1234;
    RmStatus refusal = RmStatus::NOT_POSSIBLE;
    const int status = m->getOnlyEnclosureId(&id, &refusal);
    return {status, "id " + std::to_string(id) + ", refusal " + std::to_string(exitCodeOf(refusal))};
}

Given unusedDrives(RaidManager* m)
{
    ArrayList<PhysicalDevice*>* list = nullptr;
    const int status = m->getUnusedPds(&list);
    return {status, list == nullptr ? "-" : std::to_string(list->count()) + " drives"};
}

Given jbodDrives(RaidManager* m)
{
    ArrayList<PhysicalDevice*>* list = nullptr;
    const int status = m->getPdsInStateX40(&list);
    return {status, list == nullptr ? "-" : std::to_string(list->count()) + " drives"};
}

// A RAID 0 plan on fresh drives asked whether it takes drive 15: its candidates, then the drive.
Given freshPlanTakes(RaidManager* m, uint8_t level)
{
    UnCfgdVdOnFreshPd* plan = nullptr;
    if (int status = UnCfgdVdOnFreshPd::create(m->getController(), &plan))
        return {status, "the plan's defaults"};
    if (plan == nullptr)
        return {-100, "no plan"};
    Given given{plan->setRaidLevel(level), "-"};
    if (given.status == 0)
        given.status = plan->getCandidateDrives(nullptr);
    uint8_t answer = 7;
    if (given.status == 0)
        given.status = plan->isDriveAcceptable(layouts::pdById(m, 15), &answer);
    if (given.status == 0)
        given.answer = "takes " + std::to_string(answer);
    delete plan;
    return given;
}

Given raid0PlanTakes(RaidManager* m)
{
    return freshPlanTakes(m, UnConfiguredVd::LEVEL_RAID0);
}

Given raid1PlanTakes(RaidManager* m)
{
    return freshPlanTakes(m, UnConfiguredVd::LEVEL_RAID1);
}

}  // namespace

// Every fault kind against every query of the configuration commands: the read's status comes
// back as the status, the answer stays apart. A firmware status equal to an answer's value
// (3, 11, 12, 26) is never taken for that answer: with drive 15's information failing with
// 0x0C, the unconfigured-good drives are not "none" (NO_DRIVE_FOUND) but unknown, and the room
// on fresh drives is not "not possible" (11) or "no room" (26) but unknown.
TEST(UnknownParts, EachQueryGivesTheReadsStatusApartFromItsAnswer)
{
    const FaultKind kinds[] = {
        {"status 0x03", 0x03, "always"}, {"status 0x0B", 0x0B, "always"}, {"status 0x0C", 0x0C, "always"},
        {"status 0x1A", 0x1A, "always"}, {"failed ioctl", 0xFFFF, "always"},
        {"status 0x0B from the second send", 0x0B, "from"},
    };
    struct Query {
        const char* what;
        const char* opcode;
        Given (*ask)(RaidManager*);
        // What the query gives under each kind, in the order of `kinds`.
        std::vector<Given> given;
    };
    const std::string unread = "possible 0, why 0, a drive named";
    const Query queries[] = {
        {"unconfigured-good drives by size", PD_INFO, unconfiguredGood,
         {{3, "-"}, {0x0B, "-"}, {0x0C, "-"}, {0x1A, "-"}, {0xFFFF, "-"}, {0x0B, "-"}}},
        {"room on fresh drives", PD_INFO, freshRoom,
         {{3, unread}, {0x0B, unread}, {0x0C, unread}, {0x1A, unread}, {0xFFFF, unread}, {0x0B, unread}}},
        // 0x0C from a member's information is the firmware's "no such device": a member that is
        // gone rebuilds nothing, and the group's room is answered.
        {"room on the first disk group's free space", PD_INFO, freeSpaceRoom,
         {{3, unread}, {0x0B, unread}, {0, "possible 1, why 0"}, {0x1A, unread}, {0xFFFF, unread}, {0x0B, unread}}},
        {"spans of the unconfigured drive", PD_INFO, spanCheck,
         {{3, "verdict 0, a drive named"}, {0x0B, "verdict 0, a drive named"}, {0x0C, "verdict 0, a drive named"},
          {0x1A, "verdict 0, a drive named"}, {0xFFFF, "verdict 0, a drive named"},
          {0x0B, "verdict 0, a drive named"}}},
        // A drive that is gone is of the kind its unread codes make; one of a list is passed over.
        {"drive mix of two drives", PD_INFO, driveMix,
         {{3, "allowed 0"}, {0x0B, "allowed 0"}, {0, "allowed 1"}, {0x1A, "allowed 0"}, {0xFFFF, "allowed 0"},
          {0x0B, "allowed 0"}}},
        {"drive mix against an array's drives", PD_INFO, driveMixList,
         {{3, "allowed 0"}, {0x0B, "allowed 0"}, {0, "allowed 1"}, {0x1A, "allowed 0"}, {0xFFFF, "allowed 0"},
          {0x0B, "allowed 0"}}},
        {"the only enclosure", ENCLOSURE_LIST, onlyEnclosure,
         {{3, "id 4660, refusal 0"}, {0x0B, "id 4660, refusal 0"}, {0x0C, "id 4660, refusal 0"},
          {0x1A, "id 4660, refusal 0"}, {0xFFFF, "id 4660, refusal 0"}, {0, "id 252, refusal 0"}}},
        {"unused drives", PD_LIST, unusedDrives,
         {{3, "-"}, {0x0B, "-"}, {0x0C, "-"}, {0x1A, "-"}, {0xFFFF, "-"}, {0x0B, "-"}}},
        // The refresh reads the JBOD drives by the drive query after the unused drives: a JBOD
        // list that failed is asked again, never a list of none.
        {"JBOD drives", PD_QUERY, jbodDrives,
         {{3, "-"}, {0x0B, "-"}, {0x0C, "-"}, {0x1A, "-"}, {0xFFFF, "-"}, {0x0B, "-"}}},
        // Drive 15 is the one candidate: it makes a RAID 0, not a RAID 1; unread, neither.
        {"a RAID 0 plan takes the drive", PD_INFO, raid0PlanTakes,
         {{3, "-"}, {0x0B, "-"}, {0x0C, "-"}, {0x1A, "-"}, {0xFFFF, "-"}, {0x0B, "-"}}},
        {"a RAID 1 plan takes the drive", PD_INFO, raid1PlanTakes,
         {{3, "-"}, {0x0B, "-"}, {0x0C, "-"}, {0x1A, "-"}, {0xFFFF, "-"}, {0x0B, "-"}}},
        // The OEM data decides the plan's drive-cache default (read when the plan is made) and
        // its write-policy code (read when its level is set): no plan with a default its read
        // did not give, and a level whose rule could not be read is not "set".
        {"a RAID 0 plan: the OEM data behind its defaults", OEM_DATA, raid0PlanTakes,
         {{3, "the plan's defaults"}, {0x0B, "the plan's defaults"}, {0x0C, "the plan's defaults"},
          {0x1A, "the plan's defaults"}, {0xFFFF, "the plan's defaults"}, {0x0B, "-"}}},
    };
    for (const Query& q : queries) {
        for (size_t k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
            SCOPED_TRACE(std::string(q.what) + ", " + kinds[k].what);
            layouts::ModelHost sim(simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()),
                                                 simhost::withFault(faultOf(kinds[k], q.opcode))));
            ASSERT_NE(sim.manager, nullptr);
            ASSERT_EQ(sim.manager->refresh(), 0);
            const Given given = q.ask(sim.manager);
            if (k < q.given.size())
                EXPECT_EQ(given, q.given[k]);
            else
                ADD_FAILURE() << given;
        }
    }
}

// The drive-mix checks when the refresh could not read the controller information's mixing
// flags: the checks read them again and give that read's status, not "mixing not allowed" as
// from flags read as 0. Read the second time, they answer as a healthy controller's (0x03: SAS
// rotating drives 8, 9 and 15 mix).
TEST(UnknownParts, DriveMixChecksGiveTheMixingFlagsReadStatus)
{
    const char* const ADP_INFO = "0x01010000";
    const FaultKind kinds[] = {
        {"status 0x03", 0x03, "always"}, {"status 0x0C", 0x0C, "always"}, {"status 0x1A", 0x1A, "always"},
        {"failed ioctl", 0xFFFF, "always"}, {"status 0x0B once: the check reads again", 0x0B, "once"},
    };
    const Given mixes[] = {{3, "allowed 0"}, {0x0C, "allowed 0"}, {0x1A, "allowed 0"}, {0xFFFF, "allowed 0"},
                           {0, "allowed 1"}};
    for (size_t k = 0; k < sizeof kinds / sizeof kinds[0]; ++k) {
        SCOPED_TRACE(kinds[k].what);
        // The fault comes after the controller was made: its making reads the information too.
        layouts::ModelHost sim(layouts::describe(layouts::raid1Raid5WithSpares()), false);
        ASSERT_NE(sim.manager, nullptr);
        sim.host.change(simhost::withFault(faultOf(kinds[k], ADP_INFO)));
        ASSERT_EQ(sim.manager->refresh(), 0) << "the flags are not the refresh's to report";
        EXPECT_EQ(driveMix(sim.manager), mixes[k]);
        EXPECT_EQ(driveMixList(sim.manager), mixes[k]);
    }
    layouts::ModelHost healthy(layouts::describe(layouts::raid1Raid5WithSpares()));
    ASSERT_NE(healthy.manager, nullptr);
    EXPECT_EQ(driveMix(healthy.manager), (Given{0, "allowed 1"}));
    EXPECT_EQ(driveMixList(healthy.manager), (Given{0, "allowed 1"}));
}

// The same queries on the healthy host answer as before: drive 15, the one candidate, makes a
// RAID 0 but not a RAID 1, and no drive is a JBOD drive.
TEST(UnknownParts, PlanAndJbodQueriesAnswerOnAHealthyHost)
{
    layouts::ModelHost sim(layouts::describe(layouts::raid1Raid5WithSpares()));
    ASSERT_NE(sim.manager, nullptr);
    EXPECT_EQ(raid0PlanTakes(sim.manager), (Given{0, "takes 1"}));
    EXPECT_EQ(raid1PlanTakes(sim.manager), (Given{0, "takes 0"}));
    EXPECT_EQ(jbodDrives(sim.manager), (Given{0, "0 drives"}));
}

namespace {

const char* const ALLOWED_OPS = "0x030b0000";
const char* const LD_INFO = "0x03020000";

// A fault of one opcode: `status` 0 for a failed ioctl; `from` 0 for every send, else the first
// send that fails.
std::string faultOf(const char* opcode, int status, int from)
{
    if (status == 0)
        return ioctlFault(opcode);
    std::string fault = std::string("{\"type\": \"status\", \"opcode\": \"") + opcode +
                        "\", \"status\": " + std::to_string(status);
    fault += from == 0 ? ", \"mode\": \"always\"}" : ", \"mode\": \"from\", \"count\": " + std::to_string(from) + "}";
    return fault;
}

// The host of the table: the RAID 1 (target id 0) and the RAID 5 (1), the controller reporting
// allowed-operations words, each drive's word with a mirror (bit 16) and bit 26.
simhost::StateEdit withWords(const std::string& fault)
{
    return simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()),
                         simhost::both(
                             [](sim::HostModel& m) {
                                 m.controllers.at(0).info.reportingFeatures = 0x40;
                                 for (auto& ld : m.controllers.at(0).lds)
                                     ld.allowedOperations = 0x04010000;
                             },
                             simhost::withFault(fault)));
}

}  // namespace

// The virtual-drive queries, each read failing in turn: the answer stays untouched and the read's
// status comes back, whatever its value (0x03, 0x0B, 0x0C and 0x1A are also answer codes of the
// model), -1 never standing for "none". A failure from a later send leaves the first answer.
TEST(UnknownParts, VirtualDriveQueriesGiveTheReadsStatusApartFromTheirAnswer)
{
    const int IOCTL = 0xFFFF;
    struct Kind {
        const char* what;
        int status;       // the fault's status; 0 a failed ioctl
        int from;         // the first send that fails; 0 every send
        int expected;     // what a query whose read fails gives
    } kinds[] = {
        {"status 0x03", 0x03, 0, 0x03},   {"status 0x0B", 0x0B, 0, 0x0B}, {"status 0x0C", 0x0C, 0, 0x0C},
        {"status 0x1A", 0x1A, 0, 0x1A},   {"a failed ioctl", 0, 0, IOCTL}, {"from the second send", 0x0B, 2, 0x0B},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        {
            // The configuration: getVd gives the read's status and no drive.
            layouts::ModelHost sim(withWords(faultOf(CFG_READ, k.status, k.from)), false);
            ASSERT_NE(sim.manager, nullptr);
            VdIdZpr id(1, VdIdZpr::SEQUENCE_UNKNOWN);
            VirtualDisk* vd = nullptr;
            if (k.from == 0) {
                EXPECT_EQ(sim.manager->getVd(&id, &vd), k.expected);
                EXPECT_EQ(vd, nullptr);
            }
        }
        {
            // The allowed-operations word: each test reads it anew.
            layouts::ModelHost sim(withWords(faultOf(ALLOWED_OPS, k.status, k.from)));
            ASSERT_NE(sim.manager, nullptr);
            ArrayList<VirtualDisk*>* vds = nullptr;
            ASSERT_EQ(sim.manager->getVds(&vds), 0);
            ASSERT_NE(vds, nullptr);
            VirtualDisk* vd = vds->get(0);
            typedef int (VirtualDisk::*Bit)(uint8_t*);
            const struct {
                const char* what;
                Bit test;
                uint8_t answer;   // from a word that was read
            } bits[] = {
                {"mirror", &VirtualDisk::hasMirror, 1},
                {"bit 7", &VirtualDisk::isLdAllowedOperationBit7, 0},
                {"bit 26", &VirtualDisk::isLdAllowedOperationBit26, 1},
                {"secure erase stop", &VirtualDisk::canStopSecureErase, 0},
            };
            bool first = true;
            for (const auto& b : bits) {
                SCOPED_TRACE(b.what);
                uint8_t answer = 0xEE;
                const bool answered = k.from != 0 && first;
                EXPECT_EQ((vd->*b.test)(&answer), answered ? 0 : k.expected);
                EXPECT_EQ(answer, answered ? b.answer : 0xEE);
                first = false;
            }
        }
        // A drive the configuration did not describe, made on a host whose drive information
        // read fails, given to `check`.
        auto onMadeVd = [&k](void (*check)(VirtualDisk*, const Kind&)) {
            layouts::ModelHost sim(withWords(faultOf(LD_INFO, k.status, k.from)), false);
            ASSERT_NE(sim.rmData, nullptr);
            VdIdZpr id(1, VdIdZpr::SEQUENCE_UNKNOWN);
            VirtualDisk* made = nullptr;
            ASSERT_EQ(sim.rmData->createVd(&id, &made), 0);
            ASSERT_NE(made, nullptr);
            check(made, k);
            delete made;
        };
        // Its kind and snapshot flag are unknown, not "an SSD cache" (the old answer of 1).
        onMadeVd([](VirtualDisk* made, const Kind& k) {
            uint8_t cache = 0xEE;
            uint8_t snapshots = 0xEE;
            const int expected = k.from != 0 ? 0 : k.expected;
            EXPECT_EQ(made->isTidewellCache(&cache), expected);
            EXPECT_EQ(made->isSnapshotEnabled(&snapshots), expected);
            EXPECT_EQ(cache, k.from != 0 ? 0 : 0xEE);
            EXPECT_EQ(snapshots, k.from != 0 ? 0 : 0xEE);
        });
        // Its size is summed from the information's parameters: an unread record is the read's
        // status, not a size of 0.
        onMadeVd([](VirtualDisk* made, const Kind& k) {
            uint64_t size = 0xEE;
            EXPECT_EQ(made->getSize(&size), k.from != 0 ? 0 : k.expected);
            EXPECT_EQ(size, 0u);   // a made element holds no spans: 0 blocks when read too
        });
    }
    // A configuration and a list that were read and have no such drive: none, status 0.
    layouts::ModelHost sim(layouts::describe(layouts::raid1Raid5WithSpares()));
    ASSERT_NE(sim.manager, nullptr);
    VdIdZpr nine(9, VdIdZpr::SEQUENCE_UNKNOWN);
    VirtualDisk* vd = nullptr;
    EXPECT_EQ(sim.manager->getVd(&nine, &vd), 0);
    EXPECT_EQ(vd, nullptr);
}

// The drive of a device id, the lookup the processors copy, on a drive list that cannot be read:
// the list's status and no drive, for a drive the list holds and for one it would not hold. A
// 0 with no drive says "not there", which only a list that was read may say. Drive 10 is in the
// list of the healthy host, device 0x77 is not.
TEST(UnknownParts, DriveByDeviceIdOnAFailedDriveListIsUnknownNotAbsent)
{
    struct Row {
        FaultKind kind;
        int status;   // what the lookup gives
    };
    const Row rows[] = {
        {{"status 0x03", 0x03, "always"}, 0x03},
        {{"status 0x0C", 0x0C, "always"}, 0x0C},
        {{"status 0x1A", 0x1A, "always"}, 0x1A},
        {{"failed ioctl", 0xFFFF, "always"}, 0xFFFF},
        // The first read of the model gets the list; the model read afresh asks for it again.
        {{"status 0x0B from the second send", 0x0B, "from"}, 0x0B},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind.what);
        layouts::ModelHost sim(simhost::both(layouts::describe(layouts::raid1Raid5WithSpares()),
                                             simhost::withFault(faultOf(r.kind, PD_LIST))));
        ASSERT_NE(sim.manager, nullptr);
        ASSERT_EQ(sim.manager->refresh(), 0) << "the model read afresh: the adapter itself answers";
        EXPECT_GE(sim.host.commandsWith(0x02010000).size(), 2u);
        for (uint16_t deviceId : {uint16_t(10), uint16_t(0x77)}) {
            SCOPED_TRACE(deviceId);
            PhysicalDevice* pd = nullptr;
            const int status = sim.manager->findPdByDeviceId(deviceId, &pd);
            EXPECT_EQ(status, r.status);
            EXPECT_EQ(pd, nullptr);
            EXPECT_FALSE(status == 0 && pd == nullptr) << "a failed list read taken for \"not found\"";
        }
    }

    layouts::ModelHost healthy(layouts::describe(layouts::raid1Raid5WithSpares()));
    ASSERT_NE(healthy.manager, nullptr);
    ASSERT_EQ(healthy.manager->refresh(), 0);
    PhysicalDevice* listed = nullptr;
    EXPECT_EQ(healthy.manager->findPdByDeviceId(10, &listed), 0);
    ASSERT_NE(listed, nullptr);
    uint16_t id = 0;
    EXPECT_EQ(listed->getDeviceId(&id), 0);
    EXPECT_EQ(id, 10);
    PhysicalDevice* unlisted = listed;
    EXPECT_EQ(healthy.manager->findPdByDeviceId(0x77, &unlisted), 0);
    EXPECT_EQ(unlisted, nullptr);
}
