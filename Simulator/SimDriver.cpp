/*
 * Stands in for the controller driver's ioctl on a simulated host. It reads the caller's
 * fixed-size packet from the caller's memory and decodes its frame into a SimCommand. Next it
 * checks the scatter-gather entries and the host and lets the stored faults refuse the call or
 * replace its status. It then runs the firmware handler, copies returned data back through the
 * entries, and writes the status byte into the caller's frame. Refusals after the packet is read
 * are logged through refuse, and completed calls through record and the transcript; the model is
 * saved after an ioctl fault and after a completed call.
 */
#include "Simulator/SimDriver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

#include "Simulator/Firmware/SimFirmware.h"
#include "Simulator/SimBytes.h"
#include "Simulator/SimFaults.h"
#include "Simulator/SimTranscript.h"

namespace sim {

namespace {

// Larger transfers than any firmware command takes are refused as a kernel would.
const uint64_t MAX_TRANSFER = 16u << 20;

// process_vm_readv/writev on the own process: the kernel checks the caller's address range
// and reports EFAULT instead of faulting. Where those calls are unavailable the copy falls
// back to memcpy for non-null addresses.
bool copyVm(bool toCaller, uint64_t remote, void* local, size_t n)
{
    // A zero-length copy succeeds before the null check, so an empty segment may have address 0; a
    // null address with bytes to move fails.
    if (n == 0)
        return true;
    if (remote == 0)
        return false;
    struct iovec l = {local, n};
    struct iovec r = {reinterpret_cast<void*>(static_cast<uintptr_t>(remote)), n};
    // The local iovec is this side's buffer and the remote one is the caller's address. Only a
    // complete transfer counts; a partial one returns false.
    ssize_t done = toCaller ? process_vm_writev(getpid(), &l, 1, &r, 1, 0)
                            : process_vm_readv(getpid(), &l, 1, &r, 1, 0);
    if (done == static_cast<ssize_t>(n))
        return true;
    if (done < 0 && (errno == ENOSYS || errno == EPERM)) {
        if (toCaller)
            memcpy(r.iov_base, local, n);
        else
            memcpy(local, r.iov_base, n);
        return true;
    }
    return false;
}

// One scatter-gather entry from the packet: the caller's address and its length in bytes, each
// read as 64 bits.
struct Segment {
    uint64_t address;
    uint64_t length;
};

} // namespace

bool copyFromCaller(void* dst, uint64_t src, size_t n) { return copyVm(false, src, dst, n); }
// The const_cast only satisfies the iovec's non-const pointer; on this path the local buffer is
// only read from.
bool copyToCaller(uint64_t dst, const void* src, size_t n) { return copyVm(true, dst, const_cast<void*>(src), n); }

unsigned long SimDriver::requestFor(int driverKind)
{
    // Any kind other than DRIVER_KIND_SWR is treated as SAS.
    return driverKind == DRIVER_KIND_SWR ? IOCTL_REQUEST_SWR : IOCTL_REQUEST_SAS;
}

void SimDriver::refuse(const std::string& head, uint16_t flags, const std::string& outcome)
{
    // A refusal is logged with its outcome in place of a status, and it is recorded in the
    // transcript too.
    record(head + " " + outcome);
    SimTranscript(state_).refused(head, flags, outcome);
}

void SimDriver::record(const std::string& line)
{
    // Each line is stamped with the simulated clock, not wall time.
    std::string text = "t=" + std::to_string(state_.clock()) + " " + line + "\n";
    if (trace_)
        fprintf(stderr, "quillsim: %s", text.c_str());
    // Without a host directory there is no log file. The file is reopened for append on each line,
    // and a failed open silently drops the line.
    if (state_.hostDir().empty())
        return;
    FILE* f = fopen((state_.hostDir() + "/commands.log").c_str(), "a");
    if (f) {
        fputs(text.c_str(), f);
        fclose(f);
    }
}

int SimDriver::ioctl(int driverKind, unsigned long request, void* arg)
{
    // A wrong request code fails the way an unknown ioctl would, before the packet is read and
    // without a log line; the missing-driver fault below behaves the same.
    if (request != requestFor(driverKind)) {
        errno = ENOTTY;
        return -1;
    }
    SimFaults faults(state_);
    if (faults.driverMissing(driverKind)) {
        errno = ENODEV;
        return -1;
    }
    Bytes pkt(IOCTL_PACKET_SIZE, 0);
    if (!copyFromCaller(pkt.data(), reinterpret_cast<uintptr_t>(arg), pkt.size())) {
        errno = EFAULT;
        return -1;
    }

    unsigned host = get16(pkt, PKT_HOST);
    uint32_t sgeCount = get32(pkt, PKT_SGE_COUNT);
    SimCommand cmd;
    cmd.frameCommand = get8(pkt, PKT_FRAME + FRM_COMMAND);
    cmd.flags = get16(pkt, PKT_FRAME + FRM_FLAGS);
    cmd.opcode = get32(pkt, PKT_FRAME + FRM_OPCODE);
    for (int i = 0; i < 3; ++i)
        cmd.mailbox[i] = get32(pkt, PKT_FRAME + FRM_MAILBOX + 4 * i);
    cmd.frameLength = get32(pkt, PKT_FRAME + FRM_DATA_LENGTH);
    // classify sets cmd.kind and cmd.code from the raw frame. An unclassified frame still goes
    // through the checks below, but it ends with FW_STATUS_INVALID_COMMAND.
    const bool known = SimFirmware::classify(cmd, pkt.data() + PKT_FRAME, PKT_FRAME_SIZE);
    const bool isDcmd = cmd.frameCommand == FRAME_DCMD;
    // A SCSI pass-through is named by its CDB's operation code, in the log and for the faults.
    const bool isPassThrough = known && cmd.kind == FrameKind::DCDB;
    const uint32_t named = isPassThrough ? cmd.code : cmd.opcode;

    char head[160];
    snprintf(head, sizeof head, "host=%u frame=%u opcode=%s mbox=%s,%s,%s len=%u", host,
             static_cast<unsigned>(cmd.frameCommand), hex32(named).c_str(),
             hex32(cmd.mailbox[0]).c_str(), hex32(cmd.mailbox[1]).c_str(),
             hex32(cmd.mailbox[2]).c_str(), cmd.frameLength);

    // The count is checked before any entry is read, so the loop below reads at most
    // PKT_MAX_IOVECS entries.
    if (sgeCount > PKT_MAX_IOVECS) {
        refuse(head, cmd.flags, "rejected=EINVAL");
        errno = EINVAL;
        return -1;
    }
    std::vector<Segment> segments;
    uint64_t total = 0;
    for (uint32_t i = 0; i < sgeCount; ++i) {
        Segment s = {get64(pkt, PKT_IOVEC + 16 * i), get64(pkt, PKT_IOVEC + 16 * i + 8)};
        total += s.length;
        // Checking each length as well as the running total catches a length large enough to wrap
        // the 64-bit sum back under the limit.
        if (s.length > MAX_TRANSFER || total > MAX_TRANSFER) {
            refuse(head, cmd.flags, "rejected=EINVAL");
            errno = EINVAL;
            return -1;
        }
        segments.push_back(s);
    }

    Controller* controller = state_.findController(host, driverKind);
    if (!controller) {
        refuse(head, cmd.flags, "rejected=ENODEV");
        errno = ENODEV;
        return -1;
    }

    FaultTarget target;
    target.driverKind = driverKind;
    target.host = host;
    // Faults match a DCMD by opcode and mailbox, a classified pass-through by its CDB operation
    // code, and any other frame by neither.
    target.hasOpcode = isDcmd || isPassThrough;
    target.opcode = named;
    target.hasMailbox = isDcmd;
    for (int i = 0; i < 3; ++i)
        target.mailbox[i] = cmd.mailbox[i];
    int rc = 0, err = 0;
    // An ioctl fault replaces the whole call with its return value and errno. The state is saved
    // here because this path skips the save at the end.
    if (faults.ioctlFault(target, rc, err)) {
        refuse(head, cmd.flags, "ioctl=" + std::to_string(rc) + " errno=" + std::to_string(err));
        state_.saveIfChanged();
        errno = err;
        return rc;
    }

    // The transfer: a DCMD moves at most the frame's data length; other frames move what
    // their scatter-gather entries map.
    uint64_t size = (isDcmd && cmd.frameLength < total) ? cmd.frameLength : total;
    // Example: a DCMD whose frame length is 512 over segments mapping 4096 bytes moves 512 bytes;
    // over segments of 256 bytes it moves 256.
    cmd.data.assign(static_cast<size_t>(size), 0);
    if (cmd.flags & FRAME_DIR_WRITE) {
        size_t at = 0;
        for (const Segment& s : segments) {
            // Each segment gives at most what remains. Once size is reached, later segments copy
            // zero bytes, which succeeds whatever their address.
            size_t n = static_cast<size_t>(s.length < size - at ? s.length : size - at);
            if (!copyFromCaller(cmd.data.data() + at, s.address, n)) {
                refuse(head, cmd.flags, "rejected=EFAULT");
                errno = EFAULT;
                return -1;
            }
            at += n;
        }
    }

    // What the caller sent, as the firmware found it (a handler may answer into the same buffer).
    const Bytes sent = (cmd.flags & FRAME_DIR_WRITE) ? cmd.data : Bytes();
    uint8_t status = 0;
    // A status fault takes the handler's place, so the handler never runs.
    if (!faults.statusFault(target, status))
        status = known ? SimFirmware::execute(state_, *controller, cmd) : FW_STATUS_INVALID_COMMAND;
    // Record faults alter only data that a handler returned with an OK status.
    if (status == FW_STATUS_OK && cmd.dataReturned)
        faults.applyRecordFaults(target, cmd.data);

    if ((cmd.flags & FRAME_DIR_READ) && cmd.dataReturned) {
        // Only what the firmware returned: the rest of a longer buffer stays the caller's.
        const size_t returned = cmd.data.size();
        size_t at = 0;
        for (const Segment& s : segments) {
            // Returned data beyond what the segments map is dropped, and segments past the
            // returned length are left untouched.
            size_t n = static_cast<size_t>(s.length < returned - at ? s.length : returned - at);
            if (!copyToCaller(s.address, cmd.data.data() + at, n)) {
                refuse(head, cmd.flags, "rejected=EFAULT");
                errno = EFAULT;
                return -1;
            }
            at += n;
        }
    }
    // The firmware status goes back in the caller's frame. The ioctl itself returns 0 whatever
    // that status is, so the caller reads a firmware failure from this byte.
    if (!copyToCaller(reinterpret_cast<uintptr_t>(arg) + PKT_FRAME + FRM_STATUS, &status, 1)) {
        errno = EFAULT;
        return -1;
    }
    char tail[32];
    snprintf(tail, sizeof tail, " status=0x%02x", status);
    record(std::string(head) + tail + (cmd.note.empty() ? "" : " " + cmd.note));
    const bool returned = (cmd.flags & FRAME_DIR_READ) && cmd.dataReturned;
    SimTranscript(state_).command(head, cmd, (cmd.flags & FRAME_DIR_WRITE) ? &sent : nullptr,
                                  returned ? &cmd.data : nullptr, status);
    // Saved once per completed call, after both logs are written.
    state_.saveIfChanged();
    return 0;
}

} // namespace sim
