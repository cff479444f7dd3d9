// Builds the scene of an asset file from arbitrary bytes with the default
// factory and runs three frames (animate, register, draw every queued entry)
// through a null driver that reads every index and vertex element drawn; then
// resets the transforms and computes the scene's bounds. Nodes picked by the
// input's last bytes get an animator that, while the scene animates, removes
// its own node, another node, or queues its node for deletion.
#include "engine/collada/CRootSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ISceneNodeAnimator.h"
#include "fuzz/AssetFuzzCommon.h"

using namespace ruv;

namespace
{

//! Removes a node from the scene the first time it runs: the node it animates, or
//! another one, which goes at once when nobody else holds it.
class RemovingAnimator : public scene::ISceneNodeAnimator
{
public:
	explicit RemovingAnimator(scene::ISceneNode* other) : Other(other)
	{
		if (Other)
			Other->grab();
	}
	~RemovingAnimator() override
	{
		if (Other)
			Other->drop();
	}
	void animateNode(scene::ISceneNode* node, u32) override
	{
		if (Done)
			return;
		Done = true;
		if (!Other)
		{
			node->remove();
			return;
		}
		scene::ISceneNode* other = Other;
		Other = nullptr;
		other->remove();
		other->drop();
	}
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }

private:
	scene::ISceneNode* Other;
	bool Done = false;
};

} // namespace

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
			// two bytes per node from the tail: whether it gets a remover, and of what (nodes
			// come parents first)
			std::vector<scene::ISceneNode*> nodes;
			kvfuzz::grabDescendants(root, nodes);
			const size_t pairs = (size < 16 ? size : 16) / 2;
			const uint8_t* pick = data + size - 2 * pairs;
			for (size_t i = 0; i < nodes.size() && pairs; ++i)
			{
				const uint8_t how = pick[2 * (i % pairs)], which = pick[2 * (i % pairs) + 1];
				if (!(how & 1))
					continue;
				// the other node comes later in the walk (a later sibling, a descendant, a later branch):
				// a hold on an earlier one could close a cycle of holds that never goes
				scene::ISceneNode* other = i + 1 < nodes.size() ? nodes[i + 1 + which % (nodes.size() - i - 1)] : nullptr;
				scene::ISceneNodeAnimator* a = (how & 6) == 0 ? smgr->createDeleteAnimator(16)
					: (how & 6) == 2                     ? new (EMH_DEFAULT) RemovingAnimator(nullptr)
														 : new (EMH_DEFAULT) RemovingAnimator(other);
				nodes[i]->addAnimator(a);
				a->drop();
			}
			for (scene::ISceneNode* n : nodes)
				n->drop();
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
