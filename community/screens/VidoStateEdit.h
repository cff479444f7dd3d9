#ifndef VIDO_SCREENS_VIDO_STATE_EDIT_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_EDIT_H_INCLUDED

// The text edit screen (screen 7): one line typed on the on-screen keyboard into
// a working copy; OK writes it into the caller's buffer, Back leaves the buffer
// alone. Nothing of the service or the chat is polled while it is shown.

#include "community/screens/VidoState.h"

class VidoInputBox;

class VidoStateEdit : public VidoState
{
public:
	enum
	{
		//! The shown text's buffer holds the text, the cursor and the terminator.
		MAX_LENGTH = 510
	};

	//! target must hold maxLength + 1 bytes (after the clamp to 510) and outlive the screen.
	VidoStateEdit(VidoStateHandler* handler, char* title, char* text, bool masked, unsigned int maxLength, bool unused);
	~VidoStateEdit() override;

	void OnMenuItemClicked(int id) override;
	bool HandleEvent(vido::_event event) override;
	void SwitchState() override {}
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_EDIT; }
	bool IsProcess() override { return false; }

	const char* GetText() const { return m_text; }
	const char* GetTitle() const { return m_title; }
	bool IsMasked() const { return m_masked; }
	unsigned int GetMaxLength() const { return m_maxLength; }
	//! The text as Paint draws it (masking and cursor applied).
	void GetShownText(char* out, int size) const;
	VidoInputBox* GetInputBox() const { return m_keyboard; }
	VidoMenu* GetEditMenu() const { return m_editMenu; }

private:
	VidoInputBox* m_keyboard;
	char* m_text;
	char* m_title;
	char* m_target;
	unsigned int m_maxLength;
	bool m_masked;
	VidoMenu* m_editMenu;
};

#endif
