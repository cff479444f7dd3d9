#ifndef GAME_HUD_MENUKEYBOARD_H_INCLUDED
#define GAME_HUD_MENUKEYBOARD_H_INCLUDED

#include "game/menu/MenuBase.h"

namespace ruv
{
class ITimer;
} // namespace ruv

//! The text entry page ("keyboard"): while an edit runs it copies the hidden
//! edit box's text every frame into the movie's text field being edited
//! (masked in password mode) and into the keyboard; once the application has
//! hidden the keyboard it ends the edit and pops itself.
class MenuKeyboard : public MenuBase
{
public:
	//! A typed password character stays readable this long.
	static constexpr unsigned kReadableTime = 1000;

	MenuKeyboard();

	using MenuBase::Update;
	void OnFSCommand(const char* command, const char* argument) override;
	void BeginEdit(const char* mode);
	void Update() override;
	void EndEdit();
	void MarkHeldClips() override;

	bool IsEditing() const { return m_editing; }
	vqswf::character* GetTextControl() const { return m_textControl.get_ptr(); }
	//! The clock of the password masking; null: the device's timer.
	void SetClock(ruv::ITimer* clock) { m_clock = clock; }

	static bool isFirstTime;
	static int beginTimeStartTime;

private:
	unsigned now() const;

	// held: the field may leave its movie while the edit runs
	vqswf::smart_ptr<vqswf::character> m_textControl;
	bool m_editing;
	ruv::ITimer* m_clock;
};

#endif
