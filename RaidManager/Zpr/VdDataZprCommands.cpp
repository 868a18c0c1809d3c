// The virtual-drive commands of VdDataZpr: each sends one firmware command about the drive,
// naming it by its reference (target id, reserved byte, sequence number) or by its target id.
#include <cstring>

#include "ControllerMgmt/Controller.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/LinuxZprDataProvider.h"
#include "PavUtil/IgnoreStatus.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Adapter.h"
#include "RaidManager/PhysicalDevice.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/Records/Config/ZprConfigBuffer.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/ZprFrameLayout.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdIdList.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProperties.h"
#include "RaidManager/Zpr/Records/Config/ZprReconstructRequest.h"

namespace {

// Mailbox byte 4 of the commands that take a choice there.
const uint8_t FAST_INIT = 0;
// Chooses full rather than fast initialization in byte 4 of DCMD_LD_INIT_START.
const uint8_t FULL_INIT = 1;
const uint8_t SUSPEND = 0;
const uint8_t RESUME = 1;

// Secure-erase patterns sent in place of a pattern of 0.
const uint8_t DEFAULT_PATTERN_1 = 0xAA;
const uint8_t DEFAULT_PATTERN_2 = 0x55;

// Mailbox byte 0 that addresses every logical drive.
const uint32_t ALL_LDS_TARGET = 0xFF;

// The one-block read through the drive: READ(10) of block 0, into a 512-byte buffer.
const uint8_t SCSI_READ_10 = 0x28;
// Byte 8 of a READ(10) CDB is the low byte of the transfer length. The logical block address bytes
// stay 0, so block 0 is read.
const uint8_t READ_10_CDB_LENGTH = 10;
const uint8_t READ_10_LENGTH_LSB = 8;
const uint32_t BLOCK_SIZE = 512;

// The first read of the mirror information: a header and room for a small configuration.
const uint32_t MIRROR_FIRST_READ = static_cast<uint32_t>(ZprConfigBuffer::FIRST_READ_SIZE);

}  // namespace

// The same as sendLdCommand in VdDataZpr.cpp, but it also fills mailbox word 1. It returns -1
// without a controller or when the request cannot be allocated.
int VdDataZpr::send(uint32_t opcode, uint32_t mailbox0, uint32_t mailbox1, void* data, uint32_t length)
{
    if (controller == nullptr)
        return -1;
    DcmdZprDpParams* request = new (noThrowNew) DcmdZprDpParams(opcode, mailbox0, mailbox1, 0u, data, length, 0, 0);
    if (request == nullptr)
        return -1;
    int status = controller->execute(request);
    delete request;
    return status;
}

// Only the low byte of the 16-bit target id goes into the reference, together with the sequence
// number.
uint32_t VdDataZpr::reference() const
{
    if (vdId == nullptr)
        return 0;
    return ZprLdProperties::makeReference(static_cast<uint8_t>(vdId->getTargetId16() & 0xFF),
                                          vdId->getSequenceNumber());
}

uint32_t VdDataZpr::targetByte() const
{
    return vdId != nullptr ? (vdId->getTargetId16() & 0xFFu) : 0u;
}

// byte4 is passed as mailbox word 1, so it lands in mailbox byte 4 and the rest of that word stays
// 0.
int VdDataZpr::sendByReference(uint32_t opcode, uint8_t byte4)
{
    if (vdId == nullptr)
        return -1;
    return send(opcode, reference(), byte4, nullptr, 0);
}

int VdDataZpr::startConsistencyCheck() { return sendByReference(DCMD_LD_CC_START, 0); }
int VdDataZpr::abortConsistencyCheck() { return sendByReference(DCMD_LD_CC_ABORT, 0); }
int VdDataZpr::startInitialization() { return sendByReference(DCMD_LD_INIT_START, FAST_INIT); }
int VdDataZpr::startFullInitialization() { return sendByReference(DCMD_LD_INIT_START, FULL_INIT); }
int VdDataZpr::abortInitialization() { return sendByReference(DCMD_LD_INIT_ABORT, 0); }
int VdDataZpr::suspendBgOperation() { return sendByReference(DCMD_LD_BGOP_SUSPEND_RESUME, SUSPEND); }
int VdDataZpr::resumeBgOperation() { return sendByReference(DCMD_LD_BGOP_SUSPEND_RESUME, RESUME); }
int VdDataZpr::suspendReconstruction() { return sendByReference(DCMD_LD_RECON_SUSPEND_RESUME, SUSPEND); }
int VdDataZpr::resumeReconstruction() { return sendByReference(DCMD_LD_RECON_SUSPEND_RESUME, RESUME); }
int VdDataZpr::makeSecure() { return sendByReference(DCMD_LD_MAKE_SECURE, 0); }
int VdDataZpr::clearBadBlocks() { return sendByReference(DCMD_LD_BBM_CLEAR, 0); }
int VdDataZpr::breakMirror() { return sendByReference(DCMD_LD_MIRROR_BREAK, 0); }
int VdDataZpr::joinMirror(uint8_t mode) { return sendByReference(DCMD_LD_MIRROR_JOIN, mode); }
int VdDataZpr::stopSecureErase() { return sendByReference(DCMD_LD_SECURE_ERASE_STOP, 0); }
int VdDataZpr::disablePi() { return sendByReference(DCMD_LD_PI_DISABLE, 0); }

// Word 1 carries the erase type in byte 4, pattern 1 in byte 5, pattern 2 in byte 6 and the delete
// flag in byte 7. For example, type 2 with both patterns 0 and delete 1 gives 0x0155AA02.
int VdDataZpr::startSecureErase(uint8_t eraseType, uint8_t deleteFlag, uint8_t pattern1, uint8_t pattern2)
{
    if (vdId == nullptr)
        return -1;
    const uint32_t first = pattern1 != 0 ? pattern1 : DEFAULT_PATTERN_1;
    const uint32_t second = pattern2 != 0 ? pattern2 : DEFAULT_PATTERN_2;
    const uint32_t word1 = eraseType | (first << 8) | (second << 16) | (static_cast<uint32_t>(deleteFlag) << 24);
    return send(DCMD_LD_SECURE_ERASE_START, reference(), word1, nullptr, 0);
}

// For example, with all set a reference whose target byte is 0x05 is sent with 0xFF in that byte,
// while its upper three bytes stay unchanged.
int VdDataZpr::removeBlockedAccess(uint8_t all)
{
    if (vdId == nullptr)
        return -1;
    // "All" replaces only the target byte: the sequence number stays this drive's.
    const uint32_t word0 = all != 0 ? ((reference() & ~0xFFu) | ALL_LDS_TARGET) : reference();
    return send(DCMD_LD_REMOVE_BLOCKED_ACCESS, word0, 0, nullptr, 0);
}

// Unlike the reference-form commands, this one puts the full 16-bit target id in word 0 and the
// value in word 1, through DcmdZprDpPrvParams.
int VdDataZpr::setConsistent(uint32_t value)
{
    if (controller == nullptr || vdId == nullptr)
        return -1;
    DcmdZprDpPrvParams* request =
        new (noThrowNew) DcmdZprDpPrvParams(DCMD_LD_SET_CONSISTENCY, vdId->getTargetId16(), value, 0u, nullptr, 0, 0, 0);
    if (request == nullptr)
        return -1;
    int status = controller->execute(request);
    delete request;
    return status;
}

// The buffer is zeroed, so a null entry in the list is sent as device 0 with sequence 0.
int VdDataZpr::startReconstruction(uint8_t newRaidLevel, uint8_t mode, ArrayList<PhysicalDevice*>* drives,
                                   uint8_t expansionPercent)
{
    if (vdId == nullptr)
        return -1;
    const unsigned count = drives != nullptr ? drives->count() : 0;
    // The request has room for 32 drives; a longer list would be cut short without a word.
    if (count > ZprReconstructRequest::MAX_DRIVES)
        return -1;
    uint8_t buffer[ZprReconstructRequest::SIZE];
    memset(buffer, 0, sizeof buffer);
    ZprReconstructRequest request(LeView(buffer, sizeof buffer));
    for (unsigned i = 0; i < count; ++i) {
        PhysicalDevice* pd = drives->get(static_cast<unsigned char>(i));
        uint16_t deviceId = 0;
        uint16_t sequence = 0;
        // Both come from the drive's information record; a drive whose record fails would be
        // sent as device 0, so the reconstruction is not started.
        if (pd != nullptr) {
            int status = pd->getDeviceId(&deviceId);
            if (status == 0)
                status = pd->getSequenceNumber(&sequence);
            if (status != 0)
                return status;
        }
        request.setDrive(i, deviceId, sequence);
    }
    request.setDriveCount(static_cast<uint8_t>(count));
    // Add and remove send only their operation code. Any other mode is sent as OPERATION_OTHER
    // with the expansion percent, so that mode value itself is not sent.
    if (mode == ZprReconstructRequest::OPERATION_ADD || mode == ZprReconstructRequest::OPERATION_REMOVE) {
        request.setOperation(mode);
    } else {
        request.setOperation(ZprReconstructRequest::OPERATION_OTHER);
        request.setExpansionPercent(expansionPercent);
    }
    request.setNewRaidLevel(newRaidLevel);
    // The reference goes both into the request buffer and into mailbox word 0.
    request.setReference(reference());
    return send(DCMD_LD_RECONSTRUCT_START, reference(), 0, buffer, sizeof buffer);
}

// The controller fills the caller's block, which is addressed by the target byte alone.
int VdDataZpr::getProgress(LdProgressBlock* block)
{
    if (block == nullptr || vdId == nullptr)
        return -1;
    return send(DCMD_LD_GET_PROGRESS, targetByte(), 0, block->bytes(), LdProgressBlock::SIZE);
}

// When the adapter does not report such words, no command is sent and the support query's status
// is returned.
int VdDataZpr::readAllowedOperations(uint8_t* supported)
{
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    Adapter* adapter = nullptr;
    if (manager == nullptr || manager->getAdapter(&adapter) != 0 || adapter == nullptr || vdId == nullptr)
        return -1;
    uint8_t answer = 0;
    int status = adapter->isAllowedOperationsSupported(&answer);
    if (supported != nullptr)
        *supported = answer;
    if (status != 0 || answer == 0)
        return status;
    // Cleared before the read, so a failed read leaves 0 rather than an earlier word.
    allowedOperations = 0;
    uint8_t word[4] = {0, 0, 0, 0};
    status = send(DCMD_LD_GET_ALLOWED_OPS, targetByte(), 0, word, sizeof word);
    if (status == 0)
        allowedOperations = LeView(static_cast<const uint8_t*>(word), sizeof word).u32(0);
    return status;
}

// When the adapter does not report such words, this returns 0 and leaves the caller's word
// untouched.
int VdDataZpr::getAllowedOperations(uint8_t* word)
{
    uint8_t supported = 0;
    int status = readAllowedOperations(&supported);
    if (status != 0 || supported == 0)
        return status;
    if (word != nullptr)
        LeView(word, 4).setU32(0, allowedOperations);
    return 0;
}

// For example, a word of 0x14 answers 1 for bits 2 and 4 and 0 for bit 3.
int VdDataZpr::allowedBitStatus(unsigned bit, uint8_t* answer, uint8_t unsupportedAnswer)
{
    uint8_t supported = 0;
    int status = readAllowedOperations(&supported);
    if (status != 0)
        return status;
    if (answer != nullptr)
        *answer = supported != 0 ? static_cast<uint8_t>((allowedOperations >> bit) & 1u) : unsupportedAnswer;
    return 0;
}

int VdDataZpr::isLdAllowedOperationBit0(uint8_t* a) { return allowedBitStatus(0, a); }
int VdDataZpr::isLdAllowedOperationBit1(uint8_t* a) { return allowedBitStatus(1, a); }
int VdDataZpr::isCcAllowed(uint8_t* a) { return allowedBitStatus(2, a); }
int VdDataZpr::isLdAllowedOperationBit3(uint8_t* a) { return allowedBitStatus(3, a); }
int VdDataZpr::isExpansionAllowed(uint8_t* a) { return allowedBitStatus(4, a); }
int VdDataZpr::isLdAllowedOperationBit5(uint8_t* a) { return allowedBitStatus(5, a); }
int VdDataZpr::isMakeSecureAllowed(uint8_t* a) { return allowedBitStatus(6, a); }
int VdDataZpr::isLdAllowedOperationBit7(uint8_t* a) { return allowedBitStatus(7, a); }
int VdDataZpr::isLdAllowedOperationBit8(uint8_t* a) { return allowedBitStatus(8, a); }
int VdDataZpr::isLdAllowedOperationBit9(uint8_t* a) { return allowedBitStatus(9, a); }
int VdDataZpr::isLdAllowedOperationBit14(uint8_t* a) { return allowedBitStatus(14, a); }
int VdDataZpr::isLdAllowedOperationBit15(uint8_t* a) { return allowedBitStatus(15, a); }
int VdDataZpr::hasMirror(uint8_t* a) { return allowedBitStatus(16, a); }
int VdDataZpr::canStartSecureErase(uint8_t* a) { return allowedBitStatus(21, a); }
int VdDataZpr::canStopSecureErase(uint8_t* a) { return allowedBitStatus(22, a); }
int VdDataZpr::isLdAllowedOperationBit24(uint8_t* a) { return allowedBitStatus(24, a); }
int VdDataZpr::isLdAllowedOperationBit25(uint8_t* a) { return allowedBitStatus(25, a); }
// On an adapter without such words, bit 26 alone answers 0; every other bit answers 1.
int VdDataZpr::isLdAllowedOperationBit26(uint8_t* a) { return allowedBitStatus(26, a, 0); }

// readLdIdList allocates the list, which becomes the caller's. The entry count it reports is not
// passed on.
int VdDataZpr::getTidewellAssociations(uint8_t** list)
{
    ZprData* data = controller != nullptr ? ZprData::instance(controller) : nullptr;
    if (list == nullptr || data == nullptr || vdId == nullptr)
        return -1;
    uint32_t size = 0;
    return data->readLdIdList(DCMD_LD_TIDEWELL_GET_ASSOCIATIONS, targetByte(), list, &size);
}

// Reads in at most two passes. The first pass uses a fixed buffer; only a header that reports
// itself truncated is read again at the size it asks for.
int VdDataZpr::getMirrorInfo(uint8_t** info)
{
    if (info == nullptr || vdId == nullptr)
        return -1;
    uint8_t* first = new (noThrowNew) uint8_t[MIRROR_FIRST_READ];
    if (first == nullptr)
        return -1;
    memset(first, 0, MIRROR_FIRST_READ);
    int status = send(DCMD_LD_MIRROR_VIEW, reference(), 0, first, MIRROR_FIRST_READ);
    if (status != 0) {
        delete[] first;
        return status;
    }
    // The buffer takes what its counts call for; a header that does not describe a walkable
    // buffer is refused rather than read past.
    ZprConfigBuffer view(first, MIRROR_FIRST_READ);
    const ZprConfigBuffer::Layout layout = view.checkLayout();
    const uint64_t size = view.requiredSize();
    if (layout == ZprConfigBuffer::LAYOUT_OK) {
        *info = first;
        return 0;
    }
    delete[] first;
    // The length field is 32 bits, so a required size above UINT32_MAX is refused.
    if (layout != ZprConfigBuffer::LAYOUT_TRUNCATED || size > UINT32_MAX)
        return -1;
    uint8_t* whole = new (noThrowNew) uint8_t[size];
    if (whole == nullptr)
        return -1;
    memset(whole, 0, size);
    status = send(DCMD_LD_MIRROR_VIEW, reference(), 0, whole, static_cast<uint32_t>(size));
    // The second buffer is checked again, because the configuration may have changed between the
    // two reads.
    if (status == 0 && ZprConfigBuffer(whole, size).checkLayout() != ZprConfigBuffer::LAYOUT_OK)
        status = -1;
    if (status != 0) {
        delete[] whole;
        return status;
    }
    *info = whole;
    return 0;
}

// Returns 1 rather than -1 when the provider, controller or identifier is missing or the request
// cannot be allocated. Once the command is sent it returns 0, whatever the command's status.
int VdDataZpr::sendScsiPassThrough()
{
    if (LinuxZprDataProvider::instance() == nullptr)
        return 1;
    if (controller == nullptr || vdId == nullptr)
        return 1;
    uint8_t cdb[READ_10_CDB_LENGTH];
    memset(cdb, 0, sizeof cdb);
    cdb[0] = SCSI_READ_10;
    cdb[READ_10_LENGTH_LSB] = 1;
    uint8_t block[BLOCK_SIZE];
    uint8_t sense[zprframe::SENSE_SIZE];
    memset(block, 0, sizeof block);
    memset(sense, 0, sizeof sense);
    // The sense buffer is passed as an address cast to an integer, and its size goes with it.
    DcdbZprDpParams* request = new (noThrowNew) DcdbZprDpParams(
        ZPR_FRAME_LD_SCSI_IO, static_cast<uint8_t>(targetByte()), 0, sizeof cdb, cdb, sizeof block, block,
        DP_DIRECTION_READ, sizeof sense, reinterpret_cast<uintptr_t>(sense), 0, 0);
    if (request == nullptr)
        return 1;
    // What the read answers does not matter: it only makes the drive be read once.
    ignoreStatus(controller->execute(request),
                 "a SCSI read of the drive's first block, no record of the model: its answer is not used");
    delete request;
    return 0;
}
