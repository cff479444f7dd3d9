#ifndef KV_TESTS_GAME_OBJECTS_OBJECTFIXTURE_H_INCLUDED
#define KV_TESTS_GAME_OBJECTS_OBJECTFIXTURE_H_INCLUDED

// A level without scene or floors whose object manager holds objects made from written records.

#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <string>
#include <utility>
#include <vector>

namespace kvtest
{

struct ObjectLevel
{
	ObjectLevel()
	{
		Level.objects = new GameObjectManager(Level);
		Level.objects->AddListener(&Level);
	}
	GameObjectManager& objects() { return *Level.objects; }

	//! An object of the record, loaded and listed; null when the record does not read.
	GameObject* load(const BasicObjectRecord& r, GameObject* owner = nullptr)
	{
		std::string bytes;
		ObjectRecordWriter::basic(bytes, r);
		// a character's record goes on with its own part
		if (r.type == 6)
			ObjectRecordWriter::character(bytes, CharacterRecord());
		return loadBytes(bytes, owner);
	}
	GameObject* loadBytes(std::string& bytes, GameObject* owner = nullptr)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		GameObject* o = objects().LoadGameObject(in, owner);
		if (o)
			objects().Add(o);
		return o;
	}
	//! The level's metatype table from its bytes.
	void metatypes(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		objects().LoadMetatypes(in);
	}
	//! A plain object named so, in play, listed.
	GameObject* add(const std::string& name, int type = 0)
	{
		BasicObjectRecord r;
		r.type = type;
		r.name = name;
		return load(r);
	}
	//! Free grenades (types 11 to 13) and rockets (14) of the given metatypes, n of each, spawned
	//! from records of a metatype table made for them and put out of play.
	void throwables(const std::vector<std::pair<int, int32_t>>& kinds, int n)
	{
		// the table of the kinds asked for last is kept: a fuzz target asks for the same
		// table of thousands of records once an input
		static std::vector<std::pair<int, int32_t>> lastKinds;
		static std::string lastTable;
		if (lastTable.empty() || kinds != lastKinds)
		{
			int count = 0;
			for (const auto& k : kinds)
				count = k.first + 1 > count ? k.first + 1 : count;
			MetatypeTableWriter table = MetatypeTableWriter::numbered(count, kinds);
			for (const auto& k : kinds)
				table.entries[k.first] = k.second == GameObject::TYPE_ROCKET
					? objectrecords::rocket("rocket", -1, 2000)
					: objectrecords::grenade("grenade", 10, 3000, -980, 50, k.second);
			lastTable = table.build();
			lastKinds = kinds;
		}
		metatypes(lastTable);
		for (const auto& k : kinds)
			for (int i = 0; i < n; ++i)
				if (GameObject* o = objects().SpawnGameObject(k.first, nullptr))
					o->Unspawn();
	}

	WorldDescriptor None;
	World Level{None, -1};
};

} // namespace kvtest

#endif
