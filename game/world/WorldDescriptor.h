#ifndef GAME_WORLD_WORLDDESCRIPTOR_H_INCLUDED
#define GAME_WORLD_WORLDDESCRIPTOR_H_INCLUDED

class DataStream;

namespace Structs
{

//! A level's descriptor record: what the level loads and how it looks. Lists are a count and
//! an array from the game allocator (null for 0); the pair lists count integers, two a pair.
struct WorldDescriptor
{
	int ambientA, ambientB, ambientG, ambientR;
	int failTextCount;
	int* failTexts;
	int fogA, fogR, fogDensity, fogEnd, fogG, fogLinear, fogB, fogStart;
	int briefingSound, briefingEngagement, briefingTitle, briefingObjectives, briefingSituation;
	int altAmbientMusic, ambientMusic;
	int polygonOffsetFactor, polygonOffsetUnits;
	int skyBoxModel, skyBoxAngle;
	int sunTexture, sunX, sunY, sunZ;
	int flags;
	int objectCount;
	int* objects;
	int objectPoolCount;
	int* objectPool;
	int modelCount;
	int* models;
	int lodModel, lodDistance;
	int graphicalPoolCount;
	int* graphicalPool;
	int multiplayer;
	int objectives;
	int collisionModelCount;
	int* collisionModels;
	int reserved;
	int checkpointCount;
	char** checkpointNames;

	//! Reads the record; false (logged, every list freed) when a count is below 0 or asks for
	//! more entries than the bytes left can hold.
	bool Read(DataStream& stream);
	//! Frees every list and name and zeroes the counts.
	void FreeLists();
};

} // namespace Structs

//! The descriptor of one level, read from its resource.
class WorldDescriptor : public Structs::WorldDescriptor
{
public:
	//! An empty descriptor (every list null, not valid).
	WorldDescriptor();
	explicit WorldDescriptor(int resourceId);
	~WorldDescriptor();
	WorldDescriptor(const WorldDescriptor&) = delete;
	WorldDescriptor& operator=(const WorldDescriptor&) = delete;

	//! The record was read whole; a level is built only from a valid descriptor.
	bool IsValid() const { return Valid; }

	bool Valid;
};

#endif
