#include "game/world/SceneAnimationSet.h"

#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/os/os.h"
#include "game/graphics/CustomColladaFactory.h"
#include "game/io/FileManager.h"
#include "game/world/CustomSceneNodeAnimatorSnapShot.h"
#include "game/world/SceneObject.h"

#include <cstdio>
#include <cstring>

using namespace ruv;

std::map<std::string, SceneAnimationSet*> SceneAnimationSet::s_animationSets;

namespace
{

void copyName(char (&to)[128], const char* from)
{
	// names from the resource table may be longer than an entry holds
	std::snprintf(to, sizeof(to), "%s", from ? from : "");
}

} // namespace

SceneAnimationSet* SceneAnimationSet::GetAnimationSetFromAnimName(const char* animName)
{
	FileManager* files = FileManager::s_mgr;
	if (!files || !animName)
		return nullptr;
	const int id = files->_GetId(animName);
	if (id == -1)
		return nullptr;
	char folder[256] = {};
	files->_GetDvdFolder(id, folder, sizeof(folder));
	std::map<std::string, SceneAnimationSet*>::iterator it = s_animationSets.find(folder);
	if (it != s_animationSets.end())
		return it->second;
	SceneAnimationSet* set = new SceneAnimationSet(folder);
	s_animationSets[folder] = set;
	return set;
}

void SceneAnimationSet::CompileAnimationSets()
{
	for (auto& entry : s_animationSets)
		entry.second->Compile();
}

void SceneAnimationSet::ClearAnimationSets()
{
	for (auto& entry : s_animationSets)
		delete entry.second;
	s_animationSets.clear();
}

SceneAnimationSet::SceneAnimationSet(const char* folder)
	: animationSet(new (EMH_DEFAULT) collada::CAnimationSet())
{
	Anim self = {};
	self.resourceId = -1;
	copyName(self.name, "self");
	self.firstAnimation = -1;
	self.secondAnimation = -1;
	self.kind = 1;
	self.master = self.slave = -1;
	anims.push_back(self);
	FileManager* files = FileManager::s_mgr;
	if (!files)
		return;
	static const int MaxIds = 512;
	int ids[MaxIds];
	const int n = files->_GetResIdsFromDvdFolder(folder ? folder : "", ids, MaxIds);
	for (int i = 0; i < n && i < MaxIds; ++i)
	{
		const char* name = files->_GetName(ids[i]);
		if (!name || !std::strstr(name, "_bdae"))
			continue;
		Anim a = {};
		a.resourceId = ids[i];
		copyName(a.name, name);
		a.firstAnimation = -1;
		a.secondAnimation = -1;
		a.master = a.slave = -1;
		anims.push_back(a);
	}
}

SceneAnimationSet::~SceneAnimationSet() { animationSet->drop(); }

int SceneAnimationSet::FindAnim(const char* name) const
{
	if (!name)
		return -1;
	for (size_t i = 0; i < anims.size(); ++i)
		if (std::strcmp(anims[i].name, name) == 0)
			return (int)i;
	return -1;
}

void SceneAnimationSet::LoadAnim(int index)
{
	Anim* a = GetAnim(index);
	if (!a || a->kind != 0)
		return;
	a->kind = 1;
	collada::CResFile* file = SceneObject::LoadSharedResFile(a->resourceId);
	// a damaged package: the entry stays loaded without animation, never read again
	if (!file)
	{
		os::Printer::log("Animation file could not be loaded", a->name, ELL_ERROR);
		return;
	}
	collada::CColladaDatabase db(file, &CustomColladaFactory::factory);
	a->firstAnimation = animationSet->addAnimationLibrary(db);
	a->length = (float)animationSet->getAnimationLength(a->firstAnimation);
}

int SceneAnimationSet::FindMixedAnim(int a, int b)
{
	const Anim* first = GetAnim(a);
	const Anim* second = GetAnim(b);
	if (!first || !second)
		return -1;
	char name[128];
	const int n = std::snprintf(name, sizeof(name), "%s+%s", first->name, second->name);
	if (n < 0 || n >= (int)sizeof(name))
	{
		os::Printer::log("Mixed animation name too long", first->name, ELL_ERROR);
		return -1;
	}
	const int found = FindAnim(name);
	if (found != -1)
		return found;
	Anim m = {};
	m.resourceId = -1;
	std::memcpy(m.name, name, sizeof(name));
	m.firstAnimation = first->firstAnimation;
	m.secondAnimation = second->firstAnimation;
	m.kind = 2;
	m.length = first->length;
	m.master = a;
	m.slave = b;
	anims.push_back(m);
	return (int)anims.size() - 1;
}

SceneAnimationSet::Anim* SceneAnimationSet::GetAnim(int index)
{
	return index >= 0 && (size_t)index < anims.size() ? &anims[(size_t)index] : nullptr;
}

const SceneAnimationSet::Anim* SceneAnimationSet::GetAnim(int index) const
{
	return index >= 0 && (size_t)index < anims.size() ? &anims[(size_t)index] : nullptr;
}

const char* SceneAnimationSet::GetAnimName(int index) const
{
	const Anim* a = GetAnim(index);
	return a ? a->name : nullptr;
}

int SceneAnimationSet::GetAnimLength(int index) const
{
	const Anim* a = GetAnim(index);
	return a ? (int)a->length : 0;
}

void SceneAnimationSet::Compile()
{
	if (compiled)
		return;
	animationSet->compile();
	compiled = true;
}

CustomSceneNodeAnimatorSet* SceneAnimationSet::CreateSceneNodeAnimatorSet()
{
	return new (EMH_DEFAULT) CustomSceneNodeAnimatorSet(animationSet);
}

CustomSceneNodeAnimatorSnapShot* SceneAnimationSet::CreateSceneNodeAnimatorSnapShot()
{
	return new (EMH_DEFAULT) CustomSceneNodeAnimatorSnapShot(animationSet);
}

core::array<u8>* SceneAnimationSet::GetBlendingBuffer(int i, collada::CSceneNodeAnimatorBlender* blender)
{
	if (i < 0 || i > 1)
		return nullptr;
	core::array<u8>& buffer = blendingBuffers[i];
	if (buffer.size() == 0 && blender)
	{
		const s32 size = blender->getTargetsSize();
		buffer.set_used(size > 0 ? blender->getChildCount() * (u32)size : 0);
	}
	return &buffer;
}
