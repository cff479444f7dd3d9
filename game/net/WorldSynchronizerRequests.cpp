// Hits, respawns and throws routed through the host: the requests game objects make and the
// decoders of the messages they become.
#include "game/net/WorldSynchronizer.h"

#include "game/io/BufferStream.h"
#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectList.h"
#include "game/objects/Grenade.h"
#include "game/objects/Rocket.h"
#include "game/world/World.h"

#include <cmath>
#include <initializer_list>

namespace
{

constexpr int HitGrenadeMetatype = 69;
constexpr int HitRocketMetatype = 2366;
constexpr int HitHead = 1, HitGrenade = 2, HitRocket = 3;

bool isDeadCharacter(const GameObject* o)
{
	return o && o->GetType() == GameObject::TYPE_CHARACTER && static_cast<const Character*>(o)->GetHealth() <= 0;
}

//! Tenths of the damage, truncated, kept to 16 bits whatever the float holds.
int damageTenths(float damage)
{
	const double t = std::trunc((double)damage * 10.0);
	if (!std::isfinite(t))
		return 0;
	return (int)(short)(unsigned short)(long long)std::fmod(t, 65536.0);
}

//! Positions, headings, velocities and directions from a peer beyond this are no place of a
//! level: past it the walk grids' integer cells and the heading's whole turns leave the int range.
constexpr float MaxWireValue = 1.0e7f;

bool usable(float v) { return std::isfinite(v) && std::fabs(v) <= MaxWireValue; }

//! Logs a message whose floats are not usable; true when they are.
bool usableFloats(const char* what, std::initializer_list<float> values)
{
	for (float v : values)
		if (!usable(v))
		{
			logger::error("WorldSynchronizer: %s with a value of no place (%g) dropped\n", what, (double)v);
			return false;
		}
	return true;
}

ruv::core::vector3df readVector(DataStream& in)
{
	const float x = in.ReadFloat();
	const float y = in.ReadFloat();
	const float z = in.ReadFloat();
	return ruv::core::vector3df(x, y, z);
}

void writeVector(DataStream& out, const ruv::core::vector3df& v)
{
	out.WriteFloat(v.X);
	out.WriteFloat(v.Y);
	out.WriteFloat(v.Z);
}

//! Grenades or rockets of one metatype. A metatype from the wire may name anything, and the
//! world hands out (unspawning it first) an idle object of any kind that matches.
class ThrowableOfMetatype : public IterationCondition
{
public:
	ThrowableOfMetatype(int metatype, bool rocket) : Metatype(metatype), Rocket(rocket) {}
	bool IsRespected(GameObject& o, int) const override
	{
		return o.Metatype == Metatype && (Rocket ? o.GetType() == GameObject::TYPE_ROCKET : o.IsGrenade());
	}

private:
	int Metatype;
	bool Rocket;
};

GameObject* availableThrowable(World& world, int metatype, bool rocket)
{
	ThrowableOfMetatype condition(metatype, rocket);
	return world.GetAvailableObject(condition);
}

} // namespace

// Hits

bool WorldSynchronizer::ValidateHit(GameObject* victim, GameObject* attacker, float, int hitType)
{
	if (!victim || isDeadCharacter(victim))
		return false;
	// a grenade or rocket under way still counts when its thrower has died
	return !(attacker && hitType != HitGrenade && hitType != HitRocket && isDeadCharacter(attacker));
}

bool WorldSynchronizer::RequestHit(Character& victim, GameObject* attacker, float damage, int hitType)
{
	if (IsServer())
		return ValidateHit(&victim, attacker, damage, hitType);
	if (ApplyingIncoming)
		return true;
	send(transport(), [&](DataStream& out) { EncodeHit(out, &victim, attacker, damage, hitType); }, 0, true);
	return false;
}

void WorldSynchronizer::EncodeHit(DataStream& out, GameObject* victim, GameObject* attacker, float damage, int hitType)
{
	out.WriteByte(MP_MATCH_HIT);
	EncodeGameObjectPointer(out, victim);
	EncodeGameObjectPointer(out, attacker);
	out.WriteShort(damageTenths(damage));
	out.WriteByte(hitType);
}

void WorldSynchronizer::DecodeHit(DataStream& in, int sender)
{
	in.ReadByte();
	GameObject* victim = DecodeGameObjectPointer(in);
	const int attackerId = (signed char)in.Peek1();
	GameObject* attacker = DecodeGameObjectPointer(in);
	const int tenths = in.ReadShort();
	const int hitType = in.ReadUnsignedByte();
	// a client reports only the hits of its own player (its grenades' and rockets' included)
	if (!IsServer() || !speaksFor(MP_MATCH_HIT, sender, attackerId) || !victim ||
		victim->GetType() != GameObject::TYPE_CHARACTER || !ValidateHit(victim, attacker, (float)tenths, hitType))
		return;
	GameObject* source = attacker;
	if (attacker && hitType == HitGrenade)
	{
		GameObject* g = availableThrowable(*TheWorld, HitGrenadeMetatype, false);
		if (g)
		{
			static_cast<Grenade*>(g)->Throw(attacker, ruv::core::vector3df(0, 0, 0), -1);
			source = g;
		}
		else
			logger::error("WorldSynchronizer: no free grenade for a grenade hit; the attacker is its source");
	}
	else if (attacker && hitType == HitRocket)
	{
		GameObject* r = availableThrowable(*TheWorld, HitRocketMetatype, true);
		if (r)
		{
			static_cast<Rocket*>(r)->Throw(attacker, ruv::core::vector3df(0, 0, 0));
			source = r;
		}
		else
			logger::error("WorldSynchronizer: no free rocket for a rocket hit; the attacker is its source");
	}
	static_cast<Character*>(victim)->DamageHealth(source, tenths * 0.1f, hitType == HitHead, false);
}

// Respawns

bool WorldSynchronizer::RequestRespawn(GameObject& object)
{
	if (IsServer())
	{
		if (object.GetType() == GameObject::TYPE_CHARACTER)
			static_cast<Character&>(object).GoToSpawnPoint();
		// the host writes the position until the owner confirms it stands there
		if (object.IsRemote())
			object.State |= GameObject::STATE_FORCE_MP_SYNC;
		send(transport(), [&](DataStream& out) { EncodeRespawn(out, object); }, Comms::AllSlots, true);
		return true;
	}
	if (ApplyingIncoming)
		return true;
	if (!object.SyncState || object.IsRemote())
		return false;
	send(
		transport(),
		[&](DataStream& out) {
			out.WriteByte(MP_MATCH_REQUEST_RESPAWN);
			EncodeGameObjectPointer(out, &object);
		},
		0, true);
	return false;
}

void WorldSynchronizer::EncodeRespawn(DataStream& out, GameObject& object)
{
	out.WriteByte(MP_MATCH_RESPAWN);
	EncodeGameObjectPointer(out, &object);
	writeVector(out, object.GetPosition());
	out.WriteFloat(object.GetRotation().Y);
}

void WorldSynchronizer::OnPlayerRespawn(Character& character)
{
	const int id = GetNetworkId(&character);
	if (id == -1)
		return;
	logger::msg("WorldSynchronizer: network id %d respawned%s\n", id, id == LocalNetworkId ? " (here)" : "");
	if (State.players[id].kills < 0)
	{
		State.players[id].kills = 0;
		ResultDirty = true;
	}
	if (IsServer() || id != LocalNetworkId)
		return;
	send(
		transport(),
		[&](DataStream& out) {
			out.WriteByte(MP_MATCH_CONFIRM_RESPAWN);
			out.WriteByte(id);
		},
		0, true);
}

void WorldSynchronizer::DecodeRequestRespawn(DataStream& in, int sender)
{
	in.ReadByte();
	const int id = in.Peek1();
	GameObject* o = DecodeGameObjectPointer(in);
	// a client asks only for its own player
	if (!o || !IsServer() || !speaksFor(MP_MATCH_REQUEST_RESPAWN, sender, id))
		return;
	// The game respawns a player that died, or every player at the match's end; a respawn restores
	// full health, and granted whenever asked it would heal a living player at will.
	if (!isDeadCharacter(o) && !IsMatchFinished())
	{
		logger::error("WorldSynchronizer: respawn request for network id %d, alive in a running match, refused\n", id);
		return;
	}
	o->Respawn();
}

void WorldSynchronizer::DecodeRespawn(DataStream& in)
{
	in.ReadByte();
	GameObject* o = DecodeGameObjectPointer(in);
	const ruv::core::vector3df position = readVector(in);
	const float yaw = in.ReadFloat();
	if (!o || !usableFloats("respawn", {position.X, position.Y, position.Z, yaw}))
		return;
	o->SetPosition(position);
	o->SetRotation(ruv::core::vector3df(0, yaw, 0));
	o->Respawn();
}

void WorldSynchronizer::DecodeConfirmRespawn(DataStream& in, int sender)
{
	in.ReadByte();
	const int id = in.Peek1();
	// a client confirms only its own respawn
	if (GameObject* o = DecodeGameObjectPointer(in))
		if (speaksFor(MP_MATCH_CONFIRM_RESPAWN, sender, id))
			o->State &= ~GameObject::STATE_FORCE_MP_SYNC;
}

// Throws

bool WorldSynchronizer::RequestThrowGrenade(int metatype, GameObject* thrower, const ruv::core::vector3df& position,
	const ruv::core::vector3df& velocity, int fuseTime)
{
	// a remote copy throws only from messages
	if (thrower && thrower->IsRemote())
		return false;
	const int id = GetNetworkId(thrower);
	send(transport(), [&](DataStream& out) { EncodeThrowGrenade(out, metatype, id, position, velocity, fuseTime); },
		IsServer() ? Comms::AllSlots : 0, true);
	return true;
}

bool WorldSynchronizer::RequestThrowRocket(int metatype, GameObject* shooter, const ruv::core::vector3df& position,
	const ruv::core::vector3df& direction)
{
	if (shooter && shooter->IsRemote())
		return false;
	const int id = GetNetworkId(shooter);
	send(transport(), [&](DataStream& out) { EncodeThrowRocket(out, metatype, id, position, direction); },
		IsServer() ? Comms::AllSlots : 0, true);
	return true;
}

void WorldSynchronizer::EncodeThrowGrenade(DataStream& out, int metatype, int throwerId,
	const ruv::core::vector3df& position, const ruv::core::vector3df& velocity, int fuseTime)
{
	out.WriteByte(MP_MATCH_THROW_GRENADE);
	out.WriteInt(metatype);
	out.WriteByte(throwerId);
	writeVector(out, position);
	writeVector(out, velocity);
	out.WriteInt(fuseTime);
}

void WorldSynchronizer::EncodeThrowRocket(DataStream& out, int metatype, int shooterId,
	const ruv::core::vector3df& position, const ruv::core::vector3df& direction)
{
	out.WriteByte(MP_MATCH_THROW_ROCKET);
	out.WriteInt(metatype);
	out.WriteByte(shooterId);
	writeVector(out, position);
	writeVector(out, direction);
}

void WorldSynchronizer::relayToOthers(unsigned char fromSlot, unsigned char* payload, unsigned length)
{
	if (!transport())
		return;
	const unsigned devices = transport()->GetDevicesNo();
	for (unsigned slot = 0; slot < devices && slot < (unsigned)Comms::MaxSlots; ++slot)
		if (slot != fromSlot)
			transport()->PutCustomMessageInQueue(payload, length, (unsigned char)slot, true);
}

bool WorldSynchronizer::aliveToThrow(int type, const GameObject* thrower, int networkId) const
{
	// the host's rule for its own player too: a dead player throws nothing (as its bullets, a
	// throw the host reads after its death is dropped; what was under way before still counts)
	if (!IsServer() || !isDeadCharacter(thrower))
		return true;
	logger::error("WorldSynchronizer: %s of network id %d, dead here, dropped\n",
		type == MP_MATCH_THROW_ROCKET ? "rocket" : "grenade", networkId);
	return false;
}

void WorldSynchronizer::DecodeThrowGrenade(DataStream& in, unsigned char fromSlot)
{
	in.ReadByte();
	const int metatype = in.ReadInt();
	const int id = in.ReadByte();
	GameObject* thrower = GetNetworkGameObject(id);
	// a client throws only its own player's grenades
	if (!thrower || !speaksFor(MP_MATCH_THROW_GRENADE, senderPlayer(fromSlot), id) ||
		!aliveToThrow(MP_MATCH_THROW_GRENADE, thrower, id))
		return;
	const ruv::core::vector3df position = readVector(in);
	const ruv::core::vector3df velocity = readVector(in);
	int fuseTime = in.ReadInt();
	if (!usableFloats("grenade", {position.X, position.Y, position.Z, velocity.X, velocity.Y, velocity.Z}))
		return;
	GameObject* g = availableThrowable(*TheWorld, metatype, false);
	// no thrower's fuse outlasts the grenade's own (a longer flight leaves the fuse to the
	// grenade): a longer one from the wire would keep the grenade out of the pool
	if (g && fuseTime > static_cast<Grenade*>(g)->GetDefaultExplodeTime())
		fuseTime = -1;
	if (g)
	{
		g->SetOwner(thrower);
		g->SetPosition(position);
		g->Respawn();
		g->Flags |= GameObject::FLAG_REMOTE;
		g->UpdateRoom(true);
		static_cast<Grenade*>(g)->Throw(thrower, velocity, fuseTime);
		g->Activate(thrower, true);
	}
	else
		logger::error("WorldSynchronizer: no free grenade of metatype %d; the throw is dropped here", metatype);
	if (!IsServer())
		return;
	BufferStream buffer(BufferStream::MODE_WRITE, MessageBufferSize, s_messageBuffer);
	DataStream out(buffer, DataStream::ENDIAN_LITTLE);
	EncodeThrowGrenade(out, metatype, id, position, velocity, fuseTime);
	relayToOthers(fromSlot, s_messageBuffer, (unsigned)out.Tell());
}

void WorldSynchronizer::DecodeThrowRocket(DataStream& in, unsigned char fromSlot)
{
	in.ReadByte();
	const int metatype = in.ReadInt();
	const int id = in.ReadByte();
	GameObject* shooter = GetNetworkGameObject(id);
	if (!shooter || !speaksFor(MP_MATCH_THROW_ROCKET, senderPlayer(fromSlot), id) ||
		!aliveToThrow(MP_MATCH_THROW_ROCKET, shooter, id))
		return;
	const ruv::core::vector3df position = readVector(in);
	const ruv::core::vector3df direction = readVector(in);
	if (!usableFloats("rocket", {position.X, position.Y, position.Z, direction.X, direction.Y, direction.Z}))
		return;
	GameObject* r = availableThrowable(*TheWorld, metatype, true);
	if (r)
	{
		r->SetOwner(shooter);
		r->SetPosition(position);
		r->Respawn();
		r->Flags |= GameObject::FLAG_REMOTE;
		r->UpdateRoom(true);
		static_cast<Rocket*>(r)->Throw(shooter, direction);
		r->Activate(shooter, true);
	}
	else
		logger::error("WorldSynchronizer: no free rocket of metatype %d; the shot is dropped here", metatype);
	if (!IsServer())
		return;
	BufferStream buffer(BufferStream::MODE_WRITE, MessageBufferSize, s_messageBuffer);
	DataStream out(buffer, DataStream::ENDIAN_LITTLE);
	EncodeThrowRocket(out, metatype, id, position, direction);
	relayToOthers(fromSlot, s_messageBuffer, (unsigned)out.Tell());
}
