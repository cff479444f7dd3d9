// Reads arbitrary bytes as the state data of a character (every resource of the table holds them),
// in a level without scene (null driver) with an enemy, a cover zone and a turret zone, then runs
// 200 frames; every fourth frame the character also runs a condition and an instruction whose
// codes and arguments come from the input. Aborts when the character's health stops being
// finite, its action or weapon slot leaves its range, or its visible count its list.
#include "fuzz/GameContentFuzz.h"
#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectRecordWriter.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int Rifle = 100, Pistol = 101, TurretGun = 110;

const std::string& metatypeTable()
{
	static const std::string bytes = [] {
		std::vector<std::pair<int, int32_t>> types = {{Rifle, 9}, {Pistol, 9}, {TurretGun, 10},
			{Character::FragGrenade, 11}, {Character::FlashGrenade, 11}, {30, 14}, {Character::RocketLauncher, 9}};
		kvtest::MetatypeTableWriter table = kvtest::MetatypeTableWriter::numbered(2480, types);
		const kvtest::WeaponPartRecord gun;
		for (const auto& t : types)
		{
			const std::string name = "mt" + std::to_string(t.first);
			switch (t.second)
			{
			case 9: table.entries[t.first] = kvtest::objectrecords::weapon(name, -1, gun); break;
			case 10: table.entries[t.first] = kvtest::objectrecords::turret(name, -1, gun, {}, {}, {}, 0, 0, 0); break;
			case 11: table.entries[t.first] = kvtest::objectrecords::grenade(name, 10, 3000, -980, 50); break;
			default: table.entries[t.first] = kvtest::objectrecords::rocket(name, -1, 2000); break;
			}
		}
		return table.build();
	}();
	return bytes;
}

GameObject* loadRecord(World& level, const kvtest::LevelObjectRecord& r, bool character)
{
	std::string bytes;
	kvtest::ObjectRecordWriter::basic(bytes, r.record);
	if (character)
		kvtest::ObjectRecordWriter::character(bytes, r.character);
	BufferStream stream(BufferStream::MODE_READ, (int)bytes.size(), &bytes[0]);
	DataStream in(stream, DataStream::ENDIAN_BIG);
	GameObject* o = level.objects->LoadGameObject(in, nullptr);
	if (o)
		level.objects->Add(o);
	return o;
}

void check(const Character& c)
{
	if (!std::isfinite(c.GetHealth()) || c.CurrentAction < 0 || c.CurrentAction > Character::ACTION_RELEASE_TURRET)
		std::abort();
	if (c.CurrentWeaponSlot < -1 || c.CurrentWeaponSlot >= (c.WeaponCount > 0 ? c.WeaponCount : 1))
		std::abort();
	if (c.VisibleCount < 0 || c.VisibleCount > Character::MaxPerceived)
		std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 16))
		return 0;
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	for (int i = 0; i < kvfuzz::GameContent::Count; ++i)
		content.write("data/r" + std::to_string(i), data, size);
	GameSettings::GetInstance()->Difficulty = 1;
	GameSettings::GetInstance()->MultiplayerClass = -1;

	WorldDescriptor none;
	World level(none, -1);
	level.objects = new GameObjectManager(level);
	level.objects->AddListener(&level);
	{
		const std::string& table = metatypeTable();
		BufferStream stream(BufferStream::MODE_READ, (int)table.size(), const_cast<char*>(table.data()));
		DataStream in(stream, DataStream::ENDIAN_BIG);
		level.objects->LoadMetatypes(in);
	}
	kvtest::LevelObjectRecord ai = kvtest::objectrecords::fighter("ai", Character::FACTION_BAD, 0, 0, 0, {Rifle, Pistol});
	ai.record.stateData = {0};
	kvtest::LevelObjectRecord enemy =
		kvtest::objectrecords::fighter("enemy", Character::FACTION_GOOD, 0, 0, 300, {Rifle});
	Character* c = static_cast<Character*>(loadRecord(level, ai, true));
	GameObject* other = loadRecord(level, enemy, true);
	kvtest::BasicObjectRecord cover;
	cover.type = GameObject::TYPE_COVER_ZONE;
	cover.name = "cover";
	kvtest::LevelObjectRecord coverRecord;
	coverRecord.record = cover;
	GameObject* zone = loadRecord(level, coverRecord, false);
	GameObject* turret = level.objects->SpawnGameObject(TurretGun, nullptr);
	if (c && c->GetType() == GameObject::TYPE_CHARACTER)
	{
		level.objects->InitializeGameObjects();
		c->SetTarget(other);
		c->EnemyTarget = other;
		c->SecondTarget = other;
		c->TurretZoneInUse = zone;
		if (zone)
			zone->SetTarget(turret);
		for (int frame = 0; frame < 200; ++frame)
		{
			level.time += 30;
			c->Update(30);
			if (size >= 4 && frame % 4 == 0)
			{
				const size_t at = (size_t)frame % (size - 3);
				const int code = data[at] | (data[at + 1] & 1) << 8;
				const int arg = (int8_t)data[at + 2] * (data[at + 3] & 0x80 ? 97 : 1);
				if (c->Automat && c->Automat->GetCurrentState())
					c->SA_CheckCondition(*c->Automat->GetCurrentState(), code);
				c->ProcessScriptInstruction(code, arg);
			}
			level.objects->UpdateGameObjects(0);
			check(*c);
		}
	}
	return 0;
}
