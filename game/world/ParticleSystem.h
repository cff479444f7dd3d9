#ifndef GAME_WORLD_PARTICLESYSTEM_H_INCLUDED
#define GAME_WORLD_PARTICLESYSTEM_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/vector3d.h"

namespace ruv
{
namespace scene
{
class ISceneNode;
class IParticleSystemSceneNode;
} // namespace scene
} // namespace ruv

//! One running particle effect: a particle-system node cloned from the template
//! of its scene file, hung under a parent. It ends when killed or when its time
//! to live runs out, once its last particle has died.
class ParticleSystem : public ruv::IReferenceCounted
{
public:
	ParticleSystem();
	ParticleSystem(const char* fileName, ruv::scene::ISceneNode* parent);
	~ParticleSystem() override;

	void LoadParticleSystem(const char* fileName, ruv::scene::ISceneNode* parent);
	void StopEmitter();
	void RestartEmitter();
	void SetParticlesSec(int min, int max);
	void Kill();
	bool IsAlive() const;
	void SetTimeToLive(float ms) { timeToLive = ms; }
	void Update(float dt);
	void SetPosition(const ruv::core::vector3df& p);
	void SetScale(const ruv::core::vector3df& s);
	//! Angles in radians about x, y and z.
	void SetRotation(const ruv::core::vector3df& euler);
	void SetDirection(const ruv::core::vector3df& d);
	ruv::core::vector3df GetDirection() const;

	ruv::scene::IParticleSystemSceneNode* GetNode() const { return node; }
	float GetElapsed() const { return elapsed; }

private:
	int maxPerSecond = 0;
	int minPerSecond = 0;
	bool alive = true;
	ruv::scene::IParticleSystemSceneNode* node = nullptr;
	float timeToLive = -1.0f;
	float elapsed = 0.0f;
};

#endif
