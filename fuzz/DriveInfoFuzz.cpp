// The drive information record, through the RAID model's drive data: every answer it gives
// from the record, the texts it holds (inquiry data, SAS addresses) and its own text.
#include "FirmwareFuzz.h"
#include "FuzzSupport.h"

#include "PavUtil/IgnoreStatus.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/Zpr/PdDataZpr.h"
#include "RaidManager/Zpr/Records/Drive/ZprDriveInfo.h"

namespace {

// Every answer is summed so that the reads feed a value the caller keeps. Statuses are ignored, so
// if a getter leaves its output untouched, the previous answer in `sectors` or `count` is counted
// again.
unsigned askSizes(PdDataZpr& drive)
{
    uint64_t sectors = 0, sum = 0;
    uint32_t count = 0;
    ignoreStatus(drive.getRawSize(&sectors), "the fuzzer exercises the read; its answer does not matter");
    sum += sectors;
    ignoreStatus(drive.getNonCoercedSize(&sectors),
                 "the fuzzer exercises the read; its answer does not matter");
    sum += sectors;
    ignoreStatus(drive.getCoercedSize(&sectors), "the fuzzer exercises the read; its answer does not matter");
    sum += sectors;
    ignoreStatus(drive.getMediaErrorCount(&count),
                 "the fuzzer exercises the read; its answer does not matter");
    sum += count;
    ignoreStatus(drive.getOtherErrorCount(&count),
                 "the fuzzer exercises the read; its answer does not matter");
    sum += count;
    ignoreStatus(drive.getPredictiveFailureCount(&count),
                 "the fuzzer exercises the read; its answer does not matter");
    sum += count;
    ignoreStatus(drive.getLastPredictiveFailureSeq(&count),
                 "the fuzzer exercises the read; its answer does not matter");
    sum += count;
    ignoreStatus(drive.getDeviceRef(&count), "the fuzzer exercises the read; its answer does not matter");
    // The device reference read last is added here rather than on a line of its own. Narrowing the
    // 64-bit sum to unsigned is harmless, since the result only feeds the sink.
    return static_cast<unsigned>(sum + count);
}

// The 16-bit questions share the signature int(uint16_t*), so one table of member pointers and one
// loop cover them all. A new 16-bit question only needs adding to the table.
unsigned askWords(PdDataZpr& drive)
{
    uint16_t word = 0;
    unsigned sum = 0;
    int (PdDataZpr::*questions[])(uint16_t*) = {
        &PdDataZpr::getEnclosureDeviceId, &PdDataZpr::getSequenceNumber, &PdDataZpr::getDeviceId,
        &PdDataZpr::getFirmwareState, &PdDataZpr::getLogicalSectorSize, &PdDataZpr::getPhysicalSectorSizeExponent,
        &PdDataZpr::getForeignState, &PdDataZpr::getPowerState, &PdDataZpr::isFdeCapable, &PdDataZpr::isSecured,
        &PdDataZpr::isPiEligible, &PdDataZpr::getPiType};
    // `word` is not reset between questions: a getter that fails without writing leaves the
    // previous answer to be summed again.
    for (auto question : questions) {
        (drive.*question)(&word);
        sum += word;
    }
    return sum;
}

// The 8-bit questions get the same treatment as askWords: a table of member pointers of type
// int(uint8_t*), with statuses dropped and answers summed.
unsigned askBytes(PdDataZpr& drive)
{
    uint8_t byte = 0;
    unsigned sum = 0;
    int (PdDataZpr::*questions[])(uint8_t*) = {
        &PdDataZpr::getEnclosureIndex, &PdDataZpr::getSlotNumber, &PdDataZpr::getScsiDeviceType,
        &PdDataZpr::isInfoUnavailable, &PdDataZpr::getInterfaceType, &PdDataZpr::getMediaType,
        &PdDataZpr::getDeviceSpeed, &PdDataZpr::getLinkSpeed, &PdDataZpr::getNotCertifiedFlag,
        &PdDataZpr::getUnsupportedFlag, &PdDataZpr::isUnconfiguredGoodDisk, &PdDataZpr::isForeign,
        &PdDataZpr::getFlag361Bit6, &PdDataZpr::getFlag361Bit7, &PdDataZpr::getFlag362Bit1,
        &PdDataZpr::getFlag362Bit2, &PdDataZpr::isForeignLocked, &PdDataZpr::isLocked,
        &PdDataZpr::hasSasSataBridge, &PdDataZpr::needsEkmAttention, &PdDataZpr::getTemperature,
        &PdDataZpr::getWidePortCapable, &PdDataZpr::canSuspendRebuild, &PdDataZpr::canResumeRebuild,
        &PdDataZpr::canSuspendCopyback, &PdDataZpr::canResumeCopyback, &PdDataZpr::isWidePortCapable,
        &PdDataZpr::isForeignConfig, &PdDataZpr::isCommissionedSpare, &PdDataZpr::isEmergencySpare};
    for (auto question : questions) {
        (drive.*question)(&byte);
        sum += byte;
    }
    return sum;
}

// Every byte the two buffer getters hand back is read, up to the sizes the record type declares:
// the inquiry block, then the SAS addresses at 8 bytes per port. The two flag answers and the
// length of the drive's text are added after them.
unsigned askTexts(PdDataZpr& drive)
{
    unsigned sum = 0;
    const uint8_t* bytes = nullptr;
    if (drive.getInquiryData(&bytes) == 0 && bytes != nullptr)
        for (size_t i = 0; i < ZprDriveInfo::INQUIRY_SIZE; ++i)
            sum += bytes[i];
    // The pointer is cleared again, so a failing SAS-address getter cannot make the loop re-read
    // the inquiry buffer.
    bytes = nullptr;
    if (drive.getSasAddresses(&bytes) == 0 && bytes != nullptr)
        for (size_t i = 0; i < 8 * ZprDriveInfo::MAX_PORTS; ++i)
            sum += bytes[i];
    sum += drive.isOutdated() + drive.unsupportedOperation35();
    string identity;
    // Only the length of the text is used; the text itself is built and thrown away.
    if (drive.toString(&identity, nullptr) == 0)
        sum += static_cast<unsigned>(identity.length());
    return sum;
}

}  // namespace

// Runs once per process: it quiets the console and forbids platform calls before any input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    quietConsole();
    forbidPlatformCalls();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The input is served as the drive information record, and the drive's id is fixed, so only
    // the record varies from run to run.
    FuzzedFirmware fw(data, size, layout::DRIVE_INFO);
    PdDataZpr drive(&fw.controller, new PdIdZpr(0, 0, 0x10, 0xFFFF));
    // The volatile sink keeps the compiler from discarding the sums, and with them the getter
    // calls that produce them.
    volatile unsigned sink = askSizes(drive) + askWords(drive) + askBytes(drive) + askTexts(drive);
    (void)sink;
    return 0;
}
