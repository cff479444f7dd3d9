#ifndef GAME_APP_PRELOADINGSTATE_H_INCLUDED
#define GAME_APP_PRELOADINGSTATE_H_INCLUDED

#include "game/app/GameState.h"

namespace ruv
{
namespace video
{
class ITexture;
} // namespace video
} // namespace ruv

//! Shows the maker's logo while the menus and the intro movie are prepared.
class PreloadingState : public GameState
{
public:
	static constexpr int ShowTime = 2000;

	PreloadingState(StateAutomat& machine, const Structs::PreloadingState& record);
	~PreloadingState() override;

	void FocusGain() override;
	void FocusLost() override;
	void Update(int dt) override;
	void Draw2D() override;
	bool GetClearColor(ruv::video::SColor& color) override;
	bool IsFinished() const { return Elapsed > ShowTime; }

	int GetFramesDrawn() const { return FramesDrawn; }
	bool IsPreloaded() const { return Preloaded; }
	int GetElapsed() const { return Elapsed; }

private:
	void removeLogo();

	ruv::video::ITexture* Logo;
	int FramesDrawn;
	bool Preloaded;
	int Elapsed;
};

//! The intro movie has been opened in the movie player and not played yet.
extern bool isMovieLoaded;

#endif
