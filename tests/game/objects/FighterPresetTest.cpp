// The content pack's fighting character: its record and state data read back through the
// object manager into a character with the seven states in their order; the states' names as
// read, and what the machine keeps of them.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/CharacterWeaponState.h"
#include "game/objects/GameObjectState.h"
#include "game/objects/GameObjectManager.h"
#include "game/state/StateAutomat.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/GameContent.h"
#include "tools/writers/LevelFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

namespace lf = kvtest::levelfiles;

class FighterPreset : public kvtest::GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		kvtest::ResourceTableWriter table;
		table.add("data/states/fighter.bin");
		write("data/states/fighter.bin", lf::fighterStates().build());
		startTable(table);
	}
	void TearDown() override
	{
		Level.reset();
		GameContent::TearDown();
	}
	std::unique_ptr<kvtest::ObjectLevel> Level{new kvtest::ObjectLevel()};
};

TEST_F(FighterPreset, RecordReadsWholeAndWearsTheSevenStates)
{
	lf::FighterKit kit;
	kit.states = 0;
	const kvtest::LevelObjectRecord r = lf::fightingCharacter("enemy", 2, 10, 0, 20, kit);
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, r.record);
	kvtest::ObjectRecordWriter::character(bytes, r.character);
	// a second record behind it reads only when the first was read to its end
	kvtest::BasicObjectRecord next;
	next.name = "after";
	kvtest::ObjectRecordWriter::basic(bytes, next);
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	GameObject* o = Level->objects().LoadGameObject(in, nullptr);
	ASSERT_NE(o, nullptr);
	Level->objects().Add(o);
	ASSERT_EQ(o->GetType(), GameObject::TYPE_CHARACTER);
	GameObject* after = Level->objects().LoadGameObject(in, nullptr);
	ASSERT_NE(after, nullptr);
	Level->objects().Add(after);
	EXPECT_STREQ(after->GetName(), "after");

	Character* c = static_cast<Character*>(o);
	EXPECT_EQ(c->Faction, 2);
	ASSERT_NE(c->Automat, nullptr);
	ASSERT_EQ(c->Automat->GetStateCount(), lf::FighterStateCount);
	const struct
	{
		int index, type;
		const char* name;
	} expected[] = {{lf::FighterIdle, 13, "idle"}, {lf::FighterAlert, 13, "alert"}, {lf::FighterShoot, 21, "shoot"},
		{lf::FighterReload, 21, "reload"}, {lf::FighterThrow, 20, "throw"}, {lf::FighterFlinch, 20, "flinch"},
		{lf::FighterDie, 20, "die"}};
	for (const auto& e : expected)
	{
		const StateAutomat::State* s = c->Automat->GetState(e.index);
		ASSERT_NE(s, nullptr) << e.name;
		EXPECT_EQ(s->Record->type, e.type) << e.name;
	}
}

// A state's own name lives only while its record is read: the machine releases it once the data
// is loaded. The animation names stay, and every state but the dying one leaves for it at no health.
TEST_F(FighterPreset, StatesAreReadWithTheirNamesAndKeepTheirAnimations)
{
	const std::string bytes = lf::fighterStates().build();
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), const_cast<char*>(&bytes[0]));
	DataStream in(stream, DataStream::ENDIAN_BIG);
	ASSERT_EQ(in.ReadInt(), lf::FighterStateCount);
	GameObject reader(GameObject::TYPE_OBJECT, nullptr);
	const char* names[lf::FighterStateCount] = {"idle", "alert", "shoot", "reload", "throw", "flinch", "die"};
	for (const char* name : names)
	{
		auto* r = static_cast<Structs::GameObjectState*>(reader.SA_CreateStateData(in.Peek4(), in));
		ASSERT_NE(r, nullptr) << name;
		ASSERT_NE(r->name, nullptr) << name;
		EXPECT_STREQ(r->name, name);
		EXPECT_STREQ(r->animNames, name);
		EXPECT_EQ(std::string(r->crouchAnimNames), std::string(name) + "_crouch");
		if (r->type == 21)
		{
			auto* w = static_cast<Structs::CharacterWeaponState*>(r);
			EXPECT_STREQ(w->weaponAnimNames, name);
			CustomFree(w->weaponAnimNames);
		}
		r->FreeObjectPart();
		r->FreeParts();
		CustomFree(r);
	}
	EXPECT_EQ(in.Remaining(), 0) << "every record read to its end";

	lf::FighterKit kit;
	kit.states = 0;
	const kvtest::LevelObjectRecord record = lf::fightingCharacter("enemy", 2, 0, 0, 0, kit);
	std::string object;
	kvtest::ObjectRecordWriter::basic(object, record.record);
	kvtest::ObjectRecordWriter::character(object, record.character);
	GameObject* o = Level->loadBytes(object);
	ASSERT_NE(o, nullptr);
	Character* c = static_cast<Character*>(o);
	ASSERT_NE(c->Automat, nullptr);
	for (int i = 0; i < lf::FighterStateCount; ++i)
	{
		const auto* r = static_cast<const Structs::GameObjectState*>(c->Automat->GetState(i)->Record);
		EXPECT_EQ(r->name, nullptr) << "released once read";
		EXPECT_STREQ(r->animNames, names[i]);
		if (i == lf::FighterDie)
			EXPECT_EQ(r->transitionCount, 0);
		else
		{
			ASSERT_EQ(r->transitionCount, 1) << names[i];
			EXPECT_EQ(r->tokens[0][r->tokenCounts[0] - 1], lf::FighterDie) << names[i];
		}
	}
}

} // namespace
