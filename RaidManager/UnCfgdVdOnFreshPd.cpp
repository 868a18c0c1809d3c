// The plan of a virtual drive on unconfigured drives: which drives may join, which levels
// they allow, and the size the spans give.
#include "RaidManager/UnConfiguredVd.h"

#include <algorithm>
#include <array>

#include "RaidManager/Adapter.h"
#include "RaidManager/DriveMixMatrix.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"

namespace {

// The plan defaults an adapter gives: 0, or the status of the read that failed (-1 without an
// adapter element); `served` false when the adapter both slices spans and sizes spans apart,
// which no plan supports.
struct PlanDefaults {
    uint8_t stripSize = 0;
    uint8_t parameter27 = 0;
    uint8_t parameter28 = 0;
    uint8_t parameter29 = 0;
    uint8_t parameter30 = 0;

    // The reads stop at the first failure, whose status is returned; fields not yet read stay 0
    // and served stays false.
    int read(Controller* controller, bool* served)
    {
        *served = false;
        RaidManager* manager = getRaidManager(controller);
        Adapter* adapter = nullptr;
        if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr)
            return -1;
        uint8_t slicing = 0;
        uint8_t perSpanSizes = 0;
        int status = adapter->getDefaultStripSize(&stripSize);
        if (status == 0)
            status = adapter->getDefaultVdParameter27(&parameter27);
        if (status == 0)
            status = adapter->getDefaultVdParameter28(&parameter28);
        if (status == 0)
            status = adapter->getDefaultVdParameter29(&parameter29);
        if (status == 0)
            status = adapter->getDefaultVdParameter30(&parameter30);
        if (status == 0)
            status = adapter->isSpanSlicingSupported(&slicing);
        if (status == 0)
            status = adapter->getInfoFlag5ddBit0(&perSpanSizes);
        *served = status == 0 && (slicing == 0 || perSpanSizes == 0);
        return status;
    }
};

// The drive's interface and media: 0, or the status of its information read (-1 without one).
int kindOf(PhysicalDevice* pd, uint8_t* interfaceType, uint8_t* media)
{
    if (pd == nullptr)
        return -1;
    const int status = pd->getInterfaceType(interfaceType);
    return status != 0 ? status : pd->getMediaType(media);
}

// The lesser of two counts: the drives lost when two groups may not be mixed and only the larger
// group is kept.
uint8_t smaller(unsigned a, unsigned b)
{
    return static_cast<uint8_t>(a < b ? a : b);
}

// Candidates by kind, in the mix matrix's order (SAS HDD, other HDD, SAS SSD, other SSD).
typedef std::array<unsigned, DriveMixMatrix::KINDS> KindCounts;

// The drives the mix rules let make one virtual drive.
long usableOf(const KindCounts& c, const DriveMixMatrix& mix)
{
    typedef DriveMixMatrix M;
    // Example: 3 SAS HDD, 2 other HDD, 4 SAS SSD and no other SSD, with HDD interfaces mixable but
    // not SSD interfaces or media: usable starts at 9, the SSD side keeps max(4,0)=4 and loses 0,
    // the HDD side stays 5, and the media rule removes min(4,5)=4, leaving 5.
    long usable = static_cast<long>(c[M::KIND_SAS_HDD]) + c[M::KIND_OTHER_HDD] + c[M::KIND_SAS_SSD] + c[M::KIND_OTHER_SSD];
    unsigned ssd = c[M::KIND_SAS_SSD] + c[M::KIND_OTHER_SSD];
    if (!mix.allowsSsdInterfaceMix()) {
        ssd = std::max(c[M::KIND_SAS_SSD], c[M::KIND_OTHER_SSD]);
        usable -= smaller(c[M::KIND_SAS_SSD], c[M::KIND_OTHER_SSD]);
    }
    unsigned hdd = c[M::KIND_SAS_HDD] + c[M::KIND_OTHER_HDD];
    if (!mix.allowsHddInterfaceMix()) {
        hdd = std::max(c[M::KIND_SAS_HDD], c[M::KIND_OTHER_HDD]);
        usable -= smaller(c[M::KIND_SAS_HDD], c[M::KIND_OTHER_HDD]);
    }
    if (!mix.allowsMediaMix())
        usable -= smaller(ssd, hdd);
    return usable;
}

// The candidates a drive of `kind` may be mixed with.
long mixableOf(const KindCounts& c, uint8_t kind, const DriveMixMatrix& mix)
{
    typedef DriveMixMatrix M;
    long mixable = 0;
    // Every kind the matrix allows beside `kind` adds its count, including the drive's own kind
    // when allowed.
    for (uint8_t other = 0; other < M::KINDS; ++other)
        if (mix.isAllowed(kind, other) == 1)
            mixable += c[other];
    const bool ssd = kind == M::KIND_SAS_SSD || kind == M::KIND_OTHER_SSD;
    // When media may mix but the other medium may not mix its interfaces, only its larger
    // interface group can join, so the smaller one is removed again.
    if (mix.allowsMediaMix()) {
        if (!ssd && !mix.allowsSsdInterfaceMix() && mix.allowsHddInterfaceMix())
            mixable -= smaller(c[M::KIND_SAS_SSD], c[M::KIND_OTHER_SSD]);
        if (ssd && !mix.allowsHddInterfaceMix() && mix.allowsSsdInterfaceMix())
            mixable -= smaller(c[M::KIND_SAS_HDD], c[M::KIND_OTHER_HDD]);
    }
    return mixable;
}

// Beyond this many unread drives their kinds are not tried one by one: each moves a count by
// one at most.
const unsigned MOST_UNREAD_TRIED = 12;

// The least and the most `count` gives when the `unread` drives are of any kind, or of none
// of them (an interface neither SAS nor SATA).
template <typename Count>
void countBounds(const KindCounts& known, unsigned unread, Count count, long* lowest, long* highest)
{
    *lowest = *highest = count(known);
    // Example: 15 unread drives around a known value of 6 give the bounds -9 and 21.
    if (unread > MOST_UNREAD_TRIED) {
        *lowest -= unread;
        *highest += unread;
        return;
    }
    // Every split of the unread drives over the four kinds is tried, including splits that leave
    // some drives of no kind (sum below unread); for 12 unread drives that is C(16,4) = 1820
    // splits.
    for (unsigned a = 0; a <= unread; ++a)
        for (unsigned b = 0; a + b <= unread; ++b)
            for (unsigned c = 0; a + b + c <= unread; ++c)
                for (unsigned d = 0; a + b + c + d <= unread; ++d) {
                    const KindCounts tried = {known[0] + a, known[1] + b, known[2] + c, known[3] + d};
                    const long value = count(tried);
                    *lowest = std::min(*lowest, value);
                    *highest = std::max(*highest, value);
                }
}

}  // namespace

int UnCfgdVdOnFreshPd::create(Controller* controller, UnCfgdVdOnFreshPd** plan)
{
    *plan = nullptr;
    PlanDefaults d;
    bool served = false;
    if (int status = d.read(controller, &served))
        return status;
    // Not served means no plan with status 0, which callers treat as a refusal rather than a
    // failure.
    if (!served)
        return 0;
    uint8_t driveCache = 0;
    if (int status = readDriveCacheDefault(controller, &driveCache))
        return status;
    *plan = new (noThrowNew) UnCfgdVdOnFreshPd(controller, d.stripSize, d.parameter27, d.parameter29, d.parameter28,
                                               d.parameter30, driveCache);
    return 0;
}

UnCfgdVdOnFreshPd::UnCfgdVdOnFreshPd(Controller* controller, uint8_t stripSize, uint8_t parameter27,
                                     uint8_t parameter29, uint8_t parameter28, uint8_t parameter30,
                                     uint8_t parameter31)
    : UnConfiguredVd(controller, stripSize, parameter27, parameter29, parameter28, parameter30, parameter31),
      drivesPerSpan(0),
      spans(nullptr), candidates(nullptr)
{
}

// Only the candidate container is deleted; the drives in it and the span lists are not.
UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd()
{
    delete candidates;
}

int UnCfgdVdOnFreshPd::getCandidateDrives(ArrayList<PhysicalDevice*>** list)
{
    RaidManager* manager = getRaidManager(controller);
    if (manager == nullptr)
        return -1;
    ArrayList<PhysicalDevice*>* unused = nullptr;
    int status = manager->getUnusedPds(&unused);
    if (status != 0)
        return status;
    // Each call rebuilds the candidate list and the unread tally from the current unused drives,
    // replacing any earlier list.
    delete candidates;
    candidates = new (noThrowNew) ArrayList<PhysicalDevice*>(4);
    if (candidates == nullptr)
        return -1;
    unreadCandidates = 0;
    unreadCandidateRead = FirstFailure();
    unreadCandidate = nullptr;
    // A null unused list fails with -1; the loop condition tests status first, so it never reads
    // through the null list.
    status = unused != nullptr ? 0 : -1;
    for (unsigned char i = 0; status == 0 && i < unused->count(); ++i) {
        PhysicalDevice* pd = unused->get(i);
        uint8_t good = 0;
        if (pd == nullptr) {
            status = -1;
            break;
        }
        // A drive whose state cannot be read may or may not be a candidate: it is counted
        // apart, and an answer it could change is unknown (see mixableBounds).
        const int read = pd->isUnconfiguredGoodDisk(&good);
        // Only the first unreadable drive's status and element are kept; every later unreadable
        // drive just raises the count.
        if (read != 0 && unreadCandidates++ == 0) {
            unreadCandidateRead.note(read);
            unreadCandidate = pd;
        }
        // A drive joins only when its state was read and it is unconfigured good.
        if (read == 0 && good != 0 && candidates->add(pd) != 0)
            status = -1;
    }
    // Without a known candidate but with unread ones, nothing can be told.
    if (status == 0 && candidates->count() == 0)
        status = unreadCandidateRead.end(0);
    // No candidate: a read answer, kept as no list (the plan's later steps refuse the drives).
    if (status != 0 || candidates->count() == 0) {
        delete candidates;
        candidates = nullptr;
        return status;
    }
    if (list != nullptr)
        *list = candidates;
    return 0;
}

int UnCfgdVdOnFreshPd::countKinds(bool sataOnly, KindCountsOut* counts)
{
    counts->fill(0);
    for (unsigned char i = 0; i < candidates->count(); ++i) {
        uint8_t interfaceType = INTERFACE_SAS;
        uint8_t media = 0;
        // A candidate's information was read when it was listed: held, it cannot fail here.
        if (int status = kindOf(candidates->get(i), &interfaceType, &media))
            return status;
        if (sataOnly && interfaceType != INTERFACE_SAS && interfaceType != INTERFACE_SATA)
            continue;
        // The index is 2 for SSD media plus 1 for an interface other than SAS: a SATA SSD lands in
        // 3 and a SAS HDD in 0. With sataOnly false, a drive of any other interface is counted as
        // "other" too.
        ++(*counts)[(media != 0 ? 2 : 0) + (interfaceType == INTERFACE_SAS ? 0 : 1)];
    }
    return 0;
}

// Drives that are neither SAS nor SATA are left out of the counts; only the unread candidates
// widen the range.
int UnCfgdVdOnFreshPd::usableBounds(long* lowest, long* highest)
{
    DriveMixMatrix* mix = DriveMixMatrix::instance();
    if (mix == nullptr)
        return -1;
    KindCounts known;
    if (int status = countKinds(true, &known))
        return status;
    countBounds(known, unreadCandidates, [mix](const KindCounts& c) { return usableOf(c, *mix); }, lowest, highest);
    return 0;
}

int UnCfgdVdOnFreshPd::isLevelPossible(uint8_t level, uint8_t* answer)
{
    *answer = 0;
    Adapter* a = adapter();
    if (candidates == nullptr || a == nullptr)
        return -1;
    long lowest = 0, highest = 0;
    if (int status = usableBounds(&lowest, &highest))
        return status;
    uint8_t minSpans = 0, minDrives = 0;
    int status = a->getLevelMinSpans(&minSpans, level);
    if (status == 0)
        status = a->getLevelMinDrivesPerSpan(&minDrives, level);
    if (status != 0)
        return status;
    // The drives needed are the minimum span count times the minimum drives per span: a level
    // needing two spans of three needs 6.
    return boundedAnswer(lowest, highest, static_cast<long>(minSpans) * minDrives, answer);
}

int UnCfgdVdOnFreshPd::getPossibleRaidLevels(ArrayList<unsigned char>** levels)
{
    if (candidates == nullptr)
        return -1;
    Adapter* a = adapter();
    if (a == nullptr)
        return -1;
    long lowest = 0, highest = 0;
    if (int status = usableBounds(&lowest, &highest))
        return status;
    ArrayList<unsigned char>* supported = nullptr;
    int status = a->getSupportedRaidLevels(&supported);
    if (status != 0 || supported == nullptr)
        return status != 0 ? status : -1;
    ArrayList<unsigned char>* possible = new (noThrowNew) ArrayList<unsigned char>(4);
    // The loop stops on the first failed answer or once a failed add has dropped the list.
    for (unsigned char i = 0; possible != nullptr && status == 0 && i < supported->count(); ++i) {
        uint8_t level = supported->get(i);
        uint8_t minSpans = 0, minDrives = 0;
        // The information is held (read for the supported levels): -1 is a level without limits;
        // a RAID 6 whose OEM data cannot be read is left out too (a refusal, never a drive).
        if (a->getLevelMinSpans(&minSpans, level) != 0 || a->getLevelMinDrivesPerSpan(&minDrives, level) != 0)
            continue;
        uint8_t answer = 0;
        status = boundedAnswer(lowest, highest, static_cast<long>(minSpans) * minDrives, &answer);
        if (status == 0 && answer == 1 && possible->add(level) != 0) {
            delete possible;
            possible = nullptr;
        }
    }
    // The supported list is deleted here after use, on every path past this point.
    delete supported;
    // An empty result is reported as a failure (-1), not as an empty list.
    if (status != 0 || possible == nullptr || possible->count() == 0) {
        delete possible;
        return status != 0 ? status : -1;
    }
    *levels = possible;
    return 0;
}

int UnCfgdVdOnFreshPd::boundedAnswer(long lowest, long highest, long needed, uint8_t* answer) const
{
    // Yes when even the fewest usable drives suffice, no when even the most fall short: with
    // needed 4, bounds 5..7 give 1 and 1..3 give 0.
    if (lowest >= needed)
        *answer = 1;
    else if (highest < needed)
        *answer = 0;
    else
        return unreadCandidateRead.end(0);
    return 0;
}

int UnCfgdVdOnFreshPd::isDriveAcceptable(PhysicalDevice* pd, uint8_t* answer)
{
    *answer = 0;
    if (candidates == nullptr || pd == nullptr)
        return 0;
    return hasEnoughMixableCandidates(pd, answer);
}

int UnCfgdVdOnFreshPd::hasEnoughMixableCandidates(PhysicalDevice* pd, uint8_t* answer)
{
    *answer = 0;
    if (candidates == nullptr)
        return 0;
    uint8_t interfaceType = 0, media = 0;
    int status = kindOf(pd, &interfaceType, &media);
    if (status != 0)
        return status;
    // A drive of any other interface is never acceptable: answer 0 with status 0.
    if (interfaceType != INTERFACE_SAS && interfaceType != INTERFACE_SATA)
        return 0;
    DriveMixMatrix* mix = DriveMixMatrix::instance();
    Adapter* a = adapter();
    if (mix == nullptr || a == nullptr)
        return -1;
    // Same index as countKinds: SSD adds 2, a non-SAS interface adds 1.
    const uint8_t kind = static_cast<uint8_t>((media != 0 ? 2 : 0) + (interfaceType == INTERFACE_SAS ? 0 : 1));
    KindCounts known;
    // All interfaces are counted here, so drives other than SAS or SATA fall into the "other"
    // kinds.
    status = countKinds(false, &known);
    if (status != 0)
        return status;
    long lowest = 0, highest = 0;
    countBounds(known, unreadCandidates, [mix, kind](const KindCounts& c) { return mixableOf(c, kind, *mix); },
                &lowest, &highest);
    uint8_t minSpans = 0, minDrives = 0;
    // The need is judged against the plan's chosen level, so raidLevel must be set before drives
    // are offered.
    status = a->getLevelMinSpans(&minSpans, raidLevel);
    if (status == 0)
        status = a->getLevelMinDrivesPerSpan(&minDrives, raidLevel);
    if (status != 0)
        return status;
    return boundedAnswer(lowest, highest, static_cast<long>(minSpans) * minDrives, answer);
}

int UnCfgdVdOnFreshPd::canJoinLastSpan(PhysicalDevice* pd, uint8_t* answer)
{
    *answer = 0;
    if (candidates == nullptr || pd == nullptr || raidLevel == LEVEL_NONE)
        return 0;
    // With no span started yet, any drive may open the first one.
    if (spans == nullptr || spans->count() == 0) {
        *answer = 1;
        return 0;
    }
    RaidManager* manager = getRaidManager(controller);
    ArrayList<PhysicalDevice*>* last = spans->get(static_cast<unsigned char>(spans->count() - 1));
    if (manager == nullptr)
        return 0;
    uint8_t mixes = 0;
    if (int status = manager->checkDriveMixList(pd, last, &mixes))
        return status;
    *answer = mixes == 0 ? 0 : hasRoomInLastSpan();
    return 0;
}

uint8_t UnCfgdVdOnFreshPd::hasRoomInLastSpan()
{
    Adapter* a = adapter();
    if (a == nullptr || spans == nullptr || spans->count() == 0)
        return 0;
    // For a spanned level the limit is the chosen drives per span; otherwise the adapter's maximum
    // per span replaces it, and a failed read counts as no room.
    uint8_t limit = drivesPerSpan;
    if (a->isSpannedRaidLevel(raidLevel) == 0 && a->getLevelMaxDrivesPerSpan(&limit, raidLevel) != 0)
        return 0;
    uint8_t maxSpans = 0;
    if (a->getLevelMaxSpans(&maxSpans, raidLevel) != 0)
        return 0;
    ArrayList<PhysicalDevice*>* last = spans->get(static_cast<unsigned char>(spans->count() - 1));
    const unsigned inLast = last == nullptr ? 0 : last->count();
    // Room means the last span can grow or another span can still be opened: limit 4, a full last
    // span of 4 and 2 of at most 8 spans give 1.
    return inLast < limit || spans->count() < maxSpans ? 1 : 0;
}

int UnCfgdVdOnFreshPd::setDrivesPerSpan(uint8_t count)
{
    // RAID 1 levels need an even count, so the lowest bit is cleared: 5 becomes 4 and 1 becomes 0.
    drivesPerSpan = (raidLevel == LEVEL_RAID1 || raidLevel == LEVEL_SPANNED_RAID1) ? count & 0xFE : count;
    return 0;
}

int UnCfgdVdOnFreshPd::isSpanLayoutValid(uint8_t* answer)
{
    *answer = 0;
    Adapter* a = adapter();
    if (spans == nullptr || raidLevel == LEVEL_NONE || a == nullptr)
        return -1;
    const bool spanned = a->isSpannedRaidLevel(raidLevel) != 0;
    // A spanned level with no drives per span chosen yet answers not valid with status 0: the
    // layout is still undecided, not wrong.
    if (spanned && drivesPerSpan == 0)
        return 0;
    uint8_t minDrives = 0, maxDrives = 0, maxSpans = 0, minSpans = 0;
    int status = a->getLevelMinDrivesPerSpan(&minDrives, raidLevel);
    if (status == 0)
        status = a->getLevelMaxDrivesPerSpan(&maxDrives, raidLevel);
    if (status == 0)
        status = a->getLevelMaxSpans(&maxSpans, raidLevel);
    if (status == 0)
        status = a->getLevelMinSpans(&minSpans, raidLevel);
    if (status != 0)
        return status;
    // Too few or too many spans is a failure (-1), not answer 0.
    if (spans->count() < minSpans || spans->count() > maxSpans)
        return -1;
    const bool mirror = raidLevel == LEVEL_RAID1 || raidLevel == LEVEL_SPANNED_RAID1;
    for (unsigned char i = 0; i < spans->count(); ++i) {
        ArrayList<PhysicalDevice*>* span = spans->get(i);
        if (span == nullptr)
            return -1;
        const uint8_t n = span->count();
        // Each span must be even for mirrors, exactly drivesPerSpan when spanned, and within the
        // level's per-span limits; any breach fails with -1.
        if ((mirror && n % 2 != 0) || (spanned && n != drivesPerSpan) || n < minDrives || n > maxDrives)
            return -1;
    }
    *answer = 1;
    return 0;
}

int UnCfgdVdOnFreshPd::getSmallestDriveSize(ArrayList<PhysicalDevice*>* drives, uint64_t* size)
{
    if (drives == nullptr || drives->count() == 0)
        return -1;
    uint64_t smallest = 0;
    for (unsigned char i = 0; i < drives->count(); ++i) {
        uint64_t blocks = 0;
        PhysicalDevice* pd = drives->get(i);
        if (pd == nullptr)
            return -1;
        int status = pd->getCoercedSize(&blocks);
        if (status != 0)
            return status;
        // The first drive seeds the minimum, so a drive of 0 blocks is still taken as the
        // smallest.
        if (i == 0 || blocks < smallest)
            smallest = blocks;
    }
    *size = smallest;
    return 0;
}

int UnCfgdVdOnFreshPd::getSmallestSpanDriveSize(uint64_t* size)
{
    if (spans == nullptr || spans->count() == 0)
        return -1;
    uint64_t smallest = 0;
    for (unsigned char i = 0; i < spans->count(); ++i) {
        uint64_t blocks = 0;
        int status = getSmallestDriveSize(spans->get(i), &blocks);
        if (status != 0)
            return status;
        if (i == 0 || blocks < smallest)
            smallest = blocks;
    }
    *size = smallest;
    return 0;
}

int UnCfgdVdOnFreshPd::getMaximumSize(uint64_t* size)
{
    uint8_t valid = 0;
    int status = isSpanLayoutValid(&valid);
    // An undecided layout (valid 0, status 0) still fails with -1, so a maximum is only given for
    // a valid layout.
    if (valid == 0)
        // A layout that cannot be judged yet (no drives per span) has no maximum either.
        return status != 0 ? status : -1;
    uint64_t smallest = 0;
    status = getSmallestSpanDriveSize(&smallest);
    if (status != 0)
        return status;
    uint8_t perSpanSizes = 1;
    // isSpanLayoutValid has already returned -1 when there was no adapter, so the valid layout
    // reached here implies one.
    status = adapter()->getInfoFlag5ddBit0(&perSpanSizes);
    if (status != 0)
        return status;
    uint64_t total = 0;
    for (unsigned char i = 0; i < spans->count(); ++i) {
        ArrayList<PhysicalDevice*>* span = spans->get(i);
        // When spans may be sized apart each span uses its own smallest drive, otherwise every
        // span is cut to the smallest drive of all spans: spans whose smallest drives hold 100 and
        // 200 blocks give shares of 100 and 200 with the flag, 100 and 100 without.
        uint64_t share = smallest;
        if (span == nullptr || (perSpanSizes != 0 && getSmallestDriveSize(span, &share) != 0))
            return -1;
        uint64_t blocks = 0;
        if (usableBlocks(raidLevel, share, span->count(), &blocks) != 0)
            return -1;
        total += blocks;
    }
    return out(size, total);
}

int UnCfgdVdOnFreshPd::fitSize(uint64_t requested, uint64_t* size)
{
    if (raidLevel == LEVEL_NONE)
        return -1;
    if (requested < MIN_VD_BLOCKS)
        requested = MIN_VD_BLOCKS;
    uint8_t valid = 0;
    int status = isSpanLayoutValid(&valid);
    if (valid == 0)
        return status != 0 ? status : -1;
    // Only the first span's drive count sizes each span; for a spanned level the layout check made
    // every span that size.
    const uint8_t spanCount = spans->count();
    ArrayList<PhysicalDevice*>* first = spans->get(0);
    uint64_t share = 0;
    uint64_t spanSize = 0;
    // The request is split evenly over the spans by integer division, turned into a per-drive
    // share and back into usable blocks, then multiplied by the span count.
    if (first == nullptr || driveShareFor(raidLevel, requested / spanCount, first->count(), &share) != 0 ||
        usableBlocks(raidLevel, share, first->count(), &spanSize) != 0)
        return -1;
    return out(size, spanSize * spanCount);
}

int UnCfgdVdOnFreshPd::isSizeValid(uint8_t* answer)
{
    *answer = 0;
    uint64_t maximum = 0;
    int status = checkRequestFits(&maximum);
    if (status != 0)
        return status;
    Adapter* a = adapter();
    uint8_t slicing = 0;
    if (a == nullptr || a->isSpanSlicingSupported(&slicing) != 0)
        return -1;
    // A spanned level without span slicing cannot take less than the whole space: a request below
    // the maximum fails with -1.
    if (isSpannedLevel() && slicing == 0 && requestedSize < maximum)
        return -1;
    *answer = 1;
    return 0;
}
