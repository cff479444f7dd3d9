#ifndef GAME_OBJECTS_OBJECTIVELIST_H_INCLUDED
#define GAME_OBJECTS_OBJECTIVELIST_H_INCLUDED

#include "game/objects/Objective.h"

//! An ordered list of objectives run one after the other, with restrictions: objectives that
//! fail the list as soon as one of them completes. It saves and restores its place at checkpoints.
class ObjectiveList : public Objective
{
public:
	static constexpr int MaxChildren = 50;
	static constexpr int MaxRestrictions = 32;

	ObjectiveList(int kind, ObjectiveEngine& engine, Objective* parent);
	//! Deletes every child and restriction.
	~ObjectiveList() override;

	void Init() override;
	//! Appends a child; past MaxChildren it is dropped (logged) and the caller keeps it.
	void AddObjective(Objective& child) override;
	//! Appends a restriction; past MaxRestrictions it is dropped (logged) and the caller keeps it.
	void AddRestriction(Objective& restriction) override;
	void Update(int ms) override;
	//! The current child's running leaf; null past the last child.
	Objective* GetCurrentObjective() override;
	void CheckPoint(bool advance) override;
	void ResetToCheckPoint() override;
	void WithdrawMarkers() override;
	void Restart() override;
	void OnObjectDeleted(GameObject* object) override;

	//! Updates the restrictions; true when one completed (the list has failed then).
	bool UpdateRestrictions(int ms);
	//! Updates the current child and moves on, completes or fails the list from its state.
	void UpdateObjectives(int ms);

	int GetCurrentIndex() const { return Current; }
	int GetChildCount() const { return ChildCount; }
	Objective* GetChild(int i) const { return i >= 0 && i < ChildCount ? Children[i] : nullptr; }
	int GetRestrictionCount() const { return RestrictionCount; }
	Objective* GetRestriction(int i) const { return i >= 0 && i < RestrictionCount ? Restrictions[i] : nullptr; }
	//! Whether another child or restriction fits.
	bool HasRoomForChild() const { return ChildCount < MaxChildren; }
	bool HasRoomForRestriction() const { return RestrictionCount < MaxRestrictions; }

private:
	int Current;
	int ChildCount;
	Objective* Children[MaxChildren];
	int RestrictionCount;
	Objective* Restrictions[MaxRestrictions];
	int SavedIndex;
	int SavedRestrictionCount;
	Objective* SavedRestrictions[MaxRestrictions];
};

#endif
