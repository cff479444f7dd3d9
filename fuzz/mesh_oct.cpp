// Reads arbitrary bytes as an OCT level on a driver whose textures keep their pixels,
// checks every buffer it gives, then adds the file's lights from several positions.
#include "engine/loaders/COCTLoader.h"
#include "fuzz/MapFuzzCommon.h"

#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::SoftwareScene& scene = kvfuzz::softwareScene();
	scene::COCTLoader loader(scene.smgr, scene.fileSystem);
	kvfuzz::loadMap(loader, data, size, "fuzz.oct", 65535);
	io::IReadFile* file = kvfuzz::inputFile(data, size, "fuzz.oct");
	scene::ISceneNode* lights = scene.smgr->addEmptySceneNode();
	loader.OCTLoadLights(file, lights, 10.f, 1.f, true);
	file->seek(7);
	loader.OCTLoadLights(file, lights, 10.f, 1.f, false);
	lights->remove();
	file->drop();
	return 0;
}
