#ifndef GAME_OBJECTS_EFFECTOBJECT_H_INCLUDED
#define GAME_OBJECTS_EFFECTOBJECT_H_INCLUDED

#include "game/objects/GameObject.h"

class ParticleSystem;

//! A level object that starts a particle effect where it stands when activated and lets it
//! die out when deactivated. Its record is the basic one, then the effect file's resource id
//! and the effect's time to live.
class EffectObject : public GameObject
{
public:
	EffectObject(GameObject* owner, World& world);
	explicit EffectObject(World* world = nullptr);
	~EffectObject() override;

	//! The basic record, then the resource id and the time to live.
	bool ReadEffect(DataStream& in, Structs::GameObjectBasic& basic);
	void Initialize() override;
	//! On: a new effect from the file, under the level's always-drawn node, at the object's
	//! place; off: the last effect stops emitting and dies out.
	void Activate(GameObject* by, bool on) override;
	void Update(int dt) override;
	void Synchronize3dObject() override;

	ParticleSystem* GetParticleSystem() const { return System; }

	//! resource id of the effect file, -1 none
	int ParticleResource;
	//! the effect's life in ms, as the particle system counts it
	int TimeToLive;

private:
	//! the effect made at the last activation, with a reference of ours: the pool frees an
	//! ended effect while we may still point at it
	ParticleSystem* System;
};

#endif
