// Reads arbitrary bytes as a MY3D file through its loader on a driver whose textures keep
// their pixels, and checks every buffer it gives.
#include "engine/loaders/CMY3DMeshFileLoader.h"
#include "fuzz/MapFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::SoftwareScene& scene = kvfuzz::softwareScene();
	static scene::CMY3DMeshFileLoader* loader = new (EMH_DEFAULT) scene::CMY3DMeshFileLoader(scene.smgr, scene.fileSystem);
	kvfuzz::loadMap(*loader, data, size, "fuzz.my3d", 65535);
	return 0;
}
