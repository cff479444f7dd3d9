#include "game/world/ParticleSystemManager.h"

#include "engine/nodes/IParticleSystemSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "game/world/ParticleSystem.h"

using namespace ruv;

ParticleSystemManager* ParticleSystemManager::s_instance = nullptr;

ParticleSystemManager* ParticleSystemManager::GetParticleSystemManager()
{
	if (!s_instance)
		s_instance = new ParticleSystemManager();
	return s_instance;
}

void ParticleSystemManager::Destroy()
{
	delete s_instance;
	s_instance = nullptr;
}

ParticleSystemManager::~ParticleSystemManager()
{
	Clear();
	for (auto& entry : templates)
		if (entry.second)
			entry.second->drop();
}

ParticleSystem* ParticleSystemManager::CreateParticleSytem(const char* fileName, scene::ISceneNode* parent)
{
	ParticleSystem* p = new (EMH_DEFAULT) ParticleSystem(fileName, parent);
	systems.push_back(p);
	return p;
}

void ParticleSystemManager::Update(float dt)
{
	for (u32 i = 0; i < systems.size();)
	{
		ParticleSystem* p = systems[i];
		p->Update(dt);
		if (p->IsAlive())
		{
			++i;
			continue;
		}
		systems.erase(i);
		p->drop();
	}
}

void ParticleSystemManager::Clear()
{
	while (systems.size())
	{
		ParticleSystem* p = systems[0];
		systems.erase(0);
		p->drop();
	}
}

namespace
{

scene::ISceneNode* findParticleSystem(scene::ISceneNode* node)
{
	if (node->getType() == scene::ESNT_PARTICLE_SYSTEM)
		return node;
	const core::list<scene::ISceneNode*>& children = node->getChildren();
	for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		if (scene::ISceneNode* found = findParticleSystem(*it))
			return found;
	return nullptr;
}

} // namespace

scene::IParticleSystemSceneNode* ParticleSystemManager::GetTemplate(const char* fileName, scene::ISceneManager* smgr)
{
	if (!fileName || !smgr)
		return nullptr;
	std::map<std::string, scene::IParticleSystemSceneNode*>::iterator it = templates.find(fileName);
	if (it != templates.end())
		return it->second;
	// one template per file: an effect is always a copy of its own file's node
	scene::ISceneNode* top = smgr->getRootSceneNode();
	core::array<scene::ISceneNode*> before;
	for (core::list<scene::ISceneNode*>::ConstIterator c = top->getChildren().begin(); c != top->getChildren().end(); ++c)
		before.push_back(*c);
	scene::IParticleSystemSceneNode* found = nullptr;
	if (smgr->loadScene(fileName))
	{
		core::array<scene::ISceneNode*> added;
		for (core::list<scene::ISceneNode*>::ConstIterator c = top->getChildren().begin(); c != top->getChildren().end();
			 ++c)
			if (before.linear_search(*c) < 0)
				added.push_back(*c);
		for (u32 i = 0; i < added.size() && !found; ++i)
			found = dynamic_cast<scene::IParticleSystemSceneNode*>(findParticleSystem(added[i]));
		if (found)
			found->grab();
		for (u32 i = 0; i < added.size(); ++i)
			added[i]->remove();
	}
	templates[fileName] = found;
	return found;
}
