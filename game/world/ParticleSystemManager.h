#ifndef GAME_WORLD_PARTICLESYSTEMMANAGER_H_INCLUDED
#define GAME_WORLD_PARTICLESYSTEMMANAGER_H_INCLUDED

#include "engine/core/ruvArray.h"

#include <map>
#include <string>

namespace ruv
{
namespace scene
{
class ISceneManager;
class ISceneNode;
class IParticleSystemSceneNode;
} // namespace scene
} // namespace ruv

class ParticleSystem;

//! The pool of running particle effects, advanced once per frame; it removes
//! the effects that have ended.
class ParticleSystemManager
{
public:
	static ParticleSystemManager* GetParticleSystemManager();
	static void Destroy();
	//! Whether the singleton exists (without making it).
	static bool Exists() { return s_instance != nullptr; }

	//! The pool holds the effect's creation reference and drops it once the effect
	//! is dead and empty: a caller that keeps the pointer past that takes its own
	//! reference (grab) and drops it when done.
	ParticleSystem* CreateParticleSytem(const char* fileName, ruv::scene::ISceneNode* parent);
	//! dt in milliseconds.
	void Update(float dt);
	void Clear();
	ruv::u32 GetCount() const { return systems.size(); }

	//! The particle-system node of a scene file, read once and kept out of the
	//! scene; null when the file holds none.
	ruv::scene::IParticleSystemSceneNode* GetTemplate(const char* fileName, ruv::scene::ISceneManager* smgr);

	virtual ~ParticleSystemManager();

private:
	static ParticleSystemManager* s_instance;

	ruv::core::array<ParticleSystem*> systems;
	std::map<std::string, ruv::scene::IParticleSystemSceneNode*> templates;
};

#endif
