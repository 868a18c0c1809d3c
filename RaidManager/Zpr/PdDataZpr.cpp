/*
 * Answers drive queries for DCMD controllers from one information record. The record is read with
 * DCMD_PD_GET_INFO when first needed and kept in driveInfo until the object is destroyed.
 * fetchDriveInfo loads it and checks the controller's ZprData cache so that a read that already
 * failed is not sent again. answer wraps that load and applies a reader lambda to a ZprDriveInfo
 * view of the bytes; answerBit narrows this to a single flag bit. The foreign state and the
 * outdated mark are plain fields set through their own setters, not read from the drive.
 */
#include "RaidManager/Zpr/PdDataZpr.h"

#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "Output/VoError.h"
#include "PavUtil/Memory.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveValues.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "System/PavError.h"

// The identifier is kept twice: the base holds it, and pdId keeps it under its own type for
// getDeviceId calls. The foreign state starts at FOREIGN_STATE_NONE until setForeignState is
// called.
PdDataZpr::PdDataZpr(Controller* controller, PdIdZpr* id)
    : PdData(controller, id), pdId(id), driveInfo(nullptr), allowedOperations(0),
      foreignState(FOREIGN_STATE_NONE), outdated(0)
{
}

PdDataZpr::~PdDataZpr()
{
    // Matches the new[] in fetchDriveInfo; the pointer is still null if no read ever succeeded,
    // which delete[] accepts.
    delete[] driveInfo;
}

int PdDataZpr::fetchDriveInfo()
{
    // Without an identifier there is no device id to address, so the load fails with -1.
    if (pdId == nullptr)
        return -1;
    // Once a record is held it is reused for every later query and never read again by this
    // object.
    if (driveInfo != nullptr)
        return 0;
    if (controller == nullptr)
        return -1;
    // A record that failed since the model was last read afresh is not asked for again.
    ZprData* cache = ZprData::existing(controller);
    // The cache records a failed status per device id; 0 means no failure is recorded, and any
    // other value is returned as this load's answer without sending a command.
    const int remembered = cache != nullptr ? cache->failedDriveInfo(pdId->getDeviceId()) : 0;
    if (remembered != 0)
        return remembered;
    uint8_t* record = new (noThrowNew) uint8_t[ZprDriveInfo::SIZE];
    if (record == nullptr)
        return -1;
    // Zeroed so that any bytes the command leaves unwritten read as 0 through the record view.
    memset(record, 0, ZprDriveInfo::SIZE);
    // The command is addressed by the drive's device id and fills the record buffer, up to
    // ZprDriveInfo::SIZE bytes.
    DcmdZprDpParams* request = new (noThrowNew)
        DcmdZprDpParams(DCMD_PD_GET_INFO, static_cast<uint64_t>(pdId->getDeviceId()), 0u, record,
                        static_cast<uint32_t>(ZprDriveInfo::SIZE), 0, 0);
    if (request == nullptr) {
        delete[] record;
        return -1;
    }
    int status = controller->execute(request);
    // The request object is only needed for the call; the buffer it points at is kept or freed
    // depending on the status.
    delete request;
    if (status != 0) {
        delete[] record;
        if (cache != nullptr) {
            // The error code is taken to store it in the cache, then put back, so the caller still
            // sees it as the last error.
            const uint32_t lastError = PavError::takeLastError();
            PavError::setLastError(lastError);
            cache->rememberFailedDriveInfo(pdId->getDeviceId(), status, lastError);
        }
        return status;
    }
    // Ownership of the buffer passes to driveInfo, which marks the record as loaded.
    driveInfo = record;
    return 0;
}

// Writes the output only after a successful load, and only when `out` is not null. The reader's
// result is cast to T; for example, hasBridge gives 1 or 0, which is stored in a uint8_t.
template <typename T, typename Read>
int PdDataZpr::answer(T* out, Read read)
{
    int status = fetchDriveInfo();
    if (status != 0)
        return status;
    if (out != nullptr)
        *out = static_cast<T>(read(ZprDriveInfo(driveInfo, ZprDriveInfo::SIZE)));
    return 0;
}

int PdDataZpr::answerBit(uint8_t* out, size_t offset, unsigned bitNumber)
{
    // Captures offset and bit by value, because the lambda runs inside answer after this frame's
    // arguments have been copied in.
    return answer(out, [=](const ZprDriveInfo& r) { return r.bit(offset, bitNumber) ? 1 : 0; });
}

int PdDataZpr::getEnclosureIndex(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.enclosureIndex(); }); }
int PdDataZpr::getEnclosureDeviceId(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.enclosureDeviceId(); }); }
int PdDataZpr::getSlotNumber(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.slotNumber(); }); }
int PdDataZpr::getSequenceNumber(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.sequenceNumber(); }); }
int PdDataZpr::getDeviceId(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.deviceId(); }); }
int PdDataZpr::getDeviceRef(uint32_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.deviceRef(); }); }
int PdDataZpr::getMediaErrorCount(uint32_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.mediaErrors(); }); }
int PdDataZpr::getOtherErrorCount(uint32_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.otherErrors(); }); }
int PdDataZpr::getPredictiveFailureCount(uint32_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.predictiveFailures(); }); }
int PdDataZpr::getLastPredictiveFailureSeq(uint32_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.lastPredictiveFailureSeq(); }); }
int PdDataZpr::getRawSize(uint64_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.rawSize(); }); }
int PdDataZpr::getNonCoercedSize(uint64_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.nonCoercedSize(); }); }
int PdDataZpr::getCoercedSize(uint64_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.coercedSize(); }); }
int PdDataZpr::getFirmwareState(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.firmwareState(); }); }
int PdDataZpr::getScsiDeviceType(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.scsiDeviceType(); }); }
int PdDataZpr::getInterfaceType(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.interfaceType(); }); }
int PdDataZpr::getMediaType(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.mediaType(); }); }
int PdDataZpr::getLogicalSectorSize(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.logicalSectorSize(); }); }
int PdDataZpr::getPhysicalSectorSizeExponent(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.physicalSectorExponent(); }); }
int PdDataZpr::getDeviceSpeed(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.deviceSpeed(); }); }
int PdDataZpr::getLinkSpeed(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.linkSpeed(); }); }
int PdDataZpr::getNotCertifiedFlag(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.notCertified(); }); }
int PdDataZpr::getUnsupportedFlag(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.unsupported(); }); }
int PdDataZpr::getPowerState(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.powerState(); }); }
int PdDataZpr::getTemperature(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.temperature(); }); }
int PdDataZpr::getPiType(uint16_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.piType(); }); }
int PdDataZpr::hasSasSataBridge(uint8_t* v) { return answer(v, [](const ZprDriveInfo& r) { return r.hasBridge() ? 1 : 0; }); }

int PdDataZpr::getWidePortCapable(uint8_t* v) { return answerBit(v, ZprDriveInfo::PORT_FLAGS, ZprDriveInfo::PORT_WIDE); }
int PdDataZpr::isForeign(uint8_t* v) { return answerBit(v, ZprDriveInfo::CONFIG_FLAGS, ZprDriveInfo::CONFIG_FOREIGN); }
int PdDataZpr::needsEkmAttention(uint8_t* v) { return answerBit(v, ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_EKM_ATTENTION); }
// These flags of byte FLAGS_361 are addressed by the literal bit numbers 6 and 7.
int PdDataZpr::getFlag361Bit6(uint8_t* v) { return answerBit(v, ZprDriveInfo::FLAGS_361, 6); }
int PdDataZpr::getFlag361Bit7(uint8_t* v) { return answerBit(v, ZprDriveInfo::FLAGS_361, 7); }
int PdDataZpr::getFlag362Bit1(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_FLAG_REPROVISION); }
int PdDataZpr::getFlag362Bit2(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_FLAG_2); }
int PdDataZpr::canSuspendRebuild(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_REBUILD_SUSPENDABLE); }
int PdDataZpr::canResumeRebuild(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_REBUILD_RESUMABLE); }
int PdDataZpr::canSuspendCopyback(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_COPYBACK_SUSPENDABLE); }
int PdDataZpr::canResumeCopyback(uint8_t* v) { return answerBit(v, ZprDriveInfo::OPERATION_FLAGS, ZprDriveInfo::OP_COPYBACK_RESUMABLE); }

// This query writes a uint16_t, so it calls answer directly; answerBit only writes uint8_t
// outputs. The same holds for isSecured and isPiEligible.
int PdDataZpr::isFdeCapable(uint16_t* v)
{
    return answer(v, [](const ZprDriveInfo& r) { return r.bit(ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_FDE_CAPABLE) ? 1 : 0; });
}

int PdDataZpr::isSecured(uint16_t* v)
{
    return answer(v, [](const ZprDriveInfo& r) { return r.bit(ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_SECURED) ? 1 : 0; });
}

int PdDataZpr::isPiEligible(uint16_t* v)
{
    return answer(v, [](const ZprDriveInfo& r) { return r.bit(ZprDriveInfo::PROTECTION, ZprDriveInfo::PI_ELIGIBLE) ? 1 : 0; });
}

int PdDataZpr::isForeignLocked(uint8_t* v) { return answerBit(v, ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_FOREIGN_LOCKED); }
int PdDataZpr::isLocked(uint8_t* v) { return answerBit(v, ZprDriveInfo::SECURITY_FLAGS, ZprDriveInfo::SEC_LOCKED); }

int PdDataZpr::isWidePortCapable(uint8_t* v) { return getWidePortCapable(v); }
// Reads the same bit as isForeign.
int PdDataZpr::isForeignConfig(uint8_t* v) { return answerBit(v, ZprDriveInfo::CONFIG_FLAGS, ZprDriveInfo::CONFIG_FOREIGN); }
int PdDataZpr::isCommissionedSpare(uint8_t* v) { return answerBit(v, ZprDriveInfo::PROTECTION, ZprDriveInfo::PI_COMMISSIONED_SPARE); }
int PdDataZpr::isEmergencySpare(uint8_t* v) { return answerBit(v, ZprDriveInfo::SPARE_FLAGS, ZprDriveInfo::SPARE_EMERGENCY); }

int PdDataZpr::getSasAddresses(const uint8_t** addresses)
{
    // The lambda ignores the view and returns a pointer into driveInfo. This is non-null because
    // answer runs the reader only after a successful load. The pointer stays valid only as long as
    // this object lives.
    return answer(addresses, [this](const ZprDriveInfo&) { return driveInfo + ZprDriveInfo::SAS_ADDRESSES; });
}

int PdDataZpr::getInquiryData(const uint8_t** inquiry)
{
    return answer(inquiry, [this](const ZprDriveInfo&) { return driveInfo + ZprDriveInfo::INQUIRY; });
}

int PdDataZpr::isUnconfiguredGoodDisk(uint8_t* v)
{
    return answer(v, [](const ZprDriveInfo& r) {
        // The in-use bits together with the foreign bit. For example, a drive whose foreign bit is
        // set gives a nonzero AND, so the answer is 0.
        const uint8_t inUseOrForeign = ZprDriveInfo::CONFIG_IN_USE_MASK | (1u << ZprDriveInfo::CONFIG_FOREIGN);
        // A drive counts only when all four checks hold: it is supported, its firmware state is
        // unconfigured good, it is neither in use nor foreign, and its SCSI device type is 0.
        return r.unsupported() == 0 && r.firmwareState() == PD_STATE_UNCONFIGURED_GOOD &&
                       (r.configFlags() & inUseOrForeign) == 0 && r.scsiDeviceType() == 0
                   ? 1
                   : 0;
    });
}

int PdDataZpr::isInfoUnavailable(uint8_t* unavailable)
{
    // Turns the load's status into a flag (1 when the record cannot be read) instead of passing
    // the status on.
    int status = fetchDriveInfo();
    if (unavailable != nullptr)
        *unavailable = status == 0 ? 0 : 1;
    // A drive that vanished since the drive list was read must not decide the exit code.
    if (status == STATUS_NO_DEVICE)
        setLastErrorCode(0);
    // Always 0, so asking whether the information is unavailable never fails.
    return 0;
}

int PdDataZpr::setForeignState(uint16_t state)
{
    foreignState = state;
    return 0;
}

int PdDataZpr::getForeignState(uint16_t* state)
{
    if (state != nullptr)
        *state = foreignState;
    return 0;
}

// Returns the flag itself rather than a status. It is 0 until markOutdated sets it to 1, and
// nothing here clears it.
int PdDataZpr::isOutdated()
{
    return outdated;
}

int PdDataZpr::markOutdated()
{
    outdated = 1;
    return 0;
}

// Always -1, for every drive of this kind.
int PdDataZpr::unsupportedOperation35()
{
    return -1;
}
