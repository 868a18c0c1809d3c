/*
 * Flashes controller firmware from an image file. process checks the firmware type and the file
 * size, then reopens the file in binary mode and hands it to flash. flash reads the controller
 * information, runs the optional signature and version checks, closes any leftover download, opens
 * a new one, sends the file in pieces and commits it. The checks share member state: fwType
 * selects how imageHeaders parses the file, imageHeaders holds the component headers that the
 * version checks walk, and failedReadStatus carries a failed module read's status back to flash.
 * Once the download is open, a failed piece closes it; commit closes it only when online update is
 * unsupported or the commit command itself fails.
 */
#include "CpMgmt/CmdPro/Firmware/AdpFwFlashCp.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CpMgmt/CmdPro/AdpCpSteps.h"
#include "CpMgmt/CmdPro/AdpDcmd.h"
#include "CpMgmt/CpFactoryRegistry.h"
#include "DataProvider/DcmdOpcodes.h"
#include "Parser/AdpParsedObjects.h"
#include "Parser/TokenIds.h"
#include "PavUtil/FileIO.h"
#include "PavUtil/PrintableText.h"
#include "RaidManager/Zpr/Records/Battery/ZprBbuDesignInfo.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"
#include "RaidManager/Zpr/Records/ZprFirmwareStatus.h"

namespace {

// Returned when the size rule, the header parse or the signature check refuses the image, as
// distinct from -1 for the command's other refusals.
const int RESULT_INVALID_IMAGE = 17;
// A fwType above this is rejected before the controller is contacted.
const uint8_t FW_TYPE_MAX = 1;
// Each download command carries at most this many bytes, and its offset word is the piece index
// times this size.
const uint32_t PIECE_SIZE = 32768;
// Percentage increment between progress lines.
const uint32_t PROGRESS_STEP = 5;
// Command word for a commit that asks for an online update; 0 asks for a commit that needs a
// reboot.
const uint32_t COMMIT_ONLINE = 1;
// Only so many characters of a module version count when an image is compared with it.
const size_t MODULE_VERSION_COMPARED = 6;

void printText(const char* text)
{
    printMessage(MSG_TEXT, text);
}

// Ends any open download on the controller; every caller ignores the status it returns.
int closeDownload(CpController* cpController)
{
    return sendDcmdWithWord(cpController, DCMD_ADP_FLASH_CLOSE, 0, nullptr, 0);
}

// The record is resized and zeroed before the command fills it.
int readControllerInfo(CpController* cpController, std::vector<uint8_t>& record)
{
    record.assign(ZprControllerInfo::SIZE, 0);
    return sendDcmdWithWord(cpController, DCMD_ADP_GET_INFO, 0, record.data(), 0);
}

// The progress goes straight to standard output, between texts of the message printer: both
// reach the same stream, flushed so that they keep their order.
void showProgress(uint32_t percent)
{
    std::fflush(stdout);
    std::printf("\r%u%%   Completed", percent);
    std::fflush(stdout);
    char text[64];
    std::snprintf(text, sizeof text, "\r%u %%  Download Completed", percent);
    printText(text);
}

bool isTag(const FlashImageHeader& header, const char* tag)
{
    return header.componentTag() == tag;
}

} // namespace

// Measures the file by seeking to its end and taking the position, then closes the handle, so
// process must open the file again for the download.
long long AdpFwFlashCp::getImageFileSize(const char* fileName, bool* openFailed)
{
    FileIO* io = FileIO::instance();
    FileHandle* file = io->open(fileName, "r");
    if (openFailed != nullptr)
        *openFailed = file == nullptr;
    if (file == nullptr) {
        printMessage(MSG_FILE_OPEN_FAILED, fileName);
        return -1;
    }
    long long size = io->seek(file, 0, FILEIO_SEEK_END) == 0 ? io->tell(file) : -1;
    io->close(file);
    return size;
}

int AdpFwFlashCp::process(CpController* cpController, ParsedObject* request)
{
    CpStart<AdpFwFlashPo> start(cpController, request, "AdpFwFlashPo *");
    if (!start)
        return start.result();
    AdpFwFlashPo* flashRequest = start.request();
    const string fileName = flashRequest->getFileName();
    bool openFailed = false;
    long long size = getImageFileSize(fileName.c_str(), &openFailed);
    fwType = flashRequest->getFwType();
    // The size has already been measured, so an open failure is reported before a bad type is; the
    // type is checked next because the size rule below depends on it.
    if (fwType > FW_TYPE_MAX) {
        printText("Invalid FW Type\n");
        return -1;
    }
    // A size that cannot be determined, or that the image's length field could not hold, is
    // never an image to send.
    bool sizeKnown = size >= 0 && size <= static_cast<long long>(UINT32_MAX);
    // Any-size images skip the size rule, so for them an unknown size falls through to the check
    // below; for other types an unknown or unfitting size means an invalid image.
    if (fwType != FlashImageReader::FW_TYPE_ANY_SIZE &&
        (!sizeKnown || !FlashImageReader::sizeFits(static_cast<uint64_t>(size), fwType))) {
        printMessage(MSG_IMAGE_VALIDATE_FAILED, fileName.c_str());
        return RESULT_INVALID_IMAGE;
    }
    if (!sizeKnown) {
        // getImageFileSize has already printed the open failure; here only a failed seek still
        // needs a message.
        if (!openFailed)
            printMessage(MSG_FILE_OPEN_FAILED, fileName.c_str());
        return -1;
    }
    FileHandle* file = FileIO::instance()->open(fileName.c_str(), "rb");
    if (file == nullptr) {
        printMessage(MSG_FILE_OPEN_FAILED, fileName.c_str());
        return -1;
    }
    // sizeKnown bounds size to 32 bits, so the cast keeps the whole value.
    int result = flash(cpController, *flashRequest, file, static_cast<uint32_t>(size));
    FileIO::instance()->close(file);
    return result;
}

int AdpFwFlashCp::flash(CpController* cpController, const AdpFwFlashPo& request, FileHandle* file, uint32_t size)
{
    uint8_t adapterNumber = adapterNumberOf(cpController);
    std::vector<uint8_t> record;
    int status = readControllerInfo(cpController, record);
    if (status != 0) {
        printMessage(MSG_FLASH_CTRL_INFO_FAILED);
        return status;
    }
    ZprControllerInfo info(record.data(), record.size());
    char productName[ZprControllerInfo::PRODUCT_NAME_WIDTH + 1] = {};
    info.productName(productName, sizeof productName);
    printMessage(MSG_ADAPTER_TEXT, static_cast<int>(adapterNumber), makePrintable(productName));
    printMessage(MSG_VENDOR_DEVICE_ID, static_cast<unsigned>(info.pciVendorId()),
                 static_cast<unsigned>(info.pciDeviceId()));

    // FAILED returns the status of the BBU read that checkModuleVersion stored in
    // failedReadStatus.
    switch (checkImage(cpController, request, file, size, info)) {
    case ImageCheck::INVALID:
        return RESULT_INVALID_IMAGE;
    case ImageCheck::NOT_NEWER:
        printMessage(MSG_IMAGE_NOT_NEWER);
        return -1;
    case ImageCheck::FAILED:
        return failedReadStatus;
    case ImageCheck::PASS:
        break;
    }

    closeDownload(cpController);   // ends a download left open; its status does not matter
    // The open announces the full size, and download then requires the file to match it exactly.
    status = sendDcmdWithWord(cpController, DCMD_ADP_FLASH_OPEN, size, nullptr, 0);
    if (status != 0) {
        printMessage(status == STATUS_NO_FLASH_MEMORY        ? MSG_FLASH_NO_MEMORY
                     : status == STATUS_DOWNLOAD_IN_PROGRESS ? MSG_FLASH_IN_PROGRESS
                                                             : MSG_FLASH_OPEN_FAILED);
        return status;
    }
    // A failed download closes the open download before its status is returned.
    status = download(cpController, file, size);
    if (status != 0) {
        closeDownload(cpController);
        return status;
    }
    // A nonzero flag1 asks for an online update.
    return commit(cpController, request.getFlag1() != 0);
}

AdpFwFlashCp::ImageCheck AdpFwFlashCp::checkImage(CpController* cpController, const AdpFwFlashPo& request,
                                                  FileHandle* file, uint32_t size, const ZprControllerInfo& info)
{
    // A flag value of zero turns the matching check on; when both flags are nonzero the file is
    // not parsed at all.
    bool signatureCheck = request.getFlag2() == 0;
    bool versionCheck = request.getFlag3() == 0;
    if (!signatureCheck && !versionCheck)
        return ImageCheck::PASS;   // kept on purpose: any file that keeps the size rule is sent
    // The reader is rebuilt for the current fwType, so headers from an earlier run do not remain.
    imageHeaders = FlashImageReader(fwType);
    FileImageSource source(file);
    if (imageHeaders.parseImageHeaders(source, size) != 0) {
        printMessage(MSG_IMAGE_INVALID);
        return ImageCheck::INVALID;
    }
    // Only the first component header's signature is compared with the controller's check word.
    if (signatureCheck && imageHeaders.imageHeaders().front().signature() != info.imageCheckWord()) {
        printMessage(MSG_IMAGE_INVALID);
        return ImageCheck::INVALID;
    }
    return versionCheck ? checkVersion(cpController, info) : ImageCheck::PASS;
}

AdpFwFlashCp::ImageCheck AdpFwFlashCp::checkVersion(CpController* cpController, const ZprControllerInfo& info)
{
    // The first header tagged APP or KPRB decides alone, and headers after it are never looked at;
    // an image with neither tag passes.
    for (const FlashImageHeader& header : imageHeaders.imageHeaders()) {
        if (isTag(header, "APP "))
            return checkAppVersion(header, info);
        if (isTag(header, "KPRB"))
            return checkModuleVersion(cpController, header);
    }
    return ImageCheck::PASS;
}

AdpFwFlashCp::ImageCheck AdpFwFlashCp::checkAppVersion(const FlashImageHeader& header, const ZprControllerInfo& info)
{
    char controllerPackage[ZprControllerInfo::PACKAGE_BUILD_WIDTH + 1] = {};
    info.packageBuild(controllerPackage, sizeof controllerPackage);
    std::string imagePackage;
    // The package build comparison is used only when both the controller and the image have one;
    // otherwise the header's version text is compared with the firmware version of the
    // controller's first image whose name begins with APP.
    if (controllerPackage[0] != '\0' && header.packageVersion(imagePackage)) {
        printMessage(MSG_PACKAGE_VERSION_CONTROLLER, controllerPackage);
        printMessage(MSG_PACKAGE_VERSION_IMAGE, imagePackage.c_str());
        // An equal version counts as not newer, so the same package cannot be flashed again while
        // the version check is on.
        return FlashImageReader::compareVersionStrings(imagePackage.c_str(), controllerPackage) <= 0
                   ? ImageCheck::NOT_NEWER
                   : ImageCheck::PASS;
    }
    for (uint32_t i = 0; i < info.imageCount(); ++i) {
        char name[ZprControllerInfo::IMAGE_NAME_WIDTH + 1] = {};
        info.imageName(i, name, sizeof name);
        // Only the first three characters are compared, so any name with the APP prefix matches.
        if (std::strncmp(name, "APP", 3) != 0)
            continue;
        char version[ZprControllerInfo::IMAGE_VERSION_WIDTH + 1] = {};
        info.imageVersion(i, version, sizeof version);
        std::string imageVersion = header.versionText();
        printMessage(MSG_FW_VERSION_CONTROLLER, printableText(version).c_str());
        printMessage(MSG_FW_VERSION_IMAGE, imageVersion.c_str());
        return FlashImageReader::compareVersionStrings(imageVersion.c_str(), version) <= 0 ? ImageCheck::NOT_NEWER
                                                                                           : ImageCheck::PASS;
    }
    // A controller that reports no APP image leaves nothing to compare, and the image passes.
    return ImageCheck::PASS;
}

AdpFwFlashCp::ImageCheck AdpFwFlashCp::checkModuleVersion(CpController* cpController, const FlashImageHeader& header)
{
    std::vector<uint8_t> record(ZprBbuDesignInfo::SIZE, 0);
    // The status is kept in the member so that flash can return it after FAILED.
    failedReadStatus = sendDcmdWithWord(cpController, DCMD_BBU_GET_DESIGN_INFO, 0, record.data(), 0);
    if (failedReadStatus != 0) {
        printMessage(MSG_ADAPTER_TEXT, static_cast<int>(adapterNumberOf(cpController)), "Get BBU Design Info Failed.");
        return ImageCheck::FAILED;
    }
    char moduleVersion[ZprBbuDesignInfo::MODULE_FW_VERSION_WIDTH + 1] = {};
    ZprBbuDesignInfo(record.data(), record.size()).moduleFwVersion(moduleVersion, sizeof moduleVersion);
    std::string imageVersion = header.versionText();
    printMessage(MSG_FW_VERSION_CONTROLLER, printableText(moduleVersion).c_str());
    printMessage(MSG_FW_VERSION_IMAGE, imageVersion.c_str());
    // For the module only an older image is refused; the same version may be flashed again.
    return std::strncmp(imageVersion.c_str(), moduleVersion, MODULE_VERSION_COMPARED) < 0 ? ImageCheck::NOT_NEWER
                                                                                          : ImageCheck::PASS;
}

// Sends the file in pieces from offset 0, never more than the size the download was opened
// with; a file that ends early or goes on past that size is not sent whole, and fails.
int AdpFwFlashCp::download(CpController* cpController, FileHandle* file, uint32_t size)
{
    FileIO* io = FileIO::instance();
    std::vector<uint8_t> piece(PIECE_SIZE);
    if (io->seek(file, 0, FILEIO_SEEK_BEGIN) != 0) {
        printMessage(MSG_FLASH_DOWNLOAD_FAILED);
        return -1;
    }
    uint64_t sent = 0;
    uint32_t percent = 0;
    for (uint32_t k = 0;; ++k) {
        // Worked case: a size of 70000 sends 32768, 32768 and 4464 bytes at offsets 0, 32768 and
        // 65536; the fourth pass asks for 1 byte, and a read of 0 with sent equal to 70000
        // completes the download.
        uint64_t left = size - sent;
        // At the announced size one more byte is asked for, only to see that the file ends there.
        unsigned int want = left == 0 ? 1 : static_cast<unsigned int>(left < PIECE_SIZE ? left : PIECE_SIZE);
        unsigned int got = static_cast<unsigned int>(io->read(piece.data(), 1, want, file));
        if (io->error(file) != 0) {
            std::fflush(stdout);
            std::fputs("\nFile Read Error!!!!!!\n", stdout);
            std::fflush(stdout);
            printMessage(MSG_FLASH_DOWNLOAD_FAILED);
            return -1;
        }
        if (left == 0 || got == 0) {
            // A byte read at the announced size means the file is longer, and a read of 0 before
            // it means the file is shorter; both fail.
            if (got != 0 || sent != size) {
                printMessage(MSG_FLASH_DOWNLOAD_FAILED);
                return -1;
            }
            printText("\rDownload Completed.     \n");
            return 0;
        }
        int status = sendDcmdWithWord(cpController, DCMD_ADP_FLASH_DOWNLOAD, k * PIECE_SIZE, piece.data(), got);
        if (status != 0) {
            printMessage(MSG_FLASH_DOWNLOAD_FAILED);
            return status;
        }
        sent += got;
        // Progress moves at most one step per piece: with a size of 70000, the first piece of
        // 32768 bytes passes the 5% threshold of 3500 and shows 5%, though it covers about 47% of
        // the file.
        if (static_cast<uint64_t>(percent + PROGRESS_STEP) * size / 100 < sent) {
            percent += PROGRESS_STEP;
            showProgress(percent);
        }
    }
}

int AdpFwFlashCp::commit(CpController* cpController, bool online)
{
    // The image is downloaded but not written yet. A controller whose information cannot be
    // read now is sent nothing more, not even the close: the download left open changes
    // nothing, and the next flash closes it before it opens its own.
    std::vector<uint8_t> record;
    int status = readControllerInfo(cpController, record);
    if (status != 0) {
        printMessage(MSG_FLASH_CTRL_INFO_FAILED);
        return status;
    }
    printMessage(MSG_FLASHING_IMAGE);
    // Online support is read from the record fetched after the download, not from the one read
    // before it.
    if (online && !ZprControllerInfo(record.data(), record.size()).onlineFwUpdateSupported()) {
        printText("Online FW update not supported");
        closeDownload(cpController);
        return -1;
    }
    status = sendDcmdWithWord(cpController, DCMD_ADP_FLASH_COMMIT, online ? COMMIT_ONLINE : 0, nullptr, 0);
    // This answer returns its status without the commit failure message and leaves the download
    // open.
    if (online && status == STATUS_ONLINE_UPDATE_NOT_NOW) {
        printText("Online FW update is not possible.Please reboot the system for the changes to take effect\n");
        return status;
    }
    if (status != 0) {
        printMessage(MSG_FLASH_COMMIT_FAILED);
        closeDownload(cpController);
        return status;
    }
    printMessage(MSG_FLASH_COMPLETED, static_cast<int>(adapterNumberOf(cpController)));
    // Only an offline commit prints the reboot notice.
    if (!online)
        printMessage(MSG_REBOOT_REQUIRED);
    return 0;
}

namespace {

// Registers the command with the factory with the controller check turned off.
const CpRegistration<AdpFwFlashCp> registration(CpTraits().withoutControllerCheck());

} // namespace
