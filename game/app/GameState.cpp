#include "game/app/GameState.h"

#include "game/io/DataStream.h"

bool Structs::GameStateWithField::Read(DataStream& in)
{
	if (!SA_State::Read(in))
		return false;
	if (in.Remaining() < 4)
	{
		FreeParts();
		return false;
	}
	field = in.ReadInt();
	return true;
}

GameState::GameState(StateAutomat& machine, const Structs::GameState& record) : StateAutomat::State(machine, record) {}

GameState::~GameState() {}

void GameState::FocusGain() {}

void GameState::FocusLost() {}

void GameState::Update(int) {}

void GameState::PrepareRender() {}

void GameState::Draw2D() {}

bool GameState::GetClearColor(ruv::video::SColor&) { return false; }
