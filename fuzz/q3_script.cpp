// Reads arbitrary bytes as a shader script: the parser through a script-only level,
// then every variable of every group of every shader through the keyword, number,
// wave, blend, depth, culling and texture-list readers.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/loaders/IQ3LevelMesh.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! Serves the script under its own name; texture names exist for every ".tga".
class CScriptFileSystem : public io::CFileSystem
{
public:
	CScriptFileSystem(const uint8_t* data, size_t size) : Script((const char*)data, size) { Script.push_back('\0'); }
	io::IReadFile* createAndOpenFile(const c8* filename) override
	{
		if (!filename || std::strcmp(filename, "fuzz.shader") != 0)
			return nullptr;
		return new (EMH_DEFAULT) io::CMemoryReadFile(&Script[0], (long)Script.size() - 1, filename, false);
	}
	using io::CFileSystem::existFile;
	bool existFile(const c8* filename) const override
	{
		const size_t n = filename ? std::strlen(filename) : 0;
		return n && (std::strcmp(filename, "fuzz.shader") == 0 || (n >= 4 && std::strcmp(filename + n - 4, ".tga") == 0));
	}

private:
	std::string Script;
};

const c8* const kWords[] = {"map", "blendfunc", "rgbgen", "tcmod", "deformvertexes", "cull"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 18))
		return 0;
	CScriptFileSystem* fs = new (EMH_DEFAULT) CScriptFileSystem(data, size);
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, fs, nullptr);
	CBSPMeshFileLoader loader(smgr, fs);

	io::IReadFile* file = new (EMH_DEFAULT) io::CMemoryReadFile((void*)"", 0, "fuzz.shader", false);
	IQ3LevelMesh* level = static_cast<IQ3LevelMesh*>(loader.createMesh(file));
	file->drop();
	if (level)
	{
		for (u32 s = 0; level->getShader(s); ++s)
		{
			const quake3::SShader* shader = level->getShader(s);
			(void)level->getShader(shader->name.c_str(), false);
			for (u32 g = 0; g < shader->getGroupCount(); ++g)
			{
				const quake3::SVarGroup& group = shader->getGroup(g);
				for (const c8* w : kWords)
					(void)group.get(w);
				for (u32 v = 0; v < group.variables.size(); ++v)
				{
					const core::stringc& text = group.variables[v].content;
					u32 pos = 0;
					(void)quake3::isEqual(text, pos, (const c8**)kWords, 6);
					quake3::SModifierFunction f;
					quake3::getModifierFunc(f, text, pos);
					(void)f.evaluate(1.5f);
					pos = 0;
					while (pos < text.size())
					{
						const u32 before = pos;
						(void)quake3::getAsFloat(text, pos);
						if (pos <= before)
							std::abort();
					}
					quake3::SBlendFunc blend;
					quake3::getBlendFunc(text, blend);
					(void)quake3::isDisabled(text);
					(void)quake3::getDepthFunction(text);
					core::array<video::ITexture*> textures;
					pos = 0;
					quake3::getTextures(textures, text, pos, fs, driver);
					if (textures.size() == 0 || pos > text.size())
						std::abort();
				}
			}
		}
		level->drop();
	}
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
