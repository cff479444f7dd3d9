#ifndef GAME_HUD_MENUTROPHY_H_INCLUDED
#define GAME_HUD_MENUTROPHY_H_INCLUDED

#include "game/menu/MenuBase.h"

#include <vector>

//! The HUD's trophy page ("ACHIEVEMENTS"): earned trophies one after
//! another, each for kDisplayTime and its hide animation.
class MenuTrophy : public MenuBase
{
public:
	static constexpr int kDisplayTime = 2000;

	MenuTrophy();

	using MenuBase::Update;
	void StartTrophyDisplay(int textId);
	void SetTrophyText(int textId);
	void StopTrophyDisplay();
	void Update(int milliseconds) override;

	int GetTextId() const { return m_textId; }
	const std::vector<int>& GetWaiting() const { return m_waiting; }

private:
	void showNow(int textId);

	int m_elapsed;
	int m_textId;
	std::vector<int> m_waiting;
};

#endif
