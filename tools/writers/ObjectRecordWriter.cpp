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

void putInts(std::string& s, const std::vector<int32_t>& list, int32_t countOverride = -1)
{
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)list.size());
	for (int32_t v : list)
		putBEInt(s, v);
}

void putTexts(std::string& s, const std::vector<std::string>& list, int32_t countOverride)
{
	putBEInt(s, countOverride != -1 ? countOverride : (int32_t)list.size());
	for (const std::string& t : list)
		putBEText(s, t);
}

} // namespace

void ObjectRecordWriter::triggerZone(std::string& s, const TriggerZoneRecord& r)
{
	putInts(s, r.storedAmmo);
	putInts(s, r.buttons, r.buttonCountOverride);
	putTexts(s, r.filters, r.filterCountOverride);
	putBEText(s, r.markerFilter);
	for (int32_t v : {r.turretFlag, r.unused6, r.facing, r.propagate, r.triggerId, r.triggerBack, r.allInside})
		putBEInt(s, v);
	putTexts(s, r.targets, r.targetCountOverride);
}

void ObjectRecordWriter::pickup(std::string& s, const TriggerZoneRecord& zone, const PickupRecord& r)
{
	triggerZone(s, zone);
	putBEInt(s, r.value);
	putInts(s, r.kinds);
	putInts(s, r.amounts);
	putBEInt(s, r.halfWidth);
}

void ObjectRecordWriter::spawnPoint(std::string& s, const SpawnPointRecord& r)
{
	putBEText(s, r.group);
	for (int32_t v : {r.maxConcurrent, r.maxAlive, r.totalLimit, r.threshold, r.weight, r.delayMax, r.delayMin})
		putBEInt(s, v);
	putInts(s, r.metatypes);
	putBEInt(s, r.waitForEmpty);
}

void ObjectRecordWriter::weapon(std::string& s, const WeaponPartRecord& r)
{
	putInts(s, r.accuracy);
	putInts(s, r.modifiers);
	putInts(s, r.thresholds);
	for (int32_t v : {r.ownerValueG, r.ammoType, r.giftType})
		putBEInt(s, v);
	putBEText(s, r.holderName);
	for (int32_t v : {r.autoAim, r.traceLength, r.traceWidth, 0, 0})
		putBEInt(s, v);
	putInts(s, r.damage);
	for (int32_t v : {r.ownerValueE, r.ownerValueD, r.headHitPercent, r.headHitRange, r.headHitRangeSight, r.impactCycle,
			 r.ironSightBonus})
		putBEInt(s, v);
	// stored in the order crouched, crouched through the sight, standing, standing through the sight
	for (int k : {0, 2, 1, 3})
		putInts(s, r.stance[k]);
	for (int32_t v : {r.playerDamage, r.falloffStart, r.falloffEnd, r.pellets, r.magazine, r.shootRange, r.recoilX,
			 r.recoilY, r.ownerValueF, 0, r.rateOfFire, r.movementPenaltyPercent, r.traceCycle, r.headHitFlag,
			 r.weaponId})
		putBEInt(s, v);
	putBEText(s, r.animSuffix);
}

void ObjectRecordWriter::turretLimits(std::string& s, const std::vector<int32_t>& down, const std::vector<int32_t>& yaw,
	const std::vector<int32_t>& up)
{
	putInts(s, down);
	putInts(s, yaw);
	putInts(s, up);
}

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
	// a free camera stands outside the rooms: it is updated and synchronised with the unroomed
	// objects wherever the player is
	o.record.flags = 0x40;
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

// ---- weapons, turrets, grenades and rockets

LevelObjectRecord weapon(const std::string& name, int32_t modelId, const WeaponPartRecord& part)
{
	LevelObjectRecord o = placed(9, name, 0, 0, 0);
	o.record.modelId = o.record.altModelId = modelId;
	o.record.flags = 0x3;
	ObjectRecordWriter::weapon(o.tailBytes, part);
	return o;
}

LevelObjectRecord turret(const std::string& name, int32_t modelId, const WeaponPartRecord& part,
	const std::vector<int32_t>& down, const std::vector<int32_t>& yaw, const std::vector<int32_t>& up, int32_t x,
	int32_t y, int32_t z)
{
	LevelObjectRecord o = placed(10, name, x, y, z);
	o.record.modelId = o.record.altModelId = modelId;
	o.record.flags = 0x3;
	ObjectRecordWriter::weapon(o.tailBytes, part);
	ObjectRecordWriter::turretLimits(o.tailBytes, down, yaw, up);
	return o;
}

LevelObjectRecord grenade(const std::string& name, int32_t size, int32_t explodeMs, int32_t gravity,
	int32_t restSpeed, int32_t type)
{
	LevelObjectRecord o = placed(type, name, 0, 0, 0);
	// pooled: visible, activated by its thrower
	o.record.flags = 0x2;
	o.tail = {size, explodeMs, gravity, restSpeed};
	return o;
}

LevelObjectRecord rocket(const std::string& name, int32_t modelId, int32_t speed)
{
	LevelObjectRecord o = placed(14, name, 0, 0, 0);
	o.record.modelId = modelId;
	o.record.flags = 0x2;
	o.tail = {speed};
	return o;
}

// ---- zones, pickups and spawn points

LevelObjectRecord triggerZone(const std::string& name, int32_t x, int32_t y, int32_t z, const TriggerZoneRecord& zone,
	int32_t width, int32_t depth, int32_t height, int32_t flags)
{
	LevelObjectRecord o = placed(2, name, x, y, z);
	o.record.param1 = width;
	o.record.param2 = depth;
	o.record.param3 = height;
	o.record.flags = flags;
	ObjectRecordWriter::triggerZone(o.tailBytes, zone);
	return o;
}

LevelObjectRecord pickup(const std::string& name, int32_t x, int32_t y, int32_t z, const TriggerZoneRecord& zone,
	const PickupRecord& pickup, int32_t flags)
{
	LevelObjectRecord o = placed(16, name, x, y, z);
	o.record.flags = flags;
	ObjectRecordWriter::pickup(o.tailBytes, zone, pickup);
	return o;
}

LevelObjectRecord spawnPoint(const std::string& name, int32_t x, int32_t y, int32_t z, const SpawnPointRecord& point,
	int32_t flags)
{
	LevelObjectRecord o = placed(4, name, x, y, z);
	o.record.flags = flags;
	ObjectRecordWriter::spawnPoint(o.tailBytes, point);
	return o;
}

LevelObjectRecord spawnGroup(const std::string& name, int32_t maxConcurrent)
{
	LevelObjectRecord o = placed(5, name, 0, 0, 0);
	o.tail = {maxConcurrent};
	return o;
}

LevelObjectRecord spawnPointMP(const std::string& name, int32_t x, int32_t y, int32_t z, int32_t value)
{
	LevelObjectRecord o = placed(15, name, x, y, z);
	o.tail = {value};
	return o;
}

LevelObjectRecord coverZone(const std::string& name, int32_t x, int32_t y, int32_t z, int32_t factionMask,
	int32_t needsActivation, int32_t scaleX, int32_t scaleY, int32_t scaleZ, int32_t heading)
{
	LevelObjectRecord o = placed(3, name, x, y, z);
	o.record.flags = 0x1;
	// the record stores the scale as x, z, y
	o.record.scale[0] = scaleX;
	o.record.scale[1] = scaleZ;
	o.record.scale[2] = scaleY;
	o.record.rotation[1] = heading;
	o.tail = {factionMask, needsActivation, 0};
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

// ---- first-person arms

LevelObjectRecord arms(const std::string& name, int32_t modelId, const std::string& attachDummy)
{
	LevelObjectRecord o = placed(7, name, 0, 0, 0);
	o.record.modelId = modelId;
	o.record.flags = 0x1 | 0x2;
	o.record.attachDummyName = attachDummy;
	return o;
}

} // namespace objectrecords
} // namespace kvtest
