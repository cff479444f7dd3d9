#include "game/state/StateAutomat.h"

#include "engine/core/ruvCheckedSize.h"
#include "game/io/DataStream.h"
#include "game/io/ResStream.h"
#include "game/memory/GameLimits.h"
#include "game/memory/Logger.h"

#include <cstdlib>
#include <cstring>
#include <vector>

std::map<int, StateAutomat::Data*> StateAutomat::s_datas;

namespace
{

// Every state record holds at least its type, sub-machine, name length and
// transition count.
const int MinRecordSize = 16;

int operandCount(int token)
{
	if (token == 0)
		return 1;
	if (token >= 1 && token <= 9)
		return 2;
	return 0;
}

// A transition holds a complete condition, nested at most MaxConditionDepth
// deep, followed by a target state that exists (or -1).
bool checkTransition(const int* tokens, int n, int stateCount, std::vector<int>& open)
{
	if (n < 1)
		return false;
	const int target = tokens[n - 1];
	if (target != -1 && (target < 0 || target >= stateCount))
		return false;
	// operands still wanted by each operator not yet complete
	open.assign(1, 1);
	for (int i = 0; !open.empty(); ++i)
	{
		if (i >= n - 1)
			return false;
		const int wanted = operandCount(tokens[i]);
		--open.back();
		if (wanted > 0)
		{
			if ((int)open.size() > gamelimits::MaxConditionDepth)
				return false;
			open.push_back(wanted);
		}
		while (!open.empty() && open.back() == 0)
			open.pop_back();
	}
	return true;
}
} // namespace

bool Structs::SA_State::Read(DataStream& in)
{
	type = in.ReadInt();
	subAutomat = in.ReadInt();
	name = in.ReadAndAllocateString();
	transitionCount = in.ReadInt();
	if (!ruv::core::CheckedSize(transitionCount, (ruv::u64)in.Remaining()).mul(4).ok())
	{
		logger::error("StateAutomat: a state announces %d transitions\n", transitionCount);
		transitionCount = 0;
		FreeParts();
		return false;
	}
	if (transitionCount == 0)
		return true;
	tokenCounts = (int*)CustomAlloc((unsigned)transitionCount * sizeof(int));
	tokens = (int**)CustomAlloc((unsigned)transitionCount * sizeof(int*));
	if (!tokenCounts || !tokens)
	{
		FreeParts();
		return false;
	}
	for (int t = 0; t < transitionCount; ++t)
	{
		const int n = in.ReadInt();
		if (!ruv::core::CheckedSize(n, (ruv::u64)in.Remaining()).mul(4).ok())
		{
			logger::error("StateAutomat: a transition announces %d tokens\n", n);
			FreeParts();
			return false;
		}
		tokenCounts[t] = n;
		if (n == 0)
			continue;
		tokens[t] = (int*)CustomAlloc((unsigned)n * sizeof(int));
		if (!tokens[t])
		{
			FreeParts();
			return false;
		}
		for (int i = 0; i < n; ++i)
			tokens[t][i] = in.ReadInt();
	}
	return true;
}

void Structs::SA_State::FreeParts()
{
	CustomFree(name);
	name = nullptr;
	if (tokens)
		for (int t = 0; t < transitionCount; ++t)
			CustomFree(tokens[t]);
	CustomFree(tokens);
	CustomFree(tokenCounts);
	tokens = nullptr;
	tokenCounts = nullptr;
	transitionCount = 0;
}

StateAutomat::State::State(StateAutomat& machine, const Structs::SA_State& record)
	: Record(&record), SubAutomat(nullptr), EnterTime(-1)
{
	const int v = record.subAutomat;
	if (v == -1)
		return;
	if (v == -2 || v == -3)
	{
		if (machine.PathLength >= 2)
			SubAutomat = machine.GetSubAutomat(machine.Path + 1, machine.PathLength - 1);
		return;
	}
	SubAutomat = machine.GetSubAutomat(&v, 1);
}

StateAutomat::State::~State() {}

void StateAutomat::State::FreeData()
{
	const_cast<Structs::SA_State*>(Record)->FreeParts();
}

StateAutomat::Interface::~Interface() {}

Structs::SA_State* StateAutomat::Interface::SA_CreateStateData(int, DataStream& in)
{
	Structs::SA_State* record = Structs::NewRecord<Structs::SA_State>();
	if (record && !record->Read(in))
	{
		CustomFree(record);
		return nullptr;
	}
	return record;
}

StateAutomat::State* StateAutomat::Interface::SA_CreateState(StateAutomat& machine, const Structs::SA_State& record)
{
	return new State(machine, record);
}

int StateAutomat::Interface::SA_CheckCondition(const State&, int)
{
	return 0;
}

void StateAutomat::Interface::SA_OnFocusGain(State&, bool) {}

void StateAutomat::Interface::SA_OnUpdate(State&, int) {}

void StateAutomat::Interface::SA_OnFocusLost(State&) {}

StateAutomat::StateAutomat(Interface& callbacks, StateAutomat* parent)
	: PathLength(0), Callbacks(&callbacks), Loaded(nullptr), StateCount(0), States(nullptr), Current(nullptr),
	  TransitionPending(false), Next(nullptr), Parent(parent), SubAutomatCount(0), RandomPercent(0), Time(0),
	  Saved(nullptr), Busy(false), ConditionEnd(nullptr)
{
	Path[0] = -1;
	for (int i = 0; i < MaxSubAutomats; ++i)
		SubAutomats[i] = nullptr;
}

StateAutomat::~StateAutomat()
{
	delete Saved;
	if (Loaded && --Loaded->refCount == 0)
	{
		for (int i = 0; i < Loaded->count; ++i)
		{
			if (i < StateCount && States[i])
				States[i]->FreeData();
			else
				Loaded->records[i]->FreeParts();
		}
		s_datas.erase(Path[0]);
		for (int i = 0; i < Loaded->count; ++i)
			CustomFree(Loaded->records[i]);
		CustomFree(Loaded->records);
		delete Loaded;
	}
	for (int i = 0; i < StateCount; ++i)
		delete States[i];
	delete[] States;
	for (int i = 0; i < SubAutomatCount; ++i)
		delete SubAutomats[i];
}

StateAutomat::Data* StateAutomat::loadData(int resourceId, Interface& callbacks)
{
	Data* data = new Data{0, nullptr, 0};
	ResStream file(resourceId);
	if (!file.IsValid())
	{
		logger::error("StateAutomat: no state data %d\n", resourceId);
		return data;
	}
	DataStream in(file, DataStream::ENDIAN_BIG);
	const int count = in.ReadInt();
	if (!ruv::core::CheckedSize(count, (ruv::u64)in.Remaining()).mul(MinRecordSize).ok())
	{
		logger::error("StateAutomat: state data %d announces %d states\n", resourceId, count);
		return data;
	}
	data->records = count > 0 ? (Structs::SA_State**)CustomAlloc((unsigned)count * sizeof(Structs::SA_State*)) : nullptr;
	if (!data->records)
		return data;
	for (int i = 0; i < count; ++i)
	{
		Structs::SA_State* record = callbacks.SA_CreateStateData(in.Peek4(), in);
		// the records behind one that cannot be read cannot be found either
		if (!record)
		{
			logger::error("StateAutomat: state data %d stops at record %d\n", resourceId, i);
			break;
		}
		CustomFree(record->name);
		record->name = nullptr;
		data->records[data->count++] = record;
	}
	// a transition that cannot be evaluated or leads nowhere is no transition
	std::vector<int> open;
	for (int i = 0; i < data->count; ++i)
	{
		Structs::SA_State& record = *data->records[i];
		for (int t = 0; t < record.transitionCount; ++t)
		{
			if (checkTransition(record.tokens[t], record.tokenCounts[t], data->count, open))
				continue;
			logger::error("StateAutomat: transition %d of state %d in state data %d is incomplete or leads nowhere\n",
				t, i, resourceId);
			record.tokenCounts[t] = 0;
		}
	}
	return data;
}

void StateAutomat::Load(int resourceId)
{
	Load(&resourceId, 1);
}

void StateAutomat::Load(const int* path, int length)
{
	if (length > MaxPathLength)
	{
		logger::error("StateAutomat: a path of %d machines is cut to %d\n", length, MaxPathLength);
		length = MaxPathLength;
	}
	if (length < 1)
		return;
	std::memcpy(Path, path, (size_t)length * sizeof(int));
	PathLength = length;

	std::map<int, Data*>::iterator it = s_datas.find(Path[0]);
	if (it != s_datas.end())
		Loaded = it->second;
	else
		Loaded = s_datas[Path[0]] = loadData(Path[0], *Callbacks);
	++Loaded->refCount;

	if (Loaded->count > 0)
	{
		States = new State*[(size_t)Loaded->count]();
		for (int i = 0; i < Loaded->count; ++i)
		{
			States[i] = Callbacks->SA_CreateState(*this, *Loaded->records[i]);
			StateCount = i + 1;
		}
	}
}

StateAutomat* StateAutomat::GetSubAutomat(const int* path, int length)
{
	if (length < 1)
		return nullptr;
	StateAutomat* root = this;
	while (root->Parent)
		root = root->Parent;
	for (int i = 0; i < root->SubAutomatCount; ++i)
		if (root->SubAutomats[i]->Path[0] == path[0])
			return root->SubAutomats[i];
	if (root->SubAutomatCount >= MaxSubAutomats)
	{
		logger::error("StateAutomat: no room for a sub-machine of state data %d\n", path[0]);
		return nullptr;
	}
	StateAutomat* machine = new StateAutomat(*root->Callbacks, root);
	// appended before loading, so that machines naming each other find each other
	root->SubAutomats[root->SubAutomatCount++] = machine;
	machine->Load(path, length);
	return machine;
}

void StateAutomat::Enter(bool restart)
{
	if (restart)
	{
		Current = nullptr;
		Time = 0;
		Next = GetState(0);
		TransitionPending = true;
	}
	else if (Current)
		OnFocusGain(*Current, false);
	Update(0);
}

void StateAutomat::Update(int dt)
{
	BusyScope busy(*this);
	bool chain = false;
	for (;;)
	{
		if (TransitionPending)
		{
			if (Current)
				OnFocusLost(*Current);
			TransitionPending = false;
			Current = Next;
			if (!Current)
				break;
			chain = Current->EnterTime != Time;
			OnFocusGain(*Current, true);
		}
		if (Current)
		{
			OnUpdate(*Current, dt);
			// the owner may have left the machine meanwhile
			if (Current)
				testTransitions();
		}
		if (!chain || !TransitionPending)
			break;
	}
	Time += dt;
}

void StateAutomat::testTransitions()
{
	const Structs::SA_State& record = *Current->Record;
	for (int t = 0; t < record.transitionCount; ++t)
	{
		const int n = record.tokenCounts[t];
		if (n < 1)
			continue;
		int* cursor = record.tokens[t];
		ConditionEnd = cursor + n - 1;
		const bool holds = CheckConditions(*Current, cursor) != 0;
		ConditionEnd = nullptr;
		if (!holds)
			continue;
		const int target = record.tokens[t][n - 1];
		Next = target == -1 ? nullptr : States[target];
		TransitionPending = true;
		return;
	}
}

void StateAutomat::Exit()
{
	if (Current)
	{
		Next = nullptr;
		OnFocusLost(*Current);
		Current = Next;
	}
	for (int i = 0; i < SubAutomatCount; ++i)
		SubAutomats[i]->Exit();
}

void StateAutomat::RequestTransitionTo(int index)
{
	if (index != -1 && (index < 0 || index >= StateCount))
	{
		logger::error("StateAutomat: no state %d of %d to switch to\n", index, StateCount);
		return;
	}
	Next = GetState(index);
	TransitionPending = true;
}

StateAutomat::State* StateAutomat::GetState(int index) const
{
	return index >= 0 && index < StateCount ? States[index] : nullptr;
}

StateAutomat::State* StateAutomat::innermost(const StateAutomat** holder) const
{
	const StateAutomat* machine = this;
	// a chain of sub-machines that returns to one on the way has no innermost state
	for (int depth = 0; depth <= MaxSubAutomats; ++depth)
	{
		State* state = machine->Current;
		if (!state)
			return nullptr;
		if (!state->SubAutomat)
		{
			if (holder)
				*holder = machine;
			return state;
		}
		machine = state->SubAutomat;
	}
	return nullptr;
}

StateAutomat::State* StateAutomat::GetCurrentState() const
{
	return innermost(nullptr);
}

int StateAutomat::GetCurrentStateType() const
{
	const State* state = innermost(nullptr);
	return state ? state->Record->type : -1;
}

int StateAutomat::GetCurrentStateTime() const
{
	const StateAutomat* holder = nullptr;
	const State* state = innermost(&holder);
	return state ? holder->Time - state->EnterTime : 0;
}

bool StateAutomat::isInProgress() const
{
	return innermost(nullptr) != nullptr;
}

void StateAutomat::OnFocusGain(State& state, bool restart)
{
	Callbacks->SA_OnFocusGain(state, true);
	RandomPercent = std::rand() % 100;
	if (restart)
		state.EnterTime = Time;
	StateAutomat* sub = state.SubAutomat;
	if (!sub)
		return;
	if (sub->Busy)
	{
		logger::error("StateAutomat: state data %d returns to the busy machine %d\n", Path[0], sub->Path[0]);
		return;
	}
	BusyScope busy(*sub);
	if (state.Record->subAutomat == -3 && sub->isInProgress())
		sub->OnFocusGain(*sub->Current, false);
	else if (restart)
	{
		sub->Current = nullptr;
		sub->Time = 0;
		sub->Next = sub->GetState(0);
		sub->TransitionPending = true;
	}
	else if (sub->Current)
		sub->OnFocusGain(*sub->Current, false);
	sub->Update(0);
}

void StateAutomat::OnUpdate(State& state, int dt)
{
	if (StateAutomat* sub = state.SubAutomat)
	{
		if (sub->Current && !sub->Busy)
			sub->Update(dt);
		return;
	}
	Callbacks->SA_OnUpdate(state, dt);
}

void StateAutomat::OnFocusLost(State& state)
{
	Callbacks->SA_OnFocusLost(state);
}

void StateAutomat::skipExpression(int*& cursor) const
{
	int pending = 1;
	while (pending > 0 && cursor < ConditionEnd)
		pending += operandCount(*cursor++) - 1;
}

int StateAutomat::CheckConditions(State& state, int*& cursor)
{
	// the transitions' conditions were checked complete when loaded; any other
	// cursor is refused
	if (cursor >= ConditionEnd)
		return 0;
	return evaluate(state, cursor);
}

inline int StateAutomat::leaf(State& state, int id)
{
	// constants are answered here, without the call
	return id >= 249 ? id - 249 : CheckCondition(state, id);
}

inline int StateAutomat::operand(State& state, int*& cursor)
{
	const int token = *cursor;
	if (token > 9 || token < 0)
	{
		++cursor;
		return leaf(state, token);
	}
	return evaluate(state, cursor);
}

int StateAutomat::evaluate(State& state, int*& cursor)
{
	const int token = *cursor++;
	if (token > 9 || token < 0)
		return leaf(state, token);

	const int a = operand(state, cursor);
	if (token == 0)
		return a == 0;
	if (token == 1 && a == 0)
	{
		// the operand not evaluated is stepped over, so an outer operator reads on after it
		skipExpression(cursor);
		return 0;
	}
	if (token == 2 && a != 0)
	{
		skipExpression(cursor);
		return 1;
	}
	const int b = operand(state, cursor);
	switch (token)
	{
	case 3: return (a != 0) != (b != 0);
	case 4: return a < b;
	case 5: return a <= b;
	case 6: return a > b;
	case 7: return a >= b;
	case 8: return a == b;
	case 9: return a != b;
	default: return b != 0;
	}
}

int StateAutomat::CheckCondition(State& state, int id)
{
	if (id >= 249)
		return id - 249;
	switch (id)
	{
	case 10:
		return !state.SubAutomat || !state.SubAutomat->Current;
	case 12:
		return Time - state.EnterTime;
	case 13:
		return (Time - state.EnterTime) / 1000;
	case 14:
		return RandomPercent;
	case 15:
		return RandomPercent * 10;
	case 16:
		return 0;
	case -1:
		if (state.SubAutomat)
			return !state.SubAutomat->Current;
		return Callbacks->SA_CheckCondition(state, -1);
	default:
		return Callbacks->SA_CheckCondition(state, id);
	}
}

void StateAutomat::SaveState()
{
	if (!Saved)
		Saved = new Snapshot();
	Saved->current = Current;
	Saved->pending = TransitionPending;
	Saved->next = Next;
	Saved->randomPercent = RandomPercent;
	Saved->time = Time;
	Saved->enterTime = Current ? Current->EnterTime : -1;
	for (int i = 0; i < SubAutomatCount; ++i)
		SubAutomats[i]->SaveState();
}

void StateAutomat::RestoreState()
{
	if (Saved)
	{
		Current = Saved->current;
		TransitionPending = Saved->pending;
		Next = Saved->next;
		RandomPercent = Saved->randomPercent;
		Time = Saved->time;
		for (int i = 0; i < StateCount; ++i)
			if (States[i])
				States[i]->EnterTime = 0;
		if (Current)
			Current->EnterTime = Saved->enterTime;
	}
	for (int i = 0; i < SubAutomatCount; ++i)
		SubAutomats[i]->RestoreState();
}
