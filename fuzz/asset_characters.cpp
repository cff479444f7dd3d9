// Builds the scene of an asset file from arbitrary bytes and runs frames at
// several times with the joint nodes moved and skinning switched, through a
// null driver that hands out process buffers and reads every vertex drawn.
// Every category of every modular node gets module indices -1 to count + 1
// and the file's module names, then attributes made from the input's tail;
// every controller of the file is also built and prepared on its own. The
// root then goes first, while the nodes below it are still held and run on
// their own for two more frames.
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/xml/CAttributes.h"
#include "fuzz/AssetFuzzCommon.h"

#include <string>
#include <vector>

using namespace ruv;

namespace
{

const u32 MAX_PER_LIST = 8;

void collect(scene::ISceneNode* n, std::vector<scene::ISceneNode*>& joints,
	std::vector<collada::CSkinnedMeshSceneNode*>& skins)
{
	const c8* scope = n->getScopeID();
	if (scope && *scope)
		joints.push_back(n);
	if (collada::CSkinnedMeshSceneNode* s = dynamic_cast<collada::CSkinnedMeshSceneNode*>(n))
		skins.push_back(s);
	for (auto it = n->getChildren().begin(); it != n->getChildren().end(); ++it)
		collect(*it, joints, skins);
}

void selectEverything(collada::CModularSkinnedMeshSceneNode* node, const uint8_t* tail, size_t tailSize)
{
	const s32 categories = node->getCategoryCount();
	std::vector<std::string> names;
	for (s32 c = 0; c < categories && c < static_cast<s32>(MAX_PER_LIST); ++c)
	{
		const s32 n = node->getCategoryModuleCount(c);
		for (s32 m = -1; m <= n + 1; ++m)
		{
			if (m >= static_cast<s32>(MAX_PER_LIST) && m < n)
				continue;
			node->setCategoryModule(c, m);
			const c8* name = node->getModuleName(c, m);
			if (name && names.size() < MAX_PER_LIST)
				names.push_back(name);
		}
	}
	for (s32 c = 0; c < categories && c < static_cast<s32>(MAX_PER_LIST); ++c)
		for (const std::string& name : names)
			node->setCategoryModule(node->getCategoryName(c), name.c_str());

	io::CAttributes* in = new (EMH_DEFAULT) io::CAttributes();
	const c8* const literals[] = {"not used (-1)", "", nullptr};
	for (s32 c = 0; c < categories && static_cast<size_t>(c) < tailSize; ++c)
	{
		const c8* category = node->getCategoryName(c);
		const u8 pick = tail[c];
		if (!category || pick % 4 == 0)
			continue;
		const c8* literal = pick % 4 == 1 ? literals[0] : pick % 4 == 2 ? literals[1] : nullptr;
		if (!literal)
			literal = names.empty() ? "" : names[pick % names.size()].c_str();
		in->addEnum(category, literal, literals);
	}
	node->deserializeAttributes(in);
	io::CAttributes* out = new (EMH_DEFAULT) io::CAttributes();
	node->serializeAttributes(out);
	node->deserializeAttributes(out);
	out->drop();
	in->drop();
}

void prepareAlone(const collada::CColladaDatabase& db, video::IVideoDriver* driver)
{
	const collada::SLibrary* controllers = db.getRoot() ? &db.getRoot()->Controllers : nullptr;
	for (u32 i = 0; controllers && i < controllers->Count && i < MAX_PER_LIST; ++i)
	{
		IColladaMesh* mesh = db.constructController(static_cast<s32>(i), nullptr);
		if (!mesh)
			continue;
		mesh->onAnimate(16);
		mesh->getBoundingBox();
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			mesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver, b);
			if (!mesh->isPrepared() && (mesh->onPrepareBufferForRendering(EPBS_RENDERING, driver, b) & 4))
			{
				driver->drawMeshBuffer(mesh->getMeshBuffer(b));
				mesh->releaseProcessBuffer(driver, b);
			}
		}
		mesh->drop();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	kvfuzz::AssetServices services;
	services.Driver->ProcessBuffers = true;
	{
		const collada::CColladaDatabase db = services.load(data, size, "fuzz_characters.bdae");
		scene::ISceneNode* root = db.getResFile() ? db.constructScene(false) : nullptr;
		if (root)
		{
			scene::CSceneManager* smgr =
				new (EMH_DEFAULT) scene::CSceneManager(services.Driver, services.FileSystem, nullptr);
			smgr->getRootSceneNode()->addChild(root);
			smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
			std::vector<scene::ISceneNode*> joints;
			std::vector<collada::CSkinnedMeshSceneNode*> skins;
			collect(root, joints, skins);
			const size_t tail = size < 16 ? size : 16;
			for (collada::CSkinnedMeshSceneNode* s : skins)
				if (collada::CModularSkinnedMeshSceneNode* m = dynamic_cast<collada::CModularSkinnedMeshSceneNode*>(s))
					selectEverything(m, data + size - tail, tail);
			for (int frame = 0; frame < 4; ++frame)
			{
				for (size_t j = 0; j < joints.size(); ++j)
					joints[j]->setPosition(core::vector3df(0.5f * frame, -0.25f * static_cast<f32>(j), 0));
				for (collada::CSkinnedMeshSceneNode* s : skins)
					s->setIsSkinningEnabled(frame != 2);
				smgr->update(static_cast<f32>(16 * frame * frame));
				smgr->drawAll();
			}
			std::vector<scene::ISceneNode*> held;
			kvfuzz::grabDescendants(root, held);
			root->remove();
			root->drop();
			for (u32 t : {100u, 5000u})
				for (scene::ISceneNode* n : held)
				{
					n->OnAnimate(t);
					if (collada::CSkinnedMeshSceneNode* s = dynamic_cast<collada::CSkinnedMeshSceneNode*>(n))
					{
						if (collada::CModularSkinnedMeshSceneNode* m = dynamic_cast<collada::CModularSkinnedMeshSceneNode*>(n))
							m->setCategoryModule(0, 0);
						s->render(reinterpret_cast<void*>(static_cast<uintptr_t>(1)));
					}
				}
			for (scene::ISceneNode* n : held)
				n->drop();
			smgr->drop();
		}
		if (db.getResFile())
			prepareAlone(db, services.Driver);
	}
	return 0;
}
