#include "game/objects/ObjectiveList.h"

#include "game/memory/Logger.h"

ObjectiveList::ObjectiveList(int kind, ObjectiveEngine& engine, Objective* parent)
	: Objective(kind, engine, parent), Current(0), ChildCount(0), Children{}, RestrictionCount(0), Restrictions{},
	  SavedIndex(0), SavedRestrictionCount(0), SavedRestrictions{}
{
}

ObjectiveList::~ObjectiveList()
{
	for (int i = 0; i < ChildCount; ++i)
		delete Children[i];
	for (int i = 0; i < RestrictionCount; ++i)
		delete Restrictions[i];
}

void ObjectiveList::Init()
{
	Objective::Init();
	for (int i = 0; i < ChildCount; ++i)
		Children[i]->Init();
	for (int i = 0; i < RestrictionCount; ++i)
	{
		Restrictions[i]->Init();
		SavedRestrictions[i] = Restrictions[i];
	}
	SavedRestrictionCount = RestrictionCount;
}

void ObjectiveList::AddObjective(Objective& child)
{
	if (ChildCount >= MaxChildren)
	{
		logger::error("ObjectiveList: more than %d objectives, the rest are dropped\n", MaxChildren);
		return;
	}
	Children[ChildCount++] = &child;
}

void ObjectiveList::AddRestriction(Objective& restriction)
{
	if (RestrictionCount >= MaxRestrictions)
	{
		logger::error("ObjectiveList: more than %d restrictions, the rest are dropped\n", MaxRestrictions);
		return;
	}
	Restrictions[RestrictionCount++] = &restriction;
}

void ObjectiveList::Update(int ms)
{
	if (!IsRunning())
		return;
	if (UpdateRestrictions(ms))
		return;
	UpdateObjectives(ms);
}

bool ObjectiveList::UpdateRestrictions(int ms)
{
	for (int i = 0; i < RestrictionCount; ++i)
	{
		Restrictions[i]->Update(ms);
		if (Restrictions[i]->GetState() == STATE_COMPLETE)
		{
			OnObjectiveFailed();
			return true;
		}
	}
	return false;
}

void ObjectiveList::UpdateObjectives(int ms)
{
	// a list with nothing left to run is done rather than stuck
	if (Current >= ChildCount)
	{
		OnObjectiveComplete();
		return;
	}
	Objective* child = Children[Current];
	child->Update(ms);
	if (child->GetState() == STATE_FAILED)
		OnObjectiveFailed();
	else if (child->GetState() == STATE_COMPLETE)
	{
		if (Current + 1 < ChildCount)
		{
			++Current;
			if (Objective* next = GetCurrentObjective())
				next->OnObjectiveActivated();
		}
		else
			OnObjectiveComplete();
	}
}

Objective* ObjectiveList::GetCurrentObjective()
{
	return Current < ChildCount ? Children[Current]->GetCurrentObjective() : nullptr;
}

void ObjectiveList::CheckPoint(bool advance)
{
	SavedIndex = Current + (advance ? 1 : 0);
	SavedRestrictionCount = RestrictionCount;
	for (int i = 0; i < RestrictionCount; ++i)
		SavedRestrictions[i] = Restrictions[i];
	if (SavedIndex < ChildCount)
		Children[SavedIndex]->CheckPoint(false);
}

void ObjectiveList::ResetToCheckPoint()
{
	// a checkpoint past the last child (or in an empty list) has nothing to run again
	if (SavedIndex >= ChildCount)
		return;
	Current = SavedIndex;
	for (int i = 0; i < SavedRestrictionCount; ++i)
		Restrictions[i] = SavedRestrictions[i];
	// a restriction that failed the list is watched again from the checkpoint, and the list runs
	// again: otherwise the same complete restriction would fail it at its next update, and no
	// objective would complete for the rest of the level
	for (int i = 0; i < RestrictionCount; ++i)
		Restrictions[i]->ResetObjective();
	ResetObjective();
	// the objectives after the checkpoint's start again whole and are not current yet: a marker of
	// theirs left in play (the exit of the last one) would let the level end before their turn, and
	// a nested list among them that had moved on or been failed by a restriction would resume there
	Children[SavedIndex]->ResetObjective();
	for (int i = SavedIndex + 1; i < ChildCount; ++i)
		Children[i]->Restart();
	Children[SavedIndex]->ResetToCheckPoint();
}

void ObjectiveList::Restart()
{
	ResetObjective();
	Objective::WithdrawMarkers();
	Current = 0;
	SavedIndex = 0;
	for (int i = 0; i < SavedRestrictionCount; ++i)
		Restrictions[i] = SavedRestrictions[i];
	for (int i = 0; i < RestrictionCount; ++i)
		Restrictions[i]->Restart();
	for (int i = 0; i < ChildCount; ++i)
		Children[i]->Restart();
}

void ObjectiveList::WithdrawMarkers()
{
	Objective::WithdrawMarkers();
	for (int i = 0; i < ChildCount; ++i)
		Children[i]->WithdrawMarkers();
}

void ObjectiveList::OnObjectDeleted(GameObject* object)
{
	Objective::OnObjectDeleted(object);
	for (int i = 0; i < ChildCount; ++i)
		Children[i]->OnObjectDeleted(object);
	for (int i = 0; i < RestrictionCount; ++i)
		Restrictions[i]->OnObjectDeleted(object);
}
