#ifndef GAME_HUD_MENUKILLMESSAGE_H_INCLUDED
#define GAME_HUD_MENUKILLMESSAGE_H_INCLUDED

#include "game/menu/MenuBase.h"

#include <vector>

//! One line of the match feed: a kill (killer, weapon picture, victim) or a
//! player who joined (weapon -1) or left (weapon -2).
struct KillMessage
{
	static constexpr int kNameSize = 16;
	static constexpr int kJoined = -1;
	static constexpr int kLeft = -2;

	//! Names longer than kNameSize - 1 bytes are cut at a character boundary.
	KillMessage(const char* killer, const char* victim, int weapon);

	char killer[kNameSize];
	char victim[kNameSize];
	int elapsed;
	int weapon;
	bool hiding;
	vqswf::character* lineClip;
	vqswf::character* contentClip;
};

//! The match feed page ("KILLER"): lines queue, at most three show at once in
//! three line clips taken in turn, one new line a second; each hides after
//! two seconds and is forgotten half a second later.
class MenuKillMessage : public MenuBase
{
public:
	static constexpr int kLineClips = 3;
	//! Joined and left texts are formatted into this.
	static constexpr int kTextSize = 256;

	MenuKillMessage();
	~MenuKillMessage() override;

	using MenuBase::Update;
	void AddKillMessage(const char* killer, const char* victim, int weapon);
	void AddLogInMessage(const char* name);
	void AddLogOutMessage(const char* name);
	void ShowNextMessage();
	void HideMessage(KillMessage* line);
	void ClearKillMessages();
	void Update(int milliseconds) override;

	const std::vector<KillMessage*>& GetShown() const { return m_shown; }
	const std::vector<KillMessage*>& GetPending() const { return m_pending; }
	int GetCountdown() const { return m_countdown; }

private:
	vqswf::character* find(const char* name, vqswf::character* in) const;
	void playBoth(KillMessage* line, const char* label);

	std::vector<KillMessage*> m_shown;
	std::vector<KillMessage*> m_pending;
	int m_countdown;
	int m_nextSlot;
	int m_hideTime;
	int m_removeTime;
	int m_interval;
};

#endif
