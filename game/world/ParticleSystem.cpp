#include "game/world/ParticleSystem.h"

#include "engine/core/quaternion.h"
#include "engine/nodes/IParticleEmitter.h"
#include "engine/nodes/IParticleSystemSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "game/world/ParticleSystemManager.h"
#include "game/world/SceneObject.h"

using namespace ruv;

ParticleSystem::ParticleSystem() {}

ParticleSystem::ParticleSystem(const char* fileName, scene::ISceneNode* parent)
{
	LoadParticleSystem(fileName, parent);
}

ParticleSystem::~ParticleSystem()
{
	if (node)
	{
		node->remove();
		node->drop();
	}
}

void ParticleSystem::LoadParticleSystem(const char* fileName, scene::ISceneNode* parent)
{
	if (node)
	{
		node->remove();
		node->drop();
		node = nullptr;
	}
	scene::ISceneManager* smgr = parent && parent->getSceneManager() ? parent->getSceneManager()
																		: SceneObject::GetSceneManager();
	scene::IParticleSystemSceneNode* source =
		ParticleSystemManager::GetParticleSystemManager()->GetTemplate(fileName, smgr);
	scene::IParticleSystemSceneNode* clone =
		source ? dynamic_cast<scene::IParticleSystemSceneNode*>(source->clone()) : nullptr;
	if (!clone)
	{
		alive = false;
		return;
	}
	clone->setPosition(core::vector3df(0, 0, 0));
	if (parent)
		parent->addChild(clone);
	node = clone;
	if (scene::IParticleEmitter* e = node->getEmitter())
	{
		maxPerSecond = (int)e->getMaxParticlesPerSecond();
		minPerSecond = (int)e->getMinParticlesPerSecond();
	}
}

void ParticleSystem::StopEmitter()
{
	if (scene::IParticleEmitter* e = node ? node->getEmitter() : nullptr)
	{
		e->setMinParticlesPerSecond(0);
		e->setMaxParticlesPerSecond(0);
	}
}

void ParticleSystem::RestartEmitter()
{
	if (scene::IParticleEmitter* e = node ? node->getEmitter() : nullptr)
	{
		e->setMaxParticlesPerSecond((u32)maxPerSecond);
		e->setMinParticlesPerSecond((u32)minPerSecond);
	}
}

void ParticleSystem::SetParticlesSec(int min, int max)
{
	minPerSecond = min;
	maxPerSecond = max;
	RestartEmitter();
}

void ParticleSystem::Kill()
{
	StopEmitter();
	alive = false;
}

bool ParticleSystem::IsAlive() const
{
	if (!node)
		return false;
	return alive || node->getNumberOfParticles() != 0;
}

void ParticleSystem::Update(float dt)
{
	elapsed += dt;
	if (timeToLive > 0 && elapsed > timeToLive)
	{
		StopEmitter();
		alive = false;
	}
}

void ParticleSystem::SetPosition(const core::vector3df& p)
{
	if (node)
		node->setPosition(p);
}

void ParticleSystem::SetScale(const core::vector3df& s)
{
	if (node)
		node->setScale(s);
}

void ParticleSystem::SetRotation(const core::vector3df& euler)
{
	if (!node)
		return;
	core::quaternion q(euler.X, euler.Y, euler.Z);
	q.normalize();
	node->setRotation(q);
}

void ParticleSystem::SetDirection(const core::vector3df& d)
{
	if (scene::IParticleEmitter* e = node ? node->getEmitter() : nullptr)
		e->setDirection(d);
}

core::vector3df ParticleSystem::GetDirection() const
{
	scene::IParticleEmitter* e = node ? node->getEmitter() : nullptr;
	return e ? e->getDirection() : core::vector3df(0, 0, 0);
}
