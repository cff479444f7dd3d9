#ifndef GAME_APP_MOVIESTATE_H_INCLUDED
#define GAME_APP_MOVIESTATE_H_INCLUDED

#include "game/app/GameState.h"

//! Plays a full-screen movie through the platform's movie player.
class MovieState : public GameState
{
public:
	static constexpr int IntroMovieResource = 344;
	static constexpr int MenuMovieResource = 3151;

	MovieState(StateAutomat& machine, const Structs::MovieState& record);

	void FocusGain() override;
	void FocusLost() override;
	void Update(int dt) override;
	bool GetClearColor(ruv::video::SColor& color) override;
	//! Plays the whole intro movie before it answers true.
	bool IsFinished();

	//! The listed path of the intro movie (empty without a resource table).
	static const char* introMoviePath();

	int MovieId;
	int Elapsed;
};

#endif
