/*
 * Sends a firmware frame to a controller through the Linux driver's ioctl and returns the frame's
 * status byte. All four send entry points lead to sendFrame, which copies the caller's frame into
 * a zeroed packet laid out as header, optional response area and data area, re-points the frame's
 * scatter-gather entries at that data area, and copies the caller's data in for writes. issueIoctl
 * then chooses the request code by driver kind, has buildIoctlPacket turn the frame's entries into
 * address/length pairs, calls the driver and records the outcome in the last-error word.
 * Afterwards sendFrame copies the data area back as copiesBack decides.
 */
#include "DataProvider/LinuxZprDataProvider.h"

#include <cstring>

#include "DataProvider/ControllerId.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/ZprFrame.h"
#include "Output/VoError.h"
#include "PavUtil/LeView.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"
#include "RaidManager/Zpr/Records/ZprFrameLayout.h"
#include "System/OsBoundary.h"
#include "System/PavError.h"

namespace {

// Written into the signature field at the head of every driver packet, for SIGNATURE_LENGTH bytes.
const char SIGNATURE[] = "ORVANECO";
// The timeout field of SCSI and SATA pass-through packets; DCMD packets get 0.
const uint32_t PASS_THROUGH_TIMEOUT = 30;

using namespace zprframe;

// Frame offset of the first scatter-gather entry, by frame command 0-8.
const uint32_t SGL_OFFSETS[] = {0, DCMD_SGE_ADDRESS, DCMD_SGE_ADDRESS, DCDB_SGE_ADDRESS, DCDB_SGE_ADDRESS,
                                DCMD_SGE_ADDRESS, 0, TWO_ENTRY_SGE_ADDRESS, STP_RESPONSE_ADDRESS};

// A frame with two scatter-gather entries from offset 32; no request builds one.
const uint8_t FRAME_TWO_ENTRIES = 7;

// The pointer as the 64-bit number that the frame's address fields hold.
uint64_t addressOf(const void* p)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p));
}

// A scatter-gather entry in the frame's own 12-byte form: 64-bit address as two halves, then
// the 32-bit length.
void putEntry(LeView& frame, size_t offset, uint64_t address, uint32_t length)
{
    // The address takes bytes 0-7 of the entry and the length bytes 8-11.
    frame.setU64(offset, address);
    frame.setU32(offset + 8, length);
}

// Whether the data area is copied back after the status: after success, a power-state update in
// progress and a reboot required, each in the direction it needs.
bool copiesBack(uint8_t status, uint16_t flags)
{
    // Example: STATUS_OK with only ZPR_FLAG_WRITE set gives false, so the caller's buffer is left
    // as it was; any status not listed never copies back.
    switch (status) {
    case STATUS_OK:
        return (flags & ZPR_FLAG_READ) != 0;
    case STATUS_POWER_UPDATE_BUSY:   // the data area goes both ways
        return (flags & (ZPR_FLAG_WRITE | ZPR_FLAG_READ)) != 0;
    case STATUS_REBOOT_REQUIRED:
        return (flags & ZPR_FLAG_READ) != 0;
    default:
        return false;
    }
}

// Deletes the single provider when static objects are destroyed.
struct ProviderHolder {
    LinuxZprDataProvider* provider = nullptr;
    ~ProviderHolder() { delete provider; }
};

} // namespace

LinuxZprDataProvider::LinuxZprDataProvider()
{
}

LinuxZprDataProvider::~LinuxZprDataProvider()
{
}

// The argument is not used. While the holder holds null, each call tries to create the provider
// again.
LinuxZprDataProvider* LinuxZprDataProvider::instance(int)
{
    static ProviderHolder holder;
    if (!holder.provider) {
        holder.provider = new (noThrowNew) LinuxZprDataProvider();
    }
    return holder.provider;
}

// The handling is chosen by the command byte in the frame, not by which of the four entry points
// was called.
int LinuxZprDataProvider::sendDcmd(DpParams* request)
{
    return sendFrame(request);
}

int LinuxZprDataProvider::sendDcdb(DpParams* request)
{
    return sendFrame(request);
}

int LinuxZprDataProvider::sendDriverCommand(DpParams* request)
{
    return sendFrame(request);
}

int LinuxZprDataProvider::sendStp(DpParams* request)
{
    return sendFrame(request);
}

int LinuxZprDataProvider::sendFrame(DpParams* params)
{
    ZprDpParams* request = dynamic_cast<ZprDpParams*>(params);
    // Gives -1 for parameters that are not ZPR parameters, that have no frame, or that are not
    // sendable.
    if (!request || !request->frame() || !request->isSendable()) {
        return -1;
    }
    LinuxCtrlId* id = dynamic_cast<LinuxCtrlId*>(request->controllerId());
    if (!id || (id->getKind() != LINUX_DRIVER_HWR && id->getKind() != LINUX_DRIVER_SWR)) {
        return -1;
    }

    // The caller's frame is only read; every change is made to the packet's copy of it.
    const LeView image(static_cast<const uint8_t*>(request->frame()->address()), ZprFrame::FRAME_SIZE);
    uint8_t command = image.u8(FRAME_COMMAND);
    uint32_t length = request->dataLength();
    uint16_t flags = request->frameFlags();
    // Never move more than the caller's buffer holds.
    uint32_t bufferLength = request->bufferLength();
    // Example: a 512-byte buffer and a data length of 4096 move 512 bytes each way.
    size_t copyLength = bufferLength < length ? bufferLength : length;
    uint8_t* callerBuffer = nullptr;
    size_t responseLength = 0;   // the response area of a SATA pass-through

    switch (command) {
    case ZPR_FRAME_DCMD:
        // For DCMD and SCSI frames the caller's buffer is the address already in the frame's
        // entry, so the caller must have placed it there.
        callerBuffer = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(image.u64(DCMD_SGE_ADDRESS)));
        break;
    case ZPR_FRAME_LD_SCSI_IO:
    case ZPR_FRAME_PD_SCSI_IO:
        callerBuffer = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(image.u64(DCDB_SGE_ADDRESS)));
        break;
    case ZPR_FRAME_STP: {
        StpZprDpParams* stp = dynamic_cast<StpZprDpParams*>(request);
        if (!stp) {
            return -1;
        }
        callerBuffer = static_cast<uint8_t*>(request->dataBuffer());
        responseLength = stp->fisLength();
        break;
    }
    default:
        return -1;
    }

    // Example: an STP request with a fisLength of 20 and 512 bytes of data puts the data at
    // DATA+20, and the packet is DATA+532 bytes long.
    size_t dataOffset = ZprDriverPacket::DATA + responseLength;
    size_t packetSize = dataOffset + length;
    uint8_t* packet = static_cast<uint8_t*>(allocateMemory(packetSize));
    if (!packet) {
        return -1;
    }
    // Zeroing leaves the sense area, the response area and the status byte at 0 until the driver
    // writes them.
    memset(packet, 0, packetSize);
    LeView bytes(packet, packetSize);
    bytes.writeBytes(ZprDriverPacket::SIGNATURE, SIGNATURE, ZprDriverPacket::SIGNATURE_LENGTH);
    LeView frame = bytes.sub(ZprDriverPacket::FRAME, ZprDriverPacket::FRAME_AREA_SIZE);
    frame.writeBytes(0, image.data(), ZprFrame::FRAME_SIZE);
    const uint8_t* dataArea = packet + dataOffset;
    // The entries written below use the length stored in the frame, not the request's dataLength.
    uint32_t frameLength = frame.u32(FRAME_DATA_LENGTH);

    switch (command) {
    case ZPR_FRAME_DCMD:
        bytes.setU32(ZprDriverPacket::TIMEOUT, 0);
        bytes.setU32(ZprDriverPacket::CONTROL_CODE, request->controlCode());
        // The entry now points at the packet's data area rather than the caller's buffer, so the
        // driver moves data only within the packet.
        putEntry(frame, DCMD_SGE_ADDRESS, addressOf(dataArea), frameLength);
        frame.setU8(FRAME_SGE_COUNT, 1);
        break;
    case ZPR_FRAME_LD_SCSI_IO:
    case ZPR_FRAME_PD_SCSI_IO:
        bytes.setU32(ZprDriverPacket::TIMEOUT, PASS_THROUGH_TIMEOUT);
        bytes.setU32(ZprDriverPacket::CONTROL_CODE, 0);
        putEntry(frame, DCDB_SGE_ADDRESS, addressOf(dataArea), frameLength);
        frame.setU8(FRAME_SGE_COUNT, 1);
        frame.setU64(DCDB_SENSE_ADDRESS, addressOf(packet + ZprDriverPacket::SENSE));
        break;
    default:   // ZPR_FRAME_STP
        bytes.setU32(ZprDriverPacket::TIMEOUT, PASS_THROUGH_TIMEOUT);
        bytes.setU32(ZprDriverPacket::CONTROL_CODE, request->controlCode());
        // The response entry covers the start of the area after the header, and the data entry
        // covers what follows it.
        putEntry(frame, STP_RESPONSE_ADDRESS, addressOf(packet + ZprDriverPacket::DATA), static_cast<uint32_t>(responseLength));
        putEntry(frame, STP_DATA_ADDRESS_LOW, addressOf(dataArea), frameLength);
        frame.setU8(FRAME_SGE_COUNT, 2);
        break;
    }
    frame.setU16(FRAME_FLAGS, static_cast<uint16_t>(frame.u16(FRAME_FLAGS) & ~ZPR_FLAG_SEND));

    // The caller's data enters the packet only for frames that write.
    if ((flags & ZPR_FLAG_WRITE) && callerBuffer) {
        bytes.writeBytes(dataOffset, callerBuffer, copyLength);
    }
    bytes.setU16(ZprDriverPacket::HOST_NUMBER, static_cast<uint16_t>(id->getHostNumber()));

    // Descriptor 0 means that no driver node is open.
    if (id->getFd() == 0) {
        releaseMemory(packet);
        return -1;
    }
    // Only -1 ends the call here; any other result goes on to read the status byte from the
    // packet.
    int rc = issueIoctl(id->getFd(), packet, id->getKind());
    if (rc == -1) {
        releaseMemory(packet);
        return -1;
    }
    // The caller gets the firmware status byte, not the ioctl's result.
    uint8_t status = bytes.u8(ZprDriverPacket::STATUS);
    if (callerBuffer && copiesBack(status, flags)) {
        bytes.readBytes(dataOffset, callerBuffer, copyLength);
    }
    releaseMemory(packet);
    return status;
}

// Turns the frame inside a driver packet into the ioctl packet: scatter-gather offset and count,
// sense area, one or two address/length pairs, the frame itself and the host number. Any other
// frame command gives 1 and nothing is filled.
int LinuxZprDataProvider::buildIoctlPacket(uint8_t* driverPacket, uint8_t* ioctlPacket)
{
    LeView driver(driverPacket, ZprDriverPacket::HEADER_SIZE);
    LeView frame = driver.sub(ZprDriverPacket::FRAME, ZprDriverPacket::FRAME_AREA_SIZE);
    LeView packetOut(ioctlPacket, ZprIoctlPacket::SIZE);
    uint8_t command = frame.u8(FRAME_COMMAND);
    uint32_t sglOffset = 0;
    uint32_t sgeCount = frame.u8(FRAME_SGE_COUNT);
    uint32_t senseOffset = 0;
    uint32_t senseLength = 0;
    uint32_t entryOffset = 0;
    unsigned int entries = 1;

    switch (command) {
    case ZPR_FRAME_LD_SCSI_IO:
    case ZPR_FRAME_PD_SCSI_IO:
        sglOffset = SGL_OFFSETS[command];
        entryOffset = sglOffset;
        senseOffset = DCDB_SENSE_ADDRESS;
        // The driver writes sense data into the packet's 32-byte sense area.
        senseLength = frame.u8(FRAME_BYTE1) > SENSE_SIZE ? SENSE_SIZE : frame.u8(FRAME_BYTE1);
        break;
    case ZPR_FRAME_DCMD:
        entryOffset = SGL_OFFSETS[ZPR_FRAME_DCMD];
        // A DCMD with no data reports offset 0 and a count of 0, although one pair is still copied
        // from the entry.
        if (frame.u32(FRAME_DATA_LENGTH) != 0) {
            sglOffset = entryOffset;
        } else {
            sgeCount = 0;
        }
        break;
    case FRAME_TWO_ENTRIES:
        sglOffset = SGL_OFFSETS[FRAME_TWO_ENTRIES];
        entryOffset = sglOffset;
        entries = 2;
        break;
    case ZPR_FRAME_STP:
        sglOffset = SGL_OFFSETS[ZPR_FRAME_STP];
        entryOffset = sglOffset;
        entries = 2;
        break;
    default:
        return 1;
    }

    packetOut.setU32(ZprIoctlPacket::SGL_OFFSET, sglOffset);
    packetOut.setU32(ZprIoctlPacket::SGE_COUNT, sgeCount);
    packetOut.setU32(ZprIoctlPacket::SENSE_OFFSET, senseOffset);
    packetOut.setU32(ZprIoctlPacket::SENSE_LENGTH, senseLength);

    uint16_t flags = frame.u16(FRAME_FLAGS);
    bool wide = (flags & ZPR_FLAG_SGL64) != 0;
    // Example: with 64-bit entries the second pair is read 12 bytes after the first; with 32-bit
    // entries it is read 8 bytes after.
    size_t entrySize = wide ? 12 : 8;
    for (unsigned int i = 0; i < entries; ++i) {
        size_t entry = entryOffset + i * entrySize;
        uint64_t address = wide ? frame.u64(entry) : frame.u32(entry);
        uint64_t length = frame.u32(entry + (wide ? 8 : 4));
        size_t iovec = ZprIoctlPacket::IOVEC + i * ZprIoctlPacket::IOVEC_SIZE;
        packetOut.setU64(iovec, address);
        packetOut.setU64(iovec + 8, length);
    }
    if (wide) {
        // The frame view lies inside the driver packet, so clearing the flag here changes the
        // caller's packet as well as the copy that follows.
        frame.setU16(FRAME_FLAGS, static_cast<uint16_t>(flags & ~ZPR_FLAG_SGL64));
    }
    packetOut.writeBytes(ZprIoctlPacket::FRAME, frame.data(), ZprDriverPacket::FRAME_AREA_SIZE);
    packetOut.setU16(ZprIoctlPacket::HOST_NUMBER, driver.u16(ZprDriverPacket::HOST_NUMBER));
    return 0;
}

int LinuxZprDataProvider::issueIoctl(int fd, uint8_t* driverPacket, uint32_t driverKind)
{
    unsigned long requestCode;
    // An unknown driver kind returns at once with nothing recorded.
    if (driverKind == LINUX_DRIVER_HWR) {
        requestCode = ZPR_IOCTL_HWR;
    } else if (driverKind == LINUX_DRIVER_SWR) {
        requestCode = ZPR_IOCTL_SWR;
    } else {
        return -1;   // no such driver: nothing sent, nothing recorded
    }
    if (fd < 0) {
        // The driver's node did not open (not loaded for this host's driver, or no rights to
        // it): nothing can reach the controller, and the request fails as a refused ioctl.
        setLastErrorCode(static_cast<uint32_t>(-1) | PAVERROR_IOCTL_FAILED);
        return -1;
    }
    uint8_t* ioctlPacket = static_cast<uint8_t*>(allocateMemory(ZprIoctlPacket::SIZE));
    if (!ioctlPacket) {
        return -1;   // nothing sent, nothing recorded; the allocator has reported it
    }
    memset(ioctlPacket, 0, ZprIoctlPacket::SIZE);
    if (buildIoctlPacket(driverPacket, ioctlPacket) != 0) {
        releaseMemory(ioctlPacket);
        return 1;
    }
    int rc = osBoundary().ioctl(fd, requestCode, ioctlPacket);
    // On success the status byte goes back into the driver packet for sendFrame to read, and it is
    // recorded with PAVERROR_FW_STATUS. A failed ioctl records its result with
    // PAVERROR_IOCTL_FAILED, and that result is what the call returns.
    if (rc == 0) {
        uint8_t status = ioctlPacket[ZprIoctlPacket::STATUS];
        driverPacket[ZprDriverPacket::STATUS] = status;
        setLastErrorCode(PAVERROR_FW_STATUS | status);
    } else {
        setLastErrorCode(static_cast<uint32_t>(rc) | PAVERROR_IOCTL_FAILED);
    }
    releaseMemory(ioctlPacket);
    return rc;
}
