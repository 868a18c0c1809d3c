// The direct adds of a logical drive, from values rather than from a plan: on drives named by
// enclosure and slot, and over spans with the settings of an existing drive. The config-add
// buffers are compared byte for byte with buffers written out here from the record layouts
// (header, 288-byte array records, 256-byte logical-drive record with its span records).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RaidManager/EnclSlotId.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/VdAddRequests.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/ZprData.h"
#include "SpaceLayouts.h"
#include "Simulator/SimHost.h"
#include "Simulator/SimState.h"
#include "TestSupport.h"

using simhost::both;

namespace {

// Opcode that the tests count among the commands the simulated host received, to tell whether a
// config add went out.
const uint32_t CFG_ADD = 0x04020000;
// Unit of 0x100000 blocks used for array and span sizes in the layouts below.
const uint64_t M = 0x100000;

// ---- Expected buffers, laid out from the record layouts with their literal offsets. ----

struct DriveEntry {
    // One 8-byte drive slot in an array record: device id at byte 0, sequence at byte 2, firmware
    // state at byte 4.
    uint16_t deviceId, sequence, state;
};
// One 288-byte array record: size in blocks at byte 0, drive count in one byte at byte 8,
// reference at byte 10, drive slots from byte 32.
struct ArrayRec {
    uint64_t sizeBlocks;
    uint16_t ref;
    std::vector<DriveEntry> drives;
};
// One 24-byte span record inside the logical-drive record: start block, block count, then the
// reference of the array the span lies on.
struct SpanRec {
    uint64_t start, blocks;
    uint16_t ref;
};
// Fields of the 256-byte logical-drive record, each a single byte except the spans, which are
// written from byte 64 of the record.
struct LdRec {
    uint8_t targetId;
    uint8_t defaultCache, currentCache;
    uint8_t level, qualifier, strip, drivesPerSpan;
    uint8_t encryption, ssdCaching, piType;
    std::vector<SpanRec> spans;
};

// Writes `value` least significant byte first over `width` bytes. `b.at` throws on an offset past
// the end, so a wrong layout offset fails the test instead of writing outside the buffer.
void put(std::vector<uint8_t>& b, size_t at, uint64_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        b.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
}

// Lays out the whole expected config-add buffer: a 32-byte header, one 288-byte record per array
// in the given order, then the single logical-drive record. Every byte not written stays zero.
std::vector<uint8_t> expectedBuffer(const std::vector<ArrayRec>& arrays, const LdRec& ld)
{
    // For example, one array gives 32 + 288 + 256 = 576 bytes, and two arrays give 864.
    const size_t total = 32 + 288 * arrays.size() + 256;
    std::vector<uint8_t> b(total, 0);
    // Header: total size, array count, array record size, one logical drive, its record size, then
    // the two literal values the layout carries at bytes 12 and 14.
    put(b, 0, total, 4);
    put(b, 4, arrays.size(), 2);
    put(b, 6, 288, 2);
    put(b, 8, 1, 2);
    put(b, 10, 256, 2);
    put(b, 12, 0, 2);
    put(b, 14, 40, 2);
    for (size_t i = 0; i < arrays.size(); ++i) {
        const size_t a = 32 + 288 * i;
        put(b, a + 0, arrays[i].sizeBlocks, 8);
        // The drive count is written in a single byte even though it comes from a `size_t`. The
        // reference goes two bytes further on, at byte 10.
        put(b, a + 8, arrays[i].drives.size(), 1);
        put(b, a + 10, arrays[i].ref, 2);
        for (size_t d = 0; d < arrays[i].drives.size(); ++d) {
            // Drive slot d starts at byte 32 + 8·d of its array record, so slot 2 of the first
            // array is at buffer offset 32 + 32 + 16 = 80.
            put(b, a + 32 + 8 * d, arrays[i].drives[d].deviceId, 2);
            put(b, a + 32 + 8 * d + 2, arrays[i].drives[d].sequence, 2);
            put(b, a + 32 + 8 * d + 4, arrays[i].drives[d].state, 2);
        }
    }
    // The logical-drive record follows the last array record. With one array it starts at 320,
    // which is the literal offset the single-array tests read from.
    const size_t l = 32 + 288 * arrays.size();
    put(b, l + 0, ld.targetId, 1);
    put(b, l + 20, ld.defaultCache, 1);
    put(b, l + 23, ld.currentCache, 1);
    put(b, l + 32, ld.level, 1);
    put(b, l + 33, ld.qualifier, 1);
    put(b, l + 35, ld.strip, 1);
    put(b, l + 36, ld.drivesPerSpan, 1);
    put(b, l + 37, ld.spans.size(), 1);
    // Byte 38 of the record is always 3 in every expected buffer, whatever the request.
    put(b, l + 38, 3, 1);
    put(b, l + 42, ld.encryption, 1);
    put(b, l + 47, ld.ssdCaching, 1);
    put(b, l + 49, ld.piType, 1);
    for (size_t k = 0; k < ld.spans.size(); ++k) {
        // Span k occupies bytes 64 + 24·k to 64 + 24·k + 23 of the logical-drive record.
        put(b, l + 64 + 24 * k, ld.spans[k].start, 8);
        put(b, l + 64 + 24 * k + 8, ld.spans[k].blocks, 8);
        put(b, l + 64 + 24 * k + 16, ld.spans[k].ref, 2);
    }
    return b;
}

// Reads a little-endian value of `width` bytes. Bytes past the end count as zero, so reading an
// empty buffer (from a failed build) yields 0 rather than throwing, and the test's comparison
// reports the mismatch.
uint64_t at(const std::vector<uint8_t>& b, size_t offset, unsigned width)
{
    uint64_t value = 0;
    for (unsigned i = 0; i < width && offset + i < b.size(); ++i)
        value |= static_cast<uint64_t>(b[offset + i]) << (8 * i);
    return value;
}

// The simulator's view of controller 0, which is what the tests check after a send.
const sim::Controller& state(simhost::SimHostFixture& host) { return host.host().state().model().controllers.at(0); }

// Wraps a change to controller 0 as a state edit. The lambda keeps its own copy of `change`, so
// the edit does not depend on the caller's function object once built.
simhost::StateEdit onController(const std::function<void(sim::Controller&)>& change)
{
    return [change](sim::HostModel& m) { change(m.controllers.at(0)); };
}

// The config-add buffer a build (of status `built`) left pending, not sent.
std::vector<uint8_t> pending(ZprData* zpr, int built)
{
    // A non-zero status is recorded as a failure but the test goes on; an empty vector is returned
    // so the buffer comparison fails too instead of reading stale data.
    EXPECT_EQ(built, 0);
    uint32_t size = 0;
    const uint8_t* bytes = zpr->pendingAdd(&size);
    // Copies the pending bytes so that whole buffers compare with `std::vector` equality. A failed
    // build or a null pointer gives an empty vector.
    return built == 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// ---- The add on drives named by enclosure and slot. ----

struct OnDrives {
    // Declared before `zpr`, because `zpr` is initialised from `m.controller` and members are
    // initialised in declaration order.
    layouts::ModelHost m;
    ZprData* zpr = ZprData::instance(m.controller);
    // The list handed to the request. It holds raw pointers whose objects `owned` keeps alive for
    // the fixture's lifetime.
    ArrayList<EnclSlotId*> drives{8};
    std::vector<std::unique_ptr<EnclSlotId>> owned;
    VdOnDrivesRequest request;

    // One identifier per slot, all in `layouts::ENCLOSURE`. The tests' expectations show that
    // slots 0, 1, 2, … select device ids 8, 9, 10, ….
    OnDrives(const simhost::StateEdit& edit, const std::vector<uint8_t>& slots) : m(edit)
    {
        for (uint8_t slot : slots) {
            owned.emplace_back(new EnclSlotId(layouts::ENCLOSURE, slot));
            drives.add(owned.back().get());
        }
        // The request points at this fixture's own list, so a copy of the fixture would still
        // point back at the original's list.
        request.drives = &drives;
    }
    // The build leaves a new identifier in `request.vdId`. Deleting a null pointer does nothing
    // when none was set.
    ~OnDrives() { delete request.vdId; }

    // The buffer built for the request, not sent.
    std::vector<uint8_t> build() { return pending(zpr, zpr->buildVdOnDrives(&request)); }
};

}  // namespace

TEST(DirectConfigAdd, OnFreshDrivesANewArray)
{
    // Drive 9 is the smallest; drive 10's record has sequence number 7.
    OnDrives a(both(layouts::describe(layouts::emptyConfiguration()),
                    both(layouts::drive(9, [](sim::Drive& d) { d.coercedBlocks = 1000000123; }),
                         layouts::drive(10, [](sim::Drive& d) { d.sequence = 7; }))),
               {0, 1, 2});
    // `ZprData::instance` may yield null; the asserts stop the test before the request is
    // dereferenced.
    ASSERT_NE(a.zpr, nullptr);
    // Level 5 on three drives is expected as record level 5 with qualifier 3 and three drives a
    // span.
    a.request.raidLevel = 5;
    // An exponent of 7 means strips of 2^7 = 128 blocks, which sets the whole-strip rounding
    // below.
    a.request.stripExponent = 7;
    // Policies 1, 0, 0 with bad-battery 1 give the cache byte 0x7D, the same row as in
    // CachePolicyByteOfARequest. It appears as both default and current cache.
    a.request.readPolicy = 1;
    a.request.writePolicy = 0;
    a.request.ioPolicy = 0;
    a.request.badBatteryPolicy = 1;
    a.request.encryptionType = 1;
    a.request.piType = 2;
    // The start block is copied as is into the span record.
    a.request.startBlock = 0x1000;
    a.request.sizeBlocks = 2000000;
    // 2000000 / (3 - 1) = 1000000, whole strips of 128 blocks: 999936.
    EXPECT_EQ(a.build(), expectedBuffer({{1000000123, 0, {{8, 1, 0x18}, {9, 1, 0x18}, {10, 7, 0x18}}}},
                                        {0, 0x7D, 0x7D, 5, 3, 7, 3, 1, 0, 2, {{0x1000, 999936, 0}}}));
    // The build leaves an identifier in the request: target 0, the first free id, with sequence
    // 0xFFFF.
    ASSERT_NE(a.request.vdId, nullptr);
    EXPECT_EQ(a.request.vdId->getTargetId16(), 0);
    EXPECT_EQ(a.request.vdId->getSequenceNumber(), 0xFFFF);
}

TEST(DirectConfigAdd, OnDrivesOfAnExistingArray)
{
    // Arrays 0 (drives 8, 9) and 1 (drives 10, 11, of 2 M blocks), a RAID 1 on each; drive 11
    // rebuilding (firmware state 0x14).
    OnDrives a(both(space::layout(6, {{0, {8, 9}, 3 * M}, {1, {10, 11}, 2 * M}},
                                  {{0, 1, 2, {{0, 0, M}}}, {1, 1, 2, {{1, 0, M}}}}),
                    layouts::drive(11, [](sim::Drive& d) { d.state = 0x14; })),
               {2, 3});
    // Slots 2 and 3 are drives 10 and 11, the whole of array 1, so the buffer carries that array
    // record (reference 1, 2 M blocks) rather than a new one.
    ASSERT_NE(a.zpr, nullptr);
    a.request.raidLevel = 1;
    a.request.stripExponent = 7;
    // Policies 2, 1, 1 give the cache byte 0x00, as in the policy table below.
    a.request.readPolicy = 2;
    a.request.writePolicy = 1;
    a.request.ioPolicy = 1;
    // RAID 1 on two drives keeps the size: M × 2 / 2 = M, already a whole number of 128-block
    // strips. The span starts at M, past the existing RAID 1 on array 1.
    a.request.startBlock = M;
    a.request.sizeBlocks = M;
    // The array as the controller has it, each drive with its own state; target ids 0 and 1 are
    // taken.
    EXPECT_EQ(a.build(), expectedBuffer({{2 * M, 1, {{10, 1, 0x18}, {11, 1, 0x14}}}},
                                        {2, 0x00, 0x00, 1, 0, 7, 2, 0, 0, 0, {{M, M, 1}}}));
    // Target ids 0 and 1 belong to the two existing logical drives, so 2 is the first free one.
    EXPECT_EQ(a.request.vdId->getTargetId16(), 2);
}

// A delete leaves the references apart from the positions: the logical drive goes on the array
// of its drives by that array's reference, and a new array takes a reference no array has.
TEST(DirectConfigAdd, ArrayReferencesAfterAGap)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> slots;
        uint16_t ref;
    } cases[] = {
        {"drives of the second array, reference 5", {2, 3}, 5},
        {"fresh drives: past reference 5", {4, 5}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Arrays sit at positions 0 and 1 but carry references 0 and 5.
        OnDrives a(space::layout(6, {{0, {8, 9}, 3 * M}, {5, {10, 11}, 3 * M}},
                                 {{0, 1, 2, {{0, 0, M}}}, {1, 1, 2, {{5, 0, M}}}}),
                   c.slots);
        a.request.raidLevel = 0;
        a.request.sizeBlocks = M;
        const std::vector<uint8_t> buffer = a.build();
        // Offset 42 is the reference of the only array record. Offset 400 is span 0's reference in
        // the logical-drive record at 320. The two must agree.
        EXPECT_EQ(at(buffer, 32 + 10, 2), c.ref);
        EXPECT_EQ(at(buffer, 320 + 64 + 16, 2), c.ref);
    }
}

TEST(DirectConfigAdd, OnDrivesBlockCountPerLevel)
{
    struct Case {
        uint8_t level;
        std::vector<uint8_t> slots;
        uint8_t recordLevel, qualifier;
        uint64_t blocks;
    } cases[] = {
        // 1000003 blocks asked for, strips of 16 blocks.
        {0, {0, 1, 2, 3}, 0, 0, 250000},    // 1000003 / 4 = 250000
        {1, {0, 1}, 1, 0, 1000000},         // 2000006 / 2 = 1000003, whole strips 1000000
        {1, {0, 1, 2}, 17, 0, 666656},      // 2000006 / 3 = 666668, whole strips 666656
        {5, {0, 1, 2}, 5, 3, 500000},       // 1000003 / 2 = 500001, whole strips 500000
        {6, {0, 1, 2, 3}, 6, 3, 500000},    // 1000003 / 2 = 500001, whole strips 500000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " on " + std::to_string(c.slots.size()) + " drives");
        // No arrays exist, so each case adds one new array record and the logical-drive record
        // sits at 320.
        OnDrives a(layouts::describe(layouts::emptyConfiguration()), c.slots);
        a.request.raidLevel = c.level;
        // Strips of 2^4 = 16 blocks.
        a.request.stripExponent = 4;
        a.request.sizeBlocks = 1000003;
        const std::vector<uint8_t> buffer = a.build();
        EXPECT_EQ(at(buffer, 320 + 32, 1), c.recordLevel);
        EXPECT_EQ(at(buffer, 320 + 33, 1), c.qualifier);
        EXPECT_EQ(at(buffer, 320 + 36, 1), c.slots.size());
        // Span 0's block count. RAID 0 divides by the drive count, RAID 1 multiplies by 2 and then
        // divides by it, RAID 5 divides by one drive less, and RAID 6 by two drives less. All are
        // then cut to whole strips, as the table rows show.
        EXPECT_EQ(at(buffer, 320 + 64 + 8, 8), c.blocks);
    }
}

TEST(DirectConfigAdd, OnDrivesRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        uint8_t level;
        std::vector<uint8_t> slots;
    } cases[] = {
        {"no drive in slot 6 (four drives)", 0, {0, 6}},
        {"level 17 is no level of a request", 17, {0, 1, 2}},
        {"level 2", 2, {0, 1}},
        {"a spanned level code", 32, {0, 1}},
        {"level 5 needs two drives", 5, {0}},
        {"level 6 needs three drives", 6, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnDrives a(layouts::describe(layouts::emptyConfiguration()), c.slots);
        a.request.raidLevel = c.level;
        a.request.sizeBlocks = M;
        // Clearing first makes the CFG_ADD count cover only this refused call.
        a.m.host.clearCommands();
        testsupport::StreamCapture out;
        EXPECT_EQ(a.m.manager->addVdOnDrives(&a.request), -1);
        // The refusal prints nothing, unlike the span refusal further down, which prints a
        // message.
        EXPECT_EQ(out.take(), "");
        EXPECT_EQ(a.m.host.count(CFG_ADD), 0u);
        EXPECT_TRUE(state(a.m.host).lds.empty());
        // Preset to 1 so the check that `pendingAdd` resets it to 0 means something.
        uint32_t size = 1;
        EXPECT_EQ(a.zpr->pendingAdd(&size), nullptr);
        EXPECT_EQ(size, 0u);
    }
}

TEST(DirectConfigAdd, OnDrivesSentWithoutTheOsStep)
{
    OnDrives a(layouts::describe(layouts::emptyConfiguration()), {0, 1});
    a.request.raidLevel = 1;
    a.request.stripExponent = 7;
    a.request.sizeBlocks = M;
    a.request.startBlock = 0;
    a.m.host.clearCommands();
    // `addVdOnDrives` builds and sends in one call, unlike `buildVdOnDrives`, which only leaves
    // the buffer pending.
    ASSERT_EQ(a.m.manager->addVdOnDrives(&a.request), 0);
    const std::vector<uint32_t> sent = a.m.host.opcodes();
    ASSERT_FALSE(sent.empty());
    // The add is the last command sent. `opcodes` lists the commands in order, so a later step
    // would show after it.
    EXPECT_EQ(sent.back(), CFG_ADD) << "nothing follows the add";
    EXPECT_EQ(a.m.host.count(CFG_ADD), 1u);
    const sim::Controller& after = state(a.m.host);
    ASSERT_EQ(after.lds.size(), 1u);
    EXPECT_EQ(after.lds[0].targetId, 0);
    EXPECT_EQ(after.lds[0].raidLevel, 1);
    ASSERT_EQ(after.arrays.size(), 1u);
    // Slots 0 and 1 became drives 8 and 9 in the simulator's new array.
    EXPECT_EQ(after.arrays[0].drives, (std::vector<uint16_t>{8, 9}));
    uint32_t size = 1;
    EXPECT_EQ(a.zpr->pendingAdd(&size), nullptr) << "the buffer is freed after the send";
}

TEST(DirectConfigAdd, TargetIdSkipsIdsInUseAndReservedOnes)
{
    struct Case {
        const char* what;
        bool snapshots;
        std::vector<uint8_t> reserved;
        uint8_t limit;
        bool listFails;
        int status;
        int targetId;
    } cases[] = {
        {"ids 0 and 1 in use", false, {2, 3}, 64, false, 0, 2},
        {"reserved ids count only with snapshots", true, {2, 3}, 64, false, 0, 4},
        {"the limit of logical drives", false, {}, 2, false, 0, -1},
        {"an unreadable reserved-id list chooses no id: its status", true, {2, 3}, 64, true, 0x0C, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Array 0 holds two logical drives, targets 0 and 1. The edit runs while the fixture's
        // host is built, so its reference to `c` is still valid.
        OnDrives a(both(space::layout(6, {{0, {8, 9}, 3 * M}}, {{0, 1, 2, {{0, 0, M}}}, {1, 1, 2, {{0, M, M}}}}),
                        onController([&c](sim::Controller& ctl) {
                            // The case's snapshots flag sets feature bit 0x40. Only with it set do
                            // the reserved ids {2, 3} push the choice from 2 to 4.
                            ctl.info.storageFeatures = c.snapshots ? 0x40 : 0;
                            ctl.reservedTargetIds = c.reserved;
                            // With a limit of 2 and two logical drives already present, no id is
                            // free: status 0 with id -1.
                            ctl.info.maxVirtualDrives = c.limit;
                        })),
                   {2, 3});
        if (c.listFails)
            a.m.host.change(simhost::withStatusFault(0x03010100, 0x0C));
        // Preset to 77 to show when the call writes no id.
        int targetId = 77;
        EXPECT_EQ(a.zpr->findFreeTargetId(&targetId), c.status);
        EXPECT_EQ(targetId, c.targetId);
    }
}

TEST(DirectConfigAdd, CachePolicyByteOfARequest)
{
    struct Case {
        uint8_t read, write, io, badBattery;
        uint8_t policy;
    } cases[] = {
        {0, 0, 0, 0, 0x65},   // read-ahead, write-back, cached I/O
        {1, 0, 0, 1, 0x7D},   // adaptive read-ahead too, write-back with a bad battery
        {2, 1, 1, 0, 0x00},
        {1, 3, 1, 1, 0x1C},   // only write value 0 is write-back
        {3, 0, 2, 2, 0x01},   // values without a meaning set nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.read) + " " + std::to_string(c.write) + " " + std::to_string(c.io) + " " +
                     std::to_string(c.badBattery));
        // `cachePolicyFromRequest` is called statically on a bare request, with no controller.
        VdOnDrivesRequest request;
        request.readPolicy = c.read;
        request.writePolicy = c.write;
        request.ioPolicy = c.io;
        request.badBatteryPolicy = c.badBattery;
        // Read 0 and 1 both give 0x64 between them, and write 0 alone adds 0x01, going by rows 1,
        // 3 and 4. Out-of-range values set no bits, as the last row shows.
        EXPECT_EQ(ZprData::cachePolicyFromRequest(request), c.policy);
    }
}

// ---- The add over spans, with the settings of an existing logical drive. ----

namespace {

// Array 0 of drives 8 and 9 holds the model: target id 0 at `level`, strips of 64 blocks,
// cache policies 0x0D and 0x05, encryption 1. Drives 10 to 15 are free; drive 12 is the smallest.
struct OnSpans {
    layouts::ModelHost m;
    ZprData* zpr = ZprData::instance(m.controller);
    VirtualDisk* model = nullptr;
    ArrayList<ArrayList<PhysicalDevice*>*> spans{8};
    std::vector<std::unique_ptr<ArrayList<PhysicalDevice*>>> owned;
    VdOnSpansRequest request;

    OnSpans(uint8_t level, const std::vector<std::vector<uint16_t>>& drives)
        : m(both(both(space::layout(8, {{0, {8, 9}, 3 * M}}, {{0, level, 2, {{0, 0, M}}}}),
                      layouts::drive(12, [](sim::Drive& d) { d.coercedBlocks = 1000000077; })),
                 onController([](sim::Controller& c) {
                     // Exponent 6 means 64-block strips, which gives SMALLEST_WHOLE. The model's
                     // cache bytes and encryption reappear unchanged in the new record.
                     c.lds.at(0).stripExponent = 6;
                     c.lds.at(0).defaultCachePolicy = 0x0D;
                     c.lds.at(0).currentCachePolicy = 0x05;
                     c.lds.at(0).encryption = 1;
                 })))
    {
        ArrayList<VirtualDisk*>* vds = nullptr;
        // The model is the first logical drive the manager lists. It stays null if listing fails,
        // and the tests assert on that before use.
        if (m.manager != nullptr && m.manager->getVds(&vds) == 0 && vds != nullptr && vds->count() > 0)
            model = vds->get(0);
        for (const std::vector<uint16_t>& span : drives) {
            owned.emplace_back(new ArrayList<PhysicalDevice*>(8));
            // Each span's drives are looked up by device id; the outer list keeps the span order,
            // which becomes the span-record order.
            for (uint16_t id : span)
                owned.back()->add(layouts::pdById(m.manager, id));
            spans.add(owned.back().get());
        }
    }

    // The model supplies level, strip, cache and encryption; the request supplies size, SSD
    // caching and PI type.
    std::vector<uint8_t> build() { return pending(zpr, zpr->buildVdOnSpans(model, &spans, &request)); }
};

// 1000000077 in whole strips of 64 blocks.
const uint64_t SMALLEST_WHOLE = 1000000064;

}  // namespace

TEST(DirectConfigAdd, TwoSpansWholeDrives)
{
    // Array 0 already exists, so the two new arrays get references 1 and 2, and the new logical
    // drive takes target 1.
    OnSpans a(1, {{10, 11}, {12, 13}});
    ASSERT_NE(a.model, nullptr);
    a.request.piType = 3;
    a.request.ssdCaching = 0;
    // No size asked for: every span is the whole of the new arrays.
    EXPECT_EQ(a.build(),
              expectedBuffer({{SMALLEST_WHOLE, 1, {{10, 1, 0x18}, {11, 1, 0x18}}},
                              {SMALLEST_WHOLE, 2, {{12, 1, 0x18}, {13, 1, 0x18}}}},
                             {1, 0x0D, 0x05, 1, 0, 6, 2, 1, 0, 3, {{0, SMALLEST_WHOLE, 1}, {0, SMALLEST_WHOLE, 2}}}));
    VdIdZpr* id = dynamic_cast<VdIdZpr*>(a.model->getId());
    ASSERT_NE(id, nullptr);
    // The build rewrites the model's own identifier with the new target id.
    EXPECT_EQ(id->getTargetId16(), 1) << "the model's identifier takes the new target id";
}

TEST(DirectConfigAdd, ThreeSpansOfAGivenSize)
{
    OnSpans a(1, {{10, 11}, {12, 13}, {14, 15}});
    ASSERT_NE(a.model, nullptr);
    a.request.ssdCaching = 1;
    // A request below the maximum is split evenly over the spans, as the level table below also
    // shows.
    a.request.requestedBlocks = 3000000;
    a.request.maximumBlocks = 3000001;
    // 3000000 / 3 spans = 1000000, × 2 / 2 drives.
    EXPECT_EQ(a.build(), expectedBuffer({{SMALLEST_WHOLE, 1, {{10, 1, 0x18}, {11, 1, 0x18}}},
                                         {SMALLEST_WHOLE, 2, {{12, 1, 0x18}, {13, 1, 0x18}}},
                                         {SMALLEST_WHOLE, 3, {{14, 1, 0x18}, {15, 1, 0x18}}}},
                                        {1, 0x0D, 0x05, 1, 0, 6, 2, 1, 1, 0,
                                         {{0, 1000000, 1}, {0, 1000000, 2}, {0, 1000000, 3}}}));
}

TEST(DirectConfigAdd, SpansBlockCountPerLevel)
{
    struct Case {
        const char* what;
        uint8_t modelLevel;
        std::vector<std::vector<uint16_t>> spans;
        uint64_t requested, maximum;
        uint8_t recordLevel, qualifier;
        uint64_t blocks;
    } cases[] = {
        // 6000000 blocks over two spans: 3000000 a span.
        {"mirror of three drives a span", 1, {{10, 11, 12}, {13, 14, 15}}, 6000000, 7000000, 17, 0, 2000000},
        {"mirror of two drives a span", 1, {{10, 11}, {12, 13}}, 6000000, 7000000, 1, 0, 3000000},
        {"multi-drive mirror model", 17, {{10, 11, 12}, {13, 14, 15}}, 6000000, 7000000, 17, 0, 2000000},
        {"RAID 5", 5, {{10, 11, 12}, {13, 14, 15}}, 6000000, 7000000, 5, 3, 1500000},
        {"RAID 6", 6, {{10, 11, 12}, {13, 14, 15}}, 6000000, 7000000, 6, 3, 3000000},
        {"the maximum asked for: whole spans", 5, {{10, 11, 12}, {13, 14, 15}}, 7000000, 7000000, 5, 3,
         SMALLEST_WHOLE},
        {"RAID 0 without a size: whole spans", 0, {{10, 11}, {12, 13}}, 0, 7000000, 0, 0, SMALLEST_WHOLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnSpans a(c.modelLevel, c.spans);
        ASSERT_NE(a.model, nullptr);
        a.request.requestedBlocks = c.requested;
        a.request.maximumBlocks = c.maximum;
        const std::vector<uint8_t> buffer = a.build();
        // Every case has two spans, each on a new array record, so the logical-drive record starts
        // at 32 + 576 = 608.
        const size_t ld = 32 + 288 * 2;
        EXPECT_EQ(at(buffer, ld + 32, 1), c.recordLevel);
        EXPECT_EQ(at(buffer, ld + 33, 1), c.qualifier);
        EXPECT_EQ(at(buffer, ld + 36, 1), c.spans[0].size());
        EXPECT_EQ(at(buffer, ld + 37, 1), 2u);
        EXPECT_EQ(at(buffer, ld + 64 + 8, 8), c.blocks);
        // Span 1's record is 24 bytes after span 0's; both spans get the same count.
        EXPECT_EQ(at(buffer, ld + 64 + 24 + 8, 8), c.blocks);
    }
}

TEST(DirectConfigAdd, SpansOfALevelThatCannotSpan)
{
    OnSpans a(0, {{10, 11}, {12, 13}});
    ASSERT_NE(a.model, nullptr);
    a.request.requestedBlocks = 1000000;
    a.request.maximumBlocks = 2000000;
    a.m.host.clearCommands();
    testsupport::StreamCapture out;
    // The refusal comes before any command: no CFG_ADD is sent, and the controller keeps its one
    // logical drive.
    EXPECT_EQ(a.m.manager->addVdOnSpans(a.model, &a.spans, &a.request), -1);
    EXPECT_EQ(out.take(), "\nRaid level not of span type\n");
    EXPECT_EQ(a.m.host.count(CFG_ADD), 0u);
    EXPECT_EQ(state(a.m.host).lds.size(), 1u);
}

TEST(DirectConfigAdd, SpansSentWithoutTheOsStep)
{
    OnSpans a(1, {{10, 11}, {12, 13}});
    ASSERT_NE(a.model, nullptr);
    a.m.host.clearCommands();
    // A default request asks no size, so the spans are whole; the add is the last command sent.
    ASSERT_EQ(a.m.manager->addVdOnSpans(a.model, &a.spans, &a.request), 0);
    const std::vector<uint32_t> sent = a.m.host.opcodes();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), CFG_ADD);
    EXPECT_EQ(a.m.host.count(CFG_ADD), 1u);
    const sim::Controller& after = state(a.m.host);
    ASSERT_EQ(after.lds.size(), 2u);
    EXPECT_EQ(after.lds[1].targetId, 1);
    ASSERT_EQ(after.lds[1].spans.size(), 2u);
    // The simulator placed the spans on the two new arrays, at positions 1 and 2 after the
    // existing array 0.
    EXPECT_EQ(after.lds[1].spans[0].array, 1);
    EXPECT_EQ(after.lds[1].spans[1].array, 2);
    ASSERT_EQ(after.arrays.size(), 3u);
}
