// The virtual-drive members of the progress display: the first pass over the logical-drive list
// of the request (or every virtual drive), then the screen over the drives found running.
#include "CpMgmt/CmdPro/Display/ProgressDisplay.h"

#include "ControllerMgmt/Controller.h"
#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/VdSelection.h"
#include "Output/VoMessage.h"
#include "Parser/ParsedObject.h"
#include "RaidManager/RaidManager.h"
#include "RaidManager/VirtualDisk.h"
#include "RaidManager/Zpr/Records/LogicalDrive/ZprLdProgressBlock.h"

namespace {

struct VdItem {
    uint8_t targetId;
    ProgressRecord record;
    // The read of this drive's first failed refresh: none yet, its lookup, its progress.
    VdUnread unread;
    // A read found its operation running: its line shows the operation, ended or not. A drive
    // whose first read failed is shown only once a read finds it running (an operation that
    // never ran is not one that completed).
    bool seenRunning;
    bool hidden;      // found not running by the read after a failed one: not shown again
};

class VdItems : public ProgressItems {
public:
    VdItems(RaidManager* manager, LdProgressBlock* block, const VdProgressMember& member)
        : manager(manager), block(block), member(member)
    {
    }

    std::vector<VdItem> items;

    size_t count() const override { return items.size(); }
    ProgressRecord& record(size_t index) override { return items[index].record; }

    // A drive no longer in the configuration (read afresh) is not shown; one that cannot be
    // told stays, its refresh showing what can be read of it.
    bool present(size_t index) override
    {
        if (items[index].hidden)
            return false;
        uint8_t inConfig = 0;
        return manager->findTargetIdInConfig(items[index].targetId, 1, &inConfig) != 0 || inConfig != 0;
    }

    int refresh(size_t index, ReadOutcome* outcome) override
    {
        VdItem& item = items[index];
        VdLookup lookup;
        int status = lookup.lookUp(manager, item.targetId);
        if (status != 0 || lookup.get() == nullptr) {
            noteVdUnread(&item.unread, VdUnread::LOOKUP);
            *outcome = ReadOutcome::NOT_SHOWN;
            return status != 0 ? status : -1;
        }
        status = lookup.get()->getProgress(block);
        if (status != 0) {
            // The block then holds another read's bytes: the line shows the failure.
            noteVdUnread(&item.unread, VdUnread::PROGRESS);
            *outcome = ReadOutcome::UNCHANGED;
            return status;
        }
        if ((block->running() & member.runningBit) != 0) {
            const ProgressEntry entry = block->entry(member.entry);
            item.record.progress = entry.progress;
            item.record.elapsedSeconds = entry.elapsedSeconds;
            item.seenRunning = true;
            *outcome = ReadOutcome::RUNNING;
        } else if (!item.seenRunning) {
            // Not running when first read: left out, as the first pass leaves it out.
            item.hidden = true;
            *outcome = ReadOutcome::NOT_SHOWN;
        } else {
            item.record.progress = PROGRESS_ENDED;
            *outcome = ReadOutcome::ENDED;
        }
        return 0;
    }

    void prefix(size_t index, char* out, size_t size) override { formatVdPrefix(items[index].targetId, out, size); }
    void nameFailedRead(size_t index, int) override { nameVdUnread(items[index].unread, items[index].targetId); }

private:
    RaidManager* manager;
    LdProgressBlock* block;
    const VdProgressMember& member;
};

}  // namespace

void noteVdUnread(VdUnread* unread, VdUnread read)
{
    if (*unread == VdUnread::NONE)
        *unread = read;
}

void nameVdUnread(VdUnread unread, uint8_t targetId)
{
    if (unread == VdUnread::LOOKUP) {
        printMessage(MSG_GET_FAILED, "VD object");
        return;
    }
    printMessage(MSG_VD_PROGRESS_READ_FAILED, static_cast<int>(targetId));
    printMessage(MSG_NEWLINE);
}

int showVdProgress(CpController* cpController, const LdParsedObject* request, LdProgressBlock* block,
                   const VdProgressMember& member)
{
    Controller* controller = controllerOf(cpController);
    RaidManager* manager = controller != nullptr ? getRaidManager(controller) : nullptr;
    if (manager == nullptr || block == nullptr)
        return -1;
    const int adapter = adapterNumberOf(cpController);
    VdWalk walk(manager, static_cast<uint8_t>(adapter), request);
    if (const int unread = walk.count(VdCountLine::LD_OPERATION))
        return unread;
    if (walk.vdCount() == 0) {
        printMessage(MSG_NO_VD_CONFIGURED, adapter);
        return -1;
    }
    // Named drives are looked for in the configuration one by one; only every drive needs
    // the list.
    if (walk.all()) {
        if (const int unread = walk.list())
            return unread;
    }
    VdItems items(manager, block, member);
    bool notRunningShown = false;
    size_t running = 0;
    const int stop = walk.forEach([&](uint8_t targetId, unsigned) {
        VdItem item = {targetId, {0, 0}, VdUnread::NONE, false, false};
        VdLookup lookup;
        int status = walk.lookUp(targetId, &lookup);
        if (status == 0 && (status = lookup.get()->getProgress(block)) != 0) {
            printMessage(MSG_VD_PROGRESS_READ_FAILED, static_cast<int>(targetId));
            printMessage(MSG_NEWLINE);
            walk.failed(status);
        }
        if (status != 0) {
            // Shown all the same while it stays configured once a read finds it running; it
            // keeps the display open only then. Its failure line must be read before the screen
            // is cleared, as a not-running line is.
            items.items.push_back(item);
            notRunningShown = true;
            return VdWalk::Go::ON;
        }
        const bool isRunning = (block->running() & member.runningBit) != 0;
        const bool suspended = member.suspendedBit != 0 && (block->suspended() & member.suspendedBit) != 0;
        if (isRunning && !suspended) {
            item.seenRunning = true;
            items.items.push_back(item);
            ++running;
            return VdWalk::Go::ON;
        }
        if (suspended && member.suspendedText != nullptr)
            printMessage(MSG_TEXT, member.suspendedText);
        printMessage(member.notRunningMessage, static_cast<int>(targetId));
        notRunningShown = true;
        return VdWalk::Go::ON;
    });
    if (stop != 0)
        return stop;
    if (notRunningShown)
        pauseAfterNotRunningLines();
    if (running == 0)
        return walk.end(0);
    // A drive named in the first pass keeps its failure the result, whatever the screen read.
    return walk.end(runProgressDisplay(items, member.style, FirstReadClears::AT_ANY_REFRESH));
}
