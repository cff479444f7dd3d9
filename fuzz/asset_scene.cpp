// Builds the scene of an asset file from arbitrary bytes with the default
// factory and runs three frames (animate, register, draw every queued entry)
// through a null driver that reads every index and vertex element drawn; then
// resets the transforms and computes the scene's bounds.
#include "engine/collada/CRootSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "fuzz/AssetFuzzCommon.h"

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::AssetServices services;
	{
		const collada::CColladaDatabase db = services.load(data, size, "fuzz_scene.bdae");
		scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
		if (root)
		{
			scene::CSceneManager* smgr =
				new (EMH_DEFAULT) scene::CSceneManager(services.Driver, services.FileSystem, nullptr);
			smgr->getRootSceneNode()->addChild(root);
			smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
			for (int frame = 0; frame < 3; ++frame)
			{
				smgr->update(16);
				smgr->drawAll();
			}
			root->resetTransform(true);
			if (collada::CSceneNode* asset = dynamic_cast<collada::CSceneNode*>(root))
			{
				core::aabbox3df box;
				asset->computeBoundingBox(box);
			}
			root->drop();
			smgr->drop();
		}
	}
	return 0;
}
