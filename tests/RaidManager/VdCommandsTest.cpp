// The virtual-drive commands over simulated hosts: what each sends (read from the command log),
// the allowed-operations word and its three test forms, long operations whose progress is read
// after the simulated clock moved, reconstruction requests, mirror views, association lists
// and the one-block read.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/Records/Config/ZprConfigBuffer.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdIdList.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"
#include "SimHostFixture.h"
#include "Simulator/SimHost.h"
#include "Simulator/SimModel.h"
#include "Simulator/SimState.h"

namespace {

// Opcode of the allowed-operations read; the tests count it in the command log to see whether a
// query went to the firmware.
const uint32_t LD_GET_ALLOWED_OPS = 0x030b0000;
const uint32_t LD_RECONSTRUCT_START = 0x03070100;
const uint32_t LD_MIRROR_VIEW = 0x03110200;
// Set in the adapter's reportingFeatures only when withMirror(true) is used; with it clear,
// AdapterWithoutAllowedOperationsWordSendsNoRead expects no read of the word at all.
const uint32_t REPORTING_FEATURES_ALLOWED_OPS = 0x40;

// Logical drive 5 (sequence 3): a RAID 1 of drives 8 and 9 on array 0; drive 10 unconfigured,
// drive 11 a global hot spare, drive 12 one dedicated to array 0.
simhost::StateEdit withMirror(bool allowedOpsReported = false)
{
    // The flag is captured by value so the edit can run later, when the fixture builds or changes
    // its state.
    return [allowedOpsReported](sim::HostModel& model) {
        sim::Controller& c = model.controllers.at(0);
        c.info.reportingFeatures = allowedOpsReported ? REPORTING_FEATURES_ALLOWED_OPS : 0;
        // Replaces the model's drives so ids 8 to 12 are the only ones; each gets sequence id +
        // 100 and slot id - 8, so drive 10 has sequence 110 and slot 2.
        c.drives.clear();
        for (uint16_t id : {8, 9, 10, 11, 12}) {
            sim::Drive d;
            d.deviceId = id;
            d.sequence = static_cast<uint16_t>(id + 100);
            d.slot = static_cast<uint8_t>(id - 8);
            // Drives 8 and 9 are online members, 10 is unconfigured good, and 11 and 12 take the
            // raw state 0x02 alongside their entries in c.spares below.
            d.state = id < 10 ? sim::PD_STATE_ONLINE : (id == 10 ? sim::PD_STATE_UNCONFIGURED_GOOD : 0x02);
            c.drives.push_back(d);
        }
        sim::Array a;
        a.ref = 0;
        a.drives = {8, 9};
        // One array, ref 0, holding the two mirror members; the dedicated spare below names it by
        // that ref.
        c.arrays = {a};
        sim::LogicalDrive ld;
        // Target 5 and sequence 3 match Ld's defaults, and they make up the first mailbox word of
        // most expected commands: sequence in the high half, target in the low, giving 0x00030005.
        ld.targetId = 5;
        ld.sequence = 3;
        ld.raidLevel = 1;
        ld.drivesPerSpan = 2;
        ld.drives = {8, 9};
        // One default span, so the model's LD has a span for the simulator to use.
        ld.spans = {sim::Span()};
        c.lds = {ld};
        sim::Spare global;
        global.deviceId = 11;
        sim::Spare dedicated;
        dedicated.deviceId = 12;
        // Only the dedicated spare lists arrays; the global one has none, and the mirror view
        // counts both as its two spares.
        dedicated.dedicated = true;
        dedicated.arrays = {0};
        c.spares = {global, dedicated};
    };
}

simhost::StateEdit withAllowedWord(uint32_t word)
{
    // lds.at(0) throws if no LD exists, so this edit relies on withMirror having put LD 5 in place
    // first.
    return [word](sim::HostModel& model) { model.controllers.at(0).lds.at(0).allowedOperations = word; };
}

// A VirtualDisk for one target and sequence on the simulated host's first controller; only vd is
// deleted here.
struct Ld {
    // Declared before vd, so the controllers are still alive when the destructor body deletes vd.
    simhost::SimControllers controllers;
    VirtualDisk* vd = nullptr;

    // Defaults match withMirror's LD; Ld(5, 2) gives a drive whose sequence no longer matches the
    // host's.
    explicit Ld(uint8_t targetId = 5, uint16_t sequence = 3)
    {
        Controller* controller = controllers.controller(0);
        EXPECT_NE(controller, nullptr);
        vd = new VirtualDisk(new VdDataZpr(controller, new VdIdZpr(targetId, sequence)), controller);
    }
    ~Ld() { delete vd; }
};

// "opcode=... mbox=...,...,..." of the last command received.
std::string lastCommand(const simhost::SimHostFixture& host)
{
    std::vector<std::string> lines = host.commands();
    if (lines.empty())
        return "<none>";
    const std::string& line = lines.back();
    // Cuts the text from "opcode=" up to " len=", so a log line ending in "... len=0" gives the
    // "opcode=0x... mbox=..." form the expected strings use.
    size_t from = line.find("opcode=");
    size_t to = line.find(" len=");
    return line.substr(from, to - from);
}

std::vector<uint32_t> lengthsOf(const simhost::SimHostFixture& host, uint32_t opcode)
{
    char key[32];
    // The key uses eight lower-case hex digits, as the log writes opcodes, so 0x03110200 becomes
    // "opcode=0x03110200".
    snprintf(key, sizeof key, "opcode=0x%08x", opcode);
    std::vector<uint32_t> out;
    // For each matching line, the number after " len=" (five characters) is collected in log
    // order; the mirror view's two reads give {616, 656}.
    for (const std::string& line : host.commands())
        if (line.find(key) != std::string::npos)
            out.push_back(static_cast<uint32_t>(std::stoul(line.substr(line.find(" len=") + 5))));
    return out;
}

sim::Controller& stateOf(simhost::SimHostFixture& host)
{
    // Reads the host's live model, so it shows what the clock and commands have changed since the
    // fixture was built.
    return host.host().state().model().controllers.at(0);
}

}  // namespace

// All cases run in order on the same drive; the status each call returns is ignored and only the
// last logged command is compared.
TEST(VdCommands, EachCommandSendsItsOpcodeAndMailbox)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    // The mailbox packing is read from the expected words: startSecureErase(2, 1, 0, 0) sends
    // bytes 02, aa, 55, 01 from low to high, and (0, 0, 0x12, 0x34) sends 00, 12, 34, 00; "unblock
    // all" puts 0xff in place of the target, and setConsistent sends the target without its
    // sequence.
    struct Case {
        const char* what;
        std::function<int(VirtualDisk*)> call;
        const char* sent;
    } cases[] = {
        {"cc start", [](VirtualDisk* v) { return v->startConsistencyCheck(); },
         "opcode=0x03050100 mbox=0x00030005,0x00000000,0x00000000"},
        {"cc abort", [](VirtualDisk* v) { return v->abortConsistencyCheck(); },
         "opcode=0x03050200 mbox=0x00030005,0x00000000,0x00000000"},
        {"full init", [](VirtualDisk* v) { return v->startFullInitialization(); },
         "opcode=0x03060100 mbox=0x00030005,0x00000001,0x00000000"},
        {"init abort", [](VirtualDisk* v) { return v->abortInitialization(); },
         "opcode=0x03060200 mbox=0x00030005,0x00000000,0x00000000"},
        {"fast init", [](VirtualDisk* v) { return v->startInitialization(); },
         "opcode=0x03060100 mbox=0x00030005,0x00000000,0x00000000"},
        {"bg suspend", [](VirtualDisk* v) { return v->suspendBgOperation(); },
         "opcode=0x03120200 mbox=0x00030005,0x00000000,0x00000000"},
        {"bg resume", [](VirtualDisk* v) { return v->resumeBgOperation(); },
         "opcode=0x03120200 mbox=0x00030005,0x00000001,0x00000000"},
        {"recon suspend", [](VirtualDisk* v) { return v->suspendReconstruction(); },
         "opcode=0x03120100 mbox=0x00030005,0x00000000,0x00000000"},
        {"recon resume", [](VirtualDisk* v) { return v->resumeReconstruction(); },
         "opcode=0x03120100 mbox=0x00030005,0x00000001,0x00000000"},
        {"make secure", [](VirtualDisk* v) { return v->makeSecure(); },
         "opcode=0x030c0000 mbox=0x00030005,0x00000000,0x00000000"},
        {"bad blocks", [](VirtualDisk* v) { return v->clearBadBlocks(); },
         "opcode=0x030e0000 mbox=0x00030005,0x00000000,0x00000000"},
        {"mirror break", [](VirtualDisk* v) { return v->breakMirror(); },
         "opcode=0x03110100 mbox=0x00030005,0x00000000,0x00000000"},
        {"mirror join mode 7", [](VirtualDisk* v) { return v->joinMirror(7); },
         "opcode=0x03110300 mbox=0x00030005,0x00000007,0x00000000"},
        {"secure erase thorough, patterns 0, delete",
         [](VirtualDisk* v) { return v->startSecureErase(2, 1, 0, 0); },
         "opcode=0x03130100 mbox=0x00030005,0x0155aa02,0x00000000"},
        {"secure erase stop", [](VirtualDisk* v) { return v->stopSecureErase(); },
         "opcode=0x03130200 mbox=0x00030005,0x00000000,0x00000000"},
        {"secure erase simple, own patterns", [](VirtualDisk* v) { return v->startSecureErase(0, 0, 0x12, 0x34); },
         "opcode=0x03130100 mbox=0x00030005,0x00341200,0x00000000"},
        {"secure erase stop again", [](VirtualDisk* v) { return v->stopSecureErase(); },
         "opcode=0x03130200 mbox=0x00030005,0x00000000,0x00000000"},
        {"PI disable", [](VirtualDisk* v) { return v->disablePi(); },
         "opcode=0x03140100 mbox=0x00030005,0x00000000,0x00000000"},
        {"unblock this", [](VirtualDisk* v) { return v->removeBlockedAccess(0); },
         "opcode=0x03040010 mbox=0x00030005,0x00000000,0x00000000"},
        {"unblock all", [](VirtualDisk* v) { return v->removeBlockedAccess(1); },
         "opcode=0x03040010 mbox=0x000300ff,0x00000000,0x00000000"},
        {"consistent", [](VirtualDisk* v) { return v->setConsistent(1); },
         "opcode=0x0305e100 mbox=0x00000005,0x00000001,0x00000000"},
        {"inconsistent", [](VirtualDisk* v) { return v->setConsistent(0); },
         "opcode=0x0305e100 mbox=0x00000005,0x00000000,0x00000000"},
    };
    // What the firmware answers is another test's matter (some find nothing to stop).
    for (const Case& c : cases) {
        // Names the case in any failure message from the loop body.
        SCOPED_TRACE(c.what);
        c.call(ld.vd);
        EXPECT_EQ(lastCommand(host), c.sent);
    }
}

// Statuses from the firmware come back from the VirtualDisk calls unchanged.
TEST(VdCommands, FirmwareStatusIsPassedOn)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    // No consistency check runs: the abort is refused, and so is a drive that changed meanwhile.
    EXPECT_EQ(ld.vd->abortConsistencyCheck(), 0x05);
    // Sequence 2 no longer matches the host's LD 5 (sequence 3); the simulator answers 0x03 to its
    // start.
    Ld stale(5, 2);
    EXPECT_EQ(stale.vd->startConsistencyCheck(), 0x03);
    // Forces status 0x17 on the consistency-check start even though the same call on ld would
    // otherwise succeed.
    host.change(simhost::withStatusFault(0x03050100, 0x17));
    EXPECT_EQ(ld.vd->startConsistencyCheck(), 0x17);
}

// Without the reporting-features bit, no word is read: three tests answer 1, the bit-26 test
// answers 0, getAllowedOperations leaves its buffer alone, and every call returns 0.
TEST(VdCommands, AdapterWithoutAllowedOperationsWordSendsNoRead)
{
    simhost::SimHostFixture host("one", withMirror(false));
    Ld ld;
    // 0xEE is a marker: any value the call writes replaces it.
    uint8_t answer = 0xEE;
    EXPECT_EQ(ld.vd->isCcAllowed(&answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ld.vd->hasMirror(&answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ld.vd->canStartSecureErase(&answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(ld.vd->isLdAllowedOperationBit26(&answer), 0);
    EXPECT_EQ(answer, 0) << "bit 26 alone answers 0 without the word";
    uint8_t word[4] = {9, 9, 9, 9};
    EXPECT_EQ(ld.vd->getAllowedOperations(word), 0);
    EXPECT_EQ(word[0], 9) << "the caller's bytes stay as they were";
    // Proves that every answer above came from the default path and not from a read.
    EXPECT_EQ(host.count(LD_GET_ALLOWED_OPS), 0u);
}

// 0x04210004 sets bit 2 (0x4), bit 16 (0x10000), bit 21 (0x200000) and bit 26 (0x4000000).
TEST(VdCommands, AllowedOperationsWordIsReadByEveryQuery)
{
    // Bits 2 (consistency check), 16 (mirror), 21 (secure erase) and 26.
    simhost::SimHostFixture host("one", simhost::both(withMirror(true), withAllowedWord(0x04210004)));
    Ld ld;
    struct Case {
        const char* what;
        // Each status-form test writes its answer through the pointer and returns the read's
        // status.
        int (VirtualDisk::*test)(uint8_t*);
        uint8_t expected;
    } statusForm[] = {
        {"cc", &VirtualDisk::isCcAllowed, 1},
        {"expansion", &VirtualDisk::isExpansionAllowed, 0},
        {"make secure", &VirtualDisk::isMakeSecureAllowed, 0},
        {"bit 0", &VirtualDisk::isLdAllowedOperationBit0, 0},
        {"mirror", &VirtualDisk::hasMirror, 1},
        {"secure erase start", &VirtualDisk::canStartSecureErase, 1},
        {"secure erase stop", &VirtualDisk::canStopSecureErase, 0},
        {"bit 26", &VirtualDisk::isLdAllowedOperationBit26, 1},
    };
    // Eight queries, each reading the word anew; with getAllowedOperations below that makes nine
    // reads.
    for (const Case& c : statusForm) {
        SCOPED_TRACE(c.what);
        uint8_t answer = 0xEE;
        EXPECT_EQ((ld.vd->*c.test)(&answer), 0);
        EXPECT_EQ(answer, c.expected);
    }
    // The word is stored low byte first: byte 0 holds 0x04 (bit 2), byte 2 holds 0x21 (bits 16 and
    // 21), byte 3 holds 0x04 (bit 26), and byte 1 stays 0.
    uint8_t word[4] = {0, 0, 0, 0};
    EXPECT_EQ(ld.vd->getAllowedOperations(word), 0);
    EXPECT_EQ(word[0], 0x04);
    EXPECT_EQ(word[2], 0x21);
    EXPECT_EQ(word[3], 0x04);
    EXPECT_EQ(host.count(LD_GET_ALLOWED_OPS), 9u) << "nothing is kept between queries";
    // The read's mailbox carries the target only, 0x00000005, without the sequence in the high
    // half.
    EXPECT_EQ(lastCommand(host), "opcode=0x030b0000 mbox=0x00000005,0x00000000,0x00000000");
}

TEST(VdCommands, FailedAllowedOperationsRead)
{
    // All bits set, yet the read fails with 0x0C: the calls must return that status and leave
    // outputs at their markers rather than decode anything.
    simhost::SimHostFixture host("one", simhost::both(withMirror(true), withAllowedWord(0xFFFFFFFF)));
    host.change(simhost::withStatusFault(LD_GET_ALLOWED_OPS, 0x0C));
    Ld ld;
    uint8_t answer = 0xEE;
    EXPECT_EQ(ld.vd->isCcAllowed(&answer), 0x0C);
    EXPECT_EQ(answer, 0xEE);
    // A failed read is not taken as "no mirror": the answer stays 0xEE.
    EXPECT_EQ(ld.vd->hasMirror(&answer), 0x0C) << "the read's status, not \"no mirror\"";
    EXPECT_EQ(answer, 0xEE);
    uint8_t word[4] = {9, 9, 9, 9};
    EXPECT_EQ(ld.vd->getAllowedOperations(word), 0x0C);
    EXPECT_EQ(word[0], 9);
}

// The secure-erase bits in the status form: the answer from a word that was read, the read's
// status (the answer untouched) from one that was not, never a refusal.
TEST(VdCommands, SecureEraseBitsInTheStatusForm)
{
    // fault is the status forced on the read (0 for none); status is what both calls are expected
    // to return; start and stop are the expected answers.
    struct Case {
        const char* what;
        int fault;        // the status of the allowed-operations read; 0 none
        int status;
        uint8_t start;    // bit 21
        uint8_t stop;     // bit 22
    } cases[] = {
        {"read", 0, 0, 1, 0},
        {"not read", 0x0C, 0x0C, 0xEE, 0xEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host per case keeps the read count at zero when the case starts; the word sets bit
        // 21 only, so start answers 1 and stop 0.
        simhost::SimHostFixture host("one", simhost::both(withMirror(true), withAllowedWord(0x00200000)));
        if (c.fault != 0)
            host.change(simhost::withStatusFault(LD_GET_ALLOWED_OPS, c.fault));
        Ld ld;
        uint8_t start = 0xEE;
        uint8_t stop = 0xEE;
        EXPECT_EQ(ld.vd->canStartSecureErase(&start), c.status);
        EXPECT_EQ(ld.vd->canStopSecureErase(&stop), c.status);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(stop, c.stop);
        // Two queries, two reads: nothing is kept between them.
        EXPECT_EQ(host.count(LD_GET_ALLOWED_OPS), 2u) << "one read per query";
    }
}

// Shows progress growing with the simulated clock, freezing while suspended and ending with the
// operation.
TEST(VdCommands, ConsistencyCheckProgressesOnTheClockUnlessSuspended)
{
    // The LD starts with a background initialization in progress, which the check must replace.
    simhost::SimHostFixture host("one", simhost::both(withMirror(true), [](sim::HostModel& m) {
        sim::LdProgress bgi;
        bgi.operation = sim::LdOperation::BACKGROUND_INIT;
        m.controllers.at(0).lds.at(0).progress = {bgi};
    }));
    Ld ld;
    EXPECT_EQ(ld.vd->startConsistencyCheck(), 0);
    // A second start while the check runs is answered 0x17.
    EXPECT_EQ(ld.vd->startConsistencyCheck(), 0x17) << "one check at a time";
    // After 10 clock units the check reports 6560; the other tests give the same 656 per unit (30
    // give 19680, 20 give 13120).
    host.host().state().advanceClock(10);
    LdProgressBlock block;
    ASSERT_EQ(ld.vd->getProgress(&block), 0);
    // The progress read names the target only, like the allowed-operations read.
    EXPECT_EQ(lastCommand(host), "opcode=0x03080000 mbox=0x00000005,0x00000000,0x00000000");
    EXPECT_EQ(block.running(), LdProgressBlock::RUNNING_CONSISTENCY_CHECK) << "the check replaced the BGI";
    EXPECT_EQ(block.entry(LdProgressBlock::CONSISTENCY_CHECK).progress, 6560);
    EXPECT_EQ(block.entry(LdProgressBlock::CONSISTENCY_CHECK).elapsedSeconds, 10);
    uint8_t word[4];
    ASSERT_EQ(ld.vd->getAllowedOperations(word), 0);
    // word[2] holds bits 16 to 23, so mask 0x06 tests bits 17 and 18: only bit 17 set while the
    // check runs.
    EXPECT_EQ(word[2] & 0x06, 0x02) << "suspendable, not resumable";

    EXPECT_EQ(ld.vd->suspendBgOperation(), 0);
    host.host().state().advanceClock(50);
    ASSERT_EQ(ld.vd->getProgress(&block), 0);
    EXPECT_EQ(block.suspended(), 1u);
    // The 50 units spent suspended add nothing: progress stays at 6560.
    EXPECT_EQ(block.entry(LdProgressBlock::CONSISTENCY_CHECK).progress, 6560);
    ASSERT_EQ(ld.vd->getAllowedOperations(word), 0);
    // While suspended the bits swap: only bit 18 is set.
    EXPECT_EQ(word[2] & 0x06, 0x04) << "resumable, not suspendable";

    EXPECT_EQ(ld.vd->resumeBgOperation(), 0);
    // Once resumed, a further resume is answered 0x32.
    EXPECT_EQ(ld.vd->resumeBgOperation(), 0x32) << "nothing is suspended any more";
    host.host().state().advanceClock(200);
    ASSERT_EQ(ld.vd->getProgress(&block), 0);
    EXPECT_EQ(block.running(), 0u) << "the check ended";
    // When the check ends, the host empties the LD's progress list.
    EXPECT_TRUE(stateOf(host).lds.at(0).progress.empty());
}

TEST(VdCommands, FullInitializationEndsInitialized)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    EXPECT_EQ(ld.vd->startFullInitialization(), 0);
    // The host marks the LD initialized only when the operation ends, not at its start.
    EXPECT_EQ(stateOf(host).lds.at(0).initialized, 0);
    host.host().state().advanceClock(30);
    LdProgressBlock block;
    ASSERT_EQ(ld.vd->getProgress(&block), 0);
    EXPECT_EQ(block.running(), LdProgressBlock::RUNNING_INITIALIZATION);
    EXPECT_EQ(block.entry(LdProgressBlock::INITIALIZATION).progress, 19680);
    host.host().state().advanceClock(100);
    EXPECT_EQ(stateOf(host).lds.at(0).initialized, 1);
    EXPECT_TRUE(stateOf(host).lds.at(0).progress.empty());
}

TEST(VdCommands, SecureEraseWithDeleteRemovesTheDriveAndItsArray)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    // Arguments (1, 1, 0, 0): with the second argument at 1, the erase deletes the LD when it
    // ends.
    EXPECT_EQ(ld.vd->startSecureErase(1, 1, 0, 0), 0);
    host.host().state().advanceClock(20);
    LdProgressBlock block;
    ASSERT_EQ(ld.vd->getProgress(&block), 0);
    EXPECT_EQ(block.running(), LdProgressBlock::RUNNING_SECURE_ERASE);
    // The erase reports its progress in the consistency-check entry: 20 units times 656 give
    // 13120.
    EXPECT_EQ(block.entry(LdProgressBlock::CONSISTENCY_CHECK).progress, 13120) << "reported in the check's entry";
    host.host().state().advanceClock(100);
    EXPECT_TRUE(stateOf(host).lds.empty());
    EXPECT_TRUE(stateOf(host).arrays.empty());
    // drives.at(0) is drive 8, which goes back to unconfigured good once its LD and array are
    // removed.
    EXPECT_EQ(stateOf(host).drives.at(0).state, sim::PD_STATE_UNCONFIGURED_GOOD);
    // With the LD gone, its progress read is answered 0x0C.
    EXPECT_EQ(ld.vd->getProgress(&block), 0x0C) << "the drive is gone";
}

// Drives of the host as model elements, for the reconstruction's drive list.
struct Drives {
    // made owns the PhysicalDevice objects and deletes them in the destructor; list holds the same
    // pointers for startReconstruction.
    std::vector<PhysicalDevice*> made;
    ArrayList<PhysicalDevice*> list{4};

    Drives(Controller* controller, const std::vector<uint16_t>& ids)
    {
        for (uint16_t id : ids) {
            PhysicalDevice* pd = new PhysicalDevice(new PdDataZpr(controller, new PdIdZpr(0, 0, id, 0xFFFF)), controller);
            made.push_back(pd);
            list.add(pd);
        }
    }
    ~Drives()
    {
        for (PhysicalDevice* pd : made)
            delete pd;
    }
};

// Mode 1 is an add, 2 a remove, and any other value an expansion; only an expansion sends its
// percent, and the drive list reaches the host as device ids.
TEST(VdCommands, ReconstructionRequests)
{
    struct Case {
        const char* what;
        uint8_t level;
        uint8_t mode;
        uint8_t percent;
        sim::ReconstructKind kind;
        uint8_t sentPercent;
        std::vector<uint16_t> drives;
    } cases[] = {
        {"add", 5, 1, 40, sim::ReconstructKind::ADD, 0, {10}},
        {"remove keeps byte 7 at 0", 0, 2, 40, sim::ReconstructKind::REMOVE, 0, {9}},
        {"expansion", 1, 0, 40, sim::ReconstructKind::OTHER, 40, {}},
        {"any other mode is an expansion", 1, 9, 25, sim::ReconstructKind::OTHER, 25, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        simhost::SimHostFixture host("one", withMirror());
        Ld ld;
        Drives drives(ld.controllers.controller(0), c.drives);
        EXPECT_EQ(ld.vd->startReconstruction(c.level, c.mode, &drives.list, c.percent), 0);
        // The mailbox is the same for every case: the request itself is only seen in the host's
        // progress record.
        EXPECT_EQ(lastCommand(host), "opcode=0x03070100 mbox=0x00030005,0x00000000,0x00000000");
        const sim::LdProgress& p = stateOf(host).lds.at(0).progress.at(0);
        EXPECT_EQ(p.operation, sim::LdOperation::RECONSTRUCTION);
        EXPECT_EQ(p.reconstructKind, c.kind);
        // value_or(0xEE) makes a missing level fail the check instead of passing as 0; the remove
        // case expects 0.
        EXPECT_EQ(p.newRaidLevel.value_or(0xEE), c.level);
        EXPECT_EQ(p.expansionPercent, c.sentPercent);
        EXPECT_EQ(p.reconstructDrives, c.drives) << "device ids with matching sequence numbers";
    }
}

TEST(VdCommands, ReconstructionAddsTheDriveAtItsEnd)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    Drives drives(ld.controllers.controller(0), {10});
    // Adds drive 10 and asks for RAID 5, with percent 0.
    ASSERT_EQ(ld.vd->startReconstruction(5, 1, &drives.list, 0), 0);
    EXPECT_EQ(ld.vd->suspendReconstruction(), 0);
    host.host().state().advanceClock(500);
    // 500 units spent suspended leave the level at 1.
    EXPECT_EQ(stateOf(host).lds.at(0).raidLevel, 1) << "suspended";
    EXPECT_EQ(ld.vd->resumeReconstruction(), 0);
    host.host().state().advanceClock(100);
    const sim::LogicalDrive& after = stateOf(host).lds.at(0);
    EXPECT_EQ(after.raidLevel, 5);
    // The new drive is appended after the existing members in both the LD and its array.
    EXPECT_EQ(after.drives, (std::vector<uint16_t>{8, 9, 10}));
    EXPECT_EQ(stateOf(host).arrays.at(0).drives, (std::vector<uint16_t>{8, 9, 10}));
}

TEST(VdCommands, ReconstructionOfMoreThan32DrivesIsRefusedUnsent)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    // 33 null entries, one more than the 32 allowed; the refusal comes before any entry is used.
    ArrayList<PhysicalDevice*> list(4);
    for (int i = 0; i < 33; ++i)
        list.add(nullptr);
    // Clearing the log first makes the zero count below cover only this call.
    host.clearCommands();
    EXPECT_EQ(ld.vd->startReconstruction(5, 1, &list, 0), -1);
    EXPECT_EQ(host.count(LD_RECONSTRUCT_START), 0u);
}

// The first read's length 616 has room for one 40-byte spare; with two spares (80 bytes) the
// counts call for 656 bytes, so a second read of that size follows.
TEST(VdCommands, MirrorViewReadsWhatItsCountsCallFor)
{
    // One array, one LD and two spares: 32 + 288 + 256 + 80 bytes.
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    uint8_t* info = nullptr;
    ASSERT_EQ(ld.vd->getMirrorInfo(&info), 0);
    EXPECT_EQ(lengthsOf(host, LD_MIRROR_VIEW), (std::vector<uint32_t>{616, 656}));
    // The buffer is allocated by getMirrorInfo and released here with delete[].
    ZprConfigBuffer view(info, 656);
    EXPECT_EQ(view.checkLayout(), ZprConfigBuffer::LAYOUT_OK);
    EXPECT_EQ(view.spareCount(), 2);
    delete[] info;

    // Without spares the first read holds it all.
    host.change([](sim::HostModel& m) { m.controllers.at(0).spares.clear(); });
    host.clearCommands();
    info = nullptr;
    ASSERT_EQ(ld.vd->getMirrorInfo(&info), 0);
    EXPECT_EQ(lengthsOf(host, LD_MIRROR_VIEW), (std::vector<uint32_t>{616}));
    delete[] info;
}

TEST(VdCommands, MirrorViewWithLyingCountsIsRefused)
{
    simhost::SimHostFixture host("one", withMirror());
    sim::Fault f;
    f.type = sim::FaultType::CORRUPT;
    f.opcode = LD_MIRROR_VIEW;
    // Overwrites the two bytes at offset 12 of every mirror-view answer with 9, low byte first.
    f.offset = 12;
    f.data = {0x09, 0x00};   // nine spares that are not there
    host.change([f](sim::HostModel& m) { m.faults.push_back(f); });
    Ld ld;
    uint8_t* info = nullptr;
    // Counts that disagree with the data are refused with -1, and no buffer is handed back.
    EXPECT_EQ(ld.vd->getMirrorInfo(&info), -1);
    EXPECT_EQ(info, nullptr);
}

TEST(VdCommands, AssociationList)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    uint8_t* list = nullptr;
    // The association read (opcode 0x03100200) first asks for 12 bytes; with no LD associated that
    // one read is the whole answer.
    ASSERT_EQ(ld.vd->getTidewellAssociations(&list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ZprLdIdList(list, ZprLdIdList::UNIT).count(), 0u) << "an empty list is a 12-byte copy";
    EXPECT_EQ(lengthsOf(host, 0x03100200), (std::vector<uint32_t>{12}));
    delete[] list;

    host.change([](sim::HostModel& m) {
        sim::Controller& c = m.controllers.at(0);
        for (uint8_t id : {1, 2, 3}) {
            sim::LogicalDrive ld;
            ld.targetId = id;
            // Targets 1 and 2 are associated and 3 is not, so two entries come back.
            ld.cacheAssociation = id < 3 ? 1 : 0;
            c.lds.push_back(ld);
        }
    });
    host.clearCommands();
    ASSERT_EQ(ld.vd->getTidewellAssociations(&list), 0);
    ZprLdIdList ids(list, 2 * ZprLdIdList::UNIT);
    ASSERT_EQ(ids.entryCount(), 2u);
    EXPECT_EQ(ids.targetId(0), 1);
    EXPECT_EQ(ids.targetId(1), 2);
    // After clearCommands the log holds the 12-byte first read followed by a 24-byte read for the
    // two entries.
    EXPECT_EQ(lengthsOf(host, 0x03100200), (std::vector<uint32_t>{12, 24}));
    delete[] list;
}

TEST(VdCommands, OneBlockReadThroughTheDrive)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    host.clearCommands();
    // One command is sent, on frame 3 with a 512-byte length, and the call returns 0.
    EXPECT_EQ(ld.vd->sendScsiPassThrough(), 0);
    std::vector<std::string> lines = host.commands();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("frame=3 "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("len=512"), std::string::npos) << lines[0];
    // Whatever the read answers.
    sim::Fault f;
    f.type = sim::FaultType::STATUS;
    f.status = 0x2E;
    // The injected status does not change the call's return: it stays 0.
    host.change([f](sim::HostModel& m) { m.faults.push_back(f); });
    EXPECT_EQ(ld.vd->sendScsiPassThrough(), 0);
}

// Without snapshots these operations send nothing of their own: 56 returns 0, 59 returns -1, and
// 57 leaves count at 7.
TEST(VdCommands, SnapshotCommandsWithoutSnapshotsSendNothing)
{
    simhost::SimHostFixture host("one", withMirror());
    Ld ld;
    host.clearCommands();
    EXPECT_EQ(ld.vd->snapshotOperation56(), 0);
    EXPECT_EQ(ld.vd->snapshotOperation59("name"), -1);
    uint32_t ids[256];
    uint32_t count = 7;
    EXPECT_EQ(ld.vd->snapshotOperation57(ids, &count), 0);
    EXPECT_EQ(count, 7u);
    // Only the information read that tells the flags reaches the firmware.
    for (uint32_t op : host.opcodes())
        EXPECT_EQ(op, 0x03020000u);
    // The firmware does not support the family.
    EXPECT_EQ(ld.vd->snapshotOperation75(), 0x01);
    // Operation 75 is sent with 0xff in the second word and the firmware's 0x01 comes back as its
    // result.
    EXPECT_EQ(lastCommand(host), "opcode=0x030f0d00 mbox=0x00030005,0x000000ff,0x00000000");
}
