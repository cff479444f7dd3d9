#ifndef GAME_OBJECTS_OBJECTIVE_H_INCLUDED
#define GAME_OBJECTS_OBJECTIVE_H_INCLUDED

class DataStream;
class GameObject;
class ObjectiveEngine;

namespace Structs
{

//! One objective record as the level's objective tree stores it (big-endian). The texts are
//! owned by the record until an objective takes them.
struct ObjectivePure
{
	static constexpr int MaxMarkers = 5;

	int kind;
	int markerCount;
	char* markerNames[MaxMarkers];
	int valueA;
	int completionKind;
	int textA;
	char* protectedName;
	int hudSprite;
	int flag;
	int startSound;
	char* targetName;
	int textB;

	ObjectivePure();
	~ObjectivePure();
	ObjectivePure(const ObjectivePure&) = delete;
	ObjectivePure& operator=(const ObjectivePure&) = delete;

	//! Reads one record; false (logged) when it runs past the data. Marker names past the fifth
	//! are read and dropped (logged).
	bool Read(DataStream& in);
	void Free();
};

} // namespace Structs

//! A mission objective: it runs until its target character is dead or its target zone has been
//! triggered, showing its markers while it is the current one.
class Objective
{
public:
	enum
	{
		KIND_OBJECTIVE = 0,
		KIND_LIST = 1
	};
	enum
	{
		STATE_RUNNING = 0,
		STATE_COMPLETE = 1,
		STATE_FAILED = 2
	};
	enum
	{
		COMPLETE_ON_DEATH = 0,
		COMPLETE_ON_TRIGGER = 1
	};

	Objective(int kind, ObjectiveEngine& engine, Objective* parent);
	virtual ~Objective();
	Objective(const Objective&) = delete;
	Objective& operator=(const Objective&) = delete;

	//! Resolves the target, the protected object and the markers by name; markers start hidden.
	virtual void Init();
	virtual void AddObjective(Objective&) {}
	virtual void AddRestriction(Objective&) {}
	virtual void Update(int ms);
	//! The running leaf objective; itself for a single objective.
	virtual Objective* GetCurrentObjective() { return this; }
	virtual void CheckPoint(bool) {}
	virtual void ResetToCheckPoint() { OnObjectiveActivated(); }
	//! Takes its markers out of play (a list: its children's too).
	virtual void WithdrawMarkers() { ShowMarkers(false); }
	//! Runs again from its start, not yet current: markers out of play; a list also restarts its
	//! restrictions and every child and goes back to its first.
	virtual void Restart()
	{
		ResetObjective();
		WithdrawMarkers();
	}
	//! Drops every pointer to an object that the level is about to free.
	virtual void OnObjectDeleted(GameObject* object);

	//! Takes the record's values and its texts.
	void Load(Structs::ObjectivePure& record);
	void OnObjectiveActivated();
	void OnObjectiveComplete();
	void OnObjectiveFailed();
	void ResetObjective() { State = STATE_RUNNING; }

	int GetKind() const { return Kind; }
	int GetState() const { return State; }
	bool IsRunning() const { return State == STATE_RUNNING; }
	Objective* GetParent() const { return Parent; }
	GameObject* GetTarget() const { return Target; }
	GameObject* GetProtectedObject() const { return ProtectedObject; }
	int GetMarkerCount() const { return MarkerCount; }
	GameObject* GetMarker(int i) const { return i >= 0 && i < MarkerCount ? Markers[i] : nullptr; }
	int GetHudSprite() const { return HudSprite; }
	int GetTextA() const { return TextA; }
	int GetTextB() const { return TextB; }
	int GetStartSound() const { return StartSound; }
	int GetValueA() const { return ValueA; }
	bool GetFlag() const { return Flag; }

protected:
	void ShowMarkers(bool shown);

	ObjectiveEngine& Engine;
	Objective* Parent;
	int Kind;
	int State;
	GameObject* Target;
	GameObject* ProtectedObject;
	int MarkerCount;
	GameObject* Markers[Structs::ObjectivePure::MaxMarkers];
	char* MarkerNames[Structs::ObjectivePure::MaxMarkers];
	bool Flag;
	char* TargetName;
	char* ProtectedName;
	int HudSprite;
	int CompletionKind;
	int TextA, TextB;
	int StartSound;
	int ValueA;
};

#endif
