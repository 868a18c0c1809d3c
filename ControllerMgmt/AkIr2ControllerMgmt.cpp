/*
 * Presents the controllers of the library behind ArraykitIr2Dp as ordinary controllers through
 * three singletons. AkIr2ControllerMgmt::detect calls the explorer, which sends the
 * list-controllers command through the bridge and wraps each returned 32-bit id in an AkIr2CtrlId.
 * createController then asks AkIr2Cddp for detect data and runs AkIr2Controller::detect on it.
 * When a type comes back, it creates the controller and attaches the bridge as its data provider.
 * Without the bridge every step answers failure or null.
 */
#include "ControllerMgmt/AkIr2ControllerMgmt.h"

#include <cstdio>
#include <cstring>

#include "DataProvider/ArraykitIr2Dp.h"
#include "DataProvider/ControllerId.h"
#include "Output/VoMessage.h"
#include "PavUtil/Memory.h"

AkIr2Cddp* AkIr2Cddp::instance()
{
    static AkIr2Cddp cddp;
    return &cddp;
}

int AkIr2Cddp::getCddpData(ControllerId* id, CddpData** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    if (id == nullptr || ArraykitIr2Dp::instance() == nullptr) {
        return -1;
    }
    *out = new (noThrowNew) CddpData(0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}

uint8_t AkIr2Cddp::getPciLocation(ControllerId*, ControllerPciInfo*) { return 0; }

AkIr2ControllerExplorer* AkIr2ControllerExplorer::instance()
{
    static AkIr2ControllerExplorer explorer;
    return &explorer;
}

ArrayList<ControllerId*>* AkIr2ControllerExplorer::explore(ArrayList<VoVendorDeviceId*>*)
{
    ArraykitIr2Dp* bridge = ArraykitIr2Dp::instance();
    if (bridge == nullptr) {
        return nullptr;
    }
    // The answer holds a 16-bit count in its first two bytes and, from byte 4 on, up to
    // AK_LIB_CONTROLLER_LIST_IDS 32-bit ids.
    uint8_t answer[AK_LIB_CONTROLLER_LIST_SIZE];
    memset(answer, 0, sizeof answer);
    if (bridge->callGeneral(AK_LIB_CMD_CODE_LIST_CONTROLLERS, answer, sizeof answer) != 0) {
        printMessage(MSG_INTERNAL_ERROR);
        return nullptr;
    }
    uint16_t count = 0;
    memcpy(&count, answer, sizeof count);
    if (count == 0) {
        return nullptr;
    }
    // The answer has room for 16 ids; a larger count cannot be believed beyond that.
    if (count > AK_LIB_CONTROLLER_LIST_IDS) {
        count = AK_LIB_CONTROLLER_LIST_IDS;
    }
    uint32_t ids[AK_LIB_CONTROLLER_LIST_IDS];
    memcpy(ids, answer + 4, sizeof ids);
    // The first id is made current before the list is built, so it stays current even when the
    // list cannot be allocated.
    bridge->setCurrentId(ids[0]);

    ArrayList<ControllerId*>* list = new (noThrowNew) ArrayList<ControllerId*>(static_cast<unsigned char>(count));
    if (list == nullptr) {
        return nullptr;
    }
    for (uint16_t i = 0; i < count; ++i) {
        AkIr2CtrlId* id = new (noThrowNew) AkIr2CtrlId(ids[i], CONTROLLER_NUMBER_UNASSIGNED);
        // An id the list refuses is deleted here, and one that could not be allocated is skipped,
        // so the list may hold fewer than count.
        if (id != nullptr && list->add(id) != 0) {
            delete id;
        }
    }
    return list;
}

AkIr2ControllerMgmt* AkIr2ControllerMgmt::instance(int flag)
{
    static AkIr2ControllerMgmt management(flag);
    return &management;
}

ArrayList<ControllerId*>* AkIr2ControllerMgmt::detect()
{
    // A nonzero flag from the first instance call turns detection off.
    if (flag != 0) {
        printf("Error getting akIr2ctrlexpl instance\n");
        return nullptr;
    }
    return AkIr2ControllerExplorer::instance()->explore(vendorDeviceIds());
}

int AkIr2ControllerMgmt::createController(ControllerId* id, Controller** out)
{
    if (out == nullptr) {
        return -1;
    }
    *out = nullptr;
    if (id == nullptr) {
        return 0;
    }
    if (flag != 0) {
        return -1;
    }
    CddpData* data = nullptr;
    const int status = AkIr2Cddp::instance()->getCddpData(id, &data);
    if (status != 0) {
        return status;
    }
    // The detect data is deleted before the type is checked; CONTROLLER_TYPE_NONE gives 0 with out
    // still null.
    uint16_t type = AkIr2Controller::detect(data);
    delete data;
    if (type == CONTROLLER_TYPE_NONE) {
        return 0;
    }
    Controller* controller = AkIr2Controller::create(id);
    if (controller == nullptr) {
        return -1;
    }
    controller->addDataProvider(ArraykitIr2Dp::instance());
    *out = controller;
    return 0;
}
