// The level's object data and metatype table read from written records, whole, cut and with
// counts past their data; objects created, listed and freed after their notice.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct Manager
{
	bool load(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		return Objects.Load(in);
	}
	void metatypes(std::string bytes)
	{
		BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), bytes.empty() ? nullptr : &bytes[0]);
		DataStream in(stream, DataStream::ENDIAN_BIG);
		Objects.LoadMetatypes(in);
	}
	int count() const
	{
		return Objects.Size();
	}
	WorldDescriptor None;
	World Level{None, -1};
	GameObjectManager Objects{Level};
};

TEST(GameObjectManager, ReadsObjectsAndTheirCharacterFields)
{
	kvtest::LevelObjectWriter w;
	w.add(0, "door", 10, 20, 30, 0x200).character("hero", 3, 1, 2, 3, true);
	Manager m;
	ASSERT_TRUE(m.load(w.build()));
	ASSERT_EQ(m.count(), 2);
	GameObject* door = m.Objects.GetHead();
	EXPECT_STREQ(door->GetName(), "door");
	EXPECT_EQ(door->Flags, 0x200u | GameObject::FLAG_CHECKPOINT_RESTORED | GameObject::FLAG_KEPT)
		<< "an object without owner is kept and restored at checkpoints";
	EXPECT_EQ(door->GetPosition(), ruv::core::vector3df(10, 20, 30));
	ASSERT_EQ(door->Next->GetType(), GameObject::TYPE_CHARACTER);
	Character* hero = static_cast<Character*>(door->Next);
	EXPECT_EQ(hero->Faction, 3);
	EXPECT_TRUE(hero->IsMainCharacter());
	EXPECT_EQ(m.Objects.GetGameObjectByName("hero"), hero);
}

TEST(GameObjectManager, DamagedDataStopsTheRead)
{
	kvtest::LevelObjectWriter w;
	w.add(0, "a", 0, 0, 0).add(0, "b", 0, 0, 0).character("c", 1, 0, 0, 0);
	const std::string whole = w.build();
	for (int32_t count : {-2, 0x7FFFFFFF, 100000})
	{
		kvtest::LevelObjectWriter big = w;
		big.countOverride = count;
		Manager m;
		EXPECT_FALSE(m.load(big.build())) << count;
		EXPECT_LE(m.count(), 3) << count;
	}
	// a name whose length runs past the data
	std::string longName = whole;
	longName[8] = 0x7F;
	Manager named;
	EXPECT_FALSE(named.load(longName));
	EXPECT_EQ(named.count(), 0);
	// cut anywhere: what is read is kept, nothing is read past the end
	for (size_t n = 0; n < whole.size(); n += 7)
	{
		Manager m;
		m.load(whole.substr(0, n));
		EXPECT_LE(m.count(), 3);
	}
}

TEST(GameObjectManager, MetatypesGiveTheClassOfSpawnedObjects)
{
	Manager m;
	kvtest::MetatypeTableWriter t = kvtest::MetatypeTableWriter::numbered(4, {{2, GameObject::TYPE_CHARACTER}});
	t.entries[3].first = "crate";
	m.metatypes(t.build());
	EXPECT_EQ(m.Objects.GetMetatypeFromName("crate_big"), 3) << "the part before the first _";
	EXPECT_EQ(m.Objects.GetMetatypeFromName("nothing"), -1);
	GameObject* c = m.Objects.SpawnGameObject(2, nullptr);
	EXPECT_EQ(c->GetType(), GameObject::TYPE_CHARACTER);
	EXPECT_EQ(m.Objects.SpawnGameObject(99, nullptr)->GetType(), GameObject::TYPE_OBJECT);
	// a deleted object leaves the list before the others hear of it
	GameObject* other = m.Objects.SpawnGameObject(0, c);
	c->RequestDelete();
	m.Objects.DeleteRequestedObjects();
	EXPECT_EQ(m.count(), 2);
	EXPECT_EQ(other->GetOwner(), nullptr) << "the owner's notice cleared the link";
	// tables that cannot be read leave no metatype
	for (const std::string& bytes : {std::string("\x7f\xff\xff\xff", 4), std::string("\xff\xff\xff\xfe", 4),
			 t.build().substr(0, 9)})
	{
		Manager damaged;
		damaged.metatypes(bytes);
		EXPECT_EQ(damaged.Objects.GetMetatypeFromName("mt0"), -1);
	}
}

} // namespace
