#ifndef GAME_WORLD_WORLD_H_INCLUDED
#define GAME_WORLD_WORLD_H_INCLUDED

class Character;

//! The running level, as far as the application shell looks at it.
class World
{
public:
	explicit World(int worldId);
	virtual ~World();

	//! The level has an active camera.
	bool IsStarted() const { return Started; }
	//! Started, and the HUD is past its start-up phases.
	bool IsReallyStarted() const { return ReallyStarted; }
	void Start() { Started = true; }
	//! One world update.
	void Update(int dt);
	void StartAmbientMusic();
	//! Places what follows the final camera (arms, weapon in hand, objective pointer); the scene
	//! manager calls it once the camera is final, before it registers the rooms.
	virtual void PrepareRenderForCameraDependentObjects() {}

	int WorldId;
	bool Started;
	bool ReallyStarted;
	//! updates since the world was made
	unsigned FrameCounter;
	bool AmbientMusicStarted;
	//! the player's character; null when none
	Character* Player;
};

#endif
