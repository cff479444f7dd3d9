#include "tools/writers/ObjectRecordWriter.h"

#include "tools/writers/GameDataWriter.h"

#include <cmath>

namespace kvtest
{

namespace
{


void putFixed(std::string& s, const std::vector<float>& list, int32_t countOverride)
{
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)list.size());
	for (float v : list)
		putBEInt(s, (int32_t)std::lround(v * 65536.0));
}

} // namespace

void ObjectRecordWriter::basic(std::string& s, const BasicObjectRecord& r)
{
	putBEInt(s, r.type);
	putBEText(s, r.name);
	putFixed(s, r.lodDistancesA, r.lodCountAOverride);
	putBEInt(s, r.altModelId);
	putBEText(s, r.animPrefix);
	putBEText(s, r.attachDummyName);
	putBEInt(s, r.stateDataCountOverride != -1 ? r.stateDataCountOverride : (int32_t)r.stateData.size());
	for (int32_t id : r.stateData)
		putBEInt(s, id);
	putBEText(s, r.animList);
	putBEInt(s, r.damage);
	putBEInt(s, r.flags);
	putBEText(s, r.followObjectName);
	putFixed(s, r.lodDistancesB, r.lodCountBOverride);
	putBEInt(s, r.loopTargetList);
	putBEInt(s, r.param3);
	putBEInt(s, r.param2);
	putBEInt(s, r.param1);
	putBEInt(s, r.modelId);
	putBEText(s, r.motionNodeName);
	putBEInt(s, 0);
	for (int32_t v : r.position)
		putBEInt(s, v);
	for (int32_t v : r.rotation)
		putBEInt(s, v);
	for (int32_t v : r.scale)
		putBEInt(s, v);
	putBEInt(s, 0);
	putBEText(s, r.initialTargetName);
	putBEInt(s, r.markerKind);
}

void ObjectRecordWriter::character(std::string& s, const CharacterRecord& r)
{
	auto list = [&](const std::vector<int32_t>& l) {
		putBEInt(s, (int32_t)l.size());
		for (int32_t v : l)
			putBEInt(s, v);
	};
	putBEInt(s, r.aimPrecision);
	putBEInt(s, r.textureVariant);
	list(r.ammo);
	putBEInt(s, r.armsMetatype);
	putBEInt(s, r.ownAttackRange);
	putBEInt(s, r.autoLockMinDistance);
	putBEInt(s, r.autoLockZoneScale);
	putBEInt(s, r.behaviourFlags);
	putBEText(s, r.displayName);
	putBEInt(s, r.closeShootDistance);
	list(r.sounds);
	putBEInt(s, r.factionMask);
	putBEInt(s, r.flashGrenades);
	putBEInt(s, r.flinchResistance);
	list(r.gifts);
	putBEInt(s, r.grenades);
	putBEInt(s, r.health);
	list(r.healthByDifficulty);
	putBEInt(s, r.regenerationDelay);
	putBEInt(s, r.regenerationRate);
	list(r.maxAmmo);
	putBEInt(s, r.maxFlashGrenades);
	putBEInt(s, r.maxGrenades);
	putBEInt(s, r.roomActivationDepth);
	list(r.variations);
	putBEInt(s, r.fieldOfView);
	putBEInt(s, r.visionDistance);
	putBEInt(s, r.autoShootChance);
	putBEInt(s, r.availableWeaponCount);
	putBEInt(s, r.coverAdjacencyDepth);
	putBEInt(s, r.showHealthBar);
	putBEInt(s, r.propMetatype);
	putBEInt(s, r.mountedWeaponMetatype);
	list(r.weapons);
}

namespace objectrecords
{

namespace
{

LevelObjectRecord placed(int32_t type, const std::string& name, int32_t x, int32_t y, int32_t z)
{
	LevelObjectRecord o;
	o.record.type = type;
	o.record.name = name;
	o.record.position[0] = x;
	o.record.position[1] = y;
	o.record.position[2] = z;
	return o;
}

} // namespace

// ---- game cameras and effect objects

LevelObjectRecord camera(const std::string& name, int32_t modelId, int32_t x, int32_t y, int32_t z, int32_t value)
{
	LevelObjectRecord o = placed(1, name, x, y, z);
	o.record.modelId = modelId;
	o.tail = {value};
	return o;
}

LevelObjectRecord effect(const std::string& name, int32_t particleResource, int32_t timeToLive, int32_t x, int32_t y,
	int32_t z, int32_t flags)
{
	LevelObjectRecord o = placed(8, name, x, y, z);
	o.record.flags = flags;
	o.tail = {particleResource, timeToLive};
	return o;
}

// ---- characters

LevelObjectRecord fighter(const std::string& name, int32_t faction, int32_t x, int32_t y, int32_t z,
	const std::vector<int32_t>& weapons, int32_t propMetatype, int32_t mountedMetatype, int32_t armsMetatype)
{
	LevelObjectRecord o = placed(6, name, x, y, z);
	o.record.flags = 0x1 | 0x2 | 0x8000 | 0x10000 | 0x400000;
	CharacterRecord& c = o.character;
	c.factionMask = faction;
	c.healthByDifficulty = {80, 100, 120, 150};
	c.behaviourFlags = 8;
	c.ammo = {60, 16, 2, 0};
	c.maxAmmo = {180, 32, 4, 0};
	c.grenades = 2;
	c.maxGrenades = 4;
	c.flashGrenades = 1;
	c.maxFlashGrenades = 2;
	c.regenerationDelay = 3000;
	c.regenerationRate = 10;
	c.weapons = weapons;
	c.propMetatype = propMetatype;
	c.mountedWeaponMetatype = mountedMetatype;
	c.armsMetatype = armsMetatype;
	c.displayName = name;
	return o;
}

} // namespace objectrecords
} // namespace kvtest
