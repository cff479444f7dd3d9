#ifndef GAME_HUD_MENUHUD_H_INCLUDED
#define GAME_HUD_MENUHUD_H_INCLUDED

#include "game/menu/MenuBase.h"

class Hud;

//! The HUD's objective page ("HUD"): the objective and, in a campaign, the
//! briefing line given with it.
class MenuHUD : public MenuBase
{
public:
	//! The prepared and wrapped texts fit these.
	static constexpr int kTextSize = 512;

	explicit MenuHUD(Hud& hud);

	using MenuBase::OnEvent;
	using MenuBase::Update;
	void Show() override { MenuBase::Show(); }
	void Update(int milliseconds) override;
	void OnEvent(DudodeZU::Event&) override {}
	void OnFSCommand(const char* command, const char* argument) override;
	void Pause() override { SetVisible(false); }
	void Unpause() override { SetVisible(true); }
	void InitDynamicText(SavedTextBuffer& buffer, bool save) override;

	//! Either may be null (no briefing, no objective). The objective pointer
	//! is remembered, not copied.
	void SetObjectiveText(const char* briefing, const char* objective);
	//! -1 is none.
	void SetObjectiveText(int briefingId, int objectiveId);
	void StartObjective();
	void StopObjective();

	bool HasBriefing() const { return m_hasBriefing; }
	const char* GetLastObjectiveText() const { return m_lastObjective; }

private:
	vqswf::character* field(const char* name) const;
	void setField(vqswf::character* field, const char* text);
	void saveOrRestore(SavedTextBuffer& buffer, bool save, const char* name, const char* key);

	Hud& m_hud;
	bool m_hasBriefing;
	const char* m_lastObjective;
};

#endif
