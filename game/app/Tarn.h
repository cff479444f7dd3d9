#ifndef GAME_APP_TARN_H_INCLUDED
#define GAME_APP_TARN_H_INCLUDED

#include "game/app/Application.h"
#include "game/state/StateAutomat.h"

//! The game's application: starts the game services in their order and runs
//! the application flow (resource FlowResource) as a state machine whose states
//! are the application states.
class Tarn : public Application, public StateAutomat::Interface
{
public:
	static constexpr int FlowResource = 1619;

	Tarn();
	~Tarn() override;

	void Init(ruv::VezirariDevice* device) override;
	void Quit() override;
	void _Draw(int dt) override;
	void Draw2D() override;
	void _Update(int dt) override;
	bool GetClearColor(ruv::video::SColor& color) override;
	GameState* GetCurrentState() override;

	Structs::SA_State* SA_CreateStateData(int type, DataStream& in) override;
	StateAutomat::State* SA_CreateState(StateAutomat& machine, const Structs::SA_State& record) override;
	int SA_CheckCondition(const StateAutomat::State& state, int id) override;
	void SA_OnFocusGain(StateAutomat::State& state, bool restart) override;
	void SA_OnUpdate(StateAutomat::State& state, int dt) override;
	void SA_OnFocusLost(StateAutomat::State& state) override;
	virtual void ParseArguments(int argc, char** argv);

	StateAutomat* GetMachine() const { return Machine; }

	//! The application's record types.
	static bool IsStateType(int type);
	//! Reads a record of one of those types; null for another type, or when the
	//! record runs past the data.
	static Structs::SA_State* ReadStateRecord(int type, DataStream& in);

private:
	StateAutomat* Machine;
};

#endif
