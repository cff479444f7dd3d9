#ifndef GAME_STATE_STATEAUTOMAT_H_INCLUDED
#define GAME_STATE_STATEAUTOMAT_H_INCLUDED

#include "game/memory/MemoryHooks.h"

#include <map>
#include <new>

class DataStream;

namespace Structs
{

//! The common part of every state record of state data. Records and all their
//! parts come from CustomAlloc; records are plain data (no destructor runs).
struct SA_State
{
	int type;
	//! -1 none, -2 or -3 the rest of the machine's path, otherwise a resource id
	int subAutomat;
	//! released as soon as the record has been read
	char* name;
	int transitionCount;
	int* tokenCounts;
	//! per transition: a condition in prefix form, then the target state (-1: none)
	int** tokens;

	//! Reads the common part; false (all parts released) when its counts run
	//! past the data.
	bool Read(DataStream& in);
	//! Releases the name, the token arrays and their tables, not the record.
	void FreeParts();
};

//! A zero-filled record of type T from CustomAlloc; null when there is no memory.
template <class T>
T* NewRecord()
{
	void* block = CustomAlloc(sizeof(T));
	return block ? new (block) T() : nullptr;
}

} // namespace Structs

//! A data-driven state machine: states and transitions come from a state-data
//! resource (shared by every machine that loads it); what states do and what
//! conditions mean beyond the built-in ones belongs to the owner's Interface.
class StateAutomat
{
public:
	static const int MaxPathLength = 8;
	static const int MaxSubAutomats = 32;

	class State
	{
	public:
		//! Resolves the record's sub-machine (taken from or added to the root).
		State(StateAutomat& machine, const Structs::SA_State& record);
		virtual ~State();
		//! Releases the parts of the record (not the record itself).
		virtual void FreeData();

		const Structs::SA_State* Record;
		//! not owned
		StateAutomat* SubAutomat;
		//! the machine time of the last entry; -1 before the first
		int EnterTime;
	};

	//! The owner's callbacks.
	class Interface
	{
	public:
		virtual ~Interface();
		//! Reads the record at the stream's position; null for a type it does not know.
		virtual Structs::SA_State* SA_CreateStateData(int type, DataStream& in);
		virtual State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record);
		virtual int SA_CheckCondition(const State& state, int id);
		virtual void SA_OnFocusGain(State& state, bool restart);
		virtual void SA_OnUpdate(State& state, int dt);
		virtual void SA_OnFocusLost(State& state);
	};

	//! The parsed state data of one resource.
	struct Data
	{
		int count;
		Structs::SA_State** records;
		int refCount;
	};

	//! Every loaded state data, by resource id.
	static std::map<int, Data*> s_datas;

	StateAutomat(Interface& callbacks, StateAutomat* parent);
	virtual ~StateAutomat();

	void Load(int resourceId);
	//! path[0] is this machine's state data, the rest are the machines it
	//! inherits; at most MaxPathLength ids are kept.
	void Load(const int* path, int length);
	//! The root's sub-machine for a path, added (at most MaxSubAutomats) when new.
	StateAutomat* GetSubAutomat(const int* path, int length);

	void Enter(bool restart);
	bool IsEntered() const { return Current != nullptr; }
	void Update(int dt);
	void Exit();
	//! -1 leaves the current state for none.
	void RequestTransitionTo(int index);

	State* GetState(int index) const;
	int GetStateCount() const { return StateCount; }
	//! The innermost current state, through the sub-machines; null when a machine
	//! on the way has none.
	State* GetCurrentState() const;
	int GetCurrentStateType() const;
	//! Milliseconds since the innermost current state was entered.
	int GetCurrentStateTime() const;
	int GetTime() const { return Time; }
	int GetRandomPercent() const { return RandomPercent; }
	StateAutomat* GetParent() const { return Parent; }
	int GetSubAutomatCount() const { return SubAutomatCount; }

	void SaveState();
	//! Back to the last SaveState, without focus callbacks; nothing without one.
	void RestoreState();

protected:
	virtual void OnFocusGain(State& state, bool restart);
	virtual void OnUpdate(State& state, int dt);
	virtual void OnFocusLost(State& state);
	//! Evaluates the expression at the cursor and moves past it. Transitions
	//! whose condition runs out of tokens, nests too deep or leads to no state
	//! are dropped when the data is loaded.
	virtual int CheckConditions(State& state, int*& cursor);
	virtual int CheckCondition(State& state, int id);

private:
	struct Snapshot
	{
		State* current;
		bool pending;
		State* next;
		int randomPercent;
		int time;
		int enterTime;
	};

	//! Marks a machine busy (updating, or entering one of its states' sub-machines)
	//! so that a chain of sub-machines that returns to it is cut.
	class BusyScope
	{
	public:
		explicit BusyScope(StateAutomat& machine) : Machine(machine), Was(machine.Busy) { machine.Busy = true; }
		~BusyScope() { Machine.Busy = Was; }

	private:
		StateAutomat& Machine;
		bool Was;
	};

	static Data* loadData(int resourceId, Interface& callbacks);
	void testTransitions();
	void skipExpression(int*& cursor) const;
	//! A complete condition at the cursor (checked when loaded).
	int evaluate(State& state, int*& cursor);
	int operand(State& state, int*& cursor);
	int leaf(State& state, int id);
	bool isInProgress() const;
	//! The innermost current state and the machine that holds it.
	State* innermost(const StateAutomat** holder) const;

	int Path[MaxPathLength];
	int PathLength;
	Interface* Callbacks;
	Data* Loaded;
	int StateCount;
	State** States;
	State* Current;
	bool TransitionPending;
	State* Next;
	StateAutomat* Parent;
	int SubAutomatCount;
	StateAutomat* SubAutomats[MaxSubAutomats];
	int RandomPercent;
	int Time;
	Snapshot* Saved;

	bool Busy;
	//! the end of the condition being evaluated (its target token)
	const int* ConditionEnd;
};

#endif
