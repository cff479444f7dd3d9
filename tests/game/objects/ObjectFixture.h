#ifndef KV_TESTS_GAME_OBJECTS_OBJECTFIXTURE_H_INCLUDED
#define KV_TESTS_GAME_OBJECTS_OBJECTFIXTURE_H_INCLUDED

// A level without scene or floors whose object manager holds objects made from written records.

#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <string>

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

	WorldDescriptor None;
	World Level{None, -1};
};

} // namespace kvtest

#endif
