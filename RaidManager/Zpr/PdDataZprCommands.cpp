// The drive commands of PdDataZpr: each sends one firmware command about the drive (state
// changes, rebuild, clear, locate, copyback, secure erase, reprovisioning, hot spares,
// spin-up, progress, key id, performance-monitor statistics) and the allowed-operation
// queries, which read the drive's allowed-operations word anew on each call.
#include "RaidManager/Zpr/PdDataZpr.h"

#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/Array.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprAllowedOperations.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDeviceList.h"
#include "RaidManager/Zpr/Records/Controller/ZprDpmStatistics.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/Security/ZprPdKeyId.h"
#include "RaidManager/Zpr/Records/Drive/ZprPdProgressBlock.h"
#include "RaidManager/Zpr/Records/Config/ZprSpareRecord.h"
#include "System/OsBoundary.h"

namespace {


// Used by startSecureErase when a caller passes 0 for a pattern, so a zero pattern is never sent;
// the byte values themselves come from here, not from the firmware.
const uint8_t DEFAULT_ERASE_PATTERN_1 = 0xAA;
const uint8_t DEFAULT_ERASE_PATTERN_2 = 0x55;

// The spin-up list names one drive.
const uint32_t SPIN_UP_LIST_SIZE = 12;

// Puts a 32-bit argument in the upper half of a 64-bit mailbox, whose lower half carries the
// drive's reference. Example: highWord(1) is 0x1_0000_0000, so reference 0x20 with resume 1 gives
// 0x1_0000_0020.
uint64_t highWord(uint32_t value)
{
    return static_cast<uint64_t>(value) << 32;
}

// Sends one controller command; -1 when the request cannot be made.
int execute(Controller* controller, uint32_t opcode, uint64_t mailbox, void* buffer, uint32_t length)
{
    // Without a controller nothing is allocated and the caller gets -1.
    if (controller == nullptr)
        return -1;
    // The no-throw allocation turns an out-of-memory case into nullptr, which gives -1. The
    // request lives only for this one call and is deleted once execute has answered.
    DcmdZprDpParams* request = new (noThrowNew) DcmdZprDpParams(opcode, mailbox, 0u, buffer, length, 0, 0);
    if (request == nullptr)
        return -1;
    int status = controller->execute(request);
    delete request;
    return status;
}

// The adapter of the controller's RAID manager: 0, -1 without a manager, or the status.
int adapterOf(Controller* controller, Adapter** adapter)
{
    // A null controller and a controller without a RAID manager both give -1. Otherwise the status
    // comes from getAdapter, and *adapter holds whatever that call wrote.
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    if (manager == nullptr)
        return -1;
    return manager->getAdapter(adapter);
}

}  // namespace

// A command without a data buffer: all the firmware needs travels in the mailbox.
int PdDataZpr::sendDriveCommand(uint32_t opcode, uint64_t mailbox)
{
    return execute(controller, opcode, mailbox, nullptr, 0);
}

// The same request but with a buffer. makeHotSpare and spinUp also use it to hand over a record
// they filled beforehand, so the buffer can carry data in either direction.
int PdDataZpr::readDriveData(uint32_t opcode, uint64_t mailbox, void* buffer, uint32_t length)
{
    return execute(controller, opcode, mailbox, buffer, length);
}

// Reads the drive record first; if that read fails, its status is returned and nothing is sent.
// The record's reference fills the low 32 bits and the argument fills the high 32.
int PdDataZpr::sendForReference(uint32_t opcode, uint32_t high)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    const uint32_t reference = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceRef();
    return sendDriveCommand(opcode, reference | highWord(high));
}

// The device id fills bits 0-15 and the argument fills bits 16-31. Example: id 5 with argument 2
// gives mailbox 0x20005.
int PdDataZpr::sendForDeviceId(uint32_t opcode, uint16_t argument)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    const uint16_t deviceId = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceId();
    return sendDriveCommand(opcode, deviceId | (static_cast<uint64_t>(argument) << 16));
}

// Takes the reference through getDeviceRef rather than from driveInfo. The high word is 0 to
// suspend and 1 to resume, so one opcode serves both.
int PdDataZpr::sendSuspendResume(uint32_t opcode, uint8_t resume)
{
    uint32_t reference = 0;
    int status = getDeviceRef(&reference);
    if (status != 0)
        return status;
    return sendDriveCommand(opcode, reference | highWord(resume));
}

// One-line commands. Most address the drive by its reference, locate uses the device id, and each
// suspend/resume pair shares an opcode and differs only in the flag.
int PdDataZpr::startRebuild() { return sendForReference(DCMD_PD_REBUILD_START); }
int PdDataZpr::stopRebuild() { return sendForReference(DCMD_PD_REBUILD_STOP); }
int PdDataZpr::startClear() { return sendForReference(DCMD_PD_CLEAR_START); }
int PdDataZpr::stopClear() { return sendForReference(DCMD_PD_CLEAR_STOP); }
int PdDataZpr::startLocate(uint16_t argument) { return sendForDeviceId(DCMD_PD_LOCATE_START, argument); }
int PdDataZpr::stopLocate() { return sendForDeviceId(DCMD_PD_LOCATE_STOP); }
int PdDataZpr::markMissing() { return sendForReference(DCMD_PD_MARK_MISSING); }
int PdDataZpr::prepareForRemoval() { return sendForReference(DCMD_PD_PREPARE_REMOVAL); }
int PdDataZpr::undoPrepareForRemoval() { return sendForReference(DCMD_PD_UNDO_PREPARE_REMOVAL); }
int PdDataZpr::stopCopyback() { return sendForReference(DCMD_PD_COPYBACK_STOP); }
int PdDataZpr::startReprovision() { return sendForReference(DCMD_PD_REPROVISION_START); }
int PdDataZpr::reprovisionLockedDrive() { return sendForReference(DCMD_PD_REPROVISION_CHECK); }
int PdDataZpr::stopSecureErase() { return sendForReference(DCMD_PD_SECURE_ERASE_STOP); }
int PdDataZpr::removeHotSpare() { return sendForReference(DCMD_CFG_REMOVE_HOTSPARE); }
int PdDataZpr::suspendRebuild() { return sendSuspendResume(DCMD_PD_REBUILD_SUSPEND_RESUME, 0); }
int PdDataZpr::resumeRebuild() { return sendSuspendResume(DCMD_PD_REBUILD_SUSPEND_RESUME, 1); }
int PdDataZpr::suspendCopyback() { return sendSuspendResume(DCMD_PD_COPYBACK_SUSPEND_RESUME, 0); }
int PdDataZpr::resumeCopyback() { return sendSuspendResume(DCMD_PD_COPYBACK_SUSPEND_RESUME, 1); }

// The record is read before the destination is checked, so a null destination still costs one
// record read before the -1.
int PdDataZpr::startCopyback(PhysicalDevice* destination)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    // A copyback needs somewhere to go.
    if (destination == nullptr)
        return -1;
    uint32_t target = 0;
    status = destination->getDeviceRef(&target);
    if (status != 0)
        return status;
    const uint32_t source = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceRef();
    // Unlike the other commands, the destination's reference is in the low word and this drive,
    // the source, is in the high word.
    return sendDriveCommand(DCMD_PD_COPYBACK_START, target | highWord(source));
}

int PdDataZpr::startSecureErase(uint8_t eraseType, uint8_t pattern1, uint8_t pattern2)
{
    if (pattern1 == 0)
        pattern1 = DEFAULT_ERASE_PATTERN_1;
    if (pattern2 == 0)
        pattern2 = DEFAULT_ERASE_PATTERN_2;
    // The type goes in byte 0, pattern1 in byte 1 and pattern2 in byte 2. Example: type 1 with
    // both patterns 0 gives 0x55AA01.
    const uint32_t high = eraseType | (static_cast<uint32_t>(pattern1) << 8) | (static_cast<uint32_t>(pattern2) << 16);
    return sendForReference(DCMD_PD_SECURE_ERASE_START, high);
}

// Asking for the state the record already shows returns -1 without sending anything.
int PdDataZpr::setFirmwareState(uint8_t state)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    // A single view over driveInfo serves both to read the current state and to write the new one
    // back.
    LeView record(driveInfo, ZprDriveInfo::SIZE);
    ZprDriveInfo info(record);
    if (info.firmwareState() == state)
        return -1;
    status = sendDriveCommand(DCMD_PD_SET_STATE, info.deviceRef() | highWord(state));
    if (status == 0) {
        // Later queries of this object see the new state without reading the drive again.
        record.setU16(ZprDriveInfo::FIRMWARE_STATE, state);
        return 0;
    }
    // STATUS_CONVERSION_LIMIT reaches the caller unchanged; every other failure becomes -1.
    return status == STATUS_CONVERSION_LIMIT ? status : -1;
}

// Checks run in this order: adapter, revertible support, drive record, length of the array list. A
// failure at any step returns before the record is built.
int PdDataZpr::makeHotSpare(ArrayList<Array*>* arrays, uint8_t revertible, uint8_t enclosureAffinity)
{
    Adapter* adapter = nullptr;
    int status = adapterOf(controller, &adapter);
    if (status != 0)
        return status;
    uint16_t revertibleSupported = 1;
    status = adapter->isRevertibleHotSpareSupported(&revertibleSupported);
    if (status != 0)
        return status;
    status = fetchDriveInfo();
    if (status != 0)
        return status;
    // The record has room for 16 arrays; a longer list is refused rather than cut.
    if (arrays != nullptr && arrays->count() > ZprSpareRecord::MAX_ARRAY_REFS)
        return -1;
    // The record starts zeroed, so unused array slots and any field not set below stay 0.
    uint8_t bytes[ZprSpareRecord::SIZE] = {};
    ZprSpareRecord spare(LeView(bytes, sizeof bytes));
    ZprDriveInfo info(driveInfo, ZprDriveInfo::SIZE);
    spare.setDeviceId(info.deviceId());
    spare.setSequenceNumber(info.sequenceNumber());
    // Only bit 0 of enclosureAffinity and of revertible is used.
    uint8_t flags = static_cast<uint8_t>((enclosureAffinity & 1u) << ZprSpareRecord::FLAG_ENCLOSURE_AFFINITY);
    // When the adapter reports no support for revertible spares, the revertible request is dropped
    // without an error.
    if (revertibleSupported != 0)
        flags |= static_cast<uint8_t>((revertible & 1u) << ZprSpareRecord::FLAG_REVERTIBLE);
    // A non-null list sets the dedicated flag even when it is empty (count 0). A null list leaves
    // the flag clear and sets no array references.
    if (arrays != nullptr) {
        flags |= 1u << ZprSpareRecord::FLAG_DEDICATED;
        spare.setArrayRefCount(arrays->count());
        for (uint8_t i = 0; i < arrays->count(); ++i) {
            Array* array = arrays->get(i);
            uint16_t ref = 0;
            // An array whose reference cannot be read would dedicate the spare to array 0.
            status = array != nullptr ? array->getArrayRef(&ref) : -1;
            // The first array that fails ends the call, and nothing is sent.
            if (status != 0)
                return status;
            spare.setArrayRef(i, ref);
        }
    }
    spare.setFlags(flags);
    // The filled record is passed as the command's buffer, with mailbox 0.
    return readDriveData(DCMD_CFG_MAKE_HOTSPARE, 0, bytes, sizeof bytes);
}

int PdDataZpr::spinUp()
{
    // The controller information is read into a zeroed heap buffer, so a failed read leaves the
    // capability flag at 0.
    uint8_t* info = new (noThrowNew) uint8_t[ZprControllerInfo::SIZE];
    if (info == nullptr)
        return -1;
    memset(info, 0, ZprControllerInfo::SIZE);
    int status = readDriveData(DCMD_ADP_GET_INFO, 0, info, ZprControllerInfo::SIZE);
    typedef ZprControllerInfo Info;
    const uint8_t capable = Info(info, Info::SIZE).flag(Info::POWER_FEATURES, Info::SPIN_UP_BEFORE_CONFIG_BIT);
    // The buffer is freed before the status is checked, so every path after the allocation frees
    // it.
    delete[] info;
    if (status != 0)
        return status;
    // A controller without the capability counts as success, and nothing is sent.
    if (capable == 0)
        return 0;
    uint16_t powerState = 0;
    status = getPowerState(&powerState);
    // A power state of 0 ends the call here with status 0.
    if (status != 0 || powerState == 0)
        return status;
    uint16_t deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    // Builds a list of one drive: size 12, count 1, the drive's id in slot 0.
    uint8_t built[SPIN_UP_LIST_SIZE] = {};
    ZprDeviceList list(LeView(built, sizeof built));
    list.setSize(SPIN_UP_LIST_SIZE);
    list.setCount(1);
    list.setDeviceId(0, deviceId);
    uint8_t sent[SPIN_UP_LIST_SIZE];
    // Each attempt sends a fresh copy of built, so data the command wrote into its buffer on an
    // earlier try is never sent again.
    memcpy(sent, built, sizeof sent);
    status = readDriveData(DCMD_PD_LIST_OPERATION, 0, sent, sizeof sent);
    // After the first try, up to MAX_SPIN_UP_ROUNDS more tries follow, only while either busy
    // status comes back, each after a SPIN_UP_PAUSE. The last status, busy or not, is returned.
    for (unsigned round = 0;
         round < MAX_SPIN_UP_ROUNDS && (status == STATUS_POWER_UPDATE_BUSY || status == STATUS_OTHER_POWER_UPDATE_BUSY);
         ++round) {
        osBoundary().system(SPIN_UP_PAUSE);
        memcpy(sent, built, sizeof sent);
        status = readDriveData(DCMD_PD_LIST_OPERATION, 0, sent, sizeof sent);
    }
    return status;
}

int PdDataZpr::getProgress(uint8_t* block)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    // Received into a local buffer; the caller's block, which needs PdProgressBlock::SIZE bytes,
    // is written only on success and only when it is non-null.
    uint8_t received[PdProgressBlock::SIZE] = {};
    const uint16_t deviceId = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceId();
    status = readDriveData(DCMD_PD_GET_PROGRESS, deviceId, received, sizeof received);
    if (status == 0 && block != nullptr)
        memcpy(block, received, sizeof received);
    return status;
}

int PdDataZpr::getSecurityKeyId(string& keyId)
{
    uint16_t deviceId = 0;
    int status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    // One byte more than the text: a key id of the full 256 bytes still ends with a NUL.
    char text[ZprPdKeyId::SIZE + 1] = {};
    // Only ZprPdKeyId::SIZE bytes are requested, so the extra zeroed byte stays as the terminator.
    // The text ends at its first NUL.
    status = readDriveData(DCMD_ADP_LOCK_KEY_GET_PD_KEY_ID, deviceId, text, ZprPdKeyId::SIZE);
    if (status == 0)
        keyId = text;
    return status;
}

int PdDataZpr::getDpmStatistics(uint32_t type, uint8_t* out)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    uint8_t received[ZprDpmStatistics::STATISTICS_SIZE] = {};
    const uint32_t reference = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceRef();
    // The statistics type rides in the high word, next to the drive's reference.
    status = readDriveData(DCMD_DPM_GET_STATISTICS, reference | highWord(type), received, sizeof received);
    if (status == 0 && out != nullptr)
        memcpy(out, received, sizeof received);
    return status;
}

int PdDataZpr::getDpmStatisticsEx(uint32_t type, uint8_t* out)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    uint8_t received[ZprDpmStatistics::EXTENDED_SIZE] = {};
    // Example: TYPE_EXTENDED_LONG reads and copies EXTENDED_SIZE bytes, and any other type uses
    // EXTENDED_SHORT_SIZE. The local buffer always has room for the long form.
    const uint32_t length = static_cast<uint32_t>(
        type == ZprDpmStatistics::TYPE_EXTENDED_LONG ? ZprDpmStatistics::EXTENDED_SIZE
                                                     : ZprDpmStatistics::EXTENDED_SHORT_SIZE);
    const uint32_t reference = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceRef();
    status = readDriveData(DCMD_DPM_GET_STATISTICS, reference | highWord(type), received, length);
    if (status == 0 && out != nullptr)
        memcpy(out, received, length);
    return status;
}

int PdDataZpr::getDpmCounters(uint8_t* out)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    // A null out is refused only after the record has been read.
    if (out == nullptr)
        return -1;
    // The command writes straight into out, which is cleared first; it must hold COUNTERS_SIZE
    // bytes.
    memset(out, 0, ZprDpmStatistics::COUNTERS_SIZE);
    const uint32_t reference = ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE).deviceRef();
    return readDriveData(DCMD_DPM_GET_STATISTICS, reference | highWord(ZprDpmStatistics::TYPE_COUNTERS), out,
                         static_cast<uint32_t>(ZprDpmStatistics::COUNTERS_SIZE));
}

// ---------------------------------------------------------------------------------------------
// Allowed operations.

int PdDataZpr::fetchAllowedOperations(uint8_t* supported)
{
    Adapter* adapter = nullptr;
    // Any failure to reach the adapter becomes -1, and *supported is left untouched.
    if (adapterOf(controller, &adapter) != 0)
        return -1;
    uint8_t reported = 0;
    int status = adapter->isAllowedOperationsSupported(&reported);
    if (supported != nullptr)
        *supported = status == 0 ? reported : 0;
    // When the feature is missing or the query failed, allowedOperations keeps the value read on
    // an earlier call.
    if (status != 0 || reported == 0)
        return status;
    // Cleared before the id and word are read, so a failure in either step leaves 0 rather than an
    // older word.
    allowedOperations = 0;
    uint16_t deviceId = 0;
    status = getDeviceId(&deviceId);
    if (status != 0)
        return status;
    uint8_t word[ZprAllowedOperations::SIZE] = {};
    status = readDriveData(DCMD_PD_SUBCMD_0A, deviceId, word, sizeof word);
    if (status == 0)
        allowedOperations = ZprAllowedOperations(word, sizeof word).word();
    return status;
}

// Each call reads the word again. When the adapter lacks the feature, *out gets unreported instead
// of a bit. A failed read returns its status and leaves *out untouched.
int PdDataZpr::allowedBit(uint8_t* out, unsigned n, int unreported)
{
    uint8_t supported = 0;
    int status = fetchAllowedOperations(&supported);
    if (status != 0)
        return status;
    if (out != nullptr)
        *out = supported != 0 ? ZprAllowedOperations::bit(allowedOperations, n) : static_cast<uint8_t>(unreported);
    return 0;
}

// Defines one isAllowedOperationBitN for each n listed by PD_ALLOWED_OPERATION_BITS; each answers
// 1 when the adapter does not report allowed operations.
#define PD_DEFINE_ALLOWED_BIT(n) \
    int PdDataZpr::isAllowedOperationBit##n(uint8_t* allowed) { return allowedBit(allowed, n, 1); }
PD_ALLOWED_OPERATION_BITS(PD_DEFINE_ALLOWED_BIT)
#undef PD_DEFINE_ALLOWED_BIT

int PdDataZpr::isFirmwareDownloadBlocked(uint8_t* blocked)
{
    // Without allowed-operation words the answer is whatever was read last (0 when never).
    const unsigned bit = ZprAllowedOperations::FIRMWARE_DOWNLOAD_BLOCKED;
    // The fallback argument is evaluated before allowedBit fetches, so it is the bit from the word
    // held before this call.
    return allowedBit(blocked, bit, ZprAllowedOperations::bit(allowedOperations, bit));
}

int PdDataZpr::isAllowedOperationBit24(uint8_t* allowed)
{
    // Answers 1 when the adapter does not report allowed operations.
    return allowedBit(allowed, ZprAllowedOperations::OPERATION_BIT_24, 1);
}

int PdDataZpr::canStopSecureErase(uint8_t* stoppable)
{
    // Answers 1 when the adapter does not report allowed operations, so the stop counts as
    // possible.
    return allowedBit(stoppable, ZprAllowedOperations::SECURE_ERASE_STOPPABLE, 1);
}

int PdDataZpr::isForeignImportable(uint8_t* answer)
{
    // A failed foreign-configuration query returns at once, and no allowed-operations word is
    // read.
    uint8_t foreign = 0;
    int status = isForeignConfig(&foreign);
    if (status != 0)
        return status;
    uint8_t supported = 0;
    // The word is read for every drive, as it always was, so that a healthy controller sees
    // the same commands.
    status = fetchAllowedOperations(&supported);
    if (status != 0)
        return status;
    // When the word is not reported, nothing forbids the import. *answer must be non-null, and it
    // is 1 only when foreign is exactly 1 and the import is not forbidden.
    const bool forbidden =
        supported != 0 && ZprAllowedOperations::bit(allowedOperations, ZprAllowedOperations::FOREIGN_NOT_IMPORTABLE) != 0;
    *answer = foreign == 1 && !forbidden ? 1 : 0;
    return 0;
}
