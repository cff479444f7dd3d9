#ifndef KV_TESTS_LEVELDATAWRITER_H_INCLUDED
#define KV_TESTS_LEVELDATAWRITER_H_INCLUDED

// Writers of a level's own records, big endian throughout:
//  - the level descriptor: 32-bit integers in record order, every list as its count
//    then its entries (the pair lists count integers, two a pair), the checkpoint names
//    as a 32-bit byte count then the bytes;
//  - a walk grid ("_pf"): an ignored word, width, height, tile size, origin x, y, z,
//    then width × height tile words, row 0 first.
// Counts are written as given (countOverride) so that damaged records can be made.

#include "tools/writers/ObjectRecordWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct LevelDescriptorWriter
{
	int32_t ambientA = 255, ambientB = 255, ambientG = 255, ambientR = 255;
	std::vector<int32_t> failTexts;
	int32_t fogA = 255, fogR = 0, fogDensity = 0, fogEnd = 3000, fogG = 0, fogLinear = 1, fogB = 0, fogStart = 1000;
	int32_t briefingSound = -1, briefingEngagement = -1, briefingTitle = -1, briefingObjectives = -1,
			briefingSituation = -1;
	int32_t altAmbientMusic = -1, ambientMusic = -1;
	int32_t polygonOffsetFactor = 0, polygonOffsetUnits = 0;
	int32_t skyBoxModel = -1, skyBoxAngle = 0;
	int32_t sunTexture = -1, sunX = 0, sunY = 0, sunZ = 0;
	int32_t flags = 0;
	std::vector<int32_t> objects;
	//! (count, metatype) pairs, flattened
	std::vector<int32_t> objectPool;
	std::vector<int32_t> models;
	int32_t lodModel = -1, lodDistance = 0;
	//! (count, model id) pairs, flattened
	std::vector<int32_t> graphicalPool;
	int32_t multiplayer = 0, objectives = 0;
	std::vector<int32_t> collisionModels;
	int32_t reserved = 0;
	std::vector<std::string> checkpointNames;

	//! Which list's count to write differently, and as what (for damaged records).
	enum List
	{
		NONE,
		FAIL_TEXTS,
		OBJECTS,
		OBJECT_POOL,
		MODELS,
		GRAPHICAL_POOL,
		COLLISION_MODELS,
		CHECKPOINTS
	};
	List overrideList = NONE;
	int32_t countOverride = 0;

	std::string build() const;
};

struct WalkGridWriter
{
	int32_t width = 0, height = 0, tileSize = 16;
	int32_t originX = 0, originY = 0, originZ = 0;
	//! width × height words unless made otherwise on purpose
	std::vector<uint32_t> tiles;

	//! A tile word: walkable bit, connection (0 none, 15 marker, n floor n - 1), slope
	//! (3 bits), obstruction counter (7 bits), height (signed 16 bits above origin y).
	static uint32_t tile(bool walkable, int height = 0, int connection = 0, int slope = 0, int obstruction = 0);

	//! A width × height grid of walkable tiles at height 0.
	static WalkGridWriter open(int width, int height, int tileSize, int originX = 0, int originZ = 0);
	uint32_t& at(int column, int row) { return tiles[(size_t)column + (size_t)row * (size_t)width]; }

	std::string build() const;
};

//! A level's object data: a count, then per object its byte size and its record: the basic
//! record, for a character (type 6) its own part, and the fields of its kind (tail).
struct LevelObjectWriter
{
	using Object = LevelObjectRecord;
	//! the metatype of the first-person arms that the player's record names
	static constexpr int32_t PlayerArmsMetatype = 2301;
	//! Appends an object of a full basic record.
	LevelObjectWriter& add(const BasicObjectRecord& record)
	{
		objects.push_back(Object());
		objects.back().record = record;
		return *this;
	}
	std::vector<Object> objects;
	//! written instead of the number of objects when not -1 (for damaged data)
	int32_t countOverride = -1;

	LevelObjectWriter& add(int32_t type, const std::string& name, int32_t x, int32_t y, int32_t z, int32_t flags = 0);
	LevelObjectWriter& character(const std::string& name, int32_t faction, int32_t x, int32_t y, int32_t z,
		bool player = false, int32_t flags = 0);
	LevelObjectWriter& add(const Object& object);
	std::string build() const;
};

//! The metatype table: a count, then per metatype its byte size and one object record (type -1:
//! an empty entry).
struct MetatypeTableWriter
{
	struct Entry : LevelObjectRecord
	{
		Entry(const LevelObjectRecord& r) : LevelObjectRecord(r) {}
		//! A record of only its basic part.
		Entry(const std::string& name, int32_t type);
	};
	std::vector<Entry> entries;
	//! written instead of the number of entries when not -1 (for damaged tables)
	int32_t countOverride = -1;
	//! Entries 0 to count - 1 named "mt<index>", of type 0 unless listed in types.
	static MetatypeTableWriter numbered(int count, const std::vector<std::pair<int, int32_t>>& types);
	std::string build() const;
};

//! One object record as an object resource or a metatype entry holds it (without its size).
std::string objectRecord(const LevelObjectRecord& record);
//! The record's byte size (sizeOverride when not -1), then the record.
void putSizedRecord(std::string& s, const LevelObjectRecord& record);

//! The campaign's chapter list: a count, then the world resource ids in chapter order (the count
//! written as countOverride when that is not -1).
std::string chapterList(const std::vector<int32_t>& worlds, int32_t countOverride = -1);

} // namespace kvtest

#endif
