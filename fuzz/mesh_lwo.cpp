// Reads arbitrary bytes as a LightWave object through its loader on a driver whose
// textures keep their pixels, and checks every buffer it gives.
#include "engine/loaders/CLWOMeshFileLoader.h"
#include "fuzz/MapFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::SoftwareScene& scene = kvfuzz::softwareScene();
	static scene::CLWOMeshFileLoader* loader = new (EMH_DEFAULT) scene::CLWOMeshFileLoader(scene.smgr, scene.fileSystem);
	// surfaces keep the format's 16-bit cut: a buffer may hold more vertices than that
	kvfuzz::loadMap(*loader, data, size, "fuzz.lwo", 0xFFFFFFFFu);
	return 0;
}
