#include "engine/device/VezirariDevice.h"

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/os/ILogger.h"
#include "engine/os/os.h"
#include "engine/video/CProcessBufferHeap.h"

namespace ruv
{

namespace
{
const s32 PROCESS_BUFFER_HEAP_SIZE = 262144;
} // namespace

s32 VezirariDevice::ProcessBufferInitCount = 0;

VezirariDevice::VezirariDevice()
{
	// one heap for all devices: the first sizes it
	if (ProcessBufferInitCount == 0)
		setProcessBufferHeapSize(PROCESS_BUFFER_HEAP_SIZE);
	++ProcessBufferInitCount;
}

VezirariDevice::~VezirariDevice()
{
	--ProcessBufferInitCount;
	if (ProcessBufferInitCount == 0 && setProcessBufferHeapSize(0) == 1)
	{
		os::Printer::log("Failed to free process buffer heap due to the following allocated blocks:", ELL_ERROR);
		if (os::Printer::Logger)
			dumpProcessBufferAllocations(os::Printer::Logger, ELL_ERROR);
	}
}

VezirariDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<s32>& windowSize, u32 bits,
	bool fullscreen, bool stencilbuffer, bool vsync, IEventReceiver* receiver)
{
	SVezirariCreationParameters p;
	p.DriverType = driverType;
	p.WindowSize = windowSize;
	p.Bits = static_cast<u8>(bits);
	p.Fullscreen = fullscreen;
	p.Stencilbuffer = stencilbuffer;
	p.Vsync = vsync;
	p.EventReceiver = receiver;
	return createDeviceEx(p);
}

} // namespace ruv
