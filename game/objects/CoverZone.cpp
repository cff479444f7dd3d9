#include "game/objects/CoverZone.h"

#include "game/hud/Hud.h"
#include "game/io/DataStream.h"
#include "game/objects/Character.h"
#include "game/world/World.h"

#include <cmath>

using ruv::core::vector3df;

namespace
{

float horizontalDistanceSq(const vector3df& a, const vector3df& b)
{
	const float dx = a.X - b.X, dz = a.Z - b.Z;
	return dx * dx + dz * dz;
}

//! A coordinate of the 100-unit grid the player's zones are widened to.
float widenToGrid(float v, bool lower)
{
	float g = std::trunc(v / 100.0f) * 100.0f;
	if (lower && g < 0)
		g -= 101;
	else if (!lower && g > 0)
		g += 101;
	return g;
}

} // namespace

bool Structs::CoverZone::Read(DataStream& in)
{
	if (in.Remaining() < 3 * 4)
		return false;
	factionMask = in.ReadInt();
	needsActivation = in.ReadInt();
	unused = in.ReadInt();
	return true;
}

CoverZone::~CoverZone() { delete[] Spots; }

bool CoverZone::ReadCoverZone(DataStream& in, Structs::GameObjectBasic& basic)
{
	if (!basic.Read(in))
		return false;
	Structs::CoverZone zone;
	if (!zone.Read(in))
		return false;
	Load(zone);
	return true;
}

void CoverZone::Load(Structs::GameObjectBasic& record)
{
	GameObject::Load(record);
	if (TheWorld)
		++TheWorld->coverZoneCount;
}

void CoverZone::Load(const Structs::CoverZone& record)
{
	FactionMask = record.factionMask;
	NeedsActivation = record.needsActivation != 0;
}

void CoverZone::Initialize()
{
	GameObject::Initialize();
	LocalBox = ruv::core::aabbox3df(-50, -50, -50, 50, 50, 50);
	const vector3df p = Position;
	// a mirrored (negative) scale spans the same zone: the box is not turned inside out
	const vector3df size(std::fabs(Scale.X), std::fabs(Scale.Y), std::fabs(Scale.Z));
	const float x0 = p.X - 50 * size.X, x1 = p.X + 50 * size.X;
	const float y0 = p.Y - 50 * size.Y, y1 = p.Y + 50 * size.Y;
	const float z0 = p.Z - 50 * size.Z, z1 = p.Z + 50 * size.Z;

	// a huge record scale would overflow the area and allocate without bound: double, capped
	const double area = ((double)x1 - x0) * ((double)z1 - z0) / 15625.0;
	Capacity = area >= MaxSpots ? MaxSpots : area >= 1 ? (int)area : 1;
	Low = y1 - y0 <= 100;

	const float h = Rotation.Y;
	const float c = std::cos(h), s = std::sin(h);
	auto turn = [&](float x, float z, float y) {
		return vector3df(p.X + x * c - z * s, y, p.Z + x * s + z * c);
	};
	const float midY = (y0 + y1) / 2;
	CoverLineStart = turn(x0 + 40 - p.X, z1 - 40 - p.Z, midY);
	CoverLineEnd = turn(x1 - 40 - p.X, z1 - 40 - p.Z, midY);

	const vector3df a = turn(x1 - p.X, z1 - p.Z, 0), b = turn(x0 - p.X, z0 - p.Z, 0);
	BoxMin = vector3df(std::fmin(a.X, b.X), y0, std::fmin(a.Z, b.Z));
	BoxMax = vector3df(std::fmax(a.X, b.X), y1, std::fmax(a.Z, b.Z));

	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	if (player && (player->Faction & FactionMask))
	{
		BoxMin.X = widenToGrid(BoxMin.X, true);
		BoxMin.Z = widenToGrid(BoxMin.Z, true);
		BoxMax.X = widenToGrid(BoxMax.X, false);
		BoxMax.Z = widenToGrid(BoxMax.Z, false);
	}

	delete[] Spots;
	Spots = new Character*[Capacity]();
	Occupied = 0;
	FarthestOccupant = nullptr;
}

int CoverZone::spotOf(const Character* c) const
{
	if (!c)
		return -1;
	for (int i = 0; i < Capacity; ++i)
		if (Spots[i] == c)
			return i;
	return -1;
}

bool CoverZone::HasRoom(Character* c) const
{
	if (NeedsActivation && !ZoneActive)
		return false;
	if (Occupied < Capacity)
		return true;
	if (!c || !FarthestOccupant)
		return false;
	return horizontalDistanceSq(FarthestOccupant->Position, Position) > horizontalDistanceSq(c->Position, Position);
}

bool CoverZone::TakeCoverSpot(Character* c, bool evict)
{
	if (!c)
		return false;
	if (spotOf(c) >= 0)
		return true;
	if (Capacity <= 0 || !Spots)
		return false;
	int slot = -1;
	for (int i = 0; i < Capacity && slot < 0; ++i)
		if (!Spots[i])
			slot = i;
	bool evicted = false;
	if (slot < 0)
	{
		// a full zone without a farthest occupant refuses, as it would otherwise evict nobody
		if (!evict || !FarthestOccupant)
			return false;
		slot = spotOf(FarthestOccupant);
		if (slot < 0)
			return false;
		Character* out = FarthestOccupant;
		FarthestOccupant = nullptr;
		out->SetCoverZone(nullptr);
		evicted = true;
	}
	Spots[slot] = c;
	if (!evicted)
		++Occupied;
	if (Occupied >= Capacity)
		ComputeFarthestChar();
	return true;
}

void CoverZone::FreeCoverSpot(Character* c)
{
	const int i = spotOf(c);
	if (i < 0)
		return;
	Spots[i] = nullptr;
	--Occupied;
	FarthestOccupant = nullptr;
}

Character* CoverZone::farthestChar() const
{
	Character* best = Spots[0];
	float bestDist = 0;
	for (int i = 1; i < Capacity; ++i)
	{
		Character* c = Spots[i];
		if (!c || c->IsMainCharacter() || IsPointInside(c->Position))
			continue;
		const float d = horizontalDistanceSq(c->Position, Position);
		if (d > bestDist)
		{
			best = c;
			bestDist = d;
		}
	}
	return best;
}

void CoverZone::ComputeFarthestChar()
{
	FarthestOccupant = Capacity > 0 && Occupied >= Capacity ? farthestChar() : nullptr;
}

vector3df CoverZone::GetBestCoverPosition() const { return (CoverLineStart + CoverLineEnd) * 0.5f; }

vector3df CoverZone::GetBestCoverPosition(Character* c) const
{
	if (!c)
		return GetBestCoverPosition();
	if (!c->IsMainCharacter() && spotOf(c) >= 0)
		return Position;
	const vector3df line = CoverLineEnd - CoverLineStart;
	const float lengthSq = line.X * line.X + line.Y * line.Y + line.Z * line.Z;
	// a line of length 0 has no direction to project on
	if (lengthSq <= 0)
		return CoverLineStart;
	const vector3df rel = c->Position - CoverLineStart;
	float t = (rel.X * line.X + rel.Y * line.Y + rel.Z * line.Z) / lengthSq;
	t = t < 0 ? 0 : t > 1 ? 1 : t;
	return CoverLineStart + line * t;
}

bool CoverZone::IsPointInside(const vector3df& p) const
{
	return p.X >= BoxMin.X && p.X <= BoxMax.X && p.Y >= BoxMin.Y && p.Y <= BoxMax.Y && p.Z >= BoxMin.Z &&
		p.Z <= BoxMax.Z;
}

void CoverZone::Update(int dt)
{
	GameObject::Update(dt);
	if (NeedsActivation)
	{
		if (Triggered(1))
			ZoneActive = true;
		else if (Triggered(0))
			ZoneActive = false;
	}
	if (Occupied > 1 && Occupied >= Capacity)
		FarthestOccupant = farthestChar();
	updatePlayer();
}

void CoverZone::updatePlayer()
{
	// no main character (a level still loading, a server): nobody to put in or out
	Character* player = TheWorld ? TheWorld->GetMainCharacter() : nullptr;
	if (!player || !(player->Faction & FactionMask))
		return;
	if (player->CurrentCoverZone == this)
	{
		player->EnteredZone = false;
		if (!IsPointInside(player->Position))
		{
			player->SetIsInCoverSpot(false);
			player->SetCoverZone(nullptr);
			if (Hud* hud = Character::GetHud())
				hud->DesactivateButton();
		}
	}
	else if (IsPointInside(player->Position) && !player->InCoverSpot)
	{
		player->SetCoverZone(this);
		player->EnteredZone = true;
		player->SetIsInCoverSpot(true);
	}
}

void CoverZone::OnObjectDeleted(GameObject* object)
{
	GameObject::OnObjectDeleted(object);
	if (!object || !Spots)
		return;
	for (int i = 0; i < Capacity; ++i)
		if (Spots[i] == object)
		{
			Spots[i] = nullptr;
			--Occupied;
			FarthestOccupant = nullptr;
		}
	if (FarthestOccupant == object)
		FarthestOccupant = nullptr;
}
