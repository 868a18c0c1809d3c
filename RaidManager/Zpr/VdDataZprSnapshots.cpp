// The snapshot commands of VdDataZpr. No command of the system calls them; they send what
// the interface promises, and refuse answers whose counts do not fit.
#include <cstring>

#include "DataProvider/DcmdOpcodes.h"
#include "PavUtil/Memory.h"
#include "RaidManager/RaidElementId.h"
#include "RaidManager/Zpr/VdDataZpr.h"
#include "RaidManager/Zpr/ZprData.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdIdList.h"
#include "RaidManager/Zpr/Records/Config/ZprSnapshotBlock.h"
#include "RaidManager/Zpr/Records/Config/ZprSnapshotSpace.h"
#include "RaidManager/Zpr/Records/Config/ZprSnapshotViewList.h"

namespace {

// Mailbox values of the commands that carry a fixed one.
const uint32_t SNAPSHOT_NAME_WORD0 = 1;
// Sent as the second mailbox word of subcommand 0D by snapshotOperation75.
const uint32_t SNAPSHOT_DELETE_WORD1 = 255;

// The snapshot commands whose length is the catalogue's (the caller's length 0).
const uint32_t CATALOGUE_LENGTH = 0;

}  // namespace

// Reads the snapshot-enabled flag first. A failed read returns its status, and a disabled snapshot
// returns 0 without sending anything. Only an enabled one sends subcommand 02 through
// sendByReference.
int VdDataZpr::snapshotOperation56()
{
    uint8_t enabled = 0;
    if (const int unread = isSnapshotEnabled(&enabled))
        return unread;
    if (enabled == 0)
        return 0;
    return sendByReference(DCMD_LD_SNAPSHOT_SUBCMD_02, 0);
}

int VdDataZpr::snapshotOperation65(uint32_t value)
{
    return send(DCMD_LD_SNAPSHOT_SUBCMD_02, value, 0, nullptr, 0);
}

// Fetches the id list with subcommand 0B through ZprData's count-then-whole read.
// ZprData::instance may create the controller's object here. On success *list is a new[] buffer
// that the caller must delete[]. Without a controller, a data object or vdId the result is -1.
int VdDataZpr::readSnapshotIds(uint8_t** list, uint32_t* size)
{
    ZprData* data = controller != nullptr ? ZprData::instance(controller) : nullptr;
    if (list == nullptr || data == nullptr || vdId == nullptr)
        return -1;
    return data->readLdIdList(DCMD_LD_SNAPSHOT_SUBCMD_0B, targetByte(), list, size);
}

// Works only when the info flag is set. With the flag at 0 it returns 0 and leaves *count
// untouched. targetIds must hold entryCount ids. *count receives n even when targetIds is null.
int VdDataZpr::snapshotOperation57(uint32_t* targetIds, uint32_t* count)
{
    uint8_t listed = 0;
    if (const int unread = getLdInfoFlag303(&listed))
        return unread;
    if (listed == 0)
        return 0;
    uint8_t* list = nullptr;
    uint32_t size = 0;
    int status = readSnapshotIds(&list, &size);
    if (status != 0)
        return status;
    ZprLdIdList ids(list, size);
    const uint32_t n = ids.entryCount();
    for (uint32_t i = 0; i < n && targetIds != nullptr; ++i)
        targetIds[i] = ids.targetId(i);
    if (count != nullptr)
        *count = n;
    // The buffer from readSnapshotIds belongs to this method, so it is freed once the ids are
    // copied out.
    delete[] list;
    return 0;
}

int VdDataZpr::snapshotOperation59(const char* text)
{
    uint8_t enabled = 0;
    if (const int unread = isSnapshotEnabled(&enabled))
        return unread;
    // The length check lets the copy below, which takes strlen(text) + 1 bytes to include the
    // terminator, write at most NAME_MAX_LENGTH + 1 bytes.
    if (enabled == 0 || text == nullptr || strlen(text) > ZprSnapshotBlock::NAME_MAX_LENGTH)
        return -1;
    uint8_t block[ZprSnapshotBlock::SIZE];
    // The block is zeroed so every field that is not written goes out as 0.
    memset(block, 0, sizeof block);
    ZprSnapshotBlock b(LeView(block, sizeof block));
    b.view().setU32(ZprSnapshotBlock::REFERENCE, reference());
    b.view().writeBytes(ZprSnapshotBlock::NAME, text, strlen(text) + 1);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_03, SNAPSHOT_NAME_WORD0, 0, block, sizeof block);
}

int VdDataZpr::snapshotOperation60(const char* text, const uint8_t* value16, uint8_t value8, uint32_t value32,
                                   uint64_t value64)
{
    uint8_t block[ZprSnapshotBlock::SIZE];
    memset(block, 0, sizeof block);
    ZprSnapshotBlock b(LeView(block, sizeof block));
    b.view().setU32(ZprSnapshotBlock::REFERENCE, reference());
    b.view().setU64(ZprSnapshotBlock::VALUE64, value64);
    if (value16 != nullptr)
        b.view().writeBytes(ZprSnapshotBlock::VALUE16, value16, ZprSnapshotBlock::VALUE16_SIZE);
    b.view().setU64(ZprSnapshotBlock::VALUE32, value32);
    // Null or empty text leaves the field zeroed. strnlen caps the copy at TEXT_SIZE, so a text
    // that fills the field carries no terminator of its own.
    if (text != nullptr && text[0] != '\0')
        b.view().writeBytes(ZprSnapshotBlock::TEXT, text, strnlen(text, ZprSnapshotBlock::TEXT_SIZE));
    b.view().setU8(ZprSnapshotBlock::VALUE8, value8);
    // As in every block command below, the length sent is CATALOGUE_LENGTH, 0, and not the size of
    // the block.
    return send(DCMD_LD_SNAPSHOT_SUBCMD_05, reference(), 0, block, CATALOGUE_LENGTH);
}

int VdDataZpr::snapshotOperation72(const uint8_t* block)
{
    if (block == nullptr)
        return -1;
    // The caller's block must hold at least ZprSnapshotBlock::SIZE bytes, since that many are
    // copied.
    uint8_t copy[ZprSnapshotBlock::SIZE];
    memcpy(copy, block, sizeof copy);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_05, reference(), 0, copy, CATALOGUE_LENGTH);
}

int VdDataZpr::snapshotOperation68(uint64_t value64, uint8_t value8, uint8_t flag)
{
    uint8_t block[ZprSnapshotSpace::SIZE];
    memset(block, 0, sizeof block);
    LeView b(block, sizeof block);
    b.setU64(ZprSnapshotSpace::VALUE64, value64);
    b.setU8(ZprSnapshotSpace::VALUE8, value8);
    // Only a flag of exactly 1 is sent as 1; any other value becomes 0.
    b.setU8(ZprSnapshotSpace::FLAG, flag == 1 ? 1 : 0);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_01, reference(), 0, block, CATALOGUE_LENGTH);
}

int VdDataZpr::snapshotOperation69(uint64_t value)
{
    uint8_t bytes[8];
    LeView(bytes, sizeof bytes).setU64(0, value);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_07, reference(), 0, bytes, CATALOGUE_LENGTH);
}

int VdDataZpr::snapshotOperation70(uint32_t value32, uint64_t value64)
{
    uint8_t bytes[8];
    LeView(bytes, sizeof bytes).setU64(0, value64);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_04, reference(), value32, bytes, CATALOGUE_LENGTH);
}

int VdDataZpr::snapshotOperation71(uint64_t value)
{
    uint8_t bytes[8];
    LeView(bytes, sizeof bytes).setU64(0, value);
    return send(DCMD_LD_SNAPSHOT_SUBCMD_06, reference(), 0, bytes, CATALOGUE_LENGTH);
}

// An empty list is freed and *list keeps whatever the caller set. A non-empty list is handed to
// the caller, who must delete[] it.
int VdDataZpr::snapshotOperation73(uint8_t** list)
{
    if (list == nullptr)
        return -1;
    uint8_t* read = nullptr;
    uint32_t size = 0;
    int status = readSnapshotIds(&read, &size);
    if (status != 0)
        return status;
    if (ZprLdIdList(read, size).count() == 0) {
        delete[] read;
        return 0;
    }
    *list = read;
    return 0;
}

int VdDataZpr::snapshotOperation74(uint8_t** list)
{
    if (list == nullptr || vdId == nullptr)
        return -1;
    return ZprData::readInTwoPasses(controller, DCMD_LD_SNAPSHOT_SUBCMD_0C, targetByte(),
                                    ZprSnapshotViewList::FIRST_READ,
                                    [](const LeView& head) {
                                        // A count of 0 makes readInTwoPasses return 0 with no
                                        // second read and *list unchanged. A count above
                                        // MAX_ENTRIES returns BAD_HEAD, which becomes -1.
                                        // Otherwise, for a count of 3, sizeForCount(3) bytes are
                                        // read in the second pass.
                                        const uint32_t count = head.u32(ZprSnapshotViewList::COUNT);
                                        if (count == 0)
                                            return 0u;
                                        return count > ZprSnapshotViewList::MAX_ENTRIES
                                                   ? ZprData::BAD_HEAD
                                                   : ZprSnapshotViewList::sizeForCount(count);
                                    },
                                    list);
}

int VdDataZpr::snapshotOperation75()
{
    return send(DCMD_LD_SNAPSHOT_SUBCMD_0D, reference(), SNAPSHOT_DELETE_WORD1, nullptr, 0);
}
