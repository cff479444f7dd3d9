#ifndef GAME_WORLD_PARTICLESYSTEMMANAGER_H_INCLUDED
#define GAME_WORLD_PARTICLESYSTEMMANAGER_H_INCLUDED

//! The game's particle effects: a singleton made on first use.
class ParticleSystemManager
{
public:
	static ParticleSystemManager* GetParticleSystemManager();
	static void Destroy();
	//! Whether the singleton exists (without making it).
	static bool Exists() { return s_instance != nullptr; }

	//! Advances every running effect by dt milliseconds.
	void Update(float dt);

	//! the time advanced so far
	float Elapsed = 0;

private:
	static ParticleSystemManager* s_instance;
};

#endif
