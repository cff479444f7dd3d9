// Loads an asset file from arbitrary bytes twice, in place over a writable copy
// and by copying, builds its scene with its animator, looks every record up by
// id, walks the default values of every channel type, and unloads it. Aborts
// when a refused file stays cached.
#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CNullDriver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ruv;
using namespace ruv::collada;

namespace
{

void exercise(const CColladaDatabase& db)
{
	if (!db.getResFile())
		return;
	if (scene::ISceneNode* node = db.constructScene(true))
		node->drop();
	const SCollada* root = db.getRoot();
	const CResImage& img = db.image();
	for (u32 i = 0; i < root->Materials.Count && i < 64; ++i)
	{
		u32 mask = 0xFF;
		db.find(img.text(db.getMaterial(static_cast<s32>(i))->ID), mask);
		if (CMaterial* m = db.constructMaterial(static_cast<s32>(i), nullptr))
			m->drop();
	}
	for (u32 i = 0; i < root->Images.Count && i < 64; ++i)
		if (CImage* image = db.constructImage(static_cast<s32>(i)))
			image->drop();
	for (u32 i = 0; i < root->Controllers.Count && i < 64; ++i)
	{
		u32 mask = 0x40;
		db.find(img.text(db.getController(static_cast<s32>(i))->ID), mask);
	}
	for (u32 i = 0; i < root->Animations.Count && i < 64; ++i)
	{
		const SAnimation* a = db.getAnimation(static_cast<s32>(i));
		void* value = nullptr;
		db.getDefaultValue(a, &value);
		db.getBlendableAnimation(a);
		u32 mask = 0xFF;
		db.find(img.text(a->ID), mask);
		if (animation_track::CAnimationTrack* t = db.constructAnimation(static_cast<s32>(i)))
			t->drop();
	}
	for (u32 i = 0; i < root->VisualScenes.Count && i < 16; ++i)
	{
		const SVisualScene* vs = db.getVisualScene(static_cast<s32>(i));
		const SNode* nodes = img.array<SNode>(vs->Nodes, vs->NodeCount);
		for (u32 k = 0; nodes && k < vs->NodeCount && k < 64; ++k)
		{
			const c8* id = img.text(nodes[k].ID);
			db.getNode(id);
			for (u32 type = 0; type < 262; type += (type < 64 ? 1 : 193))
			{
				void* value = nullptr;
				db.getDefaultValue(id, type, &value, 0);
			}
		}
	}
	for (u32 i = 0; i < root->Effects.Count && i < 16; ++i)
		for (u32 type : {21u, 26u, 47u, 52u, 257u})
		{
			void* value = nullptr;
			db.getDefaultValue(img.text(db.getEffect(static_cast<s32>(i))->ID), type, &value, 0);
		}
	for (u32 i = 0; i < root->Controllers.Count && i < 16; ++i)
	{
		void* value = nullptr;
		db.getDefaultValue(img.text(db.getController(static_cast<s32>(i))->ID), 14, &value, 1);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(16, 16));
	CResFileManager* cache = new (EMH_DEFAULT) CResFileManager(nullptr);
	cache->setServices(fs, driver);

	// in place over a writable, aligned block, then by copying
	std::vector<uint32_t> block(size / 4 + 1);
	std::memcpy(block.data(), data, size);
	for (bool keep : {true, false})
	{
		io::IReadFile* file =
			io::createMemoryReadFile(block.data(), static_cast<long>(size), keep ? "fuzz_in_place.bdae" : "fuzz_copy.bdae", false);
		{
			const CColladaDatabase db(file, keep, &CColladaDatabase::DefaultFactory);
			exercise(db);
			if (!db.getResFile() && cache->getFileCount() != 0)
				std::abort();
			if (CSceneNodeAnimator* a = db.constructAnimator())
				a->drop();
		}
		file->drop();
		cache->unloadAll();
	}
	if (cache->getFileCount() != 0)
		std::abort();
	cache->drop();
	driver->drop();
	fs->drop();
	return 0;
}
