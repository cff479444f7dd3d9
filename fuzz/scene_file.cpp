// Loads a scene file from arbitrary bytes (the reader takes 8-, 16- and 32-bit text)
// into a manager over the null driver with the default factories, draws a few frames,
// saves the tree and loads what was saved into a second manager. Each manager's mesh
// cache holds a skinned strip ("strip.skinned") and a two-frame mesh ("two.frames"),
// so that animated mesh nodes can name meshes that play. Aborts when a
// loaded tree breaks what reading promises: its nesting cap, and no culling value
// or light type outside their lists.
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/video/CNullDriver.h"
#include "tests/engine/support/SkinnedMeshBuilder.h"

#include <cstdint>
#include <cstdlib>

using namespace ruv;

namespace
{

void check(scene::ISceneNode* node, u32 depth)
{
	if (depth > 256)
		std::abort();
	switch (node->getAutomaticCulling())
	{
	case scene::EAC_OFF:
	case scene::EAC_BOX:
	case scene::EAC_FRUSTUM_BOX:
	case scene::EAC_FRUSTUM_SPHERE:
	case scene::EAC_FRUSTUM_3_PLANES:
		break;
	default:
		std::abort();
	}
	if (node->getType() == scene::ESNT_LIGHT)
	{
		const s32 type = static_cast<scene::ILightSceneNode*>(node)->getLightData().Type;
		if (type < video::ELT_POINT || type > video::ELT_AMBIENT)
			std::abort();
	}
	for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		check(*it, depth + 1);
}

//! Two frames of one square, the second moved along x.
scene::SAnimatedMesh* twoFrames()
{
	scene::SAnimatedMesh* a = new (EMH_DEFAULT) scene::SAnimatedMesh();
	for (int f = 0; f < 2; ++f)
	{
		scene::SMesh* m = new (EMH_DEFAULT) scene::SMesh();
		scene::SMeshBuffer* b = new (EMH_DEFAULT) scene::SMeshBuffer();
		for (int i = 0; i < 4; ++i)
			b->Vertices.push_back(video::S3DVertex((f32)(f + (i & 1)), (f32)(i >> 1), 0, 0, 1, 0,
				video::SColor(255, 255, 0, 0), 0, 0));
		for (u16 i : {0, 1, 3, 0, 3, 2})
			b->Indices.push_back(i);
		b->recalculateBoundingBox();
		m->addMeshBuffer(b);
		b->drop();
		m->recalculateBoundingBox();
		a->addMesh(m);
		m->drop();
	}
	a->recalculateBoundingBox();
	return a;
}

scene::CSceneManager* load(io::IFileSystem* fs, video::IVideoDriver* driver, const void* data, u32 size)
{
	scene::CSceneManager* smgr = new (EMH_DEFAULT) scene::CSceneManager(driver, fs, nullptr);
	scene::CSkinnedMesh* strip = kvtest::buildSkinnedMesh(kvtest::skinnedStrip());
	strip->finalize();
	smgr->getMeshCache()->addMesh("strip.skinned", strip);
	strip->drop();
	scene::SAnimatedMesh* two = twoFrames();
	smgr->getMeshCache()->addMesh("two.frames", two);
	two->drop();
	io::IReadFile* file =
		new (EMH_DEFAULT) io::CMemoryReadFile(const_cast<void*>(data), static_cast<long>(size), "fuzz.scene", false);
	smgr->loadScene(file);
	file->drop();
	check(smgr, 0);
	return smgr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(480, 320));

	scene::CSceneManager* first = load(fs, driver, data, static_cast<u32>(size));
	// frames before and after the nodes' start, and a jump far ahead
	const f32 steps[] = {16.f, -5000.f, 16.f, 1e7f};
	for (f32 step : steps)
	{
		first->update(step);
		first->drawAll();
	}
	io::CMemoryWriteFile* saved = new (EMH_DEFAULT) io::CMemoryWriteFile("saved.scene");
	first->saveScene(saved);
	first->drop();

	scene::CSceneManager* second = load(fs, driver, saved->getData(), saved->getSize());
	second->drop();
	saved->drop();
	driver->drop();
	fs->drop();
	return 0;
}
