// Builds the particle systems and force nodes of an asset file from arbitrary
// bytes and runs them at 0, 33 and 5,000 ms, back to 100 ms and at a huge time,
// drawing each frame through a null driver that reads every index and vertex
// element drawn; force nodes then read attributes made from the input's tail.
#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "fuzz/AssetFuzzCommon.h"

#include <cstring>

using namespace ruv;

namespace
{

// Every force node below node reads attributes made from the bytes.
void feedForces(scene::ISceneNode* node, const uint8_t* data, size_t size)
{
	for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
	{
		if (particle_system::CForceSceneNode* force = dynamic_cast<particle_system::CForceSceneNode*>(*it))
		{
			io::CAttributes* attributes = new (EMH_DEFAULT) io::CAttributes(nullptr);
			const c8* const names[] = {"strength", "decay", "type", "turbulence", "frequency", "scale", "bounce",
				"variation", "chaos", "friction", "inheritVelocity", "width", "length"};
			for (size_t k = 0; k < sizeof(names) / sizeof(names[0]); ++k)
			{
				u32 bits = 0;
				if (size >= 4 * (k + 1))
					std::memcpy(&bits, data + size - 4 * (k + 1), 4);
				if (k == 2)
					attributes->addInt(names[k], static_cast<s32>(bits));
				else
				{
					f32 v;
					std::memcpy(&v, &bits, 4);
					attributes->addFloat(names[k], v);
				}
			}
			force->deserializeAttributes(attributes);
			attributes->drop();
		}
		feedForces(*it, data, size);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::AssetServices services;
	{
		const collada::CColladaDatabase db = services.load(data, size, "fuzz_particles.bdae");
		scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
		if (root)
		{
			scene::CSceneManager* smgr =
				new (EMH_DEFAULT) scene::CSceneManager(services.Driver, services.FileSystem, nullptr);
			smgr->getRootSceneNode()->addChild(root);
			smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
			const u32 times[] = {0, 33, 5000, 100, 0xFFFFFF00u};
			for (int pass = 0; pass < 2; ++pass)
			{
				for (u32 t : times)
				{
					root->OnAnimate(t);
					smgr->drawAll();
				}
				feedForces(root, data, size);
			}
			root->drop();
			smgr->drop();
		}
	}
	return 0;
}
