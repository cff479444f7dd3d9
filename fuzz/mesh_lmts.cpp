// Reads arbitrary bytes as an LMTS file through its loader on a driver whose textures keep
// their pixels, and checks every buffer it gives.
#include "engine/loaders/CLMTSMeshFileLoader.h"
#include "fuzz/MapFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::SoftwareScene& scene = kvfuzz::softwareScene();
	static scene::CLMTSMeshFileLoader* loader =
		new (EMH_DEFAULT) scene::CLMTSMeshFileLoader(scene.fileSystem, scene.driver, scene.smgr->getParameters());
	kvfuzz::loadMap(*loader, data, size, "fuzz.lmts", 65535);
	return 0;
}
