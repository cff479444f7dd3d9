// What a pickup shows in the real HUD movie (written by the SWF writer, played by the SWF player)
// when a character walks into it.
#include "game/objects/Character.h"
#include "game/objects/PickableObject.h"
#include "game/text/StringMgr.h"
#include "swf/playback/sprite_instance.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/MenuFixture.h"
#include "tools/writers/LevelDataWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ruv::core::vector3df;

namespace
{

//! A character with one weapon slot for ammunition of type 3 and a full frag reserve.
struct Inventory : ZoneServices
{
	Inventory() { ZoneServices::Register(this); }
	~Inventory() override { ZoneServices::Register(nullptr); }
	int GetWeaponSlotCount(Character&) override { return 1; }
	int GetWeaponAmmoType(Character&, int) override { return 3; }
	bool IsIdWeaponUnlocked(Character&, int) override { return true; }
	bool IsFullOfGrenade(Character&, int kind) override { return kind == 0; }
};

kvtest::SwfMenuLabel label(const char* name, int frames)
{
	kvtest::SwfMenuLabel l;
	l.name = name;
	l.frames = frames;
	return l;
}

kvtest::SwfMenuClip hudClip(const char* name, std::vector<kvtest::SwfMenuLabel> labels, const char* text = nullptr)
{
	kvtest::SwfMenuClip c;
	c.name = name;
	c.labels = std::move(labels);
	if (text)
		c.texts = {kvtest::menuText(text, 10, 10)};
	return c;
}

class PickupHud : public kvtest::MenuFixture
{
protected:
	void SetUp() override
	{
		MenuFixture::SetUp();
		kvtest::SwfMenuMovie m;
		m.clips = {hudClip("mc_ammo", {label("ammo", 1), label("shell", 1), label("rocket", 1), label("bullet", 1)}),
			hudClip("AMMO", {label("idle", 1), label("show", 3)}, "text_ammo"),
			hudClip("FRAG", {label("idle", 1), label("show", 3)}, "text_frag"),
			hudClip("FLASH", {label("idle", 1), label("show", 3)}, "text_flash")};
		kvtest::ResourceTableWriter table;
		table.add("data/text_en_lang");
		kvtest::LanguageFileWriter language;
		language.table("Hud");
		for (int i = 0; i < 5; ++i)
			language.string("s" + std::to_string(i), kvtest::LanguageFileWriter::text8(i == 4 ? "FULL" : "x"));
		write("data/text_en_lang", language.build());
		start(m, table);
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		frames(1);
	}

	vqswf::sprite_instance* sprite(const char* name) { return static_cast<vqswf::sprite_instance*>(clip(name)); }
};

TEST_F(PickupHud, ShowsWhatTheCharacterGained)
{
	Inventory inventory;
	kvtest::ObjectLevel level;
	kvtest::TriggerZoneRecord zone;
	zone.filters = {"player"};
	kvtest::PickupRecord items;
	// 25 rounds it can take, frags it is full of, 30 rounds of a type no weapon of it takes
	items.kinds = {3, 5, 0};
	items.amounts = {25, 2, 30};
	kvtest::LevelObjectRecord o = kvtest::objectrecords::pickup("ammo_box", 0, 0, 0, zone, items);
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, o.record);
	bytes += o.tailBytes;
	PickableObject* box = static_cast<PickableObject*>(level.loadBytes(bytes));
	ASSERT_NE(box, nullptr);
	GameObject* player = level.add("player", GameObject::TYPE_CHARACTER);
	box->Initialize();
	for (const char* c : {"mc_ammo", "AMMO", "FRAG", "FLASH"})
		ASSERT_NE(sprite(c), nullptr) << c;
	const int flashFrame = sprite("FLASH")->get_current_frame();
	box->Update(33);
	EXPECT_EQ(box->GetNumObjectsInZone(), 1);
	EXPECT_EQ(sprite("mc_ammo")->get_current_frame(), kvtest::labelFrame(sprite("mc_ammo"), "bullet"));
	EXPECT_STREQ(DudodeZU::GetText(clip("text_ammo")), "+25");
	EXPECT_EQ(sprite("AMMO")->get_current_frame(), kvtest::labelFrame(sprite("AMMO"), "show"));
	EXPECT_STREQ(DudodeZU::GetText(clip("text_frag")), "FULL") << "a full reserve shows the localized text";
	EXPECT_EQ(sprite("FRAG")->get_current_frame(), kvtest::labelFrame(sprite("FRAG"), "show"));
	EXPECT_EQ(sprite("FLASH")->get_current_frame(), flashFrame) << "no flash item";
	(void)player;
}

} // namespace
