// Reads arbitrary bytes as a level and its common shader script: the bytes before the
// first "\n--shader--\n" are the ".bsp", the rest scripts/common.shader, served from
// memory. Every buffer of meshes 0 and 1 keeps its indices inside its 65,535 vertices
// in whole triangles; the entities are read, and a shader node is made and drawn for
// every buffer of mesh 1.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/loaders/IQ3LevelMesh.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/SMaterial.h"
#include "fuzz/MeshFuzzCommon.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace ruv;

namespace
{

const char kMarker[] = "\n--shader--\n";

//! Serves the script text as scripts/common.shader and nothing else.
class CScriptFileSystem : public io::CFileSystem
{
public:
	explicit CScriptFileSystem(std::string script) : Script(std::move(script)) { Script.push_back('\0'); }
	io::IReadFile* createAndOpenFile(const c8* filename) override
	{
		if (!existFile(filename))
			return nullptr;
		return new (EMH_DEFAULT) io::CMemoryReadFile(&Script[0], (long)Script.size() - 1, filename, false);
	}
	using io::CFileSystem::existFile;
	bool existFile(const c8* filename) const override
	{
		return filename && std::strcmp(filename, "scripts/common.shader") == 0;
	}

private:
	std::string Script;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	const std::string input((const char*)data, size);
	const size_t marker = input.find(kMarker);
	const std::string bsp = input.substr(0, marker);
	const std::string script = marker == std::string::npos ? std::string() : input.substr(marker + sizeof(kMarker) - 1);

	CScriptFileSystem* fs = new (EMH_DEFAULT) CScriptFileSystem(script);
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	scene::CBSPMeshFileLoader loader(smgr, fs);

	// an exact-size copy, so that a read past the level is seen
	uint8_t* bytes = new uint8_t[bsp.size() ? bsp.size() : 1];
	std::memcpy(bytes, bsp.data(), bsp.size());
	io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile(bytes, (long)bsp.size(), "maps/fuzz.bsp", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();

	if (mesh)
	{
		scene::IQ3LevelMesh* level = static_cast<scene::IQ3LevelMesh*>(mesh);
		kvfuzz::checkMesh(level->getMesh(0), 65535, true);
		kvfuzz::checkMesh(level->getMesh(1), 65535, true);
		core::array<scene::quake3::SShader>& entities = level->getEntityList();
		for (u32 i = 0; i < entities.size(); ++i)
			(void)entities[i].getGroup(1).get("origin");
		scene::IMesh* shaded = level->getMesh(1);
		for (u32 i = 0; shaded && i < shaded->getMeshBufferCount(); ++i)
		{
			scene::IMeshBuffer* buffer = shaded->getMeshBuffer(i);
			const scene::quake3::SShader* shader =
				level->getShader((u32)(s32)buffer->getMaterial().getMaterialTypeParam2());
			scene::ISceneNode* node = smgr->addQuake3SceneNode(buffer, shader);
			if (!node)
				continue;
			for (u32 t : {0u, 1500u, 0xFFFFFFFFu})
			{
				node->OnAnimate(t);
				node->render(nullptr);
			}
			node->remove();
		}
		mesh->drop();
	}
	smgr->drop();
	driver->drop();
	fs->drop();
	delete[] bytes;
	return 0;
}
