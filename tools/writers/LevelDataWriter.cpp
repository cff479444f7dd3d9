#include "tools/writers/LevelDataWriter.h"

#include "tools/writers/GameDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"

namespace kvtest
{

namespace
{


template <typename T>
void putList(std::string& s, const std::vector<T>& list, bool overridden, int32_t count)
{
	putBEInt(s, overridden ? count : (int32_t)list.size());
	for (const T& v : list)
		putBEInt(s, (int32_t)v);
}

} // namespace

std::string LevelDescriptorWriter::build() const
{
	std::string s;
	for (int32_t v : {ambientA, ambientB, ambientG, ambientR})
		putBEInt(s, v);
	putList(s, failTexts, overrideList == FAIL_TEXTS, countOverride);
	for (int32_t v : {fogA, fogR, fogDensity, fogEnd, fogG, fogLinear, fogB, fogStart, briefingSound,
			 briefingEngagement, briefingTitle, briefingObjectives, briefingSituation, altAmbientMusic, ambientMusic,
			 polygonOffsetFactor, polygonOffsetUnits, skyBoxModel, skyBoxAngle, sunTexture, sunX, sunY, sunZ, flags})
		putBEInt(s, v);
	putList(s, objects, overrideList == OBJECTS, countOverride);
	putList(s, objectPool, overrideList == OBJECT_POOL, countOverride);
	putList(s, models, overrideList == MODELS, countOverride);
	putBEInt(s, lodModel);
	putBEInt(s, lodDistance);
	putList(s, graphicalPool, overrideList == GRAPHICAL_POOL, countOverride);
	putBEInt(s, multiplayer);
	putBEInt(s, objectives);
	putList(s, collisionModels, overrideList == COLLISION_MODELS, countOverride);
	putBEInt(s, reserved);
	putBEInt(s, overrideList == CHECKPOINTS ? countOverride : (int32_t)checkpointNames.size());
	for (const std::string& name : checkpointNames)
	{
		putBEInt(s, (int32_t)name.size());
		s += name;
	}
	return s;
}

uint32_t WalkGridWriter::tile(bool walkable, int height, int connection, int slope, int obstruction)
{
	return (walkable ? 1u : 0u) | ((uint32_t)connection & 15u) << 2 | ((uint32_t)slope & 7u) << 6 |
		((uint32_t)obstruction & 127u) << 9 | ((uint32_t)(uint16_t)(int16_t)height) << 16;
}

WalkGridWriter WalkGridWriter::open(int width, int height, int tileSize, int originX, int originZ)
{
	WalkGridWriter g;
	g.width = width;
	g.height = height;
	g.tileSize = tileSize;
	g.originX = originX;
	g.originZ = originZ;
	g.tiles.assign((size_t)width * (size_t)height, tile(true));
	return g;
}

std::string WalkGridWriter::build() const
{
	std::string s;
	for (int32_t v : {0, width, height, tileSize, originX, originY, originZ})
		putBEInt(s, v);
	for (uint32_t t : tiles)
		putBE32(s, t);
	return s;
}


LevelObjectWriter& LevelObjectWriter::add(int32_t type, const std::string& name, int32_t x, int32_t y, int32_t z,
	int32_t flags)
{
	Object o;
	o.record.type = type;
	o.record.name = name;
	o.record.flags = flags;
	o.record.position[0] = x;
	o.record.position[1] = y;
	o.record.position[2] = z;
	objects.push_back(o);
	return *this;
}

LevelObjectWriter& LevelObjectWriter::character(const std::string& name, int32_t faction, int32_t x, int32_t y,
	int32_t z, bool player, int32_t flags)
{
	add(6, name, x, y, z, flags);
	objects.back().character.factionMask = faction;
	// the player is the character with first-person arms
	if (player)
		objects.back().character.armsMetatype = PlayerArmsMetatype;
	return *this;
}

LevelObjectWriter& LevelObjectWriter::add(const Object& object)
{
	objects.push_back(object);
	return *this;
}

std::string LevelObjectWriter::build() const
{
	std::string s;
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)objects.size());
	for (const Object& o : objects)
		putSizedRecord(s, o);
	return s;
}

std::string objectRecord(const LevelObjectRecord& o)
{
	std::string s;
	ObjectRecordWriter::basic(s, o.record);
	if (o.record.type == 6)
		ObjectRecordWriter::character(s, o.character);
	for (int32_t v : o.tail)
		putBEInt(s, v);
	s += o.tailBytes;
	return s;
}

void putSizedRecord(std::string& s, const LevelObjectRecord& o)
{
	const std::string record = objectRecord(o);
	putBEInt(s, o.sizeOverride != -1 ? o.sizeOverride : (int32_t)record.size());
	s += record;
}

MetatypeTableWriter::Entry::Entry(const std::string& name, int32_t type)
{
	record.type = type;
	record.name = name;
}

MetatypeTableWriter MetatypeTableWriter::numbered(int count, const std::vector<std::pair<int, int32_t>>& types)
{
	MetatypeTableWriter w;
	for (int i = 0; i < count; ++i)
	{
		int32_t type = 0;
		for (const auto& t : types)
			if (t.first == i)
				type = t.second;
		w.entries.push_back(Entry("mt" + std::to_string(i), type));
	}
	return w;
}

std::string MetatypeTableWriter::build() const
{
	std::string s;
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)entries.size());
	for (const Entry& e : entries)
		putSizedRecord(s, e);
	return s;
}

std::string chapterList(const std::vector<int32_t>& worlds, int32_t countOverride)
{
	std::string s;
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)worlds.size());
	for (int32_t w : worlds)
		putBEInt(s, w);
	return s;
}

} // namespace kvtest
