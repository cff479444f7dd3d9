#include "engine/device/IDeviceApplication.h"

namespace ruv
{

namespace
{
IDeviceApplication* g_application = nullptr;
} // namespace

IDeviceApplication* getDeviceApplication() { return g_application; }

void setDeviceApplication(IDeviceApplication* application) { g_application = application; }

} // namespace ruv
