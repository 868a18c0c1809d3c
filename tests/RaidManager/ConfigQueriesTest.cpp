// The questions the configuration commands ask the RAID manager of a simulated host before a
// change: unconfigured drives by size, room for another virtual drive, drives that can serve
// or replace, and the span lists a command names.
#include <gtest/gtest.h>

#include <vector>

#include "System/PavError.h"
#include "RaidManager/Array.h"
#include "RaidManager/DiskGroup.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RmStatus.h"
#include "SpaceLayouts.h"

using simhost::both;

namespace {

// Block unit for the sizes and offsets passed to the space layouts.
const uint64_t M = 0x100000;

// Sets field values of drives by device id.
simhost::StateEdit drives(const std::vector<uint16_t>& ids, const std::function<void(sim::Drive&)>& change)
{
    // Applies the change to every drive whose id is listed; ids the model does not have are
    // ignored.
    return [ids, change](sim::HostModel& m) {
        for (sim::Drive& d : m.controllers.at(0).drives)
            for (uint16_t id : ids)
                if (d.deviceId == id)
                    change(d);
    };
}

// Span lists of drives by device id, from the manager (the lists are the test's).
struct SpanDrives {
    ArrayList<ArrayList<PhysicalDevice*>*> spans{4};
    // The inner lists allocated by the constructor, deleted by the destructor; spans holds only
    // pointers to them.
    std::vector<ArrayList<PhysicalDevice*>*> owned;

    SpanDrives(RaidManager* manager, const std::vector<std::vector<uint16_t>>& ids)
    {
        for (const auto& span : ids) {
            owned.push_back(new ArrayList<PhysicalDevice*>(4));
            for (uint16_t id : span)
                owned.back()->add(layouts::pdById(manager, id));
            spans.add(owned.back());
        }
    }
    ~SpanDrives()
    {
        for (auto* l : owned)
            delete l;
    }
};

}  // namespace

TEST(ConfigQueries, UnconfiguredDrivesSmallestFirst)
{
    // Drive 11 is the only member, so drives 8, 9 and 10 are unconfigured with sizes 300, 100 and
    // 200 blocks, and only drive 10 is made SATA here.
    layouts::ModelHost m(both(layouts::describe(layouts::Layout{4, {{0, {11}}}, {{0, 0, {0}}}, {}}),
                              both(drives({8}, [](sim::Drive& d) { d.coercedBlocks = 300; }),
                                   both(drives({9}, [](sim::Drive& d) { d.coercedBlocks = 100; }),
                                        drives({10}, [](sim::Drive& d) {
                                            d.coercedBlocks = 200;
                                            d.interface = "SATA";
                                        })))));
    ArrayList<PhysicalDevice*>* list = nullptr;
    ASSERT_EQ(m.manager->getUnconfiguredGoodPdsBySize(0, &list), 0);
    // Sorted by size: 100 (drive 9), 200 (drive 10), 300 (drive 8).
    EXPECT_EQ(layouts::deviceIds(list), (std::vector<uint16_t>{9, 10, 8}));
    // The caller owns the returned list and deletes it after each call.
    delete list;
    ASSERT_EQ(m.manager->getUnconfiguredGoodPdsBySize(1, &list), 0);
    // With 1 only drive 10 remains, the one drive this edit makes SATA.
    EXPECT_EQ(layouts::deviceIds(list), (std::vector<uint16_t>{10}));
    delete list;
}

TEST(ConfigQueries, NoUnconfiguredDriveIsAnAnswerNotAStatus)
{
    // Both drives are members, so no unconfigured drive remains.
    layouts::ModelHost m(layouts::describe(layouts::Layout{2, {{0, {8, 9}}}, {{0, 1, {0}}}, {}}));
    ArrayList<PhysicalDevice*>* list = nullptr;
    ASSERT_EQ(m.manager->getUnconfiguredGoodPdsBySize(0, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 0u) << "none: an empty list";
    delete list;
    VdRoom room;
    // Preset to 9 to prove the call overwrites it.
    room.possible = 9;
    EXPECT_EQ(m.manager->canCreateVdOnFreshPds(&room), 0);
    EXPECT_EQ(room.possible, 0);
    EXPECT_EQ(room.why, RmStatus::NOT_POSSIBLE);
    // Each reason maps to a process exit code: 11 here, 26 for NO_ROOM below.
    EXPECT_EQ(exitCodeOf(room.why), 11);
}

TEST(ConfigQueries, FreshDrivesAtTheVirtualDriveMaximum)
{
    layouts::ModelHost m(both(layouts::describe(layouts::raid1Raid5WithSpares()),
                              [](sim::HostModel& h) { h.controllers.at(0).info.maxVirtualDrives = 2; }));
    VdRoom full;
    EXPECT_EQ(m.manager->canCreateVdOnFreshPds(&full), 0);
    EXPECT_EQ(full.possible, 0);
    EXPECT_EQ(full.why, RmStatus::NO_ROOM);
    EXPECT_EQ(exitCodeOf(full.why), 26);
    EXPECT_EQ(full.nonPi, 0);

    // Without the lowered limit, the unconfigured drive 15 is enough for one more drive.
    layouts::ModelHost room(layouts::describe(layouts::raid1Raid5WithSpares()));
    VdRoom answer;
    EXPECT_EQ(room.manager->canCreateVdOnFreshPds(&answer), 0);
    EXPECT_EQ(answer.possible, 1);
    EXPECT_EQ(answer.why, RmStatus::NONE);
}

TEST(ConfigQueries, FreeSpaceOfADiskGroup)
{
    struct Case {
        const char* what;
        simhost::StateEdit change;
        RmStatus why;
        uint8_t possible;
        bool maxInLastError;   // the firmware's status for the maximum kept for the entry point
    } cases[] = {
        {"room after the drive", [](sim::HostModel&) {}, RmStatus::NONE, 1, false},
        {"a member rebuilds", drives({9}, [](sim::Drive& d) { d.state = 0x14; }), RmStatus::DRIVE_REBUILDING, 0,
         false},
        {"the array holds its maximum", [](sim::HostModel& h) { h.controllers.at(0).info.maxVdsPerArray = 1; },
         RmStatus::NO_ROOM, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row uses the same space layout; only the edit applied after it differs.
        layouts::ModelHost m(both(space::layout(2, {{0, {8, 9}, 4 * M}}, {{0, 1, 2, {{0, 0, M}}}}), c.change));
        ArrayList<DiskGroup*>* groups = nullptr;
        ASSERT_EQ(m.manager->getDiskGroups(&groups), 0);
        // Takes any earlier error, so the check below sees only what canCreateVdOnFreeSpace
        // leaves.
        PavError::takeLastError();
        VdRoom room;
        EXPECT_EQ(m.manager->canCreateVdOnFreeSpace(groups->get(0), &room), 0);
        EXPECT_EQ(room.why, c.why);
        EXPECT_EQ(room.possible, c.possible);
        // That value is left as the last error only in the row where the array already holds its
        // maximum.
        EXPECT_EQ(PavError::takeLastError() == 0x0201001Au, c.maxInLastError);
    }
}

TEST(ConfigQueries, AFullArrayHasNoFreeSpace)
{
    // The array's size and its one drive's span are both M blocks, leaving no free space.
    layouts::ModelHost m(space::layout(2, {{0, {8, 9}, M}}, {{0, 1, 2, {{0, 0, M}}}}));
    ArrayList<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(m.manager->getDiskGroups(&groups), 0);
    VdRoom room;
    EXPECT_EQ(m.manager->canCreateVdOnFreeSpace(groups->get(0), &room), 0);
    EXPECT_EQ(room.why, RmStatus::NO_ROOM);
    EXPECT_EQ(room.possible, 0);
}

TEST(ConfigQueries, DrivesServingAnArray)
{
    // Array 0 is a RAID 1, array 1 a RAID 0; drive 12 is unconfigured and as large as the rest.
    layouts::ModelHost m(space::layout(5, {{0, {8, 9}, 0}, {1, {10, 11}, 0}},
                                       {{0, 1, 2, {{0, 0, M}}}, {1, 0, 2, {{1, 0, M}}}}));
    PhysicalDevice* fresh = layouts::pdById(m.manager, 12);
    // Preset so that an unchanged answer would show.
    uint8_t answer = 9;
    ASSERT_EQ(m.manager->isPdUsableForArray(fresh, space::arrayByRef(m.manager, 0), &answer), 0);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(m.manager->isPdUsableForArray(fresh, space::arrayByRef(m.manager, 1), &answer), 0);
    // The same fresh drive serves the RAID 1 array but not the RAID 0 one.
    EXPECT_EQ(answer, 0);
    // An online member is no unconfigured drive.
    ASSERT_EQ(m.manager->isPdUsableForArray(layouts::pdById(m.manager, 10), space::arrayByRef(m.manager, 0), &answer),
              0);
    EXPECT_EQ(answer, 0);
}

TEST(ConfigQueries, ReplacingAnOnlineDriveNeedsAsManyBlocks)
{
    // The size the test takes for member drive 8; the rows set drive 10 one block below it and
    // equal to it.
    const uint64_t size = 1952448512ull;
    struct Case {
        const char* what;
        uint64_t candidateBlocks;
        uint8_t answer;
    } cases[] = {
        {"one block smaller", size - 1, 0},
        {"as large", size, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layouts::ModelHost m(both(layouts::describe(layouts::Layout{3, {{0, {8, 9}}}, {{0, 1, {0}}}, {}}),
                                  drives({10}, [&c](sim::Drive& d) { d.coercedBlocks = c.candidateBlocks; })));
        uint8_t answer = 9;
        EXPECT_EQ(m.manager->canReplacePd(layouts::pdById(m.manager, 8), layouts::pdById(m.manager, 10), &answer), 0);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(ConfigQueries, SpanListsOfFreshDrivesOrOfOneDiskGroup)
{
    // Two RAID 10 drives one after the other over arrays 0 and 1; drives 12 and 13 unconfigured.
    layouts::ModelHost m(space::layout(6, {{0, {8, 9}, 4 * M}, {1, {10, 11}, 4 * M}},
                                       {{0, 1, 2, {{0, 0, M}, {1, 0, M}}}, {1, 1, 2, {{0, M, M}, {1, M, M}}}}));
    struct Case {
        const char* what;
        std::vector<std::vector<uint16_t>> spans;
        int code;
    } cases[] = {
        {"spans of 2 and 3 drives", {{12, 13}, {8, 9, 10}}, 3},
        {"unconfigured and online drives", {{12, 8}}, 1},
        {"a span that is not its array", {{8, 10}, {9, 11}}, 5},
        {"one of the group's two arrays", {{8, 9}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The verdict's numeric value is compared with each row's code; every invalid list also
        // leaves the group null.
        SpanDrives spans(m.manager, c.spans);
        SpanCheckAnswer answer;
        EXPECT_EQ(m.manager->validateSpanDrives(&spans.spans, &answer), 0);
        EXPECT_EQ(static_cast<int>(answer.verdict), c.code);
        EXPECT_EQ(answer.group, nullptr);
    }
    {
        SpanDrives fresh(m.manager, {{12, 13}});
        SpanCheckAnswer answer;
        // Fresh drives give a valid verdict but no disk group.
        EXPECT_EQ(m.manager->validateSpanDrives(&fresh.spans, &answer), 0);
        EXPECT_EQ(answer.verdict, RmSpanCheck::SPANS_VALID);
        EXPECT_EQ(answer.group, nullptr);
    }
    // The drive order within a span does not matter: drives 9 and 8 still match array 0, and the
    // answer names the first disk group.
    SpanDrives group(m.manager, {{9, 8}, {10, 11}});
    SpanCheckAnswer answer;
    ASSERT_EQ(m.manager->validateSpanDrives(&group.spans, &answer), 0);
    EXPECT_EQ(answer.verdict, RmSpanCheck::SPANS_VALID);
    ArrayList<DiskGroup*>* groups = nullptr;
    ASSERT_EQ(m.manager->getDiskGroups(&groups), 0);
    EXPECT_EQ(answer.group, groups->get(0));
    SpanCheckAnswer none;
    // A null span list still returns status 0, with SPANS_MISSING as the verdict.
    EXPECT_EQ(m.manager->validateSpanDrives(nullptr, &none), 0);
    EXPECT_EQ(none.verdict, RmSpanCheck::SPANS_MISSING);
}
