/*
 * Connects Linux controller discovery to controller creation. detect() passes the supported-device
 * list to the process-wide explorer, which returns one identifier per discovered host.
 * createController() then reads each identifier's controller-information record through the Linux
 * transport (via LinuxCddp) to get its PCI ids, lets Controller pick a type and the factory build
 * it, and attaches that same transport as the controller's data provider. getPciLocation() looks
 * up the identifier's host number in the explorer's sorted host table. Both classes are
 * function-local statics, built on the first call to instance().
 */
#include "ControllerMgmt/LinuxControllerMgmt.h"

#include <cstring>

#include "DataProvider/ControllerId.h"
#include "DataProvider/DcmdOpcodes.h"
#include "DataProvider/DpParams.h"
#include "DataProvider/LinuxZprDataProvider.h"
#include "PavUtil/Memory.h"
#include "RaidManager/Zpr/Records/Controller/ZprControllerInfo.h"

LinuxCddp* LinuxCddp::instance()
{
    static LinuxCddp cddp;
    return &cddp;
}

int LinuxCddp::getCddpData(ControllerId* id, CddpData** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    // *out was cleared before this check, so every later failure leaves the caller holding null.
    if (id == nullptr) {
        return -1;
    }
    LinuxZprDataProvider* provider = LinuxZprDataProvider::instance();
    if (provider == nullptr) {
        return -1;
    }
    // The trailing () zero-fills the buffer, so bytes the read does not fill stay zero when the
    // record is parsed.
    uint8_t* info = new (noThrowNew) uint8_t[ZprControllerInfo::SIZE]();
    if (info == nullptr) {
        return -1;
    }
    DcmdZprDpParams* request = new (noThrowNew)
        DcmdZprDpParams(DCMD_ADP_GET_INFO, 0u, 0u, 0u, info, ZprControllerInfo::SIZE, 0, 0);
    if (request == nullptr) {
        // This method frees info on every path, after the request that used it has been deleted.
        delete[] info;
        return -1;
    }
    request->setControllerId(id);
    int status = provider->execute(request);
    delete request;
    // The record is parsed only on status 0; any other status is returned unchanged with *out
    // still null.
    if (status == 0) {
        ZprControllerInfo record(info, ZprControllerInfo::SIZE);
        *out = new (noThrowNew) CddpData(record.pciDeviceId(), record.pciSubdeviceId(), record.pciVendorId(),
                                         record.pciSubvendorId());
        if (*out == nullptr) {
            // A failed allocation turns a successful read into -1; info is still freed below.
            status = -1;
        }
    }
    delete[] info;
    return status;
}

uint8_t LinuxCddp::getPciLocation(ControllerId* id, ControllerPciInfo* out)
{
    if (id == nullptr || out == nullptr) {
        return 255;
    }
    LinuxControllerExplorer* explorer = LinuxControllerExplorer::instance();
    if (explorer == nullptr) {
        return 255;
    }
    HostRecord table[MAX_HOSTS];
    int status = explorer->getHostTable(table);
    // getHostTable fails only on a null buffer, returning -1, which the uint8_t cast turns into
    // 255.
    if (status != 0) {
        return static_cast<uint8_t>(status);
    }
    // Only identifiers of the Linux driver carry a host number; any other kind finds no record.
    LinuxCtrlId* linuxId = dynamic_cast<LinuxCtrlId*>(id);
    if (linuxId == nullptr) {
        return 0;
    }
    for (unsigned i = 0; i < MAX_HOSTS; ++i) {
        const HostRecord& record = table[i];
        // An entry whose bus, device and function are all zero ends the search as the end of the
        // used entries.
        if (record.pciBus == 0 && record.pciDevice == 0 && record.pciFunction == 0) {
            break;
        }
        // The loop does not stop on a match, so the last matching record wins; with no match, out
        // is left unchanged.
        if (record.hostNumber == linuxId->getHostNumber()) {
            out->busNumber = record.pciBus;
            out->deviceNumber = record.pciDevice;
            out->functionNumber = record.pciFunction;
        }
    }
    return 0;
}

LinuxControllerMgmt* LinuxControllerMgmt::instance(int)
{
    static LinuxControllerMgmt management;
    return &management;
}

ArrayList<ControllerId*>* LinuxControllerMgmt::detect()
{
    ArrayList<VoVendorDeviceId*>* supported = vendorDeviceIds();
    if (supported == nullptr) {
        return nullptr;
    }
    LinuxControllerExplorer* explorer = LinuxControllerExplorer::instance();
    if (explorer == nullptr) {
        return nullptr;
    }
    return explorer->explore(supported);
}

int LinuxControllerMgmt::createController(ControllerId* id, Controller** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    // A null identifier gives 0 with *out null, the same answer as a controller no class claims.
    if (id == nullptr) {
        return 0;
    }
    CddpData* data = nullptr;
    const int status = LinuxCddp::instance()->getCddpData(id, &data);
    if (status != 0) {
        return status;
    }
    // The detect data is needed only to choose the type, so it is freed right after.
    uint16_t type = Controller::detectType(data);
    delete data;
    if (type == CONTROLLER_TYPE_NONE) {
        return 0;
    }
    Controller* controller = ControllerFactory::instance()->create(type, id);
    if (controller == nullptr) {
        return -1;
    }
    controller->addDataProvider(LinuxZprDataProvider::instance());
    *out = controller;
    return 0;
}
