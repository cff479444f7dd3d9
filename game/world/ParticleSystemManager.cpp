#include "game/world/ParticleSystemManager.h"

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

void ParticleSystemManager::Update(float dt) { Elapsed += dt; }
