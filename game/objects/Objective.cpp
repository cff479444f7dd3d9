#include "game/objects/Objective.h"

#include "game/io/DataStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/world/World.h"

#include <cstring>

Structs::ObjectivePure::ObjectivePure()
{
	std::memset(this, 0, sizeof(*this));
}

Structs::ObjectivePure::~ObjectivePure() { Free(); }

void Structs::ObjectivePure::Free()
{
	for (int i = 0; i < MaxMarkers; ++i)
	{
		CustomFree(markerNames[i]);
		markerNames[i] = nullptr;
	}
	markerCount = 0;
	CustomFree(protectedName);
	CustomFree(targetName);
	protectedName = targetName = nullptr;
}

bool Structs::ObjectivePure::Read(DataStream& in)
{
	Free();
	kind = in.ReadInt();
	const int count = in.ReadInt();
	// every name takes at least its 4-byte length: a count the bytes left cannot hold is damage
	if (count < 0 || (long long)count * 4 > in.Remaining())
	{
		logger::error("Objective: marker count %d does not fit the record\n", count);
		return false;
	}
	if (count > MaxMarkers)
		logger::error("Objective: %d markers, only the first %d are kept\n", count, MaxMarkers);
	for (int i = 0; i < count; ++i)
	{
		char* name = nullptr;
		if (!in.ReadAndAllocateText(name))
		{
			logger::error("Objective: a marker name runs past the record\n");
			return false;
		}
		if (i < MaxMarkers)
			markerNames[markerCount++] = name;
		else
			CustomFree(name);
	}
	valueA = in.ReadInt();
	completionKind = in.ReadInt();
	textA = in.ReadInt();
	bool whole = in.ReadAndAllocateText(protectedName);
	hudSprite = in.ReadInt();
	flag = in.ReadInt();
	startSound = in.ReadInt();
	whole = whole && in.ReadAndAllocateText(targetName) && in.Remaining() >= 4;
	textB = in.ReadInt();
	if (!whole)
	{
		logger::error("Objective: the record is cut short\n");
		return false;
	}
	return true;
}

Objective::Objective(int kind, ObjectiveEngine& engine, Objective* parent)
	: Engine(engine), Parent(parent), Kind(kind), State(STATE_RUNNING), Target(nullptr), ProtectedObject(nullptr),
	  MarkerCount(0), Markers{}, MarkerNames{}, Flag(false), TargetName(nullptr), ProtectedName(nullptr), HudSprite(0),
	  CompletionKind(-1), TextA(-1), TextB(-1), StartSound(-1), ValueA(-1)
{
}

Objective::~Objective()
{
	for (char* name : MarkerNames)
		CustomFree(name);
	CustomFree(TargetName);
	CustomFree(ProtectedName);
}

void Objective::Load(Structs::ObjectivePure& record)
{
	// a record whose first marker name is empty has no markers
	if (record.markerCount > 0 && record.markerNames[0])
	{
		MarkerCount = record.markerCount;
		for (int i = 0; i < MarkerCount; ++i)
		{
			MarkerNames[i] = record.markerNames[i];
			record.markerNames[i] = nullptr;
		}
	}
	ValueA = record.valueA;
	CompletionKind = record.completionKind;
	TextA = record.textA;
	ProtectedName = record.protectedName;
	record.protectedName = nullptr;
	HudSprite = record.hudSprite;
	Flag = record.flag == 1;
	StartSound = record.startSound;
	TargetName = record.targetName;
	record.targetName = nullptr;
	TextB = record.textB;
}

void Objective::Init()
{
	GameObjectManager* objects = Engine.GetWorld().GetObjects();
	Target = objects ? objects->GetGameObjectByName(TargetName) : nullptr;
	ProtectedObject = objects ? objects->GetGameObjectByName(ProtectedName) : nullptr;
	for (int i = 0; i < MarkerCount; ++i)
	{
		Markers[i] = objects ? objects->GetGameObjectByName(MarkerNames[i]) : nullptr;
		// a marker the level does not have is left out
		if (!Markers[i])
			logger::error("Objective: marker \"%s\" is not an object of the level\n",
				MarkerNames[i] ? MarkerNames[i] : "");
	}
	ShowMarkers(false);
}

void Objective::ShowMarkers(bool shown)
{
	// a marker is in play only while its objective is current: a zone of a later objective
	// must not fire before its turn
	for (int i = 0; i < MarkerCount; ++i)
		if (GameObject* m = Markers[i])
		{
			if (shown)
			{
				m->SetVisible(true);
				m->Activate(nullptr, true);
			}
			else
			{
				m->Activate(nullptr, false);
				m->SetVisible(false);
			}
		}
}

void Objective::OnObjectiveActivated() { ShowMarkers(true); }

void Objective::OnObjectiveComplete()
{
	State = STATE_COMPLETE;
	ShowMarkers(false);
	Engine.OnObjectiveComplete();
}

void Objective::OnObjectiveFailed()
{
	State = STATE_FAILED;
	Engine.OnObjectiveFailed();
}

void Objective::Update(int)
{
	if (State != STATE_RUNNING || !Target)
		return;
	if (CompletionKind == COMPLETE_ON_DEATH)
	{
		if (Target->GetType() == GameObject::TYPE_CHARACTER && static_cast<Character*>(Target)->GetHealth() <= 0)
			OnObjectiveComplete();
	}
	else if (CompletionKind == COMPLETE_ON_TRIGGER)
	{
		if (Target->TriggeredAny())
			OnObjectiveComplete();
	}
}

void Objective::OnObjectDeleted(GameObject* object)
{
	if (Target == object)
		Target = nullptr;
	if (ProtectedObject == object)
		ProtectedObject = nullptr;
	for (GameObject*& m : Markers)
		if (m == object)
			m = nullptr;
}
