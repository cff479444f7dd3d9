// The content pack's fighting character: its record and state data read back through the
// object manager into a character with the seven states in their order.
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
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

} // namespace
