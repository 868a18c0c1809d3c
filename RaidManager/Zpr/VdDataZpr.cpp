/*
 * Holds one logical drive's settings (properties) and layout (parameters) for a controller spoken
 * to through DCMD firmware commands, and answers the VdData queries from those bytes. Each record
 * pointer is set from a configuration record, points into the information record that loadLdInfo
 * reads once with DCMD_LD_GET_INFO, or points at zeroed records that a planned drive owns. Getters
 * load on need and read one byte or bit at a fixed offset. Setters change only the bytes in memory
 * and mark the drive dirty, and endUpdate then sends the properties with DCMD_LD_SET_PROPERTIES.
 * Sizes are summed over the added spans with the RAID level's rule.
 */
#include "RaidManager/Zpr/VdDataZpr.h"

#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/Span.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdInfo.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdParameters.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProperties.h"
#include "System/PavError.h"

namespace {

// Returns null when the allocation fails; otherwise every byte is zeroed, so fields that are never
// set read as 0.
uint8_t* newZeroedRecord(size_t size)
{
    uint8_t* record = new (noThrowNew) uint8_t[size];
    if (record != nullptr)
        memset(record, 0, size);
    return record;
}

// Only mailbox word 0 is filled; words 1 and 2 are zero. It returns -1 without a controller or
// when the request cannot be allocated, and otherwise the controller's status. The request is
// deleted after it runs, and the data buffer stays the caller's.
int sendLdCommand(Controller* controller, uint32_t opcode, uint32_t mailbox0, uint8_t* data, size_t length)
{
    if (controller == nullptr)
        return -1;
    DcmdZprDpParams* request = new (noThrowNew)
        DcmdZprDpParams(opcode, mailbox0, 0u, 0u, data, static_cast<uint32_t>(length), 0, 0);
    if (request == nullptr)
        return -1;
    int status = controller->execute(request);
    delete request;
    return status;
}

// Each helper wraps a raw record in its typed little-endian view of that record's fixed size, so a
// byte offset is read and written in the record's own layout.
ZprLdProperties propertiesOf(uint8_t* record)
{
    return ZprLdProperties(LeView(record, ZprLdProperties::SIZE));
}

ZprLdParameters parametersOf(uint8_t* record)
{
    return ZprLdParameters(LeView(record, ZprLdParameters::SIZE));
}

ZprLdInfo infoOf(uint8_t* record)
{
    return ZprLdInfo(LeView(record, ZprLdInfo::SIZE));
}

}  // namespace

// Every record starts null, so it is pointed at from outside, read on first need, or given by the
// planned-drive constructor. foreign and dirty start at 0.
VdDataZpr::VdDataZpr(Controller* controller, VdIdZpr* id)
    : VdData(controller, id), foreign(0), dirty(0), properties(nullptr), parameters(nullptr), ldInfo(nullptr),
      allowedOperations(0), spans(nullptr), vdId(id), ownProperties(nullptr), ownParameters(nullptr)
{
}

// A failed allocation leaves its pointer null and its values unwritten. Later setters on that
// record then return -1, and getters fall back to reading the information record.
VdDataZpr::VdDataZpr(Controller* controller, VdIdZpr* id, uint8_t primaryRaidLevel, uint8_t stripExponent,
                     uint8_t currentCachePolicy, uint8_t defaultCachePolicy, uint8_t encryptionType,
                     uint8_t defaultPowerSavingsPolicy)
    : VdDataZpr(controller, id)
{
    ownParameters = newZeroedRecord(ZprLdParameters::SIZE);
    ownProperties = newZeroedRecord(ZprLdProperties::SIZE);
    parameters = ownParameters;
    properties = ownProperties;
    if (parameters != nullptr) {
        ZprLdParameters p = parametersOf(parameters);
        p.setByteAt(ZprLdParameters::PRIMARY_RAID_LEVEL, primaryRaidLevel);
        p.setByteAt(ZprLdParameters::STRIP_EXPONENT, stripExponent);
        p.setByteAt(ZprLdParameters::ENCRYPTION, encryptionType);
    }
    if (properties != nullptr) {
        ZprLdProperties p = propertiesOf(properties);
        p.setByteAt(ZprLdProperties::DEFAULT_CACHE_POLICY, defaultCachePolicy);
        p.setByteAt(ZprLdProperties::CURRENT_CACHE_POLICY, currentCachePolicy);
        p.setByteAt(ZprLdProperties::DEFAULT_POWER_SAVINGS, defaultPowerSavingsPolicy);
    }
}

VdDataZpr::~VdDataZpr()
{
    delete[] ldInfo;
    // Only the records made for a planned drive are its own: never the configuration's, and
    // never the information record that the properties may have been pointed into.
    delete[] ownProperties;
    delete[] ownParameters;
    // Each span is deleted before the list that holds it, because the list owns them.
    for (unsigned char i = 0; spans != nullptr && i < spans->count(); ++i)
        delete spans->get(i);
    delete spans;
}

// The record is cached: once it is read, later calls return 0 without sending a command. The
// target id goes in mailbox word 0. On failure the buffer is freed and ldInfo stays null, so the
// next call reads again.
int VdDataZpr::loadLdInfo()
{
    if (ldInfo != nullptr)
        return 0;
    if (vdId == nullptr)
        return -1;
    uint8_t* record = newZeroedRecord(ZprLdInfo::SIZE);
    if (record == nullptr)
        return -1;
    int status = sendLdCommand(controller, DCMD_LD_GET_INFO, vdId->getTargetId(), record, ZprLdInfo::SIZE);
    if (status != 0 && foreign != 0) {
        // A drive of a foreign configuration is not known to the controller yet: it reads as
        // zeros, and its read's status is no failure of the run (nor its exit code: every later
        // firmware command sets its own last error, a walk's first failure is set again when the
        // walk ends, and a run that succeeds ends 0).
        memset(record, 0, ZprLdInfo::SIZE);
        status = 0;
    }
    // Reached with a nonzero status only for a drive that is not foreign.
    if (status != 0) {
        delete[] record;
        return status;
    }
    ldInfo = record;
    return 0;
}

// Properties that are not yet pointed anywhere are pointed into the information record at its
// PROPERTIES offset. That pointer is not owned: the destructor frees ldInfo, not properties.
int VdDataZpr::loadProperties()
{
    if (properties != nullptr)
        return 0;
    int status = loadLdInfo();
    if (status != 0)
        return status;
    properties = ldInfo + ZprLdInfo::PROPERTIES;
    return 0;
}

// Parameters follow the same rule at the PARAMETERS offset of the information record.
int VdDataZpr::loadParameters()
{
    if (parameters != nullptr)
        return 0;
    int status = loadLdInfo();
    if (status != 0)
        return status;
    parameters = ldInfo + ZprLdInfo::PARAMETERS;
    return 0;
}

// With a null value the record is still loaded and its status returned. Parameter bytes are read
// the same way.
int VdDataZpr::getPropertyByte(size_t offset, uint8_t* value)
{
    int status = loadProperties();
    if (status == 0 && value != nullptr)
        *value = propertiesOf(properties).byteAt(offset);
    return status;
}

int VdDataZpr::getParameterByte(size_t offset, uint8_t* value)
{
    int status = loadParameters();
    if (status == 0 && value != nullptr)
        *value = parametersOf(parameters).byteAt(offset);
    return status;
}

// dirty is set before the check, so a set refused for missing properties still leaves the drive
// marked. No load is done here, so an existing drive without a configuration record needs
// beginUpdate first.
int VdDataZpr::setPropertyByte(size_t offset, uint8_t value)
{
    dirty = 1;
    if (properties == nullptr)
        return -1;
    propertiesOf(properties).setByteAt(offset, value);
    return 0;
}

// The name is copied into the caller's buffer of the given size.
int VdDataZpr::getName(char* name, size_t size)
{
    int status = loadProperties();
    if (status == 0 && name != nullptr)
        propertiesOf(properties).name(name, size);
    return status;
}

int VdDataZpr::getDefaultCachePolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::DEFAULT_CACHE_POLICY, v); }
int VdDataZpr::getAccessPolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::ACCESS_POLICY, v); }
int VdDataZpr::getDiskCachePolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::DISK_CACHE_POLICY, v); }
int VdDataZpr::getCurrentCachePolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::CURRENT_CACHE_POLICY, v); }
int VdDataZpr::isBgiDisabled(uint8_t* v) { return getPropertyByte(ZprLdProperties::BGI_DISABLED, v); }
int VdDataZpr::getPowerSavingsPolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::DEFAULT_POWER_SAVINGS, v); }
int VdDataZpr::getCurrentPowerSavingsPolicy(uint8_t* v) { return getPropertyByte(ZprLdProperties::CURRENT_POWER_SAVINGS, v); }
int VdDataZpr::getRaidLevelQualifier(uint8_t* v) { return getParameterByte(ZprLdParameters::RAID_QUALIFIER, v); }
int VdDataZpr::getSecondaryRaidLevel(uint8_t* v) { return getParameterByte(ZprLdParameters::SECONDARY_RAID_LEVEL, v); }
int VdDataZpr::getStripSize(uint8_t* v) { return getParameterByte(ZprLdParameters::STRIP_EXPONENT, v); }
int VdDataZpr::getDrivesPerSpan(uint8_t* v) { return getParameterByte(ZprLdParameters::DRIVES_PER_SPAN, v); }
int VdDataZpr::getSpanDepth(uint8_t* v) { return getParameterByte(ZprLdParameters::SPAN_DEPTH, v); }
int VdDataZpr::getState(uint8_t* v) { return getParameterByte(ZprLdParameters::STATE, v); }
int VdDataZpr::isInitialized(uint8_t* v) { return getParameterByte(ZprLdParameters::INITIALIZED, v); }
int VdDataZpr::getEncryptionType(uint8_t* v) { return getParameterByte(ZprLdParameters::ENCRYPTION, v); }
int VdDataZpr::hasBadBlocks(uint8_t* v) { return getParameterByte(ZprLdParameters::BAD_BLOCKS, v); }
int VdDataZpr::getPiType(uint8_t* v) { return getParameterByte(ZprLdParameters::PI_TYPE, v); }
int VdDataZpr::getCacheAssociation(uint8_t* v) { return getParameterByte(ZprLdParameters::CACHE_ASSOCIATION, v); }
int VdDataZpr::getCurrentAccessPolicy(uint8_t* v) { return getParameterByte(ZprLdParameters::CURRENT_ACCESS_POLICY, v); }

// A raw level equal to RAID_LEVEL_MULTI_MIRROR reports as 1, while any other raw level, such as 5,
// reports unchanged. sumSpans therefore applies the mirror rule to it.
int VdDataZpr::getPrimaryRaidLevel(uint8_t* level)
{
    uint8_t raw = 0;
    int status = getParameterByte(ZprLdParameters::PRIMARY_RAID_LEVEL, &raw);
    if (status == 0 && level != nullptr)
        *level = raw == ZprLdParameters::RAID_LEVEL_MULTI_MIRROR ? 1 : raw;
    return status;
}

// The flag byte's bit is reduced to exactly 0 or 1. The bit-1 getter does the same.
int VdDataZpr::getPropertyFlag25Bit0(uint8_t* value)
{
    int status = loadProperties();
    if (status == 0 && value != nullptr)
        *value = propertiesOf(properties).flagBit(0) ? 1 : 0;
    return status;
}

int VdDataZpr::getPropertyFlag25Bit1(uint8_t* value)
{
    int status = loadProperties();
    if (status == 0 && value != nullptr)
        *value = propertiesOf(properties).flagBit(1) ? 1 : 0;
    return status;
}

// Unlike the byte setters, dirty is set only after the name is stored.
int VdDataZpr::setName(const char* name)
{
    if (properties == nullptr)
        return -1;
    // A name that would fill the field without its NUL is refused, not cut or overrun.
    if (!propertiesOf(properties).setName(name))
        return -1;
    dirty = 1;
    return 0;
}

int VdDataZpr::setDefaultCachePolicy(uint8_t v) { return setPropertyByte(ZprLdProperties::DEFAULT_CACHE_POLICY, v); }
int VdDataZpr::setAccessPolicy(uint8_t v) { return setPropertyByte(ZprLdProperties::ACCESS_POLICY, v); }
int VdDataZpr::setDiskCachePolicy(uint8_t v) { return setPropertyByte(ZprLdProperties::DISK_CACHE_POLICY, v); }
int VdDataZpr::setCurrentCachePolicy(uint8_t v) { return setPropertyByte(ZprLdProperties::CURRENT_CACHE_POLICY, v); }
int VdDataZpr::setBgiDisabled(uint8_t v) { return setPropertyByte(ZprLdProperties::BGI_DISABLED, v); }
int VdDataZpr::setPowerSavingsPolicy(uint8_t v) { return setPropertyByte(ZprLdProperties::DEFAULT_POWER_SAVINGS, v); }

// Follows setPropertyByte: the drive is marked first, then -1 without properties.
int VdDataZpr::setPropertyFlag25Bit0(uint8_t value)
{
    dirty = 1;
    if (properties == nullptr)
        return -1;
    propertiesOf(properties).setFlagBit(0, value);
    return 0;
}

// This setter alone loads the information record first and repoints properties into it, even when
// they pointed at a configuration record or an own record. The bit is written there, and endUpdate
// sends that record. A failed load returns before dirty is set.
int VdDataZpr::setPropertyFlag25Bit1(uint8_t value)
{
    int status = loadLdInfo();
    if (status != 0)
        return status;
    dirty = 1;
    if (properties == nullptr)
        return -1;
    properties = ldInfo + ZprLdInfo::PROPERTIES;
    propertiesOf(properties).setFlagBit(1, value);
    return 0;
}

// The PI type is written into the parameters. The check requires both records, although only the
// parameters are written.
int VdDataZpr::setPiType(uint8_t type)
{
    dirty = 1;
    if (properties == nullptr || parameters == nullptr)
        return -1;
    parametersOf(parameters).setByteAt(ZprLdParameters::PI_TYPE, type);
    return 0;
}

// Loads the properties so that the setters have a record to change. The expected order is
// beginUpdate, the setters, then endUpdate.
int VdDataZpr::beginUpdate()
{
    return loadProperties();
}

// Nothing is sent when nothing changed. The reference built from the target id and sequence number
// goes in mailbox word 0.
int VdDataZpr::endUpdate()
{
    if (dirty == 0)
        return 0;
    if (properties == nullptr || vdId == nullptr)
        return -1;
    const uint32_t reference = ZprLdProperties::makeReference(vdId->getTargetId(), vdId->getSequenceNumber());
    int status = sendLdCommand(controller, DCMD_LD_SET_PROPERTIES, reference, properties, ZprLdProperties::SIZE);
    // The change stays marked until the controller has taken it, so that a retry sends it.
    if (status == 0)
        dirty = 0;
    return status;
}

// Each span added becomes owned by this object and is deleted with it.
int VdDataZpr::addSpan(Span* span)
{
    return appendToList(spans, span);
}

// Hands out the owned list itself, not a copy. It returns -1 when no span was ever added.
int VdDataZpr::getSpans(ArrayList<Span*>** list)
{
    if (spans == nullptr)
        return -1;
    if (list != nullptr)
        *list = spans;
    return 0;
}

// The drive starts where its first span starts.
int VdDataZpr::getStartBlock(uint64_t* block)
{
    Span* first = spans != nullptr ? spans->get(0) : nullptr;
    return first == nullptr ? -1 : first->getStartBlock(block);
}

// Returns -1 when there is no list or the list yields no span at that index.
int VdDataZpr::getSpanBlockCount(uint64_t* blocks, uint8_t span)
{
    Span* at = spans != nullptr ? spans->get(span) : nullptr;
    return at == nullptr ? -1 : at->getBlockCount(blocks);
}

// The outputs are zeroed first, so any failure leaves both at 0: the level is checked before any
// span is added.
int VdDataZpr::sumSpans(uint64_t* dataBlocks, uint64_t* redundancyBlocks)
{
    uint8_t n = 0, depth = 0, level = 0;
    *dataBlocks = 0;
    *redundancyBlocks = 0;
    // The three come from the drive's information record: a failed read is the size's status,
    // never a size of 0.
    int status = getDrivesPerSpan(&n);
    if (status == 0)
        status = getSpanDepth(&depth);
    if (status == 0)
        status = getPrimaryRaidLevel(&level);
    if (status != 0)
        return status;
    // A level-5 record without drives or a level-6 record with fewer than two would give a
    // negative drive count: refused instead of wrapping into an enormous size.
    if ((level == 5 && n < 1) || (level == 6 && n < 2))
        return -1;
    // Two spans of 4 drives at 1000 blocks each give, for level 5, data 2 × 3 × 1000 = 6000 and
    // redundancy 2000. At level 1, two drives of 1000 blocks give data 1000 and redundancy 1000.
    for (uint8_t i = 0; i < depth; ++i) {
        uint64_t b = 0;
        // When the count cannot be read, b stays 0 and the span adds nothing.
        ignoreStatus(getSpanBlockCount(&b, i),
                     "no read: the spans are the configuration read's; one its record lacks counts 0 blocks");
        switch (level) {
        case 0:
            *dataBlocks += n * b;
            break;
        case 1:
            *dataBlocks += (n * b) / 2;
            *redundancyBlocks += (n * b) / 2;
            break;
        case 5:
            *dataBlocks += (n - 1u) * b;
            *redundancyBlocks += b;
            break;
        case 6:
            *dataBlocks += (n - 2u) * b;
            *redundancyBlocks += 2 * b;
            break;
        default:
            // With a depth of 0 the loop never runs, so even a level without a rule gives sizes of
            // 0 and a status of 0.
            return -1;
        }
    }
    return 0;
}

// Only the data part is reported. On failure the output still receives 0.
int VdDataZpr::getSize(uint64_t* blocks)
{
    uint64_t data = 0, redundancy = 0;
    int status = sumSpans(&data, &redundancy);
    if (blocks != nullptr)
        *blocks = data;
    return status;
}

int VdDataZpr::getSizes(uint64_t* dataBlocks, uint64_t* redundancyBlocks)
{
    uint64_t data = 0, redundancy = 0;
    int status = sumSpans(&data, &redundancy);
    if (dataBlocks != nullptr)
        *dataBlocks = data;
    if (redundancyBlocks != nullptr)
        *redundancyBlocks = redundancy;
    return status;
}

int VdDataZpr::returnsZero53()
{
    return 0;
}

// Takes effect only before the first information read, because a cached record is never read
// again.
int VdDataZpr::markForeign()
{
    foreign = 1;
    return 0;
}

// Answers 1 when the information record says the size is the drive size, else 0. The b variant
// gives the same answer.
int VdDataZpr::getLdInfoFlag303(uint8_t* answer)
{
    const int status = loadLdInfo();
    if (status == 0 && answer != nullptr)
        *answer = infoOf(ldInfo).sizeIsDriveSize() ? 1 : 0;
    return status;
}

int VdDataZpr::getLdInfoFlag303b(uint8_t* answer)
{
    return getLdInfoFlag303(answer);
}

// Any nonzero snapshot field in the information record answers 1.
int VdDataZpr::isSnapshotEnabled(uint8_t* answer)
{
    const int status = loadLdInfo();
    if (status == 0 && answer != nullptr)
        *answer = infoOf(ldInfo).snapshotEnabled() != 0 ? 1 : 0;
    return status;
}

// Reads the parameters, which may be a configuration record rather than the information record.
int VdDataZpr::isTidewellCache(uint8_t* answer)
{
    const int status = loadParameters();
    if (status == 0 && answer != nullptr)
        *answer = parametersOf(parameters).isSsdCache() ? 1 : 0;
    return status;
}

// The size stated by the information record, unlike getSize, which sums the spans.
int VdDataZpr::getLdInfoBlock256(uint64_t* blocks)
{
    int status = loadLdInfo();
    if (status == 0 && blocks != nullptr)
        *blocks = infoOf(ldInfo).sizeBlocks();
    return status;
}
