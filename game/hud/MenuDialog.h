#ifndef GAME_HUD_MENUDIALOG_H_INCLUDED
#define GAME_HUD_MENUDIALOG_H_INCLUDED

#include "game/menu/MenuBase.h"

//! The HUD's dialog box ("DIALOG"): a character's line with a face picture,
//! shown for a time that grows with the length of the text.
class MenuDialog : public MenuBase
{
public:
	static constexpr int kMinimumDuration = 4000;
	static constexpr int kMaximumDuration = 6000;
	static constexpr int kShortLength = 10;
	static constexpr int kLongLength = 200;

	MenuDialog();

	using MenuBase::Update;
	using MenuBase::OnEvent;
	void StartDialog(int textId);
	void SetDialogText(int textId);
	void SetDialogFace(const char* label);
	void StopDialog();
	void Update(int milliseconds) override;
	void OnEvent(DudodeZU::Event& event) override {}
	void OnFSCommand(const char* command, const char* argument) override;
	void Pause() override;
	void Unpause() override;
	void InitDynamicText(SavedTextBuffer& buffer, bool save) override;
	//! The respawn at a checkpoint ends the dialog for good.
	void SetStopped(bool stopped) { m_stopped = stopped; }

	int GetTextId() const { return m_textId; }
	int GetDuration() const { return m_duration; }
	bool IsRunning() const { return m_running; }

private:
	vqswf::character* textField() const;

	int m_textId;
	int m_elapsed;
	int m_duration;
	bool m_running;
	bool m_stopped;
};

#endif
