#ifndef VIDO_SCREENS_CVIDO_MESSAGE_BOX_H_INCLUDED
#define VIDO_SCREENS_CVIDO_MESSAGE_BOX_H_INCLUDED

// The screens' shared modal box: the page dimmed, a box with a title and a
// wrapped text, and the accept/decline menu that confirmations put under it.

#include "community/graphics/VidoTouchEvent.h"

class VidoMenu;
class VidoStateHandler;

namespace vido
{
class QuillonObserver;
}

class CVidoMessageBox
{
public:
	enum
	{
		ID_ACCEPT = 1792,
		ID_DECLINE = 1793,
		//! The confirm menu's captions: "yes", "no", and their font.
		TEXT_YES = 152,
		TEXT_NO = 153,
		CAPTION_FONT = 3
	};

	CVidoMessageBox(const char* title, const char* text);
	virtual ~CVidoMessageBox();

	void SetTitle(const char* title);
	//! Null keeps the text; either way the box becomes a plain box.
	void SetText(const char* text);
	//! Non-zero: the taller box of a yes/no question; 0: the plain box.
	void SetButtonType(int type);
	int GetButtonType() const { return m_type ? 1 : 0; }
	//! The notice the box holds: a new number with every text set, unique in
	//! the process, so that a touch tells the notice it went down on from one
	//! that replaced it on the same page.
	unsigned GetNotice() const { return m_notice; }
	bool IsOn(vido::_TouchPoint p) const { return m_rect.Contain(p); }
	const char* GetTitle() const { return m_title; }
	const char* GetText() const { return m_text; }
	vido::_TouchRect GetBox() const { return m_rect; }
	virtual void Repaint(VidoStateHandler* handler);

	//! A new menu (owned by the caller) with the decline and accept items.
	static VidoMenu* GenerateConfirmMenu(vido::QuillonObserver* observer);

private:
	CVidoMessageBox(const CVidoMessageBox&) = delete;
	CVidoMessageBox& operator=(const CVidoMessageBox&) = delete;
	char* m_text;
	char* m_title;
	bool m_type;
	unsigned m_notice;
	vido::_TouchRect m_rect;
};

#endif
