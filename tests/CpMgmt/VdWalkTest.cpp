// The loop of the virtual-drive walk (VdWalk::forEach) on a simulated host: the drives it reaches
// and the entries the configuration does not hold, a step that ends it, a drive whose own record
// fails (the walk goes on and ends with the first failure), and a configuration that cannot be
// read (the walk stops with that read's status).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/VdSelection.h"
#include "PavUtil/List.h"
#include "RaidManager/ConfigLayouts.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "SimHostFixture.h"
#include "System/PavError.h"
#include "TestSupport.h"

namespace {

const char* const CFG_READ = "0x04010000";
const char* const LD_INFO = "0x03020000";
const char* const ALLOWED_OPS = "0x030b0000";

// Three RAID 1 drives, target ids 0, 1 and 2, on drives 8-9, 10-11 and 12-13.
layouts::Layout threeMirrors()
{
    layouts::Layout l;
    l.drives = 6;
    l.arrays = {{0, {8, 9}}, {1, {10, 11}}, {2, {12, 13}}};
    l.lds = {{0, 1, {0}}, {1, 1, {1}}, {2, 1, {2}}};
    return l;
}

// A fault on one opcode: `status` 0 a failed ioctl; `target` >= 0 narrows it to that target id.
std::string faultOn(const char* opcode, int status, int target = -1)
{
    std::string f = std::string("{\"type\": \"") + (status == 0 ? "ioctl" : "status") + "\", \"opcode\": \"" + opcode +
                    "\"";
    if (status != 0)
        f += ", \"status\": " + std::to_string(status);
    if (target >= 0) {
        char hex[9];
        snprintf(hex, sizeof hex, "%02x", target);
        f += std::string(", \"mailbox\": {\"0\": \"") + hex + "\"}";
    }
    return f + "}";
}

// The list of target ids a walk over named entries takes; the walk does not own it.
struct TargetIds {
    explicit TargetIds(const std::vector<unsigned char>& ids) : list(8)
    {
        for (unsigned char id : ids)
            list.add(id);
    }
    ArrayList<unsigned char> list;
};

// What one walk reached: the drives (target id, step index) and the entries found absent.
struct Reached {
    std::vector<std::pair<unsigned, unsigned>> drives;
    std::vector<std::pair<unsigned, unsigned>> absent;
};

TEST(VdWalk, StepsReachTheHeldDrivesAndAbsentEntriesInOrder)
{
    layouts::ModelHost sim(layouts::describe(threeMirrors()));
    ASSERT_NE(sim.manager, nullptr);
    struct Row {
        const char* what;
        std::vector<unsigned char> ids;   // empty: every drive
        unsigned endAt;                   // the step index whose step ends the walk; 99 none
        std::vector<std::pair<unsigned, unsigned>> drives;
        std::vector<std::pair<unsigned, unsigned>> absent;
        std::string out;
    };
    const Row rows[] = {
        {"every drive", {}, 99, {{0, 0}, {1, 1}, {2, 2}}, {}, ""},
        {"every drive, the second step ends it", {}, 1, {{0, 0}, {1, 1}}, {}, ""},
        {"named entries, 5 not configured", {2, 5, 0}, 99, {{2, 0}, {0, 2}}, {{5, 1}},
         "Adapter 0: Virtual Drive 5 Does not Exist.\n"},
        {"named entries, the first step ends it", {1, 5, 0}, 0, {{1, 0}}, {}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TargetIds ids(r.ids);
        VdWalk walk(sim.manager, 0, &ids.list, r.ids.empty());
        ASSERT_EQ(walk.count(), 0);
        ASSERT_EQ(walk.list(), 0);
        EXPECT_EQ(walk.steps(), r.ids.empty() ? 3u : r.ids.size());
        Reached reached;
        testsupport::StreamCapture out;
        const int status = walk.forEach(
            [&](uint8_t targetId, unsigned index) {
                reached.drives.push_back({targetId, index});
                return index == r.endAt ? VdWalk::Go::END : VdWalk::Go::ON;
            },
            [&](uint8_t targetId, unsigned index) {
                reached.absent.push_back({targetId, index});
                return index == r.endAt ? VdWalk::Go::END : VdWalk::Go::ON;
            });
        EXPECT_EQ(out.take(), r.out);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(reached.drives, r.drives);
        EXPECT_EQ(reached.absent, r.absent);
        EXPECT_EQ(walk.end(0), 0);
    }
}

// Without an `absent` step an entry the configuration does not hold is passed over after its
// line, and the walk goes on.
TEST(VdWalk, AnAbsentEntryWithoutItsStepIsPassedOver)
{
    layouts::ModelHost sim(layouts::describe(threeMirrors()));
    ASSERT_NE(sim.manager, nullptr);
    TargetIds ids({7, 1});
    VdWalk walk(sim.manager, 0, &ids.list, false);
    std::vector<unsigned> reached;
    testsupport::StreamCapture out;
    EXPECT_EQ(walk.forEach([&](uint8_t targetId, unsigned) {
        reached.push_back(targetId);
        return VdWalk::Go::ON;
    }),
              0);
    EXPECT_EQ(out.take(), "Adapter 0: Virtual Drive 7 Does not Exist.\n");
    EXPECT_EQ(reached, (std::vector<unsigned>{1}));
}

// Each step reads its drive's information, then its allowed-operations word. Drive 1's
// information and drive 2's word cannot be read, each with its own status: every drive is
// reached, and the walk ends with drive 1's status and the last-error word its read left, not
// drive 2's, nor the word of the reads after it.
TEST(VdWalk, ADriveWhoseRecordFailsLeavesTheWalkGoingAndEndsItWithTheFirstFailure)
{
    struct Row {
        const char* what;
        int first;          // drive 1's fault (0: a failed ioctl)
        int second;         // drive 2's fault
        int ended;          // what end(0) gives
        uint32_t word;      // the last-error word end() sets again
    };
    const Row rows[] = {
        {"0x0C, then 0x03", 0x0C, 0x03, 0x0C, 0x0201000C},
        {"0x03, then 0x1A", 0x03, 0x1A, 0x03, 0x02010003},
        {"a failed ioctl, then 0x0C", 0, 0x0C, 0xFFFF, 0xFFFFFFFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const simhost::StateEdit reportsWords = [](sim::HostModel& m) {
            m.controllers.at(0).info.reportingFeatures = 0x40;
        };
        layouts::ModelHost sim(simhost::both(
            simhost::both(layouts::describe(threeMirrors()), reportsWords),
            simhost::both(simhost::withFault(faultOn(LD_INFO, r.first, 1)),
                          simhost::withFault(faultOn(ALLOWED_OPS, r.second, 2)))));
        ASSERT_NE(sim.manager, nullptr);
        TargetIds all({});
        VdWalk walk(sim.manager, 0, &all.list, true);
        ASSERT_EQ(walk.count(), 0);
        ASSERT_EQ(walk.list(), 0);
        std::vector<std::pair<unsigned, int>> read;   // target id, its read's status
        const int status = walk.forEach([&](uint8_t targetId, unsigned) {
            VdLookup lookup;
            if (walk.lookUp(targetId, &lookup) != 0)
                return VdWalk::Go::ON;
            uint8_t answer = 0;
            int readStatus = lookup.get()->isSnapshotEnabled(&answer);
            if (readStatus == 0)
                readStatus = lookup.get()->hasMirror(&answer);
            read.push_back({targetId, readStatus});
            if (readStatus != 0)
                walk.failed(readStatus);
            return VdWalk::Go::ON;
        });
        EXPECT_EQ(status, 0) << "the configuration was read: the walk ran to its end";
        EXPECT_EQ(read, (std::vector<std::pair<unsigned, int>>{{0, 0}, {1, r.ended}, {2, r.second}}));
        EXPECT_EQ(walk.firstFailure(), r.ended);
        PavError::setLastError(0);   // what a later read leaves
        EXPECT_EQ(walk.end(0), r.ended);
        EXPECT_EQ(PavError::takeLastError(), r.word);
    }
}

// A configuration that cannot be read stops a walk over named entries at its first entry, with
// that read's status after the line naming the list: no step runs, neither `drive` nor `absent`.
TEST(VdWalk, AFailedConfigurationReadStopsTheWalkWithItsStatus)
{
    struct Row {
        const char* what;
        int status;     // the fault's (0: a failed ioctl)
        int stopped;    // what forEach gives
    };
    const Row rows[] = {
        {"0x03", 0x03, 0x03},
        {"0x0C", 0x0C, 0x0C},
        {"0x1A", 0x1A, 0x1A},
        {"a failed ioctl", 0, 0xFFFF},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        layouts::ModelHost sim(
            simhost::both(layouts::describe(threeMirrors()), simhost::withFault(faultOn(CFG_READ, r.status))), false);
        ASSERT_NE(sim.manager, nullptr);
        TargetIds ids({0, 5});
        VdWalk walk(sim.manager, 0, &ids.list, false);
        unsigned steps = 0;
        testsupport::StreamCapture out;
        const int status = walk.forEach(
            [&](uint8_t, unsigned) {
                ++steps;
                return VdWalk::Go::ON;
            },
            [&](uint8_t, unsigned) {
                ++steps;
                return VdWalk::Go::ON;
            });
        EXPECT_EQ(out.take(), "Failed to get Virtual Drive list\n");
        EXPECT_EQ(status, r.stopped);
        EXPECT_EQ(steps, 0u);
    }
}

}  // namespace
