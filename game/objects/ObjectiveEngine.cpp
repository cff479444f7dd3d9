#include "game/objects/ObjectiveEngine.h"

#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/ObjectiveList.h"
#include "game/world/World.h"

ObjectiveEngine::ObjectiveEngine(World& world)
	: Root(nullptr), TheWorld(world), SwitchTime(0), Changed(true), LoadStopped(false)
{
	if (GameObjectManager* objects = world.GetObjects())
		objects->AddListener(this);
}

ObjectiveEngine::~ObjectiveEngine()
{
	if (GameObjectManager* objects = TheWorld.GetObjects())
		objects->RemoveListener(this);
	delete Root;
}

void ObjectiveEngine::LoadObjectives(int resourceId)
{
	ResStream file(resourceId);
	DataStream in(file, DataStream::ENDIAN_BIG);
	LoadObjectives(in);
}

void ObjectiveEngine::LoadObjectives(DataStream& in)
{
	delete Root;
	LoadStopped = false;
	Root = CreateAndLoadObjective(in, nullptr);
	if (!Root)
		return;
	Root->Init();
	if (Objective* current = Root->GetCurrentObjective())
		current->OnObjectiveActivated();
}

Objective* ObjectiveEngine::CreateAndLoadObjective(DataStream& in, Objective* parent)
{
	return readRecord(in, parent, 0);
}

Objective* ObjectiveEngine::readRecord(DataStream& in, Objective* parent, int depth)
{
	const int kind = in.Peek4();
	if (kind != Objective::KIND_OBJECTIVE && kind != Objective::KIND_LIST)
	{
		// the rest of such a record cannot be found: the tree read so far is kept
		logger::error("ObjectiveEngine: objective kind %d is unknown; the objectives stop there\n", kind);
		LoadStopped = true;
		return nullptr;
	}
	if (kind == Objective::KIND_LIST && depth >= MaxDepth)
	{
		logger::error("ObjectiveEngine: objective lists nest deeper than %d; the objectives stop there\n", MaxDepth);
		LoadStopped = true;
		return nullptr;
	}
	Structs::ObjectivePure record;
	if (!record.Read(in))
	{
		LoadStopped = true;
		return nullptr;
	}
	if (kind == Objective::KIND_OBJECTIVE)
	{
		Objective* objective = new Objective(kind, *this, parent);
		objective->Load(record);
		return objective;
	}
	ObjectiveList* list = new ObjectiveList(kind, *this, parent);
	list->Load(record);
	for (int part = 0; part < 2 && !LoadStopped; ++part)
	{
		const bool children = part == 0;
		const bool counted = in.Remaining() >= 4;
		const int count = in.ReadInt();
		// every record takes at least its kind: a count the bytes left cannot hold is damage
		if (!counted || count < 0 || (long long)count * 4 > in.Remaining())
		{
			logger::error("ObjectiveEngine: %s count %d does not fit the data\n",
				children ? "objective" : "restriction", count);
			LoadStopped = true;
			break;
		}
		for (int i = 0; i < count && !LoadStopped; ++i)
		{
			Objective* member = readRecord(in, list, depth + 1);
			if (!member)
				break;
			const bool room = children ? list->HasRoomForChild() : list->HasRoomForRestriction();
			if (children)
				list->AddObjective(*member);
			else
				list->AddRestriction(*member);
			// the list logged that it is full: the record was read past and goes
			if (!room)
				delete member;
		}
	}
	return list;
}

void ObjectiveEngine::Update(int ms)
{
	Changed = false;
	SwitchTime += ms;
	if (Root)
		Root->Update(ms);
}

Objective* ObjectiveEngine::GetCurrentObjective() const { return Root ? Root->GetCurrentObjective() : nullptr; }

void ObjectiveEngine::OnObjectiveComplete()
{
	SwitchTime = 0;
	Changed = true;
}

void ObjectiveEngine::CheckPoint(bool advance)
{
	if (Root && Root->GetKind() == Objective::KIND_LIST)
		Root->CheckPoint(advance);
}

void ObjectiveEngine::ResetToCheckPoint()
{
	if (!Root)
		return;
	if (Root->GetKind() == Objective::KIND_LIST)
		Root->ResetToCheckPoint();
	else
		Root->OnObjectiveActivated();
}

void ObjectiveEngine::OnObjectDeleted(GameObject* object)
{
	if (Root)
		Root->OnObjectDeleted(object);
}
